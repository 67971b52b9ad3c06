/*
 * Checks the rows of the envelope tables: how they merge, sort, take renovation targets, survive a
 * stream and compare with their structure. The adder objects work on a vector owned by the test,
 * so after a few calls of Add the test reads the merged result straight from that vector. An added
 * row either joins an equal one or is appended, and what counts as equal differs per table. The
 * renovation tests use one row type throughout: its U picks a band between limits, the proposal
 * fills the values per level, and the lookup hands them out again.
 */
#include "model/tables/EnvelopeRows.h"
#include "model/tables/RowTables.h"
#include "model/fabric/Panel.h"

#include "core/Stream.h"

#include <gtest/gtest.h>

namespace {

// The heat capacity is half the heat mass, so expected capacities follow from the one argument:
// 120 gives 60, and 4 m2 of it 240.
HeatMassTableItem MassRow(const char *name, float area, float heatMass, qint16 tag = 0)
{
    HeatMassTableItem row;
    row.Name = QString::fromUtf8(name);
    row.Area = area;
    row.HeatMass = heatMass;
    row.HeatCapacity = heatMass / 2;
    row.Tag = tag;
    return row;
}

// Band, LossSum and LayerU stay at their defaults. RenovationRows fills the band on Add; a test
// that uses the row directly has to call SetKRange or set the sums itself.
PanelRenovationItem RenovationRow(qint16 type, const char *name, float k, float area)
{
    PanelRenovationItem row;
    row.Type.Set(type);
    row.Name = QString::fromUtf8(name);
    row.k = k;
    row.Area = area;
    return row;
}

} // namespace

// The name alone does not merge rows: 10 and 6 m2 at 100 become 16 m2, while the 4 m2 at 120 stay
// a row of their own. Area rows hold values per m2, which the getters multiply by the area, 16 x
// 100 = 1600; totals rows add up the values themselves, 500 + 500 = 1000.
TEST(EnvelopeRows, HeatMassRowsMergeByAreaAndTotalsRowsByTheirValues)
{
    std::vector<HeatMassTableItem> table;
    HeatMassRows rows(table);
    rows.Add(MassRow("Fal", 10, 100));
    rows.Add(MassRow("Fal", 6, 100));
    rows.Add(MassRow("Fal", 4, 120));
    // Two rooms of one name with the same additional mass: both count.
    rows.Add(MassRow("Szoba", 0, 500, HeatMassTableItem::TotalsFlag));
    rows.Add(MassRow("Szoba", 0, 500, HeatMassTableItem::TotalsFlag));
    ASSERT_EQ(table.size(), 3u);
    EXPECT_FLOAT_EQ(table[0].Area, 16);
    EXPECT_FLOAT_EQ(table[0].GetHeatMass(), 1600);
    EXPECT_FLOAT_EQ(table[1].GetHeatCapacity(), 4 * 60);
    EXPECT_FLOAT_EQ(table[2].HeatMass, 1000);
    // A totals row counts its values once, whatever its area.
    table[2].Area = 7;
    EXPECT_FLOAT_EQ(table[2].GetHeatMass(), 1000);
    EXPECT_FLOAT_EQ(table[2].GetHeatCapacity(), 500);
}

TEST(EnvelopeRows, EnergeticRowsMergeEqualRowsAndSortOrientedFirst)
{
    std::vector<EnergeticTableItem> table;
    EnergeticRows rows(table);
    EnergeticTableItem wall;
    wall.Type.Set(0);
    wall.Name = QStringLiteral("Fal");
    wall.Direction = 4;
    wall.UWithBridge = wall.UEnergetic = 0.3f;
    wall.Area = 10;
    wall.PieceArea = 2;
    rows.Add(wall);
    // Equal but for the two areas, which must not keep rows apart. Area is summed, 10 + 5 = 15,
    // but PieceArea is not: 2 and 3 leave 3.
    EnergeticTableItem more = wall;
    more.Area = 5;
    more.PieceArea = 3;
    rows.Add(more);
    EnergeticTableItem floor;
    floor.Type.Set(2);
    floor.Name = QStringLiteral("Padló");
    floor.Direction = 8;
    floor.Gradient = 0;
    rows.Add(floor);
    // Differs from the first wall in direction only, which is enough for a third row. Added last,
    // it has to come out first after sorting, ahead of direction 4.
    EnergeticTableItem north = wall;
    north.Direction = 0;
    rows.Add(north);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_FLOAT_EQ(table[0].Area, 15);
    EXPECT_FLOAT_EQ(table[0].PieceArea, 3);
    std::stable_sort(table.begin(), table.end(), EnergeticTableItem::SortsBefore);
    EXPECT_EQ(table[0].Direction, 0);
    EXPECT_EQ(table[1].Direction, 4);
    EXPECT_EQ(table[2].Name, QStringLiteral("Padló"));
}

