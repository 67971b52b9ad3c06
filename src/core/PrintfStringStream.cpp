#include "PrintfStringStream.h"

#include "Languages.h"
#include "StringResources.h"
#include "MultiLanguageString.h"
#include "StringList.h"
#include "TextHelpers.h"

#include "platform/CodePage.h"

#include <QFile>

// Resources of a static library are registered by hand.
static void RegisterRtfTemplates()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(RtfTemplates);
        return true;
    }();
    (void)registered;
}

namespace {

QString UnicodeEscape(char16_t unit)
{
    return QStringLiteral("\\u") + QString::number(unsigned(unit)) + QLatin1Char('?');
}

} // namespace

TPrintfStringStream::TPrintfStringStream(const QString &initial)
{
    WriteText(initial);
}

void TPrintfStringStream::WriteText(const QString &text)
{
    if (text.isEmpty())
        return;
    bool lossless = true;
    QByteArray bytes = CodePage::Encode(CodePage::Ansi, text, &lossless);
    if (!lossless && PlainText) {
        // The code page has no superscript digits: a unit's power is written
        // after a caret, as the plain text writes the exponents ("m^2").
        QString caret = text;
        caret.replace(QChar(0x00B2), QStringLiteral("^2")).replace(QChar(0x00B3), QStringLiteral("^3"));
        bytes = CodePage::Encode(CodePage::Ansi, caret);
    }
    if (!lossless && !PlainText) {
        bytes.clear();
        for (const QChar c : text) {
            const QString one(c);
            if (CodePage::CanEncode(CodePage::Ansi, one))
                bytes += CodePage::Encode(CodePage::Ansi, one);
            else
                bytes += UnicodeEscape(c.unicode()).toLatin1();
        }
    }
    WriteBytes(bytes);
}

void TPrintfStringStream::WriteBytes(const QByteArray &bytes)
{
    if (!bytes.isEmpty())
        Write(bytes.constData(), bytes.size());
}

QString TPrintfStringStream::Text() const
{
    return CodePage::Decode(CodePage::Ansi, Data());
}

QString MissingTemplateNote(int n, bool plainText)
{
    const QString text = SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_TEMPLATEMISSING")), {QString::number(n)});
    if (plainText)
        return text + QStringLiteral("\r\n");
    return QStringLiteral("\\par\\pard\\plain \\f4\\fs20 ") + RtfUserText(text) + QStringLiteral("\\par\r\n");
}

TExponentStyle TPrintfStringStream::DisplayExponents() const
{
    return PlainText ? TExponentStyle::Caret : TExponentStyle::Rtf;
}

void TPrintfStringStream::WriteTemplate(int n, const QList<FormatArg> &args)
{
    if (NoteMissingTemplates && StringResource(n).isEmpty()) {
        WriteText(MissingTemplateNote(n, PlainText));
        return;
    }
    const QString text = Languages().GetResourceText(n);
    WriteText(ExchangeNumbers ? SafeFormat(text, args) : DisplayFormat(text, args, DisplayExponents()));
}

void TPrintfStringStream::WriteResource(int n)
{
    if (NoteMissingTemplates && StringResource(n).isEmpty()) {
        WriteText(MissingTemplateNote(n, PlainText));
        return;
    }
    WriteText(Languages().GetResourceText(n));
}

void TPrintfStringStream::WriteResourceIf(int n, bool flag)
{
    if (flag)
        WriteResource(n);
}

void TPrintfStringStream::WriteResourceFormat(int n, const QString &text)
{
    WriteTemplate(n, {text});
}

void TPrintfStringStream::WriteResourceText(int n, const QString &text)
{
    WriteTemplate(n, {PlainText ? text : RtfUserText(text)});
}

void TPrintfStringStream::WriteResourceFormats(int n, const QStringList &texts)
{
    QList<FormatArg> args;
    for (const QString &text : texts)
        args << FormatArg(text);
    WriteTemplate(n, args);
}

void TPrintfStringStream::WriteResourceTexts(int n, const QStringList &texts)
{
    QList<FormatArg> args;
    for (const QString &text : texts)
        args << FormatArg(PlainText ? text : RtfUserText(text));
    WriteTemplate(n, args);
}

void TPrintfStringStream::WriteResourceShort(int n, bool flag, qint16 value)
{
    if (flag)
        WriteTemplate(n, {value});
}

void TPrintfStringStream::WriteResourceFloat(int n, bool flag, float value)
{
    if (flag)
        WriteTemplate(n, {double(value)});
}

void TPrintfStringStream::WriteResourceFloat2(int n, bool flag, float value1, float value2)
{
    if (flag)
        WriteTemplate(n, {double(value1), double(value2)});
}

void TPrintfStringStream::WriteLanguageText(const QString &key, bool flag)
{
    if (flag)
        WriteText(Languages().GetLanguageText(key));
}

