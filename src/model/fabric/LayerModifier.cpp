/*
 * Works out a layer modifier's conductivity factor and carries the modifier through three storage
 * forms: a binary record, an XML tree and a scanned XML document. The correction bits in Flags
 * decide what GetFactor multiplies and which groups Save, Load and WriteXML handle. The binary
 * record has no field names, so Save and Load must keep the same order of fields. The XML readers
 * go by element names instead and fill a group even when its bit is clear.
 */
#include "LayerModifier.h"

#include "MaterialXml.h"

#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"

namespace {

// WriteXML and both XML readers share these names. A changed name makes the readers pass over the
// element in files already written.
const QString LayerModifierElement = QStringLiteral("LayerLambdaModifier");
const QString TempElement = QStringLiteral("TempModifier");
const QString HumidityElement = QStringLiteral("HumidityModifier");
const QString AgeElement = QStringLiteral("AgeModifier");

} // namespace

// Multiplies the stored factors and never recomputes them, so a change to fT, T1 or T2 has no
// effect here until FT is set as well. With Flags 0x05, FT 1.1 and Fa 1.2 the result is 1.32, and
// Fm is ignored.
float TLayerLambdaModifier::GetFactor() const
{
    float f = 1.0f;
    if (Flags & UseTemperature)
        f *= FT;
    if (Flags & UseHumidity)
        f *= Fm;
    if (Flags & UseAge)
        f *= Fa;
    return f;
}

bool TLayerLambdaModifier::Save(MyMemoryStream &stream) const
{
    // The flags go first because Load needs them to know which groups follow. The mode bits are
    // stored too, even when no correction is switched on.
    StreamWriteShort(stream, Flags);
    if (Flags & UseTemperature) {
        stream.WriteString(TempComment);
        StreamWriteFloat(stream, fT);
        StreamWriteFloat(stream, T1);
        StreamWriteFloat(stream, T2);
        StreamWriteFloat(stream, FT);
    }
    if (Flags & UseHumidity) {
        stream.WriteString(HumidityComment);
        StreamWriteFloat(stream, fm);
        StreamWriteFloat(stream, m1);
        StreamWriteFloat(stream, m2);
        StreamWriteFloat(stream, Fm);
    }
    if (Flags & UseAge) {
        stream.WriteString(AgeComment);
        StreamWriteFloat(stream, Fa);
    }
    return true;
}

bool TLayerLambdaModifier::Load(MyMemoryStream &stream, qint16 version)
{
    // Any other version counts as success and leaves the stream where it was, so the caller can go
    // on with its next field. The test is for equality: a higher record version that keeps this
    // block has to be admitted here.
    if (version != 58)
        return true;
    StreamReadShort(stream, Flags);
    // A group that the record does not hold keeps the values the object had before the call.
    if (Flags & UseTemperature) {
        stream.ReadString(TempComment);
        StreamReadFloat(stream, fT);
        StreamReadFloat(stream, T1);
        StreamReadFloat(stream, T2);
        StreamReadFloat(stream, FT);
    }
    if (Flags & UseHumidity) {
        stream.ReadString(HumidityComment);
        StreamReadFloat(stream, fm);
        StreamReadFloat(stream, m1);
        StreamReadFloat(stream, m2);
        StreamReadFloat(stream, Fm);
    }
    if (Flags & UseAge) {
        stream.ReadString(AgeComment);
        StreamReadFloat(stream, Fa);
    }
    return true;
}

void TLayerLambdaModifier::WriteXML(XmlNode parent) const
{
    // With only mode bits set, such as Flags 0x08, no element is written, whereas Save still
    // stores the flags.
    if (!IsUsed())
        return;
    XmlNode e = parent.AddChild(LayerModifierElement);
    // The whole flag word goes out, so the choice between a given and a computed factor survives.
    WriteXmlAttrInt(e, QStringLiteral("Flags"), Flags);
    if (Flags & UseTemperature) {
        XmlNode c = e.AddChild(TempElement);
        WriteXmlAttrText(c, QStringLiteral("Comment"), TempComment);
        WriteXmlAttrFloat(c, QStringLiteral("fT"), fT);
        WriteXmlAttrFloat(c, QStringLiteral("T1"), T1);
        WriteXmlAttrFloat(c, QStringLiteral("T2"), T2);
        WriteXmlAttrFloat(c, QStringLiteral("FT"), FT);
    }
    if (Flags & UseHumidity) {
        XmlNode c = e.AddChild(HumidityElement);
        WriteXmlAttrText(c, QStringLiteral("Comment"), HumidityComment);
        WriteXmlAttrFloat(c, QStringLiteral("fm"), fm);
        WriteXmlAttrFloat(c, QStringLiteral("m1"), m1);
        WriteXmlAttrFloat(c, QStringLiteral("m2"), m2);
        WriteXmlAttrFloat(c, QStringLiteral("Fm"), Fm);
    }
    if (Flags & UseAge) {
        XmlNode c = e.AddChild(AgeElement);
        WriteXmlAttrText(c, QStringLiteral("Comment"), AgeComment);
        WriteXmlAttrFloat(c, QStringLiteral("Fa"), Fa);
    }
}

