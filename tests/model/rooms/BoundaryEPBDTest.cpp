/*
 * Checks how a Boundary turns its sizes, U value, glazing and other-side factors into the figures
 * of an EPBD2023RoomItem. The tests set up a boundary, run an item calculation and look at the
 * entries that must be filled and at those that must stay zero. Results is indexed by row: 0 is
 * the building as it stands, level + 1 a renovation level, 3 the reference. Transmission then goes
 * by season (0 heating, 1 cooling) and kind (0 outside, 1 other side, 2 ground), Solar.Gains by
 * season and month. Stub sources keep the numbers simple, while the last test runs ENISO52010
 * itself.
 */
#include "RoomTestSupport.h"

#include "core/DebugFlags.h"
#include "climate/ENISO52010.h"
#include "climate/EPBD2023Zone.h"
#include "model/tables/EnvelopeTables.h"
#include "model/rooms/BoundarySun.h"
#include "model/rooms/BoundaryTables.h"

#include <QStringList>

#include <vector>

namespace {

// Monthly series (m + 1) x 1000 and (m + 1) x 2000; a covering halves them.
class SteppedIrradiation : public BoundaryMonthlyIrradiation {
public:
    bool Missing = false;
    int Calls = 0;
    // The call is counted before Missing is looked at, so a refused request still shows up in
    // Calls. On refusal s1 and s2 keep whatever the caller had in them. Compass and tilt are
    // ignored, and the mere presence of a covering halves the series, whatever its bits say.
    bool Monthly(qint16, qint16, const ENISO52010Covering *covering, std::array<float, 12> &s1,
                 std::array<float, 12> &s2) override
    {
        ++Calls;
        if (Missing)
            return false;
        const float f = covering ? 0.5f : 1.0f;
        for (size_t m = 0; m < 12; ++m) {
            s1[m] = float(m + 1) * 1000 * f;
            s2[m] = float(m + 1) * 2000 * f;
        }
        return true;
    }
};

// Every level gets U 0.15; g and s are replaced by 0.5 and 0.6.
class FlatRenovation : public RenovationList {
public:
    // The level is ignored here, so a level that yields nothing in a test was dropped by the
    // boundary's own code and not by this list.
    float FindRenovationTarget(int, const Boundary &, float, float &g, float &s) const override
    {
        g = 0.5f;
        s = 0.6f;
        return 0.15f;
    }
};

// A is stored as a plain value next to x and y, so a test that needs an area different from x
// times y overwrites it afterwards. With y = 0, as for a bridge, the area is 0.
Boundary EPBDBoundary(qint16 type, float x, float y, float u)
{
    Boundary b;
    b.Type.Set(type);
    b.Name = QStringLiteral("Elem");
    b.NumOf = 1;
    b.x = x;
    b.y = y;
    b.A = x * y;
    b.U = u;
    return b;
}

// Collects the debug lines of one category while it lives.
class EPBDLogCapture {
public:
    // WriteLog keeps a pointer to this object, so the object has to stay in place until its
    // destructor puts the previous hooks back. The category is captured by value because the hooks
    // outlive the constructor's argument.
    explicit EPBDLogCapture(const QString &category)
    {
        DebugHooks hooks;
        hooks.IsFlagSet = [category](const QString &flag) { return flag == category; };
        hooks.WriteLog = [this, category](const QString &line, const QString &c) {
            if (c == category)
                Lines << line;
        };
        m_previous = SetDebugHooks(hooks);
    }
    ~EPBDLogCapture() { SetDebugHooks(m_previous); }
    QStringList Lines;

private:
    DebugHooks m_previous;
};

} // namespace

class BoundaryEPBDTest : public RoomTest {};

