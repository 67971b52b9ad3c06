#include "PdfPictures.h"

#include "core/Exception.h"
#include "core/Languages.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace {

constexpr int kJpegQuality = 90;

HPDF_Image LoadJpeg(TPdfDocument &pdf, const QByteArray &jpeg)
{
    HPDF_Image image = HPDF_LoadJpegImageFromMem(
        pdf.Handle(), reinterpret_cast<const HPDF_BYTE *>(jpeg.constData()), HPDF_UINT(jpeg.size()));
    pdf.Check(image ? HPDF_OK : HPDF_INVALID_JPEG_DATA, "HPDF_LoadJpegImageFromMem");
    return image;
}

void Draw(TPdfDocument &pdf, HPDF_Page page, HPDF_Image image, const QRect &rect, qint32 pageHeight)
{
    const float left = float(rect.x());
    const float bottom = float(rect.y()) + float(rect.height());
    const HPDF_STATUS status = HPDF_Page_DrawImage(page, image, left, float(pageHeight) + 13.0f - bottom,
                                                   float(rect.width()), float(rect.height()));
    pdf.Check(status, "HPDF_Page_DrawImage (PDFBitmap)");
}

} // namespace

void DrawBitmapOnPdfPage(const QImage &bitmap, TPdfDocument &pdf, HPDF_Page page, const QRect &rect,
                         qint32 pageHeight)
{
    if (bitmap.isNull())
        return;
    QImage flat = bitmap;
    if (bitmap.hasAlphaChannel()) {
        // JPEG has no transparency: put the picture on the white of the page.
        flat = QImage(bitmap.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, bitmap);
    }
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(kJpegQuality);
        if (!writer.write(flat))
            throw Exception(Languages().TextOrKey(QStringLiteral("IDS_PDFJPEGERROR")) + QLatin1Char(' ') +
                            writer.errorString());
    }
    Draw(pdf, page, LoadJpeg(pdf, jpeg), rect, pageHeight);
}

void DrawJpegOnPdfPage(const QByteArray &jpeg, TPdfDocument &pdf, HPDF_Page page, const QRect &rect,
                       qint32 pageHeight)
{
    if (jpeg.isEmpty())
        return;
    HPDF_Image image = LoadJpeg(pdf, jpeg);
    if (HPDF_Image_GetWidth(image) == 0 || HPDF_Image_GetHeight(image) == 0)
        return;
    Draw(pdf, page, image, rect, pageHeight);
}
