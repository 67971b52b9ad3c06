/*
 * Stores, restores and evaluates one correction of a structure's design U-value. The binary pair
 * Load and Save and the XML methods WriteXML, ReadXML and ParseXML carry the same fields, and the
 * kind in Type decides which of them are written. CalcCorrection turns the fields and the
 * uncorrected U into dU. For three kinds it also leaves a formula in the comment, which is turned
 * into text at the first read, so a recalculation costs no formatting.
 */
#include "ThermalBridgeModifier.h"

#include "core/ParseValue.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"

namespace {

// ParseXML reads its float attributes and float contents through this one function, so both follow
// the same parsing mode.
float ScannerNumber(const QString &text)
{
    return ParseValue(text, PV_ANY, true);
}

void ReadAttrFloat(const XmlNode &node, const char *name, float &target)
{
    ReadXmlAttrFloat(node, QString::fromLatin1(name), target);
}

} // namespace

const QString &CorrectionComment::Text() const
{
    // A pending formula is formatted once. Clearing m_format afterwards marks m_text as current,
    // so later reads return it directly until SetFormula is called again. The members are mutable
    // because this happens inside a const read.
    if (m_format) {
        QList<FormatArg> args;
        args.reserve(m_argCount);
        for (int i = 0; i < m_argCount; ++i)
            args.append(FormatArg(m_args[i]));
        m_text = SafeFormat(QString::fromLatin1(m_format), args);
        m_format = nullptr;
    }
    return m_text;
}

CorrectionComment::operator QString &()
{
    // Settles a pending formula before the reference is handed out. With m_format still set, the
    // next Text() would format the formula over whatever the caller had written into the string.
    Text();
    return m_text;
}

void CorrectionComment::SetFormula(const char *format, std::initializer_list<double> args)
{
    // Only the pointer is kept, and copies of the comment share it, so the format must outlive
    // them; the calls here pass string literals. The numbers are copied, and m_text keeps its old
    // content until the next read.
    m_format = format;
    m_argCount = 0;
    for (double v : args) {
        // Numbers beyond MaxArgs are dropped. The fastener formula uses all seven places, so a
        // longer formula needs a larger MaxArgs.
        if (m_argCount < MaxArgs)
            m_args[m_argCount++] = v;
    }
}

bool ThermalBridgeModifier::Load(MyMemoryStream &stream)
{
    // The fields carry no names in the stream, so order and width must match Save exactly. Type
    // comes first because it selects the fields that follow the common ones.
    StreamReadShort(stream, Type);
    stream.ReadString(Name);
    StreamReadFloat(stream, Size);
    StreamReadFloat(stream, Value);
    StreamReadFloat(stream, dU);
    switch (Type) {
    case OtherLayers:
        StreamReadInt(stream, OtherPanel);
        StreamReadFloat(stream, Offset);
        stream.ReadString(Comment);
        break;
    case AirVoids:
        StreamReadShort(stream, AirVoidsType);
        StreamReadFloat(stream, AirVoidsR);
        stream.ReadString(Comment);
        break;
    case Fasteners:
        StreamReadFloat(stream, FixingElementsThermalCond);
        StreamReadFloat(stream, FixingElementsSurface);
        StreamReadFloat(stream, FixingElementsd0);
        StreamReadFloat(stream, FixingElementsd1);
        StreamReadFloat(stream, FixingElementsR);
        stream.ReadString(Comment);
        break;
    case InvertedRoof:
        StreamReadFloat(stream, InvertedRoofp);
        StreamReadFloat(stream, InvertedRooffx);
        StreamReadFloat(stream, InvertedRoofR);
        stream.ReadString(Comment);
        break;
    // Point and linear bridges, items with another U and unknown kinds end after dU. Their comment
    // is not in the stream, and the fields of the other kinds keep the values they had before the
    // call.
    default:
        break;
    }
    return true;
}

