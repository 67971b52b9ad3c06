#pragma once

#include "core/ParseValue.h"
#include "core/XmlNodeHelpers.h"
#include "core/XmlWriter.h"
#include "platform/XmlPullParser.h"

#include <QString>

// Small steps the catalogue item readers and writers share.
namespace CatalogueXml {

inline bool IsStart(const XmlPullParser &p, const char *name = nullptr)
{
    return (p.CurPartType() == XmlPullParser::ptStartTag || p.CurPartType() == XmlPullParser::ptEmptyTag)
           && (!name || p.CurName() == QLatin1String(name));
}
inline bool IsEnd(const XmlPullParser &p, const QString &name)
{
    return p.CurPartType() == XmlPullParser::ptEndTag && p.CurName() == name;
}
inline bool IsContent(const XmlPullParser &p, const char *name)
{
    return (p.CurPartType() == XmlPullParser::ptContent || p.CurPartType() == XmlPullParser::ptCData)
           && p.CurName() == QLatin1String(name);
}
inline QString Text(const XmlPullParser &p)
{
    return GetParserContent(p);
}
inline float Number(const XmlPullParser &p)
{
    return ParseValue(GetParserContent(p).trimmed(), PV_ANY);
}
inline qint16 Short(const XmlPullParser &p)
{
    return qint16(StrToInt(GetParserContent(p).trimmed(), -32768, 32767));
}
inline QString Float(float value, int precision)
{
    return XmlFloatText(value, ffGeneral, precision, 1);
}
// Scans the parts inside the element the scanner stands on, up to its end
// tag, handing each to readPart.
template <class ReadPart>
void ReadChildren(XmlPullParser &p, const QString &name, ReadPart readPart)
{
    while (p.Scan() && !IsEnd(p, name))
        readPart();
}
// An element with its value on a line of its own.
inline void Element(TXMLWriter &w, int indent, const QString &name, const QString &value, bool quoted = false)
{
    w.NewLine(indent);
    w.WriteElement(name, QString(), value, true, quoted);
}

} // namespace CatalogueXml
