/*
 * Turns PVGIS, collector and bivalence records into ChartData values that hold plain numbers and
 * texts, with no window involved. A builder sets up the axes, fills local series from the record's
 * arrays and assigns them to Series at the end. That assignment copies, so points added to a local
 * series afterwards would be lost. Titles and series names come from ChartText, which fixes them
 * in the language active during the call. PVGISCurrentChart draws nothing itself and only picks
 * one of the PVGIS builders.
 */
#include "ChartData.h"

#include "Bivalence.h"
#include "core/FloatFormat.h"
#include "Collector.h"
#include "HMVUsingProfile.h"
#include "PVGIS.h"

#include "core/Languages.h"

namespace {

constexpr quint32 ChartGreen = 0x008000;
constexpr quint32 ChartOrange = 0xFF8000;
constexpr quint32 ChartBlue = 0x0080FF;

// Joins key, plus sign and entry number: "IDS_PVGISCHART" with 3 looks up "IDS_PVGISCHART+3".
QString ChartText(const char *key, int entry)
{
    return Languages().TextOrKey(QString::fromLatin1(key) + QLatin1Char('+') + QString::number(entry));
}

// The colour needs its own flag because 0 is also the default of Color. A caller that wants a
// fixed colour passes both arguments; one that passes neither leaves the choice to the chart.
ChartSeriesData ChartSeries(ChartSeriesData::Kind kind, const QString &name, quint32 color = 0, bool hasColor = false)
{
    ChartSeriesData s;
    s.Type = kind;
    s.Name = name;
    s.Color = color;
    s.HasColor = hasColor;
    return s;
}

// The categories count from 1, so callers with a zero-based month index must add their points at m
// + 1.
ChartData MonthChart(const QString &yTitle)
{
    ChartData chart;
    chart.XTitle = ChartText("IDS_CHARTAXIS", 0);
    chart.YTitle = yTitle;
    chart.Categories = 12;
    chart.CategoryStart = 1;
    return chart;
}

void AddPoint(ChartSeriesData &series, double x, double y)
{
    ChartPointData p;
    p.X = x;
    p.Y = y;
    series.Points.push_back(p);
}

// Label stays empty and Color 0, as these matter to pie slices only. An empty input gives a series
// without points, which ChartData::IsEmpty counts as no data.
std::vector<ChartPointData> ChartPoints(const std::vector<BivalencePoint> &points)
{
    std::vector<ChartPointData> out;
    out.reserve(points.size());
    for (const BivalencePoint &p : points) {
        ChartPointData q;
        q.X = p.X;
        q.Y = p.Y;
        out.push_back(q);
    }
    return out;
}

} // namespace

ChartData PVGISGridChart(const TPVGIS &r)
{
    ChartData chart = MonthChart(ChartText("IDS_PVGISCHART", 0));
    chart.Y2Title = ChartText("IDS_PVGISCHART", 1);
    ChartSeriesData production = ChartSeries(ChartSeriesData::Bar, ChartText("IDS_PVGISCHART", 2), ChartGreen, true);
    ChartSeriesData irradiation = ChartSeries(ChartSeriesData::Bar, ChartText("IDS_PVGISCHART", 3), ChartOrange, true);
    // Puts irradiation on the axis named by Y2Title; production and variability stay on the left
    // one.
    irradiation.RightAxis = true;
    ChartSeriesData variability = ChartSeries(ChartSeriesData::Line, ChartText("IDS_PVGISCHART", 4), ChartBlue, true);
    // The year row (13th) is not drawn.
    for (int m = 0; m < 12; ++m) {
        // The array counts months from 0 and the axis from 1: Monthly[0] stands at x = 1 and
        // Monthly[11] at x = 12.
        const auto &row = r.Monthly[size_t(m)];
        AddPoint(production, m + 1, row[0]);
        AddPoint(irradiation, m + 1, row[1]);
        AddPoint(variability, m + 1, row[2]);
    }
    chart.Series = {production, irradiation, variability};
    return chart;
}

ChartData PVGISOffGridEnergyChart(const TPVGIS &r)
{
    ChartData chart = MonthChart(ChartText("IDS_PVGISCHART", 5));
    ChartSeriesData used = ChartSeries(ChartSeriesData::Bar, ChartText("IDS_PVGISCHART", 6));
    ChartSeriesData lost = ChartSeries(ChartSeriesData::Bar, ChartText("IDS_PVGISCHART", 7));
    for (int m = 0; m < 12; ++m) {
        // Columns 0 and 1 of the off-grid row are energies; columns 2 and 3 of the same row feed
        // PVGISBatteryChart.
        AddPoint(used, m + 1, r.OffGridMonthly[size_t(m)][0]);
        AddPoint(lost, m + 1, r.OffGridMonthly[size_t(m)][1]);
    }
    chart.Series = {used, lost};
    return chart;
}

ChartData PVGISBatteryChart(const TPVGIS &r)
{
    ChartData chart = MonthChart(ChartText("IDS_PVGISCHART", 8));
    ChartSeriesData full = ChartSeries(ChartSeriesData::Bar, ChartText("IDS_PVGISCHART", 9));
    ChartSeriesData empty = ChartSeries(ChartSeriesData::Bar, ChartText("IDS_PVGISCHART", 10));
    for (int m = 0; m < 12; ++m) {
        AddPoint(full, m + 1, r.OffGridMonthly[size_t(m)][2]);
        AddPoint(empty, m + 1, r.OffGridMonthly[size_t(m)][3]);
    }
    chart.Series = {full, empty};
    return chart;
}

