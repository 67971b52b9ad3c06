#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <vector>

class TBPage;

// A chart of stacked bars over numbered categories (the hours of a day) with
// a line through them, drawn with the page's own lines, fills and texts: on a
// PDF page it stays a drawing, on a printer it is drawn at the printer's
// resolution. The texts have fixed point sizes, so the legend reads the same
// whatever the size of the box.
struct TReportChartBar {
    QString Name;
    // The legend's value text beside the name ("1200 W"); may be empty.
    QString Value;
    QColor Colour;
    std::vector<double> Values;
};

struct TReportChart {
    std::vector<TReportChartBar> Bars;
    // One value a category; empty: no line.
    std::vector<double> Line;
    QColor LineColour = Qt::black;
    // The line's legend entry (drawn as a stroke of the line); no entry
    // without a name.
    QString LineName;
    QString LineValue;
    // The line holds each category's value across its bar's slot.
    bool LineStairs = false;
    // The titles of the value axis (above its numbers) and of the categories
    // (below theirs, at the right).
    QString ValueTitle;
    QString CategoryTitle;
    // The number of the first category.
    int FirstCategory = 0;
};

// The sizes of the chart's texts in points.
constexpr double ChartLabelPoints = 7;
constexpr double ChartLegendPoints = 8;

// The chart in the box: the value axis on the left with round steps, the
// categories below, the legend on the right, ending where a report's
// right-aligned texts end (9 points inside the box). Black and white
// (hatched) fills the bars with hatching instead of colour.
void DrawReportChart(TBPage &page, const QRect &box, const TReportChart &chart, bool hatched);

// Round steps of an axis from low to high: about `count` of them.
double ChartStep(double low, double high, int count);
