/*
 * Checks the rows a Boundary hands to the energetic, heat mass, optimiser and renovation tables,
 * against values worked out by hand. The collectors stand in for the tables, so a test sees each
 * row exactly as the boundary passed it. Most tests fill a boundary by hand, pair it with a room
 * at 20 degrees inside and -15 outside, and compare one row per case. The optimiser tests follow a
 * chain: GetOptimiserRow describes the boundary, a variation is pushed onto that row,
 * AddVariationSums works out its Htr, and ApplyOptimiserPanel writes a chosen panel back into the
 * boundary.
 */
#include "RoomTestSupport.h"

#include "model/tables/EnvelopeTables.h"
#include "model/rooms/BoundarySun.h"
#include "model/rooms/BoundaryTables.h"

#include <vector>

namespace {

// The tables here only collect what they are given: the merging is the
// tables' own business.
struct CollectedEnergetic : EnergeticTable {
    // Rows stay in the order they came and equal ones are not joined, so the size tells how many
    // times the boundary called Add, zero included.
    std::vector<EnergeticTableItem> Rows;
    void Add(const EnergeticTableItem &row) override { Rows.push_back(row); }
};
struct CollectedHeatMass : HeatMassTable {
    std::vector<HeatMassTableItem> Rows;
    void Add(const HeatMassTableItem &row) override { Rows.push_back(row); }
};
struct CollectedOptimiser : OptimiserTable {
    std::vector<OptimiserPanelItem> Rows;
    void Add(const OptimiserPanelItem &row) override { Rows.push_back(row); }
};
struct CollectedRenovation : RenovationTable {
    std::vector<PanelRenovationItem> Rows;
    void Add(const PanelRenovationItem &row) override { Rows.push_back(row); }
};

// 20 degrees inside, -15 outside (the room's own).
Room TableRowsRoom()
{
    Room room;
    room.Heating.Temp = 20;
    // With the flag at 0 the expected values below count on the room's own -15, which makes the
    // full temperature difference 20 + 15 = 35.
    room.Heating.IsOutSideTempVariable = 0;
    room.Heating.OutSideTemp = -15;
    return room;
}

Boundary TableRowsBoundary(qint16 type, float x, float y, float u)
{
    Boundary b;
    b.Type.Set(type);
    b.Name = QStringLiteral("Elem");
    b.NumOf = 1;
    b.x = x;
    b.y = y;
    // A is a plain stored value here: a test that changes x, y or NumOf afterwards keeps the old
    // area unless it sets A as well. For 4 by 2.5 it is 10.
    b.A = x * y;
    b.U = u;
    return b;
}

} // namespace

class BoundaryTableRowsTest : public RoomTest {};

// Directions are 45 degree sectors counted clockwise from north, rounded to the nearest: 100 / 45
// = 2.2 gives 2, and -90 is first taken as 270, which gives 6. The value 8 marks a row without
// orientation; such a row still carries its gradient but gets no tilt text.
TEST_F(BoundaryTableRowsTest, EnergeticRowDirection)
{
    struct Case {
        qint16 type, compass, gradient;
        bool orientAll;
        qint32 direction, gradientOut;
        bool hasTiltText;
    };
    const Case cases[] = {
        {10, 180, 90, false, 4, 90, true}, // south window
        {10, 338, 90, false, 0, 90, true}, // 8 turned into 0
        {10, -90, 90, false, 6, 90, true},
        {10, 100, 60, false, 2, 60, true},
        {15, 135, 0, false, 0, 0, true},  // horizontal roof window: always 0
        {0, 180, 90, false, 8, 90, false}, // opaque wall without orientAll
        {0, 180, 90, true, 4, 90, true},
        {2, 180, 90, true, 8, 90, false}, // a floor is never oriented
    };
    const Room room = TableRowsRoom();
    for (const Case &c : cases) {
        Boundary b = TableRowsBoundary(c.type, 2, 1.5f, 1.2f);
        b.Compass = c.compass;
        b.Gradient = c.gradient;
        CollectedEnergetic table;
        // The three flags ask, in this order, for a row from boundaries that would otherwise give
        // none, for the Min variants of the FISRG values, and for orientation of opaque walls too.
        b.AddEnergeticRow(table, false, false, c.orientAll, room, nullptr);
        ASSERT_EQ(table.Rows.size(), 1u) << c.type;
        EXPECT_EQ(table.Rows[0].Direction, c.direction) << c.type << " " << c.compass;
        EXPECT_EQ(table.Rows[0].Gradient, c.gradientOut) << c.type << " " << c.compass;
        EXPECT_EQ(table.Rows[0].GradientText.isEmpty(), !c.hasTiltText) << c.type << " " << c.compass;
    }
}