bool ThermalBridgeModifier::Save(MyMemoryStream &stream) const
{
    // Any change of order, width or condition here must be made in Load as well. Otherwise the
    // reader takes the bytes of one field for the next, and whatever follows this item in the
    // stream is shifted too.
    StreamWriteShort(stream, Type);
    stream.WriteString(Name);
    StreamWriteFloat(stream, Size);
    StreamWriteFloat(stream, Value);
    StreamWriteFloat(stream, dU);
    switch (Type) {
    case OtherLayers:
        StreamWriteInt(stream, OtherPanel);
        StreamWriteFloat(stream, Offset);
        stream.WriteString(Comment);
        break;
    case AirVoids:
        StreamWriteShort(stream, AirVoidsType);
        StreamWriteFloat(stream, AirVoidsR);
        stream.WriteString(Comment);
        break;
    case Fasteners:
        StreamWriteFloat(stream, FixingElementsThermalCond);
        StreamWriteFloat(stream, FixingElementsSurface);
        StreamWriteFloat(stream, FixingElementsd0);
        StreamWriteFloat(stream, FixingElementsd1);
        StreamWriteFloat(stream, FixingElementsR);
        stream.WriteString(Comment);
        break;
    case InvertedRoof:
        StreamWriteFloat(stream, InvertedRoofp);
        StreamWriteFloat(stream, InvertedRooffx);
        StreamWriteFloat(stream, InvertedRoofR);
        stream.WriteString(Comment);
        break;
    default:
        break;
    }
    return true;
}

void ThermalBridgeModifier::WriteXML(XmlNode parent) const
{
    XmlNode node = parent.AddChild(QStringLiteral("ThermalBridgeModifier"));
    // The kind is written as its number, so the enum values are part of the file format and must
    // not be renumbered.
    AddXmlTextChild(node, QStringLiteral("Type"), QString::number(Type), true);
    AddXmlTextChild(node, QStringLiteral("Name"), Name, true);
    AddXmlFloatChild(node, QStringLiteral("Size"), Size);
    AddXmlFloatChild(node, QStringLiteral("Value"), Value);
    AddXmlFloatChild(node, QStringLiteral("dU"), dU);
    switch (Type) {
    case OtherLayers:
        AddXmlTextChild(node, QStringLiteral("OtherPanel"), QString::number(OtherPanel), true);
        AddXmlFloatChild(node, QStringLiteral("Offset"), Offset);
        AddXmlTextChild(node, QStringLiteral("Comment"), Comment, true);
        break;
    // From here on the kind's own fields are attributes of one nested element, while the fields
    // above are child elements with text. No comment is written for these kinds; CalcCorrection
    // sets their formula again when its inputs are usable.
    case AirVoids: {
        XmlNode e = node.AddChild(QStringLiteral("AirVoids"));
        WriteXmlAttrInt(e, QStringLiteral("Type"), AirVoidsType);
        WriteXmlAttrFloat(e, QStringLiteral("LayerR"), AirVoidsR);
        break;
    }
    case Fasteners: {
        XmlNode e = node.AddChild(QStringLiteral("FixingElements"));
        WriteXmlAttrFloat(e, QStringLiteral("ThermalCond"), FixingElementsThermalCond);
        WriteXmlAttrFloat(e, QStringLiteral("Surface"), FixingElementsSurface);
        WriteXmlAttrFloat(e, QStringLiteral("d0"), FixingElementsd0);
        WriteXmlAttrFloat(e, QStringLiteral("d1"), FixingElementsd1);
        WriteXmlAttrFloat(e, QStringLiteral("LayerR"), FixingElementsR);
        break;
    }
    case InvertedRoof: {
        XmlNode e = node.AddChild(QStringLiteral("InvertedRoof"));
        WriteXmlAttrFloat(e, QStringLiteral("p"), InvertedRoofp);
        WriteXmlAttrFloat(e, QStringLiteral("fx"), InvertedRooffx);
        WriteXmlAttrFloat(e, QStringLiteral("LayerR"), InvertedRoofR);
        break;
    }
    default:
        break;
    }
}

