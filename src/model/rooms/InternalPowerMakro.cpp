/*
 * Turns internal gain templates into a room's gains: each kind adds a specific value and options
 * to its base class, and ApplyToArea scales the value by a floor area into that kind's own
 * quantity, such as persons, watts or kg/h. Templates are saved to the binary stream and to XML
 * attributes, and are also read from a text form. For the dialogs each gain fills one grid row,
 * whose fourth column ReadGridRow parses back into the specific value or the quantity. Filling and
 * reading both advance the row by one, so gains must be read in the order they were filled.
 */
#include "InternalPowerMakro.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/ParserStream.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"

#include <cmath>

namespace {

// Built once on first use and then shared, so the returned reference stays valid after the call.
const QString &FixOption()
{
    static const QString fix = QStringLiteral("Fix");
    return fix;
}

[[noreturn]] void RaiseMissingAttribute()
{
    throw Exception(Languages().TextOrKey(QStringLiteral("IDS_WRONGVALUE")) + QLatin1Char(' '));
}

// The attribute readers of the template elements: every attribute is read
// without a test of presence, so a missing number fails its conversion. The
// error names the element and the attribute.
template <typename F>
auto MakroAttribute(const XmlNode &element, const char *name, F convert)
{
    // The text stays optional so that an absent attribute is told apart from an empty one, which
    // goes on to the converter.
    const std::optional<QString> text = element.AttributeValue(QLatin1String(name));
    try {
        // Raised inside the try so that a missing attribute passes through the same catch as a
        // failed conversion and gets its location record too.
        if (!text)
            RaiseMissingAttribute();
        return convert(*text);
    } catch (Exception &e) {
        // For a bad type of an occupants template the record reads ManPowerMakro/Type. The bare
        // throw below passes on the same exception object, so its type and earlier records
        // survive.
        e.AddRecord(element.Name() + QLatin1Char('/') + QLatin1String(name));
        throw;
    }
}

// Passes PV_ANY, where the grid's ReadGridValue passes PV_NONNEGATIVE, because this reader also
// serves InTemp and OutTemp, which can be below zero.
float MakroFloat(const XmlNode &element, const char *name)
{
    return MakroAttribute(element, name, [](const QString &t) { return ParseValue(t, PV_ANY); });
}

qint32 MakroInt(const XmlNode &element, const char *name)
{
    return MakroAttribute(element, name, [](const QString &t) { return StrToInt(t.trimmed()); });
}

// Narrows to 16 bits without a range test, so 65537 reads as 1. The fields for type and mode are
// 32 bits wide but take their values through here.
qint16 MakroShort(const XmlNode &element, const char *name)
{
    return qint16(MakroInt(element, name));
}

void MakroWriteFloat(XmlNode element, const char *name, float value)
{
    WriteXmlAttrFloat(element, QLatin1String(name), value);
}

void MakroWriteInt(XmlNode element, const char *name, qint32 value)
{
    WriteXmlAttrInt(element, QLatin1String(name), value);
}

// Counts of people keep the low 16 bits of the whole number, toward zero.
qint16 MakroPersons(double value)
{
    // Matters for numbers typed into the grid: 2.9 gives 2 persons. Values from ValueForArea are
    // whole already, so the truncation leaves them as they are.
    return qint16(qint32(std::trunc(value)));
}

// The working-hours mask of the text form: the whole 32-bit integer token,
// so that the hours 16 to 23 are kept.
quint32 MakroReadWorking(TParserStream &parser)
{
    return quint32(parser.ReadShort());
}

} // namespace

// --- template part ---------------------------------------------------------------

bool InternalPowerMakro::IsFixed() const
{
    // The fixed state has no field of its own. It lives in Options, whose text the stream and the
    // XML both save, so it needs no separate entry in either.
    return Options.HasOption(FixOption());
}

void InternalPowerMakro::SetFixed(bool on)
{
    Options.SetFlag(FixOption(), on);
}

// Rounds to a whole number, halves upward. A specific value of 12.5 over 21 m² is 262.5 and gives
// 263; a fixed value ignores the area, so 12.5 gives 13 in any room. A fixed value below 0.5 gives
// 0.
double InternalPowerMakro::ValueForArea(float area) const
{
    if (IsFixed())
        return std::floor(double(SpecificValue) + 0.5);
    return std::floor(double(SpecificValue) * double(area) + 0.5);
}

