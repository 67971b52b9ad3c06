/*
 * Carries a layer's shape and thicknesses to and from the binary stream and XML. The binary block
 * has no marker of its own, so Save's bytes are read back only when the caller passes Load the
 * version 58.
 */
#include "VariableThickness.h"

#include "MaterialXml.h"

#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"

namespace {

const QString VariableThicknessElement = QStringLiteral("VariableThickness");

float AttrNumber(const XmlNode &node, const QString &name)
{
    return ParseValue(node.Attribute(name), PV_ANY, true);
}

} // namespace

bool VariableThickness::Load(MyMemoryStream &stream, qint16 version)
{
    // Other versions leave the stream position untouched and report success, so the caller reads
    // on at the next field of its record.
    if (version != 58)
        return true;
    StreamReadShort(stream, Type);
    StreamReadFloat(stream, d0);
    StreamReadFloat(stream, d1);
    StreamReadFloat(stream, d2);
    return true;
}

bool VariableThickness::Save(MyMemoryStream &stream) const
{
    StreamWriteShort(stream, Type);
    StreamWriteFloat(stream, d0);
    StreamWriteFloat(stream, d1);
    StreamWriteFloat(stream, d2);
    return true;
}

void VariableThickness::WriteXML(XmlNode parent) const
{
    // A uniform layer leaves no element, and its d0 to d2 are not kept in XML, whereas Save writes
    // them for type 0 too.
    if (Type == 0)
        return;
    XmlNode e = parent.AddChild(VariableThicknessElement);
    WriteXmlAttrInt(e, QStringLiteral("Type"), Type);
    WriteXmlAttrFloat(e, QStringLiteral("d0"), d0);
    WriteXmlAttrFloat(e, QStringLiteral("d1"), d1);
    WriteXmlAttrFloat(e, QStringLiteral("d2"), d2);
}

void VariableThickness::ReadXML(const XmlNode &node)
{
    Type = qint16(StrToInt(node.Attribute(QStringLiteral("Type")), INT16_MIN, INT16_MAX));
    d0 = AttrNumber(node, QStringLiteral("d0"));
    d1 = AttrNumber(node, QStringLiteral("d1"));
    d2 = AttrNumber(node, QStringLiteral("d2"));
}

bool VariableThickness::ParseXML(XmlPullParser &parser)
{
    Type = ParserAttrShort(parser, QStringLiteral("Type"));
    d0 = ParserAttrFloat(parser, QStringLiteral("d0"));
    d1 = ParserAttrFloat(parser, QStringLiteral("d1"));
    d2 = ParserAttrFloat(parser, QStringLiteral("d2"));
    // Moves the scanner past the element, so the caller goes on behind it.
    return SkipParserElement(parser);
}
