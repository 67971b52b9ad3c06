#include "CalcTestSupport.h"

#include "model/fabric/Condensation.h"
#include "model/fabric/LayerMoisture.h"
#include "model/fabric/SaturationPressure.h"
#include "model/fabric/UValue.h"

#include "core/PrintfStringStream.h"

using namespace calc;

// The reference values below come from the Glaser construction of EN ISO
// 13788 done independently of this code: the vapour pressure course is the
// taut string under the saturation curve (the lower convex hull of the
// saturation points over the vapour-resistance coordinate), with the
// program's saturation polynomial. Vapour resistances mu d / 0.18519.
// Climate -2 °C 90 % (464.67 Pa) outside, 20 °C 65 % (1520.19 Pa) inside.

namespace {

constexpr double PIn = 1520.1854;
constexpr double POut = 464.6710;

std::array<float, 10> BrickSorption()
{
    return {0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.8f, 1.0f, 1.5f, 2.5f, 8.0f};
}

// Inside insulation without a vapour barrier.
Panel SorbingInsideInsulatedWall(qint32 brickType = mtThick)
{
    Layer brick = Solid("brick", 25, 0.6f, 8, 1500, 0.88f, brickType);
    brick.SorptionPoints = BrickSorption();
    return Structure(0, {brick, Solid("wool", 10, 0.04f, 1, 50, 1.03f), Solid("gypsum", 1.25f, 0.25f, 8, 900, 1.0f)});
}

} // namespace

using CondensationTest = CalcTest;

// Without condensation the pressure runs straight from inside to outside:
// one flux (1520.19 - 464.67) / 36.179 = 29.1747 through every layer. Face
// temperatures from outside: -1.7291, -1.6324, 15.2986, 18.9926, 19.1196.
TEST_F(CondensationTest, WallWithoutCondensation)
{
    Panel wall = InsulatedWall();
    EXPECT_TRUE(CalculateU(wall));
    const double faces[] = {-1.7291, -1.6324, 15.2986, 18.9926, 19.1196};
    for (int i = 0; i < 4; ++i) {
        const Layer &l = wall.Layers[size_t(i)];
        EXPECT_NEAR(l.TempCold, faces[i], 2e-4) << i;
        EXPECT_NEAR(l.TempWarm, faces[i + 1], 2e-4) << i;
        EXPECT_EQ(l.CondensationState, 0) << i;
        EXPECT_NEAR(l.FluxIn, 29.1747, 0.01) << i;
        EXPECT_NEAR(l.FluxOut, 29.1747, 0.01) << i;
    }
    EXPECT_NEAR(wall.Layers[3].WarmPressure, PIn, 0.05);
    EXPECT_NEAR(wall.Layers[0].ColdPressure, POut, 0.05);
    // Each face pressure of the linear course continues into the next layer.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(wall.Layers[size_t(i)].LinearWarmPressure, wall.Layers[size_t(i + 1)].LinearColdPressure, 0.01);
    EXPECT_NEAR(wall.WarmSidePressure, PIn, 0.05);
    EXPECT_FLOAT_EQ(wall.WarmSideDewPoint, wall.Layers[3].TempWarm);
    // At the design outside temperature of -15 °C (no project open):
    // 20 - (20 - 19.1196) x (-15 - 20)/(-2 - 20) = 18.5994.
    EXPECT_NEAR(wall.DesignSurfaceTemp, 18.5994, 2e-4);
    EXPECT_LE(GetDesignSurfaceRelHum(wall), 100);
    EXPECT_NEAR(GetDesignSurfaceRelHum(wall), 1520.1854 * 100 / CalcSaturationPressure(18.5994f), 0.01);
}

