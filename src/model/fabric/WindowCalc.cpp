/*
 * Works out a window's U-value, glass share and, for a list of areas, its g, and moves the inputs
 * between memory, the binary stream and XML. Small field tables name the XML attributes once, so
 * the node reader, the scanner and the writer agree on them. Calculate fills the results from the
 * inputs and the window size. The binary form stores Uw and GlassRatio, but XML does not, so after
 * reading XML they are there only once Calculate has run. The list of areas is stored and
 * calculated only in mode 2.
 */
#include "WindowCalc.h"

#include "reports/columns/ColumnRows.h"

#include "core/FieldTable.h"
#include "core/KeyedTexts.h"
#include "core/ListHeaderFormat.h"
#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"

#include <cmath>

namespace {

// Window numbers read from XML: an empty or missing value is 0, an invalid
// expression raises.
float XmlNumber(const QString &text)
{
    return ParseValue(text, PV_ANY, true);
}

// An absent attribute leaves the target as it was, while one that is present but empty sets it to
// 0.
void ReadOptionalAttr(const XmlNode &node, const QString &name, float &target)
{
    if (const std::optional<QString> v = node.AttributeValue(name))
        target = XmlNumber(*v);
}

using AttributeList = QList<std::pair<QString, QString>>;

// A missing attribute comes back as a null string, which AttrNumber turns into 0 and AttrShort
// into a conversion error. The first match wins if a name occurs twice.
QString AttributeOf(const AttributeList &attributes, const QString &name)
{
    for (const auto &[key, value] : attributes) {
        if (key == name)
            return value;
    }
    return QString();
}

float AttrNumber(const AttributeList &attributes, const QString &name)
{
    return XmlNumber(AttributeOf(attributes, name));
}

qint16 AttrShort(const AttributeList &attributes, const QString &name)
{
    return qint16(StrToInt(AttributeOf(attributes, name), INT16_MIN, INT16_MAX));
}

// An entry's fields, the same in XML and in the stream.
const FieldTable<WindowAreaClass> &AreaFields()
{
    using C = WindowAreaClass;
    // Load, Save and the XML methods all go through this table, so a field added here changes the
    // binary layout as well as the XML.
    static const FieldTable<C> fields{
        {"Type", &C::Type}, {"Name", &C::Name}, {"U", &C::U}, {"A", &C::A}, {"g", &C::g},
    };
    return fields;
}

// The attributes of "WindowCalc" and of its children "GlassType" and
// "DeviderType". Window numbers read from XML take an empty text as 0.
const FieldTable<WindowCalcClass> &WindowFields()
{
    using C = WindowCalcClass;
    static const FieldTable<C> fields{
        {"DifferentFrames", &C::DifferentFrames},
        {"CalculatedWindow", &C::CalculatedWindow},
    };
    return fields;
}

const FieldTable<WindowCalcClass> &GlassFields()
{
    using C = WindowCalcClass;
    static const FieldTable<C> fields{{"Ug", &C::Ug}, {"g", &C::g}};
    return fields;
}

const FieldTable<WindowCalcClass> &DeviderFields()
{
    using C = WindowCalcClass;
    static const FieldTable<C> fields{{"Pszi", &C::Pszi}};
    return fields;
}

// The result stays scaled: 0.7242 with scale 100 gives 72, not 0.72. GlassRatio is kept in that
// form, as whole percent.
float RoundHalfUp(double value, double scale)
{
    return float(std::floor(value * scale + 0.5));
}

} // namespace

// Dropping g for frames and spacers also keeps it from making two otherwise equal entries differ
// in operator==.
WindowAreaClass::WindowAreaClass(qint16 type, const QString &name, float u, float a, float g_)
    : Type(type), Name(name), U(u), A(a), g(type == Glazing ? g_ : 0.0f)
{
}

void WindowAreaClass::Load(MyMemoryStream &stream)
{
    AreaFields().ReadStream(*this, stream);
}

void WindowAreaClass::Save(MyMemoryStream &stream) const
{
    AreaFields().WriteStream(*this, stream);
}