TEST_F(BoundaryEPBDTest, TransmissionByKindAndSeason)
{
    struct Case {
        const char *what;
        qint16 type;
        float x, y, u, dUtb, nightR;
        qint16 flags;
        // Index into the second dimension of Transmission: 0 for elements to the outside, 1 for
        // those with a space on the other side, 2 for the ground.
        int kind;
        float heating, cooling;
    };
    // The two flag sets differ in the season that needs the factor. Both carry BuInEnergy, and the
    // row with BuInEnergy alone shows that this flag by itself gives no loss.
    const qint16 winter = TOthersideTempClass::NeedBuWinterFlag | TOthersideTempClass::BuInEnergy;
    const qint16 summer = TOthersideTempClass::NeedBuSummerFlag | TOthersideTempClass::BuInEnergy;
    // The outside wall is 10 m2 x (0.3 + 0.05) = 3.5, the bridge supplement being added to U. Type
    // 18 uses both factors although no flag is set: 10 x 0.5 x 0.6 = 3 and 10 x 0.5 x 0.8 = 4.
    const Case cases[] = {
        {"outside wall", 0, 4, 2.5f, 0.3f, 0.05f, 0, 0, 0, 3.5f, 3.5f},
        // U' = 0.84 + 0.3 / (0.5 + 0.8333) = 1.065 on 2 m2.
        {"window", 10, 1, 2, 1.2f, 0, 0.5f, 0, 0, 2 * 1.065f, 2 * 1.065f},
        // Winter only: index 1 gets 10 x 0.5 x 0.6, the cooling row nothing.
        {"inside wall, winter", 1, 4, 2.5f, 0.5f, 0, 0, winter, 1, 3.0f, 0},
        {"inside wall, summer", 1, 4, 2.5f, 0.5f, 0, 0, summer, 1, 0, 10 * 0.5f * 0.8f},
        {"inside wall, heated", 1, 4, 2.5f, 0.5f, 0, 0, TOthersideTempClass::BuInEnergy, 1, 0, 0},
        {"unheated-side wall", 18, 4, 2.5f, 0.5f, 0, 0, 0, 1, 3.0f, 4.0f},
        // A length-based ground floor on its length 2 x 9.
        {"floor on ground", 2, 9, 1, 0.4f, 0, 0, 0, 2, 0.4f * 18, 0.4f * 18},
    };
    for (const Case &c : cases) {
        Boundary b = EPBDBoundary(c.type, c.x, c.y, c.u);
        // The area is made to disagree with the length on purpose: 0.4 x 18 gives 7.2, while a
        // calculation by area would give 0.4 x 30 = 12.
        if (c.type == 2) {
            b.NumOf = 2;
            b.A = 30;
        }
        b.dUtb = c.dUtb;
        b.FNightPlusR = c.nightR;
        b.OverSideTemp.Flags = c.flags;
        b.OverSideTemp.BuWinter = 0.6f;
        b.OverSideTemp.BuSummer = 0.8f;
        EPBD2023RoomItem item;
        EXPECT_TRUE(b.CalcEPBD2023RoomItem(item, nullptr, nullptr, 0, nullptr));
        const auto &t = item.Results[0].Transmission;
        EXPECT_NEAR(t[0][size_t(c.kind)], c.heating, 1e-3) << c.what;
        EXPECT_NEAR(t[1][size_t(c.kind)], c.cooling, 1e-3) << c.what;
        // The value must land under its own kind alone, so the other two kinds are added up over
        // both seasons and have to come to zero.
        float others = 0;
        for (size_t season = 0; season < 2; ++season)
            for (size_t k = 0; k < 3; ++k)
                if (int(k) != c.kind)
                    others += t[season][k];
        EXPECT_FLOAT_EQ(others, 0) << c.what;
        // Without a renovation list just row 0 is written; the level rows and the reference row
        // stay at zero.
        for (size_t r = 1; r < 4; ++r)
            EXPECT_FLOAT_EQ(item.Results[r].Transmission[0][size_t(c.kind)], 0) << c.what;
    }
}

