/*
 * Computes the curves, table rows and list entries that check views and node dialogs show, without
 * touching a widget. The pipe and valve series share one path: check the indexes, choose a window
 * of up to five entries around the selected one, step through velocities, turn each into a flow
 * and ask the item for the pressure loss. A bad index gives an empty result, and an Exception
 * during the stepping ends the work but keeps the points gathered so far.
 */
#include "CheckViewCharts.h"

#include "MediumDBItem.h"
#include "OneTubeValveDBItem.h"
#include "OverflowValveDBItem.h"
#include "PointResistDBItem.h"
#include "TubeDBItem.h"
#include "ValveDBItem.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"

#include <algorithm>
#include <cmath>
#include <numbers>

quint32 CheckChartColor(int index)
{
    static constexpr quint32 colors[5] = {0x008000, 0xFF0000, 0x0000FF, 0xFFFF00, 0x800080};
    // In C++ the remainder keeps the sign of the index, so 5 is added to stay inside the table: -1
    // gives -1 + 5 = 4, the last colour.
    return colors[((index % 5) + 5) % 5];
}

// Puts the selected entry in the middle and shifts the window at either end. Entry 4 of 6 starts
// at 2, but 6 < 7 moves the start to 1, showing 1 to 5. With fewer than five entries the start is
// 0, so callers must still stop at count.
int CheckChartWindowStart(int selected, int count)
{
    int start = selected - 2;
    if (count < start + 5)
        start = count - 5;
    return start < 0 ? 0 : start;
}

std::vector<CheckChartSeries> TubeCheckSeries(const TubeDBItem &item, int selected, double rho, double nu)
{
    std::vector<CheckChartSeries> result;
    const int count = int(item.Sizes.size());
    if (selected < 0 || selected >= count)
        return result;
    const int start = CheckChartWindowStart(selected, count);
    try {
        for (int j = 0; j < 5 && start + j < count; ++j) {
            const int k = start + j;
            const TubeSubType &size = item.Sizes[size_t(k)];
            // The series is added before its points are computed, so a failure in the loop keeps
            // what it has. The colour goes by k, the index in the catalogue, not by the place in
            // the window.
            result.push_back({size.GetSizeName(), CheckChartColor(k), {}});
            CheckChartSeries &series = result.back();
            // Repeated addition, as the catalogue's own check does: 0.05 has
            // no exact binary value, so the last step lies just above 1.5 v.
            for (double v = 0.05; v <= 1.5 * size.v; v += 0.05)
                series.Points.append(QPointF(size.GetFlow(v) * 3600, size.GetPressureGradient(v, rho, nu)));
        }
    } catch (const Exception &) {
    }
    return result;
}

std::vector<CheckChartSeries> ValveCheckSeries(const ValveDBItem &item, int size, int selectedPosition, double rho)
{
    std::vector<CheckChartSeries> result;
    if (size < 0 || size >= int(item.Sizes.size()))
        return result;
    const ValveSubType &sub = item.Sizes[size_t(size)];
    const int count = int(sub.Positions.size());
    if (selectedPosition < 0 || selectedPosition >= count)
        return result;
    const int first = CheckChartWindowStart(selectedPosition, count);
    try {
        for (int s = 0; s < 5 && first + s < count; ++s) {
            const ValvePosition &position = sub.Positions[size_t(first + s)];
            result.push_back({position.PositionString.GetText(), CheckChartColor(s + first), {}});
            CheckChartSeries &series = result.back();
            // Counting in whole steps gives exactly 150 points, the last at exactly 1.5 m/s.
            for (int step = 1; step <= 150; ++step) {
                const double w = step / 100.0;
                // Area times velocity in m³/s: DN is in mm, so DN² · pi / 4 is divided by a
                // million. DN 20 at 1 m/s gives 0.000314 m³/s, drawn at about 1.13 m³/h.
                const double V = double(sub.DN) * sub.DN * w * std::numbers::pi / 4000000.0;
                series.Points.append(QPointF(V * 3600, position.GetPressureLoss(V, rho, item.ResistMode, sub.DN,
                                                                               sub.PositionMasterString,
                                                                               sub.OpenedValue, item.Flags)));
            }
        }
    } catch (const Exception &) {
    }
    return result;
}

