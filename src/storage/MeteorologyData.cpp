#include "MeteorologyData.h"

#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"

#include <algorithm>

namespace {

ClimateHooks &Hooks()
{
    return Program().Slot<ClimateHooks>();
}

// The hour of a Time text ("13:30"): the integer before the colon.
int HourOfTime(const QString &time)
{
    const qsizetype colon = time.indexOf(QLatin1Char(':'));
    return StrToInt(colon >= 0 ? time.left(colon) : time);
}

float Between(float a, float b, double w)
{
    return float(a + (double(b) - a) * w);
}

} // namespace

void TMeteorologyData::WriteStream(MyMemoryStream &stream) const
{
    StreamWriteShort(stream, Month);
    StreamWriteShort(stream, Day);
    StreamWriteFloat(stream, AvarageTemp);
    for (const Radiation &h : Hours) {
        StreamWriteFloat(stream, h.IDir);
        StreamWriteFloat(stream, h.IDiff);
    }
    for (float c : CompassCorrection)
        StreamWriteFloat(stream, c);
}

void TMeteorologyData::ReadStream(MyMemoryStream &stream)
{
    StreamReadShort(stream, Month);
    StreamReadShort(stream, Day);
    StreamReadFloat(stream, AvarageTemp);
    for (Radiation &h : Hours) {
        StreamReadFloat(stream, h.IDir);
        StreamReadFloat(stream, h.IDiff);
    }
    for (float &c : CompassCorrection)
        StreamReadFloat(stream, c);
}

void TMeteorologyData::WriteXML(XmlNode parent, const QString &elementName) const
{
    XmlNode e = parent.AddChild(elementName);
    WriteXmlAttrInt(e, QStringLiteral("Month"), Month);
    WriteXmlAttrInt(e, QStringLiteral("Day"), Day);
    WriteXmlAttrFloat(e, QStringLiteral("AvarageTemp"), AvarageTemp);
    for (int h = 0; h < 24; ++h) {
        XmlNode r = e.AddChild(QStringLiteral("Radiation"));
        WriteXmlAttrText(r, QStringLiteral("Time"), QString::number(h) + QStringLiteral(":30"));
        WriteXmlAttrFloat(r, QStringLiteral("IDir"), Hours[size_t(h)].IDir);
        WriteXmlAttrFloat(r, QStringLiteral("IDiff"), Hours[size_t(h)].IDiff);
    }
    for (int k = 0; k < 12; ++k) {
        XmlNode c = e.AddChild(QStringLiteral("CompassCorrection"));
        WriteXmlAttrInt(c, QStringLiteral("Direction"), k * 30);
        WriteXmlAttrFloat(c, QStringLiteral("Value"), CompassCorrection[size_t(k)]);
    }
}

bool TMeteorologyData::ReadXMLNode(const XmlNode &element)
{
    ReadXmlAttrShort(element, QStringLiteral("Month"), Month);
    ReadXmlAttrShort(element, QStringLiteral("Day"), Day);
    ReadXmlAttrFloat(element, QStringLiteral("AvarageTemp"), AvarageTemp);
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("Radiation")) {
            const int h = HourOfTime(child.Attribute(QStringLiteral("Time")));
            if (h < 0 || h >= 24)
                continue;
            ReadXmlAttrFloat(child, QStringLiteral("IDir"), Hours[size_t(h)].IDir);
            ReadXmlAttrFloat(child, QStringLiteral("IDiff"), Hours[size_t(h)].IDiff);
        } else if (name == QLatin1String("CompassCorrection")) {
            const int direction = StrToInt(child.Attribute(QStringLiteral("Direction")));
            const int k = direction / 30;
            if (direction < 0 || k >= 12)
                continue;
            ReadXmlAttrFloat(child, QStringLiteral("Value"), CompassCorrection[size_t(k)]);
        }
    }
    return true;
}

