/*
 * Draws JPEG bytes and QImage bitmaps on an A4 page of a real PDF document, saves it, and checks
 * the result twice: by searching the raw file bytes and by running qpdf and pdfimages on it. The
 * fixture gives each test its own folder, document and page; a test draws first, then calls Save,
 * which also fills the byte buffer that the searches look at. qpdf has to be installed, while a
 * lack of pdfimages just skips the rest of the test that asks for it.
 */
#include "core/Exception.h"
#include "core/reports/PdfPictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace {

// A4 in PDF points of 1/72 inch. The drawing calls below pass the same 842 as the page height from
// which y is flipped.
constexpr float kA4Width = 595;
constexpr float kA4Height = 842;

// Encodes a one-colour picture in memory. A failed encoding is recorded as a test failure, but the
// bytes are still returned, so the caller runs on.
QByteArray MakeJpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

struct ToolRun {
    int exitCode = -1;
    QString out;
};

ToolRun RunTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // Waits at most 30 seconds, so a hanging tool can't block the test run.
    p.waitForFinished(30000);
    // A crashed tool counts as -1, which differs from the 0 the callers expect. Both output
    // channels are joined so that a failure message shows what the tool complained about.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError())};
}

class PdfPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        page = pdf.AddPage(kA4Width, kA4Height);
    }

    // Writes the document and reads it back into the byte buffer. That buffer is empty until this
    // has run, so the content checks must come after it.
    QString Save()
    {
        const QString name = dir.filePath(QStringLiteral("out.pdf"));
        pdf.SaveToFile(name);
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
        return name;
    }

    void ExpectQpdfAccepts(const QString &name)
    {
        // A missing qpdf fails the test instead of skipping it, unlike a missing pdfimages.
        const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
        ASSERT_FALSE(qpdf.isEmpty()) << "qpdf is missing (scripts/setup installs it)";
        const ToolRun r = RunTool(qpdf, {QStringLiteral("--check"), name});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    }

    // The image lines of "pdfimages -list", or nothing when poppler is absent.
    std::optional<QStringList> ListImages(const QString &name)
    {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
        if (tool.isEmpty())
            return std::nullopt;
        const ToolRun r = RunTool(tool, {QStringLiteral("-list"), name});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
        QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Two header lines: the column names and a rule.
        return lines.mid(2);
    }

    QTemporaryDir dir;
    TPdfDocument pdf;
    HPDF_Page page = nullptr;
    QByteArray bytes;
};