void WindowAreaClass::WriteXML(XmlNode parent) const
{
    AreaFields().WriteXml(*this, parent.AddChild(QStringLiteral("WindowAreaItem")));
}

void WindowAreaClass::ReadXML(const XmlNode &node)
{
    AreaFields().ReadXml(*this, node, EmptyNumber::Zero);
}

void WindowAreaClass::ParseXML(const XmlPullParser &parser)
{
    ParseXMLAttributes(parser.CurAttr());
}

void WindowAreaClass::ParseXMLAttributes(const QList<std::pair<QString, QString>> &attributes)
{
    AreaFields().ReadAttributes(*this, attributes, EmptyNumber::Zero);
}

// The order of the reads must mirror Save exactly, since nothing in the block marks a field. Uw
// and GlassRatio come back as stored, without a calculation. Entries are appended to Areas, so a
// freshly constructed object ends up with just the stored list.
bool WindowCalcClass::Load(MyMemoryStream &stream)
{
    StreamReadShort(stream, CalculatedWindow);
    stream.ReadString(GlassName);
    StreamReadFloat(stream, Ug);
    StreamReadFloat(stream, g);
    StreamReadShort(stream, DifferentFrames);
    for (int side = 0; side < 4; ++side) {
        stream.ReadString(FrameName[side]);
        StreamReadFloat(stream, Uf[side]);
        StreamReadFloat(stream, Width[side]);
    }
    stream.ReadString(DeviderName);
    StreamReadFloat(stream, Pszi);
    StreamReadFloat(stream, Uw);
    StreamReadFloat(stream, GlassRatio);
    // The count exists only in mode 2; reading it in another mode would consume bytes that belong
    // to whatever follows the block. A count of zero or less reads no entries.
    if (CalculatedWindow == Composite) {
        qint16 count = 0;
        StreamReadShort(stream, count);
        for (int i = 0; i < count; ++i) {
            WindowAreaClass entry;
            entry.Load(stream);
            Areas.push_back(entry);
        }
    }
    return true;
}

bool WindowCalcClass::Save(MyMemoryStream &stream) const
{
    StreamWriteShort(stream, CalculatedWindow);
    stream.WriteString(GlassName);
    StreamWriteFloat(stream, Ug);
    StreamWriteFloat(stream, g);
    StreamWriteShort(stream, DifferentFrames);
    for (int side = 0; side < 4; ++side) {
        stream.WriteString(FrameName[side]);
        StreamWriteFloat(stream, Uf[side]);
        StreamWriteFloat(stream, Width[side]);
    }
    stream.WriteString(DeviderName);
    StreamWriteFloat(stream, Pszi);
    StreamWriteFloat(stream, Uw);
    StreamWriteFloat(stream, GlassRatio);
    // Outside mode 2 the entries held in Areas are not stored, so they are gone after saving and
    // loading.
    if (CalculatedWindow == Composite) {
        // The count is a signed 16-bit number; a longer list cannot be stored
        // and read back whole, so only what the count can say is written.
        const qint16 count = qint16(qMin<size_t>(Areas.size(), INT16_MAX));
        StreamWriteShort(stream, count);
        for (int i = 0; i < count; ++i)
            Areas[size_t(i)].Save(stream);
    }
    return true;
}

void WindowCalcClass::WriteXML(XmlNode parent) const
{
    XmlNode node = parent.AddChild(QStringLiteral("WindowCalc"));
    WindowFields().WriteXml(*this, node);
    // Without a calculation only the two attributes of the element are written; names, values and
    // entries stay behind.
    if (CalculatedWindow == NoCalculation)
        return;
    XmlNode glass = AddXmlTextChild(node, QStringLiteral("GlassType"), GlassName, true);
    if (!glass.IsNull())
        GlassFields().WriteXml(*this, glass);
    for (int side = 0; side < 4; ++side) {
        XmlNode frame = AddXmlTextChild(node, QStringLiteral("FrameType"), FrameName[side], true);
        if (frame.IsNull())
            continue;
        // A side for which no element was created is skipped, so position alone would not tell
        // which side a frame belongs to; Index does.
        WriteXmlAttrInt(frame, QStringLiteral("Index"), side);
        WriteXmlAttrFloat(frame, QStringLiteral("Uf"), Uf[side]);
        WriteXmlAttrFloat(frame, QStringLiteral("Width"), Width[side]);
    }
    XmlNode devider = AddXmlTextChild(node, QStringLiteral("DeviderType"), DeviderName, true);
    if (!devider.IsNull())
        DeviderFields().WriteXml(*this, devider);
    if (CalculatedWindow == Composite) {
        for (const WindowAreaClass &entry : Areas)
            entry.WriteXML(node);
    }
}