// A window must fill the glazing fields and leave Length at 0, while a wall in the ground does the
// opposite. Every FISRG value set here is different, so a mixed-up field shows at once.
TEST_F(BoundaryTableRowsTest, EnergeticRowFields)
{
    const Room room = TableRowsRoom();
    Boundary w = TableRowsBoundary(10, 1.5f, 1.2f, 1.1f);
    w.NumOf = 2;
    // The area is that of both pieces, 2 x 1.5 x 1.2 = 3.6. The row's Area takes off MinA, 3.6 -
    // 0.6 = 3.0, and GlassArea is 70 percent of that, 2.1, whereas PieceArea stays the 1.8 of a
    // single piece.
    w.A = 3.6f;
    w.MinA = 0.6f;
    w.dUtb = 0.05f;
    // This resistance only counts for a 0.3 share of the window's loss: 0.7 x 1.1 = 0.77 is taken
    // at the plain U and the rest with 0.2 added to 1 / U. It must show in UEnergetic alone, so U
    // and UWithBridge are checked without it.
    w.FNightPlusR = 0.2f;
    w.GlassRatio = 70;
    w.GlassMode = 1;
    w.GlassgValue = 0.6f;
    w.ShadowFactor = 0.8f;
    w.FISRG = 11;
    w.FISRGSum = 12;
    w.FISRGMin = 21;
    w.FISRGSumMin = 22;
    w.FISRGSummer = 13;
    w.FISRGSumNoCover = 14;
    w.WindowCalc.Ug = 0.7f;
    // The reference pass swaps only FISRG and FISRGSum for their Min counterparts, 21 and 22. The
    // summer and no-cover values are expected to be the same in both passes.
    for (bool reference : {false, true}) {
        CollectedEnergetic table;
        w.AddEnergeticRow(table, false, reference, false, room, nullptr);
        ASSERT_EQ(table.Rows.size(), 1u);
        const EnergeticTableItem &r = table.Rows[0];
        EXPECT_EQ(r.Name, QStringLiteral("Elem"));
        EXPECT_EQ(r.Type.GetType(), 10);
        EXPECT_FLOAT_EQ(r.U, 1.1f);
        EXPECT_FLOAT_EQ(r.UWithBridge, 1.15f);
        // 0.77 + 0.3 / (0.2 + 1 / 1.1) = 1.0405, plus the bridge surcharge.
        EXPECT_NEAR(r.UEnergetic, 1.0405f + 0.05f, 1e-4);
        EXPECT_FLOAT_EQ(r.Area, 3.0f);
        EXPECT_FLOAT_EQ(r.Length, 0);
        EXPECT_FLOAT_EQ(r.PieceArea, 1.5f * 1.2f);
        EXPECT_FLOAT_EQ(r.GlassArea, 3.0f * 0.7f);
        EXPECT_FLOAT_EQ(r.gValue, 0.6f);
        EXPECT_FLOAT_EQ(r.ShadowFactor, 0.8f);
        EXPECT_FLOAT_EQ(r.FISRG, reference ? 21 : 11);
        EXPECT_FLOAT_EQ(r.FISRGSum, reference ? 22 : 12);
        EXPECT_FLOAT_EQ(r.FISRGSummer, 13);
        EXPECT_FLOAT_EQ(r.FISRGSumNoCover, 14);
        EXPECT_FLOAT_EQ(r.WindowCalc.Ug, 0.7f);
    }

    // A length-based wall in the ground: its length and floor level, no
    // glazing values.
    Boundary e = TableRowsBoundary(25, 8, 1, 0.4f);
    // The row's length covers all pieces, 2 x 8 = 16. Fdt is set on purpose although this type
    // must not pass it on, so the 0 expected below proves that it is held back.
    e.NumOf = 2;
    e.Floorz = -1.5f;
    e.Fdt = 0.3f;
    CollectedEnergetic table;
    e.AddEnergeticRow(table, false, false, false, room, nullptr);
    ASSERT_EQ(table.Rows.size(), 1u);
    EXPECT_FLOAT_EQ(table.Rows[0].Length, 16);
    EXPECT_FLOAT_EQ(table.Rows[0].Floorz, -1.5f);
    EXPECT_FLOAT_EQ(table.Rows[0].Fdt, 0); // only a floor on the ground carries it
    EXPECT_FLOAT_EQ(table.Rows[0].gValue, 1.0f);
    EXPECT_FLOAT_EQ(table.Rows[0].PieceArea, 0);
}

