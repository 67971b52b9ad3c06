// The charts the dialogs and reports draw, as the data the model computes:
// series, points, axes and colours, without a window.
#include "climate/Bivalence.h"
#include "climate/ChartData.h"
#include "climate/Collector.h"
#include "climate/HMVUsingProfile.h"
#include "climate/PVGIS.h"
#include "core/Languages.h"
#include "core/ProgramState.h"

#include <gtest/gtest.h>

namespace {

// Fills climate records by hand, passes them to the chart builders and compares the returned
// series, points, axes and colours with values that follow from the input. The inputs differ by
// month, hour or series, so that a swapped column or a shifted index changes an expected number.
// Each test gets its own ScopedProgramState, from whose languages the axis titles are looked up.
// The bivalence test goes through two steps: CalculateBivalence fills an intermediate record, and
// the builders draw from that.
class ChartDataTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
};

// Reduces a series to its Y values, so that a whole series can be compared with one vector.
std::vector<double> ChartYs(const ChartSeriesData &s)
{
    std::vector<double> y;
    for (const ChartPointData &p : s.Points)
        y.push_back(p.Y);
    return y;
}

TEST_F(ChartDataTest, TheGridChartHasTheMonthsYieldIrradiationAndVariability)
{
    TPVGIS r;
    // The three columns start at 100, 50 and 0 and grow by one a month, so each value tells its
    // column and month: 111 is December's yield, 53 April's irradiation.
    for (int m = 0; m < 12; ++m)
        r.Monthly[size_t(m)] = {float(100 + m), float(50 + m), float(m)};
    // The array has a thirteenth entry. Its 9999 stands far outside the months' values and would
    // be noticed if it were drawn.
    r.Monthly[12] = {9999, 9999, 9999}; // the year row
    const ChartData chart = PVGISGridChart(r);
    ASSERT_EQ(chart.Series.size(), 3u);
    EXPECT_EQ(chart.Categories, 12);
    // Months are counted from 1 on the axis but from 0 in the array, so index 11 is drawn at X =
    // 12.
    EXPECT_EQ(chart.CategoryStart, 1);
    const ChartSeriesData &yield = chart.Series[0];
    const ChartSeriesData &irradiation = chart.Series[1];
    const ChartSeriesData &variability = chart.Series[2];
    EXPECT_EQ(yield.Type, ChartSeriesData::Bar);
    EXPECT_EQ(yield.Color, 0x008000u);
    EXPECT_EQ(irradiation.Color, 0xFF8000u);
    // Irradiation has the right axis to itself, with the title checked below as Y2Title; yield
    // stays on the left.
    EXPECT_TRUE(irradiation.RightAxis);
    EXPECT_FALSE(yield.RightAxis);
    EXPECT_EQ(variability.Type, ChartSeriesData::Line);
    EXPECT_EQ(variability.Color, 0x0080FFu);
    ASSERT_EQ(yield.Points.size(), 12u) << "the year row is not drawn";
    EXPECT_DOUBLE_EQ(yield.Points[0].X, 1);
    EXPECT_DOUBLE_EQ(yield.Points[11].X, 12);
    EXPECT_DOUBLE_EQ(yield.Points[11].Y, 111);
    EXPECT_DOUBLE_EQ(irradiation.Points[3].Y, 53);
    EXPECT_DOUBLE_EQ(variability.Points[5].Y, 5);
    EXPECT_EQ(chart.XTitle, Languages().TextOrKey(QStringLiteral("IDS_CHARTAXIS+0")));
    EXPECT_EQ(chart.Y2Title, Languages().TextOrKey(QStringLiteral("IDS_PVGISCHART+1")));
    // A grid-connected record's report chart is this one.
    EXPECT_EQ(PVGISCurrentChart(r).Series.size(), 3u);
}

TEST_F(ChartDataTest, TheOffGridChartsTakeTheMonthsAndTheChargeClassesFromRedToGreen)
{
    TPVGIS r;
    // The mode decides which chart PVGISCurrentChart returns; the record of the test above kept
    // its default and got the grid chart.
    r.SystemMode = TPVGIS::OffGrid;
    for (int m = 0; m < 12; ++m)
        r.OffGridMonthly[size_t(m)] = {20, 5, float(30 + m), 10};
    // Ten classes, each ten wide and with a share of 10; the labels come from the limits, so k = 9
    // becomes "90-100".
    for (int k = 0; k < 10; ++k)
        r.Histogram[size_t(k)] = {float(k * 10), float(k * 10 + 10), 10};
    const ChartData energy = PVGISOffGridEnergyChart(r);
    ASSERT_EQ(energy.Series.size(), 2u);
    EXPECT_EQ(ChartYs(energy.Series[0]), std::vector<double>(12, 20));
    EXPECT_EQ(ChartYs(energy.Series[1]), std::vector<double>(12, 5));
    const ChartData battery = PVGISBatteryChart(r);
    EXPECT_DOUBLE_EQ(battery.Series[0].Points[6].Y, 36);
    EXPECT_DOUBLE_EQ(battery.Series[1].Points[6].Y, 10);
    const ChartData charge = PVGISChargeStateChart(r);
    ASSERT_EQ(charge.Series.size(), 1u);
    const ChartSeriesData &pie = charge.Series[0];
    EXPECT_EQ(pie.Type, ChartSeriesData::Pie);
    ASSERT_EQ(pie.Points.size(), 10u);
    EXPECT_EQ(pie.Points[0].Label, QStringLiteral("0-10"));
    EXPECT_EQ(pie.Points[9].Label, QStringLiteral("90-100"));
    // The colours are written as 0xRRGGBB: the first class is pure red, and in the last one green
    // (0x80) outweighs red (0x60).
    EXPECT_EQ(pie.Points[0].Color, 0xC00000u);
    EXPECT_EQ(pie.Points[9].Color, 0x608000u);
    // Both kinds of record have a current chart, so the series' name is what tells the energy
    // chart from the others.
    EXPECT_DOUBLE_EQ(pie.Points[4].Y, 10);
    // The off-grid record's report chart is the energy chart.
    EXPECT_EQ(PVGISCurrentChart(r).Series[0].Name, energy.Series[0].Name);
}