// Children may come in any order, and unknown names are passed over. Values without an attribute
// keep what the object held before.
void WindowCalcClass::ReadXML(const XmlNode &node)
{
    WindowFields().ReadXml(*this, node);
    for (XmlNode child = node.FirstChildElement(); !child.IsNull(); child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("GlassType")) {
            ReadXmlNodeText(child, GlassName);
            GlassFields().ReadXml(*this, child, EmptyNumber::Zero);
        } else if (name == QLatin1String("FrameType")) {
            // Starting at -1 makes a frame whose Index is not read fail the range check, so it is
            // skipped instead of overwriting side 0.
            qint16 index = -1;
            ReadXmlAttrShort(child, QStringLiteral("Index"), index);
            if (index < 0 || index > 3)
                continue;
            ReadXmlNodeText(child, FrameName[size_t(index)]);
            ReadOptionalAttr(child, QStringLiteral("Uf"), Uf[size_t(index)]);
            ReadOptionalAttr(child, QStringLiteral("Width"), Width[size_t(index)]);
        } else if (name == QLatin1String("DeviderType")) {
            ReadXmlNodeText(child, DeviderName);
            DeviderFields().ReadXml(*this, child, EmptyNumber::Zero);
        } else if (name == QLatin1String("WindowAreaItem")) {
            WindowAreaClass entry;
            entry.ReadXML(child);
            Areas.push_back(entry);
        }
    }
}

// Differs from ReadXML for missing attributes: a frame without Uf or Width gets 0 instead of
// keeping its value, and a frame without Index raises instead of being skipped.
bool WindowCalcClass::ParseXML(XmlPullParser &parser)
{
    // Kept now because CurName changes with each scanned part; the loop needs it to recognise the
    // closing tag.
    const QString elementName = parser.CurName();
    WindowFields().ReadAttributes(*this, parser);
    // An empty-element tag has no end tag of its own, so scanning on would run into the parts
    // after it.
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag)
        return true;

    // An element is applied once, with the attributes of its tag: with its
    // text, or empty when it has none (an empty-element tag, or a start tag
    // followed at once by its end tag).
    auto apply = [&](const QString &name, const QString &text, const AttributeList &attrs) {
        if (name == QLatin1String("GlassType")) {
            GlassName = text;
            GlassFields().ReadAttributes(*this, attrs, EmptyNumber::Zero);
        } else if (name == QLatin1String("FrameType")) {
            const qint16 index = AttrShort(attrs, QStringLiteral("Index"));
            if (index < 0 || index > 3)
                return;
            FrameName[size_t(index)] = text;
            Uf[size_t(index)] = AttrNumber(attrs, QStringLiteral("Uf"));
            Width[size_t(index)] = AttrNumber(attrs, QStringLiteral("Width"));
        } else if (name == QLatin1String("DeviderType")) {
            DeviderName = text;
            DeviderFields().ReadAttributes(*this, attrs, EmptyNumber::Zero);
        } else if (name == QLatin1String("WindowAreaItem")) {
            WindowAreaClass entry;
            entry.ParseXMLAttributes(attrs);
            Areas.push_back(entry);
        }
    };
    auto isChild = [](const QString &name) {
        return name == QLatin1String("GlassType") || name == QLatin1String("FrameType")
               || name == QLatin1String("DeviderType") || name == QLatin1String("WindowAreaItem");
    };

    // The child element that is open but not yet applied. Its text arrives as a later part than
    // its tag, so name and attributes are held until then. For a FrameType with Index 2 and the
    // text A, the start tag fills both, the content stores A for side 2 and clears the name, and
    // the end tag then finds nothing left to apply.
    QString pending;
    AttributeList pendingAttributes;
    while (parser.Scan()) {
        const QString name = parser.CurName();
        switch (parser.CurPartType()) {
        case XmlPullParser::ptEmptyTag:
            apply(name, QString(), parser.CurAttr());
            break;
        case XmlPullParser::ptStartTag:
            // An unknown element clears the name, so its text is not taken for that of a known
            // child.
            pending = isChild(name) ? name : QString();
            pendingAttributes = parser.CurAttr();
            break;
        case XmlPullParser::ptContent:
            if (!pending.isEmpty() && name == pending) {
                apply(name, GetParserContent(parser), pendingAttributes);
                pending.clear();
            }
            break;
        case XmlPullParser::ptEndTag:
            if (name == elementName)
                return true;
            // Still pending here means that no content came, so the element is applied with an
            // empty text.
            if (!pending.isEmpty() && name == pending)
                apply(name, QString(), pendingAttributes);
            pending.clear();
            break;
        default:
            break;
        }
    }
    return false;
}

