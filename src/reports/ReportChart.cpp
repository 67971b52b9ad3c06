/*
 * Draws a chart of stacked bars with an optional line over them onto a report page, inside a given
 * box. The data is scanned first for its value range, from which a round step and the axis ends
 * follow. The legend is then measured and drawn at the right, because its width and that of the
 * axis numbers decide what is left for the plot. Ticks, bars and line share one mapping from value
 * to height, so they stay aligned.
 */
#include "ReportChart.h"

#include "ReportPage.h"
#include "core/FloatFormat.h"

#include <QLocale>
#include <QPolygon>

#include <algorithm>
#include <cmath>

// Gives the smallest step of 1, 2, 2.5, 5 or 10 times a power of ten that covers the range in
// about count steps. From -12 to 37 with count 5 the raw step is 9.8 and the result 10.
double ChartStep(double low, double high, int count)
{
    // The lower bound keeps the logarithm below defined when both ends are equal.
    const double range = std::max(1e-9, high - low);
    const double raw = range / std::max(1, count);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    // The tiny factor accepts a raw step that rounding has put just above a round one, which would
    // otherwise jump to the next size.
    for (double f : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= f * magnitude * 1.0000001)
            return f * magnitude;
    return 10 * magnitude;
}

namespace {

QString AxisNumber(double value, double step)
{
    // Steps from 1 up print no decimals; 0.5 gives one, 0.02 gives two, and three is the limit.
    const int decimals = step >= 1 ? 0 : std::min(3, int(std::ceil(-std::log10(step))));
    return DisplayFixed(value, decimals);
}

} // namespace

