/*
 * Puts a report's texts, lines, pictures and figures on one of two outputs, a QPainter device or a
 * libharu PDF page. Callers count from the top left corner with y downwards; the painter page
 * passes the coordinates on, while the PDF page subtracts y from its height because PDF counts
 * from the bottom. SelectFont leaves behind the face, size and symbol state that measuring and
 * drawing texts then use, so both constructors select a regular 10 point face to start with. The
 * functions at the end supply the font folder and the four file names for LoadFonts.
 */
#include "ReportPage.h"

#include <QBrush>
#include <QPainter>
#include <QPen>

#include "reports/columns/CellFormat.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/reports/PdfPictures.h"
#include "platform/Registry.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

// The dpi scales font sizes and line widths from points to pixels, so a value of zero or less is
// replaced by 96.
TPainterPage::TPainterPage(QPainter &painter, int mode, int dpi, const QString &family)
    : m_painter(painter), m_mode(mode), m_dpi(dpi > 0 ? dpi : 96), m_family(family)
{
    SelectFont(0, false, 10);
}

void TPainterPage::SelectFont(int face, bool symbol, double points)
{
    // The Symbol face's letters are drawn as the Greek letters they stand
    // for, in the report's own face.
    m_symbol = symbol;
    QFont font(m_family);
    // The size is set in pixels from m_dpi, not from a resolution Qt reads off the device: 10
    // points at 600 dpi give 83 pixels. Very small sizes stay at 1, as Qt does not accept a pixel
    // size of 0.
    font.setPixelSize(std::max(1, int(std::lround(points * m_dpi / 72.0))));
    font.setBold(face == 1 || face == 3);
    font.setItalic(face == 2 || face == 3);
    m_font = font;
    m_painter.setFont(m_font);
}

int TPainterPage::TextWidth(const QString &text)
{
    // Measured against the painter's own device and after the symbol conversion, the same way
    // DrawText draws, so that widths and drawn texts agree.
    return QFontMetrics(m_font, m_painter.device()).horizontalAdvance(m_symbol ? SymbolToUnicode(text) : text);
}

int TPainterPage::LineHeight()
{
    return QFontMetrics(m_font, m_painter.device()).height();
}

void TPainterPage::DrawText(int x, int y, const QString &text)
{
    // Painter() hands the same painter to reports that draw for themselves, so the font may have
    // changed since SelectFont.
    m_painter.setFont(m_font);
    // Qt places text by its baseline; adding the ascent turns the line top in y into that
    // baseline.
    m_painter.drawText(x, y + QFontMetrics(m_font, m_painter.device()).ascent(), m_symbol ? SymbolToUnicode(text) : text);
}

void TPainterPage::DrawPicture(const QRect &box, const QImage &image, const QByteArray &jpeg)
{
    QImage picture = image;
    // A ready image is preferred here and the JPEG bytes are decoded only without one. With
    // neither, the box stays empty.
    if (picture.isNull() && !jpeg.isEmpty())
        picture.loadFromData(jpeg, "JPEG");
    if (!picture.isNull())
        m_painter.drawImage(box, picture);
}

void TPainterPage::DrawLine(int x1, int y1, int x2, int y2)
{
    m_painter.drawLine(x1, y1, x2, y2);
}

void TBPage::FillPolygon(const QPolygon &points, const QColor &, bool)
{
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPoint &a = points[i];
        const QPoint &b = points[(i + 1) % points.size()];
        DrawLine(a.x(), a.y(), b.x(), b.y());
    }
}

void TBPage::DrawPolyline(const QPolygon &points, const QColor &, double)
{
    // Starting at 1 pairs each point with the one before it, so n points give n - 1 lines and the
    // ends stay open.
    for (qsizetype i = 1; i < points.size(); ++i)
        DrawLine(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y());
}

void TPainterPage::DrawPolyline(const QPolygon &points, const QColor &colour, double width)
{
    // The painter's state is put back afterwards, because DrawLine and DrawText use whatever pen
    // is set.
    m_painter.save();
    // The width comes in points: 1.5 points at 600 dpi become a pen of 12.5 pixels.
    m_painter.setPen(QPen(colour, width * m_dpi / 72.0));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPolyline(points);
    m_painter.restore();
}

void TPainterPage::FillPolygon(const QPolygon &points, const QColor &fill, bool hatched)
{
    m_painter.save();
    // Width 0 is Qt's cosmetic pen, an outline one pixel wide under any scaling.
    m_painter.setPen(QPen(Qt::black, 0));
    m_painter.setBrush(hatched ? QBrush(Qt::black, Qt::BDiagPattern) : QBrush(fill));
    m_painter.drawPolygon(points);
    m_painter.restore();
}