void WindowCalcClass::Calculate(float width, float height)
{
    // Results are cleared first, so each early return below leaves Uw and GlassRatio at 0 and not
    // at values from an earlier size.
    Uw = 0;
    GlassRatio = 0;
    MissingArea = false;
    if (CalculatedWindow == FrameAndGlazing) {
        float w = width;
        float h = height;
        // The reference size replaces only a size that is wholly absent. With one side given and
        // the other 0, the check below ends the calculation with Uw 0.
        if (w == 0.0f && h == 0.0f) {
            w = ReferenceWidth;
            h = ReferenceHeight;
        }
        // Written as a negated comparison so that NaN is turned away too.
        if (!(w > 0.0f && h > 0.0f))
            return;
        const float aw = float(double(w) * double(h));
        float wg;
        float hg;
        if (DifferentFrames != 0) {
            // Sides 2 and 3 stand left and right of the glass and reduce its width; sides 0 and 1
            // reduce its height. The factor 0.001 turns mm into m, and the 0.002 below also counts
            // the single width twice.
            wg = float(double(w) - (double(Width[2]) + double(Width[3])) * 0.001);
            hg = float(double(h) - (double(Width[0]) + double(Width[1])) * 0.001);
        } else {
            wg = float(double(w) - 0.002 * double(Width[0]));
            hg = float(double(h) - 0.002 * double(Width[0]));
        }
        // Frames that take up the whole opening leave no glass, and the results stay 0.
        if (!(wg > 0.0f && hg > 0.0f))
            return;
        // With the reference size and a 100 mm frame all round, the glass is 1.03 x 1.28 = 1.3184
        // m2 of 1.8204 m2, so GlassRatio is 72.
        const float ag = float(double(wg) * double(hg));
        GlassRatio = RoundHalfUp(double(ag) / double(aw), 100.0);
        double frame = 0;
        if (DifferentFrames != 0) {
            for (int i = 0; i < 4; ++i) {
                // Each side is a trapezium with mitred corners: half the sum of outer and inner
                // length, times the width. The 0.0005 holds both the half and the change from mm
                // to m. In the 100 mm example the top gives 0.05 x (1.23 + 1.03) = 0.113 m2, and
                // the four sides together give 0.502 m2, the same as window less glass in the
                // other branch.
                const double length = i < 2 ? double(w) + double(wg) : double(h) + double(hg);
                frame += double(Uf[size_t(i)]) * 0.0005 * double(Width[size_t(i)]) * length;
            }
        } else {
            frame = (double(aw) - double(ag)) * double(Uf[0]);
        }
        // Uw is held before it is rounded, as the stored field is.
        const float u = float((double(Ug) * double(ag) + frame + double(Pszi) * 2.0 * (double(wg) + double(hg))) / double(aw));
        // Rounds half up to two decimals. Ug 1.0, Uf 1.3 and Pszi 0.05 in the same example give
        // (1.3184 + 0.6526 + 0.231) / 1.8204 = 1.2096, stored as 1.21.
        Uw = float(std::floor(double(u) * 100.0 + 0.5) * 0.01);
    } else if (CalculatedWindow == Composite) {
        // In this mode g is a result, so the former value is overwritten; it stays 0 when the list
        // has no glazing area. In mode 1 g is an input and is left alone.
        g = 0;
        double at = 0, agl = 0, s = 0, gs = 0;
        for (const WindowAreaClass &e : Areas) {
            switch (e.Type) {
            case WindowAreaClass::Glazing:
                at += e.A;
                agl += e.A;
                s += double(e.U) * double(e.A);
                gs += double(e.g) * double(e.A);
                break;
            case WindowAreaClass::Frame:
                at += e.A;
                s += double(e.U) * double(e.A);
                break;
            case WindowAreaClass::Spacer:
                // For a spacer the product is Psi times length. It adds to the heat flow but not
                // to the area the sum is divided by.
                s += double(e.U) * double(e.A);
                break;
            default:
                break;
            }
        }
        // Glazing of 1.5 m2 with U 1.0, a frame of 0.5 m2 with U 1.4 and 5 m of spacer with 0.06
        // sum to 1.5 + 0.7 + 0.3 = 2.5 W/K over 2 m2, so Uw is 1.25 and GlassRatio 75.
        if (at > 0) {
            GlassRatio = RoundHalfUp(agl / at, 100.0);
            Uw = float(std::floor(s / at * 100.0 + 0.5) * 0.01);
        } else {
            MissingArea = true;
        }
        // The mean is weighted over the glazing area alone, to three decimals: 1 m2 with 0.6 and 3
        // m2 with 0.5 give 2.1 / 4 = 0.525.
        if (agl > 0)
            g = float(std::floor(gs / agl * 1000.0 + 0.5) * 0.001);
    }
}

