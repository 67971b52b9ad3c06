#pragma once

// Drawing of a grid thermal-bridge model: its areas filled with their
// hatches, and by the paint options rulers, the dashed grid, edges, the
// highlighted items, the points being drawn and a legend. A model position
// (x, y) in mm is drawn at (trunc(scale x + ox), trunc(scale y + oy)), scale
// in pixels per mm. Drawing uses the computed fields: run
// TGridModel::Calculate first (the fitted variants run it themselves).
//
// Everything draws on a TGridCanvas; the QPainter overloads wrap the painter
// in one, so the editor and the catalogue draw on a widget or an image, and
// a report can give a canvas of its own (a PDF page draws vector paths).

#include "model/fabric/thermalbridge/GridModel.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <optional>
#include <set>

class QPainter;

// What Paint draws beside the areas, which it always draws. The selected
// index of Paint means what the comment says.
enum class PaintOptionsValues : int {
    Nothing = 0,              // nothing highlighted
    ColumnRuler = 1,          // ruler of the vertical grid lines; selected: a column of xDistances
    RowRuler = 2,             // ruler of the horizontal grid lines; selected: a row of yDistances
    AreaOutline = 3,          // selected: an index into Areas
    BorderConditionEdges = 4, // thick; selected: an index into BorderConditions
    USection = 5,             // selected: an index into UValues
    Edge = 6,                 // thick; selected: an index into Edges
    AllEdges = 7,
    Grid = 8,                 // dashed, only when both distance lists hold values
    DrawnPoints = 9,          // DrawnGridPoints(), red
    DrawingBorderCondition = 10, // a border condition is being drawn; nothing of its own
    SelectedUSection = 11,    // as USection, only when selected is 0 or more
    Legend = 12,              // the distinct materials, alternating left and right
};
using PaintOptions = std::set<PaintOptionsValues>;

// The pen, brush and text operations the model drawing needs, in output
// units (pixels on a painter).
class TGridCanvas {
public:
    virtual ~TGridCanvas() = default;

    virtual QColor PenColour() const = 0;
    virtual void SetPenColour(const QColor &colour) = 0;
    virtual void SetPenWidth(int width) = 0;
    virtual void SetPenDashed(bool dashed) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    // Fills the polygon (even-odd rule) with the hatch tile repeated from
    // the canvas origin.
    virtual void FillHatch(const QPolygon &region, const QString &code) = 0;
    // Fills the rectangle with the hatch tile.
    virtual void FillHatchRect(const QRect &box, const QString &code) = 0;
    virtual int TextWidth(const QString &text) = 0;
    // The height of the text "X" in the canvas's font.
    virtual int TextHeight() = 0;
    // Draws the text with its top-left corner at (x, y).
    virtual void DrawText(int x, int y, const QString &text) = 0;
};

// A canvas on a painter; the painter's pen colour and font are the
// starting ones. tileScale device pixels draw one pixel of a hatch tile (a
// printer's page draws the tiles as large as the screen does).
class TPainterGridCanvas : public TGridCanvas {
public:
    explicit TPainterGridCanvas(QPainter &painter, double tileScale = 1);

    QColor PenColour() const override;
    void SetPenColour(const QColor &colour) override;
    void SetPenWidth(int width) override;
    void SetPenDashed(bool dashed) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void FillHatch(const QPolygon &region, const QString &code) override;
    void FillHatchRect(const QRect &box, const QString &code) override;
    int TextWidth(const QString &text) override;
    int TextHeight() override;
    void DrawText(int x, int y, const QString &text) override;

private:
    QBrush Brush(const QString &code) const;

    QPainter &m_painter;
    double m_tileScale = 1;
};

// The hatch pictures "TB_" + code of GridHatchCodes(): small tiles that
// repeat. A code without a picture gives a null pixmap and Qt::NoBrush.
QPixmap GridHatchPixmap(const QString &code);
QBrush GridHatchBrush(const QString &code);
// A swatch of the hatch for a palette or a list image: the tile repeated
// over the size, framed in grey; a code without a picture gives the frame
// on white.
QPixmap GridHatchSwatch(const QString &code, const QSize &size);
// The tile itself (8 x 8 pixels); null when the code has no picture. A
// canvas without pattern brushes draws its pixels itself. Loaded once, on the
// user-interface thread like all drawing.
QImage GridHatchTile(const QString &code);

// The drawing of the model's records.
// The drawn polygon of the area; none below 3 coordinates.
std::optional<QPolygon> GetRegion(const TGMArea &area, double scale, int ox, int oy);
void FillHatch(TGridCanvas &canvas, const TGMArea &area, double scale, int ox, int oy);
// The closed polygon in the current pen colour, width 2, and a red cross on
// every vertex.
void DrawOutline(TGridCanvas &canvas, const TGMArea &area, double scale, int ox, int oy);
// A hatch box 1.5 size square and the text "name, conductivity W/mK" 2 size
// beside it; right-aligned, the box ends at x and the text 2 size left of x.
void DrawLegendEntry(TGridCanvas &canvas, const TGMArea &area, int x, int y, int size, bool rightAligned);
void DrawULayer(TGridCanvas &canvas, const TGMULayer &layer, double scale, int ox, int oy,
                const std::vector<TGMEdge> &edges);
void DrawUSection(TGridCanvas &canvas, const TGMU &section, double scale, int ox, int oy,
                  const std::vector<TGMEdge> &edges);

// The whole model: x0, y0 the pixel of model point (0, 0); legendOffset the
// distance of the legend's right-hand column. An index outside its list
// draws nothing for its option.
void Paint(TGridCanvas &canvas, const TGridModel &model, double scale, int x0, int y0, const PaintOptions &options,
           qint16 selected, int legendOffset);
void Paint(QPainter &painter, const TGridModel &model, double scale, int x0, int y0, const PaintOptions &options,
           qint16 selected, int legendOffset);

// The model and its legend as large as fits into rect (a copy of the model
// is calculated); the height used, 0 when nothing was painted.
int PaintFitted(TGridCanvas &canvas, const TGridModel &model, const QRect &rect);
int PaintFitted(QPainter &painter, const TGridModel &model, const QRect &rect);
// The height PaintFitted needs at that width, in the units of width: the
// model at the full width and 4 units a legend row, at most maxHeight;
// defaultHeight when the model does not calculate.
int GetFittedHeight(const TGridModel &model, int width, int defaultHeight, int maxHeight);
// The number of legend rows: areas that repeat no earlier area's material.
int DistinctMaterialCount(const TGridModel &model);

// The first area in list order whose drawn polygon holds the pixel; -1 when
// none.
qint16 AreaAt(const TGridModel &model, double scale, int x0, int y0, int x, int y);