// The value to reduce is U with its bridge surcharge, 0.45 + 0.05 = 0.5. By temperatures it
// becomes 0.5 x 15 / 35 = 0.214, by the winter factor 0.5 x 0.4 = 0.2. Both descriptions are
// filled in for each case, so the flags alone decide which one is used.
TEST_F(BoundaryTableRowsTest, EnergeticUOfInsideElements)
{
    struct Case {
        qint16 flags;
        float overTemp, bu, ti;
        float expected;
    };
    const Case cases[] = {
        // Described by temperatures: (20 - 5) / (20 + 15).
        {0, 5, 0.4f, 20, 0.5f * 15 / 35},
        // By correction factors, in either factor mode.
        {TOthersideTempClass::BuEverywhere, 5, 0.4f, 20, 0.5f * 0.4f},
        {TOthersideTempClass::BuInEnergy, 5, 0.4f, 20, 0.5f * 0.4f},
        // Inside equal to outside: unreduced.
        {0, 5, 0.4f, -15, 0.5f},
    };
    for (const Case &c : cases) {
        Room room = TableRowsRoom();
        // At -15 inside, the divisor of the temperature ratio is 0. The U must then come back
        // whole instead of as the result of a division by zero.
        room.Heating.Temp = c.ti;
        Boundary b = TableRowsBoundary(1, 4, 2.5f, 0.45f);
        b.dUtb = 0.05f;
        b.OverSideTemp.Flags = c.flags;
        b.OverSideTemp.OverTempWinter = c.overTemp;
        b.OverSideTemp.BuWinter = c.bu;
        EXPECT_NEAR(b.GetEnergeticU(room, nullptr), c.expected, 1e-5) << c.flags << " " << c.ti;
    }
}

// The energetic and optimiser tables must agree on which boundaries belong to the envelope, or
// their totals would cover different structures. The renovation table takes in more: a space that
// is unheated only in summer is enough for it.
TEST_F(BoundaryTableRowsTest, WhichBoundariesGiveRows)
{
    struct Case {
        qint16 type;
        qint16 flags;
        bool envelope, renovation;
    };
    const Case cases[] = {
        {0, 0, true, true},                                          // outside wall
        {1, 0, false, false},                                        // inside wall to a heated space
        {1, TOthersideTempClass::NeedBuWinterFlag, true, true},      // toward a space unheated in winter
        {1, TOthersideTempClass::NeedBuSummerFlag, false, true},     // only in summer: renovation only
        {18, 0, true, true},                                         // unheated-side wall
    };
    const Room room = TableRowsRoom();
    for (const Case &c : cases) {
        Boundary b = TableRowsBoundary(c.type, 4, 2.5f, 0.5f);
        b.OverSideTemp.Flags = c.flags;
        CollectedEnergetic energetic, everything;
        CollectedOptimiser optimiser;
        CollectedRenovation renovation;
        b.AddEnergeticRow(energetic, false, false, false, room, nullptr);
        // With the second argument set even the inside wall to a heated space gives its row, so
        // the count is 1 in each case.
        b.AddEnergeticRow(everything, true, false, false, room, nullptr);
        b.AddOptimiserRow(optimiser, false, room, nullptr);
        b.AddRenovationRow(renovation);
        EXPECT_EQ(energetic.Rows.size(), c.envelope ? 1u : 0u) << c.type << " " << c.flags;
        EXPECT_EQ(everything.Rows.size(), 1u);
        EXPECT_EQ(optimiser.Rows.size(), c.envelope ? 1u : 0u) << c.type << " " << c.flags;
        EXPECT_EQ(renovation.Rows.size(), c.renovation ? 1u : 0u) << c.type << " " << c.flags;
    }
}

