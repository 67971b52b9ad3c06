/*
 * Checks how one boundary's values are spread over others by numbered members. Each test builds a
 * source with recognisable values, wraps it with two sets of member numbers in a
 * BoundaryBulkChange, applies it to a target and looks at which fields moved. SetA numbers the
 * general, glazing and other-side members, SetB the window calculation and the coverings, so the
 * same number means different things in the two sets. Whether a member takes effect depends on the
 * boundary's type, which the target takes from the source before the members are applied.
 * MatchesSearch, which compares a boundary with a pattern, is tested first.
 */
#include "RoomTestSupport.h"

#include <functional>

namespace {

// A source whose every field differs from a fresh boundary's.
Boundary BulkSource(qint16 type)
{
    Boundary s;
    s.Type.Set(type);
    s.Name = QStringLiteral("New");
    s.U = 0.21f;
    s.DampFactor = 3;
    s.Delay = 4;
    s.Rsi = 0.17f;
    s.Mass = 500;
    s.HeatMass = 300;
    s.HeatCapacity = 250;
    s.Absorption = 0.3f;
    s.Emission = 0.5f;
    s.GlassRatio = 55;
    s.SunFactor = 1;
    s.FNightPlusR = 0.4f;
    s.GlassFactor = 0.6f;
    s.GlassgValue = 0.45f;
    s.ShadowMode = 2;
    s.ShadowFactor = 0.35f;
    s.FShadowFactorWinter = 0.65f;
    s.IDiffFactor = 0.55f;
    s.FEarthLambda = 1.5f;
    s.Fdt = 0.4f;
    s.FPszi = 0.12f;
    s.WallFloorPszi = 0.3f;
    s.Floorz = -1.2f;
    s.PlinthWallU = 0.8f;
    s.OverSideTemp.OverTempWinter = 9;
    s.OverSideTemp.OverTempSummer = 31;
    s.OverSideTemp.BuWinter = 0.45f;
    s.OverSideTemp.BuSummer = 0.35f;
    s.OverSideTemp.Flags = TOthersideTempClass::BuEverywhere;
    s.x = 3.3f;
    s.y = 1.1f;
    s.Compass = 222;
    s.Gradient = 45;
    // The sides get d = 0.5, 1.5, 2.5, 3.5 and s = 0.1, 1.1, 2.1, 3.1, so a value found in a
    // target tells both its side and its field.
    for (size_t i = 0; i < 4; ++i) {
        s.Sides[i].d = 0.5f + float(i);
        s.Sides[i].s = 0.1f + float(i);
    }
    return s;
}

// SetB may be left out, since most tests use one set at a time.
BoundaryBulkChange BulkChange(qint16 type, std::set<int> a, std::set<int> b = {})
{
    BoundaryBulkChange c;
    c.Source = BulkSource(type);
    c.SetA = std::move(a);
    c.SetB = std::move(b);
    return c;
}

} // namespace

class BoundaryBulkChangeTest : public RoomTest {};

TEST_F(BoundaryBulkChangeTest, Search)
{
    Boundary search;
    search.Type.Set(0);
    search.Name = QStringLiteral("Fal 30");
    search.U = 0.3f;
    struct Case {
        qint16 type;
        const char *name;
        float u;
        std::set<int> conditions;
        bool match;
    };
    // The type must match in each case. Condition 0 then asks for the same name and condition 1
    // for the same U, and with both given both must hold: "Fal 30" with U 0.5 passes {0} but fails
    // {0, 1}.
    const Case cases[] = {
        {0, "Other", 0.5f, {}, true}, // no conditions: the type alone
        {1, "Fal 30", 0.3f, {}, false},
        {0, "Fal 30", 0.5f, {0}, true},
        {0, "Other", 0.3f, {0}, false},
        {0, "Other", 0.3f, {1}, true},
        {0, "Fal 30", 0.5f, {0, 1}, false},
        {0, "Fal 30", 0.3f, {0, 1}, true},
    };
    for (const Case &c : cases) {
        Boundary b;
        b.Type.Set(c.type);
        b.Name = QString::fromLatin1(c.name);
        b.U = c.u;
        EXPECT_EQ(b.MatchesSearch(search, c.conditions), c.match) << c.type << " " << c.name << " " << c.u;
    }
}

