#include "model/fabric/GroundContact.h"

#include <gtest/gtest.h>

#include <cmath>

// The table look-ups: rows by floor level, columns by the layers' U.
TEST(GroundContact, TablesOfFloorsAndWallsInTheGround)
{
    struct Case {
        int type;
        float level;
        float layerU;
        float value;
        bool edge;
    };
    const Case cases[] = {
        {2, -6.5f, 0.5f, 0, false},   // below the first level: row 0, all zero
        {2, 0, 0.5f, 0.95f, false},   // row 8 (levels up to -0.2), column 0.5
        {2, 0, 0.49f, 0.85f, false},  // just below 0.5: column 1/3
        {2, 0, 6, 1.75f, false},      // above the last column: the last, no message
        {2, 0, 0.1f, 0.45f, true},    // below 1/7: column 0 with the message
        {2, 1.6f, 1, 1.55f, true},    // at or above 1.501: row 11 with the message
        {2, 1.5f, 1, 1.55f, false},   // 1.5 is still below the last level: row 11
        {2, 1, 1, 1.45f, false},      // row 10
        {2, -2.5f, 0.25f, 0.2f, false},
        {9, -2.5f, 1, 1.45f, false},  // row 4, column 1
        {9, -6, 0.3f, 1.1f, false},   // exactly on a threshold counts
        {9, 0.001f, 1, 0.3f, true},   // at ground level and above: row 10 with the message
        {9, -1, 0.2f, 0.35f, true},   // row 7, below the first column
    };
    for (const Case &c : cases) {
        bool edge = !c.edge;
        EXPECT_FLOAT_EQ(GroundTableValue(c.type, c.level, c.layerU, edge), c.value) << c.type << " " << c.level << " " << c.layerU;
        EXPECT_EQ(edge, c.edge) << c.type << " " << c.level << " " << c.layerU;
    }
    bool edge = true;
    EXPECT_EQ(GroundTableValue(0, 0, 1, edge), 0);
    EXPECT_FALSE(edge);
}

// EN ISO 13370 basement wall: wall U 0.5 (with its surface resistances),
// 40 cm thick, floor U 0.4, ground 2.0 W/mK, 2 m deep.
// d_w = 2/0.5 = 4.0, d_f = 2/0.4 + 0.4 = 5.4, d_t = 4.0;
// z U_bw = (2 x 2/pi)(1 + 0.5 x 4/6) ln(2/4 + 1) = 0.68834 W/mK, U_bw = 0.34417.
TEST(GroundContact, BasementWallByEnIso13370)
{
    GroundContactInput in;
    in.U = 0.5f;
    in.LayerThickness = 40;
    in.FloorLevel = -2;
    in.EarthLambda = 2;
    in.FloorU = 0.4f;
    BasementWallResult r = CalcBasementWallISO(in);
    EXPECT_TRUE(r.Computed);
    EXPECT_NEAR(r.CalculatedU, 0.68834, 1e-5);
    EXPECT_NEAR(r.AverageU, 0.34417, 1e-5);
    EXPECT_FLOAT_EQ(r.BaseWidth, 0.4f);

    // Without a floor U the wall's own d_w stands: (4/pi)(1 + 0.5 x 4/6) ln 1.5.
    in.FloorU = 0;
    EXPECT_NEAR(CalcBasementWallISO(in).CalculatedU, 0.68834, 1e-5);
    // A well insulated floor (d_f below d_w) takes the floor's d_t:
    // d_f = 2/1 + 0.4 = 2.4: (4/pi)(1 + 0.5 x 2.4/4.4) ln 1.5 = 0.65705.
    in.FloorU = 1;
    EXPECT_NEAR(CalcBasementWallISO(in).CalculatedU, 0.65705, 1e-5);

    // At ground level: ln 1 = 0, and no U per area.
    in.FloorLevel = 0;
    r = CalcBasementWallISO(in);
    EXPECT_EQ(r.CalculatedU, 0);
    EXPECT_EQ(r.AverageU, 0);

    // No layered U: nothing is computed. Ground without conductivity: 0.
    in.FloorLevel = -2;
    in.U = 0;
    EXPECT_FALSE(CalcBasementWallISO(in).Computed);
    in.U = 0.5f;
    in.EarthLambda = 0;
    r = CalcBasementWallISO(in);
    EXPECT_EQ(r.CalculatedU, 0);
    EXPECT_TRUE(std::isfinite(r.AverageU));
}

namespace {

GroundContactInput Slab()
{
    GroundContactInput in;
    in.U = 0.5f;
    in.EarthLambda = 2;
    in.BaseWidth = 0.3f;
    in.Area = 100;
    in.Perimeter = 40;
    return in;
}

} // namespace