// Must run after the base class has read its own fields, the order in which WriteStream puts them.
void InternalPowerMakro::ReadMakroPart(MyMemoryStream &stream, qint16 version)
{
    StreamReadFloat(stream, SpecificValue);
    // Streams of version 64 or lower hold no options text. Reading the string there would consume
    // bytes of whatever follows, so Options keeps what it held before the call.
    if (version > 64)
        stream.ReadString(Options.Text);
}

// The options text is written unconditionally, so the data has to be read back with a version
// above 64 to stay in step.
void InternalPowerMakro::WriteMakroPart(MyMemoryStream &stream) const
{
    StreamWriteFloat(stream, SpecificValue);
    stream.WriteString(Options.Text);
}

void InternalPowerMakro::WriteMakroAttributes(XmlNode element) const
{
    WriteXmlAttrText(element, QStringLiteral("Options"), Options.Text);
    MakroWriteFloat(element, "SpecificValue", SpecificValue);
}

// The options text is fetched with Attribute and not through MakroAttribute, so its absence does
// not raise the missing attribute error. SpecificValue is required and does raise it.
void InternalPowerMakro::ReadMakroAttributes(const XmlNode &element)
{
    Options.Text = element.Attribute(QStringLiteral("Options"));
    SpecificValue = MakroFloat(element, "SpecificValue");
}

// --- occupants -------------------------------------------------------------------

bool ManPowerMakro::ReadStream(MyMemoryStream &stream, qint16 version)
{
    ManPower::ReadStream(stream, version);
    ReadMakroPart(stream, version);
    return true;
}

bool ManPowerMakro::WriteStream(MyMemoryStream &stream) const
{
    ManPower::WriteStream(stream);
    WriteMakroPart(stream);
    return true;
}

// Writes attributes of one new child, unlike the base class helpers, which work with child
// elements, so the base WriteXML is not called. NumOfMans is left out because ApplyToArea derives
// it from the specific value.
void ManPowerMakro::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("ManPowerMakro"));
    WriteMakroAttributes(e);
    // The mask goes out as a signed number and ReadXML casts it back to unsigned, which restores
    // the same bits.
    MakroWriteInt(e, "Working", qint32(Working));
    MakroWriteInt(e, "Type", Type);
    MakroWriteFloat(e, "Power", Power);
}

// Expects the ManPowerMakro element itself, not its parent. An attribute that fails throws midway,
// with the fields read before it already replaced. NumOfMans is not touched.
void ManPowerMakro::ReadXML(const XmlNode &element)
{
    ReadMakroAttributes(element);
    Working = quint32(MakroInt(element, "Working"));
    Type = MakroShort(element, "Type");
    Power = MakroFloat(element, "Power");
}

// The tokens have no names, so their order is the format: specific value, hours mask, type, power
// per person. Options are not part of it and stay as they were.
void ManPowerMakro::ImportText(TParserStream &parser)
{
    parser >> SpecificValue;
    Working = MakroReadWorking(parser);
    // Type is 32 bits wide, while the extraction goes by the variable's type, so the token is read
    // into a 16-bit local first.
    qint16 type = 0;
    parser >> type >> Power;
    Type = type;
}

// Replaces the earlier count, so it can be repeated for another area. At 0.25 persons per m², 30
// m² gives 7.5, which rounds to 8.
void ManPowerMakro::ApplyToArea(float area)
{
    NumOfMans = MakroPersons(ValueForArea(area));
}

// --- lighting --------------------------------------------------------------------

bool LightingPowerMakro::ReadStream(MyMemoryStream &stream, qint16 version)
{
    LightingPower::ReadStream(stream, version);
    ReadMakroPart(stream, version);
    return true;
}

bool LightingPowerMakro::WriteStream(MyMemoryStream &stream) const
{
    LightingPower::WriteStream(stream);
    WriteMakroPart(stream);
    return true;
}