std::vector<CheckChartSeries> OneTubeValveCheckSeries(const OneTubeValveDBItem &item, int size, int selectedPosition,
                                                      double rho)
{
    std::vector<CheckChartSeries> result;
    if (size < 0 || size >= int(item.Sizes.size()))
        return result;
    const OneTubeValveSubType &sub = item.Sizes[size_t(size)];
    const int count = int(sub.Positions.size());
    if (selectedPosition < 0 || selectedPosition >= count)
        return result;
    const int first = CheckChartWindowStart(selectedPosition, count);
    try {
        for (int j = 0; j < 5 && first + j < count; ++j) {
            const OneTubeValvePosition &position = sub.Positions[size_t(first + j)];
            result.push_back({position.PositionString.GetText(), CheckChartColor(j + first), {}});
            CheckChartSeries &series = result.back();
            // Added up: the sum passes 1.5 just after 1.49.
            for (double v = 0.01; v <= 1.5; v += 0.01) {
                // The same conversion from mm and m/s to m³/s; the loss is asked for in m³/s, and
                // only the axis value is multiplied by 3600.
                const double V = double(sub.DN) * sub.DN * v * std::numbers::pi / 4000000.0;
                series.Points.append(QPointF(V * 3600, position.GetPressureLoss(V, rho)));
            }
        }
    } catch (const Exception &) {
    }
    return result;
}

OverflowCheckChart OverflowValveCheckChart(const OverflowValveSubType &size, double pmin, double pmax, double p0)
{
    OverflowCheckChart chart;
    const double k = size.PressureLineSteep;
    const double m = size.LimitLineSteep;
    const double b = size.LimitLineIntersection;
    // Parallel lines never meet: nothing to draw.
    if (m == k)
        return chart;
    // The flow where the line pmin + k·V meets the limit line m·V + b, plus 5 percent so that the
    // lines visibly cross. With pmin 10000, b 40000, k 1000 and m -9000 this is 3 · 1.05 = 3.15.
    double VA = (pmin - b) / (m - k) * 1.05;
    const double Vlow = 0.01 * VA;
    chart.Low = {QPointF(Vlow, pmin + k * Vlow), QPointF(VA, pmin + k * VA)};
    chart.High = {QPointF(Vlow, pmax + k * Vlow), QPointF(VA, pmax + k * VA)};
    // std::clamp requires pmin <= pmax.
    p0 = std::clamp(p0, pmin, pmax);
    chart.Characteristic = {QPointF(Vlow, p0 + k * Vlow), QPointF(VA, p0 + k * VA)};
    // The limit line starts 10 percent before it meets the pmax line: with the numbers above and
    // pmax 30000, at 1 · 0.9 = 0.9.
    const double VB = (pmax - b) / (m - k) * 0.9;
    // The limit line is cut where it reaches zero pressure.
    if (m * VA + b < 0 && m != 0)
        VA = -b / m;
    // VA may have been cut just above, after the other three lines had taken it, so the cut
    // shortens the limit line alone.
    chart.Limit = {QPointF(VB, m * VB + b), QPointF(VA, m * VA + b)};
    return chart;
}

double OverflowStartPressure(double pmin, double pmax)
{
    // A range of 5000 to 30000 starts at 10000; for 20000 to 30000 the double, 40000, is too high,
    // so the middle, 25000, is taken.
    return 2 * pmin > pmax ? (pmax + pmin) / 2 : 2 * pmin;
}

QList<QStringList> PointResistZetaRows(const PointResistDBItem &item)
{
    QList<QStringList> rows;
    const int type = item.GetType();
    int offset = 0;
    // The comment texts are numbered through all kinds in one run, so a kind's first text follows
    // those of the kinds before it. If kinds 0 and 1 had 2 and 3 values, kind 2 would start at 5.
    // Changing one count moves the texts of every later kind.
    for (int t = 0; t < type && t < PointResistTypeCount; ++t)
        offset += PointResistZetaCount(t);
    for (int i = 0; i < PointResistZetaCount(type) && i < int(item.Zeta.size()); ++i)
        rows.append({UserFloatToStrF(item.Zeta[size_t(i)], ffGeneral, 5, 0),
                     Languages().GetLanguageText(QStringLiteral("IDS_POINTRESISTZETACOMMENTS+") + QString::number(offset + i))});
    return rows;
}