TEST_F(BoundaryEPBDTest, GroundElements)
{
    // A floor on the ground: area x slab U plus the wall junction on the
    // perimeter.
    Boundary floor = EPBDBoundary(26, 18, 1, 0);
    floor.A = 20;
    floor.Fdt = 0.3f;
    floor.WallFloorPszi = 0.2f;
    // The slab U is asked from a copy, so that floor enters the tested call exactly as it was set
    // up. Its own U is 0, so the expected loss can come only from the slab U and the junction,
    // which adds 0.2 x 18 = 3.6.
    Boundary reference = floor;
    const float slab = reference.CalcFloorOnGroundU();
    EPBD2023RoomItem item;
    floor.CalcEPBD2023RoomItem(item, nullptr, nullptr, 0, nullptr);
    EXPECT_NEAR(item.Results[0].Transmission[0][2], 20 * slab + 0.2f * 18, 1e-4);

    // A wall in the ground below the floor level: -U0 x A / Floorz.
    Boundary wall = EPBDBoundary(25, 6, 1, 0.9f);
    // Floorz is negative below ground, and the minus sign in the formula turns the result
    // positive: 0.9 x 12 / 1.5 = 7.2.
    wall.A = 12;
    wall.Floorz = -1.5f;
    EPBD2023RoomItem item2;
    wall.CalcEPBD2023RoomItem(item2, nullptr, nullptr, 0, nullptr);
    EXPECT_NEAR(item2.Results[0].Transmission[0][2], 0.9f * 12 / 1.5f, 1e-4);
}

TEST_F(BoundaryEPBDTest, SumsOnlyWithoutRenovation)
{
    Boundary wall = EPBDBoundary(0, 4, 2.5f, 0.3f);
    // The opening leaves 10 - 2 = 8 m2 net. That net area is used for the transmission, the
    // external area and the heat capacity alike.
    wall.MinA = 2;
    wall.HeatCapacity = 50;
    const FlatRenovation renovation;
    // Level 0 writes row 1 and level 1 writes row 2, each 8 x 0.15 = 1.2. The area and capacity
    // sums stay zero in a renovation pass; otherwise running the levels over the same item would
    // count the boundary several times.
    for (int level : {0, 1}) {
        EPBD2023RoomItem item;
        wall.CalcEPBD2023RoomItem(item, nullptr, &renovation, level, nullptr);
        EXPECT_FLOAT_EQ(item.ExternalArea, 0);
        EXPECT_FLOAT_EQ(item.HeatCapacity, 0);
        EXPECT_FLOAT_EQ(item.Results[size_t(level + 1)].Transmission[0][0], 8 * 0.15f);
        EXPECT_FLOAT_EQ(item.Results[0].Transmission[0][0], 0);
    }
    EPBD2023RoomItem item;
    wall.CalcEPBD2023RoomItem(item, nullptr, nullptr, 0, nullptr);
    EXPECT_FLOAT_EQ(item.ExternalArea, 8);
    EXPECT_FLOAT_EQ(item.HeatCapacity, 8 * 50);
    EXPECT_FLOAT_EQ(item.Results[0].Transmission[0][0], 8 * 0.3f);

    // A level without a row adds nothing.
    EPBD2023RoomItem none;
    EXPECT_TRUE(wall.CalcEPBD2023RoomItem(none, nullptr, &renovation, 2, nullptr));
    for (const auto &r : none.Results)
        EXPECT_FLOAT_EQ(r.Transmission[0][0], 0);
}