// Power is the quantity ApplyToArea computes, so it is not among the attributes; only the
// luminaire data that does not depend on the area is.
void LightingPowerMakro::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("LightingPowerMakro"));
    WriteMakroAttributes(e);
    MakroWriteInt(e, "Working", qint32(Working));
    MakroWriteInt(e, "Type", Type);
    MakroWriteFloat(e, "v2", v2);
}

void LightingPowerMakro::ReadXML(const XmlNode &element)
{
    ReadMakroAttributes(element);
    Working = quint32(MakroInt(element, "Working"));
    Type = MakroShort(element, "Type");
    v2 = MakroFloat(element, "v2");
}

// Same head as the other kinds, specific value and mask, followed by the luminaire type and v2.
void LightingPowerMakro::ImportText(TParserStream &parser)
{
    parser >> SpecificValue;
    Working = MakroReadWorking(parser);
    qint16 type = 0;
    parser >> type >> v2;
    Type = type;
}

// The nominal power comes out in whole watts because ValueForArea rounds before the conversion to
// float.
void LightingPowerMakro::ApplyToArea(float area)
{
    Power = float(ValueForArea(area));
}

// --- ventilation -----------------------------------------------------------------

bool AirPowerMakro::ReadStream(MyMemoryStream &stream, qint16 version)
{
    AirPower::ReadStream(stream, version);
    ReadMakroPart(stream, version);
    return true;
}

bool AirPowerMakro::WriteStream(MyMemoryStream &stream) const
{
    AirPower::WriteStream(stream);
    WriteMakroPart(stream);
    return true;
}

// NumOfMens, Volume and Power are left out as results of ApplyToArea. AirChangeFact is written
// because in mode 0 it is the value itself and nothing can derive it.
void AirPowerMakro::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("AirPowerMakro"));
    WriteMakroAttributes(e);
    MakroWriteInt(e, "Working", qint32(Working));
    MakroWriteInt(e, "Mode", Mode);
    MakroWriteFloat(e, "Portion", Portion);
    MakroWriteFloat(e, "AirChangeFact", AirChangeFact);
    MakroWriteInt(e, "InTempIsOutSideTemp", InTempIsOutSideTemp);
    MakroWriteFloat(e, "InTemp", InTemp);
}

void AirPowerMakro::ReadXML(const XmlNode &element)
{
    ReadMakroAttributes(element);
    Working = quint32(MakroInt(element, "Working"));
    Mode = MakroShort(element, "Mode");
    Portion = MakroFloat(element, "Portion");
    AirChangeFact = MakroFloat(element, "AirChangeFact");
    InTempIsOutSideTemp = MakroShort(element, "InTempIsOutSideTemp");
    InTemp = MakroFloat(element, "InTemp");
}

// All five tokens after the mask are read whatever the mode is, so a line for mode 0 still has to
// carry the portion and the temperatures.
void AirPowerMakro::ImportText(TParserStream &parser)
{
    parser >> SpecificValue;
    Working = MakroReadWorking(parser);
    qint16 mode = 0;
    parser >> mode >> Portion >> AirChangeFact >> InTempIsOutSideTemp >> InTemp;
    Mode = mode;
}

// Sets just the field that the mode uses; the other quantities keep their old values. In mode 2 a
// specific value of 3 m³/h per m² over 20 m² gives a Volume of 60.
void AirPowerMakro::ApplyToArea(float area)
{
    const double v = ValueForArea(area);
    switch (Mode) {
    case 1: NumOfMens = MakroPersons(v); break;
    case 2: Volume = float(v); break;
    case 3: Power = float(v); break;
    default: break; // mode 0 keeps its air change rate
    }
}

// --- transported goods -----------------------------------------------------------

bool TransportPowerMakro::ReadStream(MyMemoryStream &stream, qint16 version)
{
    TransportPower::ReadStream(stream, version);
    ReadMakroPart(stream, version);
    return true;
}

bool TransportPowerMakro::WriteStream(MyMemoryStream &stream) const
{
    TransportPower::WriteStream(stream);
    WriteMakroPart(stream);
    return true;
}

