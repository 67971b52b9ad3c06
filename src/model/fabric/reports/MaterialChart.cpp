/*
 * Turns a material into a list of chart points with axis ends and titles, then draws that list
 * into a box on a report page. MaterialChartOf gathers the data and puts the origin first;
 * DrawMaterialChart relies on that first point when it marks the curve. The drawing works from the
 * outside in: texts are measured, the plot rectangle takes what they leave, and two small lambdas
 * map values to page units for grid, numbers and curve. Text widths depend on the font selected on
 * the page, so each measurement has to follow the matching SelectFont.
 */
#include "MaterialChart.h"

#include "model/fabric/Material.h"
#include "reports/ReportChart.h"
#include "reports/ReportPage.h"

#include "core/FloatFormat.h"
#include "core/Languages.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

QString Text(const char *id)
{
    return Languages().GetLanguageText(QString::fromLatin1(id));
}

QString AxisNumber(double value, double step)
{
    // The decimals follow the step: 5 gives none, 0.5 gives one, 0.02 gives two, with three as the
    // limit. The 1e-9 keeps a step such as 0.01 from gaining a digit through rounding in the
    // logarithm.
    const int decimals = step >= 1 ? 0 : std::min(3, int(std::ceil(-std::log10(step) - 1e-9)));
    return DisplayFixed(std::abs(value) < step / 1000 ? 0 : value, decimals);
}

} // namespace

MaterialChartData MaterialChartOf(const Material &material)
{
    MaterialChartData chart;
    if (!material.HasDiagram())
        return chart;
    // The origin is not one of the material's own points. The air branch takes only points with a
    // thickness above 0, so that a given zero point does not double it.
    chart.Points.emplace_back(0, 0);
    if (material.Type == mtAir) {
        for (const TDiagramPoint &p : material.DiagramPoints)
            if (p.x > 0)
                chart.Points.emplace_back(p.x, p.R);
        chart.XTitle = Text("ID_MATERIALPRINT4") + QStringLiteral(" [cm]");
        chart.YTitle = Text("ID_MATERIALPRINT5") + QStringLiteral(" [m²K/W]");
    } else {
        for (const auto &[x, u] : material.SorptionChartPoints())
            chart.Points.emplace_back(x, u);
        chart.XTitle = Text("ID_MATERIALPRINT1") + QStringLiteral(" [%]");
        chart.YTitle = Text("ID_MATERIALPRINT2") + QStringLiteral(" [m%]");
    }
    double right = 0, top = 0;
    for (const QPointF &p : chart.Points) {
        right = std::max(right, p.x());
        top = std::max(top, p.y());
    }
    // Sorption always spans the full 0 to 100 %, while an air chart ends at its thickest point.
    // The fallback to 1, here and for YHigh, keeps the later divisions by the axis end away from
    // zero.
    chart.XHigh = material.Type == mtAir ? (right > 0 ? right : 1) : 100;
    // Room above the highest point, as the material's window shows it.
    chart.YHigh = top > 0 ? top * 1.1 : 1;
    return chart;
}

