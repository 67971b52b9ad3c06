/*
 * Works out the heat that the pipes around a radiator give off and how far the water cools on the
 * way. A record holds the sections before the radiator, an optional bypass and the sections after
 * it; in lists they form one run of rows with the radiator's own row in between. The calculation
 * follows the flow up to the radiator and goes backwards from the far end of the return, so both
 * temperatures end up as those at the radiator. The same record is also kept in a chunked stream
 * and in XML, and can be imported from text or a binary block.
 */
#include "TubeCooling.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/ParserStream.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "reports/columns/ColumnRows.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

// The rows must stay in ascending DN, because TubeCoolingRowForDN takes the first one that is
// large enough. The names are matched exactly against the bypass size.
const TubeCoolingSizeRow TubeCoolingSizeTable[TubeCoolingSizeCount] = {
    {"DN 10", 10, 42, 56},   {"DN 15", 15, 53, 68},   {"DN 20", 20, 66, 83},
    {"DN 25", 25, 83, 101},  {"DN 32", 32, 104, 123}, {"DN 40", 40, 119, 138},
};

namespace {

// These numbers are written into the stream, so changing one makes stored records unreadable.
enum TubeCoolingTag : qint16 {
    TubeCoolingEnd = 300,
    TubeCoolingMain = 301,
    TubeCoolingSectionChunk = 302,
};

QString Number4(float value)
{
    return UserFloatToStrF(value, ffGeneral, 4, 0);
}

[[noreturn]] void RaiseTemperatureError(const QString &numbers)
{
    throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DTLOGERROR")) + QLatin1Char(' ') + numbers);
}

// q = (dT / 60)^1.25 x output per metre x length, kept as a float.
float PipeHeat(float temperature, float roomTemperature, float perMetre, float length)
{
    // The temperature must be above the room's: a negative ratio has no real power with a
    // fractional exponent. At 50 in a room of 20 the ratio is 0.5 and the factor 0.42, so 3 m of a
    // pipe rated 68 per metre give about 85.8.
    const double ratio = (double(temperature) - roomTemperature) / TubeCoolingReferenceDT;
    return float(std::pow(ratio, TubeCoolingExponent) * (double(perMetre) * length));
}

// The pattern "0.#": at most one decimal, none when it is 0.
QString LengthSum(const QList<TTubeCoolingSection> &sections)
{
    float sum = 0;
    for (const TTubeCoolingSection &s : sections)
        sum += s.Length;
    // Rounded before it is formatted, with halves going away from zero: 2.25 becomes 23 / 10 =
    // 2.3. A sum of 3 gives 3.0, which is cut to 3.
    QString text = QString::number(std::round(double(sum) * 10) / 10, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    // A tiny negative sum such as -0.04 rounds to minus zero and would otherwise show its sign.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    // Comes last, since the tests above look for the plain decimal point.
    return DisplayDecimal(text);
}

// Used only for a length above 0, so it needs no case for minus zero.
QString BypassLengthText(float length)
{
    QString text = QString::number(std::round(double(length) * 10) / 10, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return DisplayDecimal(text);
}

} // namespace

const TubeCoolingSizeRow &TubeCoolingRowForDN(qint16 dn)
{
    // Takes the next size up: DN 18 is calculated as DN 20. Anything above the largest row uses
    // that row, so DN 50 is calculated as DN 40.
    for (const TubeCoolingSizeRow &row : TubeCoolingSizeTable)
        if (row.DN >= dn)
            return row;
    return TubeCoolingSizeTable[TubeCoolingSizeCount - 1];
}

// Null for a name not in the table; there is no nearest match as there is for a DN.
const TubeCoolingSizeRow *TubeCoolingRowByName(const QString &name)
{
    for (const TubeCoolingSizeRow &row : TubeCoolingSizeTable)
        if (name == QLatin1String(row.Name))
            return &row;
    return nullptr;
}

// --- section -----------------------------------------------------------------

void TTubeCoolingSection::ReadFromStream(MyMemoryStream &stream)
{
    // The order of the fields is the stream's format and must match WriteToStream.
    StreamReadFloat(stream, Length);
    StreamReadShort(stream, Vertical);
    StreamReadShort(stream, Useful);
}

void TTubeCoolingSection::WriteToStream(MyMemoryStream &stream) const
{
    StreamWriteFloat(stream, Length);
    StreamWriteShort(stream, Vertical);
    StreamWriteShort(stream, Useful);
}

void TTubeCoolingSection::WriteXML(XmlNode parent, int side) const
{
    XmlNode e = parent.AddChild(QStringLiteral("TubeCoolingSection"));
    // The side is written here because the section itself does not know it; TTubeCooling::ReadXML
    // reads it back and picks the list.
    WriteXmlAttrText(e, QStringLiteral("Position"), side ? QStringLiteral("next") : QStringLiteral("prev"));
    WriteXmlAttrInt(e, QStringLiteral("Vertical"), Vertical);
    WriteXmlAttrInt(e, QStringLiteral("Useful"), Useful);
    WriteXmlAttrFloat(e, QStringLiteral("Length"), Length);
}

void TTubeCoolingSection::ReadXML(const XmlNode &node)
{
    ReadXmlAttrShort(node, QStringLiteral("Vertical"), Vertical);
    ReadXmlAttrShort(node, QStringLiteral("Useful"), Useful);
    ReadXmlAttrFloat(node, QStringLiteral("Length"), Length);
}

void TTubeCoolingSection::ImportText(TParserStream &parser)
{
    parser >> Length >> Vertical >> Useful;
}

QString TTubeCoolingSection::GetColumnText(const TListHeaderFormatCol &column) const
{
    const auto text = [](const char *key) { return Languages().TextOrKey(QLatin1String(key)); };
    switch (column.ID) {
    // A row without length stands for the radiator between the two lists; it shows the radiator's
    // label and leaves the other columns empty.
    case 0: return Length > 0 ? FormatColumnValue(column, Length) : text("IDS_RADIATOR");
    case 1: return Length > 0 ? text(Vertical ? "IDS_VERTICAL" : "IDS_HORIZONTAL") : QString();
    case 2: return Length > 0 ? text(Useful ? "IDS_YES" : "IDS_NO") : QString();
    default: return QString();
    }
}

void TTubeCoolingSection::FillListItem(TListItem &row, const TListHeaderFormat *format) const
{
    FillColumnRow(row, format, [&](const TListHeaderFormatCol &column) { return GetColumnText(column); });
}

// Adds the section's heat to one of the two sums and moves temperature to the section's other end,
// ready for the next section. The temperature at the starting end is used for the whole length.
void TTubeCoolingSection::Calculate(float &temperature, float roomTemperature, qint16 dn, float massFlow,
                                    float specificHeat, bool withFlow, float &usefulPower, float &unusefulPower) const
{
    // Written as a negation so that a temperature that is not a number raises as well.
    if (!(temperature > roomTemperature))
        RaiseTemperatureError(Number4(temperature) + QLatin1Char('/') + Number4(roomTemperature));
    const TubeCoolingSizeRow &row = TubeCoolingRowForDN(dn);
    const float q = PipeHeat(temperature, roomTemperature, Vertical ? row.Vertical : row.Horizontal, Length);
    if (Useful)
        usefulPower += q;
    else
        unusefulPower += q;
    // The mass flow is per hour, hence the 3600, and must not be 0. With 85.8 W, 100 kg/h and a
    // specific heat of 4186 the water changes by 0.74 K.
    const float dt = float(double(q) / massFlow / specificHeat * 3600);
    // Along the flow the water gets colder. Against it the known temperature is the one at the
    // section's outlet, so the loss is added to find the inlet.
    temperature = withFlow ? temperature - dt : temperature + dt;
}

// --- the whole record --------------------------------------------------------

bool TTubeCooling::HasData() const
{
    return BypassLength != 0 || !PrevSections.isEmpty() || !NextSections.isEmpty();
}

// The parts stand in the order of the flow: before the radiator, bypass with its size, after it,
// as in "4 m / 1 m DN 15 / 2 m".
QString TTubeCooling::GetLengthText() const
{
    if (PrevSections.isEmpty() && NextSections.isEmpty() && !(BypassLength > 0))
        return QStringLiteral("-");
    QString text = LengthSum(PrevSections) + QStringLiteral(" m / ");
    if (BypassLength > 0)
        text += BypassLengthText(BypassLength) + QStringLiteral(" m ") + DisplayDecimal(BypassSize) + QStringLiteral(" / ");
    else
        text += QStringLiteral(" - / ");
    return text + LengthSum(NextSections) + QStringLiteral(" m");
}

// Moves a row up by one place. With two sections on each side the radiator is row 2 of rows 0 to
// 4: row 4 swaps the two later sections, while rows 2 and 3 carry a section across the radiator.
// Row 0 has nowhere to go.
void TTubeCooling::MoveSection(int row)
{
    const int p = RadiatorRow();
    if (row <= 0 || row >= RowCount())
        return;
    if (row < p) {
        PrevSections.swapItemsAt(row, row - 1);
    } else if (row == p) {
        // Moving the radiator up means that the last section before it becomes the first one after
        // it. row is above 0 here, so there is such a section.
        NextSections.prepend(PrevSections.takeLast());
    } else if (row == p + 1) {
        PrevSections.append(NextSections.takeFirst());
    } else {
        NextSections.swapItemsAt(row - p - 1, row - p - 2);
    }
}

// Null for the radiator's own row and for rows outside the list. The pointer leads into the list
// itself and does not outlast an insertion or removal.
TTubeCoolingSection *TTubeCooling::SectionOfRow(int row)
{
    const int p = RadiatorRow();
    if (row >= 0 && row < p)
        return &PrevSections[row];
    if (row > p && row < RowCount())
        return &NextSections[row - p - 1];
    return nullptr;
}

void TTubeCooling::InsertSectionAtRow(int row, const TTubeCoolingSection &section)
{
    const int p = RadiatorRow();
    const int n = int(NextSections.size());
    // A row up to the radiator's adds to the sections before it; the radiator's own row puts the
    // new section directly in front of it. Rows below 0 go to the start and rows past the end go
    // to the end, so no row is refused.
    if (row < p)
        PrevSections.insert(qMax(row, 0), section);
    else if (row == p)
        PrevSections.append(section);
    else if (row > p + n)
        NextSections.append(section);
    else
        NextSections.insert(row - p - 1, section);
}

// The radiator's row cannot be removed; it gives false, as does a row outside the list.
bool TTubeCooling::RemoveRow(int row)
{
    const int p = RadiatorRow();
    if (row >= 0 && row < p) {
        PrevSections.removeAt(row);
        return true;
    }
    if (row > p && row < RowCount()) {
        NextSections.removeAt(row - p - 1);
        return true;
    }
    return false;
}

bool TTubeCooling::ReadFromStream(MyMemoryStream &stream, qint16 version)
{
    // Version 0 stands for the current version.
    if (version == 0)
        version = Version;
    if (!AcceptStreamVersion(version, Version, Version, QStringLiteral("TubeCooling")))
        return false;
    // Emptied because the chunks below append; otherwise reading twice would double the sections.
    PrevSections.clear();
    NextSections.clear();
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case TubeCoolingEnd:
            return true;
        case TubeCoolingMain:
            stream.ReadString(BypassSize);
            StreamReadFloat(stream, BypassLength);
            StreamReadFloat(stream, UsefulPower);
            StreamReadFloat(stream, UnusefulPower);
            break;
        case TubeCoolingSectionChunk: {
            qint16 side = 0;
            // The side comes before the section's own fields, as WriteToStream puts it.
            StreamReadShort(stream, side);
            TTubeCoolingSection section;
            section.ReadFromStream(stream);
            (side ? NextSections : PrevSections).append(section);
            break;
        }
        default:
            chunks.Unknown();
            break;
        }
    }
    // Reached only when the chunks run out before the end tag, which means that the record is cut
    // short.
    RaiseReadError(stream);
}