TPdfPage::Fonts TPdfPage::LoadFonts(TPdfDocument &pdf, const QString &folder)
{
    Fonts fonts;
    const QDir dir(folder);
    // The index is the face number SelectFont takes, so the order of PdfFontFiles decides which
    // file is bold or italic.
    for (int i = 0; i < 4; ++i) {
        const QString file = dir.filePath(PdfFontFiles()[size_t(i)]);
        // Checked before the library is called, so that the message can name the file.
        if (!QFileInfo::exists(file))
            throw Exception(Languages().TextOrKey(QStringLiteral("IDS_PDFFONTMISSING")) + QLatin1Char(' ') + file);
        const char *name = HPDF_LoadTTFontFromFile(pdf.Handle(), QFile::encodeName(file).constData(), HPDF_TRUE);
        pdf.Check("HPDF_LoadTTFontFromFile");
        if (!name)
            pdf.Check(HPDF_GetError(pdf.Handle()), "HPDF_LoadTTFontFromFile");
        fonts.Names[size_t(i)] = QByteArray(name);
    }
    return fonts;
}

// The page keeps references to the document and the fonts, so both must outlive it. pageHeight is
// in points and is what y is subtracted from.
TPdfPage::TPdfPage(TPdfDocument &pdf, const Fonts &fonts, HPDF_Page page, int pageHeight)
    : m_pdf(pdf), m_fonts(fonts), m_page(page), m_pageHeight(pageHeight)
{
    SelectFont(0, false, 10);
}

void TPdfPage::SelectFont(int face, bool symbol, double points)
{
    const double size = points > 0 ? points : 10;
    // The Symbol face's letters are drawn as the Greek letters they stand
    // for, in the embedded face, as on the other pages: the library's
    // built-in Symbol face is not embedded, so a reader without it shows
    // other letters or none.
    m_symbol = symbol;
    m_size = size;
    // The clamp keeps the index inside the four names. libharu accepts the UTF-8 encoder only on a
    // document where UTF encodings have been enabled.
    m_font = HPDF_GetFont(m_pdf.Handle(), m_fonts.Names[size_t(std::clamp(face, 0, 3))].constData(), "UTF-8");
    m_pdf.Check("HPDF_GetFont");
    if (!m_font)
        m_pdf.Check(HPDF_GetError(m_pdf.Handle()), "HPDF_GetFont");
    m_pdf.MendToUnicode(m_font);
    m_pdf.Check(HPDF_Page_SetFontAndSize(m_page, m_font, HPDF_REAL(size)), "HPDF_Page_SetFontAndSize");
    // The fraction is cut off: 10 points give a line of 12, 8 points give 9 instead of 9.6.
    m_lineHeight = int(1.2 * size);
}

QByteArray TPdfPage::Encoded(const QString &text) const
{
    // TextWidth and DrawText both go through here, so the bytes measured are the bytes drawn.
    return (m_symbol ? SymbolToUnicode(text) : text).toUtf8();
}

int TPdfPage::TextWidth(const QString &text)
{
    const QByteArray bytes = Encoded(text);
    // The result is rounded up with a tolerance of a thousandth: 42.3 becomes 43, but 42.0005
    // stays 42.
    const HPDF_REAL width = HPDF_Page_TextWidth(m_page, bytes.constData());
    m_pdf.Check("HPDF_Page_TextWidth");
    // Texts are placed on whole points: a width rounded down would put what
    // follows (the letter after a superscript, the value after its label)
    // into the text's last fraction of a point.
    return int(std::ceil(double(width) - 1e-3));
}

void TPdfPage::DrawText(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    const QByteArray bytes = Encoded(text);
    double ascent = HPDF_Font_GetAscent(m_font);
    // A face that reports no ascent borrows the regular face's, so its texts still hang from the
    // line top.
    if (ascent <= 0)
        if (HPDF_Font regular = HPDF_GetFont(m_pdf.Handle(), m_fonts.Names[0].constData(), "UTF-8"))
            ascent = HPDF_Font_GetAscent(regular);
    // libharu gives the ascent in thousandths of the font size: 891 at 10 points is 8.91. With a
    // page height of 842 and y = 100 the baseline lies at 733.09.
    ascent = ascent * m_size / 1000.0;
    // Each text gets a text object of its own and closes it, because libharu does not accept path
    // operators such as MoveTo inside one.
    m_pdf.Check(HPDF_Page_BeginText(m_page), "HPDF_Page_BeginText");
    m_pdf.Check(HPDF_Page_TextOut(m_page, HPDF_REAL(x), HPDF_REAL(m_pageHeight - y - ascent), bytes.constData()),
                "HPDF_Page_TextOut");
    m_pdf.Check(HPDF_Page_EndText(m_page), "HPDF_Page_EndText");
}

void TPdfPage::DrawPicture(const QRect &box, const QImage &image, const QByteArray &jpeg)
{
    // The pictures helpers draw 13 units above a plain flip.
    const QRect target = box.translated(0, 13);
    // The JPEG bytes come first here, the other way round from the painter page.
    if (!jpeg.isEmpty())
        DrawJpegOnPdfPage(jpeg, m_pdf, m_page, target, m_pageHeight);
    else if (!image.isNull())
        DrawBitmapOnPdfPage(image, m_pdf, m_page, target, m_pageHeight);
}

