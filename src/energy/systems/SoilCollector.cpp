/*
 * Works out month by month how a buried pipe warms or cools the ventilation air drawn through it,
 * and stores, lists and reports the result. Calculate takes the outdoor means from the climate
 * object, derives a damped and delayed soil wave from them and lets the air approach that wave
 * along the pipe. SoilTemp and OutTemp are the shared state: a constructor or reader fills them,
 * Calculate replaces them, and the writers and the result list use them as they stand, so a
 * changed input shows there after the next Calculate. The binary and XML forms carry inputs and
 * results alike.
 */
#include "SoilCollector.h"

#include "core/FloatFormat.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/ParseValue.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "core/StringResources.h"
#include "core/XmlNodeHelpers.h"
#include "climate/ENISO52010.h"
#include "platform/Xml.h"
#include "platform/XmlPullParser.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

// The row number is what SoilType stores, and SoilTypeNames and the language texts IDS_SOILTYPES+n
// use the same order. Reordering rows would give saved collectors another soil.
constexpr SoilProperties SoilTable[TSoilCollector::SoilTypeCount] = {
    {1.5f, 1400, 1400}, // "Nedves talaj"
    {0.7f, 1500, 920}, // "Száraz homok"
    {1.88f, 1500, 1200}, // "Nedves homok"
    {1.45f, 1800, 1340}, // "Nedves agyag"
    {2.9f, 1800, 1590}, // "Vizes agyag"
};
// The names the list shows where no language names them.
const char *const SoilTypeNames[TSoilCollector::SoilTypeCount] = {
    "Nedves talaj", "Száraz homok", "Nedves homok", "Nedves agyag", "Vizes agyag",
};

// The days add up to 365, which times 24 gives the 8760 hours of SoilYearHours. The two must
// agree, or the wave in Calculate would not close over the year.
constexpr int SoilMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr double SoilYearHours = 8760;
// The middle hour of January: the coldest surface temperature.
constexpr double SoilColdestHour = 31 * 24 / 2.0;
// Air: density kg/m3 and specific heat Wh/kgK.
constexpr double SoilAirDensity = 1.204;
// Held in Wh, not J, so that with the flow in m3/h the product of flow, density and heat is
// already W/K and needs no factor 3600.
constexpr double SoilAirHeat = 0.279;

// The report templates: the heading with the soil, the five pipe values and
// the months in use.
enum : int { SoilReportHeading = 3950, SoilReportMonths = 3956 };

const QString SoilCollectorElement = QStringLiteral("SoilCollector");
const QString SoilMonthElement = QStringLiteral("Month");

// The monthly means; empty when the climate data are missing.
std::optional<std::array<float, 12>> SoilOutdoorMeans(const ENISO52010 &climate, const TProjektOptions *options)
{
    // One missing month discards the whole set, so callers get either twelve real values or
    // nothing.
    std::array<float, 12> means{};
    for (int m = 0; m < 12; ++m) {
        const std::optional<float> t = climate.GetMonthlyOutdoorTemperature(m, options);
        if (!t)
            return std::nullopt;
        means[size_t(m)] = *t;
    }
    return means;
}

// A temperature of the result list as the window shows it.
QString SoilOneDecimal(double value)
{
    return DisplayFixed(value, 1);
}

// The month element's temperatures at its index; an index outside 0 to 11 is
// passed over.
void ReadSoilMonth(TSoilCollector &collector, qint32 index, const QString *soil, const QString *out)
{
    if (index < 0 || index >= 12)
        return;
    // A null pointer stands for an absent attribute and keeps the temperature already held for
    // that month.
    if (soil)
        collector.SoilTemp[size_t(index)] = ParseValue(*soil, PV_ANY);
    if (out)
        collector.OutTemp[size_t(index)] = ParseValue(*out, PV_ANY);
}

} // namespace