TEST_F(BoundaryBulkChangeTest, SetAMembersByGroup)
{
    using Get = std::function<float(const Boundary &)>;
    // Get reads the one field a member should change, and applies says whether the type lets that
    // member through.
    struct Case {
        int member;
        qint16 type;
        Get get;
        bool applies;
    };
    // The name is turned into 1 or 0 so that a text fits the same float comparison as the numbers.
    const Get name = [](const Boundary &b) { return b.Name == QStringLiteral("New") ? 1.0f : 0.0f; };
    const Get u = [](const Boundary &b) { return b.U; };
    const Get rsi = [](const Boundary &b) { return b.Rsi; };
    const Get heatCapacity = [](const Boundary &b) { return b.HeatCapacity; };
    const Get absorption = [](const Boundary &b) { return b.Absorption; };
    const Get glassRatio = [](const Boundary &b) { return b.GlassRatio; };
    const Get iDiff = [](const Boundary &b) { return b.IDiffFactor; };
    const Get fdt = [](const Boundary &b) { return b.Fdt; };
    const Get floorz = [](const Boundary &b) { return b.Floorz; };
    const Get buWinter = [](const Boundary &b) { return b.OverSideTemp.BuWinter; };
    // The flags also hold the two need switches, so the mode bits are masked out before comparing.
    const Get mode = [](const Boundary &b) { return float(b.OverSideTemp.Flags & TOthersideTempClass::ModeMask); };
    const Get compass = [](const Boundary &b) { return float(b.Compass); };
    const Case cases[] = {
        {0, 10, name, true},          {1, 1, u, true},
        {4, 0, rsi, true},            {4, 10, rsi, false}, // a window is not massive
        {7, 26, heatCapacity, true},  {8, 0, absorption, true},
        {8, 10, absorption, false},   {8, 16, absorption, false}, // glazed, linear bridge
        {10, 10, glassRatio, true},   {10, 11, glassRatio, false}, // an inside window is not oriented
        {35, 15, iDiff, true},        {35, 0, iDiff, false},
        {24, 26, fdt, true},          {24, 25, fdt, false},
        {41, 25, floorz, true},       {41, 26, floorz, true},
        {41, 0, floorz, false},       {33, 1, buWinter, true},
        {33, 0, buWinter, false},     {30, 1, mode, true},
        {38, 1, compass, true},       {18, 0, compass, false}, // unused member
        {50, 0, name, false},         // beyond the set
    };
    for (const Case &c : cases) {
        Boundary target;
        target.Type.Set(c.type);
        // Taken after the type is set, so that it holds what the target must keep when the member
        // does not apply.
        const Boundary before = target;
        const BoundaryBulkChange change = BulkChange(c.type, {c.member});
        // True is expected even where the member does not apply to the type or lies beyond the
        // set; such a member is passed over and is not an error.
        EXPECT_TRUE(target.ApplyBulkChange(change));
        EXPECT_EQ(target.Type.GetType(), c.type);
        const float expected = c.applies ? c.get(change.Source) : c.get(before);
        EXPECT_FLOAT_EQ(c.get(target), expected) << "member " << c.member << " type " << c.type;
    }
}

TEST_F(BoundaryBulkChangeTest, TargetTakesTheSourceTypeFirst)
{
    Boundary target;
    target.Type.Set(0);
    target.ApplyBulkChange(BulkChange(10, {10}));
    // Member 10, the glass ratio, does not apply to the opaque type 0. That 55 arrives shows that
    // the new type is in force when the member is tested.
    EXPECT_EQ(target.Type.GetType(), 10);
    EXPECT_FLOAT_EQ(target.GlassRatio, 55);
}