// Inside insulation: the taut string bends at the wool/brick face (1.2030 °C,
// saturation 660.59 Pa): 795.95 in from the inside over the gypsum and the
// wool (1.0799), 18.141 out over the brick (10.800).
TEST_F(CondensationTest, PlaneAtTheInsulationFace)
{
    Panel wall = SorbingInsideInsulatedWall();
    EXPECT_FALSE(CalculateU(wall));
    const Layer &brick = wall.Layers[0];
    const Layer &wool = wall.Layers[1];
    const Layer &gypsum = wall.Layers[2];
    EXPECT_EQ(brick.CondensationState, 0);
    EXPECT_EQ(gypsum.CondensationState, 0);
    ASSERT_EQ(wool.CondensationState, 1);
    EXPECT_NEAR(wool.ZoneStart, 1.2030, 2e-4);
    EXPECT_FLOAT_EQ(wool.ZoneEnd, wool.ZoneStart);
    EXPECT_NEAR(gypsum.FluxIn, 795.95, 0.2);
    EXPECT_NEAR(wool.FluxIn, 795.95, 0.2);
    EXPECT_NEAR(wool.FluxOut, 18.141, 0.01);
    EXPECT_NEAR(brick.FluxIn, 18.141, 0.01);
    EXPECT_NEAR(brick.WarmPressure, 660.59, 0.05);
    EXPECT_NEAR(brick.ColdPressure, POut, 0.05);

    EXPECT_TRUE(wall.Messages.Contains(CalcMessage::Condensation));
    EXPECT_TRUE(wool.Messages.Contains(CalcMessage::Condensation));
    // Thick layers hold no sorption moisture: the drying sum cannot count
    // the condensate on the wool's cold face, and gives no drying time.
    EXPECT_TRUE(wool.Messages.Contains(CalcMessage::CondensateNotCounted));
    EXPECT_FALSE(wall.Messages.Contains(CalcMessage::DriesWithinPeriod));
    EXPECT_FALSE(wall.Messages.Contains(CalcMessage::NotDryWithinPeriod));
    EXPECT_EQ(wall.DryingDays, 0);
    EXPECT_EQ(GetMessageList(wall, nullptr), (std::vector<int>{13, 32}));
}

// The same wall with a brick of sorption data: its pressure runs from
// 660.59 Pa at 1.2030 °C to 464.67 Pa at -1.7194 °C, a mean relative
// humidity of 94.77 % (95 %) over sixteen steps and a mean moisture of
// 5.1787 % on the isotherm; it starts at 0.8 % (the 60 % point). Excess
// (5.1787 - 0.8) x 1500 x 25 = 164202; over the inflow of 795.95:
// 164202 / 795.95 / 0.036 = 5730.5 h = 238.77 days, beyond the 60 days of
// the diffusion period.
TEST_F(CondensationTest, DryingEstimateOverTheDiffusionPeriod)
{
    Panel wall = SorbingInsideInsulatedWall(mtNormal);
    CalculateU(wall);
    const Layer &brick = wall.Layers[0];
    EXPECT_NEAR(brick.Moisture, 5.1787, 0.002);
    EXPECT_EQ(brick.MeanRelHumidity, 95);
    EXPECT_FLOAT_EQ(brick.InitialMoisture, 0.8f);
    EXPECT_FLOAT_EQ(brick.PermittedMoisture, 1.25f);
    EXPECT_TRUE(brick.Messages.Contains(CalcMessage::HumidAbove75));
    EXPECT_NEAR(wall.DryingDays, 238.77, 0.1);
    EXPECT_TRUE(wall.Messages.Contains(CalcMessage::NotDryWithinPeriod));
    EXPECT_FALSE(wall.Messages.Contains(CalcMessage::DriesWithinPeriod));
    // The brick cannot take the moisture within the period: no CondensateTakenUp.
    EXPECT_FALSE(wall.Messages.Contains(CalcMessage::CondensateTakenUp));

    TPrintfStringStream text;
    text.PlainText = true;
    GetMessagesText(wall, text, QStringLiteral("|"), nullptr);
    EXPECT_EQ(text.Text(), QStringLiteral("[moisture]|[condensate stays 238.8 days]|1. (brick)[too wet]|2. (wool)[condensation]|"));

    // A period long enough: the condensate dries, the neighbours of the
    // plane take their shares.
    Panel longer = SorbingInsideInsulatedWall(mtNormal);
    longer.DiffusionDays = 365;
    CalculateU(longer);
    EXPECT_TRUE(longer.Messages.Contains(CalcMessage::DriesWithinPeriod));
    EXPECT_TRUE(longer.Layers[0].Messages.Contains(CalcMessage::NextToCondensation)) << "the brick touches the plane";

    // No diffusion period.
    Panel none = SorbingInsideInsulatedWall(mtNormal);
    none.DiffusionDays = 0;
    CalculateU(none);
    EXPECT_TRUE(none.Messages.Contains(CalcMessage::NoDiffusionPeriod));
    EXPECT_FALSE(none.Messages.Contains(CalcMessage::NotDryWithinPeriod));
}