bool WindowCalcClass::Equals(const WindowCalcClass &other) const
{
    if (CalculatedWindow == NoCalculation || other.CalculatedWindow == NoCalculation)
        return false;
    if (Ug != other.Ug || g != other.g || Pszi != other.Pszi || DifferentFrames != other.DifferentFrames)
        return false;
    // Values left in sides 1 to 3 do not count while one frame stands for all four.
    // DifferentFrames is already known to be equal here, so both records use the same number of
    // sides.
    for (int i = 0; i < SidesInUse(); ++i) {
        if (Uf[size_t(i)] != other.Uf[size_t(i)] || Width[size_t(i)] != other.Width[size_t(i)])
            return false;
    }
    // Entries are compared whole, names included, and in list order.
    return Areas == other.Areas;
}

bool WindowCalcClass::HasFrameWithoutWidth() const
{
    if (CalculatedWindow != FrameAndGlazing)
        return false;
    for (int i = 0; i < SidesInUse(); ++i) {
        // A side with Uf 0 counts as not filled in, so its missing width is not reported.
        if (Uf[size_t(i)] > 0.0f && Width[size_t(i)] <= 0.0f)
            return true;
    }
    return false;
}

QString WindowAreaClass::GetColumnText(const TListHeaderFormatCol &column) const
{
    const QString none = QStringLiteral("-");
    const bool spacer = Type == Spacer;
    // A and U each serve two columns, chosen by the entry's type. A spacer with A 5 and U 0.06
    // shows them in columns 2 and 4 and "-" in 1, 3 and 5.
    switch (column.ID) {
    case 0:
        return TranslateFreeText(Name);
    case 1:
        return spacer ? none : FormatColumnValue(column, A);
    case 2:
        return spacer ? FormatColumnValue(column, A) : none;
    case 3:
        return spacer ? none : FormatColumnValue(column, U);
    case 4:
        return spacer ? FormatColumnValue(column, U) : none;
    case 5:
        return Type == Glazing ? FormatColumnValue(column, g) : none;
    default:
        return {};
    }
}

void WindowAreaClass::FillListItem(TListItem &row, const TListHeaderFormat *format) const
{
    FillColumnRow(row, format, [this](const TListHeaderFormatCol &column) { return GetColumnText(column); });
}