// Either HeatMass or HeatCapacity is enough for a row. Mass is 300 in all the cases and does not
// earn a row by itself, as the third case shows. The area is net of openings: 4 x 2.5 - 1 = 9.
TEST_F(BoundaryTableRowsTest, HeatMassRows)
{
    struct Case {
        qint16 type;
        float heatMass, heatCapacity;
        bool row;
    };
    const Case cases[] = {
        {0, 100, 0, true}, {0, 0, 50, true}, {0, 0, 0, false}, // no storage, no row
        {10, 100, 50, false},                                   // a window is not massive
    };
    for (const Case &c : cases) {
        Boundary b = TableRowsBoundary(c.type, 4, 2.5f, 0.5f);
        b.MinA = 1;
        b.Mass = 300;
        b.HeatMass = c.heatMass;
        b.HeatCapacity = c.heatCapacity;
        CollectedHeatMass table;
        b.AddHeatMassRow(table);
        ASSERT_EQ(table.Rows.size(), c.row ? 1u : 0u) << c.type;
        if (c.row) {
            EXPECT_FLOAT_EQ(table.Rows[0].Area, 9);
            EXPECT_FLOAT_EQ(table.Rows[0].Mass, 300);
            EXPECT_FLOAT_EQ(table.Rows[0].HeatMass, c.heatMass);
            EXPECT_FLOAT_EQ(table.Rows[0].HeatCapacity, c.heatCapacity);
        }
    }
}

// UArea is the U per area that identifies the structure, Psi the value per metre, and Htr the loss
// in W/K. Htr uses the adjusted U, so for the window UArea stays 1.2 while Htr is 2 x (0.84 +
// 0.225) = 2.13.
TEST_F(BoundaryTableRowsTest, OptimiserValues)
{
    struct Case {
        qint16 type;
        qint16 numOf;
        float x, a, u, dUtb, floorz, wallFloorPszi, nightR;
        float uArea, psi, htr;
    };
    // For the floor, 0.1 x 18 / 20 = 0.09 comes on top of 0.3, giving 0.39 and an Htr of 7.8. The
    // wall in the ground divides U by its depth, 0.9 / 1.5 = 0.6. The bridge has no area, so its
    // 0.2 moves from UArea to Psi and is multiplied by 3 x 2 = 6 m.
    const Case cases[] = {
        // An outside wall: U + dUtb on the net area.
        {0, 1, 4, 10, 0.3f, 0.05f, 0, 0, 0, 0.35f, 0, 10 * 0.35f},
        // A window with night shutters: the adjusted U on the area.
        {10, 1, 1, 2, 1.2f, 0, 0, 0, 0.5f, 1.2f, 0, 2 * (0.84f + 0.3f / (0.5f + 1 / 1.2f))},
        // A floor on the ground with its wall junction spread over the area.
        {26, 1, 18, 20, 0.3f, 0, 0, 0.1f, 0, 0.3f + 0.1f * 18 / 20, 0, 20 * (0.3f + 0.1f * 18 / 20) + 18 * 0},
        // A wall in the ground below the floor level.
        {25, 2, 5, 12, 0.9f, 0, -1.5f, 0, 0, 0.6f, 0, 12 * 0.6f + 10 * 0},
        // A linear thermal bridge: its U is a length value.
        {16, 3, 2, 0, 0.2f, 0, 0, 0, 0, 0, 0.2f, 6 * 0.2f},
    };
    const Room room = TableRowsRoom();
    for (const Case &c : cases) {
        Boundary b = TableRowsBoundary(c.type, c.x, 1, c.u);
        b.NumOf = c.numOf;
        b.A = c.a;
        b.dUtb = c.dUtb;
        b.Floorz = c.floorz;
        b.WallFloorPszi = c.wallFloorPszi;
        b.FNightPlusR = c.nightR;
        OptimiserPanelItem row;
        ASSERT_TRUE(b.GetOptimiserRow(row, false, room, nullptr)) << c.type;
        EXPECT_NEAR(row.UArea, c.uArea, 1e-5) << c.type;
        EXPECT_NEAR(row.Psi, c.psi, 1e-6) << c.type;
        EXPECT_NEAR(row.Htr, c.htr, 1e-4) << c.type;
    }

    // An inside wall toward an unheated space by temperatures: only when the
    // outside is colder.
    Boundary inside = TableRowsBoundary(1, 4, 2.5f, 0.5f);
    inside.OverSideTemp.Flags = TOthersideTempClass::NeedBuWinterFlag;
    inside.OverSideTemp.OverTempWinter = 6;
    float uArea = 0, uAdjusted = 0, psi = 0;
    // The first result stays the plain 0.5 and only the second is reduced, here by (20 - 6) / 35 =
    // 0.4 to 0.2.
    inside.GetOptimiserU(uArea, uAdjusted, psi, room, nullptr);
    EXPECT_FLOAT_EQ(uArea, 0.5f);
    EXPECT_NEAR(uAdjusted, 0.5f * 14 / 35, 1e-6);
    // The added flag makes the factor win over the temperatures, although OverTempWinter is still
    // 6: 0.5 x 0.7 = 0.35.
    inside.OverSideTemp.Flags |= TOthersideTempClass::BuEverywhere;
    inside.OverSideTemp.BuWinter = 0.7f;
    inside.GetOptimiserU(uArea, uAdjusted, psi, room, nullptr);
    EXPECT_NEAR(uAdjusted, 0.35f, 1e-6);
}