void TPrintfStringStream::WriteLanguageFloat(const QString &key, bool flag, float value)
{
    if (!flag)
        return;
    const QString text = Languages().GetLanguageText(key);
    WriteText(ExchangeNumbers ? SafeFormat(text, {double(value)}) : DisplayFormat(text, {double(value)}, DisplayExponents()));
}

void TPrintfStringStream::WriteTextIf(bool flag, const QString &text)
{
    if (flag)
        WriteText(text);
}

void TPrintfStringStream::WriteRtfText(bool flag, const QString &text)
{
    if (flag)
        WriteText(EncodeRtfText(text));
}

void TPrintfStringStream::WriteRtfTextAlways(const QString &text)
{
    WriteText(EncodeRtfText(text));
}

void TPrintfStringStream::WriteRtfUserText(bool flag, const QString &text)
{
    if (flag)
        WriteText(RtfUserText(text));
}

void TPrintfStringStream::WriteAlignment(int code)
{
    switch (code) {
    case 0:
        WriteText(QStringLiteral("\\ql "));
        break;
    case 1:
        WriteText(QStringLiteral("\\qr "));
        break;
    case 2:
        WriteText(QStringLiteral("\\qc "));
        break;
    default:
        break;
    }
}

QString EncodeRtfText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 128)
            out += c;
        else
            out += UnicodeEscape(c.unicode());
    }
    return out;
}

QString EscapeRTF(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // A NUL would end the document for many readers: it is dropped.
        if (c.isNull())
            continue;
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString RtfUserText(const QString &text)
{
    return EncodeRtfText(EscapeRTF(text));
}

QString XmlSafeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
                out += text[i];
                out += text[i + 1];
                ++i;
            }
            continue;
        }
        if (QChar::isLowSurrogate(c))
            continue;
        if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D)
            continue;
        if (c == 0xFFFE || c == 0xFFFF)
            continue;
        out += QChar(c);
    }
    return out;
}

QString EscapeQuotes(const TPrintfStringStream &stream, const QString &text)
{
    if (!stream.QuoteEscaping)
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

void WriteQuotedTabField(TPrintfStringStream &stream, const QString &text)
{
    stream.WriteText(QLatin1Char('"') + EscapeQuotes(stream, text) + QStringLiteral("\"\t"));
}

void WriteTabTextField(TPrintfStringStream &stream, const TMultiLanguageStringItem &text)
{
    WriteQuotedTabField(stream, text.GetText());
}

QByteArray RtfTemplateBytes(const QString &name)
{
    RegisterRtfTemplates();
    if (name.isEmpty())
        return {};
    QFile file(QStringLiteral(":/rtf/") + name.toUpper() + QStringLiteral(".rtf"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return bytes;
}

bool RtfTemplateExists(const QString &name)
{
    RegisterRtfTemplates();
    return !name.isEmpty() && QFile::exists(QStringLiteral(":/rtf/") + name.toUpper() + QStringLiteral(".rtf"));
}

void WriteRtfTemplate(TPrintfStringStream &stream, const QString &name, const QString &substitutions)
{
    if (!RtfTemplateExists(name))
        return;
    QString text = CodePage::Decode(CodePage::Ansi, RtfTemplateBytes(name));
    QString rest = substitutions;
    while (!rest.isEmpty()) {
        QString part = TrimText(CutToken(rest, QStringLiteral(";"), true));
        if (part.isEmpty())
            continue;
        const QString key = TrimText(CutToken(part, QStringLiteral("="), true));
        const QString value = TrimText(part);
        if (key.isEmpty())
            continue;
        const qsizetype at = text.indexOf(key);
        if (at >= 0)
            text.replace(at, key.size(), value);
    }
    stream.WriteText(Languages().TranslateMarkers(text));
}

void WriteResourceLines(TPrintfStringStream &stream, int a, int b, const QString &text)
{
    const QStringList lines = TextToStrings(text);
    if (lines.isEmpty()) {
        stream.WriteResourceText(a, QString());
        return;
    }
    for (qsizetype i = 0; i < lines.size(); ++i)
        stream.WriteResourceText(i == 0 ? a : b, lines[i]);
}

void CopyStream(TMemoryStream &destination, const TMemoryStream &source)
{
    destination.CopyFrom(source);
}

void WriteRtfPicture(const QByteArray &picture, const QString &name, TPrintfStringStream &stream,
                     const QString &substitutions)
{
    WriteRtfTemplate(stream, name, substitutions);
    static const char digits[] = "0123456789ABCDEF";
    QByteArray hex;
    hex.reserve(picture.size() * 2 + picture.size() / 32 + 16);
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const quint8 byte = quint8(picture[i]);
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0F];
        if ((i + 1) % 64 == 0)
            hex += "\r\n";
    }
    hex += "}\\par}}}}";
    stream.WriteBytes(hex);
}
