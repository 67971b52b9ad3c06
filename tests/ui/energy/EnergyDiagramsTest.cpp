// The energy items' report diagrams: the collector's monthly cover and the
// PVGIS yield drawn by the window layer's chart painter into a report page
// and an RTF stream; an item without its diagram draws nothing.
#include "EnergyDialogsTesting.h"

#include "climate/ChartData.h"
#include "core/PrintfStringStream.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "energy/systems/SolarEnergyItem.h"
#include "energy/systems/WaterHeatingEnergyItem.h"
#include "ui/charts/ChartDataView.h"
#include "ui/energy/EnergyDialogs.h"

#include <QImage>

namespace {

class EnergyDiagramsTest : public EnergyDialogsTest {
protected:
    EnergyDiagramsTest() { RegisterEnergyDialogs(); }
};

struct RecordingTarget : TDiagramTarget {
    QRect Rect;
    QByteArray Png;
    int Calls = 0;
    void DrawPicture(const QRect &rect, const QByteArray &png) override
    {
        Rect = rect;
        Png = png;
        ++Calls;
    }
};

TEST_F(EnergyDiagramsTest, TheCollectorAndThePVGISYieldGoIntoTheReportAsPictures)
{
    TWaterHeatingEnergyItem water(Context());
    water.UserFlags = TWaterHeatingEnergyItem::UseCollector;
    water.Collector.EnergyProduction = 1800;
    for (int m = 0; m < 12; ++m)
        water.Collector.System.Results[size_t(m)] = 0.05f * float(m);
    ASSERT_TRUE(water.HasDiagram());
    RecordingTarget page;
    const QRect box(10, 20, 300, 180);
    ASSERT_TRUE(water.WriteDiagramToReport(page, box, {}));
    EXPECT_EQ(page.Calls, 1);
    EXPECT_EQ(page.Rect, box);
    QImage image;
    ASSERT_TRUE(image.loadFromData(page.Png, "PNG"));
    EXPECT_EQ(image.size(), QSize(EnergyDiagramWidth, EnergyDiagramHeight));
    TPrintfStringStream rtf;
    ASSERT_TRUE(water.AddDiagramToStream(rtf, {}));
    EXPECT_TRUE(rtf.Text().contains(QStringLiteral("\\pngblip")));

    TSolarEnergyItem solar(Context());
    solar.Flags = TSolarEnergyItem::Photovoltaic;
    solar.PVGIS.EnergyProduction = 1240;
    solar.PVGIS.Monthly[5] = {150, 180, 9};
    ASSERT_TRUE(solar.HasDiagram());
    ChartData chart;
    ASSERT_TRUE(solar.GetDiagram(chart, {}));
    EXPECT_DOUBLE_EQ(chart.Series[0].Points[5].Y, 150);
    RecordingTarget second;
    EXPECT_TRUE(solar.WriteDiagramToReport(second, box, {}));
    EXPECT_FALSE(second.Png.isEmpty());
}

TEST_F(EnergyDiagramsTest, WithoutItsDiagramAnItemDrawsNothing)
{
    RecordingTarget page;
    TPrintfStringStream rtf;
    // A collector that never ran, a simple collector, and a bivalence that
    // is not printed or has no climate to read its hours from.
    TWaterHeatingEnergyItem water(Context());
    water.UserFlags = TWaterHeatingEnergyItem::UseCollector;
    EXPECT_FALSE(water.WriteDiagramToReport(page, QRect(0, 0, 10, 10), {}));
    water.UserFlags |= TWaterHeatingEnergyItem::SimpleCollector;
    water.Collector.EnergyProduction = 100;
    EXPECT_FALSE(water.HasDiagram());
    EXPECT_FALSE(water.AddDiagramToStream(rtf, {}));
    THeatingEnergyItem heating(Context());
    EXPECT_FALSE(heating.HasDiagram());
    heating.BivalenceCalc.Flags = TBivalence::HasData | TBivalence::Print;
    EXPECT_TRUE(heating.HasDiagram());
    EXPECT_FALSE(heating.WriteDiagramToReport(page, QRect(0, 0, 10, 10), {}));
    EXPECT_EQ(page.Calls, 0);
    EXPECT_TRUE(rtf.Text().isEmpty());
}

// The chart painter draws bars of two axes side by side and keeps a chart
// with no points as it was.
TEST_F(EnergyDiagramsTest, ThePainterDrawsTheDataOnWhite)
{
    ChartData empty;
    const QImage blank = ChartDataImage(empty, QSize(200, 100));
    EXPECT_EQ(blank.pixel(100, 50), qRgb(255, 255, 255));
    TPVGIS r;
    for (int m = 0; m < 12; ++m)
        r.Monthly[size_t(m)] = {100, 50, 5};
    const QImage drawn = ChartDataImage(PVGISGridChart(r), QSize(600, 400));
    bool green = false;
    for (int x = 0; x < drawn.width() && !green; x += 2)
        for (int y = 0; y < drawn.height() && !green; y += 2)
            green = drawn.pixel(x, y) == qRgb(0, 0x80, 0);
    EXPECT_TRUE(green) << "the yield bars are green";
}

} // namespace
