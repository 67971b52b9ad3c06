// The five series of the vapour-diffusion chart from the results of the
// structure's calculation: on the temperature axis and through the layers,
// a cooled room, condensation zones and planes, surface condensation.

#include "CalcTestSupport.h"

#include "model/fabric/Condensation.h"
#include "model/fabric/PanelDiagram.h"
#include "model/fabric/SaturationPressure.h"
#include "model/fabric/UValue.h"

#include "storage/ProgramOptions.h"

using namespace calc;

namespace {

Panel DiagramWall()
{
    return Structure(0, {Solid("render", 1, 0.7f, 15, 1600, 0.84f), Solid("EPS", 10, 0.04f, 40, 20, 1.45f),
                         Solid("brick", 30, 0.55f, 8, 1300, 0.88f), Solid("plaster", 1.5f, 0.8f, 10, 1600, 1.0f)});
}

void ExpectPoint(const DiagramPoint &p, double x, double y, const char *what)
{
    EXPECT_NEAR(p.X, x, 1e-4) << what;
    EXPECT_NEAR(p.Y, y, 1e-3) << what;
}

// psat(t) at -2, -2 + d, ... below 20 and at 20, with d = 22 / 128: the
// curve the chart draws between the two air temperatures.
void ExpectSaturationCurve(const DiagramSeries &s, double firstX, double lastX)
{
    ASSERT_GE(s.Points.size(), 129u);
    ASSERT_LE(s.Points.size(), 130u);
    ExpectPoint(s.Points.front(), firstX, CalcSaturationPressure(-2), "cold end");
    ExpectPoint(s.Points.back(), lastX, CalcSaturationPressure(20), "warm end");
    EXPECT_TRUE(s.RedRanges.empty());
}

} // namespace

using PanelDiagramTest = CalcTest;

TEST_F(PanelDiagramTest, EqualTemperaturesGiveAnEmptyChart)
{
    Panel wall = DiagramWall();
    wall.InSideTemp = wall.OutSideTemp = 12;
    CalculateU(wall);
    EXPECT_TRUE(CalcDiagram(wall, false).IsEmpty());
    EXPECT_TRUE(CalcDiagram(wall, true).IsEmpty());
}

// Outside -2 °C 90 %, inside 20 °C 65 %, no condensation: the partial
// pressure runs from 464.67 Pa over the four cold faces and the warm face of
// the plaster to 1520.19 Pa.
TEST_F(PanelDiagramTest, TemperatureAxis)
{
    Panel wall = DiagramWall();
    CalculateU(wall);
    const PanelDiagramData d = CalcDiagram(wall, false);
    EXPECT_FALSE(d.XIsDistance);
    EXPECT_TRUE(d.TemperatureValues.IsEmpty()) << "the temperature is the x axis itself";
    ExpectSaturationCurve(d.SaturatedPressureValues, -2, 20);

    // The bounds at 0, 1, 11, 41 and 42.5 cm, drawn at their temperatures.
    ASSERT_EQ(d.LayerBorderValues.Points.size(), 5u);
    const float bounds[] = {0, 1, 11, 41, 42.5f};
    for (int i = 0; i < 5; ++i)
        ExpectPoint(d.LayerBorderValues.Points[size_t(i)], GetDiagramTemperature(wall, bounds[i]),
                    CalcSaturationPressure(20), "bound");

    for (const DiagramSeries *s : {&d.OriginalPressureValues, &d.PressureValues}) {
        ASSERT_EQ(s->Points.size(), 7u);
        ExpectPoint(s->Points.front(), -2, CalcSaturationPressure(-2) * 0.9, "outside air");
        ExpectPoint(s->Points.back(), 20, CalcSaturationPressure(20) * 0.65, "inside air");
        EXPECT_TRUE(s->RedRanges.empty());
    }
    for (int i = 0; i < 4; ++i) {
        const Layer &l = wall.Layers[size_t(i)];
        ExpectPoint(d.OriginalPressureValues.Points[size_t(i + 1)], l.TempCold, l.LinearColdPressure, "p' face");
        ExpectPoint(d.PressureValues.Points[size_t(i + 1)], l.TempCold, l.ColdPressure, "p face");
    }
    ExpectPoint(d.OriginalPressureValues.Points[5], wall.Layers[3].TempWarm, wall.Layers[3].LinearWarmPressure, "p' warm");
    ExpectPoint(d.PressureValues.Points[5], wall.Layers[3].TempWarm, wall.Layers[3].WarmPressure, "p warm");
}

