// The stored forms of the solar collector: project stream and XML. Readers
// refuse tank systems the simulation cannot run (cold water of 45 C or more,
// an active tank without volume).
#include "Collector.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/StringOptions.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"

#include <QLocale>

namespace {

// Uses the decimal sign of the default locale but no group separators, so 1500 is not written as
// 1.500 or 1,500. A decimal comma does not clash with the semicolon that parts the settings.
QString LocaleFloat(float v)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(v), 'g', 8);
}

// Raises the reason given by CheckInputs. The readers call it after the tanks have been read, so
// the object already holds the refused values when the exception leaves.
void RefuseUnusable(const TCollectorSystem &s)
{
    const QString problem = s.CheckInputs();
    if (!problem.isEmpty())
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_WRONGVALUE")) + QStringLiteral(": ") + problem);
}

// Ties a stored name to a member, so that the stream and XML forms work from one list.
struct CollectorFloat {
    const char *Name;
    float TCollector::*Member;
};
// The stream holds these values by position, without names: moving, adding or removing a row would
// shift everything read after it in existing projects. In XML the names count and the order does
// not.
const CollectorFloat CollectorFloats[] = {
    {"Surface", &TCollector::Surface},
    {"Request", &TCollector::Request},
    {"Slop", &TCollector::Slop},
    {"Azimut", &TCollector::Azimut},
    {"IrradiationSum", &TCollector::IrradiationSum},
    {"EnergyProduction", &TCollector::EnergyProduction},
    {"CoverRatio", &TCollector::CoverRatio},
    {"ElectricRequest", &TCollector::ElectricRequest},
};

// Default is used by the stream reader for a setting missing from the text. The XML reader ignores
// it and leaves the member as it is.
struct SystemFloat {
    const char *Name;
    float TCollectorSystem::*Member;
    float Default;
};
// In the order of the settings text (after Type, WaterInTemp, NumOfBuffers).
const SystemFloat SystemFloats[] = {
    {"HeatingTempStartLimit", &TCollectorSystem::HeatingTempStartLimit, 50},
    {"HeatingTempStopLimit", &TCollectorSystem::HeatingTempStopLimit, 65},
    {"HeatingPower", &TCollectorSystem::HeatingPower, 10},
    {"HeaterForwardTemp", &TCollectorSystem::HeaterForwardTemp, 80},
    {"HeaterBackwardTemp", &TCollectorSystem::HeaterBackwardTemp, 60},
    {"SystemLoss", &TCollectorSystem::SystemLoss, 10},
};

} // namespace

// The order of the writes is the format, and ReadStream has to follow it step by step: position,
// indexes, the table of floats, the settings text, the profile, twelve monthly results and the
// unsatisfied sum.
void TCollector::WriteStream(MyMemoryStream &s) const
{
    const TCollector &c = *this;
    StreamWriteFloat(s, c.Latitude);
    StreamWriteFloat(s, c.Longitude);
    StreamWriteShort(s, c.DatabaseIndex);
    StreamWriteShort(s, c.TechnologyIndex);
    for (const CollectorFloat &f : CollectorFloats)
        StreamWriteFloat(s, c.*f.Member);
    const TCollectorSystem &y = c.System;
    TStringOptionsClass o(QString(), QStringLiteral(";"));
    o.SetValue(QStringLiteral("Type"), true, QString::number(y.Type));
    o.SetValue(QStringLiteral("WaterInTemp"), true, LocaleFloat(y.WaterInTemp));
    o.SetValue(QStringLiteral("NumOfBuffers"), true, QString::number(y.NumOfBuffers));
    for (const SystemFloat &f : SystemFloats)
        o.SetValue(QString::fromLatin1(f.Name), true, LocaleFloat(y.*f.Member));
    o.SetValue(QStringLiteral("PumpType"), true, QString::number(y.PumpType));
    o.SetValue(QStringLiteral("BufferLoss"), true, LocaleFloat(y.BufferLoss));
    // All three tanks are written, also those the type does not use, so their values survive a
    // later change of type. The XML form writes the active ones alone.
    for (int t = 0; t < 3; ++t) {
        const TCollectorBuffer &b = y.Buffers[size_t(t)];
        o.SetValue(QStringLiteral("dt%1").arg(t), true, LocaleFloat(b.dt));
        o.SetValue(QStringLiteral("TMax%1").arg(t), true, LocaleFloat(b.TMax));
        o.SetValue(QStringLiteral("V%1").arg(t), true, LocaleFloat(b.Volume));
    }
    s.WriteString(o.Text);
    y.Profile.WriteStream(s);
    for (float r : y.Results)
        StreamWriteFloat(s, r);
    StreamWriteFloat(s, y.UnsatisfiedRequests);
}