void TPdfPage::FillPolygon(const QPolygon &points, const QColor &fill, bool hatched)
{
    if (points.size() < 2)
        return;
    // PDF pages keep the colours: the hatching is a printer's stand-in.
    (void)hatched;
    // Width and colour are set before MoveTo, since libharu refuses to change them once a path has
    // begun.
    m_pdf.Check(HPDF_Page_SetLineWidth(m_page, 0.5f), "HPDF_Page_SetLineWidth");
    m_pdf.Check(HPDF_Page_SetRGBFill(m_page, HPDF_REAL(fill.redF()), HPDF_REAL(fill.greenF()), HPDF_REAL(fill.blueF())),
                "HPDF_Page_SetRGBFill");
    m_pdf.Check(HPDF_Page_MoveTo(m_page, HPDF_REAL(points[0].x()), HPDF_REAL(m_pageHeight - points[0].y())),
                "HPDF_Page_MoveTo");
    for (qsizetype i = 1; i < points.size(); ++i)
        m_pdf.Check(HPDF_Page_LineTo(m_page, HPDF_REAL(points[i].x()), HPDF_REAL(m_pageHeight - points[i].y())),
                    "HPDF_Page_LineTo");
    // Closing adds the edge back to the first point. The outline takes the current stroke colour,
    // which DrawPolyline sets back to black after use.
    m_pdf.Check(HPDF_Page_ClosePathFillStroke(m_page), "HPDF_Page_ClosePathFillStroke");
    // The text after it is black again.
    m_pdf.Check(HPDF_Page_SetRGBFill(m_page, 0, 0, 0), "HPDF_Page_SetRGBFill");
}

void TPdfPage::DrawPolyline(const QPolygon &points, const QColor &colour, double width)
{
    if (points.size() < 2)
        return;
    m_pdf.Check(HPDF_Page_SetLineWidth(m_page, HPDF_REAL(width)), "HPDF_Page_SetLineWidth");
    m_pdf.Check(HPDF_Page_SetRGBStroke(m_page, HPDF_REAL(colour.redF()), HPDF_REAL(colour.greenF()),
                                       HPDF_REAL(colour.blueF())),
                "HPDF_Page_SetRGBStroke");
    m_pdf.Check(HPDF_Page_MoveTo(m_page, HPDF_REAL(points[0].x()), HPDF_REAL(m_pageHeight - points[0].y())),
                "HPDF_Page_MoveTo");
    for (qsizetype i = 1; i < points.size(); ++i)
        m_pdf.Check(HPDF_Page_LineTo(m_page, HPDF_REAL(points[i].x()), HPDF_REAL(m_pageHeight - points[i].y())),
                    "HPDF_Page_LineTo");
    m_pdf.Check(HPDF_Page_Stroke(m_page), "HPDF_Page_Stroke");
    // The lines after it are black again.
    m_pdf.Check(HPDF_Page_SetRGBStroke(m_page, 0, 0, 0), "HPDF_Page_SetRGBStroke");
}

void TPdfPage::DrawLine(int x1, int y1, int x2, int y2)
{
    // Set for each line, because DrawPolyline leaves its own width on the page.
    m_pdf.Check(HPDF_Page_SetLineWidth(m_page, 0.5f), "HPDF_Page_SetLineWidth");
    m_pdf.Check(HPDF_Page_MoveTo(m_page, HPDF_REAL(x1), HPDF_REAL(m_pageHeight - y1)), "HPDF_Page_MoveTo");
    m_pdf.Check(HPDF_Page_LineTo(m_page, HPDF_REAL(x2), HPDF_REAL(m_pageHeight - y2)), "HPDF_Page_LineTo");
    m_pdf.Check(HPDF_Page_Stroke(m_page), "HPDF_Page_Stroke");
}

namespace {

const QString FontsKey = QStringLiteral("Fonts");
const QString FontFolderValue = QStringLiteral("PdfFontFolder");

} // namespace

QString PdfFontFolder()
{
    TRegistry registry;
    // A missing or empty setting falls through to the system folder.
    if (OpenProductRegistryKey(registry) && registry.OpenKey(FontsKey, false))
        if (const auto folder = registry.ReadString(FontFolderValue); folder && !folder->isEmpty())
            return *folder;
    return QStringLiteral("/usr/share/fonts/truetype/liberation");
}

// Storing an empty folder makes PdfFontFolder return its default again.
void SetPdfFontFolder(const QString &folder)
{
    TRegistry registry;
    if (OpenProductRegistryKey(registry) && registry.OpenKey(FontsKey, true))
        registry.WriteString(FontFolderValue, folder);
}

const std::array<QString, 4> &PdfFontFiles()
{
    // Static, so the returned reference stays valid after the call.
    static const std::array<QString, 4> files{
        QStringLiteral("LiberationSerif-Regular.ttf"), QStringLiteral("LiberationSerif-Bold.ttf"),
        QStringLiteral("LiberationSerif-Italic.ttf"), QStringLiteral("LiberationSerif-BoldItalic.ttf")};
    return files;
}
