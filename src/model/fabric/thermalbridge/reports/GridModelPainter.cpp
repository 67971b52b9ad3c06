/*
 * Turns a calculated grid model into line, fill and text calls on a canvas. Paint fills the areas
 * first and then adds the requested options in a fixed order, so later ones lie over earlier ones.
 * PaintFitted calculates a copy of the model, finds the scale that leaves room for the legend and
 * hands both to Paint. AreaAt tests the same GetRegion polygons that FillHatch fills, so a hit
 * matches the picture when scale and origin are equal. Helpers that thicken the pen set it back to
 * 1, not to the width they found.
 */
#include "GridModelPainter.h"

#include "reports/columns/CellFormat.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Pixel coordinates are truncated towards zero, as the model's pictures
// always were.
int Pixel(double value)
{
    // Converting a non-finite or too large double to int is undefined, so the former becomes 0 and
    // the latter is clamped. Half the int range leaves callers room to add small offsets, such as
    // the 3-pixel arms of a cross.
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(std::trunc(value), double(std::numeric_limits<int>::min() / 2),
                          double(std::numeric_limits<int>::max() / 2)));
}

QPoint Drawn(const TGMFloatPoint &p, double scale, int ox, int oy)
{
    // The origin is added before truncating: x = -1 at scale 0.5 with ox = 10 gives 9.5 and so
    // pixel 9, where truncating first would give 10.
    return QPoint(Pixel(scale * double(p.x) + ox), Pixel(scale * double(p.y) + oy));
}

QString LegendNumber(double value)
{
    return FormatUserFloat(value, 0, 4, 0);
}

template <typename T> bool ValidIndex(const std::vector<T> &list, int index)
{
    // Indices come straight from the model's records and the selection, so -1 or one past the end
    // is turned away here before it reaches a list.
    return index >= 0 && size_t(index) < list.size();
}

void DrawEdge(TGridCanvas &canvas, const TGMEdge &edge, double scale, int ox, int oy)
{
    const QPoint a = Drawn(edge.FromPosition, scale, ox, oy);
    const QPoint b = Drawn(edge.ToPosition, scale, ox, oy);
    canvas.DrawLine(a.x(), a.y(), b.x(), b.y());
}

// Running sums of the distances (cm), from 0: the grid lines' positions.
std::vector<double> GridLines(const std::vector<float> &distances)
{
    // n distances give n + 1 lines, {2, 3} giving 0, 2, 5. The list is never empty, so callers may
    // use back() without a test.
    std::vector<double> out{0.0};
    for (float d : distances)
        out.push_back(out.back() + double(d));
    return out;
}

// The ruler of the vertical grid lines: each line from the top of the canvas
// down to the model's topmost point on it (the bottom of the grid when it
// holds none); the selected column gets a thick bar.
void PaintColumnRuler(TGridCanvas &canvas, const TGridModel &model, double scale, int x0, int y0, int selected)
{
    const std::vector<double> columns = GridLines(model.xDistances);
    const std::vector<double> rows = GridLines(model.yDistances);
    for (size_t c = 0; c < columns.size(); ++c) {
        int top = int(rows.size()) - 1;
        for (const TGMPoint &p : model.Points)
            if (p.x == int(c) && p.y >= 0)
                top = std::min(top, int(p.y));
        const double t = rows[size_t(std::clamp(top, 0, int(rows.size()) - 1))];
        // Distances are in cm and the scale is in pixels per mm, hence the factor 10: a line at 25
        // cm with scale 0.5 and x0 = 40 lands on pixel 165.
        const int x = Pixel(x0 + columns[c] * 10 * scale);
        canvas.DrawLine(x, 0, x, Pixel(y0 + t * 10 * scale));
        // There is one line more than there are columns; the size test keeps the last line from
        // reading a distance that does not exist.
        if (int(c) == selected && c < model.xDistances.size()) {
            canvas.SetPenWidth(3);
            canvas.DrawLine(x, y0 / 4, Pixel(x + double(model.xDistances[c]) * 10 * scale), y0 / 4);
            canvas.SetPenWidth(1);
        }
    }
}