// Reads what WriteStream wrote, in the same order. The version is not looked at; the settings text
// copes with missing entries by defaults, while the values around it are positional.
bool TCollector::ReadStream(MyMemoryStream &s, qint32)
{
    TCollector &c = *this;
    StreamReadFloat(s, c.Latitude);
    StreamReadFloat(s, c.Longitude);
    StreamReadShort(s, c.DatabaseIndex);
    StreamReadShort(s, c.TechnologyIndex);
    for (const CollectorFloat &f : CollectorFloats)
        StreamReadFloat(s, c.*f.Member);
    TCollectorSystem &y = c.System;
    QString text;
    s.ReadString(text);
    const TStringOptionsClass o(text, QStringLiteral(";"));
    // Has to come before the tank count is read: SetType lays out the coils but also sets
    // NumOfBuffers, which the stored count then replaces.
    y.SetType(qint16(o.GetInt(QStringLiteral("Type"), 0)));
    y.WaterInTemp = o.GetFloat(QStringLiteral("WaterInTemp"), 10);
    y.NumOfBuffers = qint16(o.GetInt(QStringLiteral("NumOfBuffers"), 1));
    for (const SystemFloat &f : SystemFloats)
        y.*f.Member = o.GetFloat(QString::fromLatin1(f.Name), f.Default);
    y.PumpType = qint16(o.GetInt(QStringLiteral("PumpType"), 0));
    y.BufferLoss = o.GetFloat(QStringLiteral("BufferLoss"), 0);
    for (int t = 0; t < 3; ++t) {
        TCollectorBuffer &b = y.Buffers[size_t(t)];
        b.dt = o.GetFloat(QStringLiteral("dt%1").arg(t), 10);
        b.TMax = o.GetFloat(QStringLiteral("TMax%1").arg(t), 70);
        b.Volume = o.GetFloat(QStringLiteral("V%1").arg(t), 300);
    }
    y.Profile.ReadStream(s);
    for (float &r : y.Results)
        StreamReadFloat(s, r);
    StreamReadFloat(s, y.UnsatisfiedRequests);
    // SetType worked out the smallest zone from the volumes held before the tanks were read, so it
    // is computed again here.
    y.UpdateMinZoneVolume();
    // Comes last, when the whole record has been taken from the stream and tank count and volumes
    // are final.
    RefuseUnusable(y);
    return true;
}

