/*
 * Translates between the program's named clipboard parts and Qt's MIME data, in both directions.
 * Put turns a whole set of parts into one QMimeData and hands it to the clipboard; Read asks for a
 * single format and gets its bytes or nothing. The two conversions are static and do not touch the
 * clipboard themselves, while Put and Read both reach it through one helper that throws when there
 * is no GUI application.
 */
#include "ClipboardSink.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/StringResources.h"

#include "platform/CodePage.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

const QString &TextName()
{
    // Looked up on the first call and kept, so the reference stays valid; the three functions
    // below work alike.
    static const QString name = ClipboardFormatName(CF_TEXT);
    return name;
}
const QString &UnicodeName()
{
    static const QString name = ClipboardFormatName(CF_UNICODETEXT);
    return name;
}
const QString &BitmapName()
{
    static const QString name = ClipboardFormatName(CF_BITMAP);
    return name;
}
const QString &MetafileName()
{
    static const QString name = ClipboardFormatName(CF_ENHMETAFILE);
    return name;
}

QByteArray UpToZero(const QByteArray &bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

// Reads low byte first and stops at a zero unit or before an odd last byte: 41 00 42 00 00 00
// gives "AB". The quint8 casts keep bytes from 0x80 up from being sign-extended.
QString FromUtf16Le(const QByteArray &bytes)
{
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t u = char16_t(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8));
        if (u == 0)
            break;
        text += QChar(u);
    }
    return text;
}

QByteArray ToUtf16Le(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    bytes.append(2, '\0');
    return bytes;
}

// QGuiApplication::clipboard() needs a GUI application, so the instance's type is checked first; a
// console run gets the exception.
QClipboard &Clipboard()
{
    QClipboard *clipboard = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::clipboard()
                                : nullptr;
    if (!clipboard)
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_CLIPBOARDERROR")));
    return *clipboard;
}

} // namespace

QString QtClipboardSink::MimeType(const QString &format)
{
    return QStringLiteral("application/x-qt-windows-mime;value=\"") + format + QLatin1Char('"');
}

// The caller owns the result. Text is set only after the loop, because two parts compete for it:
// the Unicode part overwrites, the ANSI part only fills a gap, so Unicode wins in either order.
QMimeData *QtClipboardSink::ToMimeData(const ClipboardData &data)
{
    auto *mime = new QMimeData;
    std::optional<QString> text;
    for (const auto &[format, bytes] : data.Parts) {
        if (format == TextName()) {
            if (!text)
                text = CodePage::Decode(CodePage::Ansi, UpToZero(bytes));
        } else if (format == UnicodeName()) {
            text = FromUtf16Le(bytes);
        } else if (format == BitmapName()) {
            QImage image;
            // A bitmap that cannot be decoded is left out and the other parts still go.
            if (image.loadFromData(bytes))
                mime->setImageData(image);
        } else if (format == MetafileName()) {
            mime->setData(QStringLiteral("image/svg+xml"), bytes);
        } else {
            mime->setData(MimeType(format), bytes);
            // The part's own type keeps the trailing zero; text/rtf gets the document without it,
            // and FromMimeData adds it again.
            if (format == StringResource(480))
                mime->setData(QStringLiteral("text/rtf"), UpToZero(bytes));
        }
    }
    if (text)
        mime->setText(*text);
    return mime;
}

std::optional<QByteArray> QtClipboardSink::FromMimeData(const QMimeData &mime, const QString &format)
{
    if (format == TextName() || format == UnicodeName()) {
        if (!mime.hasText())
            return std::nullopt;
        const QString text = mime.text();
        if (format == UnicodeName())
            return ToUtf16Le(text) + '\0';
        return CodePage::Encode(CodePage::Ansi, text) + '\0';
    }
    if (format == BitmapName()) {
        if (!mime.hasImage())
            return std::nullopt;
        // Data that does not convert to an image gives a null QImage, which the check below turns
        // into "not there".
        const QImage image = qvariant_cast<QImage>(mime.imageData());
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (image.isNull() || !image.save(&buffer, "PNG"))
            return std::nullopt;
        return png;
    }
    if (format == MetafileName()) {
        if (!mime.hasFormat(QStringLiteral("image/svg+xml")))
            return std::nullopt;
        return mime.data(QStringLiteral("image/svg+xml"));
    }
    // The exact type comes first, so parts written by Put return byte for byte.
    const QString type = MimeType(format);
    if (mime.hasFormat(type))
        return mime.data(type);
    // Another program's RTF comes without the windows name.
    if (format == StringResource(480) && mime.hasFormat(QStringLiteral("text/rtf")))
        return mime.data(QStringLiteral("text/rtf")) + '\0';
    return std::nullopt;
}

// The clipboard is fetched before the MIME data is built, so an exception leaks nothing;
// setMimeData then takes ownership.
void QtClipboardSink::Put(const ClipboardData &data)
{
    QClipboard &clipboard = Clipboard();
    if (data.Parts.isEmpty())
        clipboard.clear();
    else
        clipboard.setMimeData(ToMimeData(data));
}

std::optional<QByteArray> QtClipboardSink::Read(const QString &format)
{
    const QMimeData *mime = Clipboard().mimeData();
    if (!mime)
        return std::nullopt;
    return FromMimeData(*mime, format);
}

void InstallQtClipboardSink()
{
    // SetClipboardSink is given a bare pointer, so the sink must outlive this call; calling again
    // installs the same object.
    static QtClipboardSink sink;
    SetClipboardSink(&sink);
}