// Mass is omitted, as it follows from the area. The name is free text and goes through the text
// writer.
void TransportPowerMakro::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("TransportPowerMakro"));
    WriteMakroAttributes(e);
    MakroWriteInt(e, "Working", qint32(Working));
    WriteXmlAttrText(e, QStringLiteral("Name"), Name);
    MakroWriteFloat(e, "HeatFactor", HeatFactor);
    MakroWriteFloat(e, "InTemp", InTemp);
    MakroWriteFloat(e, "OutTemp", OutTemp);
}

// Name is read with Attribute, so its absence is not raised as an error here, while each missing
// number is.
void TransportPowerMakro::ReadXML(const XmlNode &element)
{
    ReadMakroAttributes(element);
    Working = quint32(MakroInt(element, "Working"));
    Name = element.Attribute(QStringLiteral("Name"));
    HeatFactor = MakroFloat(element, "HeatFactor");
    InTemp = MakroFloat(element, "InTemp");
    OutTemp = MakroFloat(element, "OutTemp");
}

// The name comes between the mask and the numbers, so how the parser delimits a text token decides
// where HeatFactor starts.
void TransportPowerMakro::ImportText(TParserStream &parser)
{
    parser >> SpecificValue;
    Working = MakroReadWorking(parser);
    parser >> Name >> HeatFactor >> InTemp >> OutTemp;
}

// Yields whole kg/h, for example 1.5 kg/h per m² over 25 m² gives 37.5 and is stored as 38.
void TransportPowerMakro::ApplyToArea(float area)
{
    Mass = float(ValueForArea(area));
}

// --- other gains -----------------------------------------------------------------

bool OtherCoolingPowerMakro::ReadStream(MyMemoryStream &stream, qint16 version)
{
    OtherCoolingPower::ReadStream(stream, version);
    ReadMakroPart(stream, version);
    return true;
}

bool OtherCoolingPowerMakro::WriteStream(MyMemoryStream &stream) const
{
    OtherCoolingPower::WriteStream(stream);
    WriteMakroPart(stream);
    return true;
}

// The smallest of the templates: beside the common attributes it has only the mask and the name,
// since Power comes from the area.
void OtherCoolingPowerMakro::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("OtherCoolingPowerMakro"));
    WriteMakroAttributes(e);
    MakroWriteInt(e, "Working", qint32(Working));
    WriteXmlAttrText(e, QStringLiteral("Name"), Name);
}

void OtherCoolingPowerMakro::ReadXML(const XmlNode &element)
{
    ReadMakroAttributes(element);
    Working = quint32(MakroInt(element, "Working"));
    Name = element.Attribute(QStringLiteral("Name"));
}

void OtherCoolingPowerMakro::ImportText(TParserStream &parser)
{
    parser >> SpecificValue;
    Working = MakroReadWorking(parser);
    parser >> Name;
}

void OtherCoolingPowerMakro::ApplyToArea(float area)
{
    Power = float(ValueForArea(area));
}

// --- the dialogs' grid ---------------------------------------------------------------

namespace {

QString MakroGridText(const QString &key)
{
    return Languages().GetLanguageText(key);
}

// The last argument is 1 for three digits and 0 otherwise. Three digits are used for the value
// cells, four only for the watts per person in the type column.
QString MakroGridG(double value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, digits == 3 ? 1 : 0);
}

// The flag picks the wording, IDS_PARAM when true and IDS_SPECIFICPARAM when false; the unit is
// appended in brackets either way.
QString MakroGridLabel(bool param, const QString &unit)
{
    return MakroGridText(param ? QStringLiteral("IDS_PARAM") : QStringLiteral("IDS_SPECIFICPARAM")) +
           QStringLiteral(" [") + unit + QLatin1Char(']');
}

QString MakroPersonUnit()
{
    return MakroGridText(QStringLiteral("IDS_PROPERSON"));
}

// The four flags are positional and all bool, so a swapped pair still compiles and shows up only
// as a wrong label or number format.
InternalPowerMakro::GridUnits MakroUnits(const QString &unit, const QString &perArea, bool templateFixedParam,
                                         bool storedFixedParam, bool storedPerAreaParam, bool count)
{
    InternalPowerMakro::GridUnits u;
    u.Unit = unit;
    u.PerArea = perArea;
    u.TemplateFixedParam = templateFixedParam;
    u.StoredFixedParam = storedFixedParam;
    u.StoredPerAreaParam = storedPerAreaParam;
    u.Count = count;
    return u;
}