bool ThermalBridgeModifier::ReadXML(const XmlNode &element)
{
    // Children may come in any order, and unknown names are passed over. A field whose child is
    // absent is not touched, so a fresh object keeps its defaults, such as 1.3 and 0.04 for the
    // inverted roof.
    for (XmlNode child = element.FirstChildElement(); !child.IsNull(); child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("Type"))
            ReadXmlNodeShort(child, Type);
        else if (name == QLatin1String("Name"))
            ReadXmlNodeText(child, Name);
        else if (name == QLatin1String("Size"))
            ReadXmlNodeFloat(child, Size);
        else if (name == QLatin1String("Value"))
            ReadXmlNodeFloat(child, Value);
        else if (name == QLatin1String("dU"))
            ReadXmlNodeFloat(child, dU);
        else if (name == QLatin1String("OtherPanel"))
            ReadXmlNodeLong(child, OtherPanel);
        else if (name == QLatin1String("Offset"))
            ReadXmlNodeFloat(child, Offset);
        else if (name == QLatin1String("Comment"))
            ReadXmlNodeText(child, Comment);
        else if (name == QLatin1String("AirVoids")) {
            // This attribute is the air-void level and is separate from the child element of the
            // same name, which holds the kind of the correction.
            ReadXmlAttrShort(child, QStringLiteral("Type"), AirVoidsType);
            ReadAttrFloat(child, "LayerR", AirVoidsR);
        } else if (name == QLatin1String("FixingElements")) {
            ReadAttrFloat(child, "ThermalCond", FixingElementsThermalCond);
            ReadAttrFloat(child, "Surface", FixingElementsSurface);
            ReadAttrFloat(child, "d0", FixingElementsd0);
            ReadAttrFloat(child, "d1", FixingElementsd1);
            ReadAttrFloat(child, "LayerR", FixingElementsR);
        } else if (name == QLatin1String("InvertedRoof")) {
            ReadAttrFloat(child, "p", InvertedRoofp);
            ReadAttrFloat(child, "fx", InvertedRooffx);
            ReadAttrFloat(child, "LayerR", InvertedRoofR);
        }
    }
    return true;
}