TEST_F(BoundaryBulkChangeTest, GlazingModesAndShading)
{
    struct Case {
        std::set<int> members;
        qint32 sourceShadowMode;
        qint16 glassMode;
        float shadowFactor;
    };
    // Members act in ascending order, as std::set holds them. In the fourth row member 15 copies
    // mode 0 and resets the factor to 1, then member 16 copies the source's 0.35 over it. With
    // mode 2 the target's own 0.9 stays.
    const Case cases[] = {
        {{13}, 2, 0, 0.9f},
        {{13, 14}, 2, 1, 0.9f}, // 14 comes later
        {{15}, 0, 0, 1.0f},     // mode 0 resets the factor
        {{15, 16}, 0, 0, 0.35f},
        {{15}, 2, 0, 0.9f},
    };
    for (const Case &c : cases) {
        Boundary target;
        target.Type.Set(10);
        target.GlassMode = 0;
        target.ShadowFactor = 0.9f;
        BoundaryBulkChange change = BulkChange(10, c.members);
        // Replaces the mode 2 set by BulkSource, since the reset depends on the source's mode.
        change.Source.ShadowMode = c.sourceShadowMode;
        target.ApplyBulkChange(change);
        EXPECT_EQ(target.GlassMode, c.glassMode) << c.members.size();
        EXPECT_FLOAT_EQ(target.ShadowFactor, c.shadowFactor) << c.members.size() << " " << c.sourceShadowMode;
    }
}

TEST_F(BoundaryBulkChangeTest, OtherSideSwitches)
{
    struct Case {
        std::set<int> members;
        qint16 before, after;
    };
    const qint16 w = TOthersideTempClass::NeedBuWinterFlag, s = TOthersideTempClass::NeedBuSummerFlag;
    // Members 26 and 28 set the winter and summer switches, 27 and 29 clear them, and each leaves
    // the other switch alone. Member 30 replaces the mode bits and keeps the winter switch. The
    // casts are needed because | yields an int, which braces do not narrow to qint16.
    const Case cases[] = {
        {{26}, 0, w},
        {{27}, qint16(w | s), s},
        {{28}, 0, s},
        {{29}, qint16(w | s), w},
        {{30}, qint16(w | TOthersideTempClass::BuInEnergy), qint16(w | TOthersideTempClass::BuEverywhere)},
    };
    for (const Case &c : cases) {
        Boundary target;
        // Type 1 is used because the other-side members do not apply to an outside wall, as the
        // table in SetAMembersByGroup shows for type 0.
        target.Type.Set(1);
        target.OverSideTemp.Flags = c.before;
        target.ApplyBulkChange(BulkChange(1, c.members));
        EXPECT_EQ(target.OverSideTemp.Flags, c.after) << *c.members.begin();
    }
}

TEST_F(BoundaryBulkChangeTest, CoveringSidesAndFarCovering)
{
    Boundary target;
    target.Type.Set(10);
    // The member numbers do not follow the array: 18 is d of side 2, 21 is s of side 3, 22 is d of
    // side 0 and 25 is s of side 1. The zeros checked below show that d and s of one side are
    // copied separately.
    target.ApplyBulkChange(BulkChange(10, {}, {18, 21, 22, 25}));
    EXPECT_FLOAT_EQ(target.Sides[2].d, 2.5f);
    EXPECT_FLOAT_EQ(target.Sides[2].s, 0);
    EXPECT_FLOAT_EQ(target.Sides[3].s, 3.1f);
    EXPECT_FLOAT_EQ(target.Sides[0].d, 0.5f);
    EXPECT_FLOAT_EQ(target.Sides[1].s, 1.1f);
    EXPECT_FLOAT_EQ(target.Sides[1].d, 0);

    struct Case {
        qint16 compass, gradient;
        bool copied;
    };
    // The far covering is copied only to a vertical window facing the covering's compass, 180
    // here. The target's own angles decide; the source stands at 222 and 45.
    for (const Case &c : {Case{180, 90, true}, Case{90, 90, false}, Case{180, 60, false}}) {
        Boundary w;
        w.Type.Set(10);
        w.Compass = c.compass;
        w.Gradient = c.gradient;
        BoundaryBulkChange change = BulkChange(10, {}, {26});
        change.FarCovering.Compass = 180;
        change.FarCovering.Covering[4] = 0x3f;
        w.ApplyBulkChange(change);
        EXPECT_EQ(w.Covering[4], c.copied ? 0x3f : 0) << c.compass << " " << c.gradient;
    }
    // An opaque wall has no covering sides.
    Boundary wall;
    wall.Type.Set(0);
    wall.ApplyBulkChange(BulkChange(0, {}, {18}));
    EXPECT_FLOAT_EQ(wall.Sides[2].d, 0);
}