// Fills the first two columns of a row, the kind and its type or name. The label and value in the
// next two come from FillQuantityCells.
void MakroGridHead(MakroGrid &grid, int row, const char *key, const QString &type)
{
    grid.SetCell(0, row, MakroGridText(QLatin1String(key)));
    grid.SetCell(1, row, type);
}

} // namespace

// The views draw on different sources: the template view shows the quantity passed in, the other
// two show SpecificValue, scaled to the area or as stored. The quantity is therefore ignored
// outside the template view.
void InternalPowerMakro::FillQuantityCells(MakroGrid &grid, int row, int view, float area, double quantity,
                                           const GridUnits &units) const
{
    QString label;
    QString value;
    switch (view) {
    case TemplateView:
        if (IsFixed()) {
            label = MakroGridLabel(units.TemplateFixedParam, units.Unit);
            // Counts are printed as plain integers, so a large number of persons does not go
            // through the three-digit format.
            value = units.Count ? QString::number(qint64(quantity)) : MakroGridG(quantity, 3);
        } else {
            label = MakroGridLabel(false, units.PerArea);
            // Turns a room's quantity back into a specific value: 6 persons in 40 m² show as 0.15.
            // An area of 0 shows 0 in place of a division by zero.
            value = MakroGridG(area != 0 ? quantity / area : 0.0, 3);
        }
        break;
    case RoomView:
        label = MakroGridLabel(true, units.Unit);
        // Shows what ApplyToArea would store, rounding included, and so needs the whole unit even
        // when the template is per area.
        value = MakroGridG(ValueForArea(area), 3);
        break;
    case StoredView:
        label = IsFixed() ? MakroGridLabel(units.StoredFixedParam, units.Unit)
                          : MakroGridLabel(units.StoredPerAreaParam, units.PerArea);
        value = MakroGridG(SpecificValue, 3);
        break;
    default:
        // An unknown view leaves both cells as they are.
        return;
    }
    grid.SetCell(2, row, label);
    grid.SetCell(3, row, value);
}

// Parses the cell's text, not the field it was filled from, so it sees the number as formatted or
// as edited by the user.
float InternalPowerMakro::ReadGridValue(const MakroGrid &grid, int row)
{
    return ParseValue(grid.Cell(3, row), PV_NONNEGATIVE);
}

// The kinds' rows. Occupants and the ventilation's persons are counts.

void ManPowerMakro::FillTemplateCells(MakroGrid &grid, float area, int row) const
{
    // This unit set has to match the one in FillGrid, since ToggleFixed redraws through here a row
    // that FillGrid drew.
    const QString q = MakroPersonUnit();
    FillQuantityCells(grid, row, TemplateView, area, NumOfMans,
                      MakroUnits(q, q + QStringLiteral("/m²"), true, true, true, true));
}

void ManPowerMakro::FillGrid(MakroGrid &grid, float area, int &row, int view) const
{
    // Type 2 has its own power per person, so the column shows that number; the other types show a
    // text looked up by the type number.
    MakroGridHead(grid, row, "ID_ROOMPRINT3",
                  Type == 2 ? MakroGridG(Power, 4) + QStringLiteral(" W/") + MakroPersonUnit()
                            : MakroGridText(QStringLiteral("IDS_MANTYPES+") + QString::number(Type)));
    const QString q = MakroPersonUnit();
    FillQuantityCells(grid, row, view, area, NumOfMans,
                      MakroUnits(q, q + QStringLiteral("/m²"), true, true, true, true));
    ++row;
}

// Flips the option and redraws the two value cells. SpecificValue is not converted: with 6 persons
// in 40 m² the cell changes between 6 and 0.15, and ReadGridRow then has to store the shown number
// for the value to match the option.
void ManPowerMakro::ToggleFixed(MakroGrid &grid, float area, int row)
{
    SetFixed(!IsFixed());
    FillTemplateCells(grid, area, row);
}