QStringList Fields(const QString &line)
{
    return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

TEST_F(PdfPicturesTest, JpegIsPlacedAtFlippedCoordinatesUnchanged)
{
    const QByteArray jpeg = MakeJpeg(40, 20);
    // (10, 20, 110, 70) on a page 842 high: x 10, y 842 + 13 - 70, 100 by 50.
    DrawJpegOnPdfPage(jpeg, pdf, page, QRect(10, 20, 100, 50), 842);
    const QString name = Save();

    // The matrix reads width, 0, 0, height, x, y: the image's unit square is scaled to 100 by 50
    // and moved to (10, 785).
    EXPECT_TRUE(bytes.contains("100 0 0 50 10 785 cm")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(jpeg)) << "the JPEG must be embedded as it was given";
    ExpectQpdfAccepts(name);

    const auto images = ListImages(name);
    // The skip comes after the byte and qpdf checks, so those have already counted when pdfimages
    // is absent.
    if (!images)
        GTEST_SKIP() << "pdfimages (poppler-utils) is not installed";
    ASSERT_EQ(images->size(), 1) << images->join(QLatin1Char('\n')).toStdString();
    const QStringList f = Fields(images->first());
    // page num type width height color comp bpc enc
    ASSERT_GE(f.size(), 9);
    EXPECT_EQ(f[0], "1");
    EXPECT_EQ(f[2], "image");
    EXPECT_EQ(f[3], "40");
    EXPECT_EQ(f[4], "20");
    EXPECT_EQ(f[5], "rgb");
    EXPECT_EQ(f[8], "jpeg");
}

TEST_F(PdfPicturesTest, BitmapIsCompressedToJpegOnWhite)
{
    // Left half opaque blue, right half fully transparent.
    QImage bitmap(64, 32, QImage::Format_ARGB32);
    bitmap.fill(Qt::transparent);
    // Only x 0 to 31 is painted. qRgb sets alpha to 255, so these pixels are opaque while the
    // others keep the transparent fill.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            bitmap.setPixel(x, y, qRgb(0, 0, 255));
    DrawBitmapOnPdfPage(bitmap, pdf, page, QRect(100, 400, 128, 64), 842);
    const QString name = Save();

    // The rectangle ends at 400 + 64 = 464, so y is 842 + 13 - 464 = 391.
    EXPECT_TRUE(bytes.contains("128 0 0 64 100 391 cm")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("/DCTDecode"));
    ExpectQpdfAccepts(name);

    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    if (tool.isEmpty())
        GTEST_SKIP() << "pdfimages (poppler-utils) is not installed";
    const auto images = ListImages(name);
    ASSERT_TRUE(images && images->size() == 1);
    const QStringList f = Fields(images->first());
    ASSERT_GE(f.size(), 9);
    EXPECT_EQ(f[3], "64");
    EXPECT_EQ(f[4], "32");
    EXPECT_EQ(f[8], "jpeg");

    // Take the embedded JPEG out again: the transparent half came out white.
    const ToolRun r = RunTool(tool, {QStringLiteral("-j"), name, dir.filePath(QStringLiteral("img"))});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    const QImage back(dir.filePath(QStringLiteral("img-000.jpg")));
    ASSERT_FALSE(back.isNull());
    // Both samples lie 24 pixels from the colour edge at x 32, and the limits are loose, because
    // JPEG blurs edges and shifts colours slightly.
    const QColor left = back.pixelColor(8, 16);
    const QColor right = back.pixelColor(56, 16);
    EXPECT_LT(left.red(), 40);
    EXPECT_GT(left.blue(), 200);
    EXPECT_GT(right.red(), 230);
    EXPECT_GT(right.green(), 230);
    EXPECT_GT(right.blue(), 230);
}

TEST_F(PdfPicturesTest, NothingToDrawLeavesPageEmpty)
{
    // A null image and an empty byte array are accepted without an exception and leave no trace on
    // the page.
    DrawBitmapOnPdfPage(QImage(), pdf, page, QRect(10, 20, 100, 50), 842);
    DrawJpegOnPdfPage(QByteArray(), pdf, page, QRect(10, 20, 100, 50), 842);

    // A JPEG whose frame header says 0 pixels wide is loaded but not drawn.
    QByteArray zeroWidth = MakeJpeg(40, 20);
    // The frame header can't be at offset 0, where the start-of-image marker stands; -1 would mean
    // that it wasn't found.
    const qsizetype sof = zeroWidth.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    zeroWidth[sof + 7] = 0; // SOF0: marker, length(2), precision, height(2), width(2)
    zeroWidth[sof + 8] = 0;
    DrawJpegOnPdfPage(zeroWidth, pdf, page, QRect(10, 20, 100, 50), 842);

    const QString name = Save();
    // Neither a matrix nor an image call may reach the page content, even though the zero-width
    // JPEG was loaded.
    EXPECT_FALSE(bytes.contains(" cm\n")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains(" Do\n"));
    ExpectQpdfAccepts(name);
}

TEST_F(PdfPicturesTest, BadJpegRaisesAndDocumentStaysUsable)
{
    QByteArray broken = MakeJpeg(40, 20);
    broken[0] = 'X'; // no start-of-image marker
    EXPECT_THROW(DrawJpegOnPdfPage(broken, pdf, page, QRect(10, 20, 100, 50), 842), Exception);
    EXPECT_THROW(DrawJpegOnPdfPage(QByteArray("not a jpeg"), pdf, page, QRect(0, 0, 1, 1), 842),
                 Exception);
    // The call is repeated with try and catch because EXPECT_THROW discards the exception, and
    // here its message must name the library call that failed.
    try {
        DrawJpegOnPdfPage(broken, pdf, page, QRect(10, 20, 100, 50), 842);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains("HPDF_LoadJpegImageFromMem")) << e.what();
    }

    // The error was reported once; the next picture and the save work.
    DrawJpegOnPdfPage(MakeJpeg(8, 8), pdf, page, QRect(0, 0, 10, 10), 842);
    const QString name = Save();
    EXPECT_TRUE(bytes.contains("10 0 0 10 0 845 cm"));
    ExpectQpdfAccepts(name);
}

TEST_F(PdfPicturesTest, SaveToMissingFolderRaises)
{
    // The folders in the path don't exist and aren't created; the failed save surfaces as an
    // Exception.
    EXPECT_THROW(pdf.SaveToFile(dir.filePath(QStringLiteral("no/such/dir/out.pdf"))), Exception);
}