const SoilProperties &TSoilCollector::Soil(int soilType)
{
    // The same bad index is treated more mildly elsewhere: Calculate returns false and WriteReport
    // leaves the soil name blank.
    if (soilType < 0 || soilType >= SoilTypeCount)
        throw Exception(QStringLiteral("soil type out of range: ") + QString::number(soilType));
    return SoilTable[soilType];
}

TSoilCollector::TSoilCollector(const ENISO52010 &climate, const TProjektOptions *options)
{
    for (int m = 0; m < 12; ++m) {
        // Missing months are replaced one by one here, unlike in SoilOutdoorMeans, where a single
        // gap rejects all twelve.
        const float t = climate.GetMonthlyOutdoorTemperature(m, options).value_or(0.0f);
        SoilTemp[size_t(m)] = t;
        OutTemp[size_t(m)] = t;
    }
}

// Every check that can return false stands before the loop that writes the results, which keeps a
// failed call from leaving a half-updated year. New checks belong there too.
bool TSoilCollector::Calculate(float airFlow, const ENISO52010 &climate, const TProjektOptions *options)
{
    constexpr double pi = std::numbers::pi;
    const std::optional<std::array<float, 12>> outdoor = SoilOutdoorMeans(climate, options);
    const std::optional<float> annual = climate.GetAnnualMeanTemperature(options);
    if (!outdoor || !annual)
        return false;
    // Inner diameter, then the free cross-section and the inner wall surface. With the defaults di
    // is 0.2 - 2 * 0.02 = 0.16 m and ai about 0.0201 m2.
    const double di = double(TubeD) - 2.0 * Tubev;
    const double ai = pi * di * di / 4;
    const double si = pi * di * TubeL;
    // Written as a negated comparison so that NaN is rejected as well. Squaring hides the sign of
    // di, so a wall thicker than the radius can pass here and is caught by the test of di further
    // down.
    if (!(ai >= 1e-6))
        return false;
    // No flow would divide by zero below; a wall of negative thickness or a
    // negative depth has no meaning.
    if (!(airFlow > 0) || !(Tubev >= 0) || !(z >= 0))
        return false;
    // Air speed in m/s from the hourly flow: 100 m3/h through 0.0201 m2 gives about 1.38 m/s.
    const double w = airFlow / ai / 3600;
    if (!(TubeThermalCond > 0) || !(si > 0) || !(di > 0) || SoilType < 0 || SoilType >= SoilTypeCount)
        return false;
    const SoilProperties &soil = SoilTable[SoilType];
    // Depth relative to the penetration depth of the yearly wave. It serves twice below, as the
    // exponent that shrinks the swing and as the lag in radians. Soil 0 at 2 m gives about 0.72,
    // so some 49 % of the surface swing is left, about 42 days late.
    const double damping = z * std::sqrt(pi * soil.Density * soil.SpecificHeat / (soil.Conductivity * SoilYearHours * 3600));
    // Places the minimum of the cosine at the coldest hour: at depth 0 and hour 372 the argument
    // is -pi and the cosine -1.
    const double phase = (2 * SoilColdestHour / SoilYearHours + 1) * pi;
    const double mean = *annual;
    // The swing is taken from the July mean (index 6) alone, as its distance from the annual mean.
    const double amplitude = (*outdoor)[6] - mean;
    double hoursBefore = 0;
    for (int m = 0; m < 12; ++m) {
        const double te = (*outdoor)[size_t(m)];
        // The middle hour of the month counted from New Year: 372 for January, 744 + 336 = 1080
        // for February.
        const double tm = hoursBefore + SoilMonthDays[m] * 24 / 2.0;
        hoursBefore += SoilMonthDays[m] * 24;
        // Heat transfer from the air to the inner wall. It grows with air speed and falls with
        // diameter; te enters through a small correction, which is why it is recomputed for each
        // month.
        const double alpha = std::pow(w, 0.75) * ((-0.0077 * te / 100 + 0.23) * te / 100 + 4.13) / std::pow(di, 0.25);
        // Two resistances in series, the pipe wall and the air film, both referred to the inner
        // surface so that k can be multiplied by si. A wall of thickness 0 makes the logarithm 0
        // and leaves the film alone.
        const double k = 1.0 / (std::log(TubeD / di) * (di / 2) / TubeThermalCond + 1.0 / alpha);
        const double soilTemp = std::exp(-damping) * amplitude * std::cos(2 * pi * tm / SoilYearHours - damping - phase) + mean;
        SoilTemp[size_t(m)] = float(soilTemp);
        // The exponential is the share of the temperature difference left at the pipe's end. With
        // an exponent of 1.5, outdoor air at -1 and soil at 8, the outlet is -1 + 0.777 * 9, about
        // 6 °C. In unused months the air bypasses the pipe and keeps te.
        if (MonthUsed(m))
            OutTemp[size_t(m)] = float(te + (1 - std::exp(-k * si / airFlow / SoilAirDensity / SoilAirHeat)) * (soilTemp - te));
        else
            OutTemp[size_t(m)] = float(te);
    }
    return true;
}