ChartData PVGISChargeStateChart(const TPVGIS &r)
{
    // From the lowest charge class (red) to the highest (green).
    static const quint32 colors[10] = {0xC00000, 0xE00000, 0xF04000, 0xF08030, 0xF0C080,
                                       0xE0E080, 0xD0F080, 0xC0F050, 0x90C010, 0x608000};
    ChartData chart;
    chart.XTitle = ChartText("IDS_PVGISCHART", 11);
    chart.YTitle = ChartText("IDS_PVGISCHART", 12);
    ChartSeriesData pie = ChartSeries(ChartSeriesData::Pie, ChartText("IDS_PVGISCHART", 12));
    for (int k = 0; k < 10; ++k) {
        const auto &row = r.Histogram[size_t(k)];
        ChartPointData p;
        // For a pie, X only keeps the class index; the slice size is Y, and the label shows the
        // two class bounds from row[0] and row[1].
        p.X = k;
        p.Y = row[2];
        p.Label = DisplayNumber(row[0], 3) + QLatin1Char('-') + DisplayNumber(row[1], 3);
        p.Color = colors[k];
        pie.Points.push_back(p);
    }
    chart.Series = {pie};
    return chart;
}

ChartData PVGISCurrentChart(const TPVGIS &record)
{
    // Any mode other than OffGrid gets the grid chart.
    return record.SystemMode == TPVGIS::OffGrid ? PVGISOffGridEnergyChart(record) : PVGISGridChart(record);
}

ChartData CollectorCoverChart(const TCollector &collector)
{
    ChartData chart = MonthChart(ChartText("IDS_COLLECTORCHART", 1));
    ChartSeriesData cover = ChartSeries(ChartSeriesData::Bar, ChartText("IDS_COLLECTORCHART", 0), ChartGreen, true);
    // Results holds fractions, so 0.45 is drawn as 45 percent.
    for (int m = 0; m < 12; ++m)
        AddPoint(cover, m + 1, collector.System.Results[size_t(m)] * 100.0);
    chart.Series = {cover};
    return chart;
}

ChartData CollectorProfileChart(const THMVUsingProfile &profile, int weekday)
{
    ChartData chart;
    chart.XTitle = ChartText("IDS_COLLECTORCHART", 2);
    chart.YTitle = ChartText("IDS_COLLECTORCHART", 3);
    chart.Categories = 24;
    chart.CategoryStart = 0;
    // The fixed range keeps the same scale for each weekday, so the charts can be compared.
    chart.YMin = 0;
    chart.YMax = 20;
    ChartSeriesData hours = ChartSeries(ChartSeriesData::Bar, ChartText("IDS_COLLECTORCHART", 3));
    // Hours start at category 0, so h is used as it is, without the + 1 of the month charts.
    for (int h = 0; h < 24; ++h)
        AddPoint(hours, h, profile.Value(weekday, h));
    chart.Series = {hours};
    return chart;
}

// Categories stays 0, so points stand at their real temperatures. The axis limits stay unset
// because outdoor temperatures can be negative.
ChartData BivalencePowerChart(const BivalenceCharts &charts)
{
    ChartData chart;
    chart.Title = ChartText("IDS_BIVALENCECHART", 0);
    chart.XTitle = ChartText("IDS_BIVALENCECHART", 5);
    chart.YTitle = ChartText("IDS_BIVALENCECHART", 6);
    ChartSeriesData load = ChartSeries(ChartSeriesData::Line, ChartText("IDS_BIVALENCECHART", 2));
    load.Points = ChartPoints(charts.Load);
    ChartSeriesData primary = ChartSeries(ChartSeriesData::Line, ChartText("IDS_BIVALENCECHART", 3));
    primary.Points = ChartPoints(charts.PrimaryPower);
    chart.Series = {load, primary};
    return chart;
}

ChartData BivalenceDurationChart(const BivalenceCharts &charts)
{
    ChartData chart;
    chart.Title = ChartText("IDS_BIVALENCECHART", 1);
    chart.XTitle = ChartText("IDS_BIVALENCECHART", 7);
    chart.YTitle = ChartText("IDS_BIVALENCECHART", 8);
    chart.XMin = 0;
    chart.YMin = 0;
    chart.Stacked = true;
    ChartSeriesData primary = ChartSeries(ChartSeriesData::Area, ChartText("IDS_BIVALENCECHART", 3));
    primary.Points = ChartPoints(charts.PrimaryArea);
    ChartSeriesData secondary = ChartSeries(ChartSeriesData::Area, ChartText("IDS_BIVALENCECHART", 4));
    secondary.Points = ChartPoints(charts.SecondaryArea);
    // Order matters for stacked areas: the primary one stands on the axis and the secondary one on
    // top of it. With 6 and 2 at the same x, the upper edge is at 8.
    chart.Series = {primary, secondary};
    return chart;
}
