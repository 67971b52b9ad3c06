#pragma once

#include <QPointF>
#include <QRect>
#include <QString>

#include <vector>

class Material;
class TBPage;

// A material's chart as the material report prints it: the air layer's
// resistance against its thickness, or the sorption isotherm, drawn with
// the page's own lines and texts in the document's font, so that a PDF
// holds a drawing and real text and a printer draws at its resolution.
struct MaterialChartData {
    std::vector<QPointF> Points; // from the origin, in order
    QString XTitle;              // below the x axis, at its right end
    QString YTitle;              // above the y axis, whole on one line
    double XHigh = 1;            // the axes' ends
    double YHigh = 1;
};

// The chart of the material; no points when it has none.
MaterialChartData MaterialChartOf(const Material &material);

// The texts' size in points; the y title is set smaller (never under the
// legible least) when it would not fit the box at this size.
constexpr double MaterialChartPoints = 7;

// Draws the chart into the box: black and white unless colour.
void DrawMaterialChart(TBPage &page, const QRect &box, const MaterialChartData &chart, bool colour);