float TSoilCollector::GetOutletTemperature(int month) const
{
    if (month < 0 || month >= 12)
        throw Exception(QStringLiteral("month out of range: ") + QString::number(month));
    return OutTemp[size_t(month)];
}

// Neither a version nor a length is written here, so the order and widths of the fields are the
// format. ReadStream has to mirror any change, including the soil and outlet values alternating by
// month.
void TSoilCollector::WriteStream(MyMemoryStream &stream) const
{
    StreamWriteShort(stream, SoilType);
    for (float value : {z, TubeL, TubeD, Tubev, TubeThermalCond})
        StreamWriteFloat(stream, value);
    StreamWriteShort(stream, UsedMonths);
    for (size_t m = 0; m < 12; ++m) {
        StreamWriteFloat(stream, SoilTemp[m]);
        StreamWriteFloat(stream, OutTemp[m]);
    }
}

void TSoilCollector::ReadStream(MyMemoryStream &stream)
{
    StreamReadShort(stream, SoilType);
    for (float *value : {&z, &TubeL, &TubeD, &Tubev, &TubeThermalCond})
        StreamReadFloat(stream, *value);
    StreamReadShort(stream, UsedMonths);
    for (size_t m = 0; m < 12; ++m) {
        StreamReadFloat(stream, SoilTemp[m]);
        StreamReadFloat(stream, OutTemp[m]);
    }
}

namespace {

// Pairs an XML attribute name with the member it fills. Writing and both ways of reading run over
// the same table, so a new float attribute needs one row there.
struct SoilXmlFloat {
    const char *Name;
    float TSoilCollector::*Member;
};
constexpr SoilXmlFloat SoilFloats[] = {
    {"z", &TSoilCollector::z},
    {"TubeL", &TSoilCollector::TubeL},
    {"TubeD", &TSoilCollector::TubeD},
    {"Tubev", &TSoilCollector::Tubev},
    {"TubeThermalCond", &TSoilCollector::TubeThermalCond},
};

} // namespace

void TSoilCollector::WriteXML(XmlNode parent) const
{
    XmlNode node = parent.AddChild(SoilCollectorElement);
    WriteXmlAttrInt(node, QStringLiteral("SoilType"), SoilType);
    for (const SoilXmlFloat &field : SoilFloats)
        WriteXmlAttrFloat(node, QString::fromLatin1(field.Name), this->*field.Member);
    WriteXmlAttrInt(node, QStringLiteral("UsedMonths"), UsedMonths);
    for (int m = 0; m < 12; ++m) {
        XmlNode month = node.AddChild(SoilMonthElement);
        WriteXmlAttrInt(month, QStringLiteral("Index"), m);
        WriteXmlAttrFloat(month, QStringLiteral("SoilTemp"), SoilTemp[size_t(m)]);
        WriteXmlAttrFloat(month, QStringLiteral("OutTemp"), OutTemp[size_t(m)]);
    }
}