TEST_F(ChartDataTest, TheCollectorChartsShowTheCoverInPercentAndADayOfTheProfile)
{
    TCollector c;
    c.System.Results[0] = 0.25f;
    c.System.Results[6] = 0.9f;
    const ChartData cover = CollectorCoverChart(c);
    ASSERT_EQ(cover.Series.size(), 1u);
    EXPECT_EQ(cover.Series[0].Color, 0x008000u);
    ASSERT_EQ(cover.Series[0].Points.size(), 12u);
    // The cover is stored as a fraction and drawn in percent: 0.25 becomes 25. A float cannot hold
    // 0.9 exactly, hence the tolerance.
    EXPECT_NEAR(cover.Series[0].Points[0].Y, 25, 1e-4);
    EXPECT_NEAR(cover.Series[0].Points[6].Y, 90, 1e-4);
    EXPECT_DOUBLE_EQ(cover.Series[0].Points[6].X, 7);

    THMVUsingProfile profile;
    profile.SetType(THMVUsingProfile::User);
    // The first index is the day, the second the hour; the chart is asked for the same day 2.
    profile.ProfileItems[2][7] = 12;
    const ChartData day = CollectorProfileChart(profile, 2);
    EXPECT_EQ(day.Categories, 24);
    EXPECT_EQ(day.CategoryStart, 0);
    // The axis goes up to 20 although the highest value is 12.
    EXPECT_EQ(day.YMax, 20.0);
    ASSERT_EQ(day.Series[0].Points.size(), 24u);
    EXPECT_DOUBLE_EQ(day.Series[0].Points[7].Y, 12);
    // Hours count from 0, so here X equals the index, unlike the months above.
    EXPECT_DOUBLE_EQ(day.Series[0].Points[7].X, 7);
    EXPECT_DOUBLE_EQ(day.Series[0].Points[8].Y, 0);
}

// Load 2 kW at 15 C and 10 kW at -15 C against 5 kW: the power lines, and
// the load-duration areas stacked, the secondary on the primary.
TEST_F(ChartDataTest, TheBivalenceChartsHoldTheLinesAndTheStackedDurationAreas)
{
    TBivalence r;
    r.Flags = TBivalence::HasData;
    r.InsideTemp = 20;
    r.HeatingStartTemp = 15;
    r.MinHeatingPower = 2;
    r.MaxHeatingPower = 10;
    r.MaxHeatingPowerTemp = -15;
    r.HeaterMaxPower = 5;
    // A made-up climate with 100 hours for each degree above -20. For inside 20 and dt 5, t is 15,
    // h = 35 * 100 = 3500, and the mean outside temperature is (15 - 20) / 2 = -2.5, which gives
    // 3500 * 22.5 = 78750 degree hours. At -20 and below there are no hours.
    const DegreeHoursSource hours = [](float inside, float dt, float &degreeHours, float &h) {
        const float t = inside - dt;
        h = t < -20 ? 0 : (t + 20) * 100;
        degreeHours = h * (inside - (t - 20) / 2);
        return true;
    };
    BivalenceCharts charts;
    // This fills the record that both chart builders read, so it has to succeed before either is
    // called.
    ASSERT_TRUE(CalculateBivalence(r, charts, hours));
    const ChartData power = BivalencePowerChart(charts);
    ASSERT_EQ(power.Series.size(), 2u);
    ASSERT_EQ(power.Series[0].Points.size(), 2u);
    // The load line starts at the heating limit, 15 C with 2 kW; the second series is the
    // generator's constant 5 kW.
    EXPECT_DOUBLE_EQ(power.Series[0].Points[0].X, 15);
    EXPECT_DOUBLE_EQ(power.Series[0].Points[0].Y, 2);
    EXPECT_DOUBLE_EQ(power.Series[1].Points[1].Y, 5);
    const ChartData duration = BivalenceDurationChart(charts);
    EXPECT_TRUE(duration.Stacked);
    ASSERT_EQ(duration.Series.size(), 2u);
    const ChartSeriesData &primary = duration.Series[0];
    const ChartSeriesData &secondary = duration.Series[1];
    EXPECT_EQ(primary.Type, ChartSeriesData::Area);
    // Stacked areas are added point by point, so both series need the same number of points at the
    // same X; the loop below relies on it too.
    ASSERT_EQ(primary.Points.size(), secondary.Points.size());
    ASSERT_FALSE(primary.Points.empty());
    // Every point's two shares add up to the load of its hour (%), at most 100.
    for (size_t i = 0; i < primary.Points.size(); ++i) {
        EXPECT_DOUBLE_EQ(primary.Points[i].X, secondary.Points[i].X);
        // The small allowance is for rounding in the sum of the two shares.
        EXPECT_LE(primary.Points[i].Y + secondary.Points[i].Y, 100 + 1e-9);
    }
    // At the coldest hour the 5 kW of the primary generator fall short: the
    // secondary takes the rest.
    EXPECT_GT(secondary.Points.front().Y, 0);
    // The points run from the coldest hour to the mildest; at the last one the load is 2 kW
    // against the primary's 5 kW.
    EXPECT_DOUBLE_EQ(secondary.Points.back().Y, 0) << "at the heating limit the primary covers all";
}

} // namespace