// The column ruler with the axes exchanged: each line runs from the left edge of the canvas to the
// model's leftmost point on it, or to the right end of the grid when it holds none. The bar of the
// selected row stands at a quarter of the left margin x0.
void PaintRowRuler(TGridCanvas &canvas, const TGridModel &model, double scale, int x0, int y0, int selected)
{
    const std::vector<double> columns = GridLines(model.xDistances);
    const std::vector<double> rows = GridLines(model.yDistances);
    for (size_t r = 0; r < rows.size(); ++r) {
        int left = int(columns.size()) - 1;
        for (const TGMPoint &p : model.Points)
            if (p.y == int(r) && p.x >= 0)
                left = std::min(left, int(p.x));
        const double l = columns[size_t(std::clamp(left, 0, int(columns.size()) - 1))];
        const int y = Pixel(y0 + rows[r] * 10 * scale);
        canvas.DrawLine(0, y, Pixel(x0 + l * 10 * scale), y);
        if (int(r) == selected && r < model.yDistances.size()) {
            canvas.SetPenWidth(3);
            canvas.DrawLine(x0 / 4, y, x0 / 4, Pixel(y + double(model.yDistances[r]) * 10 * scale));
            canvas.SetPenWidth(1);
        }
    }
}

void PaintGrid(TGridCanvas &canvas, const TGridModel &model, double scale, int x0, int y0)
{
    const std::vector<double> columns = GridLines(model.xDistances);
    const std::vector<double> rows = GridLines(model.yDistances);
    const int bottom = Pixel(y0 + rows.back() * 10 * scale);
    const int right = Pixel(x0 + columns.back() * 10 * scale);
    canvas.SetPenDashed(true);
    for (double c : columns) {
        const int x = Pixel(x0 + c * 10 * scale);
        canvas.DrawLine(x, y0, x, bottom);
    }
    for (double r : rows) {
        const int y = Pixel(y0 + r * 10 * scale);
        canvas.DrawLine(x0, y, right, y);
    }
    // The canvas keeps its pen style between calls, so without this the edges and outlines painted
    // later would be dashed too.
    canvas.SetPenDashed(false);
}

void PaintDrawnPoints(TGridCanvas &canvas, const TGridModel &model, double scale, int x0, int y0)
{
    const QColor previous = canvas.PenColour();
    canvas.SetPenWidth(3);
    canvas.SetPenColour(Qt::red);
    // These sums are in mm, unlike those of GridLines, because Drawn applies the scale without a
    // factor of 10.
    std::vector<float> columns{0.0f}, rows{0.0f};
    for (float d : model.xDistances)
        columns.push_back(columns.back() + d * 10);
    for (float d : model.yDistances)
        rows.push_back(rows.back() + d * 10);
    bool first = true;
    QPoint last;
    for (TGMPoint p : DrawnGridPoints()) {
        // A point off the grid (the grid changed under the drawing) has no
        // position to draw at.
        if (!p.CalculatePosition(columns, rows))
            continue;
        const QPoint q = Drawn(p.Position, scale, x0, y0);
        canvas.DrawLine(q.x() - 3, q.y() - 3, q.x() + 3, q.y() + 3);
        canvas.DrawLine(q.x() + 3, q.y() - 3, q.x() - 3, q.y() + 3);
        // A skipped point does not change last, so the line bridges it and joins the points drawn
        // before and after it.
        if (!first)
            canvas.DrawLine(last.x(), last.y(), q.x(), q.y());
        last = q;
        first = false;
    }
    canvas.SetPenWidth(1);
    canvas.SetPenColour(previous);
}

// The areas of the legend: each that repeats no earlier area's material.
std::vector<const TGMArea *> LegendAreas(const TGridModel &model)
{
    // The pointers refer into model.Areas, so the result must not outlive the model or a change to
    // that list.
    std::vector<const TGMArea *> out;
    for (const TGMArea &area : model.Areas)
        if (std::none_of(out.begin(), out.end(), [&](const TGMArea *a) { return a->SameMaterial(area); }))
            out.push_back(&area);
    return out;
}