void DrawMaterialChart(TBPage &page, const QRect &box, const MaterialChartData &chart, bool colour)
{
    // A single point would be the origin alone, which makes no curve.
    if (chart.Points.size() < 2 || box.width() <= 0 || box.height() <= 0)
        return;
    // Lengths are given in typographic points and turned into page units: at 600 units per inch
    // pt(3) is 25.
    const double unit = page.PixelsPerInch() / 72.0;
    const auto pt = [&](double points) { return int(std::lround(points * unit)); };

    // The y title stands whole above the plot: a smaller size where the box
    // is too narrow for it.
    double titlePoints = MaterialChartPoints;
    page.SelectFont(0, false, titlePoints);
    // Shrinks by half a point at a time and stops at MinimumScriptPoints, even if the title is
    // still too wide there.
    while (page.TextWidth(chart.YTitle) > box.width() && titlePoints > MinimumScriptPoints) {
        titlePoints = std::max(MinimumScriptPoints, titlePoints - 0.5);
        page.SelectFont(0, false, titlePoints);
    }
    const int titleHeight = page.LineHeight();

    const double xStep = ChartStep(0, chart.XHigh, 5);
    const double yStep = ChartStep(0, chart.YHigh, 5);
    // The axis ends on a whole step at or above the data: 2.2 with a step of 0.5 becomes 2.5. The
    // 1e-9 stops an exact multiple from being pushed one step further.
    const double xHigh = std::ceil(chart.XHigh / xStep - 1e-9) * xStep;
    const double yHigh = std::ceil(chart.YHigh / yStep - 1e-9) * yStep;

    // The loop above may have left a smaller font selected; the numbers must be measured at the
    // size they are drawn in.
    page.SelectFont(0, false, MaterialChartPoints);
    const int labelHeight = page.LineHeight();
    int numberWidth = 0;
    // Adding the step repeatedly gathers rounding errors, so the loop runs half a step past the
    // end to be sure of the last number.
    for (double v = 0; v <= yHigh + yStep / 2; v += yStep)
        numberWidth = std::max(numberWidth, page.TextWidth(AxisNumber(v, yStep)));
    // The last x number is centred on the plot's right end.
    const int lastHalf = page.TextWidth(AxisNumber(xHigh, xStep)) / 2 + 1;
    // The margins hold what is drawn outside the plot: the y numbers at the left, the title and
    // half a number above, the x numbers and the x title on two lines below.
    const QRect plot(QPoint(box.left() + numberWidth + pt(4), box.top() + titleHeight + labelHeight / 2 + pt(2)),
                     QPoint(box.right() - lastHalf, box.bottom() - labelHeight * 2 - pt(3)));
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    const auto xOf = [&](double v) { return plot.left() + int(std::lround(v / xHigh * plot.width())); };
    // Page y grows downwards, so values are measured up from the bottom edge.
    const auto yOf = [&](double v) { return plot.bottom() - int(std::lround(v / yHigh * plot.height())); };

    // The light grid, the frame and the numbers of both axes.
    const QColor grid = colour ? QColor(200, 200, 200) : QColor(170, 170, 170);
    for (double v = 0; v <= yHigh + yStep / 2; v += yStep) {
        const int at = yOf(v);
        // No grid line at zero, where the axis line itself is drawn.
        if (v > yStep / 2)
            page.DrawPolyline(QPolygon({QPoint(plot.left(), at), QPoint(plot.right(), at)}), grid, 0.3);
        page.DrawLine(plot.left() - pt(2), at, plot.left(), at);
        const QString number = AxisNumber(v, yStep);
        page.DrawText(plot.left() - pt(3) - page.TextWidth(number), at - labelHeight / 2, number);
    }
    for (double v = 0; v <= xHigh + xStep / 2; v += xStep) {
        const int at = xOf(v);
        if (v > xStep / 2)
            page.DrawPolyline(QPolygon({QPoint(at, plot.top()), QPoint(at, plot.bottom())}), grid, 0.3);
        page.DrawLine(at, plot.bottom(), at, plot.bottom() + pt(2));
        const QString number = AxisNumber(v, xStep);
        page.DrawText(at - page.TextWidth(number) / 2, plot.bottom() + pt(2), number);
    }
    page.DrawLine(plot.left(), plot.top(), plot.left(), plot.bottom());
    page.DrawLine(plot.left(), plot.bottom(), plot.right(), plot.bottom());
    // plot.right() + lastHalf is the box's right edge, so the title ends flush with the box, one
    // line under the numbers.
    page.DrawText(plot.right() + lastHalf - page.TextWidth(chart.XTitle), plot.bottom() + pt(2) + labelHeight,
                  chart.XTitle);
    // Back to the size found by the fitting loop, or the title could run out of the box.
    page.SelectFont(0, false, titlePoints);
    page.DrawText(box.left(), box.top(), chart.YTitle);

    // The curve with a square mark on each given point.
    const QColor ink = colour ? QColor(Qt::blue) : QColor(Qt::black);
    QPolygon line;
    for (const QPointF &p : chart.Points)
        line << QPoint(xOf(p.x()), yOf(p.y()));
    page.DrawPolyline(line, ink, 1.5);
    const int mark = std::max(1, pt(1.5));
    // Index 0 is the added origin and gets no mark; line and chart.Points share their indices.
    for (size_t i = 1; i < chart.Points.size(); ++i) {
        const QPoint at = line[qsizetype(i)];
        page.FillPolygon(QPolygon(QRect(at.x() - mark, at.y() - mark, 2 * mark, 2 * mark)), ink, false);
    }
}