TEST_F(PanelDiagramTest, DistanceAxisFollowsTheOption)
{
    Panel wall = DiagramWall();
    CalculateU(wall);
    TProgramOptions options;
    options.XIsDistance = true;
    const PanelDiagramData d = CalcDiagram(wall, &options);
    EXPECT_TRUE(d.XIsDistance);
    // The air films reach 0.5 cm beyond the end faces.
    ASSERT_FALSE(d.TemperatureValues.IsEmpty());
    ExpectPoint(d.TemperatureValues.Points.front(), -0.5, -2, "outside air");
    ExpectPoint(d.TemperatureValues.Points.back(), 43, 20, "inside air");
    ExpectSaturationCurve(d.SaturatedPressureValues, -0.5, 43);
    ASSERT_EQ(d.LayerBorderValues.Points.size(), 5u);
    EXPECT_FLOAT_EQ(d.LayerBorderValues.Points[2].X, 11);
    EXPECT_FLOAT_EQ(d.LayerBorderValues.Points[4].X, 42.5f);
    // The EPS's cold face lies 1 cm in.
    EXPECT_NEAR(d.PressureValues.Points[2].X, 1, 1e-4);

    options.XIsDistance = false;
    EXPECT_FALSE(CalcDiagram(wall, &options).XIsDistance);
    EXPECT_FALSE(CalcDiagram(wall, nullptr).XIsDistance);
}

// A cooled room, 20 °C 50 % inside against 30 °C 60 % outside: the inside is
// the cold side, and the layers are walked from the plaster outwards.
TEST_F(PanelDiagramTest, CooledRoomStartsInside)
{
    Panel wall = DiagramWall();
    wall.OutSideTemp = 30;
    wall.OutSideRelHum = 60;
    wall.InSideTemp = 20;
    wall.InSideRelHum = 50;
    CalculateU(wall);
    ASSERT_FALSE(wall.InsideWarmer);
    const PanelDiagramData d = CalcDiagram(wall, false);
    const DiagramSeries &p = d.OriginalPressureValues;
    ASSERT_EQ(p.Points.size(), 7u);
    ExpectPoint(p.Points[0], 20, CalcSaturationPressure(20) * 0.5, "inside air");
    ExpectPoint(p.Points[1], wall.Layers[3].TempCold, wall.Layers[3].LinearColdPressure, "plaster");
    ExpectPoint(p.Points[4], wall.Layers[0].TempCold, wall.Layers[0].LinearColdPressure, "render");
    ExpectPoint(p.Points[5], wall.Layers[0].TempWarm, wall.Layers[0].LinearWarmPressure, "render, warm face");
    ExpectPoint(p.Points[6], 30, CalcSaturationPressure(30) * 0.6, "outside air");
}