void PaintLegend(TGridCanvas &canvas, const TGridModel &model, double scale, int x0, int y0, int legendOffset)
{
    // A text height of 18 gives size 8 and a hatch box 12 high; the lower limit of 1 keeps a box
    // with a tiny font.
    const int h = canvas.TextHeight();
    // The hatch box is 1.5 size high: two thirds of a text row.
    const int size = std::max(1, h * 4 / 9);
    int y = Pixel(double(model.Extent.y) * scale + y0 + h);
    int n = 0;
    for (const TGMArea *area : LegendAreas(model)) {
        if (n % 2 == 0)
            DrawLegendEntry(canvas, *area, x0, y, size, false);
        else
            DrawLegendEntry(canvas, *area, x0 + legendOffset, y, size, true);
        // Every entry moves down a row, the right-hand ones included, so left and right texts
        // never share a row and n entries take n rows.
        y += h;
        ++n;
    }
}

// Extent of a model that can be drawn at a scale: both sides positive.
bool Drawable(const TGridModel &model)
{
    // PaintFitted divides by both sides and GetFittedHeight by the width, so zero, negative, NaN
    // and infinite extents must be stopped here.
    return model.Extent.x > 0 && model.Extent.y > 0 && std::isfinite(model.Extent.x) && std::isfinite(model.Extent.y);
}

} // namespace

std::optional<QPolygon> GetRegion(const TGMArea &area, double scale, int ox, int oy)
{
    if (area.Coordinates.size() < 3)
        return std::nullopt;
    // The first vertex is not repeated at the end; the hatch fill and the hit test both close the
    // polygon themselves.
    QPolygon polygon;
    polygon.reserve(qsizetype(area.Coordinates.size()));
    for (const TGMFloatPoint &c : area.Coordinates)
        polygon << Drawn(c, scale, ox, oy);
    return polygon;
}

void FillHatch(TGridCanvas &canvas, const TGMArea &area, double scale, int ox, int oy)
{
    if (const std::optional<QPolygon> region = GetRegion(area, scale, ox, oy))
        canvas.FillHatch(*region, area.pict);
}

void DrawOutline(TGridCanvas &canvas, const TGMArea &area, double scale, int ox, int oy)
{
    if (area.Coordinates.empty())
        return;
    canvas.SetPenWidth(2);
    // Starting from the last vertex makes the first line drawn the closing side of the polygon.
    QPoint last = Drawn(area.Coordinates.back(), scale, ox, oy);
    for (const TGMFloatPoint &c : area.Coordinates) {
        const QPoint p = Drawn(c, scale, ox, oy);
        canvas.DrawLine(last.x(), last.y(), p.x(), p.y());
        last = p;
    }
    const QColor previous = canvas.PenColour();
    canvas.SetPenColour(Qt::red);
    canvas.SetPenWidth(3);
    // The crosses take a second pass so that no side of the outline is drawn over them.
    for (const TGMFloatPoint &c : area.Coordinates) {
        const QPoint p = Drawn(c, scale, ox, oy);
        canvas.DrawLine(p.x() - 3, p.y() - 3, p.x() + 3, p.y() + 3);
        canvas.DrawLine(p.x() + 3, p.y() - 3, p.x() - 3, p.y() + 3);
    }
    canvas.SetPenWidth(1);
    canvas.SetPenColour(previous);
}