// EN ISO 13370 slab on ground, B' = 2 x 100/40 = 5 m, d_t = 2/0.5 + 0.3 = 4.3 m
// (below B'): U = 2 x 2/(5 pi + 4.3) ln(5 pi/4.3 + 1) = 0.30738.
// Horizontal edge insulation 1 m wide, 5 cm, R 1.5: d' = 1.5 x 2 - 0.05 = 2.95;
// Psi = -(2/pi)(ln(1/4.3 + 1) - ln(1/7.25 + 1)) = -0.050853;
// U with edge = 0.30738 + 40 x (-0.050853)/100 = 0.28704.
TEST(GroundContact, SlabOnGroundWithEdgeInsulation)
{
    GroundContactInput in = Slab();
    FloorISOResult r = CalcFloorISO(in);
    EXPECT_FLOAT_EQ(r.FloorISOdt, 4.3f);
    EXPECT_EQ(r.FloorISOPszi, 0);
    EXPECT_NEAR(r.AverageU, 0.30738, 1e-5);

    in.FloorIsolationThickness = 5;
    in.FloorIsolationResist = 1.5f;
    in.FloorIsolationWidth = 1;
    r = CalcFloorISO(in);
    EXPECT_NEAR(r.FloorISOPszi, -0.050853, 1e-6);
    EXPECT_NEAR(r.AverageU, 0.28704, 1e-5);

    // Vertical insulation 0.5 m deep counts twice its depth: the same D = 1.
    in.FloorIsolationWidth = 0;
    in.FloorIsolationHeight = 0.5f;
    EXPECT_NEAR(CalcFloorISO(in).FloorISOPszi, -0.050853, 1e-6);

    // Insulation worse than the ground beside it leaves no logarithm to take:
    // v + d' = 4.3 + 0.02 x 2 - 5 < 0.
    in.FloorIsolationResist = 0.02f;
    in.FloorIsolationThickness = 500;
    r = CalcFloorISO(in);
    EXPECT_EQ(r.FloorISOPszi, 0);
    EXPECT_TRUE(std::isfinite(r.AverageU));
}

TEST(GroundContact, HeatedBasementAndSuspendedFloors)
{
    // Basement floor 2 m deep: v = 4.3 + 1 = 5.3 at or above B' = 5:
    // U = 2/(0.457 x 5 + 5.3) = 0.26368.
    GroundContactInput basement = Slab();
    basement.FloorLevel = -2;
    FloorISOResult r = CalcFloorISO(basement);
    EXPECT_FLOAT_EQ(r.FloorISOdt, 4.3f);
    EXPECT_NEAR(r.AverageU, 0.26368, 1e-5);

    // Suspended floor 0.8 m above ground, plinth wall U 1.5: d_t = 4 (no wall
    // width); Ug = 2 x 2/(5 pi + 4.8) ln(5 pi/4.8 + 1) = 0.28325,
    // Ux = 2 x 0.8 x 1.5/5 = 0.48, U = 1/(1/(Ug + Ux) + 1/0.5) = 0.30210.
    GroundContactInput suspended = Slab();
    suspended.FloorLevel = 0.8f;
    suspended.PlinthWallU = 1.5f;
    r = CalcFloorISO(suspended);
    EXPECT_FLOAT_EQ(r.FloorISOdt, 4.0f);
    EXPECT_NEAR(r.AverageU, 0.30210, 1e-5);
}

// Two-dimensional coupling value: L2D 1.2 W/mK, wall 0.5 m high of U 0.3,
// floor 4 m wide in the model: B' = 8, U' = 2 x 2/(8 pi + 4.3) ln(8 pi/4.3 + 1)
// = 0.26141; Psi = 1.2 - 4 x 0.26141 - 0.5 x 0.3 = 0.0043657;
// U with edge = 0.30738 + 40 x 0.0043657/100 = 0.30913.
TEST(GroundContact, CouplingValueGivesTheEdge)
{
    GroundContactInput in = Slab();
    in.ISOCorrectionMode = 1;
    in.L2D = 1.2f;
    in.WallHeight = 0.5f;
    in.FloorWidth = 4;
    in.WallU = 0.3f;
    const FloorISOResult r = CalcFloorISO(in);
    EXPECT_NEAR(r.FloorISOPszi, 0.0043657, 2e-6);
    EXPECT_NEAR(r.AverageU, 0.30913, 1e-5);

    // A missing input leaves the edge at 0.
    in.WallU = 0;
    EXPECT_EQ(CalcFloorISO(in).FloorISOPszi, 0);
}

TEST(GroundContact, FloorWithoutSizesOrGroundKeepsZeroAverage)
{
    GroundContactInput in = Slab();
    in.Area = 0;
    EXPECT_EQ(CalcFloorISO(in).AverageU, 0);
    in = Slab();
    in.Perimeter = 0;
    EXPECT_EQ(CalcFloorISO(in).AverageU, 0);

    // A strongly negative edge cannot make the average negative.
    in = Slab();
    in.ISOCorrectionMode = 1;
    in.L2D = 0.01f;
    in.WallHeight = 3;
    in.FloorWidth = 4;
    in.WallU = 2;
    const FloorISOResult r = CalcFloorISO(in);
    EXPECT_LT(r.FloorISOPszi, 0);
    EXPECT_EQ(r.AverageU, 0);

    for (float lambda : {0.0f, -1.0f}) {
        in = Slab();
        in.EarthLambda = lambda;
        in.FloorIsolationThickness = 5;
        in.FloorIsolationResist = 1.5f;
        in.FloorIsolationWidth = 1;
        const FloorISOResult z = CalcFloorISO(in);
        EXPECT_EQ(z.FloorISOPszi, 0);
        EXPECT_EQ(z.AverageU, 0);
    }
    in = Slab();
    in.U = 0;
    EXPECT_EQ(CalcFloorISO(in).FloorISOdt, 0);
    EXPECT_EQ(CalcFloorISO(in).AverageU, 0);
}