QStringList PointResistSizeRow(const PointResistDBItem &item, const PointResistSubType &size)
{
    QStringList dns;
    // Diameters stored beyond the count of this kind are not shown.
    for (int i = 0; i < PointResistDNCount(item.GetType()) && i < int(size.DN.size()); ++i)
        dns << QString::number(size.DN[size_t(i)]);
    return {size.GetSizeName(), item.GetFullName(size.GetSizeName()),
            item.GetType() == PointResistDistributor ? QString::number(size.NumOfRounds) : QStringLiteral("-"),
            dns.join(QLatin1Char('-')), size.EstimateCode};
}

QStringList PointResistDealerModes(const PointResistDBItem &item, qint16 &mode, bool keep, int selectedIndex)
{
    if (item.GetType() != PointResistDistributor)
        return {};
    if (keep && selectedIndex >= 0)
        mode = qint16(selectedIndex);
    QStringList entries{Languages().GetLanguageText(QStringLiteral("IDS_DEALERMODES+0")),
                        Languages().GetLanguageText(QStringLiteral("IDS_DEALERMODES+1"))};
    // A third mode only when the first size has a third diameter; a family
    // without sizes offers the two.
    if (!item.Sizes.empty() && item.Sizes.front().DN[2] != 0)
        entries << Languages().GetLanguageText(QStringLiteral("IDS_DEALERMODES+2"));
    // Checked after the kept selection is taken over, so that one is covered too: mode 2 falls
    // back to 0 when only two entries are offered.
    if (mode < 0 || mode >= entries.size())
        mode = 0;
    return entries;
}

MediumCheckCurve MediumCheckSeries(const MediumFunction &f, double tMin, double tMax)
{
    MediumCheckCurve curve;
    const double a = std::fabs(f.GetValue(tMin));
    const double b = std::fabs(f.GetValue(tMax));
    // Only the two ends of the range decide the scale, and both must be small. Ends of 0.000001
    // and 0.0000003 get the factor 1000000 and read as 1 and 0.3; 0.002 and 0.001 get 1000 and
    // read as 2 and 1.
    if (a < 0.01 && b < 0.01) {
        if (a < 0.00001 && b < 0.00001) {
            curve.Factor = 1000000;
            curve.Suffix = QStringLiteral(" * 1.e-6");
        } else {
            curve.Factor = 1000;
            curve.Suffix = QStringLiteral(" * 1.e-3");
        }
    }
    const double step = (tMax - tMin) / 50;
    try {
        // With a step of 0 the loop below would never end. The negated test also catches a
        // reversed range and NaN.
        if (!(step > 0)) {
            curve.Points.append(QPointF(tMin, f.GetValue(tMin) * curve.Factor));
            return curve;
        }
        // Repeated addition: the last point may fall just short of tMax.
        for (double t = tMin; t <= tMax; t += step)
            curve.Points.append(QPointF(t, f.GetValue(t) * curve.Factor));
    } catch (const Exception &) {
    }
    return curve;
}

QList<QPointF> MediumCheckTable(const MediumFunction &f, double tMin, double tMax)
{
    QList<QPointF> rows;
    // A point array ignores tMin and tMax and returns its own table.
    if (f.Mode == MediumFunction::PointArray) {
        for (size_t i = 0; i < f.PointCount(); ++i)
            rows.append(QPointF(f.Temperatures[i], f.Values[i]));
        return rows;
    }
    const double step = (tMax - tMin) / 10;
    for (int k = 0; k <= 10; ++k) {
        // Multiplied and not added up, so no rounding builds up and a normal range always gives
        // eleven rows: 0 to 100 gives 0, 10 and so on to 100.
        const double t = tMin + k * step;
        rows.append(QPointF(t, f.GetValue(t)));
        // A range of no width, or a reversed one, gets just the row at tMin.
        if (!(step > 0))
            break;
    }
    return rows;
}