bool TTubeCooling::WriteToStream(MyMemoryStream &stream) const
{
    qint64 at = StreamBeginChunk(stream, TubeCoolingMain);
    stream.WriteString(BypassSize);
    StreamWriteFloat(stream, BypassLength);
    StreamWriteFloat(stream, UsefulPower);
    StreamWriteFloat(stream, UnusefulPower);
    StreamEndChunk(stream, at);
    // The sections are written in list order, first those before the radiator and then those after
    // it; the reader appends, so the order survives.
    for (int side = 0; side < 2; ++side)
        for (const TTubeCoolingSection &s : side ? NextSections : PrevSections) {
            at = StreamBeginChunk(stream, TubeCoolingSectionChunk);
            StreamWriteShort(stream, qint16(side));
            s.WriteToStream(stream);
            StreamEndChunk(stream, at);
        }
    // The reader returns only at this tag and raises without it, so it is written even for an
    // empty record.
    StreamWriteShort(stream, TubeCoolingEnd);
    StreamWriteShort(stream, 0);
    return true;
}

void TTubeCooling::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("TubeCooling"));
    WriteXmlAttrText(e, QStringLiteral("BypassSize"), BypassSize);
    WriteXmlAttrFloat(e, QStringLiteral("BypassLength"), BypassLength);
    WriteXmlAttrFloat(e, QStringLiteral("UsefulPower"), UsefulPower);
    WriteXmlAttrFloat(e, QStringLiteral("UnusefulPower"), UnusefulPower);
    for (const TTubeCoolingSection &s : PrevSections)
        s.WriteXML(e, 0);
    for (const TTubeCoolingSection &s : NextSections)
        s.WriteXML(e, 1);
}