namespace {

// Writes the system as attributes, with child elements for tanks, monthly results and the profile.
// Zone temperatures are left out, since a simulation fills them anew.
void WriteSystemXml(const TCollectorSystem &y, XmlNode parent)
{
    XmlNode e = parent.AddChild(QStringLiteral("CollectorSystem"));
    WriteXmlAttrInt(e, QStringLiteral("Type"), y.Type);
    WriteXmlAttrFloat(e, QStringLiteral("WaterInTemp"), y.WaterInTemp);
    WriteXmlAttrInt(e, QStringLiteral("NumOfBuffers"), y.NumOfBuffers);
    for (const SystemFloat &f : SystemFloats)
        WriteXmlAttrFloat(e, QString::fromLatin1(f.Name), y.*f.Member);
    WriteXmlAttrInt(e, QStringLiteral("PumpType"), y.PumpType);
    WriteXmlAttrFloat(e, QStringLiteral("BufferLoss"), y.BufferLoss);
    WriteXmlAttrFloat(e, QStringLiteral("UnsatisfiedRequests"), y.UnsatisfiedRequests);
    // The index is written because ReadBuffer finds the tank by it and not by the position of the
    // element.
    for (int t = 0; t < y.NumOfBuffers && t < 3; ++t) {
        XmlNode b = e.AddChild(QStringLiteral("Buffer"));
        WriteXmlAttrInt(b, QStringLiteral("Index"), t);
        WriteXmlAttrFloat(b, QStringLiteral("dt"), y.Buffers[size_t(t)].dt);
        WriteXmlAttrFloat(b, QStringLiteral("TMax"), y.Buffers[size_t(t)].TMax);
        WriteXmlAttrFloat(b, QStringLiteral("Volume"), y.Buffers[size_t(t)].Volume);
    }
    for (int m = 0; m < 12; ++m) {
        XmlNode r = AddXmlFloatChild(e, QStringLiteral("Result"), y.Results[size_t(m)]);
        WriteXmlAttrInt(r, QStringLiteral("Index"), m);
    }
    y.Profile.WriteXML(e);
}

// The twelve attributes of CollectorSystem from any attribute source.
template <class Attr>
void ReadSystemAttributes(TCollectorSystem &y, Attr attr)
{
    // A missing attribute leaves the target untouched, so the values the object already has serve
    // as defaults.
    auto f = [&](const char *name, float &target) {
        if (const std::optional<QString> v = attr(QString::fromLatin1(name)))
            target = ParseValue(*v, PV_ANY);
    };
    // The limits passed to StrToInt are those of qint16, so the cast below does not cut off a
    // larger number.
    auto i = [&](const char *name, qint16 &target) {
        if (const std::optional<QString> v = attr(QString::fromLatin1(name)))
            target = qint16(StrToInt(*v, INT16_MIN, INT16_MAX));
    };
    // The type goes into a local first, because it takes effect through SetType at the end.
    // Starting from the present type keeps that one if the attribute is missing.
    qint16 type = y.Type;
    i("Type", type);
    f("WaterInTemp", y.WaterInTemp);
    i("NumOfBuffers", y.NumOfBuffers);
    for (const SystemFloat &sf : SystemFloats)
        f(sf.Name, y.*sf.Member);
    i("PumpType", y.PumpType);
    f("BufferLoss", y.BufferLoss);
    f("UnsatisfiedRequests", y.UnsatisfiedRequests);
    // The tank count and the coils follow the type.
    y.SetType(type);
}

// Takes one tank from a Buffer element. An element without an index or with one outside 0 to 2 is
// skipped, and a missing attribute leaves the value of the tank as it was. MinZoneVolume is not
// updated here; Simulate computes it before it uses it.
template <class Attr>
void ReadBuffer(TCollectorSystem &y, Attr attr)
{
    const std::optional<QString> index = attr(QStringLiteral("Index"));
    if (!index)
        return;
    const int t = StrToInt(*index);
    if (t < 0 || t > 2)
        return;
    TCollectorBuffer &b = y.Buffers[size_t(t)];
    for (auto [name, target] : {std::pair{"dt", &b.dt}, std::pair{"TMax", &b.TMax}, std::pair{"Volume", &b.Volume}})
        if (const std::optional<QString> v = attr(QString::fromLatin1(name)))
            *target = ParseValue(*v, PV_ANY);
}

// Attr is a callable that takes a name and returns an optional text, so the pull parser and the
// node tree share this code. Attributes that are missing leave their members alone, which for the
// inputs means the values from before the read.
template <class Attr>
void ReadCollectorAttributes(TCollector &c, Attr attr)
{
    for (auto [name, target] : {std::pair{"Latitude", &c.Latitude}, std::pair{"Longitude", &c.Longitude}})
        if (const std::optional<QString> v = attr(QString::fromLatin1(name)))
            *target = ParseValue(*v, PV_ANY);
    for (auto [name, target] : {std::pair{"DatabaseIndex", &c.DatabaseIndex}, std::pair{"TechnologyIndex", &c.TechnologyIndex}})
        if (const std::optional<QString> v = attr(QString::fromLatin1(name)))
            *target = qint16(StrToInt(*v, INT16_MIN, INT16_MAX));
    for (const CollectorFloat &f : CollectorFloats)
        if (const std::optional<QString> v = attr(QString::fromLatin1(f.Name)))
            c.*f.Member = ParseValue(*v, PV_ANY);
}

// Expects the parser on the CollectorSystem tag, whose attributes must be read before the first
// Scan moves on. Returns true with the parser on the closing tag, and false when the input ends
// before it or the profile cannot be read.
bool ReadSystemPull(TCollectorSystem &y, XmlPullParser &parser)
{
    auto attr = [&parser](const QString &name) -> std::optional<QString> {
        if (!parser.HasAttribute(name))
            return std::nullopt;
        return parser.Attribute(name);
    };
    ReadSystemAttributes(y, attr);
    // An empty tag has no children and no closing tag; scanning on would run into the elements
    // that follow the system.
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag)
        return true;
    // The month whose text is expected next, or -1 for none. A Result start tag sets it and the
    // next tag clears it, so white space between elements is not taken for a value.
    int result = -1;
    while (parser.Scan()) {
        const XmlPullParser::PartType type = parser.CurPartType();
        const QString &name = parser.CurName();
        if (type == XmlPullParser::ptEndTag) {
            if (name == QLatin1String("CollectorSystem"))
                return true;
            result = -1;
            continue;
        }
        if (type == XmlPullParser::ptStartTag || type == XmlPullParser::ptEmptyTag) {
            result = -1;
            if (name == QLatin1String("Buffer"))
                ReadBuffer(y, attr);
            else if (name == QLatin1String("HMVUsingProfile")) {
                // The profile reads its own element from the same parser, and the loop goes on
                // from where it stops.
                if (!y.Profile.ReadXML(parser))
                    return false;
            } else if (name == QLatin1String("Result") && type == XmlPullParser::ptStartTag) {
                const int m = StrToInt(parser.Attribute(QStringLiteral("Index")));
                // An index outside 0 to 11 gives -1, and the text of that element is then ignored.
                result = m >= 0 && m < 12 ? m : -1;
            }
        } else if (type == XmlPullParser::ptContent && result >= 0) {
            y.Results[size_t(result)] = ParseValue(parser.CurContent().trimmed(), PV_ANY);
        }
    }
    return false;
}

} // namespace