void TLayerLambdaModifier::ReadXML(const XmlNode &element)
{
    ReadXmlAttrShort(element, QStringLiteral("Flags"), Flags);
    // Children are matched by name, in any order, and an unknown one is passed over.
    for (XmlNode c = element.FirstChildElement(); c; c = c.NextSiblingElement()) {
        const QString name = c.Name();
        if (name == TempElement) {
            ReadXmlAttrText(c, QStringLiteral("Comment"), TempComment);
            ReadXmlAttrFloat(c, QStringLiteral("fT"), fT);
            ReadXmlAttrFloat(c, QStringLiteral("T1"), T1);
            ReadXmlAttrFloat(c, QStringLiteral("T2"), T2);
            ReadXmlAttrFloat(c, QStringLiteral("FT"), FT);
        } else if (name == HumidityElement) {
            ReadXmlAttrText(c, QStringLiteral("Comment"), HumidityComment);
            ReadXmlAttrFloat(c, QStringLiteral("fm"), fm);
            ReadXmlAttrFloat(c, QStringLiteral("m1"), m1);
            ReadXmlAttrFloat(c, QStringLiteral("m2"), m2);
            ReadXmlAttrFloat(c, QStringLiteral("Fm"), Fm);
        } else if (name == AgeElement) {
            ReadXmlAttrText(c, QStringLiteral("Comment"), AgeComment);
            ReadXmlAttrFloat(c, QStringLiteral("Fa"), Fa);
        }
    }
}

bool TLayerLambdaModifier::ParseXML(XmlPullParser &parser)
{
    // The attributes belong to the tag the scanner stands on, so they are read before the first
    // Scan moves it on.
    ReadParserAttrShort(parser, QStringLiteral("Flags"), Flags);
    // An empty tag has no end tag; scanning on would run into the elements that follow the
    // modifier.
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag)
        return true;
    // Counts the open elements below this one. A child's start tag raises it to 1 and its end tag
    // brings it back to 0, so the modifier's own end tag is the one met at 0.
    int depth = 0;
    while (parser.Scan()) {
        const XmlPullParser::PartType type = parser.CurPartType();
        if (type == XmlPullParser::ptEndTag) {
            if (depth == 0 && parser.CurName() == LayerModifierElement)
                return true;
            --depth;
            continue;
        }
        if (type != XmlPullParser::ptStartTag && type != XmlPullParser::ptEmptyTag)
            continue;
        // Only a start tag has an end tag to lower the count again. An empty child tag is read
        // like any other but must leave the count alone.
        if (type == XmlPullParser::ptStartTag)
            ++depth;
        const QString &name = parser.CurName();
        if (name == TempElement) {
            if (parser.HasAttribute(QStringLiteral("Comment")))
                TempComment = parser.Attribute(QStringLiteral("Comment"));
            ReadParserAttrFloat(parser, QStringLiteral("fT"), fT);
            ReadParserAttrFloat(parser, QStringLiteral("T1"), T1);
            ReadParserAttrFloat(parser, QStringLiteral("T2"), T2);
            ReadParserAttrFloat(parser, QStringLiteral("FT"), FT);
        } else if (name == HumidityElement) {
            if (parser.HasAttribute(QStringLiteral("Comment")))
                HumidityComment = parser.Attribute(QStringLiteral("Comment"));
            ReadParserAttrFloat(parser, QStringLiteral("fm"), fm);
            ReadParserAttrFloat(parser, QStringLiteral("m1"), m1);
            ReadParserAttrFloat(parser, QStringLiteral("m2"), m2);
            ReadParserAttrFloat(parser, QStringLiteral("Fm"), Fm);
        } else if (name == AgeElement) {
            if (parser.HasAttribute(QStringLiteral("Comment")))
                AgeComment = parser.Attribute(QStringLiteral("Comment"));
            ReadParserAttrFloat(parser, QStringLiteral("Fa"), Fa);
        }
    }
    return false;
}
