/*
 * Moves single values between variables and XML attributes or elements, and converts UTF-8 text.
 * The readers fetch an optional text first and return early when there is none; numeric texts are
 * then converted inside Named, which adds the place and the text to an error. The writers turn
 * numbers into ASCII in a local buffer and hand those bytes to the node directly. The functions
 * that add a child show a message and return a null node when the parent refuses it, so callers
 * must expect a null result.
 */
#include "XmlNodeHelpers.h"

#include "Codecs.h"
#include "Languages.h"
#include "Exception.h"
#include "Messages.h"
#include "ParseValue.h"
#include "Stream.h"
#include "platform/CodePage.h"
#include "platform/XmlPullParser.h"

#include <charconv>
#include <cmath>

namespace {

// libxml2 refuses the child quietly; this stands for the error message the
// user is shown, followed by the text that was to be written.
void ReportAddError(const QString &name, const QString &text)
{
    ShowMessageBox(nullptr, QStringLiteral("XML: ") + name + QStringLiteral(" :") + text, MB_OK);
}

// Raises the reader's error again, naming the element, the attribute (when
// there is one) and the text that did not read.
template <typename Read>
auto Named(const XmlNode &node, const QString &attribute, const QString &text, Read read)
{
    try {
        return read();
    } catch (const Exception &e) {
        QString field = node.Name();
        if (!attribute.isEmpty())
            field += QLatin1Char('.') + attribute;
        throw Exception(field + QStringLiteral(" = \"") + text + QStringLiteral("\": ") + e.Message());
    }
}

} // namespace

bool ReadXmlAttrFloat(const XmlNode &node, const QString &name, float &target)
{
    const std::optional<QString> v = node.AttributeValue(name);
    if (!v)
        return false;
    // Assigned only once the conversion has succeeded, so an error also leaves the target as it
    // was.
    target = Named(node, name, *v, [&] { return ParseValue(*v, PV_ANY, false); });
    return true;
}

bool ReadXmlAttrShort(const XmlNode &node, const QString &name, qint16 &target)
{
    const std::optional<QString> v = node.AttributeValue(name);
    if (!v)
        return false;
    // The qint16 limits go into the conversion so that the narrowing cast has nothing to cut off:
    // a bare cast would turn 40000 into -25536.
    target = qint16(Named(node, name, *v, [&] { return StrToInt(*v, INT16_MIN, INT16_MAX); }));
    return true;
}

bool ReadXmlAttrInt(const XmlNode &node, const QString &name, qint32 &target)
{
    const std::optional<QString> v = node.AttributeValue(name);
    if (!v)
        return false;
    target = Named(node, name, *v, [&] { return StrToInt(*v); });
    return true;
}

bool ReadXmlAttrLong(const XmlNode &node, const QString &name, qint32 &target)
{
    return ReadXmlAttrInt(node, name, target);
}

bool ReadXmlAttrText(const XmlNode &node, const QString &name, QString &target)
{
    const std::optional<QString> v = node.AttributeValue(name);
    if (!v)
        return false;
    target = *v;
    return true;
}

bool ReadXmlAttrAnsi(const XmlNode &node, const QString &name, QByteArray &target)
{
    const std::optional<QString> v = node.AttributeValue(name);
    if (!v)
        return false;
    target = CodePage::Encode(CodePage::Ansi, *v);
    return true;
}

void ReadXmlNodeFloat(const XmlNode &node, float &target)
{
    // An element value has no attribute name; with the empty one the error text names the element
    // alone.
    if (const std::optional<QString> v = node.Value())
        target = Named(node, QString(), *v, [&] { return ParseValue(*v, PV_ANY, false); });
}

void ReadXmlNodeShort(const XmlNode &node, qint16 &target)
{
    if (const std::optional<QString> v = node.Value())
        target = qint16(Named(node, QString(), *v, [&] { return StrToInt(*v, INT16_MIN, INT16_MAX); }));
}

void ReadXmlNodeLong(const XmlNode &node, qint32 &target)
{
    if (const std::optional<QString> v = node.Value())
        target = Named(node, QString(), *v, [&] { return StrToInt(*v); });
}

void ReadXmlNodeText(const XmlNode &node, QString &target)
{
    if (const std::optional<QString> v = node.Value())
        target = *v;
}

QString XmlFloatText(float value, TFloatFormat format, int precision, int digits)
{
    return FloatToStrF(double(value), format, precision, digits);
}