// A variation answers what this boundary would lose if its structure were swapped for the variant.
// The variant's k replaces U, while the boundary's own size and bridge surcharge stay, so the wall
// gives 10 x (0.2 + 0.05) = 2.5.
TEST_F(BoundaryTableRowsTest, VariationSums)
{
    const Room room = TableRowsRoom();
    const BoundaryCalcContext context;

    Panel better;
    better.Type.Set(0);
    better.k = 0.2f;
    Panel bridge;
    bridge.Type.Set(16);
    bridge.k = 0.1f;

    struct Case {
        qint16 type;
        qint16 numOf;
        float x, y, u;
        QString rowName;
        // Points at one of the two panels above, which therefore have to outlive the table of
        // cases.
        const Panel *variant;
        float htr;
    };
    const Case cases[] = {
        // 4 x 2.5 wall to 0.2 plus its surcharge 0.05.
        {0, 1, 4, 2.5f, 0.3f, QStringLiteral("Elem"), &better, 10 * 0.25f},
        // A bridge of 3 pieces of 2 m: NumOf x x as in the base row, 6 m.
        {16, 3, 2, 0, 0.2f, QStringLiteral("Elem"), &bridge, 6 * 0.1f},
        // Another structure's row: nothing.
        {0, 1, 4, 2.5f, 0.3f, QStringLiteral("Other"), &better, 0},
    };
    for (const Case &c : cases) {
        Boundary b = TableRowsBoundary(c.type, c.x, c.y, c.u);
        b.NumOf = c.numOf;
        b.dUtb = c.type == 0 ? 0.05f : 0;
        OptimiserPanelItem row;
        ASSERT_TRUE(b.GetOptimiserRow(row, false, room, nullptr));
        // The row was made from this very boundary, so it would match. Overwriting the name is
        // what turns the third case into a foreign structure.
        row.Name = c.rowName;
        row.Variations.push_back(PanelVariation{*c.variant});
        b.AddVariationSums(row, false, 0, room, context);
        EXPECT_NEAR(row.Variations[0].Htr, c.htr, 1e-5) << c.type << " " << c.rowName.toStdString();
        // An index without a variation is ignored.
        b.AddVariationSums(row, false, 1, room, context);
        EXPECT_EQ(row.Variations.size(), 1u);
    }

    // A row of another U of the same name is another structure.
    Boundary wall = TableRowsBoundary(0, 4, 2.5f, 0.3f);
    OptimiserPanelItem row;
    ASSERT_TRUE(wall.GetOptimiserRow(row, false, room, nullptr));
    // The name still fits, but 0.5 is not the wall's 0.3. Both have to agree before a boundary
    // adds its share to a row.
    row.UArea = 0.5f;
    row.Variations.push_back(PanelVariation{better});
    wall.AddVariationSums(row, false, 0, room, context);
    EXPECT_FLOAT_EQ(row.Variations[0].Htr, 0);
}

// Trying out a variant must not leave traces: the room's power and outside surface stay at 0 and
// the wall keeps its own U. Otherwise each variant tried would distort the room's real result.
TEST_F(BoundaryTableRowsTest, VariationLeavesTheRoomAlone)
{
    Room room = TableRowsRoom();
    Boundary wall = TableRowsBoundary(0, 4, 2.5f, 0.3f);
    OptimiserPanelItem row;
    ASSERT_TRUE(wall.GetOptimiserRow(row, false, room, nullptr));
    Panel better;
    better.Type.Set(0);
    better.k = 0.2f;
    row.Variations.push_back(PanelVariation{better});
    wall.AddVariationSums(row, false, 0, room, BoundaryCalcContext{});
    EXPECT_FLOAT_EQ(room.Heating.TransPower, 0);
    EXPECT_FLOAT_EQ(room.OutsideSurface, 0);
    EXPECT_FLOAT_EQ(wall.U, 0.3f);
}

