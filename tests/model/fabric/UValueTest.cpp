#include "CalcTestSupport.h"

#include "core/ProgramState.h"
#include "model/fabric/Condensation.h"
#include "model/fabric/UValue.h"

#include "core/ItemKinds.h"
#include "core/PrintfStringStream.h"
#include "storage/ContainerFormat.h"
#include "storage/ContainerHooks.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>

using namespace calc;

namespace {

// The layers of InsulatedWall inside out: insulation inside, no vapour barrier (brick
// 25 cm (0.6), mineral wool 10 cm (0.04, mu 1), gypsum board 1.25 cm
// (0.25)): R = 0.17 + 0.416667 + 2.5 + 0.05 = 3.136667, U = 0.318810.
Panel InsideInsulatedWall()
{
    return Structure(0, {Solid("brick", 25, 0.6f, 8, 1500, 0.88f), Solid("wool", 10, 0.04f, 1, 50, 1.03f),
                         Solid("gypsum", 1.25f, 0.25f, 8, 900, 1.0f)});
}

// A rainscreen: board 2 cm (0.13) outside a ventilated cavity (R 0.18), then
// mineral wool 15 cm (0.04) and concrete 20 cm (2.0). Total with Rse 0.04 and
// Rsi 0.13: 4.353846; bypassed board and cavity 0.333846; the fully
// ventilated total, with Rs 0.13 in place of the outer layers:
// 4.353846 - 0.04 - 0.333846 + 0.13 = 4.11.
Panel Rainscreen(float openingArea)
{
    return Structure(0, {Solid("board", 2, 0.13f, 50), Air(4, 0.18f, true, openingArea, 0.13f),
                         Solid("wool", 15, 0.04f, 1, 50, 1.03f), Solid("concrete", 20, 2.0f, 100, 2400, 0.88f)});
}

} // namespace

using UValueTest = CalcTest;

TEST_F(UValueTest, MultiLayerWallByEnIso6946)
{
    Panel wall = InsulatedWall();
    EXPECT_TRUE(CalculateU(wall));
    EXPECT_TRUE(wall.Messages.IsEmpty());
    EXPECT_NEAR(wall.TotalR, 3.248490, 1e-5);
    EXPECT_FLOAT_EQ(wall.CalculatedU, 0.308f);
    EXPECT_FLOAT_EQ(wall.k, 0.308f);
    EXPECT_NEAR(wall.kFromLayersOriginal, 0.307835, 1e-6);
    EXPECT_NEAR(wall.kFromLayers, 0.307835, 1e-6);
    // 1 x 16 + 10 x 0.2 + 30 x 13 + 1.5 x 16 kg/m2.
    EXPECT_EQ(wall.Mass, 432);

    // The same wall listed from the inside (reverse ordering) is the same wall.
    Panel reversed = wall;
    std::reverse(reversed.Layers.begin(), reversed.Layers.end());
    reversed.Ordering = 1;
    EXPECT_TRUE(CalculateU(reversed));
    EXPECT_FLOAT_EQ(reversed.k, 0.308f);
    EXPECT_EQ(reversed.HeatMass, wall.HeatMass);
    EXPECT_FLOAT_EQ(reversed.DesignSurfaceTemp, wall.DesignSurfaceTemp);

    // Insulation on the inside: the resistances add up the same way, and the
    // moisture check has its say about wool without a vapour barrier.
    Panel inside = InsideInsulatedWall();
    EXPECT_FALSE(CalculateU(inside));
    EXPECT_FALSE(inside.Messages.IsEmpty());
    EXPECT_NEAR(inside.TotalR, 3.136667, 1e-5);
    EXPECT_NEAR(inside.kFromLayers, 0.318810, 1e-6);
    EXPECT_FLOAT_EQ(inside.k, 0.319f);
}

