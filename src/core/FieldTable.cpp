/*
 * Carries one field value between a typed member and XML or the binary stream, with one overload
 * per type a FieldTable member may have. FieldTable visits its member variant with a single
 * generic call, so each overload set must accept the same arguments for all four types, even those
 * it ignores.
 */
#include "FieldTable.h"

#include "ParseValue.h"
#include "Stream.h"
#include "XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"

namespace FieldIo {

void WriteAttribute(XmlNode node, const QString &name, float value, TFloatFormat format, int precision, int digits)
{
    WriteXmlAttrFloat(node, name, value, format, precision, digits);
}

void WriteAttribute(XmlNode node, const QString &name, qint16 value, TFloatFormat, int, int)
{
    WriteXmlAttrInt(node, name, value);
}

void WriteAttribute(XmlNode node, const QString &name, qint32 value, TFloatFormat, int, int)
{
    WriteXmlAttrInt(node, name, value);
}

void WriteAttribute(XmlNode node, const QString &name, const QString &value, TFloatFormat, int, int)
{
    WriteXmlAttrText(node, name, value);
}

// Only this overload heeds the empty setting; the others leave it unnamed.
void FromText(const QString &text, float &target, EmptyNumber empty)
{
    target = ParseValue(text, PV_ANY, empty == EmptyNumber::Zero);
}

void FromText(const QString &text, qint16 &target, EmptyNumber)
{
    // The limits are those of the cast's target: 40000 exceeds 32767 and a bare cast would make it
    // -25536.
    target = qint16(StrToInt(text, INT16_MIN, INT16_MAX));
}

void FromText(const QString &text, qint32 &target, EmptyNumber)
{
    target = StrToInt(text);
}

void FromText(const QString &text, QString &target, EmptyNumber)
{
    target = text;
}

void Write(MyMemoryStream &stream, float value)
{
    StreamWriteFloat(stream, value);
}

void Write(MyMemoryStream &stream, qint16 value)
{
    StreamWriteShort(stream, value);
}

void Write(MyMemoryStream &stream, qint32 value)
{
    StreamWriteInt(stream, value);
}

void Write(MyMemoryStream &stream, const QString &value)
{
    stream.WriteString(value);
}

// Must mirror the Write overload of its type, since ReadStream matches values by table position
// alone.
void Read(MyMemoryStream &stream, float &target)
{
    StreamReadFloat(stream, target);
}

void Read(MyMemoryStream &stream, qint16 &target)
{
    StreamReadShort(stream, target);
}

void Read(MyMemoryStream &stream, qint32 &target)
{
    StreamReadInt(stream, target);
}

void Read(MyMemoryStream &stream, QString &target)
{
    stream.ReadString(target);
}

// Linear search, first match wins; the pointer refers into the list, so it must not outlive it.
const QString *Find(const XmlAttributeList &attributes, const QString &name)
{
    for (const auto &[key, value] : attributes) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

const XmlAttributeList &Attributes(const XmlPullParser &parser)
{
    return parser.CurAttr();
}

} // namespace FieldIo