void RequireFiniteXmlValue(const QString &name, double value)
{
    // A calculation that gave no number leaves it out of every export: a
    // "NAN" in a signed result is worse than no result.
    if (!std::isfinite(value))
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_NOTFINITEVALUE")) + name);
}

void WriteXmlAttrFloat(XmlNode node, const QString &name, float value, TFloatFormat format, int precision, int digits)
{
    RequireFiniteXmlValue(name, value);
    // Formatted straight into UTF-8: the text is ASCII.
    char text[FloatTextCapacity];
    // FormatFloat returns the length of what it put into the buffer, and the view covers just that
    // many characters.
    node.SetAttributeUtf8(name, QByteArrayView(text, FormatFloat(text, double(value), format, precision, digits)));
}

void WriteXmlAttrInt(XmlNode node, const QString &name, qint32 value)
{
    // The longest qint32, -2147483648, takes 11 characters, so to_chars cannot run out of room. It
    // writes no ending zero; the length comes from the returned end pointer.
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    node.SetAttributeUtf8(name, QByteArrayView(text, end - text));
}

void WriteXmlAttrText(XmlNode node, const QString &name, const QString &text)
{
    node.SetAttribute(name, text);
}

XmlNode AddXmlTextChild(XmlNode parent, const QString &name, const QString &text, bool force)
{
    // A null node here means "nothing to write" and shows no message, unlike the refused child
    // below, which also returns null.
    if (text.isEmpty() && !force)
        return {};
    XmlNode child = parent.AddChild(name);
    if (child.IsNull()) {
        ReportAddError(name, text);
        return {};
    }
    child.SetText(text);
    return child;
}

XmlNode AddXmlFloatChild(XmlNode parent, const QString &name, float value, TFloatFormat format, int precision,
                         int digits)
{
    // Checked before the child is added, so a refused value leaves no empty element in the tree.
    RequireFiniteXmlValue(name, value);
    char text[FloatTextCapacity];
    const int size = FormatFloat(text, double(value), format, precision, digits);
    XmlNode child = parent.AddChild(name);
    if (child.IsNull()) {
        ReportAddError(name, QString::fromLatin1(text, size));
        return {};
    }
    child.SetTextUtf8(QByteArrayView(text, size));
    return child;
}

XmlNode AddXmlBase64Child(XmlNode parent, const QString &name, TStream &stream, bool lineBreaks)
{
    // The text is complete before the child is added, so an error raised while encoding leaves the
    // parent unchanged.
    TMemoryStream text;
    Base64Encode(stream, text, lineBreaks);
    XmlNode child = parent.AddChild(name);
    if (child.IsNull()) {
        ReportAddError(name, QString());
        return {};
    }
    // Base64 text is plain ASCII, so reading it as Latin-1 changes no character.
    child.AddCData(QString::fromLatin1(text.Data()));
    return child;
}

QByteArray ToUtf8Text(const QString &text)
{
    return text.toUtf8();
}

// Decodes by hand because a strict UTF-8 decoder rejects surrogates written as three-byte
// sequences. Here ED A0 BD gives D83D and ED B8 80 gives DE00, which stand side by side in the
// result as the pair for U+1F600.
QString FromUtf8Text(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    const qsizetype n = bytes.size();
    auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = at(i);
        if (b == 0)
            break;
        if (b < 0x80) {
            out += QChar(b);
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0;
        char32_t min = 0;
        // The lead byte sets the length, the first payload bits and the smallest code that needs
        // this length. Bytes that can start no sequence (80 to C1, F5 to FF) leave len at 0 and
        // end up as a replacement character.
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2, cp = b & 0x1F, min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3, cp = b & 0x0F, min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4, cp = b & 0x07, min = 0x10000;
        }
        // Tested before the loop, so a sequence cut off at the end of the bytes is never read past
        // it.
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char c = at(i + k);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        // A code below min was written longer than needed: E0 80 AF yields 2F, under 0x800, and is
        // refused. Only the lead byte is skipped, so the byte after it gets its own chance: C3 41
        // becomes a replacement character and "A".
        if (!ok || cp < min || cp > 0x10FFFF) {
            out += QChar(QChar::ReplacementCharacter);
            ++i;
            continue;
        }
        if (cp < 0x10000) // a three-byte surrogate joins its partner in the UTF-16 text
            out += QChar(char16_t(cp));
        else
            out += QChar::fromUcs4(cp);
        i += len;
    }
    return out;
}

QString GetParserContent(const XmlPullParser &parser)
{
    // The scanner decodes every declared encoding itself, so the content
    // needs no second conversion here.
    return parser.CurContent();
}