TEST_F(UValueTest, SurfaceResistancesAndTheirMessages)
{
    struct Case {
        qint16 kind;
        float rse;
        float rsi;
        std::optional<CalcMessage> message;
    };
    using enum CalcMessage;
    const Case cases[] = {
        {0, 0, 0.13f, NoRse},  {0, 0.04f, 0, NoRsi}, {0, 0, 0, NoSurfaceResistances},
        {2, 0, 0.17f, {}},  // a floor on the ground needs no Rse
        {33, 0.04f, 0, {}}, // type 33 needs no Rsi
        {25, 0, 0, {}},     // a length-based kind gets neither
        {33, 0, 0, NoSurfaceResistances},
    };
    for (const Case &c : cases) {
        Panel p = InsulatedWall();
        p.Type.Set(c.kind);
        p.Rse = c.rse;
        p.Rsi = c.rsi;
        CalculateU(p);
        for (CalcMessage m : {NoSurfaceResistances, NoRse, NoRsi})
            EXPECT_EQ(p.Messages.Contains(m), m == c.message)
                << c.kind << " " << c.rse << " " << c.rsi << " " << int(m);
    }
}

TEST_F(UValueTest, VentilatedAirLayerByTheOpeningArea)
{
    struct Case {
        float area;
        qint16 state;
        float u;
        float loss;
    };
    // 500 to 1500 mm2 per m: ((1500 - A) x 4.353846 + (A - 500) x 4.11) / 1000.
    const Case cases[] = {
        {499, 2, 0.230f, 0},          // counts as unventilated
        {500, 3, 0.230f, 0},          // weight 0 for the ventilated total
        {1000, 3, 0.236f, 0.121923f}, // the mean of both totals: 4.231923
        {1500, 4, 0.243f, 0.243846f}, // fully ventilated: 4.11
        {3000, 4, 0.243f, 0.243846f},
    };
    for (const Case &c : cases) {
        Panel p = Rainscreen(c.area);
        CalculateU(p);
        EXPECT_EQ(p.VentilatedLayerIndex, 1);
        EXPECT_EQ(p.VentilationState, c.state) << c.area;
        EXPECT_FLOAT_EQ(p.k, c.u) << c.area;
        EXPECT_NEAR(p.VentilationRLoss, c.loss, 2e-6) << c.area;
        // The board and the cavity carry no vapour resistance and only the
        // "beyond the air layer" message.
        EXPECT_EQ(p.Layers[0].VapourResistance, 0);
        EXPECT_TRUE(p.Layers[0].Messages.Contains(CalcMessage::BeyondVentilatedLayer));
        EXPECT_TRUE(p.Layers[1].Messages.Contains(CalcMessage::BeyondVentilatedLayer));
        EXPECT_FALSE(p.Layers[2].Messages.Contains(CalcMessage::BeyondVentilatedLayer));
    }
    // The bypassed layers show what still acts: 1 - 0.121923/0.333846 = 0.634793.
    Panel p = Rainscreen(1000);
    CalculateU(p);
    EXPECT_NEAR(p.Layers[0].R, 0.02 / 0.13 * 0.634793, 1e-6);
    EXPECT_NEAR(p.Layers[1].R, 0.18 * 0.634793, 1e-6);

    // No opening area or replacement resistance: data missing, unchanged.
    Panel missing = Rainscreen(1000);
    missing.Layers[1].VentilledRs = 0;
    CalculateU(missing);
    EXPECT_EQ(missing.VentilationState, 1);
    EXPECT_FLOAT_EQ(missing.k, 0.230f);

    // A pressure step across the cavity that would saturate its air: the
    // search fails (VentilatedSearchFailed) after the U.
    Panel saturated = Rainscreen(1000);
    saturated.Layers[1].SteamRes = 200;
    EXPECT_FALSE(CalculateU(saturated));
    EXPECT_TRUE(saturated.Messages.Contains(CalcMessage::VentilatedSearchFailed));
    EXPECT_FLOAT_EQ(saturated.k, 0.236f);
    EXPECT_EQ(GetMessageList(saturated, nullptr).front(), 8);

    // A ventilated cavity with the outside warmer stops after the U.
    Panel summer = Rainscreen(1000);
    summer.OutSideTemp = 30;
    EXPECT_FALSE(CalculateU(summer));
    EXPECT_TRUE(summer.Messages.Contains(CalcMessage::VentilatedOutsideWarmer));
    EXPECT_FLOAT_EQ(summer.k, 0.236f);
}