// The attributes belong to the current tag and must be taken before the first Scan moves the
// parser on. Absent ones leave their members unchanged.
bool TSoilCollector::ReadXML(XmlPullParser &parser)
{
    const auto shortAttribute = [&parser](const QString &name, qint16 &target) {
        if (parser.HasAttribute(name))
            target = qint16(StrToInt(parser.Attribute(name).trimmed(), INT16_MIN, INT16_MAX));
    };
    shortAttribute(QStringLiteral("SoilType"), SoilType);
    for (const SoilXmlFloat &field : SoilFloats) {
        const QString name = QString::fromLatin1(field.Name);
        if (parser.HasAttribute(name))
            this->*field.Member = ParseValue(parser.Attribute(name), PV_ANY);
    }
    shortAttribute(QStringLiteral("UsedMonths"), UsedMonths);
    // An empty tag has no end tag to wait for; scanning on would consume elements that belong to
    // the parent.
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag)
        return true;
    const int depth = parser.Depth();
    while (parser.Scan()) {
        const XmlPullParser::PartType type = parser.CurPartType();
        // Depth and name are both compared, so an end tag nested deeper does not finish the
        // collector early.
        if (type == XmlPullParser::ptEndTag && parser.Depth() == depth && parser.CurName() == SoilCollectorElement)
            return true;
        if ((type == XmlPullParser::ptStartTag || type == XmlPullParser::ptEmptyTag) &&
            parser.Depth() == depth + 1 && parser.CurName() == SoilMonthElement) {
            // The texts are kept in locals because ReadSoilMonth receives their addresses. A
            // missing Index counts as 0, January.
            const QString index = parser.Attribute(QStringLiteral("Index"));
            const QString soil = parser.Attribute(QStringLiteral("SoilTemp"));
            const QString out = parser.Attribute(QStringLiteral("OutTemp"));
            ReadSoilMonth(*this, index.isEmpty() ? 0 : StrToInt(index.trimmed()),
                          parser.HasAttribute(QStringLiteral("SoilTemp")) ? &soil : nullptr,
                          parser.HasAttribute(QStringLiteral("OutTemp")) ? &out : nullptr);
        }
    }
    return false;
}

void TSoilCollector::ReadXMLNode(const XmlNode &element)
{
    ReadXmlAttrShort(element, QStringLiteral("SoilType"), SoilType);
    for (const SoilXmlFloat &field : SoilFloats)
        ReadXmlAttrFloat(element, QString::fromLatin1(field.Name), this->*field.Member);
    ReadXmlAttrShort(element, QStringLiteral("UsedMonths"), UsedMonths);
    for (XmlNode month = element.FirstChildElement(); month; month = month.NextSiblingElement()) {
        if (month.Name() != SoilMonthElement)
            continue;
        // Reset for each child, so a month without Index falls to January as in ReadXML and does
        // not inherit its predecessor's number.
        qint32 index = 0;
        ReadXmlAttrInt(month, QStringLiteral("Index"), index);
        if (index < 0 || index >= 12)
            continue;
        ReadXmlAttrFloat(month, QStringLiteral("SoilTemp"), SoilTemp[size_t(index)]);
        ReadXmlAttrFloat(month, QStringLiteral("OutTemp"), OutTemp[size_t(index)]);
    }
}

// The outdoor means are fetched anew, while soil and outlet values come from the last Calculate or
// load. The rise shown is meaningful when both rest on the same climate data.
void TSoilCollector::FillResultList(std::vector<TListItem> &rows, const ENISO52010 &climate,
                                    const TProjektOptions *options) const
{
    const std::optional<std::array<float, 12>> outdoor = SoilOutdoorMeans(climate, options);
    if (!outdoor)
        return;
    // The list grows but never shrinks, and rows from 12 on are left alone.
    if (rows.size() < 12)
        rows.resize(12);
    for (int m = 0; m < 12; ++m) {
        TListItem &row = rows[size_t(m)];
        const float te = (*outdoor)[size_t(m)];
        row.SubItems.clear();
        row.SubItems << SoilOneDecimal(te) << SoilOneDecimal(SoilTemp[size_t(m)]);
        // Months not in use end up with two sub-items instead of four.
        if (MonthUsed(m))
            row.SubItems << SoilOneDecimal(double(OutTemp[size_t(m)]) - te) << SoilOneDecimal(OutTemp[size_t(m)]);
    }
}