void ManPowerMakro::ReadGridRow(const MakroGrid &grid, bool toSpecific, int &row)
{
    // Parsed before anything is assigned, so if the parse throws, the field and the row index are
    // both unchanged.
    const float v = ReadGridValue(grid, row);
    // The number is stored as shown, without a look at the fixed option. A cell of 0.15 per m²
    // becomes the specific value, and ValueForArea turns it back into 6 persons for 40 m².
    if (toSpecific)
        SpecificValue = v;
    else
        NumOfMans = MakroPersons(v);
    ++row;
}

// Shared by FillTemplateCells and FillGrid, so that a toggled row keeps the labels it was drawn
// with.
static InternalPowerMakro::GridUnits LightingGridUnits()
{
    return MakroUnits(QStringLiteral("W"), QStringLiteral("W/m²"), true, true, false, false);
}

void LightingPowerMakro::FillTemplateCells(MakroGrid &grid, float area, int row) const
{
    FillQuantityCells(grid, row, TemplateView, area, Power, LightingGridUnits());
}

void LightingPowerMakro::FillGrid(MakroGrid &grid, float area, int &row, int view) const
{
    MakroGridHead(grid, row, "ID_ROOMPRINT4", MakroGridText(QStringLiteral("IDS_LAMPTYPES+") + QString::number(Type)));
    FillQuantityCells(grid, row, view, area, Power, LightingGridUnits());
    ++row;
}

void LightingPowerMakro::ToggleFixed(MakroGrid &grid, float area, int row)
{
    SetFixed(!IsFixed());
    FillTemplateCells(grid, area, row);
}

void LightingPowerMakro::ReadGridRow(const MakroGrid &grid, bool toSpecific, int &row)
{
    // Both targets are float fields, so the conditional below yields the field itself and can be
    // assigned to.
    const float v = ReadGridValue(grid, row);
    (toSpecific ? SpecificValue : Power) = v;
    ++row;
}

namespace {

// The ventilation row's quantity and units by mode; false for mode 0 and for
// modes without a quantity.
bool AirGridQuantity(const AirPowerMakro &air, double &quantity, InternalPowerMakro::GridUnits &units)
{
    // The outputs are written only when the result is true; on false they keep the caller's
    // initial values and must not be shown.
    switch (air.Mode) {
    case 1: {
        const QString q = MakroPersonUnit();
        quantity = air.NumOfMens;
        // Persons are the one ventilation quantity flagged as a count, so a fixed template shows
        // them as an integer.
        units = MakroUnits(q, q + QStringLiteral("/m²"), true, false, false, true);
        return true;
    }
    case 2:
        quantity = air.Volume;
        units = MakroUnits(QStringLiteral("m³/h"), QStringLiteral("m³/h/m²"), true, false, false, false);
        return true;
    case 3:
        quantity = air.Power;
        units = MakroUnits(QStringLiteral("W"), QStringLiteral("W/m²"), true, false, false, false);
        return true;
    default:
        return false;
    }
}

} // namespace

void AirPowerMakro::FillTemplateCells(MakroGrid &grid, float area, int row) const
{
    // Handled before the quantity lookup, which returns false for mode 0 and would lead to the
    // dashes below. Neither the area nor the fixed option plays a part, so ToggleFixed leaves this
    // row looking the same.
    if (Mode == 0) {
        // The air change rate is the same for every area.
        grid.SetCell(2, row, MakroGridLabel(false, QStringLiteral("1/h")));
        grid.SetCell(3, row, MakroGridG(AirChangeFact, 3));
        return;
    }
    double quantity = 0;
    GridUnits units;
    if (!AirGridQuantity(*this, quantity, units)) {
        grid.SetCell(2, row, QStringLiteral("-"));
        grid.SetCell(3, row, QStringLiteral("-"));
        return;
    }
    FillQuantityCells(grid, row, TemplateView, area, quantity, units);
}