TEST_F(BoundaryEPBDTest, SolarGainsAndGlassTable)
{
    struct Case {
        bool covered;
        float july; // the share of the July cooling value that the covering leaves
    };
    // One covering bit is enough here, because the stub halves its series as soon as it is handed
    // a covering.
    for (const Case &c : {Case{false, 1.0f}, Case{true, 0.5f}}) {
        Boundary w = EPBDBoundary(10, 2, 1.5f, 1.1f);
        w.Compass = 180;
        w.GlassRatio = 80;
        w.GlassMode = 1;
        w.GlassgValue = 0.6f;
        w.ShadowMode = 1;
        w.ShadowFactor = 0.7f;
        w.FShadowFactorWinter = 0.9f;
        if (c.covered)
            w.SetCoveringBit(3, 0, true);
        SteppedIrradiation sun;
        EPBD2023GlassRate table;
        EPBD2023RoomItem item;
        ASSERT_TRUE(w.CalcEPBD2023RoomItem(item, &table, nullptr, 0, &sun));
        // Glazed area times g times a fixed 0.9: 3 x 0.8 x 0.6 x 0.9 = 1.296. Heating then takes
        // the winter shadow factor 0.9 and cooling the factor 0.7, so July without a covering
        // gives 7000 x 1.296 x 0.9 = 8164.8 and 14000 x 1.296 x 0.7 = 12700.8.
        const float ag = 3 * 0.8f * 0.6f * 0.9f;
        const float f = c.covered ? 0.5f : 1.0f;
        for (size_t m = 0; m < 12; ++m) {
            EXPECT_NEAR(item.Results[0].Solar.Gains[0][m], (m + 1) * 1000 * f * ag * 0.9f, 1e-2) << m;
            EXPECT_NEAR(item.Results[0].Solar.Gains[1][m], (m + 1) * 2000 * f * ag * 0.7f, 1e-2) << m;
        }
        int sector = 0, tilt = 0;
        // The boundary leaves its tilt at the default, and its areas are found in the cell for
        // tilt 90. Total and Glazed are plain areas, 3 and 2.4, which the covering does not touch;
        // only Summer shrinks with it.
        ASSERT_TRUE(EPBD2023GlassRate::GetCell(180, 90, sector, tilt));
        const EPBD2023GlassRate::Cell &cell = table.Cells[size_t(sector)][size_t(tilt)];
        EXPECT_FLOAT_EQ(cell.Total, 3);
        EXPECT_FLOAT_EQ(cell.Glazed, 3 * 0.8f);
        EXPECT_NEAR(cell.Summer, ag * 0.7f * c.july, 1e-5);
    }

    // An opaque wall counts in the table without glazing.
    Boundary wall = EPBDBoundary(0, 4, 2.5f, 0.3f);
    wall.Compass = 180;
    EPBD2023GlassRate table;
    EPBD2023RoomItem item;
    wall.CalcEPBD2023RoomItem(item, &table, nullptr, 0, nullptr);
    int sector = 0, tilt = 0;
    ASSERT_TRUE(EPBD2023GlassRate::GetCell(180, 90, sector, tilt));
    EXPECT_FLOAT_EQ(table.Cells[size_t(sector)][size_t(tilt)].Total, 10);
    EXPECT_FLOAT_EQ(table.Cells[size_t(sector)][size_t(tilt)].Glazed, 0);
}

TEST_F(BoundaryEPBDTest, MissingClimateIsReported)
{
    Boundary w = EPBDBoundary(10, 2, 1.5f, 1.1f);
    SteppedIrradiation sun;
    sun.Missing = true;
    EPBD2023RoomItem item;
    EXPECT_FALSE(w.CalcEPBD2023RoomItem(item, nullptr, nullptr, 0, &sun));
    // A false return tells of the missing climate data and does not stop the rest of the
    // calculation, which is why the transmission can be checked below.
    EXPECT_FALSE(w.CalcEPBD2023ReferenceItem(item, nullptr, 0, 0, &sun));
    // The transmission is there all the same, the gains are not.
    EXPECT_GT(item.Results[0].Transmission[0][0], 0);
    EXPECT_FLOAT_EQ(item.Results[0].Solar.Gains[0][6], 0);
    // An opaque wall does not ask.
    Boundary wall = EPBDBoundary(0, 4, 2.5f, 0.3f);
    EXPECT_TRUE(wall.CalcEPBD2023RoomItem(item, nullptr, nullptr, 0, &sun));
    // The two window calls asked once each, and the wall in between added nothing to the count.
    EXPECT_EQ(sun.Calls, 2);
}