// Results set by hand: a zone in the middle layer from 2 to 5 °C, a plane in
// the last. Between -2 and 20 °C the step is 22/128 = 0.171875.
TEST_F(PanelDiagramTest, ZonesFollowTheSaturationCurveInRed)
{
    Panel wall = DiagramWall();
    wall.InsideWarmer = true;
    const float faces[] = {-1.8f, -1.6f, 8.0f, 19.0f, 19.2f};
    for (int i = 0; i < 4; ++i) {
        Layer &l = wall.Layers[size_t(i)];
        l.TempCold = faces[i];
        l.TempWarm = faces[i + 1];
        l.ColdPressure = 470 + 100 * i;
        l.WarmPressure = 480 + 100 * i;
    }
    wall.Layers[1].CondensationState = 2;
    wall.Layers[1].ZoneStart = 2;
    wall.Layers[1].ZoneEnd = 5;
    wall.Layers[3].CondensationState = 1;
    wall.Layers[3].ZoneStart = wall.Layers[3].ZoneEnd = 19.1f;

    const float step = 22.0f / 128;
    const PanelDiagramData d = CalcDiagram(wall, false);
    const DiagramSeries &p = d.PressureValues;
    // Air, render, EPS, the zone's 3 / step steps and its end, brick,
    // plaster, the plaster's warm face, air: the plane adds nothing.
    const size_t zone = size_t(std::ceil(3 / step));
    ASSERT_EQ(p.Points.size(), 3 + zone + 1 + 2 + 1 + 1);
    ExpectPoint(p.Points[2], -1.6, 570, "EPS cold face");
    ExpectPoint(p.Points[3], 2, CalcSaturationPressure(2), "zone start");
    ExpectPoint(p.Points[3 + zone], 5, CalcSaturationPressure(5), "zone end");
    ExpectPoint(p.Points[4 + zone], 8, 670, "brick cold face");
    ASSERT_EQ(p.RedRanges.size(), 1u);
    EXPECT_FLOAT_EQ(p.RedRanges[0].From, 2 + step);
    EXPECT_FLOAT_EQ(p.RedRanges[0].To, 5);
    EXPECT_FALSE(p.IsRed(2)) << "the way into the zone is not condensation";
    EXPECT_TRUE(p.IsRed(p.Points[4].X));
    EXPECT_TRUE(p.IsRed(5));
    EXPECT_FALSE(p.IsRed(8));
    EXPECT_TRUE(d.OriginalPressureValues.RedRanges.empty());

    // Through the layers the red range is ordered low to high.
    const PanelDiagramData distance = CalcDiagram(wall, true);
    ASSERT_EQ(distance.PressureValues.RedRanges.size(), 1u);
    EXPECT_LT(distance.PressureValues.RedRanges[0].From, distance.PressureValues.RedRanges[0].To);
    EXPECT_NEAR(distance.PressureValues.RedRanges[0].To, GetDiagramPosition(wall, 5), 1e-5);
}

// Surface condensation: from the warm surface the pressure follows the
// saturation curve up to the dew point of the room air, in red.
TEST_F(PanelDiagramTest, SurfaceCondensationRunsToTheDewPoint)
{
    Panel wall = Structure(0, {Solid("brick", 12, 0.6f, 8, 1500, 0.88f)});
    wall.InSideRelHum = 90;
    CalculateU(wall);
    ASSERT_TRUE(wall.Messages.Contains(CalcMessage::SurfaceCondensation));
    const float surface = wall.Layers[0].TempWarm;
    const PanelDiagramData d = CalcDiagram(wall, false);
    const DiagramSeries &p = d.PressureValues;
    // The surface's range comes last, after the brick's own condensation
    // zone, if it has one.
    const int zones = wall.Layers[0].CondensationState == 2 ? 1 : 0;
    ASSERT_EQ(p.RedRanges.size(), size_t(zones + 1));
    EXPECT_FLOAT_EQ(p.RedRanges.back().From, surface + 22.0f / 128);
    EXPECT_FLOAT_EQ(p.RedRanges.back().To, wall.WarmSideDewPoint);
    ExpectPoint(p.Points[p.Points.size() - 2], wall.WarmSideDewPoint, CalcSaturationPressure(wall.WarmSideDewPoint),
                "dew point");
    ExpectPoint(p.Points.back(), 20, CalcSaturationPressure(20) * 0.9, "inside air");
    EXPECT_LT(surface, p.RedRanges.back().From) << "the way to the surface is not the surface's condensation";
}

TEST_F(PanelDiagramTest, NoPictureWithoutAPainter)
{
    Panel wall = DiagramWall();
    EXPECT_TRUE(PanelDiagramPicture(wall, 400, 300, true).isEmpty());
    RegisterPanelDiagramPainter([](Panel &p, int w, int h, bool colour) {
        return p.GetName().toUtf8() + QByteArray::number(w * h) + (colour ? "c" : "b");
    });
    wall.SetName(QStringLiteral("fal"));
    EXPECT_EQ(PanelDiagramPicture(wall, 4, 3, false), QByteArray("fal12b"));
}