QString TSoilCollector::UsedMonthsText() const
{
    // The default mask 3079 is 3072 + 7, bits 10 and 11 plus 0 to 2, and reads "I,II,III,XI,XII".
    static const char *const roman[12] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    QStringList months;
    for (int m = 0; m < 12; ++m)
        if (MonthUsed(m))
            months << QString::fromLatin1(roman[m]);
    return months.join(QLatin1Char(','));
}

void RegisterSoilCollectorTexts()
{
    RegisterStringResourcesOnce([] {
        const QString line = QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038 ");
        const QString tabbed = QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3412\\tx3484\\tx4500 ");
        const QString par = QStringLiteral("\\par \r\n");
        RegisterStringResource(SoilReportHeading,
                               QStringLiteral("\\pard\\plain \\s31\\keepn\\sb180\\f4\\fs20\\lang1038\\b #ID_SOILCOLLECTOR0#:") +
                                   par + line + QStringLiteral("#ID_SOILCOLLECTOR1#: %s") + par);
        struct Row {
            const char *Symbol;
            const char *Format;
            const char *Unit;
        };
        const Row rows[5] = {
            {"z{\\sub koll}", "%.2f", "m"},
            {"L{\\sub koll}", "%.1f", "m"},
            {"D{\\sub koll}", "%.2f", "m"},
            {"v{\\sub koll}", "%.1f", "mm"},
            {"{\\f1 l}{\\sub koll}", "%.2f", "W/mK"},
        };
        // Row i takes resource 3951 + i and label i + 2, so the five rows fill 3951 to 3955,
        // between the heading and the months line. WriteReport addresses them by the same offsets
        // and must keep this order.
        for (int i = 0; i < 5; ++i)
            RegisterStringResource(SoilReportHeading + 1 + i,
                                   tabbed + QString::fromLatin1(rows[i].Symbol) + QStringLiteral("\\tab ") +
                                       QString::fromLatin1(rows[i].Format) + QStringLiteral("\\tab ") +
                                       QString::fromLatin1(rows[i].Unit) + QStringLiteral("\\tab (#ID_SOILCOLLECTOR") +
                                       QString::number(i + 2) + QStringLiteral("#)") + par);
        RegisterStringResource(SoilReportMonths, line + QStringLiteral("#ID_SOILCOLLECTOR7#: %s") + par);
    });
}

void TSoilCollector::WriteReport(TPrintfStringStream &stream) const
{
    // The templates have to be in the string table before the first WriteResource call below looks
    // them up.
    RegisterSoilCollectorTexts();
    QString soil;
    if (SoilType >= 0 && SoilType < SoilTypeCount) {
        soil = Languages().GetLanguageText(QStringLiteral("IDS_SOILTYPES+") + QString::number(SoilType));
        if (soil.isEmpty())
            soil = QString::fromUtf8(SoilTypeNames[SoilType]);
    }
    stream.WriteResourceText(SoilReportHeading, soil);
    stream.WriteResourceFloat(SoilReportHeading + 1, true, z);
    stream.WriteResourceFloat(SoilReportHeading + 2, true, TubeL);
    stream.WriteResourceFloat(SoilReportHeading + 3, true, TubeD);
    // The thickness is held in metres but its template prints mm: 0.02 becomes 20.0.
    stream.WriteResourceFloat(SoilReportHeading + 4, true, Tubev * 1000);
    stream.WriteResourceFloat(SoilReportHeading + 5, true, TubeThermalCond);
    stream.WriteResourceText(SoilReportMonths, UsedMonthsText());
}