TEST_F(CondensationTest, SimpleModeChecksCondensationOnly)
{
    Panel wall = SorbingInsideInsulatedWall(mtNormal);
    wall.OptionsList.Text = QStringLiteral("DiagramCalc=Simple");
    EXPECT_TRUE(IsSimpleDiagramCalc(wall, nullptr));
    CalculateU(wall);
    EXPECT_TRUE(wall.Messages.Contains(CalcMessage::Condensation));
    EXPECT_FALSE(wall.Messages.Contains(CalcMessage::HumidAbove75));
    EXPECT_FALSE(wall.Messages.Contains(CalcMessage::DriesWithinPeriod));
    EXPECT_FALSE(wall.Messages.Contains(CalcMessage::NotDryWithinPeriod));
    EXPECT_EQ(GetMessageList(wall, nullptr), std::vector<int>{12});

    wall.OptionsList.Text = QStringLiteral("DiagramCalc=Yes");
    EXPECT_FALSE(IsSimpleDiagramCalc(wall, nullptr));
}

TEST_F(CondensationTest, SurfaceCondensationOnTheWarmSide)
{
    // A single brick wall in a humid room: the inner surface at 14.0 °C lies
    // below the dew point of 20 °C at 90 % (about 18.3 °C).
    Panel wall = Structure(0, {Solid("brick", 12, 0.6f, 8, 1500, 0.88f)});
    wall.InSideRelHum = 90;
    CalculateU(wall);
    EXPECT_TRUE(wall.Messages.Contains(CalcMessage::SurfaceCondensation));
    const float surface = wall.Layers[0].TempWarm;
    EXPECT_NEAR(wall.WarmSidePressure, CalcSaturationPressure(surface), 0.01);
    EXPECT_GT(wall.WarmSideDewPoint, surface);
    EXPECT_LT(wall.WarmSideDewPoint, 20);
    EXPECT_NEAR(CalcSaturationPressure(wall.WarmSideDewPoint), CalcSaturationPressure(20) * 0.9, 0.5);
}

// A wall that starts wet: 15 cm of fresh concrete (1.6, mu 80, 2300 kg/m3,
// 6 % at the start, 4 % permitted, 5 % at saturation) between 10 cm EPS
// outside and 1 cm plaster. For each month of the yearly climate the
// concrete, saturated at its own faces, dries outwards over itself and the
// EPS and inwards over itself and the plaster; no run touches saturation.
// The twelve months give a net flux of -320.312 (sum), that is -26.693 on
// average: 2300 x 15 x (6 - 4) x 0.003171 / 26.693 = 8.197 years.
TEST_F(CondensationTest, YearlyBalanceOfAWetLayer)
{
    Layer concrete = Solid("concrete", 15, 1.6f, 80, 2300, 0.88f, mtNormal);
    concrete.SorptionPoints = {0.5f, 0.8f, 1.1f, 1.4f, 1.7f, 2.0f, 2.4f, 2.9f, 3.6f, 5.0f};
    concrete.InitialHumidity = 6;
    concrete.PermitHumidity = 4;
    Panel wall = Structure(0, {Solid("EPS", 10, 0.04f, 40, 20, 1.45f), concrete, Solid("plaster", 1, 0.7f, 10, 1600, 1.0f)});
    CalculateU(wall);
    const Layer &c = wall.Layers[1];
    EXPECT_TRUE(c.Messages.Contains(CalcMessage::WetAtStart));
    EXPECT_TRUE(c.Messages.Contains(CalcMessage::DriesWithinYear));
    EXPECT_TRUE(wall.Messages.Contains(CalcMessage::DriesWithinYear));
    EXPECT_NEAR(c.DryingTime, 8.197, 0.02);

    TPrintfStringStream text;
    text.PlainText = true;
    GetMessagesText(wall, text, QStringLiteral("|"), nullptr);
    EXPECT_TRUE(text.Text().contains(QStringLiteral("2. (concrete)[wet at start][dries in 8.20 years]"))) << text.Text().toStdString();

    // Without a vapour resistance the balance cannot be drawn (NoVapourResistanceInYear).
    Panel open = wall;
    open.Layers[1].SteamDiffResNum = 0;
    CalculateU(open);
    EXPECT_TRUE(open.Layers[1].Messages.Contains(CalcMessage::NoVapourResistanceInYear));
    EXPECT_FALSE(open.Messages.Contains(CalcMessage::DriesWithinYear));
    EXPECT_EQ(GetMessageList(open, nullptr).front(), 9);
}