void DrawReportChart(TBPage &page, const QRect &box, const TReportChart &chart, bool hatched)
{
    // Output units per point, so that sizes hold at every resolution: at 600 per inch, pt(9) is 75
    // units.
    const double unit = page.PixelsPerInch() / 72.0;
    const auto pt = [&](double points) { return int(std::lround(points * unit)); };
    // The longest series sets the number of categories; shorter ones simply add nothing to the
    // later ones.
    const size_t count = [&] {
        size_t n = chart.Line.size();
        for (const TReportChartBar &bar : chart.Bars)
            n = std::max(n, bar.Values.size());
        return n;
    }();
    if (count == 0 || box.width() <= 0 || box.height() <= 0)
        return;

    // The value range: the stacks up and down, and the line.
    double high = 0, low = 0;
    // Both ends start at 0, so the zero line is within the range. Positive and negative values are
    // summed apart: 5, -3 and 2 reach up to 7 and down to -3.
    for (size_t c = 0; c < count; ++c) {
        double up = 0, down = 0;
        for (const TReportChartBar &bar : chart.Bars)
            if (c < bar.Values.size())
                (bar.Values[c] >= 0 ? up : down) += bar.Values[c];
        high = std::max(high, up);
        low = std::min(low, down);
        if (c < chart.Line.size()) {
            high = std::max(high, chart.Line[c]);
            low = std::min(low, chart.Line[c]);
        }
    }
    // A range of at least 1 keeps flat data from dividing by almost nothing; with five steps the
    // step is then no finer than 0.2.
    if (high - low < 1)
        high = low + 1;
    const double step = ChartStep(low, high, 5);
    const double axisLow = std::floor(low / step - 1e-9) * step;
    // The small subtraction keeps a maximum that lies on a step from gaining another one: 40 with
    // step 10 stays 40.
    const double axisHigh = std::ceil(high / step - 1e-9) * step;

    // The legend on the right: a swatch (a stroke for the line), the name,
    // and the value right aligned in a column of its own. It ends as the
    // report's right-aligned texts do, 180 twips inside the body.
    struct Entry {
        // These point into the chart, which outlives the list.
        const QString *Name, *Value;
        QColor Colour;
        bool Line;
    };
    std::vector<Entry> entries;
    for (const TReportChartBar &bar : chart.Bars)
        entries.push_back({&bar.Name, &bar.Value, bar.Colour, false});
    if (!chart.LineName.isEmpty() && !chart.Line.empty())
        entries.push_back({&chart.LineName, &chart.LineValue, hatched ? QColor(Qt::black) : chart.LineColour, true});
    page.SelectFont(0, false, ChartLegendPoints);
    const int legendLine = std::max(page.LineHeight(), pt(ChartLegendPoints * 1.25));
    int nameWidth = 0, valueWidth = 0;
    for (const Entry &entry : entries) {
        nameWidth = std::max(nameWidth, page.TextWidth(*entry.Name));
        valueWidth = std::max(valueWidth, page.TextWidth(*entry.Value));
    }
    const int swatch = pt(8);
    const bool legend = nameWidth > 0;
    const int legendRight = box.right() - pt(9);
    const int legendWidth = legend ? swatch + pt(3) + nameWidth + (valueWidth > 0 ? pt(8) + valueWidth : 0) : 0;
    const int legendLeft = legendRight - legendWidth;
    // Centres the entries in the box; a list taller than the box starts at its top.
    int y = box.top() + std::max(0, (box.height() - legendLine * int(entries.size())) / 2);
    for (const Entry &entry : entries) {
        if (!legend)
            break;
        const int middle = y + legendLine / 2;
        if (entry.Line)
            page.DrawPolyline(QPolygon({QPoint(legendLeft, middle), QPoint(legendLeft + swatch, middle)}), entry.Colour,
                              1.5);
        else
            page.FillPolygon(QPolygon(QRect(legendLeft, middle - swatch / 2, swatch, swatch)), entry.Colour, hatched);
        page.SelectFont(0, false, ChartLegendPoints);
        const int textTop = middle - page.LineHeight() / 2;
        page.DrawText(legendLeft + swatch + pt(3), textTop, *entry.Name);
        if (!entry.Value->isEmpty())
            page.DrawText(legendRight - page.TextWidth(*entry.Value), textTop, *entry.Value);
        y += legendLine;
    }

    // The value axis with its numbers, and its title above them.
    page.SelectFont(0, false, ChartLabelPoints);
    const int labelHeight = page.LineHeight();
    int numberWidth = page.TextWidth(chart.ValueTitle);
    // The extra half step keeps the last mark when repeated addition ends slightly above axisHigh.
    for (double v = axisLow; v <= axisHigh + step / 2; v += step)
        numberWidth = std::max(numberWidth, page.TextWidth(AxisNumber(v, step)));
    // The margins hold the axis title above, the widest number at the left, and one label line
    // below, or two with a category title.
    const QRect plot(QPoint(box.left() + numberWidth + pt(4), box.top() + labelHeight * 3 / 2 + pt(2)),
                     QPoint(legendLeft - (legend ? pt(10) : 0),
                            box.bottom() - labelHeight * (chart.CategoryTitle.isEmpty() ? 1 : 2) - pt(3)));
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    // axisLow falls on the plot's bottom and larger values lie higher. On an axis from -20 to 40
    // and a height of 300, the value 10 is 150 units up.
    const auto yOf = [&](double v) {
        return plot.bottom() - int(std::lround((v - axisLow) / (axisHigh - axisLow) * plot.height()));
    };
    if (!chart.ValueTitle.isEmpty())
        page.DrawText(box.left(), box.top(), chart.ValueTitle);
    for (double v = axisLow; v <= axisHigh + step / 2; v += step) {
        const int at = yOf(v);
        // A remainder of the additions near zero is passed as exactly 0, so it cannot affect the
        // printed number.
        const QString number = AxisNumber(std::abs(v) < step / 1000 ? 0 : v, step);
        page.DrawText(plot.left() - pt(3) - page.TextWidth(number), at - labelHeight / 2, number);
        page.DrawLine(plot.left() - pt(2), at, plot.left(), at);
    }
    page.DrawLine(plot.left(), plot.top(), plot.left(), plot.bottom());
    page.DrawLine(plot.left(), yOf(0), plot.right(), yOf(0));

    // The categories: every one labelled that has room for its number.
    const double slot = double(plot.width()) / double(count);
    int every = 1;
    const int widest = page.TextWidth(QString::number(chart.FirstCategory + int(count) - 1));
    // With slots of 8 units and 14 needed per label, every second category is numbered. The first
    // one is labelled in any case.
    while (every < int(count) && widest + pt(2) > slot * every)
        ++every;
    for (size_t c = 0; c < count; ++c) {
        // Edges are computed from the index, not added up, so rounding does not build up and
        // neighbouring slots share an edge.
        const int left = plot.left() + int(std::lround(slot * double(c)));
        const int right = plot.left() + int(std::lround(slot * double(c + 1)));
        page.DrawLine(left, plot.bottom(), left, plot.bottom() + pt(2));
        if (int(c) % every == 0) {
            const QString number = QString::number(chart.FirstCategory + int(c));
            page.DrawText((left + right - page.TextWidth(number)) / 2, plot.bottom() + pt(2), number);
        }
        // The stacked bar of the category.
        const int barLeft = left + int(slot * 0.15), barRight = right - int(slot * 0.15);
        double up = 0, down = 0;
        for (const TReportChartBar &bar : chart.Bars) {
            if (c >= bar.Values.size() || bar.Values[c] == 0)
                continue;
            // Each part starts where the last one of its sign ended: 5, -3 and 2 cover 0 to 5, 0
            // to -3 and 5 to 7.
            double &base = bar.Values[c] > 0 ? up : down;
            const int from = yOf(base), to = yOf(base + bar.Values[c]);
            base += bar.Values[c];
            // Too thin to show, but already added to the base, so the next part still starts at
            // the right height.
            if (from == to)
                continue;
            page.FillPolygon(QPolygon(QRect(QPoint(barLeft, std::min(from, to)), QPoint(barRight, std::max(from, to)))),
                             bar.Colour, hatched);
        }
    }
    // The loop marks left edges only; this closes the last slot.
    page.DrawLine(plot.right(), plot.bottom(), plot.right(), plot.bottom() + pt(2));
    if (!chart.CategoryTitle.isEmpty()) {
        page.SelectFont(0, false, ChartLabelPoints);
        page.DrawText(plot.right() - page.TextWidth(chart.CategoryTitle), plot.bottom() + pt(2) + labelHeight,
                      chart.CategoryTitle);
    }

    // The line over the bars.
    if (!chart.Line.empty()) {
        QPolygon line;
        for (size_t c = 0; c < chart.Line.size(); ++c) {
            const int at = yOf(chart.Line[c]);
            // Stairs take two points per category, at the slot's edges; otherwise one in its
            // middle. With slots of 20 units the first value runs from 0 to 20, or sits at 10.
            if (chart.LineStairs) {
                line << QPoint(plot.left() + int(std::lround(slot * double(c))), at)
                     << QPoint(plot.left() + int(std::lround(slot * double(c + 1))), at);
            } else {
                line << QPoint(plot.left() + int(std::lround(slot * (double(c) + 0.5))), at);
            }
        }
        page.DrawPolyline(line, hatched ? QColor(Qt::black) : chart.LineColour, 1.5);
    }
}