void DrawLegendEntry(TGridCanvas &canvas, const TGMArea &area, int x, int y, int size, bool rightAligned)
{
    const int extent = Pixel(1.5 * size);
    const int bottom = Pixel(y + 1.5 * size);
    // QRect built from two corners includes both, hence the - 1. With size 8, x = 100 and y = 20
    // the box covers 100 to 111 across, or 88 to 99 when right-aligned, and 20 to 31 down.
    const QRect box = rightAligned ? QRect(QPoint(Pixel(x - 1.5 * size), y), QPoint(x - 1, bottom - 1))
                                   : QRect(QPoint(x, y), QPoint(x + extent - 1, bottom - 1));
    canvas.FillHatchRect(box, area.pict);
    const QString text =
        area.name + QStringLiteral(", ") + LegendNumber(double(area.HeatConditionFactor)) + QStringLiteral(" W/mK");
    // With size 8, x = 100 and a text 60 wide, the text starts at 24 and ends at 84, leaving 4
    // pixels before the box.
    if (rightAligned)
        canvas.DrawText(x - canvas.TextWidth(text) - 2 * size, y, text);
    else
        canvas.DrawText(x + 2 * size, y, text);
}

void DrawULayer(TGridCanvas &canvas, const TGMULayer &layer, double scale, int ox, int oy,
                const std::vector<TGMEdge> &edges)
{
    // Uses the pen as it stands; DrawUSection sets the colour and width beforehand.
    if (ValidIndex(edges, layer.edge))
        DrawEdge(canvas, edges[size_t(layer.edge)], scale, ox, oy);
}

void DrawUSection(TGridCanvas &canvas, const TGMU &section, double scale, int ox, int oy,
                  const std::vector<TGMEdge> &edges)
{
    canvas.SetPenWidth(3);
    for (qint16 e : section.edges)
        if (ValidIndex(edges, e))
            DrawEdge(canvas, edges[size_t(e)], scale, ox, oy);
    // The layers come after the section's edges, so an edge that belongs to both ends up red.
    const QColor previous = canvas.PenColour();
    canvas.SetPenColour(Qt::red);
    for (const TGMULayer &layer : section.Layers)
        DrawULayer(canvas, layer, scale, ox, oy, edges);
    canvas.SetPenColour(previous);
    canvas.SetPenWidth(1);
}

void Paint(TGridCanvas &canvas, const TGridModel &model, double scale, int x0, int y0, const PaintOptions &options,
           qint16 selected, int legendOffset)
{
    // One selected index serves all options, each reading it against its own list: with Edge and
    // AreaOutline both set, 2 highlights the third edge and the third area.
    const auto has = [&](PaintOptionsValues v) { return options.count(v) != 0; };
    for (const TGMArea &area : model.Areas)
        FillHatch(canvas, area, scale, x0, y0);
    // Only the ruler's own list has to hold values: without yDistances GridLines still supplies
    // the line at 0, and the ruler lines end at y0.
    if (has(PaintOptionsValues::ColumnRuler) && !model.xDistances.empty())
        PaintColumnRuler(canvas, model, scale, x0, y0, selected);
    if (has(PaintOptionsValues::RowRuler) && !model.yDistances.empty())
        PaintRowRuler(canvas, model, scale, x0, y0, selected);
    // The index test also keeps a selection of -1 from matching edges whose BorderCondition is -1.
    if (has(PaintOptionsValues::BorderConditionEdges) && ValidIndex(model.BorderConditions, selected)) {
        canvas.SetPenWidth(3);
        for (const TGMEdge &edge : model.Edges)
            if (edge.BorderCondition == selected)
                DrawEdge(canvas, edge, scale, x0, y0);
        canvas.SetPenWidth(1);
    }
    if (has(PaintOptionsValues::USection) && ValidIndex(model.UValues, selected))
        DrawUSection(canvas, model.UValues[size_t(selected)], scale, x0, y0, model.Edges);
    if (has(PaintOptionsValues::Edge) && ValidIndex(model.Edges, selected)) {
        canvas.SetPenWidth(3);
        DrawEdge(canvas, model.Edges[size_t(selected)], scale, x0, y0);
        canvas.SetPenWidth(1);
    }
    if (has(PaintOptionsValues::Grid) && !model.xDistances.empty() && !model.yDistances.empty())
        PaintGrid(canvas, model, scale, x0, y0);
    if (has(PaintOptionsValues::AllEdges))
        for (const TGMEdge &edge : model.Edges)
            DrawEdge(canvas, edge, scale, x0, y0);
    if (has(PaintOptionsValues::AreaOutline) && ValidIndex(model.Areas, selected))
        DrawOutline(canvas, model.Areas[size_t(selected)], scale, x0, y0);
    if (has(PaintOptionsValues::DrawnPoints))
        PaintDrawnPoints(canvas, model, scale, x0, y0);
    // Draws the same as USection, but after the grid, edges and outline, so the section lies on
    // top of them.
    if (has(PaintOptionsValues::SelectedUSection) && ValidIndex(model.UValues, selected))
        DrawUSection(canvas, model.UValues[size_t(selected)], scale, x0, y0, model.Edges);
    if (has(PaintOptionsValues::Legend))
        PaintLegend(canvas, model, scale, x0, y0, legendOffset);
}