// A flat roof with tapered EPS from D = 20 to d = 4 cm (0.04) falling in one
// direction on 20 cm concrete (2.0), Rse 0.04, Rsi 0.10. The rest of the roof
// is 0.24: R0 = 0.04/0.04 + 0.24 = 1.24, R1 = 4.0, R_T = 4/ln(1 + 4/1.24) =
// 2.775439, t = (2.775439 - 0.24) x 4 = 10.1418 cm, kept as 10.1 cm:
// U = 1/(0.24 + 0.101/0.04) = 0.361664.
TEST_F(UValueTest, TaperedLayerTakesItsEquivalentThickness)
{
    Layer taper = Solid("EPS", 12, 0.04f, 40, 20, 1.45f);
    taper.VarThickness.Type = 1;
    taper.VarThickness.d0 = 20;
    taper.VarThickness.d1 = 4;
    Panel roof = Structure(3, {taper, Solid("concrete", 20, 2.0f, 100, 2400, 0.88f)}, 0.04f, 0.10f);
    CalculateU(roof);
    EXPECT_FLOAT_EQ(roof.Layers[0].Thickness, 10.1f);
    EXPECT_FLOAT_EQ(roof.k, 0.362f);
    EXPECT_FALSE(roof.Messages.Contains(CalcMessage::SeveralVariableLayers));
    CalculateU(roof);
    EXPECT_FLOAT_EQ(roof.Layers[0].Thickness, 10.1f) << "a second run keeps it";

    // Two tapered layers: SeveralVariableLayers, neither is changed, the rest goes on.
    Layer second = taper;
    Panel two = Structure(3, {taper, second, Solid("concrete", 20, 2.0f, 100, 2400, 0.88f)}, 0.04f, 0.10f);
    CalculateU(two);
    EXPECT_TRUE(two.Messages.Contains(CalcMessage::SeveralVariableLayers));
    EXPECT_FLOAT_EQ(two.Layers[0].Thickness, 12);
    EXPECT_FLOAT_EQ(two.Layers[1].Thickness, 12);
    EXPECT_NEAR(two.kFromLayersOriginal, 1.0 / (0.24 + 6.0), 1e-6);
}

TEST_F(UValueTest, CorrectionsAndModifiers)
{
    // A point bridge of 4 x 0.006: 0.307835 + 0.024 = 0.331835.
    Panel p = InsulatedWall();
    ThermalBridgeModifier anchors;
    anchors.Type = ThermalBridgeModifier::PointBridge;
    anchors.Size = 4;
    anchors.Value = 0.006f;
    p.ThermalBridgeModifiers.push_back(anchors);
    CalculateU(p);
    EXPECT_NEAR(p.kFromLayersOriginal, 0.307835, 1e-6);
    EXPECT_NEAR(p.LayeredkModifier, 0.024, 1e-7);
    EXPECT_EQ(p.LayeredkModifierMode, 0);
    EXPECT_NEAR(p.kFromLayers, 0.331835, 1e-6);
    EXPECT_FLOAT_EQ(p.k, 0.332f);

    // The user's modifier after the corrections: 10 % or 0.1 W/m2K more.
    p.kModifier = 10;
    p.kModifierMode = 1;
    CalculateU(p);
    EXPECT_FLOAT_EQ(p.k, 0.365f); // 0.331835 x 1.1 = 0.365019
    p.kModifierMode = 0;
    p.kModifier = 0.1f;
    CalculateU(p);
    EXPECT_FLOAT_EQ(p.k, 0.432f);

    // Without items the stored layered modifier still applies, in its mode.
    Panel q = InsulatedWall();
    q.LayeredkModifier = 5;
    q.LayeredkModifierMode = 1;
    CalculateU(q);
    EXPECT_FLOAT_EQ(q.k, 0.323f); // 0.307835 x 1.05 = 0.323227

    // A given U wins; 0 means none is given.
    Panel given = InsulatedWall();
    given.kGived = 0.25f;
    CalculateU(given);
    EXPECT_FLOAT_EQ(given.k, 0.25f);
    EXPECT_FLOAT_EQ(given.CalculatedU, 0.308f);
}