// The position is written with 7 significant digits, about what a float holds: 48.13743 keeps all
// its decimals.
void TCollector::WriteXML(XmlNode parent) const
{
    const TCollector &c = *this;
    XmlNode e = parent.AddChild(QStringLiteral("Collector"));
    WriteXmlAttrFloat(e, QStringLiteral("Latitude"), c.Latitude, ffGeneral, 7);
    WriteXmlAttrFloat(e, QStringLiteral("Longitude"), c.Longitude, ffGeneral, 7);
    WriteXmlAttrInt(e, QStringLiteral("DatabaseIndex"), c.DatabaseIndex);
    WriteXmlAttrInt(e, QStringLiteral("TechnologyIndex"), c.TechnologyIndex);
    for (const CollectorFloat &f : CollectorFloats)
        WriteXmlAttrFloat(e, QString::fromLatin1(f.Name), c.*f.Member);
    WriteSystemXml(c.System, e);
}

// Expects the parser on the Collector tag. Results are cleared first, so those missing in the XML
// read as 0 and not as leftovers of an earlier calculation. Returns false when the input ends
// before the closing tag.
bool TCollector::ReadXML(XmlPullParser &parser)
{
    TCollector &c = *this;
    c.ClearResults();
    auto attr = [&parser](const QString &name) -> std::optional<QString> {
        if (!parser.HasAttribute(name))
            return std::nullopt;
        return parser.Attribute(name);
    };
    ReadCollectorAttributes(c, attr);
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag)
        return true;
    while (parser.Scan()) {
        const XmlPullParser::PartType type = parser.CurPartType();
        if (type == XmlPullParser::ptEndTag && parser.CurName() == QLatin1String("Collector")) {
            // Checked at the closing tag, because the volumes arrive in child elements and are not
            // known when the attributes are read.
            RefuseUnusable(c.System);
            return true;
        }
        // ReadSystemPull consumes the system up to its closing tag, so this loop sees the rest of
        // the Collector element. Other elements are passed over.
        if ((type == XmlPullParser::ptStartTag || type == XmlPullParser::ptEmptyTag) &&
            parser.CurName() == QLatin1String("CollectorSystem") && !ReadSystemPull(c.System, parser))
            return false;
    }
    return false;
}

// The same reading from a node tree that is already in memory. There is no end of input to miss,
// so it returns true or leaves by an exception.
bool TCollector::ReadXMLNode(const XmlNode &e)
{
    TCollector &c = *this;
    c.ClearResults();
    ReadCollectorAttributes(c, [&e](const QString &name) { return e.AttributeValue(name); });
    for (XmlNode s = e.FirstChildElement(); s; s = s.NextSiblingElement()) {
        if (s.Name() != QLatin1String("CollectorSystem"))
            continue;
        TCollectorSystem &y = c.System;
        // Attributes come before the children, as in the pull reader: SetType resets the coils and
        // the tank count, and the Buffer elements then fill in the tanks.
        ReadSystemAttributes(y, [&s](const QString &name) { return s.AttributeValue(name); });
        for (XmlNode k = s.FirstChildElement(); k; k = k.NextSiblingElement()) {
            const QString name = k.Name();
            if (name == QLatin1String("Buffer")) {
                ReadBuffer(y, [&k](const QString &n) { return k.AttributeValue(n); });
            } else if (name == QLatin1String("Result")) {
                const int m = StrToInt(k.Attribute(QStringLiteral("Index")));
                // A month outside 0 to 11 is skipped, since the index goes straight into the array
                // of twelve.
                if (m >= 0 && m < 12)
                    ReadXmlNodeFloat(k, y.Results[size_t(m)]);
            } else if (name == QLatin1String("HMVUsingProfile")) {
                y.Profile.ReadXMLNode(k);
            }
        }
    }
    // Runs after the children, when the volumes are known, and also when there was no
    // CollectorSystem element; the system the object already had is then checked.
    RefuseUnusable(c.System);
    return true;
}
