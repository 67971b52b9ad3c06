#include "GridModelFigure.h"

#include "model/fabric/thermalbridge/reports/GridModelPainter.h"
#include "reports/Report.h"
#include "reports/ReportPage.h"

#include "core/Exception.h"

#include <QHash>
#include <QPainter>

#include <cmath>

namespace {

void CheckGridPdf(HPDF_STATUS status, const char *call)
{
    if (status != HPDF_OK)
        throw Exception(QStringLiteral("%1: 0x%2").arg(QString::fromLatin1(call)).arg(qulonglong(status), 0, 16));
}

// A tile pixel on paper: the size of a screen pixel (1/96 inch), so the
// hatches look on paper as they do on screen.
constexpr double GridTileDpi = 96;

// The canvas of a PDF page. Its units are tenths of a point, so the model's
// corners keep their places; the hatch tiles are drawn as rectangles of
// their pixels inside the area's clipping path, so the file holds vector
// paths only.
class TPdfGridCanvas : public TGridCanvas {
public:
    static constexpr double UnitsPerPoint = 10;

    explicit TPdfGridCanvas(TPdfPage &page) : m_page(page), m_handle(page.Handle())
    {
        m_height = HPDF_Page_GetHeight(m_handle);
    }

    QColor PenColour() const override { return m_colour; }
    void SetPenColour(const QColor &colour) override { m_colour = colour; }
    void SetPenWidth(int width) override { m_width = width; }
    void SetPenDashed(bool dashed) override { m_dashed = dashed; }

    void DrawLine(int x1, int y1, int x2, int y2) override
    {
        CheckGridPdf(HPDF_Page_GSave(m_handle), "HPDF_Page_GSave");
        // A pixel of pen width is a fine line of 0.4 pt.
        CheckGridPdf(HPDF_Page_SetLineWidth(m_handle, HPDF_REAL(0.4 * std::max(1, m_width))), "HPDF_Page_SetLineWidth");
        CheckGridPdf(HPDF_Page_SetRGBStroke(m_handle, HPDF_REAL(m_colour.redF()), HPDF_REAL(m_colour.greenF()),
                                        HPDF_REAL(m_colour.blueF())),
                 "HPDF_Page_SetRGBStroke");
        const HPDF_UINT16 dash[2] = {3, 2};
        CheckGridPdf(HPDF_Page_SetDash(m_handle, m_dashed ? dash : nullptr, m_dashed ? 2 : 0, 0), "HPDF_Page_SetDash");
        CheckGridPdf(HPDF_Page_MoveTo(m_handle, X(x1), Y(y1)), "HPDF_Page_MoveTo");
        CheckGridPdf(HPDF_Page_LineTo(m_handle, X(x2), Y(y2)), "HPDF_Page_LineTo");
        CheckGridPdf(HPDF_Page_Stroke(m_handle), "HPDF_Page_Stroke");
        CheckGridPdf(HPDF_Page_GRestore(m_handle), "HPDF_Page_GRestore");
    }

    void FillHatch(const QPolygon &region, const QString &code) override
    {
        const QImage tile = GridHatchTile(code);
        if (tile.isNull() || region.size() < 3)
            return;
        CheckGridPdf(HPDF_Page_GSave(m_handle), "HPDF_Page_GSave");
        CheckGridPdf(HPDF_Page_MoveTo(m_handle, X(region[0].x()), Y(region[0].y())), "HPDF_Page_MoveTo");
        for (qsizetype i = 1; i < region.size(); ++i)
            CheckGridPdf(HPDF_Page_LineTo(m_handle, X(region[i].x()), Y(region[i].y())), "HPDF_Page_LineTo");
        CheckGridPdf(HPDF_Page_ClosePath(m_handle), "HPDF_Page_ClosePath");
        CheckGridPdf(HPDF_Page_Eoclip(m_handle), "HPDF_Page_Eoclip");
        CheckGridPdf(HPDF_Page_EndPath(m_handle), "HPDF_Page_EndPath");
        FillTiles(region.boundingRect(), tile);
        CheckGridPdf(HPDF_Page_GRestore(m_handle), "HPDF_Page_GRestore");
    }