bool TMeteorologyData::ReadXML(XmlPullParser &parser)
{
    auto readFloat = [&](const QString &name, float &target) {
        if (parser.HasAttribute(name))
            target = ParseValue(parser.Attribute(name), PV_ANY);
    };
    const QString recordName = parser.CurName();
    const int depth = parser.Depth();
    if (parser.HasAttribute(QStringLiteral("Month")))
        Month = qint16(StrToInt(parser.Attribute(QStringLiteral("Month")), INT16_MIN, INT16_MAX));
    if (parser.HasAttribute(QStringLiteral("Day")))
        Day = qint16(StrToInt(parser.Attribute(QStringLiteral("Day")), INT16_MIN, INT16_MAX));
    readFloat(QStringLiteral("AvarageTemp"), AvarageTemp);
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag)
        return true;
    while (parser.Scan()) {
        const XmlPullParser::PartType type = parser.CurPartType();
        if (type == XmlPullParser::ptEndTag && parser.Depth() == depth && parser.CurName() == recordName)
            return true;
        if (type != XmlPullParser::ptStartTag && type != XmlPullParser::ptEmptyTag)
            continue;
        if (parser.CurName() == QLatin1String("Radiation")) {
            const int h = HourOfTime(parser.Attribute(QStringLiteral("Time")));
            if (h < 0 || h >= 24)
                continue;
            readFloat(QStringLiteral("IDir"), Hours[size_t(h)].IDir);
            readFloat(QStringLiteral("IDiff"), Hours[size_t(h)].IDiff);
        } else if (parser.CurName() == QLatin1String("CompassCorrection")) {
            const int direction = StrToInt(parser.Attribute(QStringLiteral("Direction")));
            const int k = direction / 30;
            if (direction < 0 || k >= 12)
                continue;
            readFloat(QStringLiteral("Value"), CompassCorrection[size_t(k)]);
        }
    }
    return false;
}

void TMeteorologyData::CompleteCompassCorrections()
{
    if (CompassCorrection[0] != 0)
        return;
    const auto &builtin = Hooks().BuiltinCompassCorrections;
    std::array<float, 12> corrections{};
    if (builtin && builtin(Month, Day, corrections))
        CompassCorrection = corrections;
}

int TMeteorologyData::DayOfYear(int month, int day)
{
    static const int before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    month = std::clamp(month, 1, 12);
    return std::clamp(before[month - 1] + day, 1, 365);
}

void TMeteorologyData::Interpolate(TMeteorologyData &out, int month, int day, const TMeteorologyData &before,
                                   const TMeteorologyData &after)
{
    const int d0 = before.DayOfYear();
    int d1 = after.DayOfYear();
    int d = DayOfYear(month, day);
    if (d1 <= d0)
        d1 += 365;
    if (d < d0)
        d += 365;
    const double w = d1 == d0 ? 0.0 : std::clamp(double(d - d0) / double(d1 - d0), 0.0, 1.0);
    out.Month = qint16(month);
    out.Day = qint16(day);
    out.AvarageTemp = Between(before.AvarageTemp, after.AvarageTemp, w);
    for (size_t h = 0; h < 24; ++h) {
        out.Hours[h].IDir = Between(before.Hours[h].IDir, after.Hours[h].IDir, w);
        out.Hours[h].IDiff = Between(before.Hours[h].IDiff, after.Hours[h].IDiff, w);
    }
    for (size_t k = 0; k < 12; ++k)
        out.CompassCorrection[k] = Between(before.CompassCorrection[k], after.CompassCorrection[k], w);
}

bool operator==(const TMeteorologyData &a, const TMeteorologyData &b)
{
    if (a.Month != b.Month || a.Day != b.Day || a.AvarageTemp != b.AvarageTemp
        || a.CompassCorrection != b.CompassCorrection)
        return false;
    for (size_t h = 0; h < 24; ++h)
        if (a.Hours[h].IDir != b.Hours[h].IDir || a.Hours[h].IDiff != b.Hours[h].IDiff)
            return false;
    return true;
}

ClimateHooks SetClimateHooks(ClimateHooks hooks)
{
    ClimateHooks previous = std::move(Hooks());
    Hooks() = std::move(hooks);
    return previous;
}

const ClimateHooks &CurrentClimateHooks()
{
    return Hooks();
}

void ClearClimateCaches()
{
    if (Hooks().ClearEPBDSun)
        Hooks().ClearEPBDSun();
    if (Hooks().ClearENISO52010)
        Hooks().ClearENISO52010();
}
