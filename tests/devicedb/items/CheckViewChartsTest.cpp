// The curves of the pipe and valve check views, computed without a window:
// which sizes or positions are shown, their colours and their points.

#include "ItemsTestSupport.h"

#include "devicedb/items/CheckViewCharts.h"

namespace devicedbtest {
namespace {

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
    for (const Case &c : {Case{0, 8, 0}, Case{1, 8, 0}, Case{5, 8, 3}, Case{7, 8, 3}, Case{4, 8, 2}, Case{2, 3, 0},
                          Case{4, 5, 0}, Case{0, 0, 0}})
        EXPECT_EQ(CheckChartWindowStart(c.selected, c.count), c.start) << c.selected << "/" << c.count;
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
    ASSERT_EQ(curves.size(), 5u);
    EXPECT_EQ(curves[0].Title, QStringLiteral("C"));
    EXPECT_EQ(curves[0].Color, CheckChartColor(2));
    EXPECT_EQ(curves[4].Title, QStringLiteral("G"));
    EXPECT_TRUE(curves[4].Points.isEmpty());
    // 0.05 to 1.45 m/s: the thirtieth accumulated step lies just above 1.5.
    const QList<QPointF> &points = curves[0].Points;
    ASSERT_EQ(points.size(), 29);
    const TubeSubType &c = pipe.Sizes[2];
    EXPECT_DOUBLE_EQ(points.first().x(), c.GetFlow(0.05) * 3600);
    EXPECT_DOUBLE_EQ(points.first().y(), c.GetPressureGradient(0.05, 980, 3.65e-7));
    EXPECT_NEAR(points.last().x(), c.GetFlow(1.45) * 3600, 1e-9);
    // 20 mm at 1 m/s: 1.131 m³/h.
    EXPECT_NEAR(c.GetFlow(1.0) * 3600, 1.131, 0.001);
    for (int i = 1; i < points.size(); ++i)
        EXPECT_GT(points[i].y(), points[i - 1].y());

    // Three sizes: three curves whatever is selected; none without a row.
    pipe.Sizes.resize(3);
    EXPECT_EQ(TubeCheckSeries(pipe, 0, 980, 3.65e-7).size(), 3u);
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
    ASSERT_FALSE(flat.empty());
    EXPECT_DOUBLE_EQ(flat[0].Points.first().y(), flat[0].Points.last().y());
    EXPECT_GT(flat[0].Points.first().y(), 0);

    // A size with three positions: three curves.
    valve.Sizes[0].Positions.resize(3);
    EXPECT_EQ(ValveCheckSeries(valve, 0, 2, 980).size(), 3u);
    valve.Sizes[0].Positions.clear();
    EXPECT_TRUE(ValveCheckSeries(valve, 0, 0, 980).empty());
}

} // namespace
} // namespace devicedbtest
