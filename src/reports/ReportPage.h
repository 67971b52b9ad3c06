#pragma once

#include "core/reports/PdfDocument.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <array>
#include <memory>

class QPainter;

// A rectangle as the reports lay out: Right and Bottom are the edges
// themselves (width = Right - Left).
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
};

// The output page that the RTF renderer, the table drawing and the pictures
// of a report write to. Coordinates are output units from the page's top
// left corner, y downwards: printer or picture pixels on a painter page, PDF
// points on a PDF page.
class TBPage {
public:
    // 1 printer, 2 preview picture, 3 PDF page.
    enum Mode { NoOutput = 0, PrinterOutput = 1, PictureOutput = 2, PdfOutput = 3 };

    virtual ~TBPage() = default;
    virtual int OutputMode() const = 0;
    virtual int PixelsPerInch() const = 0;

    // face 0 regular, 1 bold, 2 italic, 3 bold italic; symbol the Symbol
    // face. The size is in points.
    virtual void SelectFont(int face, bool symbol, double points) = 0;
    virtual int TextWidth(const QString &text) = 0;
    // The height of a line of the selected font.
    virtual int LineHeight() = 0;
    // Draws the text with its line top at y.
    virtual void DrawText(int x, int y, const QString &text) = 0;
    // A picture stretched into the box: the JPEG bytes when given (a PDF
    // page embeds them as they are), else the image.
    virtual void DrawPicture(const QRect &box, const QImage &image, const QByteArray &jpeg) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    // A closed polygon filled with the colour and outlined in black; hatched
    // draws black diagonal hatching in place of the fill (the figures of a
    // black-and-white printout).
    // A page without fills of its own draws the outline.
    virtual void FillPolygon(const QPolygon &points, const QColor &fill, bool hatched);
    // An open line through the points, in a colour and a width in points.
    // A page without colours of its own draws it in plain lines.
    virtual void DrawPolyline(const QPolygon &points, const QColor &colour, double width);
};

// A page drawn with a painter: the printer's page or a preview picture.
class TPainterPage : public TBPage {
public:
    // The painter must outlive the page; dpi is the device's resolution.
    TPainterPage(QPainter &painter, int mode, int dpi, const QString &family);

    int OutputMode() const override { return m_mode; }
    int PixelsPerInch() const override { return m_dpi; }
    void SelectFont(int face, bool symbol, double points) override;
    int TextWidth(const QString &text) override;
    int LineHeight() override;
    void DrawText(int x, int y, const QString &text) override;
    void DrawPicture(const QRect &box, const QImage &image, const QByteArray &jpeg) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void FillPolygon(const QPolygon &points, const QColor &fill, bool hatched) override;
    void DrawPolyline(const QPolygon &points, const QColor &colour, double width) override;
    // For reports that draw figures of their own on the page.
    QPainter &Painter() { return m_painter; }

private:
    QPainter &m_painter;
    int m_mode;
    int m_dpi;
    QString m_family;
    QFont m_font;
    bool m_symbol = false;
};

// A page of a PDF document. The four text faces are TrueType files embedded
// with UTF-8 encoding; the Symbol face's letters are set in them as the
// Greek letters they stand for, so no face is left unembedded. Every
// status the library returns is checked: a failure raises Exception.
class TPdfPage : public TBPage {
public:
    // The four faces of the document, loaded once per document from the
    // font folder.
    struct Fonts {
        std::array<QByteArray, 4> Names;
    };
    static Fonts LoadFonts(TPdfDocument &pdf, const QString &folder);

    TPdfPage(TPdfDocument &pdf, const Fonts &fonts, HPDF_Page page, int pageHeight);

    int OutputMode() const override { return PdfOutput; }
    int PixelsPerInch() const override { return 72; }
    void SelectFont(int face, bool symbol, double points) override;
    int TextWidth(const QString &text) override;
    int LineHeight() override { return m_lineHeight; }
    void DrawText(int x, int y, const QString &text) override;
    void DrawPicture(const QRect &box, const QImage &image, const QByteArray &jpeg) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void FillPolygon(const QPolygon &points, const QColor &fill, bool hatched) override;
    void DrawPolyline(const QPolygon &points, const QColor &colour, double width) override;

    HPDF_Page Handle() const { return m_page; }

private:
    QByteArray Encoded(const QString &text) const;

    TPdfDocument &m_pdf;
    const Fonts &m_fonts;
    HPDF_Page m_page;
    int m_pageHeight;
    HPDF_Font m_font = nullptr;
    bool m_symbol = false;
    double m_size = 10;
    int m_lineHeight = 12;
};

// Superscripts and subscripts are drawn smaller than their text, but never
// under MinimumScriptPoints (nor above the text's own size): indices of small
// table and detail text stay legible on paper.
constexpr double MinimumScriptPoints = 5.5;
inline double ScriptFontPoints(double textPoints, double factor)
{
    const double scaled = textPoints * factor;
    const double floor = textPoints < MinimumScriptPoints ? textPoints : MinimumScriptPoints;
    return scaled < floor ? floor : scaled;
}

// The folder holding the TrueType files of PDF reports: the setting
// "PdfFontFolder" of the product's "Fonts" key, else the Liberation fonts'
// folder of the system.
QString PdfFontFolder();
void SetPdfFontFolder(const QString &folder);
// The four files, regular, bold, italic and bold italic.
const std::array<QString, 4> &PdfFontFiles();
