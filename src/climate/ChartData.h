#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

class TBivalence;
class TCollector;
class THMVUsingProfile;
class TPVGIS;
struct BivalenceCharts;

// A chart as plain data: what the dialogs show and the reports draw. The
// model computes it; the window layer turns it into a chart, so tests check
// the numbers without a window. Texts are taken in the language active when
// the data are made (the document language inside a document's output).
struct ChartPointData {
    double X = 0;
    double Y = 0;
    QString Label;    // a pie slice's label
    quint32 Color = 0; // a pie slice's colour, 0xRRGGBB; 0 the chart's own
    friend bool operator==(const ChartPointData &, const ChartPointData &) = default;
};

struct ChartSeriesData {
    enum Kind { Bar, Line, Area, Pie };
    Kind Type = Bar;
    QString Name;
    quint32 Color = 0; // 0xRRGGBB; 0 the chart's own
    bool HasColor = false;
    bool RightAxis = false;
    std::vector<ChartPointData> Points;
};

struct ChartData {
    QString Title;
    QString XTitle;
    QString YTitle;
    QString Y2Title; // the right axis, for the series that use it
    std::optional<double> XMin, XMax, YMin, YMax;
    // Bars stand at the categories 1..Categories (months 1-12, hours 0-23
    // from CategoryStart) rather than at their x values.
    int Categories = 0;
    int CategoryStart = 1;
    // Area series stand on each other, the first on the axis.
    bool Stacked = false;
    std::vector<ChartSeriesData> Series;

    bool IsEmpty() const
    {
        for (const ChartSeriesData &s : Series)
            if (!s.Points.empty())
                return false;
        return true;
    }
    const ChartSeriesData *FindSeries(const QString &name) const
    {
        for (const ChartSeriesData &s : Series)
            if (s.Name == name)
                return &s;
        return nullptr;
    }
};

// The PVGIS dialog's charts. Grid-connected: the monthly production (bars,
// green), the monthly irradiation (bars, orange, right axis) and the
// variability (line, blue), months 1-12 without the year row. Off-grid:
// the used and the lost energy per day; the days with full and with empty
// battery; the charge-state classes at the end of the day as a pie from red
// to green.
ChartData PVGISGridChart(const TPVGIS &record);
ChartData PVGISOffGridEnergyChart(const TPVGIS &record);
ChartData PVGISBatteryChart(const TPVGIS &record);
ChartData PVGISChargeStateChart(const TPVGIS &record);
// The record's current chart: the grid chart for a grid-connected system,
// the energy chart for an off-grid one (what reports show).
ChartData PVGISCurrentChart(const TPVGIS &record);

// The collector dialog's charts: the monthly cover ratio in percent (bars,
// green, months 1-12) and one weekday of the use profile (24 bars of the
// hours, 0 to 20).
ChartData CollectorCoverChart(const TCollector &collector);
ChartData CollectorProfileChart(const THMVUsingProfile &profile, int weekday);

// The bivalence dialog's charts: the load and primary output lines over the
// outdoor temperature, and the load-duration areas of the two generators.
ChartData BivalencePowerChart(const BivalenceCharts &charts);
ChartData BivalenceDurationChart(const BivalenceCharts &charts);
