// The curves of the pipe and valve check views, computed without a window:
// which sizes or positions are shown, their colours and their points.

#include "ItemsTestSupport.h"

#include "devicedb/items/CheckViewCharts.h"
#include "devicedb/items/OneTubeValveDBItem.h"
#include "devicedb/items/OverflowValveDBItem.h"
#include "devicedb/items/PointResistDBItem.h"

namespace devicedbtest {
namespace {

// Builds a size whose curve depends on the diameter and the velocity limit alone: the roughness is
// fixed at 0.2 and the outer diameter is d + 4. Sizes made with the same d therefore have the same
// gradient at a given velocity, and a different limit changes only how far the curve runs.
TubeSubType ChartPipeSize(const char *name, float d, float limit)
{
    TubeSubType s;
    s.SizeName = Hun(QString::fromUtf8(name));
    s.DN = qint16(d);
    s.d = d;
    s.dk = d + 4;
    s.v = limit;
    s.e = 0.2f;
    return s;
}

TEST(CheckViewChartsTest, TheWindowOfFiveFollowsTheSelection)
{
    struct Case {
        int selected, count, start;
    };
    // Each expected start equals selected - 2, held between 0 and count - 5, or 0 when there are
    // five or fewer. For 5 of 8 that is 3; for 7 of 8 the 5 is cut back to 3, so the window stays
    // full at the end of the list.
    for (const Case &c : {Case{0, 8, 0}, Case{1, 8, 0}, Case{5, 8, 3}, Case{7, 8, 3}, Case{4, 8, 2}, Case{2, 3, 0},
                          Case{4, 5, 0}, Case{0, 0, 0}})
        EXPECT_EQ(CheckChartWindowStart(c.selected, c.count), c.start) << c.selected << "/" << c.count;
    // Index 0 is the same green that the one-pipe test below expects for index 5.
    EXPECT_EQ(CheckChartColor(0), 0x008000u);
    EXPECT_EQ(CheckChartColor(6), 0xFF0000u);
    EXPECT_EQ(CheckChartColor(4), 0x800080u);
}

TEST(CheckViewChartsTest, PipeCurvesRunToOneAndAHalfTimesTheVelocityLimit)
{
    TubeDBItem pipe(QStringLiteral("p"), QString());
    for (const char *n : {"A", "B", "C", "D", "E", "F", "G"})
        pipe.Sizes.push_back(ChartPipeSize(n, 20, 1.0f));
    pipe.Sizes[6].v = 0.03f; // 1.5 times it stays below the first step

    // The last size selected: the window ends there.
    std::vector<CheckChartSeries> curves = TubeCheckSeries(pipe, 6, 980, 3.65e-7);
    // Seven sizes with index 6 selected put the window at 2 to 6, so the first curve is C. Its
    // colour comes from the size's index in the whole list, 2, not from its place in the window.
    ASSERT_EQ(curves.size(), 5u);
    EXPECT_EQ(curves[0].Title, QStringLiteral("C"));
    EXPECT_EQ(curves[0].Color, CheckChartColor(2));
    EXPECT_EQ(curves[4].Title, QStringLiteral("G"));
    // 1.5 × 0.03 = 0.045 m/s lies below the first step of 0.05, so G has no points. Its series is
    // still returned, which keeps the count at five.
    EXPECT_TRUE(curves[4].Points.isEmpty());
    // 0.05 to 1.45 m/s: the thirtieth accumulated step lies just above 1.5.
    const QList<QPointF> &points = curves[0].Points;
    ASSERT_EQ(points.size(), 29);
    const TubeSubType &c = pipe.Sizes[2];
    // Flows are drawn in m³/h, hence the 3600. The first point is compared as exact doubles
    // because its velocity is the step itself; the last one needs a tolerance because its velocity
    // is a sum of 29 steps.
    EXPECT_DOUBLE_EQ(points.first().x(), c.GetFlow(0.05) * 3600);
    EXPECT_DOUBLE_EQ(points.first().y(), c.GetPressureGradient(0.05, 980, 3.65e-7));
    EXPECT_NEAR(points.last().x(), c.GetFlow(1.45) * 3600, 1e-9);
    // 20 mm at 1 m/s: 1.131 m³/h.
    EXPECT_NEAR(c.GetFlow(1.0) * 3600, 1.131, 0.001);
    // Even the first point has Re = 0.05 × 0.02 / 3.65e-7, about 2740, beyond the blend that ends
    // at 2400, so the whole curve is turbulent and must rise strictly.
    for (int i = 1; i < points.size(); ++i)
        EXPECT_GT(points[i].y(), points[i - 1].y());

    // Three sizes: three curves whatever is selected; none without a row.
    pipe.Sizes.resize(3);
    EXPECT_EQ(TubeCheckSeries(pipe, 0, 980, 3.65e-7).size(), 3u);
    // A selection of -1 means no row is selected and gives no series at all, unlike G above, whose
    // series is there but empty.
    EXPECT_TRUE(TubeCheckSeries(pipe, -1, 980, 3.65e-7).empty());
}

TEST(CheckViewChartsTest, ValveCurvesShowFivePositionsAroundTheSelectedOne)
{
    ValveDBItem valve(QStringLiteral("v"), QString());
    valve.ResistMode = ResistKv;
    ValveSubType size;
    size.SizeName = Hun(QStringLiteral("DN15"));
    size.DN = 15;
    for (int i = 1; i <= 8; ++i) {
        ValvePosition p;
        p.PositionString = Hun(QString::number(i));
        p.Value = 0.1f * i;
        size.Positions.push_back(p);
    }
    valve.Sizes.push_back(size);
    struct Case {
        int selected;
        const char *first;
    };
    // With eight positions, selections 7 and 5 both start the window at index 3, titled "4", while
    // selection 1 starts it at index 0.
    for (const Case &c : {Case{7, "4"}, Case{5, "4"}, Case{1, "1"}}) {
        const std::vector<CheckChartSeries> curves = ValveCheckSeries(valve, 0, c.selected, 980);
        ASSERT_EQ(curves.size(), 5u);
        EXPECT_EQ(curves[0].Title, QString::fromUtf8(c.first)) << c.selected;
    }
    const std::vector<CheckChartSeries> curves = ValveCheckSeries(valve, 0, 0, 980);
    const QList<QPointF> &points = curves[0].Points;
    ASSERT_EQ(points.size(), 150); // 0.01 to 1.5 m/s
    // V = DN² w π / 4 000 000 m³/s.
    EXPECT_NEAR(points[99].x(), 15.0 * 15 * 1.0 * 3.14159265358979 / 4000000 * 3600, 1e-9);
    // kv: the loss grows with the square of the flow.
    EXPECT_NEAR(points[149].y() / points[74].y(), 4.0, 0.01);

    // dp: flat lines at each position's value.
    valve.ResistMode = ResistDp;
    for (ValvePosition &p : valve.Sizes[0].Positions)
        p.Value = 1500;
    const std::vector<CheckChartSeries> flat = ValveCheckSeries(valve, 0, 0, 980);
    // The list must be known to hold a curve before flat[0] is read below.
    ASSERT_FALSE(flat.empty());
    EXPECT_DOUBLE_EQ(flat[0].Points.first().y(), flat[0].Points.last().y());
    EXPECT_GT(flat[0].Points.first().y(), 0);

    // A size with three positions: three curves.
    valve.Sizes[0].Positions.resize(3);
    EXPECT_EQ(ValveCheckSeries(valve, 0, 2, 980).size(), 3u);
    valve.Sizes[0].Positions.clear();
    EXPECT_TRUE(ValveCheckSeries(valve, 0, 0, 980).empty());
}

TEST(CheckViewChartsTest, OnePipeCurvesHave149PointsAndColoursByPosition)
{
    OneTubeValveDBItem valve(QStringLiteral("o"), QString());
    OneTubeValveSubType size;
    size.DN = 15;
    // The kv of position i is 1 + i, so the one titled "4" has kv 4.
    for (int i = 0; i < 8; ++i) {
        OneTubeValvePosition p;
        p.PositionString = Hun(QString::number(i + 1));
        p.kvValue = 1.0f + i;
        p.StreamValue = 0.3f;
        size.Positions.push_back(p);
    }
    valve.Sizes.push_back(size);
    // Index 7 of 8 puts the window at 3 to 7; last[2] is then position index 5 and last[3] index
    // 6.
    const std::vector<CheckChartSeries> last = OneTubeValveCheckSeries(valve, 0, 7, 980);
    ASSERT_EQ(last.size(), 5u);
    EXPECT_EQ(last[0].Title, QStringLiteral("4"));
    EXPECT_EQ(last[2].Color, CheckChartColor(5)); // position index 5: green
    EXPECT_EQ(last[2].Color, 0x008000u);
    EXPECT_EQ(last[3].Color, 0xFF0000u);
    ASSERT_EQ(last[0].Points.size(), 149);
    // kv 4 at 0.01 m/s in DN15: q = V·3600/kv, loss = q²·10⁵·ρ/1000, whole Pa.
    const double V = 15.0 * 15 * 0.01 * 3.14159265358979 / 4000000;
    // The x value is the full flow through the valve, not scaled by the StreamValue of 0.3.
    EXPECT_NEAR(last[0].Points[0].x(), V * 3600, 1e-12);
    // Index 148 is the last point, at 1.49 m/s, which is 149 times the flow of the first.
    EXPECT_DOUBLE_EQ(last[0].Points[148].y(), valve.Sizes[0].Positions[3].GetPressureLoss(V * 149, 980));
    // Density 0: every loss is 0.
    const std::vector<CheckChartSeries> still = OneTubeValveCheckSeries(valve, 0, 0, 0);
    ASSERT_FALSE(still.empty());
    for (const QPointF &p : still[0].Points)
        EXPECT_EQ(p.y(), 0);
    valve.Sizes[0].Positions.resize(3);
    EXPECT_EQ(OneTubeValveCheckSeries(valve, 0, 1, 980).size(), 3u);
}

TEST(CheckViewChartsTest, TheOverflowRangeFollowsItsLines)
{
    OverflowValveSubType size;
    size.PressureLineSteep = 1000;
    size.LimitLineSteep = -5000;
    size.LimitLineIntersection = 60000;
    OverflowCheckChart c = OverflowValveCheckChart(size, 10000, 30000, 20000);
    ASSERT_EQ(c.Low.size(), 2);
    EXPECT_NEAR(c.Low[1].x(), 8.75, 1e-9);
    EXPECT_NEAR(c.Low[0].x(), 0.0875, 1e-9);
    EXPECT_NEAR(c.Low[1].y(), 10000 + 8750, 1e-6);
    EXPECT_NEAR(c.High[1].y(), 30000 + 8750, 1e-6);
    EXPECT_NEAR(c.Characteristic[0].y(), 20000 + 87.5, 1e-6);
    ASSERT_EQ(c.Limit.size(), 2);
    // The high line meets the limit line at 30000 / 6000 = 5, and the limit line is drawn from 0.9
    // times that. At 4.5 it stands at 60000 - 22500 = 37500.
    EXPECT_NEAR(c.Limit[0].x(), 4.5, 1e-9);
    EXPECT_NEAR(c.Limit[0].y(), 37500, 1e-6);
    EXPECT_NEAR(c.Limit[1].x(), 8.75, 1e-9);
    EXPECT_NEAR(c.Limit[1].y(), 16250, 1e-6);
    // p0 outside the range is drawn at its bounds.
    EXPECT_NEAR(OverflowValveCheckChart(size, 10000, 30000, 5).Characteristic[0].y(), 10000 + 87.5, 1e-6);
    EXPECT_NEAR(OverflowValveCheckChart(size, 10000, 30000, 1e9).Characteristic[0].y(), 30000 + 87.5, 1e-6);

    // The limit line reaches zero before the pressure lines end: it is cut.
    size.PressureLineSteep = 10;
    size.LimitLineSteep = -10000;
    size.LimitLineIntersection = 10000;
    c = OverflowValveCheckChart(size, 100, 200, 150);
    // The crossing is at 9900 / 10010 = 0.989, so the pressure lines run to about 1.038. The limit
    // line is already zero at 10000 / 10000 = 1.0 and has to end there, or it would go on into
    // negative pressure.
    EXPECT_NEAR(c.Low[1].x(), 9900.0 / 10010 * 1.05, 1e-9);
    EXPECT_NEAR(c.Limit[1].x(), 1.0, 1e-12);
    EXPECT_NEAR(c.Limit[1].y(), 0, 1e-9);

    // Parallel lines never meet.
    size.LimitLineSteep = size.PressureLineSteep;
    c = OverflowValveCheckChart(size, 100, 200, 150);
    // With equal slopes the crossing would need a division by zero, so all four lines come back
    // empty.
    EXPECT_TRUE(c.Low.isEmpty() && c.High.isEmpty() && c.Limit.isEmpty() && c.Characteristic.isEmpty());

    // Both expected values are the midpoint of the two pressures.
    EXPECT_EQ(OverflowStartPressure(20000, 30000), 25000);
    EXPECT_EQ(OverflowStartPressure(10000, 30000), 20000);
}

// A separate suite is needed because GoogleTest does not allow TEST and TEST_F to share one suite
// name, and the tests above use TEST.
class FittingRowsTest : public StoreFixture {};

TEST_F(FittingRowsTest, ZetaRowsSizeRowsAndDealerModes)
{
    PointResistDBItem fitting(QStringLiteral("f"), QString());
    fitting.NameBase = Hun(QStringLiteral("Idom %s"));
    fitting.ElementType = PointResistNarrowing;
    fitting.Zeta = {0.5f, 0.25f, 0, 0, 0, 0};
    QList<QStringList> rows = PointResistZetaRows(fitting);
    // The number of rows follows the element type, not the filled values: the same six-entry Zeta
    // gives two rows for a narrowing and four for a cross.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0], QStringLiteral("0.5"));
    fitting.ElementType = PointResistCross;
    EXPECT_EQ(PointResistZetaRows(fitting).size(), 4);

    fitting.ElementType = PointResistT;
    PointResistSubType t;
    t.SizeName = Hun(QStringLiteral("25/20/25"));
    t.DN = {25, 20, 25, 0};
    t.EstimateCode = QStringLiteral("T-1");
    const QStringList row = PointResistSizeRow(fitting, t);
    ASSERT_EQ(row.size(), 5);
    // This column holds NumOfRounds for a distributor, as checked below, and a dash for a T.
    EXPECT_EQ(row[2], QStringLiteral("-"));
    // The unused fourth DN, 0, is left out of the joined text.
    EXPECT_EQ(row[3], QStringLiteral("25-20-25"));
    EXPECT_EQ(row[4], QStringLiteral("T-1"));

    qint16 mode = 2;
    // The mode is passed by reference and may be changed by the call. A T offers no modes, and the
    // 2 is then left as it was.
    EXPECT_TRUE(PointResistDealerModes(fitting, mode, false, -1).isEmpty());
    EXPECT_EQ(mode, 2);
    fitting.ElementType = PointResistDistributor;
    PointResistSubType d;
    d.SizeName = Hun(QStringLiteral("DN25"));
    d.DN = {25, 20, 0, 0};
    d.NumOfRounds = 6;
    fitting.Sizes.push_back(d);
    EXPECT_EQ(PointResistSizeRow(fitting, d)[2], QStringLiteral("6"));
    EXPECT_EQ(PointResistDealerModes(fitting, mode, false, -1).size(), 2);
    EXPECT_EQ(mode, 0); // mode 2 is not offered
    // A third non-zero DN makes the third mode available. The mode has to be set to 2 again
    // because the call before has just reset it to 0.
    fitting.Sizes[0].DN[2] = 20;
    mode = 2;
    EXPECT_EQ(PointResistDealerModes(fitting, mode, false, -1).size(), 3);
    EXPECT_EQ(mode, 2);
    // With true and 1 as the last arguments the mode becomes 1, although the 2 it held is still on
    // offer.
    PointResistDealerModes(fitting, mode, true, 1);
    EXPECT_EQ(mode, 1);
}

} // namespace
} // namespace devicedbtest