TEST(EnvelopeRows, OptimiserRowsMergeByStructureAndClearOneVariation)
{
    std::vector<OptimiserPanelItem> table;
    OptimiserRows rows(table);
    OptimiserPanelItem a;
    a.Type.Set(0);
    a.Name = QStringLiteral("B");
    a.UArea = 0.3f;
    a.Area = 10;
    a.Htr = 3;
    rows.Add(a);
    // The same variable is changed and added again, so the table must hold its own copy: the first
    // row ends at 10 + 2 = 12 m2 and 3 + 0.6 = 3.6.
    a.Area = 2;
    a.Htr = 0.6f;
    rows.Add(a);
    OptimiserPanelItem b = a;
    b.Name = QStringLiteral("A");
    rows.Add(b);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_FLOAT_EQ(table[0].Area, 12);
    EXPECT_FLOAT_EQ(table[0].Htr, 3.6f);
    std::stable_sort(table.begin(), table.end(), OptimiserPanelItem::Less);
    EXPECT_EQ(table[0].Name, QStringLiteral("A"));

    OptimiserPanelItem v;
    v.Variations.resize(2);
    v.Variations[0].Htr = 1;
    v.Variations[1].Htr = 2;
    v.Variations[1].FISRG = 3;
    v.ClearVariation(1);
    // With two variations the valid indices are 0 and 1. Both 5 and -1 must be ignored, and
    // variation 0 must keep its 1.
    v.ClearVariation(5);
    v.ClearVariation(-1);
    EXPECT_FLOAT_EQ(v.Variations[0].Htr, 1);
    EXPECT_FLOAT_EQ(v.Variations[1].Htr, 0);
    EXPECT_FLOAT_EQ(v.Variations[1].FISRG, 0);
}

TEST(EnvelopeRows, RenovationRowsSumBoundariesWithinTheirBand)
{
    // External wall limits 0.9 / 0.45 / 0.24 / 0.16.
    EXPECT_EQ(LookupThresholdClass(0, 1.2f), 0);
    // The class is the number of limits that are not below U, so a U equal to a limit already
    // belongs to the better band: 0.45 meets 0.9 and 0.45, class 2. A kind without limits gives
    // -1.
    EXPECT_EQ(LookupThresholdClass(0, 0.45f), 2);
    EXPECT_EQ(LookupThresholdClass(0, 0.1f), 4);
    EXPECT_EQ(LookupThresholdClass(1, 0.5f), -1);
    EXPECT_FLOAT_EQ(GetThresholdValue(0, 3), 0.16f);
    // Past the last limit the value is 0, which serves as the lower end of the best band.
    EXPECT_FLOAT_EQ(GetThresholdValue(0, 4), 0);

    std::vector<PanelRenovationItem> table;
    RenovationRows rows(table);
    rows.Add(RenovationRow(0, "Fal", 0.4f, 10));
    rows.Add(RenovationRow(0, "Fal", 0.3f, 5));  // same band (0.24, 0.45]
    rows.Add(RenovationRow(0, "Fal", 0.2f, 3));  // the next band
    rows.Add(RenovationRow(0, "Más", 0.4f, 1));
    ASSERT_EQ(table.size(), 3u);
    EXPECT_FLOAT_EQ(table[0].Area, 15);
    EXPECT_FLOAT_EQ(table[0].kmin, 0.24f);
    EXPECT_FLOAT_EQ(table[0].kmax, 0.45f);
    EXPECT_FLOAT_EQ(table[0].kSmallest, 0.3f);
    EXPECT_FLOAT_EQ(table[0].kLargest, 0.4f);
    // The mean is weighted by area: (4 + 1.5) / 15 = 0.367, not the plain average 0.35.
    EXPECT_FLOAT_EQ(table[0].GetMeanU(), (0.4f * 10 + 0.3f * 5) / 15);

    PanelRenovationItem reset = table[0];
    reset.ResetResults();
    EXPECT_TRUE(reset.HasNoTargetValue());
    EXPECT_EQ(reset.Name, QStringLiteral("Fal"));
    // A length alone makes the row count as having a target value.
    reset.Length = 2;
    EXPECT_FALSE(reset.HasNoTargetValue());
}