TEST_F(BoundaryEPBDTest, DebugLines)
{
    EPBDLogCapture log(QStringLiteral("ETZoneCalcBoundary"));
    Boundary wall = EPBDBoundary(0, 4, 2.5f, 0.3f);
    wall.dUtb = 0.05f;
    Boundary heatedSide = EPBDBoundary(1, 4, 2.5f, 0.3f);
    EPBD2023RoomItem item;
    wall.CalcEPBD2023RoomItem(item, nullptr, nullptr, 0, nullptr);
    heatedSide.CalcEPBD2023RoomItem(item, nullptr, nullptr, 0, nullptr);
    // Two boundaries were calculated but one line was written: the inside wall leaves no line. The
    // outside wall's 3.5 is 10 x (0.3 + 0.05).
    ASSERT_EQ(log.Lines.size(), 1);
    EXPECT_EQ(log.Lines[0], QStringLiteral("Boundary::CalcEPBD2023RoomItem Elem Htr=3.5/3.5"));

    // A window also logs its months.
    Boundary w = EPBDBoundary(10, 1, 1, 1);
    w.GlassMode = 1;
    w.GlassgValue = 1;
    w.GlassRatio = 100;
    SteppedIrradiation sun;
    w.CalcEPBD2023RoomItem(item, nullptr, nullptr, 0, &sun);
    // The window adds 13 lines to the one already there: a line of its own and then twelve months,
    // which puts January at index 2.
    ASSERT_EQ(log.Lines.size(), 14);
    // January: 1000 x 0.9 Wh -> 0.90 kWh; 2000 x 0.9 -> 1.80.
    EXPECT_EQ(log.Lines[2], QStringLiteral("  1. 0.90 / 1.80"));
}

