#pragma once

#include "FloatFormat.h"
#include "platform/Xml.h"

#include <QByteArray>
#include <QString>

class TStream;
class XmlPullParser;

// The program's XML conventions for attributes and element values: numbers
// are written with "." whatever the locale and read through ParseValue, which
// takes "," and expressions as well. A reader that finds nothing leaves its
// target unchanged. A number that does not read raises ParseValue's error, an
// integer that does not read the integer conversion's; the caller decides.

// Attributes; true when the node has the attribute.
bool ReadXmlAttrFloat(const XmlNode &node, const QString &name, float &target);
bool ReadXmlAttrShort(const XmlNode &node, const QString &name, qint16 &target);
bool ReadXmlAttrInt(const XmlNode &node, const QString &name, qint32 &target);
bool ReadXmlAttrLong(const XmlNode &node, const QString &name, qint32 &target);
bool ReadXmlAttrText(const XmlNode &node, const QString &name, QString &target);
// The value as narrow text of the ANSI code page.
bool ReadXmlAttrAnsi(const XmlNode &node, const QString &name, QByteArray &target);

// Element values; the target is set only when the element has a value (a text
// or CDATA child).
void ReadXmlNodeFloat(const XmlNode &node, float &target);
void ReadXmlNodeShort(const XmlNode &node, qint16 &target);
void ReadXmlNodeLong(const XmlNode &node, qint32 &target);
void ReadXmlNodeText(const XmlNode &node, QString &target);

// The XML text of a float: FloatToStrF with "." as the separator. Nearly all
// callers pass ffGeneral, 5, 1.
QString XmlFloatText(float value, TFloatFormat format, int precision, int digits);
// Raises, naming the element or attribute, for a value that is no number
// (NAN) or infinite: the float writers below check every value they write.
void RequireFiniteXmlValue(const QString &name, double value);

void WriteXmlAttrFloat(XmlNode node, const QString &name, float value, TFloatFormat format = ffGeneral,
                       int precision = 5, int digits = 1);
void WriteXmlAttrInt(XmlNode node, const QString &name, qint32 value);
// An empty text still sets the attribute.
void WriteXmlAttrText(XmlNode node, const QString &name, const QString &text);

// Adds a child element holding a text at the end of the parent's children,
// when the text is not empty or force is set; returns it, or a null node when
// nothing was added. A child that cannot be added (an invalid element name)
// is reported in a message box.
XmlNode AddXmlTextChild(XmlNode parent, const QString &name, const QString &text, bool force);
XmlNode AddXmlFloatChild(XmlNode parent, const QString &name, float value, TFloatFormat format = ffGeneral,
                         int precision = 5, int digits = 1);
// Adds a child element whose only content is a CDATA section with the Base64
// text of the whole stream.
XmlNode AddXmlBase64Child(XmlNode parent, const QString &name, TStream &stream, bool lineBreaks);

// Narrow text holding the UTF-8 bytes of a text, and back. Characters beyond
// the Basic Multilingual Plane are four-byte sequences; the decoder also takes
// them as the two three-byte surrogate sequences older files hold. Decoding
// ends at a zero byte.
QByteArray ToUtf8Text(const QString &text);
QString FromUtf8Text(QByteArrayView bytes);

// The text of the pull scanner's current part, decoded from the document's
// encoding.
QString GetParserContent(const XmlPullParser &parser);