TEST_F(BoundaryBulkChangeTest, WindowCalculation)
{
    // A window with a calculation in use is recalculated even without a
    // window member.
    Boundary w;
    w.Type.Set(10);
    w.x = 1.2f;
    w.y = 1.5f;
    // A value the calculation would not give, so the check on U shows that it was replaced.
    w.U = 9;
    w.WindowCalc.CalculatedWindow = WindowCalcClass::FrameAndGlazing;
    w.WindowCalc.Ug = 1.0f;
    w.WindowCalc.g = 0.5f;
    w.WindowCalc.Uf[0] = 1.4f;
    w.WindowCalc.Width[0] = 100;
    BoundaryBulkChange change = BulkChange(10, {});
    w.ApplyBulkChange(change);
    // The expected result comes from a copy calculated directly with the same width and height,
    // which ties the test to the calculation without repeating its formula.
    WindowCalcClass expected = w.WindowCalc;
    expected.Calculate(1.2f, 1.5f);
    EXPECT_FLOAT_EQ(w.U, expected.Uw);
    EXPECT_EQ(w.GlassMode, 1);
    EXPECT_FLOAT_EQ(w.GlassgValue, 0.5f);

    struct Case {
        std::set<int> members;
        qint16 differentFrames;
        float ug;
    };
    const Case cases[] = {
        {{0, 2}, 0, 0.6f},
        {{0, 4}, 7, 1.0f},      // first side only: the source's switch
        {{0, 4, 10}, 1, 1.0f},  // another side: different frames
        {{2}, 0, 0.6f},         // the target's calculation is already mode 1
    };
    for (const Case &c : cases) {
        Boundary t = w;
        // The copy starts with switch 0 and Ug 1.0 while the source has 7 and 0.6, so each result
        // shows where its value came from: 7 was copied, and 1 was set because another side was
        // changed.
        t.WindowCalc.DifferentFrames = 0;
        BoundaryBulkChange ch = BulkChange(10, {}, c.members);
        ch.Source.WindowCalc = w.WindowCalc;
        ch.Source.WindowCalc.Ug = 0.6f;
        ch.Source.WindowCalc.DifferentFrames = 7;
        t.ApplyBulkChange(ch);
        EXPECT_EQ(t.WindowCalc.DifferentFrames, c.differentFrames) << c.members.size();
        EXPECT_FLOAT_EQ(t.WindowCalc.Ug, c.ug) << c.members.size();
    }

    // Members beyond member 0 count only when the calculation is mode 1.
    Boundary off;
    off.Type.Set(10);
    BoundaryBulkChange ch = BulkChange(10, {}, {2});
    // The target's calculation is not in use and member 0 is not in the set, so Ug stays 0
    // although member 2 is.
    ch.Source.WindowCalc.Ug = 0.6f;
    off.ApplyBulkChange(ch);
    EXPECT_FLOAT_EQ(off.WindowCalc.Ug, 0);

    // Switched to the list of areas: the list comes along.
    Boundary listed;
    listed.Type.Set(10);
    listed.x = 1;
    listed.y = 1;
    // Member 0 alone is enough to bring the areas. The two areas, 0.8 and 0.2, add up to the
    // window's 1 x 1.
    BoundaryBulkChange toList = BulkChange(10, {}, {0});
    toList.Source.WindowCalc.CalculatedWindow = WindowCalcClass::Composite;
    toList.Source.WindowCalc.Areas = {WindowAreaClass(WindowAreaClass::Glazing, QStringLiteral("G"), 1.1f, 0.8f, 0.5f),
                                      WindowAreaClass(WindowAreaClass::Frame, QStringLiteral("F"), 1.5f, 0.2f, 0)};
    listed.ApplyBulkChange(toList);
    EXPECT_EQ(listed.WindowCalc.Areas, toList.Source.WindowCalc.Areas);
    EXPECT_EQ(listed.GlassMode, 1);
}
