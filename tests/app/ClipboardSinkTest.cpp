/*
 * Checks the clipboard stream against the real Qt clipboard through QtClipboardSink. The first
 * test writes all parts of an export, inspects the formats Qt then holds, and reads the export
 * back with a second stream. The second test covers text put there by other means, the conversion
 * to and from the ANSI code page, and emptying. The clipboard is shared by the whole program, so
 * the fixture clears it before each test.
 */
#include "app/ClipboardSink.h"
#include "core/ClipboardStream.h"
#include "core/StringResources.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

class ClipboardSinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The RTF end string comes from the language; the export test expects exactly this text at
        // the end of its RTF.
        languages.Add(QStringLiteral("Magyar"), true, true, {{"IDS_RTFEND", "\\par }"}});
        languages.Install();
        QGuiApplication::clipboard()->clear();
    }

    TestLanguages languages;
    QtClipboardSink sink;
    // Holds the address of sink and so must stay declared after it: members are destroyed in
    // reverse order, which lets the sink outlive it.
    ScopedClipboardSink install{&sink};
};

QByteArray Png()
{
    // Width and height differ, so a swap of the two would show in the size check.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

TEST_F(ClipboardSinkTest, ExportRoundTripThroughTheQtClipboard)
{
    const qint16 format = RegisterClipboardFormat(StringResource(487));
    QByteArray native;
    {
        TClipboardStream clip(true);
        clip.Native.WriteString(QStringLiteral("Épület"));
        clip.Native.WriteString(QStringLiteral("Nappali"));
        clip.BeginBlock(false);
        StreamWriteInt(clip.Native, 42);
        clip.EndBlock(false);
        clip.WriteBlockTerminator(false);
        // Copied before Flush, as the reference for both the clipboard data and the stream read
        // back.
        native = clip.Native.Data();
        clip.TextPart.WriteText(QStringLiteral("Nappali ő"));
        clip.WriteRtfTemplate(QStringLiteral("GeneralRTFHeader"), QString());
        clip.RtfPart.WriteText(QStringLiteral("Nappali"));
        clip.AddExcelText(QStringLiteral("Helyiség"));
        // 21.5 has an exact binary form, so the float prints as "21.5" without rounding digits.
        clip.AddExcelNumber(21.5f);
        clip.Bitmap = Png();
        clip.HasBitmap = true;
        clip.Flush(format);
    }

    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // The table text wins over the plain text, as a Unicode reader sees it.
    EXPECT_EQ(mime->text(), QStringLiteral("Helyiség\t21.5\t"));
    const QByteArray rtf = mime->data(QStringLiteral("text/rtf"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(rtf.endsWith("Nappali\\par }"));
    // Data under a registered format name carries one closing zero byte that the text/rtf form
    // lacks; the native data below has it too.
    EXPECT_EQ(mime->data(QtClipboardSink::MimeType(QStringLiteral("Rich Text Format"))), rtf + '\0');
    EXPECT_TRUE(mime->data(QtClipboardSink::MimeType(QStringLiteral("XML Spreadsheet")))
                    .contains("<Data ss:Type=\"Number\">21.5</Data>"));
    EXPECT_EQ(mime->data(QtClipboardSink::MimeType(QStringLiteral("Room Export 6.0"))), native + '\0');
    EXPECT_TRUE(mime->hasImage());

    TClipboardStream in(true);
    ASSERT_TRUE(in.ReadFromClipboard(format));
    EXPECT_EQ(in.Native.Data(), native + '\0');
    QString path, name;
    qint32 position = 0;
    const qint32 end = in.ReadItemHeader(path, name, position);
    EXPECT_EQ(path, QStringLiteral("Épület"));
    EXPECT_EQ(name, QStringLiteral("Nappali"));
    in.SeekNative(position);
    qint32 value = 0;
    StreamReadInt(in.Native, value);
    EXPECT_EQ(value, 42);
    // The item's body was a single integer, so reading it must end exactly where the header said
    // the item ends.
    EXPECT_EQ(in.Native.Position(), end);
    in.SeekNative(end);
    // At the block terminator there is no further item, which the reader reports as -1.
    EXPECT_EQ(in.ReadItemHeader(path, name, position), -1);

    in.TakeClipboardBitmap();
    ASSERT_TRUE(in.HasBitmap);
    QImage image;
    ASSERT_TRUE(image.loadFromData(in.Bitmap, "PNG"));
    EXPECT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::red));
}

TEST_F(ClipboardSinkTest, TextOfOtherProgramsAndEmptying)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("Kő Ж"));
    TClipboardStream clip;
    TMemoryStream ansi;
    ASSERT_TRUE(clip.ReadFormat(CF_TEXT, ansi));
    // In windows-1250 "ő" is the byte F5, while the Cyrillic letter has no place there and becomes
    // "?".
    EXPECT_EQ(ansi.Data(), QByteArray("K\xF5 ?", 4) + '\0');
    TMemoryStream unicode;
    ASSERT_TRUE(clip.ReadFormat(CF_UNICODETEXT, unicode));
    // Four UTF-16 characters, low byte first, make 8 bytes; three zero bytes follow, 11 in all.
    // The length is given because the literal contains zeros.
    EXPECT_EQ(unicode.Data(), QByteArray("K\0\x51\x01 \0\x16\x04\0\0\0", 11));
    // The clipboard now holds only the plain text set above, so asking for a native format must
    // fail.
    EXPECT_FALSE(clip.ReadFromClipboard(RegisterClipboardFormat(QStringLiteral("Room 6.0"))));

    // Plain text alone, from windows-1250.
    CopyTextToClipboard("Szoba \xF5");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Szoba ő"));

    // A writer with nothing in it empties the clipboard.
    TClipboardStream empty;
    empty.Flush(0);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    // Either no data object or one without formats counts as an empty clipboard.
    EXPECT_TRUE(mime == nullptr || mime->formats().isEmpty());
}