TEST(EnvelopeRows, RenovationTargetsComeFromTheFirstMatchingRow)
{
    PanelRenovationItem row = RenovationRow(10, "Ablak", 2.5f, 4);
    // Puts the row in the window band from 1.6 to 3.0. The lookups below ask with 2.4, not the
    // row's 2.5, and still have to find it.
    row.SetKRange();
    row.Flags = PanelRenovationItem::GoodLevelFlag;
    row.Levels[0][PanelRenovationItem::RenovatedU] = 1.1f;
    row.Levels[0][PanelRenovationItem::NewG] = 0.5f;
    // Filled in although only the good level is flagged: the lookup for level 1 must return the
    // current 2.4, so a stored value without its flag proposes nothing.
    row.Levels[1][PanelRenovationItem::RenovatedU] = 0.8f;
    const std::vector<PanelRenovationItem> rows{row};
    PanelType window;
    window.Set(10);
    float g = 0.7f, s = 0.9f;
    EXPECT_FLOAT_EQ(FindRenovationTarget(rows, 0, window, QStringLiteral("Ablak"), 90, 2.4f, g, s), 1.1f);
    EXPECT_FLOAT_EQ(g, 0.5f);
    EXPECT_FLOAT_EQ(s, 0.9f);
    // The level is not proposed, the name differs, the level is unknown.
    EXPECT_FLOAT_EQ(FindRenovationTarget(rows, 1, window, QStringLiteral("Ablak"), 90, 2.4f, g, s), 2.4f);
    EXPECT_FLOAT_EQ(FindRenovationTarget(rows, 0, window, QStringLiteral("Másik"), 90, 2.4f, g, s), 2.4f);
    EXPECT_FLOAT_EQ(FindRenovationTarget(rows, 2, window, QStringLiteral("Ablak"), 90, 2.4f, g, s), 2.4f);
    // A target not worked out yet proposes nothing.
    std::vector<PanelRenovationItem> open{row};
    open[0].Levels[0][PanelRenovationItem::RenovatedU] = 0;
    // The first lookup overwrote g with 0.5. Without this reset the last check could not tell an
    // untouched g from one replaced by the row's NewG, which is still 0.5 here.
    g = 0.7f;
    EXPECT_FLOAT_EQ(FindRenovationTarget(open, 0, window, QStringLiteral("Ablak"), 90, 2.4f, g, s), 2.4f);
    EXPECT_FLOAT_EQ(g, 0.7f);
}

TEST(EnvelopeRows, RenovationRowsKeepTheUsersChoicesInTheirStream)
{
    PanelRenovationItem row = RenovationRow(3, "Lapostető", 0.3f, 50);
    row.Flags = PanelRenovationItem::ExcellentLevelFlag | PanelRenovationItem::HorizontalRoofFlag;
    row.Levels[1][PanelRenovationItem::NewG] = 0.4f;
    row.Symbol = 2;
    row.Comment = QStringLiteral("Hőszigetelés");
    row.SetKRange();
    MyMemoryStream s;
    row.WriteToStream(s);
    MyMemoryStream in(s.Data());
    PanelRenovationItem read;
    read.ReadFromStream(in);
    // The reader has to consume exactly what the writer produced; a field handled on one side only
    // shows up here even if the values compared below happen to agree.
    EXPECT_EQ(in.Position(), in.Size());
    EXPECT_EQ(read.Name, row.Name);
    EXPECT_EQ(read.Type.GetType(), 3);
    EXPECT_FLOAT_EQ(read.k, 0.3f);
    EXPECT_FLOAT_EQ(read.kmin, row.kmin);
    EXPECT_EQ(read.Flags, row.Flags);
    EXPECT_FLOAT_EQ(read.Levels[1][PanelRenovationItem::NewG], 0.4f);
    EXPECT_EQ(read.Symbol, 2);
    EXPECT_EQ(read.Comment, row.Comment);
    EXPECT_FLOAT_EQ(read.Area, 0); // summed anew from the boundaries
}