void AirPowerMakro::FillGrid(MakroGrid &grid, float area, int &row, int view) const
{
    MakroGridHead(grid, row, "ID_ROOMPRINT5", MakroGridText(QStringLiteral("IDS_FILTMODES+") + QString::number(Mode)));
    double quantity = 0;
    GridUnits units;
    // FillTemplateCells takes no view and would write its cells even for an unknown one, so the
    // range is tested here. This relies on TemplateView and StoredView being the ends of the range
    // of views.
    if (view >= TemplateView && view <= StoredView) {
        if (Mode == 0 || !AirGridQuantity(*this, quantity, units))
            FillTemplateCells(grid, area, row); // the same in every view
        else
            FillQuantityCells(grid, row, view, area, quantity, units);
    }
    ++row;
}

void AirPowerMakro::ToggleFixed(MakroGrid &grid, float area, int row)
{
    SetFixed(!IsFixed());
    FillTemplateCells(grid, area, row);
}

void AirPowerMakro::ReadGridRow(const MakroGrid &grid, bool toSpecific, int &row)
{
    // Rows of other modes hold a dash instead of a number, so they are not parsed, but the row
    // index still moves on to keep the following gains aligned.
    if (Mode >= 0 && Mode <= 3) {
        const float v = ReadGridValue(grid, row);
        // The air change rate is template value and room value in one, so toSpecific makes no
        // difference here.
        if (Mode == 0)
            AirChangeFact = v;
        else if (toSpecific)
            SpecificValue = v;
        else if (Mode == 1)
            NumOfMens = MakroPersons(v);
        else if (Mode == 2)
            Volume = v;
        else
            Power = v;
    }
    ++row;
}

// Goods use the same label flags as lighting and are not counts, so a fixed mass is shown through
// the three-digit format.
static InternalPowerMakro::GridUnits GoodsGridUnits()
{
    return MakroUnits(QStringLiteral("kg/h"), QStringLiteral("kg/h/m²"), true, true, false, false);
}

void TransportPowerMakro::FillTemplateCells(MakroGrid &grid, float area, int row) const
{
    FillQuantityCells(grid, row, TemplateView, area, Mass, GoodsGridUnits());
}

void TransportPowerMakro::FillGrid(MakroGrid &grid, float area, int &row, int view) const
{
    // Goods have no type number to look up; the user's name for them fills the type column.
    MakroGridHead(grid, row, "ID_ROOMPRINT6", Name);
    FillQuantityCells(grid, row, view, area, Mass, GoodsGridUnits());
    ++row;
}

void TransportPowerMakro::ToggleFixed(MakroGrid &grid, float area, int row)
{
    SetFixed(!IsFixed());
    FillTemplateCells(grid, area, row);
}

// With toSpecific false the number goes straight into Mass, without the rounding to whole kg/h
// that ApplyToArea applies.
void TransportPowerMakro::ReadGridRow(const MakroGrid &grid, bool toSpecific, int &row)
{
    const float v = ReadGridValue(grid, row);
    (toSpecific ? SpecificValue : Mass) = v;
    ++row;
}

// The flags differ from lighting although the units are the same: a fixed value gets the
// IDS_SPECIFICPARAM label in the template view and IDS_PARAM in the stored view.
static InternalPowerMakro::GridUnits OtherGridUnits()
{
    return MakroUnits(QStringLiteral("W"), QStringLiteral("W/m²"), false, true, false, false);
}

void OtherCoolingPowerMakro::FillTemplateCells(MakroGrid &grid, float area, int row) const
{
    FillQuantityCells(grid, row, TemplateView, area, Power, OtherGridUnits());
}

void OtherCoolingPowerMakro::FillGrid(MakroGrid &grid, float area, int &row, int view) const
{
    MakroGridHead(grid, row, "ID_ROOMPRINT7", Name);
    FillQuantityCells(grid, row, view, area, Power, OtherGridUnits());
    ++row;
}

void OtherCoolingPowerMakro::ToggleFixed(MakroGrid &grid, float area, int row)
{
    SetFixed(!IsFixed());
    FillTemplateCells(grid, area, row);
}

// The typed power is kept with its decimals, while one set by ApplyToArea is in whole watts.
void OtherCoolingPowerMakro::ReadGridRow(const MakroGrid &grid, bool toSpecific, int &row)
{
    const float v = ReadGridValue(grid, row);
    (toSpecific ? SpecificValue : Power) = v;
    ++row;
}