    void FillHatchRect(const QRect &box, const QString &code) override
    {
        const QImage tile = GridHatchTile(code);
        if (tile.isNull() || box.isEmpty())
            return;
        CheckGridPdf(HPDF_Page_GSave(m_handle), "HPDF_Page_GSave");
        const QRectF r = Points(box);
        CheckGridPdf(HPDF_Page_Rectangle(m_handle, HPDF_REAL(r.left()), HPDF_REAL(r.top()), HPDF_REAL(r.width()),
                                     HPDF_REAL(r.height())),
                 "HPDF_Page_Rectangle");
        CheckGridPdf(HPDF_Page_Clip(m_handle), "HPDF_Page_Clip");
        CheckGridPdf(HPDF_Page_EndPath(m_handle), "HPDF_Page_EndPath");
        FillTiles(box, tile);
        CheckGridPdf(HPDF_Page_GRestore(m_handle), "HPDF_Page_GRestore");
    }

    int TextWidth(const QString &text) override { return int(std::lround(m_page.TextWidth(text) * UnitsPerPoint)); }
    int TextHeight() override { return int(std::lround(m_page.LineHeight() * UnitsPerPoint)); }
    void DrawText(int x, int y, const QString &text) override
    {
        m_page.DrawText(int(std::lround(x / UnitsPerPoint)), int(std::lround(y / UnitsPerPoint)), text);
    }

private:
    HPDF_REAL X(int x) const { return HPDF_REAL(x / UnitsPerPoint); }
    HPDF_REAL Y(int y) const { return HPDF_REAL(m_height - y / UnitsPerPoint); }
    // A box in canvas units as a PDF rectangle (bottom-left origin).
    QRectF Points(const QRect &box) const
    {
        const double left = box.left() / UnitsPerPoint;
        const double top = box.top() / UnitsPerPoint;
        const double w = (box.width()) / UnitsPerPoint;
        const double h = (box.height()) / UnitsPerPoint;
        return QRectF(left, m_height - top - h, w, h);
    }

    void SetFill(QRgb rgb)
    {
        CheckGridPdf(HPDF_Page_SetRGBFill(m_handle, HPDF_REAL(qRed(rgb) / 255.0), HPDF_REAL(qGreen(rgb) / 255.0),
                                      HPDF_REAL(qBlue(rgb) / 255.0)),
                 "HPDF_Page_SetRGBFill");
    }

    void AddRect(double left, double top, double w, double h)
    {
        CheckGridPdf(HPDF_Page_Rectangle(m_handle, HPDF_REAL(left), HPDF_REAL(m_height - top - h), HPDF_REAL(w),
                                     HPDF_REAL(h)),
                 "HPDF_Page_Rectangle");
    }

    // The tile repeated from the page origin over the box (canvas units):
    // the tile's commonest colour as one rectangle, then for every other
    // colour the runs of its pixels in each tile row, a row of one colour
    // across the whole box at once.
    void FillTiles(const QRect &box, const QImage &tile)
    {
        const double pixel = 72.0 / GridTileDpi; // points
        const double left = box.left() / UnitsPerPoint;
        const double top = box.top() / UnitsPerPoint;
        const double right = (box.left() + box.width()) / UnitsPerPoint;
        const double bottom = (box.top() + box.height()) / UnitsPerPoint;
        const int tw = tile.width();
        const int th = tile.height();
        QHash<QRgb, int> counts;
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x)
                ++counts[tile.pixel(x, y) | 0xff000000u];
        QRgb background = 0;
        int most = -1;
        for (auto it = counts.begin(); it != counts.end(); ++it)
            if (it.value() > most || (it.value() == most && it.key() < background)) {
                background = it.key();
                most = it.value();
            }
        SetFill(background);
        AddRect(left, top, right - left, bottom - top);
        CheckGridPdf(HPDF_Page_Fill(m_handle), "HPDF_Page_Fill");