// The levels' targets from the current U and the limits of the kind: an
// outer wall's limits are 0.9, 0.45, 0.24 and 0.16, a window's 3.0, 1.6,
// 1.1 and 0.8; 0.04 W/mK of insulation estimates the thickness.
TEST(EnvelopeRows, RenovationProposalsFollowTheBandOfTheCurrentU)
{
    struct Case {
        qint16 type;
        float u, layerU;
        qint16 flags;     // after the proposal
        float good, excellent; // renovated U
        float goodThickness;
    };
    // Flag value 1 is the good level, 2 the excellent one, and a new row starts with both. The
    // proposal clears those already met: 0.2 is below 0.24 and leaves 2, 0.15 is below 0.16 too
    // and leaves 0. The thickness goes by the limit even where the target is 0.312: (1/0.24 -
    // 1/0.3) x 0.04 = 0.033 m.
    const Case cases[] = {
        // band 2 without a stored structure: the wall type's target 0.312
        {0, 0.3f, 0, 3, 0.312f, 0.312f * 0.16f / 0.24f, (1 / 0.24f - 1 / 0.3f) * 0.04f},
        // band 3: the good level is met already
        {0, 0.2f, 0, 2, 0.312f, 0.208f, 0},
        // band 4: nothing to propose
        {0, 0.15f, 0, 0, 0.312f, 0.208f, 0},
        // a stored structure: its modifier (0) on the limits
        {0, 0.5f, 0.5f, 3, 0.24f, 0.16f, (1 / 0.24f - 1 / 0.5f) * 0.04f},
        // an opening takes the limits
        {10, 1.39f, 0, 3, 1.1f, 0.8f, (1 / 1.1f - 1 / 1.39f) * 0.04f},
        // an inside wall has no limits: nothing proposed, flags stay
        {1, 1.2f, 0, 3, 0, 0, 0},
    };
    for (const Case &c : cases) {
        PanelRenovationItem row = RenovationRow(c.type, "Elem", c.u, 10);
        row.LayerU = c.layerU;
        // Keeps the loss consistent with U and the area of 10, as Add is not involved here: 0.3 x
        // 10 = 3.
        row.LossSum = c.u * 10;
        row.CalculateProposal(2, 2);
        SCOPED_TRACE(testing::Message() << c.type << " " << c.u);
        EXPECT_EQ(row.Flags, c.flags);
        EXPECT_NEAR(row.Levels[0][PanelRenovationItem::RenovatedU], c.good, 1e-5);
        EXPECT_NEAR(row.Levels[1][PanelRenovationItem::RenovatedU], c.excellent, 1e-5);
        EXPECT_NEAR(row.Levels[0][PanelRenovationItem::Thickness], c.goodThickness, 1e-5);
    }
    // A level the user switched off is never switched on again; a row
    // without a symbol takes its kind's, a pitched roof's ceiling 2.
    PanelRenovationItem roof = RenovationRow(3, "Födém", 0.5f, 10);
    roof.LossSum = 5;
    roof.Flags = PanelRenovationItem::ExcellentLevelFlag;
    roof.CalculateProposal(2, 2);
    EXPECT_EQ(roof.Flags, PanelRenovationItem::ExcellentLevelFlag);
    EXPECT_EQ(roof.Symbol, 2);
    roof.Flags |= PanelRenovationItem::HorizontalRoofFlag;
    // The first proposal stored symbol 2, and only a row without one takes its kind's. It is
    // therefore cleared to -1 before the horizontal flag can lead to 1.
    roof.Symbol = -1;
    roof.CalculateProposal(2, 2);
    EXPECT_EQ(roof.Symbol, 1);
}

// A floor on the ground follows its structure while its equivalent thickness
// and the ground's conductivity lie within 0.1 and the edge correction within
// 0.02 of the structure's (bounds included); other kinds by U within 0.001.
TEST(EnvelopeRows, RowsDifferFromTheirStructureBeyondEachValuesTolerance)
{
    Panel floor;
    floor.Type.Set(26);
    floor.FloorISOdt = 1.0f;
    floor.EarthLambda = 2.0f;
    floor.FloorISOPszi = -0.1f;
    struct Case {
        float dt, lambda, psi;
        bool differs;
    };
    // Each case moves at most one value away from the structure, so a wrong tolerance cannot hide
    // behind another. The edge correction is tried on both sides: -0.05 and -0.13 are off by 0.05
    // and 0.03, both beyond 0.02.
    const Case cases[] = {
        {1.0f, 2.0f, -0.1f, false},  {1.09f, 2.0f, -0.1f, false}, {1.2f, 2.0f, -0.1f, true},
        {1.0f, 2.09f, -0.1f, false}, {1.0f, 2.15f, -0.1f, true},  {1.0f, 2.0f, -0.085f, false},
        {1.0f, 2.0f, -0.05f, true},  {1.0f, 2.0f, -0.13f, true},
    };
    for (const Case &c : cases) {
        EnergeticTableItem row;
        row.Type.Set(26);
        row.Fdt = c.dt;
        row.FEarthLambda = c.lambda;
        row.FPszi = c.psi;
        EXPECT_EQ(row.DiffersFrom(floor), c.differs) << c.dt << " " << c.lambda << " " << c.psi;
    }
    Panel wall;
    wall.Type.Set(0);
    wall.k = 0.262f;
    EnergeticTableItem row;
    row.Type.Set(0);
    // The row's U is compared with the panel's k: 0.2625 is off by 0.0005 and still follows the
    // structure, 0.162 is off by 0.1 and does not.
    row.U = 0.2625f;
    EXPECT_FALSE(row.DiffersFrom(wall));
    row.U = 0.162f;
    EXPECT_TRUE(row.DiffersFrom(wall));
}
