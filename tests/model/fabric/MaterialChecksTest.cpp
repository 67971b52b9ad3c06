/*
 * Checks the rules a Material applies to its own data, on records built in memory. CheckData
 * returns 0 for an accepted record, or a code that tells the fault and, for a curve, the row; on
 * air layers it also sorts the points in place. The resistance and moisture tests then follow the
 * interpolation between such points. The last test turns a Panel into sub-layers and back and
 * compares the two ends.
 */
#include "FabricTestSupport.h"

#include "model/fabric/Material.h"
#include "model/fabric/Panel.h"

namespace {

class MaterialChecksTest : public FabricTest {};

// Fills the slots in the order given and leaves the rest at their defaults, so a test can pass
// points unsorted. The list must not be longer than DiagramPoints, since the index is used as it
// stands.
Material AirMaterial(std::initializer_list<TDiagramPoint> points)
{
    Material m;
    m.Type = mtAir;
    int i = 0;
    for (const TDiagramPoint &p : points)
        m.DiagramPoints[size_t(i++)] = p;
    return m;
}

} // namespace

TEST_F(MaterialChecksTest, ThermalAndVapourData)
{
    struct Case {
        qint32 type;
        float lambda, r, delta, rv, mu, sd;
        int code;
    };
    // No more than one of lambda and r may be non-zero, else the code is 1; the same holds for
    // delta, rv, mu and sd with code 2. The third row has r alone but both mu and sd, hence 2.
    const Case cases[] = {
        {mtNormal, 0.04f, 0, 0, 0, 0, 0, 0},
        {mtNormal, 0.04f, 1, 0.02f, 0, 10, 0, 1}, // code 1 wins over the vapour fault
        {mtThick, 0, 1.2f, 0, 0, 10, 0.5f, 2},
        {mtThick, 0.2f, 0, 0.02f, 0, 0, 0, 0},
        {mtNormal, 0, 0, 0, 3, 0, 0.1f, 2},
        {mtAir, 0.04f, 1, 1, 1, 1, 1, 0}, // thermal and vapour rules are for Normal and Thick
    };
    for (const Case &c : cases) {
        Material m;
        m.Type = c.type;
        m.ThermalCond = c.lambda;
        m.ThermalRes = c.r;
        m.SteamDiffCond = c.delta;
        m.SteamDiffRes = c.rv;
        m.SteamDiffResNum = c.mu;
        m.SteamSDValue = c.sd;
        if (c.type == mtNormal)
            m.SorptionPoints[9] = 10;
        EXPECT_EQ(m.CheckData(), c.code) << c.type << " " << c.lambda << " " << c.r;
    }
}

TEST_F(MaterialChecksTest, SorptionPoints)
{
    struct Case {
        SorptionPointArray points;
        int code;
    };
    // A falling point gives 4 plus its index: 0.5 at index 1 gives 5. Zeros are gaps and the
    // comparison runs across them, so 3 at index 4 is held against 4 at index 2 and gives 8.
    const Case cases[] = {
        {{1, 2, 2, 3, 0, 0, 0, 0, 0, 5}, 0}, // equal values pass, gaps pass
        {{1, 0.5f, 0, 0, 0, 0, 0, 0, 0, 5}, 5},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, 13}, // ends at 90 %
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 8.5f}, 13}, // the 100 % point falls: row 9 in both causes
        {{0, 0, 4, 0, 3, 0, 0, 0, 0, 9}, 8},
    };
    for (const Case &c : cases) {
        Material m;
        m.Type = mtNormal;
        m.SorptionPoints = c.points;
        EXPECT_EQ(m.CheckData(), c.code);
    }
    Material thick;
    thick.Type = mtThick;
    thick.SorptionPoints = {1, 0.5f};
    EXPECT_EQ(thick.CheckData(), 0) << "only Normal materials carry moisture data";
}

TEST_F(MaterialChecksTest, AirPointsAreSortedAndChecked)
{
    // The empty point stands first on purpose: CheckData has to move it behind the filled ones as
    // well as put those in order of thickness.
    Material m = AirMaterial({{0, 0}, {2, 0.15f}, {1, 0.1f}});
    EXPECT_EQ(m.CheckData(), 0);
    EXPECT_EQ(m.DiagramPoints[0], (TDiagramPoint{1, 0.1f}));
    EXPECT_EQ(m.DiagramPoints[1], (TDiagramPoint{2, 0.15f}));
    for (size_t i = 2; i < 8; ++i)
        EXPECT_EQ(m.DiagramPoints[i], TDiagramPoint{});

    Material falling = AirMaterial({{1, 0.2f}, {2, 0.1f}});
    EXPECT_EQ(falling.CheckData(), 2);
    Material same = AirMaterial({{1, 0.1f}, {1, 0.2f}});
    // R rises here, but two points at the same thickness are refused too. The code is the index of
    // the later point plus 1.
    EXPECT_EQ(same.CheckData(), 2);
    Material third = AirMaterial({{5, 0.18f}, {1, 0.1f}, {2, 0.15f}, {3, 0.14f}});
    EXPECT_EQ(third.CheckData(), 3) << "sorted to 1, 2, 3, 5: the point at 3 (index 2) falls";
    EXPECT_EQ(third.DiagramPoints[3], (TDiagramPoint{5, 0.18f}));
}