TEST_F(UValueTest, GroundContactKinds)
{
    // Floor on the ground by the table: layers of R 2.0 at ground level give
    // the row of levels up to -0.2 and the column of U 0.5: 0.95 W/mK.
    Panel floor = Structure(2, {Solid("concrete", 10, 2.0f, 100, 2400, 0.88f), Solid("XPS", 7.6f, 0.04f, 150, 30, 1.45f)},
                            0, 0.17f);
    floor.FloorLevel = 0;
    CalculateU(floor);
    EXPECT_FLOAT_EQ(floor.k, 0.95f);
    EXPECT_FALSE(floor.Messages.Contains(CalcMessage::GroundTableEdge));

    // Basement wall, 2.5 m deep, EN ISO 13370: concrete 30 cm (2.0) and XPS
    // 8 cm (0.035), Rsi 0.13: U = 0.389755; d_w = 2/U = 5.131432; floor U 0.3
    // gives d_f = 2/0.3 + 0.38 = 7.046667; d_t = d_w;
    // z U = (4/pi)(1 + 0.5 x 5.131432/7.631432) ln(2.5/5.131432 + 1) = 0.675234.
    Panel wall = Structure(25, {Solid("concrete", 30, 2.0f, 100, 2400, 0.88f), Solid("XPS", 8, 0.035f, 150, 30, 1.45f)},
                           0, 0.13f);
    wall.FloorLevel = -2.5f;
    wall.EarthLambda = 2;
    wall.FloorU = 0.3f;
    CalculateU(wall);
    EXPECT_FLOAT_EQ(wall.k, 0.675f);
    EXPECT_NEAR(wall.AverageU, 0.270093, 1e-5);
    EXPECT_FLOAT_EQ(wall.BaseWidth, 0.38f);

    // Slab on ground: concrete 15 cm (1.5) on XPS 10 cm (0.035), Rsi 0.17:
    // U = 0.319781; 120 m2 and 44 m: B' = 5.454545, d_t = 2/U + 0.3 = 6.554286
    // is above B': U_f = 2/(0.457 x 5.454545 + 6.554286) = 0.221067.
    Panel slab = Structure(26, {Solid("concrete", 15, 1.5f, 100, 2400, 0.88f), Solid("XPS", 10, 0.035f, 150, 30, 1.45f)},
                           0, 0.17f);
    slab.EarthLambda = 2;
    slab.BaseWidth = 0.3f;
    slab.Area = 120;
    slab.Perimeter = 44;
    CalculateU(slab);
    EXPECT_FLOAT_EQ(slab.k, 0.320f) << "the layered U stays";
    EXPECT_NEAR(slab.FloorISOdt, 6.554286, 1e-5);
    EXPECT_NEAR(slab.AverageU, 0.221067, 1e-5);
    EXPECT_EQ(slab.FloorISOPszi, 0);
}

TEST_F(UValueTest, StopsAndFlags)
{
    // Simple structures are left alone.
    Panel simple = InsulatedWall();
    simple.simple = 1;
    simple.k = 1.7f;
    EXPECT_TRUE(CalculateU(simple));
    EXPECT_FLOAT_EQ(simple.k, 1.7f);

    // No layers: incomplete, and no U of an earlier calculation survives.
    Panel empty = Structure(0, {});
    empty.k = 0.5f;
    EXPECT_FALSE(CalculateU(empty));
    EXPECT_TRUE(empty.Messages.Contains(CalcMessage::Incomplete));
    EXPECT_EQ(empty.k, 0);
    EXPECT_EQ(GetMessageList(empty, nullptr), std::vector<int>{7});

    // Equal temperatures: the U is set, then the calculation stops.
    Panel same = InsulatedWall();
    same.OutSideTemp = 20;
    EXPECT_FALSE(CalculateU(same));
    EXPECT_TRUE(same.Messages.Contains(CalcMessage::EqualTemperatures));
    EXPECT_FLOAT_EQ(same.k, 0.308f);

    // No vapour resistance anywhere.
    Panel open = InsulatedWall();
    for (Layer &l : open.Layers)
        l.SteamDiffResNum = 0;
    EXPECT_FALSE(CalculateU(open));
    EXPECT_TRUE(open.Messages.Contains(CalcMessage::NoVapourResistance));

    // A relative humidity of 100 % stops before the moisture part with true.
    Panel humid = InsulatedWall();
    humid.OutSideRelHum = 100;
    EXPECT_TRUE(CalculateU(humid));
    EXPECT_TRUE(humid.Messages.Contains(CalcMessage::Incomplete));
    EXPECT_FLOAT_EQ(humid.k, 0.308f);

    // No resistance at all: NoTotalResistance, and no stale U.
    Panel none = Structure(0, {Solid("foil", 0, 0.2f, 100)}, 0, 0);
    none.k = 0.4f;
    EXPECT_FALSE(CalculateU(none));
    EXPECT_TRUE(none.Messages.Contains(CalcMessage::NoTotalResistance));
    EXPECT_EQ(none.k, 0);
    EXPECT_EQ(none.CalculatedU, 0);
}