bool TTubeCooling::ReadXML(const XmlNode &element)
{
    ReadXmlAttrText(element, QStringLiteral("BypassSize"), BypassSize);
    ReadXmlAttrFloat(element, QStringLiteral("BypassLength"), BypassLength);
    ReadXmlAttrFloat(element, QStringLiteral("UsefulPower"), UsefulPower);
    ReadXmlAttrFloat(element, QStringLiteral("UnusefulPower"), UnusefulPower);
    // Sections are added to those already in the lists, in document order; other elements are
    // skipped.
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        if (child.Name() != QLatin1String("TubeCoolingSection"))
            continue;
        TTubeCoolingSection section;
        section.ReadXML(child);
        // Only "next" puts a section after the radiator. A missing or different Position puts it
        // before.
        const bool next = child.Attribute(QStringLiteral("Position")) == QLatin1String("next");
        (next ? NextSections : PrevSections).append(section);
    }
    return true;
}

void TTubeCooling::ImportText(TParserStream &parser, qint16 version)
{
    (void)version;
    parser >> BypassSize >> BypassLength;
    // Each side has its own count in front of its sections, the side before the radiator first. A
    // count of 0 must still be there, or the numbers that follow are read wrongly.
    for (int side = 0; side < 2; ++side) {
        qint16 count = 0;
        parser >> count;
        for (int i = 0; i < count; ++i) {
            TTubeCoolingSection section;
            section.ImportText(parser);
            (side ? NextSections : PrevSections).append(section);
        }
    }
}