TEST_F(BoundaryTableRowsTest, ApplyOptimiserPanel)
{
    const Room room = TableRowsRoom();
    Panel better;
    better.SetName(QStringLiteral("Better wall"));
    better.Type.Set(0);
    better.k = 0.2f;
    Boundary wall = TableRowsBoundary(0, 4, 2.5f, 0.3f);
    OptimiserPanelItem row;
    ASSERT_TRUE(wall.GetOptimiserRow(row, false, room, nullptr));
    OptimiserPanelItem other = row;
    other.Name = QStringLiteral("Other");
    // The refused call comes first, while the wall still has its 0.3, so the next line can show
    // that a row which does not match changes nothing.
    EXPECT_FALSE(wall.ApplyOptimiserPanel(other, better, false, room, nullptr));
    EXPECT_FLOAT_EQ(wall.U, 0.3f);
    EXPECT_TRUE(wall.ApplyOptimiserPanel(row, better, false, room, nullptr));
    EXPECT_FLOAT_EQ(wall.U, 0.2f);
    EXPECT_EQ(wall.Name, QStringLiteral("Better wall"));
    // Only the structure is exchanged; the width belongs to the room's geometry and has to
    // survive.
    EXPECT_FLOAT_EQ(wall.x, 4);
}

// The k and Length of a row depend on the type. Walls in the ground turn their U into a value per
// area, 0.9 / 1.5 = 0.6 or 0.9 x 10 / 12 = 0.75, and carry no length, while the bridge reports 2 x
// 3 = 6 m. The types in contact with the ground expect Flags 0 instead of the defaults.
TEST_F(BoundaryTableRowsTest, RenovationRows)
{
    struct Case {
        qint16 type;
        qint16 numOf;
        float x, a, u, floorz;
        qint16 gradient;
        float uOut, length;
        qint32 flags;
    };
    const qint32 d = PanelRenovationItem::DefaultFlags;
    const Case cases[] = {
        {0, 1, 4, 10, 0.3f, 0, 90, 0.3f, 0, d},
        {3, 1, 5, 20, 0.2f, 0, 0, 0.2f, 0, d | 0x20}, // a flat roof
        {3, 1, 5, 20, 0.2f, 0, 30, 0.2f, 0, d},
        {16, 2, 3, 0, 0.1f, 0, 90, 0.1f, 6, d},
        {25, 2, 5, 12, 0.9f, -1.5f, 90, 0.6f, 0, 0},     // -U / Floorz
        {25, 2, 5, 12, 0.9f, 0, 90, 0.9f * 5 * 2 / 12, 0, 0}, // U x x x NumOf / A
        {25, 2, 5, 0, 0.9f, 0, 90, 0.9f, 0, 0},          // no area: U as it is
        {2, 1, 18, 20, 0.4f, 0, 90, 0.4f, 18, 0},
    };
    for (const Case &c : cases) {
        Boundary b = TableRowsBoundary(c.type, c.x, 1, c.u);
        b.NumOf = c.numOf;
        b.A = c.a;
        b.Floorz = c.floorz;
        b.Gradient = c.gradient;
        CollectedRenovation table;
        b.AddRenovationRow(table);
        ASSERT_EQ(table.Rows.size(), 1u) << c.type;
        EXPECT_NEAR(table.Rows[0].k, c.uOut, 1e-5) << c.type << " " << c.floorz;
        EXPECT_FLOAT_EQ(table.Rows[0].Length, c.length) << c.type;
        EXPECT_EQ(table.Rows[0].Flags, c.flags) << c.type << " " << c.gradient;
        EXPECT_FLOAT_EQ(table.Rows[0].Area, c.a) << c.type;
    }

    // A floor on the ground takes the slab U and no length.
    Boundary floor = TableRowsBoundary(26, 18, 1, 0);
    floor.A = 20;
    floor.Fdt = 0.3f;
    // The slab U is worked out on a copy, so anything the calculation may store stays out of the
    // floor that is being tested.
    Boundary reference = floor;
    const float slab = reference.CalcFloorOnGroundU();
    // The floor's own U is 0, so without this check a slab value of 0 would let the comparison
    // below pass without proving anything.
    ASSERT_GT(slab, 0);
    CollectedRenovation table;
    floor.AddRenovationRow(table);
    ASSERT_EQ(table.Rows.size(), 1u);
    EXPECT_FLOAT_EQ(table.Rows[0].k, slab);
    EXPECT_FLOAT_EQ(table.Rows[0].Length, 0);
    EXPECT_EQ(table.Rows[0].Flags, 0);
}