TEST_F(UValueTest, MessageListAndText)
{
    Panel wall = InsulatedWall();
    CalculateU(wall);
    EXPECT_TRUE(GetMessageList(wall, nullptr).empty());
    TPrintfStringStream text;
    text.PlainText = true;
    GetMessagesText(wall, text, QStringLiteral("|"), nullptr);
    EXPECT_EQ(text.Text(), QStringLiteral("[no problem]||"));

    Panel p = Structure(0, {});
    p.Messages.Include(CalcMessage::NoSurfaceResistances);
    p.Messages.Include(CalcMessage::Condensation);
    p.Messages.Include(CalcMessage::SurfaceCondensation);
    p.Messages.Include(CalcMessage::SeveralVariableLayers);
    p.Messages.Include(CalcMessage::GroundTableEdge);
    EXPECT_EQ(GetMessageList(p, nullptr), (std::vector<int>{13, 15, 0, 4, 30}));
    p.Messages.Include(CalcMessage::CondensateTakenUp);
    p.Messages.Include(CalcMessage::WetAtStart);
    p.Messages.Include(CalcMessage::NoVapourResistanceInYear);
    EXPECT_EQ(GetMessageList(p, nullptr), (std::vector<int>{9, 15, 0, 4, 30}));
}

// Another layer sequence over a tenth of the area, taken from the open
// project: the worked example of the corrected resistance, U0 = 1/2.67 =
// 0.374532 and a joint correction of 0.123982, so U = 0.498514.
TEST_F(UValueTest, OtherLayerSequenceFromTheOpenProject)
{
    QTemporaryDir dir;
    auto project = std::make_unique<TDataModuleForm>(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true,
                                                     ContainerKind::Project);
    Panel stud = Structure(0, {Solid("stud", 10, 0.2f, 10, 500, 1.6f)});
    // The stud's own corrections are not used when it serves as a section.
    ThermalBridgeModifier own;
    own.Type = ThermalBridgeModifier::LinearBridge;
    own.Size = 1;
    own.Value = 5;
    stud.ThermalBridgeModifiers.push_back(own);
    project->BeginSession(QStringLiteral("setup"));
    project->CreateItem(ItemCode::Panel, NoID, QStringLiteral("stud"));
    ASSERT_TRUE(stud.SaveToDB(*project));
    project->EndSession();
    Program().Project = project.get();

    Panel wall = Structure(0, {Solid("insulation", 10, 0.04f, 1, 50, 1.0f)});
    ThermalBridgeModifier part;
    part.Type = ThermalBridgeModifier::OtherLayers;
    part.Name = QStringLiteral("stud");
    part.OtherPanel = NoID;
    part.Size = 0.1f;
    wall.ThermalBridgeModifiers.push_back(part);
    CalculateU(wall, CurrentProjectContext());
    EXPECT_NEAR(wall.kFromLayersOriginal, 0.374532, 1e-6);
    EXPECT_NEAR(wall.LayeredkModifier, 0.123982, 2e-6);
    EXPECT_NEAR(wall.ThermalBridgeModifiers[0].dU, 0.123982, 2e-6);
    EXPECT_FLOAT_EQ(wall.k, 0.499f);
    EXPECT_TRUE(prompts.Messages.isEmpty());

    // A name the project does not hold: the warning, no joint correction.
    wall.ThermalBridgeModifiers[0].Name = QStringLiteral("missing");
    CalculateU(wall, CurrentProjectContext());
    EXPECT_EQ(wall.LayeredkModifier, 0);
    EXPECT_FLOAT_EQ(wall.k, 0.375f);
    ASSERT_EQ(prompts.Messages.size(), 1);
    Program().Project = nullptr;

    // No project open at all: the same.
    CalculateU(wall, CurrentProjectContext());
    EXPECT_EQ(prompts.Messages.size(), 2);
    EXPECT_EQ(wall.LayeredkModifier, 0);
}