void Paint(QPainter &painter, const TGridModel &model, double scale, int x0, int y0, const PaintOptions &options,
           qint16 selected, int legendOffset)
{
    // The canvas works on the caller's painter, so pen changes made while painting remain on it
    // afterwards.
    TPainterGridCanvas canvas(painter);
    Paint(canvas, model, scale, x0, y0, options, selected, legendOffset);
}

int DistinctMaterialCount(const TGridModel &model)
{
    return int(LegendAreas(model).size());
}

int PaintFitted(TGridCanvas &canvas, const TGridModel &source, const QRect &rect)
{
    TGridModel model = source;
    if (!model.Calculate() || !Drawable(model))
        return 0;
    const int n = DistinctMaterialCount(model);
    // Besides the n entries, one row covers the gap that PaintLegend leaves below the model and
    // one stays spare: 3 materials at a text height of 18 reserve 90.
    const int legend = n != 0 ? (n + 2) * canvas.TextHeight() : 0;
    const double width = rect.width();
    const double height = rect.height() - legend;
    // The smaller ratio keeps the proportions: a 300 x 290 rect with a legend of 90 and a model of
    // 600 x 500 mm gives min(0.5, 0.4) = 0.4, and the height used is 90 + 200 = 290.
    const double scale = std::min(width / double(model.Extent.x), height / double(model.Extent.y));
    // A rect no higher than its legend gives a scale of 0 or less, and nothing is painted.
    if (!(scale > 0))
        return 0;
    // The offset of the full width puts the right-hand legend entries flush with the right edge of
    // rect; the selected index 0 has no effect with Legend alone.
    Paint(canvas, model, scale, rect.left(), rect.top(), {PaintOptionsValues::Legend}, 0, rect.width());
    return Pixel(legend + double(model.Extent.y) * scale);
}

int PaintFitted(QPainter &painter, const TGridModel &model, const QRect &rect)
{
    TPainterGridCanvas canvas(painter);
    return PaintFitted(canvas, model, rect);
}

int GetFittedHeight(const TGridModel &source, int width, int defaultHeight, int maxHeight)
{
    // Calculate works on a copy, as the source is const. The defaultHeight returned on failure is
    // not limited by maxHeight.
    TGridModel model = source;
    if (!model.Calculate() || !Drawable(model))
        return defaultHeight;
    const int legend = (DistinctMaterialCount(model) + 2) * 4;
    // A model of 600 x 300 mm with 3 materials at width 180 needs 20 + 90 = 110.
    return std::min(maxHeight, Pixel(legend + double(model.Extent.y) * width / double(model.Extent.x)));
}

qint16 AreaAt(const TGridModel &model, double scale, int x0, int y0, int x, int y)
{
    // The result is a qint16, so the search stops after index 32767 rather than return a wrapped
    // number. Scale and origin must be those the model was painted with.
    for (size_t i = 0; i < model.Areas.size() && i <= size_t(std::numeric_limits<qint16>::max()); ++i)
        if (const std::optional<QPolygon> region = GetRegion(model.Areas[i], scale, x0, y0))
            if (region->containsPoint(QPoint(x, y), Qt::OddEvenFill))
                return qint16(i);
    return -1;
}