TEST_F(CondensationTest, NoInflowMeansNoDryingTime)
{
    // A layer above 75 % with nothing flowing in from the warm side: the
    // drying time has no value and says so.
    Panel wall = SorbingInsideInsulatedWall(mtNormal);
    wall.VentilatedLayerIndex = -1;
    for (Layer &l : wall.Layers)
        l.FluxIn = 0;
    wall.Layers[0].MeanRelHumidity = 80;
    wall.Layers[0].Moisture = 2;
    CheckMoisture(wall, true, nullptr);
    EXPECT_TRUE(wall.Messages.Contains(CalcMessage::HumidAbove75));
    EXPECT_TRUE(wall.Messages.Contains(CalcMessage::NoWarmSideFlux));
    EXPECT_FALSE(wall.Messages.Contains(CalcMessage::DriesWithinPeriod));
    EXPECT_FALSE(wall.Messages.Contains(CalcMessage::NotDryWithinPeriod));
    EXPECT_EQ(wall.DryingDays, 0);
    TPrintfStringStream text;
    text.PlainText = true;
    GetMessagesText(wall, text, QStringLiteral("|"), nullptr);
    EXPECT_EQ(text.Text(), QStringLiteral("[moisture]|[not determinable]|1. (brick)[too wet]|"));
}

TEST_F(CondensationTest, DiagramCoordinates)
{
    Panel wall = InsulatedWall();
    CalculateU(wall);
    // -0.5 is the outside air, the total thickness + 0.5 the inside air.
    EXPECT_NEAR(GetDiagramTemperature(wall, -0.5f), -2, 1e-5);
    EXPECT_NEAR(GetDiagramTemperature(wall, 43.0f), 20, 1e-4);
    EXPECT_NEAR(GetDiagramPosition(wall, -2), -0.5, 1e-6);
    EXPECT_NEAR(GetDiagramPosition(wall, 20), 43.0, 1e-5);
    // Inside the EPS (1 to 11 cm): half way through it.
    const float mid = float((wall.Layers[1].TempCold + wall.Layers[1].TempWarm) / 2);
    EXPECT_NEAR(GetDiagramPosition(wall, mid), 6.0, 1e-4);
    EXPECT_NEAR(GetDiagramTemperature(wall, 6.0f), mid, 1e-4);
    EXPECT_EQ(GetLayerAtTemperature(wall, mid), 1);
    EXPECT_EQ(GetLayerAtTemperature(wall, -10), 0);
    EXPECT_EQ(GetLayerAtTemperature(wall, 25), 3);
    for (float x : {-0.3f, 0.5f, 20.0f, 42.9f, 43.2f})
        EXPECT_NEAR(GetDiagramPosition(wall, GetDiagramTemperature(wall, x)), x, 2e-3) << x;

    // Listed from the inside, the positions start at the inside.
    Panel reversed = wall;
    std::reverse(reversed.Layers.begin(), reversed.Layers.end());
    reversed.Ordering = 1;
    CalculateU(reversed);
    EXPECT_NEAR(GetDiagramTemperature(reversed, -0.5f), 20, 1e-4);
    EXPECT_NEAR(GetDiagramTemperature(reversed, 43.0f), -2, 1e-4);

    // Positions past a negative thickness stay numbers.
    Panel odd = wall;
    odd.Layers[0].Thickness = -5;
    EXPECT_TRUE(std::isfinite(GetDiagramTemperature(odd, 40)));
    EXPECT_TRUE(std::isfinite(GetDiagramPosition(odd, 10)));
}