TEST_F(MaterialChecksTest, AirLayerResistance)
{
    struct Case {
        float thickness;
        float r;
    };
    // With points at 1, 2 and 5, a thickness of 0.5 lies on the line from the origin (0.1 * 0.5 =
    // 0.05), 1.5 lies halfway between 0.1 and 0.15, and 10 keeps the last value.
    for (const Case c : {Case{0.5f, 0.05f}, Case{1.5f, 0.125f}, Case{2, 0.15f}, Case{10, 0.17f}, Case{0, 0}}) {
        Material m = AirMaterial({{1, 0.1f}, {2, 0.15f}, {5, 0.17f}});
        m.Thickness = c.thickness;
        // A stale value, so that the second check proves the result is also stored in the field.
        m.ThermalRes = 9;
        EXPECT_FLOAT_EQ(m.CalcAirLayerResistance(), c.r) << c.thickness;
        EXPECT_FLOAT_EQ(m.ThermalRes, c.r);
    }
    Material empty = AirMaterial({});
    empty.Thickness = 3;
    EXPECT_EQ(empty.CalcAirLayerResistance(), 0);

    Material normal;
    normal.Type = mtNormal;
    normal.ThermalRes = 0.4f;
    normal.DiagramPoints[0] = {1, 1};
    normal.Thickness = 1;
    EXPECT_EQ(normal.CalcAirLayerResistance(), 0.4f);
}

TEST_F(MaterialChecksTest, SorptionMoisture)
{
    Material m;
    m.Type = mtNormal;
    m.SorptionPoints = {2, 0, 0, 0, 0, 0, 0, 0, 0, 6};
    struct Case {
        float h;
        float moisture;
    };
    // The curve has only 10 % and 100 %: 55 gives 2 + 45 * 4 / 90 = 4. Below 10 % the line starts
    // at the origin, and above 100 % the last value holds.
    for (const Case c : {Case{5, 1}, Case{10, 2}, Case{55, 4}, Case{100, 6}, Case{120, 6}, Case{0, 0}})
        EXPECT_FLOAT_EQ(m.GetSorptionMoisture(c.h), c.moisture) << c.h;

    m.SorptionPoints = {0, 0, 1, 0, 0, 2, 0, 0, 0, 4};
    EXPECT_FLOAT_EQ(m.GetSorptionMoisture(40), 1 + (40 - 30) * (2 - 1) / 30.0f);
    EXPECT_FLOAT_EQ(m.GetSorptionMoisture(60), 2);

    // Without the end point the whole curve counts as missing, even at 60 %, where a value is
    // stored.
    m.SorptionPoints[9] = 0;
    EXPECT_EQ(m.GetSorptionMoisture(60), 0) << "no 100 % point";
    Material thick;
    thick.Type = mtThick;
    thick.SorptionPoints[9] = 5;
    EXPECT_EQ(thick.GetSorptionMoisture(60), 0);
}

TEST_F(MaterialChecksTest, SubLayersFromAStructureAndBack)
{
    Panel wall;
    wall.Ordering = 1;
    wall.Layers = {SampleLayer(mtNormal), SampleLayer(mtThick), SampleLayer(mtAir)};
    wall.Layers[0].VarThickness.Type = 3; // sub-layers carry no variable thickness
    wall.Layers[2].ThermalRes = 0.18f;

    // Starts as glass so that the test can tell what SetFromPanel replaces (type, ordering,
    // layers) from what it leaves, such as PartValue.
    Material product = SampleMaterial(mtGlass);
    product.SetFromPanel(wall);
    EXPECT_EQ(product.Type, mtMultiLayers);
    EXPECT_EQ(product.LayerOrdering, 1);
    EXPECT_EQ(product.PartValue, 1.1f) << "the other fields stay";
    ASSERT_EQ(product.Layers.size(), 3u);
    const SimpleLayer &brick = product.Layers[0];
    EXPECT_EQ(brick.Name, QStringLiteral("Réteg 0"));
    EXPECT_EQ(brick.InitialHumidity2, 1.5f);
    EXPECT_EQ(brick.SorptionPoints, wall.Layers[0].SorptionPoints);
    EXPECT_EQ(brick.LambdaModifier, wall.Layers[0].LambdaModifier);
    EXPECT_EQ(product.Layers[1].InitialHumidity, 0) << "a Thick record carries no moisture data";
    EXPECT_EQ(product.Layers[2].ThermalRes, 0) << "an air record derives R from its points";
    EXPECT_EQ(product.Layers[2].SteamRes, 12);

    // The temporary structure of the editor: the layers again, in order.
    const Panel editor(product);
    ASSERT_EQ(editor.Layers.size(), 3u);
    EXPECT_EQ(editor.Ordering, 1);
    EXPECT_EQ(editor.Layers[0].GetName(), QStringLiteral("Réteg 0"));
    EXPECT_EQ(editor.Layers[0].LambdaModifier, wall.Layers[0].LambdaModifier);
    EXPECT_FALSE(editor.Layers[0].HasVariableThickness());
    EXPECT_EQ(editor.Layers[2].Type, mtAir);
    EXPECT_TRUE(editor.Layers[2].Ventilled);
    EXPECT_EQ(SimpleLayer(editor.Layers[1]), product.Layers[1]) << "the two conversions are inverse";

    // A structure without layers still makes a multi-layer record; the old layers are cleared, not
    // kept.
    Panel empty;
    product.SetFromPanel(empty);
    EXPECT_TRUE(product.Layers.empty());
    EXPECT_EQ(product.Type, mtMultiLayers);
}
