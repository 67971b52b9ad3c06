/*
 * Keeps the list of measured quantities with their units, and converts the numbers of a column
 * from the unit its title names to the one the user chose. The list is read from the XML resource
 * on first demand and held in the program state; the title row functions look their measurement up
 * in it by ID. ResolveMeasurement has to run before SetUnit, because it finds the delivered unit
 * in the row's text, which SetUnit overwrites. ConvertValue then works from the two indices these
 * leave in the row.
 */
#include "Measurements.h"

#include "core/Exception.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"

#include <QFile>
#include <QXmlStreamReader>

// Outside any namespace: the resource's initialiser is a global function.
static void InitMeasurementResources()
{
    // The static makes the registration run once, however often this is called. Resources linked
    // in from a static library stay unknown to Qt until their initialiser has been called.
    static const bool done = [] {
        Q_INIT_RESOURCE(Measurements);
        return true;
    }();
    (void)done;
}

namespace {

struct MeasurementList {
    bool Loaded = false;
    std::vector<TMeasurement> List;
};

MeasurementList &TheMeasurements()
{
    return Program().Slot<MeasurementList>();
}

bool IsBracketed(const QString &text)
{
    // "[]" passes as well and stands for an empty name.
    return text.size() >= 2 && text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'));
}

// Reads one "Unit" element; false when a required number is missing or no
// number.
bool ReadUnit(QXmlStreamReader &xml, TMeasurementUnit &unit)
{
    const QXmlStreamAttributes a = xml.attributes();
    if (!a.hasAttribute(QLatin1String("Index")) || !a.hasAttribute(QLatin1String("Factor")))
        return false;
    bool ok = false;
    unit.Index = qint16(a.value(QLatin1String("Index")).toString().trimmed().toInt(&ok));
    if (!ok)
        return false;
    // ParseValue reports a bad number by raising; turning that into false lets the reader stop and
    // keep what it has. A missing Offset is no error and counts as 0.
    try {
        unit.Factor = ParseValue(a.value(QLatin1String("Factor")).toString());
        unit.Offset = a.hasAttribute(QLatin1String("Offset"))
                          ? ParseValue(a.value(QLatin1String("Offset")).toString(), PV_ANY, true)
                          : 0.0f;
    } catch (const Exception &) {
        return false;
    }
    unit.Comment = a.value(QLatin1String("Comment")).toString();
    // Reading the text moves the reader on to the unit's end tag, where the caller's loop expects
    // it. Trimming keeps line breaks around the name from spoiling the comparison in
    // FindUnitIndex.
    unit.Name = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    return !xml.hasError();
}

} // namespace

const TMeasurementUnit *TMeasurement::UnitOf(qint16 index) const
{
    for (const TMeasurementUnit &unit : Units)
        if (unit.Index == index)
            return &unit;
    return nullptr;
}

QString UnitSpelling(const QString &name)
{
    // The units write their squares and cubes as the characters; a title
    // of an earlier layout marks them up ("m\u2\p").
    QString spelled = name;
    // Only a complete marker pair around 2 or 3 is replaced; other markup stays in the name as it
    // is.
    spelled.replace(QLatin1String("\\u2\\p"), QStringLiteral("\u00B2")).replace(QLatin1String("\\u3\\p"), QStringLiteral("\u00B3"));
    return spelled;
}

qint16 TMeasurement::FindUnitIndex(const QString &name) const
{
    // Both sides go through the same spelling, so a title with the markup finds a unit written
    // with the character and the reverse. Case still matters.
    const QString spelled = UnitSpelling(name);
    for (const TMeasurementUnit &unit : Units)
        if (UnitSpelling(unit.Name) == spelled)
            return unit.Index;
    return -1;
}

float TMeasurement::Convert(float x, qint16 from, qint16 to) const
{
    // First to the base unit, then out of it. With Offset 32 and Factor 0.5, 50 becomes (50 - 32)
    // x 0.5 = 9; a target with Factor 3 and Offset 1 then gives 9 / 3 + 1 = 4. An index without a
    // unit skips its step.
    if (const TMeasurementUnit *unit = UnitOf(from))
        x = float((static_cast<long double>(x) - unit->Offset) * unit->Factor);
    if (const TMeasurementUnit *unit = UnitOf(to))
        x = float(static_cast<long double>(x) / unit->Factor + unit->Offset);
    return x;
}

void TMeasurement::GetUnitTitle(qint16 index, TListHeaderFormatColLine &line) const
{
    const TMeasurementUnit *unit = UnitOf(index);
    if (!unit)
        return;
    line.Text = IsBracketed(line.Text) ? QLatin1Char('[') + unit->Name + QLatin1Char(']') : unit->Name;
}