bool ThermalBridgeModifier::ParseXML(XmlPullParser &parser)
{
    // The name is kept before scanning, because CurName changes with each part and the end tag has
    // to be recognised by it.
    const QString elementName = parser.CurName();
    // An empty tag has no end tag of its own. Scanning on would read into the elements after this
    // one.
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag)
        return true;
    while (parser.Scan()) {
        const QString name = parser.CurName();
        switch (parser.CurPartType()) {
        case XmlPullParser::ptStartTag:
        // The attributes are taken from a start tag and from an empty tag alike, since an element
        // with attributes alone may be written either way.
        case XmlPullParser::ptEmptyTag:
            if (name == QLatin1String("AirVoids")) {
                // The bounds passed are the range of qint16, the type the number is cast to.
                AirVoidsType = qint16(StrToInt(parser.Attribute(QStringLiteral("Type")), INT16_MIN, INT16_MAX));
                AirVoidsR = ScannerNumber(parser.Attribute(QStringLiteral("LayerR")));
            } else if (name == QLatin1String("FixingElements")) {
                FixingElementsThermalCond = ScannerNumber(parser.Attribute(QStringLiteral("ThermalCond")));
                FixingElementsSurface = ScannerNumber(parser.Attribute(QStringLiteral("Surface")));
                FixingElementsd0 = ScannerNumber(parser.Attribute(QStringLiteral("d0")));
                FixingElementsd1 = ScannerNumber(parser.Attribute(QStringLiteral("d1")));
                FixingElementsR = ScannerNumber(parser.Attribute(QStringLiteral("LayerR")));
            } else if (name == QLatin1String("InvertedRoof")) {
                InvertedRoofp = ScannerNumber(parser.Attribute(QStringLiteral("p")));
                InvertedRooffx = ScannerNumber(parser.Attribute(QStringLiteral("fx")));
                InvertedRoofR = ScannerNumber(parser.Attribute(QStringLiteral("LayerR")));
            }
            break;
        // For content, CurName gives the element the text belongs to, so the fields written as
        // text are matched here and the attribute elements above.
        case XmlPullParser::ptContent: {
            const QString text = GetParserContent(parser);
            if (name == QLatin1String("Type"))
                Type = qint16(StrToInt(text, INT16_MIN, INT16_MAX));
            else if (name == QLatin1String("Name"))
                Name = text;
            else if (name == QLatin1String("Size"))
                Size = ScannerNumber(text);
            else if (name == QLatin1String("Value"))
                Value = ScannerNumber(text);
            else if (name == QLatin1String("dU"))
                dU = ScannerNumber(text);
            else if (name == QLatin1String("OtherPanel"))
                OtherPanel = StrToInt(text);
            else if (name == QLatin1String("Offset"))
                Offset = ScannerNumber(text);
            else if (name == QLatin1String("Comment"))
                Comment = text;
            break;
        }
        case XmlPullParser::ptEndTag:
            // End tags of the children pass by; only the one with the outer name finishes the
            // item. The scanner then stands on it, ready for the caller to go on with the next
            // element.
            if (name == elementName)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

bool ThermalBridgeModifier::AirVoidsCorrection(qint16 level, float &value)
{
    // The corrections are in W/m2K. For a level outside the table the value stays as the caller
    // set it, and the result is false.
    if (level == 0) {
        value = 0.01f;
        return true;
    }
    if (level == 1) {
        value = 0.04f;
        return true;
    }
    return false;
}

float ThermalBridgeModifier::CalcCorrection(float u0)
{
    // Resetting first means that a kind without usable input returns 0 instead of the result of an
    // earlier call.
    dU = 0;
    const double u = u0;
    switch (Type) {
    case PointBridge:
    case LinearBridge:
        // The correction is a quantity times its loss: Size 0.5 and Value 0.1 give 0.05,
        // independent of u0.
        dU = float(double(Size) * double(Value));
        break;
    case OtherU:
        // Size is the share of the surface that has the U in Value. The area-weighted mean minus u
        // is the correction: with u 0.2, Size 0.1 and Value 1.2 the mean is 0.3 and dU is 0.1. It
        // is negative when Value lies below u.
        dU = float((1.0 - double(Size)) * u + double(Size) * double(Value) - u);
        break;
    case AirVoids: {
        float level = 0;
        // A level the table does not hold has no correction.
        if (u0 > 0.0f && AirVoidsCorrection(AirVoidsType, level)) {
            // R times U is the share of the total resistance that the layer with the voids
            // provides, and the correction grows with its square. With R 2, U 0.25 and level 1 the
            // share is 0.5 and dU is 0.25 * 0.04 = 0.01.
            const double ru = double(AirVoidsR) * u;
            dU = float(ru * ru * double(level));
            // The text divides by 1/U, the total resistance, where the code multiplies by U; the
            // value is the same. The test of u0 above also keeps this division from zero.
            Comment.SetFormula("%.2f * (%.3f/%.3f)^2", {level, AirVoidsR, 1.0 / u});
        }
        break;
    }
    case Fasteners:
        // α needs the insulation thickness: without one there is no value.
        if (u0 > 0.0f && FixingElementsd1 > 0.0f && FixingElementsd0 > 0.0f) {
            const double alpha = 0.8 * double(FixingElementsd1) / double(FixingElementsd0);
            const double ru = double(FixingElementsR) * u;
            // The factor 0.0001 joins two conversions: mm2 to m2 (0.000001) and the thickness from
            // cm to m (a division by 0.01). With both thicknesses 10 cm, conductivity 50, surface
            // 20 mm2, Size 4, R 2.5 and U 0.36, alpha is 0.8 and dU is 0.032 * 0.81, about 0.026.
            dU = float(ru * ru * alpha * double(FixingElementsThermalCond) * double(FixingElementsSurface) * 0.0001
                       * double(Size) / double(FixingElementsd1));
            // Here the surface is shown in m2 and the thickness in m, so the formula can be
            // recomputed by hand without the joint factor used above.
            Comment.SetFormula("(%.3f * %.1f * %.7f * %.1f / %.3f) * (%.3f/%.3f)^2",
                               {alpha, FixingElementsThermalCond, double(FixingElementsSurface) * 0.000001, Size,
                                double(FixingElementsd1) / 100.0, FixingElementsR, 1.0 / u});
        }
        break;
    case InvertedRoof:
        if (u0 > 0.0f) {
            // The same squared share of the resistance as for air voids, here times p and fx. With
            // the defaults 1.3 and 0.04, R 3 and U 0.25, dU is 0.5625 * 0.052, about 0.029.
            const double ru = double(InvertedRoofR) * u;
            dU = float(ru * ru * double(InvertedRoofp) * double(InvertedRooffx));
            Comment.SetFormula("%.2f * %.3f * (%.3f/%.3f)^2", {InvertedRoofp, InvertedRooffx, InvertedRoofR, 1.0 / u});
        }
        break;
    default:
        break;
    }
    return dU;
}