TEST_F(BoundaryEPBDTest, ReferenceRow)
{
    struct Case {
        const char *what;
        qint16 type;
        float factor; // of the glass table's cell
        float expected;
    };
    // The reference call below gets the indexes 1 and 2. The outside wall takes its target from
    // the first, while windows, roofs and roof windows take theirs from the second.
    const float wallTarget = PanelType(qint16(0)).GetTargetU(1);
    const float windowTarget = PanelType(qint16(10)).GetTargetU(2);
    const float roofTarget = PanelType(qint16(3)).GetTargetU(2);
    const float roofWindowTarget = PanelType(qint16(15)).GetTargetU(2);
    const Case cases[] = {
        {"outside wall uses the first index", 0, 1, 10 * wallTarget},
        {"window, no reduction", 10, 1, 10 * windowTarget},
        {"window over the glazing limit", 10, 0.4f, 0.4f * 10 * windowTarget + 0.6f * 10 * wallTarget},
        {"roof window over the limit", 15, 0.4f, 0.4f * 10 * roofWindowTarget + 0.6f * 10 * roofTarget},
    };
    for (const Case &c : cases) {
        // The boundary's own U of 9 must not appear in the result, since the reference row works
        // with target values.
        Boundary b = EPBDBoundary(c.type, 4, 2.5f, 9);
        b.Gradient = c.type == 15 ? 30 : 90;
        EPBD2023GlassRate table;
        int sector = 0, tilt = 0;
        ASSERT_TRUE(EPBD2023GlassRate::GetCell(b.Compass, b.Gradient, sector, tilt));
        // The factor is read from the cell that matches the boundary's compass and tilt, so the
        // lookup has to use the same two values. With 0.4, 4 of the 10 m2 count as window and the
        // other 6 as the opaque element around it: a wall for type 10, a roof for type 15.
        table.Cells[size_t(sector)][size_t(tilt)].Factor = c.factor;
        EPBD2023RoomItem item;
        EXPECT_TRUE(b.CalcEPBD2023ReferenceItem(item, &table, 1, 2, nullptr));
        EXPECT_NEAR(item.Results[3].Transmission[0][0], c.expected, 1e-4) << c.what;
        EXPECT_NEAR(item.Results[3].Transmission[1][0], c.expected, 1e-4) << c.what;
        EXPECT_FLOAT_EQ(item.Results[0].Transmission[0][0], 0) << c.what;
        EXPECT_FLOAT_EQ(item.ExternalArea, 0) << c.what;
    }

    // A length-based ground floor: the area, plus 0.1 per metre of
    // perimeter; a bridge adds nothing.
    Boundary floor = EPBDBoundary(2, 9, 1, 0.4f);
    floor.NumOf = 2;
    floor.A = 30;
    EPBD2023RoomItem item;
    floor.CalcEPBD2023ReferenceItem(item, nullptr, 0, 1, nullptr);
    EXPECT_NEAR(item.Results[3].Transmission[0][2], 30 * PanelType(qint16(2)).GetTargetU(1) + 18 * 0.1f, 1e-4);
    Boundary bridge = EPBDBoundary(16, 5, 0, 0.2f);
    EPBD2023RoomItem none;
    bridge.CalcEPBD2023ReferenceItem(none, nullptr, 0, 1, nullptr);
    EXPECT_FLOAT_EQ(none.Results[3].Transmission[0][0], 0);

    // The reference glazing: 0.55 heating, 0.3 cooling, with the factor.
    Boundary w = EPBDBoundary(10, 2, 1.5f, 1.1f);
    w.GlassRatio = 80;
    w.FShadowFactorWinter = 0.9f;
    SteppedIrradiation sun;
    EPBD2023RoomItem solar;
    ASSERT_TRUE(w.CalcEPBD2023ReferenceItem(solar, nullptr, 0, 1, &sun));
    EXPECT_NEAR(solar.Results[3].Solar.Gains[0][0], 1000 * 3 * 0.8f * 0.55f * 0.9f * 0.9f, 1e-2);
    EXPECT_NEAR(solar.Results[3].Solar.Gains[1][0], 2000 * 3 * 0.8f * 0.3f * 0.9f, 1e-2);

    // An inside wall toward an unheated space.
    Boundary inside = EPBDBoundary(1, 4, 2.5f, 0.5f);
    // The winter flag is enough for the reference row, even without BuInEnergy. Cooling stays zero
    // because the summer flag is missing.
    inside.OverSideTemp.Flags = TOthersideTempClass::NeedBuWinterFlag;
    inside.OverSideTemp.BuWinter = 0.5f;
    EPBD2023RoomItem internal;
    inside.CalcEPBD2023ReferenceItem(internal, nullptr, 0, 1, nullptr);
    EXPECT_NEAR(internal.Results[3].Transmission[0][1], 10 * PanelType(qint16(1)).GetTargetU(1) * 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(internal.Results[3].Transmission[1][1], 0);
}

TEST_F(BoundaryEPBDTest, OptimiserVariant)
{
    Boundary wall = EPBDBoundary(0, 4, 2.5f, 0.3f);
    wall.HeatCapacity = 40;
    OptimiserPanelItem row;
    row.Name = QStringLiteral("Elem");
    row.Type.Set(0);
    row.UArea = 0.3f;
    Panel better;
    better.Type.Set(0);
    better.k = 0.18f;
    better.HeatCapacity = 60; // the variant brings its own
    row.Variations.push_back(PanelVariation{better});
    // This copy is taken after the variant was added, so it offers the same better structure. The
    // name is the one thing that keeps it from being applied to the wall.
    OptimiserPanelItem other = row;
    other.Name = QStringLiteral("Other");
    const std::vector<OptimiserPanelItem> rows{other, row};

    struct Case {
        // Pairs of row index and variant index into that row. Indexes outside the lists are passed
        // over and the wall keeps its own values.
        std::vector<std::pair<int, int>> choices;
        float expected, capacity;
    };
    const Case cases[] = {
        {{{1, 0}}, 10 * 0.18f, 600},
        {{{0, 0}}, 10 * 0.3f, 400},          // another structure's row
        {{{1, 5}, {7, 0}}, 10 * 0.3f, 400},  // no such variant or row
        {{{0, 0}, {1, 0}}, 10 * 0.18f, 600}, // the first that matches
        {{}, 10 * 0.3f, 400},
    };
    for (const Case &c : cases) {
        EPBD2023RoomItem item;
        EXPECT_TRUE(wall.CalcEPBD2023OptimiserItem(item, rows, c.choices, nullptr));
        EXPECT_NEAR(item.Results[0].Transmission[0][0], c.expected, 1e-5);
        EXPECT_FLOAT_EQ(item.ExternalArea, 10);
        EXPECT_FLOAT_EQ(item.HeatCapacity, c.capacity);
    }
    // The variant goes into the item, while the wall itself has to come out unchanged, so that the
    // next combination starts from the same boundary.
    EXPECT_FLOAT_EQ(wall.U, 0.3f);
    EXPECT_EQ(wall.Name, QStringLiteral("Elem"));
}

TEST_F(BoundaryEPBDTest, CalculatorIrradiation)
{
    ENISO52010 empty;
    ENISO52010Irradiation none(empty, nullptr);
    std::array<float, 12> s1{}, s2{};
    EXPECT_FALSE(none.Monthly(180, 90, nullptr, s1, s2));

    QString hours;
    // One day in June with sun in a single hour, noon. June is therefore the month to look at,
    // index 5 in the series.
    for (int h = 0; h < 24; ++h)
        hours += QStringLiteral("<MetHour Date=\"15/06/2011\" Time=\"%1:00:00\" Temp=\"20\" IGlobalHor=\"%2\" "
                                "IDir=\"%3\" IDiffHor=\"%4\"/>")
                     .arg(h)
                     .arg(h == 12 ? 700 : 0)
                     .arg(h == 12 ? 600 : 0)
                     .arg(h == 12 ? 200 : 0);
    ENISO52010 sun = ENISO52010::FromXml(
        (QStringLiteral("<KalvendDB><KalvendMetDB Latitude=\"52,496\" Longitude=\"13,414\" TimeZone=\"1\">") + hours +
         QStringLiteral("</KalvendMetDB></KalvendDB>"))
            .toUtf8());
    ASSERT_TRUE(sun.LoadError().isEmpty()) << qPrintable(sun.LoadError());
    ENISO52010Irradiation irradiation(sun, nullptr);
    ASSERT_TRUE(irradiation.Monthly(180, 90, nullptr, s1, s2));
    EXPECT_GT(s1[5], 0);
    // The adapter must hand on the calculator's own series for that plane; -1 asks for the plane
    // without a covering.
    EXPECT_FLOAT_EQ(s1[5], sun.GetPlaneIrradiation(sun.GetPlaneIndex(180, 90), -1).Series1[5]);
    // A full mask over the sky in front of the window shades the direct part.
    Boundary w = EPBDBoundary(10, 1, 1, 1);
    w.Compass = 180;
    for (int sector = 0; sector < 12; ++sector)
        for (int band = 0; band < 6; ++band)
            w.SetCoveringBit(sector, band, true);
    const ENISO52010Covering covering(w.GetCoveringSource());
    std::array<float, 12> c1{}, c2{};
    ASSERT_TRUE(irradiation.Monthly(180, 90, &covering, c1, c2));
    EXPECT_LT(c1[5], s1[5]);
    // The covering was entered in the calculator's own list, and the requests with a null covering
    // left no entry there.
    EXPECT_EQ(sun.Coverings.size(), 1u);
}