TUnitChoices FillUnitCombo(const TMeasurement &measurement, qint16 selected)
{
    TUnitChoices choices;
    int remembered = -1;
    for (const TMeasurementUnit &unit : measurement.Units) {
        QString text = unit.Name;
        text.remove(QLatin1String("\\u"));
        text.remove(QLatin1String("\\p"));
        if (!unit.Comment.isEmpty())
            text += QStringLiteral(" (") + unit.Comment + QLatin1Char(')');
        // The size before the append is the position this entry is about to get. A later unit of
        // the same Index overwrites it.
        if (unit.Index == selected)
            remembered = int(choices.Texts.size());
        choices.Indices.append(unit.Index);
        choices.Texts.append(text);
    }
    // With units 0, 1 and 2, a selected 2 gives position 2 and a selected 7 gives 0. An empty list
    // keeps Selected at -1.
    if (!choices.Texts.isEmpty())
        choices.Selected = remembered >= 0 ? remembered : 0;
    return choices;
}

qint16 GetSelectedUnit(const QList<qint16> &indices, int position)
{
    return position >= 0 && position < indices.size() ? indices[position] : qint16(-1);
}

std::vector<TMeasurement> ReadMeasurements(const QByteArray &bytes)
{
    std::vector<TMeasurement> list;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Measurement"))
            continue;
        TMeasurement measurement;
        measurement.ID = xml.attributes().value(QLatin1String("ID")).toString();
        // Ends at the measurement's own end tag. Foreign elements must be skipped whole, or their
        // end tag would be taken for the measurement's and the units after them lost.
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("Unit")) {
                xml.skipCurrentElement();
                continue;
            }
            TMeasurementUnit unit;
            // A faulty unit ends the list; the measurements read before stay.
            if (!ReadUnit(xml, unit))
                return list;
            measurement.Units.push_back(unit);
        }
        // The measurement joins the list only once it has been read to its end, so a broken one is
        // dropped together with the units it already had.
        if (xml.hasError())
            return list;
        list.push_back(std::move(measurement));
    }
    return list;
}

void LoadMeasurements()
{
    MeasurementList &held = TheMeasurements();
    if (held.Loaded)
        return;
    // Set before the attempt, so that a resource that does not open is not tried again at every
    // lookup.
    held.Loaded = true;
    InitMeasurementResources();
    QFile file(QStringLiteral(":/xml/MEASUREMENTS.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    held.List = ReadMeasurements(file.readAll());
}

const std::vector<TMeasurement> &Measurements()
{
    LoadMeasurements();
    return TheMeasurements().List;
}

const TMeasurement *FindMeasurement(const QString &id)
{
    // Rows without a measurement leave here before the list is loaded, and cannot match an entry
    // whose ID attribute is missing.
    if (id.isEmpty())
        return nullptr;
    for (const TMeasurement &measurement : Measurements())
        if (measurement.ID == id)
            return &measurement;
    return nullptr;
}

void ResolveMeasurement(TListHeaderFormatColLine &line)
{
    // Cleared first, so that a row whose measurement or unit is not found does not keep an index
    // from an earlier call.
    line.DefaultUnit = -1;
    if (const TMeasurement *measurement = FindMeasurement(line.MeasurementID)) {
        // The brackets come off a copy; the row's text keeps them, and GetUnitTitle later relies
        // on them.
        QString name = line.Text;
        if (IsBracketed(name))
            name = name.mid(1, name.size() - 2);
        line.DefaultUnit = measurement->FindUnitIndex(name);
    }
    line.Unit = line.DefaultUnit;
}

void SetUnit(TListHeaderFormatColLine &line, qint16 index)
{
    // The index is stored even when no measurement is found; only the text depends on the lookup.
    line.Unit = index;
    if (const TMeasurement *measurement = FindMeasurement(line.MeasurementID))
        measurement->GetUnitTitle(index, line);
}

float ConvertValue(const TListHeaderFormatColLine &line, float x)
{
    // No unit chosen, or the delivered one: the value goes back untouched, without a lookup or
    // rounding. If only DefaultUnit is unknown, Convert takes the value as given in the base unit.
    if (line.Unit < 0 || line.Unit == line.DefaultUnit)
        return x;
    const TMeasurement *measurement = FindMeasurement(line.MeasurementID);
    return measurement ? measurement->Convert(x, line.DefaultUnit, line.Unit) : x;
}

TUnitChoices FillUnitCombo(const TListHeaderFormatColLine &line)
{
    const TMeasurement *measurement = FindMeasurement(line.MeasurementID);
    return measurement ? FillUnitCombo(*measurement, line.Unit) : TUnitChoices{};
}

void ReadUnitCombo(TListHeaderFormatColLine &line, const QList<qint16> &indices, int position)
{
    SetUnit(line, GetSelectedUnit(indices, position));
}