void TTubeCooling::ImportSaldrin(QByteArrayView block)
{
    float v[9] = {};
    // Only whole values within the block are read. A short block leaves the rest at 0, and a
    // length of 0 adds no section below.
    for (int i = 0; i < 9 && (i + 1) * 4 <= block.size(); ++i) {
        const quint32 bits = qFromLittleEndian<quint32>(block.data() + i * 4);
        // Copying the bits turns the integer into the float without reading one type through a
        // pointer to the other.
        std::memcpy(&v[i], &bits, 4);
    }
    if (v[1] > 0)
        PrevSections.append(TTubeCoolingSection(v[1], 1, 1));
    if (v[2] > 0)
        PrevSections.append(TTubeCoolingSection(v[2], 0, 1));
    // The shortest text that reads back as the same float.
    BypassSize = QString::number(double(v[3]), 'g', 9);
    // A stored 0.1 would show as 0.100000001 with nine digits, but already reads back the same
    // with one. Nine digits are enough for any float, so the text set above is a sound fallback.
    for (int digits = 1; digits <= 9; ++digits) {
        const QString text = QString::number(double(v[3]), 'g', digits);
        if (text.toFloat() == v[3]) {
            BypassSize = text;
            break;
        }
    }
    // The block has two lengths for the bypass, while the record keeps only their sum.
    BypassLength = v[4] + v[5];
    if (v[7] > 0)
        NextSections.append(TTubeCoolingSection(v[7], 1, 1));
    if (v[8] > 0)
        NextSections.append(TTubeCoolingSection(v[8], 0, 1));
}

// flowTemperature comes in as that at the start of the first section and leaves as that at the
// radiator; returnTemperature comes in as that at the end of the last section and also leaves as
// that at the radiator. If a section raises, both may already have moved part of the way.
bool TTubeCooling::Calculate(float &flowTemperature, float &returnTemperature, float roomTemperature, qint16 dn,
                             float massFlow, float specificHeat)
{
    // The sections add to these sums, so they have to start from 0 at each calculation.
    UsefulPower = 0;
    UnusefulPower = 0;
    for (const TTubeCoolingSection &s : PrevSections)
        s.Calculate(flowTemperature, roomTemperature, dn, massFlow, specificHeat, true, UsefulPower, UnusefulPower);
    if (BypassLength > 0) {
        // A size name not in the table leaves the bypass out of the sum without raising.
        if (const TubeCoolingSizeRow *row = TubeCoolingRowByName(BypassSize)) {
            if (!(flowTemperature > roomTemperature))
                RaiseTemperatureError(Number4(flowTemperature) + QLatin1Char('/') + Number4(returnTemperature) +
                                      QLatin1Char('/') + Number4(roomTemperature));
            // The bypass counts as vertical and useful throughout. It takes the temperature
            // reached at the radiator and leaves it unchanged.
            UsefulPower += PipeHeat(flowTemperature, roomTemperature, row->Vertical, BypassLength);
        }
    }
    // Only the temperature at the far end is known, so the last section comes first and each one
    // passes its inlet temperature to the one before it.
    for (auto it = NextSections.crbegin(); it != NextSections.crend(); ++it)
        it->Calculate(returnTemperature, roomTemperature, dn, massFlow, specificHeat, false, UsefulPower,
                      UnusefulPower);
    // Rounded to whole numbers only after everything is added, so small sections are not lost: 0.4
    // and 0.4 give 1 and not 0.
    UsefulPower = std::floor(UsefulPower + 0.5f);
    UnusefulPower = std::floor(UnusefulPower + 0.5f);
    return true;
}