        const double period = tw * pixel;
        const double periodY = th * pixel;
        const long firstX = long(std::floor(left / period));
        const long lastX = long(std::floor(right / period));
        const long firstY = long(std::floor(top / periodY));
        const long lastY = long(std::floor(bottom / periodY));
        for (auto it = counts.begin(); it != counts.end(); ++it) {
            const QRgb colour = it.key();
            if (colour == background)
                continue;
            SetFill(colour);
            for (long ty = firstY; ty <= lastY; ++ty) {
                for (int row = 0; row < th; ++row) {
                    const double y = ty * periodY + row * pixel;
                    if (y + pixel <= top || y >= bottom)
                        continue;
                    bool whole = true;
                    for (int x = 0; x < tw; ++x)
                        whole = whole && (tile.pixel(x, row) | 0xff000000u) == colour;
                    if (whole) {
                        AddRect(left, y, right - left, pixel);
                        continue;
                    }
                    for (long tx = firstX; tx <= lastX; ++tx) {
                        for (int x = 0; x < tw;) {
                            if ((tile.pixel(x, row) | 0xff000000u) != colour) {
                                ++x;
                                continue;
                            }
                            int end = x;
                            while (end < tw && (tile.pixel(end, row) | 0xff000000u) == colour)
                                ++end;
                            const double x0 = tx * period + x * pixel;
                            const double x1 = tx * period + end * pixel;
                            if (x1 > left && x0 < right)
                                AddRect(x0, y, x1 - x0, pixel);
                            x = end;
                        }
                    }
                }
            }
            CheckGridPdf(HPDF_Page_Fill(m_handle), "HPDF_Page_Fill");
        }
    }

    TPdfPage &m_page;
    HPDF_Page m_handle;
    double m_height = 0;
    QColor m_colour = Qt::black;
    int m_width = 1;
    bool m_dashed = false;
};

} // namespace

int PaintGridModelFigure(TBPage &page, const TGridModel &model, const QRect &box)
{
    page.SelectFont(0, false, GridModelLegendPoints);
    int used = 0;
    if (auto *pdf = dynamic_cast<TPdfPage *>(&page)) {
        TPdfGridCanvas canvas(*pdf);
        const double u = TPdfGridCanvas::UnitsPerPoint;
        const QRect scaled(int(std::lround(box.x() * u)), int(std::lround(box.y() * u)),
                           int(std::lround(box.width() * u)), int(std::lround(box.height() * u)));
        used = int(std::lround(PaintFitted(canvas, model, scaled) / u));
    } else if (auto *painted = dynamic_cast<TPainterPage *>(&page)) {
        QPainter &painter = painted->Painter();
        painter.save();
        TPainterGridCanvas canvas(painter, std::max(1.0, std::round(page.PixelsPerInch() / GridTileDpi)));
        used = PaintFitted(canvas, model, box);
        painter.restore();
    }
    page.SelectFont(0, false, 10);
    return used;
}

QByteArray GridModelPicturePng(const TGridModel &model, double widthMM, double heightMM, int dpi,
                               double *usedHeightMM)
{
    if (usedHeightMM)
        *usedHeightMM = 0;
    const QSize size(int(std::lround(widthMM * dpi / 25.4)), int(std::lround(heightMM * dpi / 25.4)));
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    int used = 0;
    {
        QPainter painter(&image);
        TPainterPage page(painter, TBPage::PictureOutput, dpi, QStringLiteral("Liberation Serif"));
        used = PaintGridModelFigure(page, model, QRect(QPoint(0, 0), size));
    }
    if (used <= 0)
        return {};
    used = std::min(used, size.height());
    if (usedHeightMM)
        *usedHeightMM = used * 25.4 / dpi;
    return PngBytes(image.copy(0, 0, size.width(), used));
}
