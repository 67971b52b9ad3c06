/*
 * Checks how a Boundary is filled from a structure, a template and an outside source, and how the
 * finished boundaries are checked afterwards. The sources are a picked Panel, the room's own
 * sizes, CAD elements and gbXML surfaces or openings. Where a value can come from several of them,
 * the helpers give different numbers, so the result shows which one won. Later tests cover an
 * opening dragged onto a surface and the room dialog's warnings, whose state is shared between a
 * byte held by the caller and the program options.
 */
#include "RoomTestSupport.h"

#include "import/gbxml/gbXMLElements.h"
#include "model/rooms/BoundarySetup.h"
#include "platform/Registry.h"
#include "platform/SecretStore.h"
#include "storage/ProgramOptions.h"

#include <QObject>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>

namespace {

// The glass ratio 75 and the infiltration 0.4 and 5 differ from the template's 65, 0.2 and 3, so a
// test can tell the two sources apart. The Extended flags stay at their defaults, which means that
// the structure claims no outer surface, tilt, glazing or other side of its own.
Panel SetupPanel(qint16 type, float x, float y, float k)
{
    Panel p;
    p.SetName(QStringLiteral("Structure"));
    p.Type.Set(type);
    p.x = x;
    p.y = y;
    p.k = k;
    p.Mass = 300;
    p.HeatMass = 200;
    p.HeatCapacity = 180;
    p.InfiltrationFactor = 0.4f;
    p.InfiltrationLength = 5;
    p.GlassRatio = 75;
    return p;
}

// The template that the picking dialog or the wizard keeps.
Boundary SetupTemplate()
{
    Boundary t;
    t.Name = QStringLiteral("Template");
    t.Type.Set(10);
    t.U = 1.4f;
    t.GlassRatio = 65;
    t.Compass = 135;
    t.Gradient = 75;
    t.Absorption = 0.5f;
    t.Emission = 0.8f;
    t.SunFactor = 1;
    // With mode 0 the factor 0.4 is not in force, and a boundary filled from this template has to
    // end up with a shadow factor of 1.
    t.ShadowMode = 0;
    t.ShadowFactor = 0.4f;
    t.FShadowFactorWinter = 0.9f;
    t.IDiffFactor = 0.7f;
    t.Covering[2] = 0x05;
    t.InfiltrationFactor = 0.2f;
    t.InfiltrationLength = 3;
    t.OverSideTemp.OverTempWinter = 8;
    t.OverSideTemp.OverTempSummer = 24;
    t.OverSideTemp.Flags = 0;
    return t;
}

// A window calculation that gives its own U, g and glass ratio.
WindowCalcClass SetupWindowCalc()
{
    WindowCalcClass w;
    w.CalculatedWindow = WindowCalcClass::FrameAndGlazing;
    w.Ug = 1.0f;
    w.g = 0.5f;
    w.Uf[0] = 1.4f;
    w.Width[0] = 100;
    w.Pszi = 0.06f;
    return w;
}

} // namespace

class BoundarySetupTest : public RoomTest {
protected:
    // Serves as the owner of the size dialogs. A null owner means that none may be shown.
    QObject m_owner;
};

TEST_F(BoundarySetupTest, PickedStructureSizes)
{
    struct Case {
        const char *what;
        qint16 type;
        float x, y;
        float ex, ey, ea;
    };
    // A height of 0 is replaced by the room height of 2.7, so 4 m of wall give 10.8 m2. For a
    // horizontal element of 0 x 1 the room area of 20 goes into x while y stays 1, which keeps x
    // times y equal to the area.
    const Case cases[] = {
        {"wall without height takes the room's", 0, 4, 0, 4, 2.7f, 4 * 2.7f},
        {"wall with its own height", 0, 4, 3, 4, 3, 12},
        {"horizontal 0 x 1 takes the room area", 3, 0, 1, 20, 1, 20},
        {"floor over a space", 5, 0, 1, 20, 1, 20},
    };
    for (const Case &c : cases) {
        Boundary b;
        const Panel p = SetupPanel(c.type, c.x, c.y, 0.3f);
        // Without an owner no dialog is run and the result is false, yet the boundary is filled
        // completely.
        EXPECT_FALSE(b.InitFromPanel(nullptr, p, 2.7f, 20, 0, SetupTemplate()));
        EXPECT_FLOAT_EQ(b.x, c.ex) << c.what;
        EXPECT_FLOAT_EQ(b.y, c.ey) << c.what;
        EXPECT_FLOAT_EQ(b.A, c.ea) << c.what;
        EXPECT_EQ(b.Name, QStringLiteral("Structure")) << c.what;
        EXPECT_EQ(b.NumOf, 1) << c.what;
        EXPECT_FLOAT_EQ(b.U, 0.3f) << c.what;
        EXPECT_FLOAT_EQ(b.HeatCapacity, 180) << c.what; // every kind here is massive
    }
}

TEST_F(BoundarySetupTest, PickedStructureFromTheTemplate)
{
    const Boundary templ = SetupTemplate();
    // An outside wall without its own outer surface or tilt.
    Panel wall = SetupPanel(0, 4, 2.5f, 0.3f);
    Boundary b;
    b.InitFromPanel(nullptr, wall, 2.7f, 20, 0, templ);
    // The compass comes from the template and not from the 0 passed in the call; that argument is
    // the room compass meant for the wall dialog.
    EXPECT_EQ(b.Compass, 135);
    EXPECT_EQ(b.Gradient, 75);
    EXPECT_FLOAT_EQ(b.Absorption, 0.5f);
    EXPECT_FLOAT_EQ(b.Emission, 0.8f);
    // A structure's own values count only once the matching flag is set: ExtendedOutside for the
    // outer surface, ExtendedGradient for the tilt. The compass has no such value here and remains
    // the template's. The same boundary is filled again, so the second call has to replace what
    // the first one left.
    wall.ExtendedOutside = 1;
    wall.Absorption = 0.9f;
    wall.ExtendedGradient = 1;
    wall.Gradient = 60;
    b.InitFromPanel(nullptr, wall, 2.7f, 20, 0, templ);
    EXPECT_FLOAT_EQ(b.Absorption, 0.9f);
    EXPECT_EQ(b.Gradient, 60);
    EXPECT_EQ(b.Compass, 135);

    // A window: glazing group from the template unless the structure has
    // its own; covering, sides and solar class always from the template.
    Panel window = SetupPanel(10, 1.2f, 1.5f, 1.1f);
    Boundary w;
    w.InitFromPanel(nullptr, window, 2.7f, 20, 0, templ);
    // The glass ratio and infiltration are the structure's even though ExtendedWindow is not set,
    // so the template's 65 and 0.2 must not show up.
    EXPECT_FLOAT_EQ(w.GlassRatio, 75);
    EXPECT_FLOAT_EQ(w.InfiltrationFactor, 0.4f);
    EXPECT_EQ(w.SunFactor, 1);
    EXPECT_FLOAT_EQ(w.ShadowFactor, 1.0f); // the template's mode 0
    EXPECT_FLOAT_EQ(w.FShadowFactorWinter, 0.9f);
    EXPECT_FLOAT_EQ(w.IDiffFactor, 0.7f);
    EXPECT_EQ(w.Covering[2], 0x05);
    // From here on the structure's own glazing group applies. GlassMode 1 is set along with the g
    // value, so that GetGlassgValue returns the entered 0.55.
    window.ExtendedWindow = 1;
    window.ShadowMode = 2;
    window.ShadowFactor = 0.6f;
    window.GlassMode = 1;
    window.GlassgValue = 0.55f;
    w.InitFromPanel(nullptr, window, 2.7f, 20, 0, templ);
    EXPECT_FLOAT_EQ(w.ShadowFactor, 0.6f);
    EXPECT_FLOAT_EQ(w.GetGlassgValue(), 0.55f);

    // An inside wall takes the other side from the template unless the
    // structure brings its own.
    Panel inside = SetupPanel(1, 4, 2.5f, 0.5f);
    // The value is set before the flag on purpose: as long as ExtendedInside is off, the 12 must
    // be ignored in favour of the template's 8.
    inside.OtherSide.OverTempWinter = 12;
    Boundary i;
    i.InitFromPanel(nullptr, inside, 2.7f, 20, 0, templ);
    EXPECT_FLOAT_EQ(i.OverSideTemp.OverTempWinter, 8);
    inside.ExtendedInside = 1;
    i.InitFromPanel(nullptr, inside, 2.7f, 20, 0, templ);
    EXPECT_FLOAT_EQ(i.OverSideTemp.OverTempWinter, 12);
}

TEST_F(BoundarySetupTest, PickedWindowWithCalculation)
{
    Panel window = SetupPanel(10, 1.2f, 1.5f, 2.0f);
    window.WindowCalc = SetupWindowCalc();
    Boundary b;
    b.InitFromPanel(nullptr, window, 2.7f, 20, 0, SetupTemplate());
    // The expected values are calculated for the same 1.2 x 1.5 window, since the calculation
    // takes the sizes as input. They must replace both the structure's k of 2.0 and its glass
    // ratio of 75, and the glass mode changes to 1 so that the calculated g is used.
    WindowCalcClass expected = SetupWindowCalc();
    expected.Calculate(1.2f, 1.5f);
    EXPECT_FLOAT_EQ(b.U, expected.Uw);
    EXPECT_FLOAT_EQ(b.GlassRatio, expected.GlassRatio);
    EXPECT_EQ(b.GlassMode, 1);
    EXPECT_FLOAT_EQ(b.GlassgValue, expected.g);
}

TEST_F(BoundarySetupTest, PickedStructureDialogs)
{
    struct Calls {
        int floor = 0, wall = 0;
        qint16 compass = -1;
    } calls;
    BoundarySizeDialogs dialogs;
    dialogs.Floor = [&](QObject *, Boundary &b) {
        ++calls.floor;
        b.A = 33;
        return true;
    };
    // This dialog changes the sizes and then returns false, which shows that its changes are kept
    // and that the return value is merely passed on.
    dialogs.Wall = [&](QObject *, Boundary &b, const Panel &, qint16 compass) {
        ++calls.wall;
        calls.compass = compass;
        b.x = 5;
        b.NumOf = 2;
        return false;
    };
    // The registered functions refer to the local counters, so they may run only while this test
    // is active.
    RegisterBoundarySizeDialogs(dialogs);

    // A wall: the wall dialog with the room compass, then A from its sizes.
    Boundary wall;
    EXPECT_FALSE(wall.InitFromPanel(&m_owner, SetupPanel(0, 4, 2.5f, 0.3f), 2.7f, 20, 90, SetupTemplate()));
    EXPECT_EQ(calls.wall, 1);
    EXPECT_EQ(calls.compass, 90);
    // The area is worked out after the dialog has closed: 2 pieces of 5 x 2.5 give 25, not the 10
    // of the structure's own 4 x 2.5.
    EXPECT_FLOAT_EQ(wall.A, 2 * 5 * 2.5f);

    // A ground floor: the floor dialog, and its area stays as entered.
    Boundary floor;
    EXPECT_TRUE(floor.InitFromPanel(&m_owner, SetupPanel(26, 18, 1, 0.3f), 2.7f, 20, 90, SetupTemplate()));
    EXPECT_EQ(calls.floor, 1);
    // The entered 33 must survive, so for this type the area is not worked out again from 18 x 1.
    EXPECT_FLOAT_EQ(floor.A, 33);

    // Without an owner no dialog is shown.
    Boundary quiet;
    EXPECT_FALSE(quiet.InitFromPanel(nullptr, SetupPanel(26, 18, 1, 0.3f), 2.7f, 20, 90, SetupTemplate()));
    EXPECT_EQ(calls.floor, 1);
    EXPECT_FLOAT_EQ(quiet.A, 20);
}

TEST_F(BoundarySetupTest, HorizontalFromRoom)
{
    // The structure has no sizes of its own; both come from the call. The first number becomes x
    // with y set to 1, the second becomes the area, so for this type A is not x times y.
    Panel floor = SetupPanel(26, 0, 0, 0.3f);
    floor.FloorISOdt = 0.3f;
    floor.FloorLevel = -0.5f;
    Boundary b;
    // Old option bits on the boundary have to be cleared by the fill. The template's compass 135
    // and tilt 75 are dropped as well, because the element lies flat.
    b.Options = 7;
    EXPECT_TRUE(b.InitHorizontalFromRoom(floor, 18, 20, SetupTemplate()));
    EXPECT_FLOAT_EQ(b.x, 18);
    EXPECT_FLOAT_EQ(b.y, 1);
    EXPECT_FLOAT_EQ(b.A, 20);
    EXPECT_EQ(b.Compass, 0);
    EXPECT_EQ(b.Gradient, 0);
    EXPECT_FLOAT_EQ(b.Fdt, 0.3f);
    EXPECT_FLOAT_EQ(b.Floorz, -0.5f);
    EXPECT_EQ(b.Options, 0);
    EXPECT_EQ(b.Type.GetType(), 26);
}

TEST_F(BoundarySetupTest, CadElements)
{
    struct Case {
        const char *what;
        qint16 panelType;
        float width, height, length, area, tilt;
        const char *neighbour;
        qint16 type;
        // For minA the expected value is x times y less the area of the element: 4 x 2.5 - 8 = 2.
        // A value of 0 for a means that the area is not checked in that row.
        float x, minA, a;
        qint16 gradient;
    };
    // A gap of 0.005 m2 between sizes and area is taken as rounding and leaves no opening. The
    // neighbour id alone switches between types 0 and 1, with "-1" standing for no neighbour. A
    // tilt of 52 goes to the nearer multiple of 15, which is 45. The length-based element takes x
    // from its line length of 7.5 and keeps the given area, so its 0.1 x 0.1 section does not
    // matter.
    const Case cases[] = {
        {"rounded to the millimetre", 0, 4.0004f, 2.5f, 0, 10.0f, 90, "-1", 0, 4.0f, 0, 0, 90},
        {"a small difference is no opening", 0, 4, 2.5f, 0, 9.995f, 90, "-1", 0, 4, 0, 0, 90},
        {"a real opening", 0, 4, 2.5f, 0, 8.0f, 90, "-1", 0, 4, 2.0f, 0, 90},
        {"names a neighbour: the inside kind", 0, 4, 2.5f, 0, 10, 90, "12", 1, 4, 0, 0, 90},
        {"no neighbour: the outside kind", 1, 4, 2.5f, 0, 10, 90, "-1", 0, 4, 0, 0, 90},
        {"tilt snapped", 3, 5, 4, 0, 20, 52, "-1", 3, 5, 0, 0, 45},
        {"length-based", 16, 0.1f, 0.1f, 7.5f, 2.0f, 90, "-1", 16, 7.5f, 0, 2.0f, 90},
    };
    for (const Case &c : cases) {
        TArchLineBoundary e;
        e.x = c.width;
        e.y = c.height;
        e.LineLength = c.length;
        e.Area = c.area;
        e.Compass = 200;
        e.Gradient = c.tilt;
        e.OtherSideRoomID = QString::fromLatin1(c.neighbour);
        const Panel p = SetupPanel(c.panelType, 0, 0, 0.3f);
        Boundary b;
        // The neighbour room is null in these cases, so the change of type has to work from the id
        // alone. The two numbers are the import's absorption and emission.
        EXPECT_TRUE(b.InitFromArchLineItem(&p, SetupTemplate(), 0.6f, 0.85f, e, nullptr));
        EXPECT_EQ(b.Type.GetType(), c.type) << c.what;
        EXPECT_FLOAT_EQ(b.x, c.x) << c.what;
        EXPECT_NEAR(b.MinA, c.minA, 1e-5) << c.what;
        if (c.a > 0) {
            EXPECT_FLOAT_EQ(b.A, c.a) << c.what;
        }
        EXPECT_EQ(b.Compass, 200) << c.what;
        EXPECT_EQ(b.Gradient, c.gradient) << c.what;
    }

    // A flat roof without its own outer surface takes the import's values.
    TArchLineBoundary roof;
    roof.x = 5;
    roof.y = 4;
    roof.Area = 20;
    roof.Gradient = 0;
    roof.OtherSideRoomID = QStringLiteral("-1");
    const Panel roofPanel = SetupPanel(3, 0, 0, 0.2f);
    Boundary r;
    r.InitFromArchLineItem(&roofPanel, SetupTemplate(), 0.6f, 0.85f, roof, nullptr);
    EXPECT_FLOAT_EQ(r.Absorption, 0.6f);
    EXPECT_FLOAT_EQ(r.Emission, 0.85f);
    // A wall gets the template's.
    const Panel wallPanel = SetupPanel(0, 0, 0, 0.3f);
    // The element is the same and still has tilt 0; just the structure changed. It is therefore
    // the structure's type and not the tilt that decides whether the import's absorption is used.
    r.InitFromArchLineItem(&wallPanel, SetupTemplate(), 0.6f, 0.85f, roof, nullptr);
    EXPECT_FLOAT_EQ(r.Absorption, 0.5f);
}

TEST_F(BoundarySetupTest, CadOtherSide)
{
    const Panel p = SetupPanel(1, 0, 0, 0.5f);
    TArchLineBoundary e;
    e.x = 4;
    e.y = 2.5f;
    e.Area = 10;
    e.OtherSideRoomID = QStringLiteral("7");

    // A neighbour room that the project holds and that is not heated.
    TArchLineRoom cold;
    // A room that was found gives both temperatures, and being unheated it sets the need for a
    // factor in both seasons. The mode bits end up as 0, so the temperatures are what counts.
    cold.WinterTemperature = 5;
    cold.SummerTemperature = 30;
    cold.Heated = 0;
    Boundary b;
    b.InitFromArchLineItem(&p, SetupTemplate(), 0.7f, 0.9f, e, &cold);
    EXPECT_FLOAT_EQ(b.OverSideTemp.OverTempWinter, 5);
    EXPECT_FLOAT_EQ(b.OverSideTemp.OverTempSummer, 30);
    EXPECT_TRUE(b.OverSideTemp.NeedBuWinter());
    EXPECT_TRUE(b.OverSideTemp.NeedBuSummer());
    EXPECT_EQ(b.OverSideTemp.Flags & TOthersideTempClass::ModeMask, 0);

    // No such room: the template's side, changed by what the element gives.
    struct Case {
        // NAN stands for a temperature that the element does not give, and -1 for a heated state
        // that it does not give. Such values leave the template's side as it is.
        float winter, summer;
        int heated;
        float expectWinter, expectSummer;
        bool needBu;
    };
    // The third row shows that the parts work separately: the summer value 28 replaces 24, winter
    // keeps the template's 8, and heated 0 still asks for a factor in both seasons.
    const Case cases[] = {
        {NAN, NAN, -1, 8, 24, false},
        {12, NAN, -1, 12, 24, false},
        {NAN, 28, 0, 8, 28, true},
        {NAN, NAN, 1, 8, 24, false},
    };
    for (const Case &c : cases) {
        e.OtherSideTempWinter = c.winter;
        e.OtherSideTempSummer = c.summer;
        e.OtherSideHeated = c.heated;
        Boundary templ = SetupTemplate();
        // The template starts in the mode that works by factors, so that the check of the mode
        // bits below can tell whether they were cleared or kept.
        templ.OverSideTemp.Flags = TOthersideTempClass::BuInEnergy;
        Boundary n;
        n.InitFromArchLineItem(&p, templ, 0.7f, 0.9f, e, nullptr);
        EXPECT_EQ(n.Type.GetType(), 1);
        EXPECT_FLOAT_EQ(n.OverSideTemp.OverTempWinter, c.expectWinter) << c.heated;
        EXPECT_FLOAT_EQ(n.OverSideTemp.OverTempSummer, c.expectSummer) << c.heated;
        EXPECT_EQ(n.OverSideTemp.NeedBuWinter(), c.needBu) << c.heated;
        EXPECT_EQ(n.OverSideTemp.NeedBuSummer(), c.needBu) << c.heated;
        // One given temperature is enough to leave the factor mode, since the value would have no
        // effect there. The heated state alone does not change the mode.
        const bool temperatureGiven = !std::isnan(c.winter) || !std::isnan(c.summer);
        EXPECT_EQ(n.OverSideTemp.Flags & TOthersideTempClass::ModeMask,
                  temperatureGiven ? 0 : TOthersideTempClass::BuInEnergy)
            << c.heated;
    }
}

TEST_F(BoundarySetupTest, GbXMLSurface)
{
    struct Case {
        float azimuth, tilt;
        qint16 compass, gradient;
    };
    // The azimuth is cut to whole degrees and not rounded, so 123.9 becomes 123. Tilts above 90
    // are folded back by their distance from 180, as 135 becomes 45, and then go to the nearest
    // multiple of 15.
    const Case cases[] = {
        {123.9f, 90, 123, 90}, {0, 172, 0, 15}, // 172 -> 8 -> 15
        {0, 0, 0, 0},          {270, 200, 270, 15}, // 200 -> 20 -> 15
        {90, 135, 90, 45},
    };
    for (const Case &c : cases) {
        gbXMLSurface s;
        s.ID = QStringLiteral("su-1");
        // The surplus is just under half a millimetre, so the width rounds down to 4.000. The
        // opening area is then 4 x 2.5 - 9 = 1.
        s.Width = 4.00049f;
        s.Height = 2.5f;
        s.Area = 9;
        s.Azimuth = c.azimuth;
        s.Tilt = c.tilt;
        Boundary b;
        EXPECT_TRUE(b.InitFromGbXMLSurface(nullptr, SetupTemplate(), 0.6f, 0.85f, s, nullptr));
        EXPECT_EQ(b.ZEZI, QStringLiteral("su-1"));
        EXPECT_EQ(b.Compass, c.compass) << c.azimuth;
        EXPECT_EQ(b.Gradient, c.gradient) << c.tilt;
        EXPECT_FLOAT_EQ(b.x, 4.0f);
        EXPECT_NEAR(b.MinA, 1.0f, 1e-5);
        // Without a structure: name, type, U and glass ratio of the template.
        EXPECT_EQ(b.Name, QStringLiteral("Template"));
        EXPECT_EQ(b.Type.GetType(), 10);
        EXPECT_FLOAT_EQ(b.U, 1.4f);
        EXPECT_FLOAT_EQ(b.GlassRatio, 65);
    }

    // An adjacent space gives the other side of an inside element.
    const Panel inside = SetupPanel(1, 0, 0, 0.5f);
    gbXMLSurface s;
    s.Width = 4;
    s.Height = 2.5f;
    s.Area = 10;
    gbXMLSpace space;
    space.WinterTemp = 16;
    space.SummerTemp = 27;
    // A heated space gives its temperatures but asks for no factor.
    space.Heated = true;
    Boundary b;
    b.InitFromGbXMLSurface(&inside, SetupTemplate(), 0.6f, 0.85f, s, &space);
    EXPECT_FLOAT_EQ(b.OverSideTemp.OverTempWinter, 16);
    EXPECT_FLOAT_EQ(b.OverSideTemp.OverTempSummer, 27);
    EXPECT_FALSE(b.OverSideTemp.NeedBuWinter());
}

TEST_F(BoundarySetupTest, GbXMLOpening)
{
    struct Case {
        float width, height, area, outlineW, outlineH;
        float x, y, minA;
    };
    // The outline replaces width and height only when these miss the area and the outline meets
    // it. In the second row 1.4 x 1.0 misses 1.5 as well, so 1.2 x 1.0 stays and minA becomes 1.2
    // - 1.5 = -0.3. The negative value is intended: area less minA still gives the 1.5 that was
    // reported.
    const Case cases[] = {
        {1.2f, 1.0f, 1.5f, 1.5f, 1.0f, 1.5f, 1.0f, 0},     // the outline fits the area
        {1.2f, 1.0f, 1.5f, 1.4f, 1.0f, 1.2f, 1.0f, -0.3f}, // it does not
        {1.2f, 1.0f, 1.2f, 3.0f, 3.0f, 1.2f, 1.0f, 0},     // the sizes fit already
        {1.20041f, 1.0f, 1.0f, 0, 0, 1.2f, 1.0f, 0.2f},
    };
    const Panel window = SetupPanel(10, 0, 0, 1.1f);
    for (const Case &c : cases) {
        gbXMLOpening o;
        o.ID = QStringLiteral("op-1");
        o.Width = c.width;
        o.Height = c.height;
        o.Area = c.area;
        o.OutlineWidth = c.outlineW;
        o.OutlineHeight = c.outlineH;
        Boundary b;
        b.Options = 5;
        // Compass and tilt are passed in separately because the opening itself does not hold them.
        // The tilt goes through the same rounding as for surfaces, from 88 to 90.
        EXPECT_TRUE(b.InitFromGbXMLOpening(&window, SetupTemplate(), o, 225, 88, nullptr));
        EXPECT_FLOAT_EQ(b.x, c.x) << c.outlineW;
        EXPECT_FLOAT_EQ(b.y, c.y) << c.outlineW;
        EXPECT_NEAR(b.MinA, c.minA, 1e-5) << c.outlineW;
        EXPECT_EQ(b.Compass, 225);
        EXPECT_EQ(b.Gradient, 90);
        EXPECT_EQ(b.ZEZI, QStringLiteral("op-1"));
        EXPECT_FLOAT_EQ(b.InfiltrationFactor, 0.4f);
        EXPECT_EQ(b.Options, 5); // openings keep their option bits
    }
    // Without a structure the infiltration comes from the template.
    gbXMLOpening o;
    o.Width = 1;
    o.Height = 1;
    o.Area = 1;
    Boundary b;
    b.InitFromGbXMLOpening(nullptr, SetupTemplate(), o, 0, 90, nullptr);
    EXPECT_FLOAT_EQ(b.InfiltrationFactor, 0.2f);
    EXPECT_FLOAT_EQ(b.InfiltrationLength, 3);
}

TEST_F(BoundarySetupTest, OpeningDraggedOntoSurface)
{
    struct Case {
        // Each warning is raised on its own, so a case may expect several keys, and their order
        // counts: compass comes before tilt.
        const char *what;
        qint16 targetType;
        qint16 compass, gradient;
        float minA;
        QStringList keys;
    };
    const Case cases[] = {
        {"fills the wall", 0, 180, 90, 9, {QStringLiteral("IDS_TOOBIGMINA")}},
        {"fits", 0, 180, 90, 0, {}},
        {"another direction", 0, 90, 90, 0, {QStringLiteral("IDS_DIFFERENTCOMPASSMINA")}},
        {"another tilt", 0, 180, 60, 0, {QStringLiteral("IDS_DIFFERENTGRADIENTMINA")}},
        // A target that is not oriented counts as compass and tilt 0.
        {"inside wall", 1, 77, 33, 0,
         {QStringLiteral("IDS_DIFFERENTCOMPASSMINA"), QStringLiteral("IDS_DIFFERENTGRADIENTMINA")}},
    };
    for (const Case &c : cases) {
        // Created anew for each case, so that the messages of an earlier case are not counted
        // again.
        ScriptedPrompts prompts;
        Boundary wall;
        wall.Type.Set(c.targetType);
        wall.A = 10;
        wall.MinA = c.minA;
        wall.Compass = c.compass;
        wall.Gradient = c.gradient;
        Boundary window;
        window.Type.Set(10);
        window.A = 2.5f;
        // The window's own covered part is taken off first, so 2.5 - 0.5 = 2 m2 are added to the
        // wall.
        window.MinA = 0.5f;
        window.Compass = 180;
        window.Gradient = 90;
        Boundary::AddOpeningArea(nullptr, wall, window);
        // The area is added even when a warning follows. In the first case 9 + 2 = 11 exceeds the
        // wall's 10, and the sum still stands.
        EXPECT_FLOAT_EQ(wall.MinA, c.minA + 2) << c.what;
        ASSERT_EQ(prompts.Messages.size(), c.keys.size()) << c.what;
        for (int i = 0; i < c.keys.size(); ++i) {
            EXPECT_EQ(prompts.Messages[i].Text, c.keys[i]) << c.what;
            EXPECT_EQ(prompts.Messages[i].Flags, MB_ICONEXCLAMATION | MB_OK) << c.what;
        }
    }
}

class BoundaryRoomDialogCheckTest : public RoomTest {
protected:
    // The checks can store program options, so settings and secrets are sent to a temporary folder
    // before a test body runs and the user's own stay untouched.
    BoundaryRoomDialogCheckTest()
    {
        QStandardPaths::setTestModeEnabled(true);
        TRegistry::SetBaseFolder(m_settings.path());
        SecretStore::SetBackend(SecretStore::Backend::FileOnly);
        SecretStore::SetFolder(m_settings.path());
    }
    // The message function is cleared because the tests install ones that refer to their local
    // variables. The folders are reset here, in the body, since m_settings removes its directory
    // right after it.
    ~BoundaryRoomDialogCheckTest() override
    {
        SetComplexMessageDialog({});
        SecretStore::SetFolder(QString());
        SecretStore::SetBackend(SecretStore::Backend::Automatic);
        TRegistry::SetBaseFolder(QString());
    }
    QTemporaryDir m_settings;
};

TEST_F(BoundaryRoomDialogCheckTest, TemperatureWarnings)
{
    struct Case {
        const char *what;
        qint16 type;
        qint16 flags;
        quint16 calc;
        float overWinter, overSummer;
        QStringList keys;
    };
    const quint16 both = Room::CalcHeating | Room::CalcCooling;
    // A gap of 0.05 degrees counts as equal and warns, gaps of 0.1 and 0.15 do not. When both
    // seasons are affected, winter is reported first. With BuInEnergy the other side works by
    // factors, so equal temperatures do not matter, and a season that the room does not calculate
    // is not checked.
    const Case cases[] = {
        {"winter equal", 1, 0, both, 20.05f, 30, {QStringLiteral("IDS_NOTWINTERTEMPDIFFERENT")}},
        {"summer equal", 1, 0, both, 10, 26, {QStringLiteral("IDS_NOTSUMMERTEMPDIFFERENT")}},
        {"both", 1, 0, both, 20, 26,
         {QStringLiteral("IDS_NOTWINTERTEMPDIFFERENT"), QStringLiteral("IDS_NOTSUMMERTEMPDIFFERENT")}},
        {"different enough", 1, 0, both, 20.1f, 25.85f, {}},
        {"by factors", 1, TOthersideTempClass::BuInEnergy, both, 20, 26, {}},
        {"room not heated or cooled", 1, 0, 0, 20, 26, {}},
        {"outside wall", 0, 0, both, 20, 26, {}},
    };
    // One options object serves all cases. This works because the answers below leave the
    // switch-off at false; a true would silence that kind for the cases that follow.
    TProgramOptions options{TProgramOptions::NoLoad{}};
    for (const Case &c : cases) {
        QStringList shown;
        SetComplexMessageDialog([&](QObject *, const QString &text, int) {
            shown << text;
            return TComplexMessageAnswer{IDOK, false};
        });
        Room room;
        room.Heating.Temp = 20;
        room.CoolingTemp = 26;
        room.CalcFlags = c.calc;
        Boundary b;
        b.Name = QStringLiteral("Fal");
        b.Type.Set(c.type);
        b.A = 10;
        b.OverSideTemp.Flags = c.flags;
        b.OverSideTemp.OverTempWinter = c.overWinter;
        b.OverSideTemp.OverTempSummer = c.overSummer;
        room.Boundaries.push_back(b);
        // Remembers which kinds of warning have already been shown. It starts at 0 for a new
        // opening of the dialog and is updated by the check.
        quint8 kinds = 0;
        CheckBoundariesInRoomDialog(nullptr, room, &options, kinds);
        ASSERT_EQ(shown.size(), c.keys.size()) << c.what;
        for (int i = 0; i < c.keys.size(); ++i)
            EXPECT_EQ(shown[i], QStringLiteral("Fal: ") + c.keys[i]) << c.what;
    }
}

// An imported room's inside walls and ceilings all see the room's own
// temperature on their other side: one box per kind names them all, over
// the dialog it speaks for, and comes once in an opening of the dialog.
TEST_F(BoundaryRoomDialogCheckTest, OneBoxPerKindNamesTheBoundaries)
{
    TProgramOptions options{TProgramOptions::NoLoad{}};
    QObject dialog;
    QStringList shown;
    QList<QObject *> owners;
    SetComplexMessageDialog([&](QObject *owner, const QString &text, int) {
        shown << text;
        owners << owner;
        return TComplexMessageAnswer{IDOK, false};
    });
    Room room;
    room.CalcFlags = Room::CalcHeating | Room::CalcCooling;
    // The summer temperature is kept 5 degrees away from the room's, so that just the winter
    // warning can come up.
    const auto add = [&room](const char *name, qint16 type, float winter) {
        Boundary b;
        b.Name = QString::fromLatin1(name);
        b.Type.Set(type);
        b.A = 10;
        b.OverSideTemp.Flags = 0;
        b.OverSideTemp.OverTempWinter = winter;
        b.OverSideTemp.OverTempSummer = room.CoolingTemp + 5;
        room.Boundaries.push_back(b);
    };
    add("Default ceiling", 1, room.Heating.Temp);
    // Two boundaries are there to be left out of the list: this one because an outside wall has no
    // other-side temperature to compare, and the warm wall because it is 4 degrees away.
    add("Outside wall", 0, room.Heating.Temp);
    add("Default inside wall", 1, room.Heating.Temp);
    add("Warm wall", 1, room.Heating.Temp + 4);
    add("Default inside wall 2", 1, room.Heating.Temp);
    quint8 kinds = 0;
    CheckBoundariesInRoomDialog(&dialog, room, &options, kinds);
    // With several boundaries the text uses a key of its own, followed by one name per line in the
    // order of the room's list. A single boundary gets its name in front of the message instead.
    EXPECT_EQ(shown, QStringList{QStringLiteral("IDS_NOTWINTERTEMPDIFFERENTMANY\nDefault ceiling\nDefault inside "
                                                "wall\nDefault inside wall 2")});
    EXPECT_EQ(owners, QList<QObject *>{&dialog});
    // The dialog reads its values again: what it said it does not say again.
    CheckBoundariesInRoomDialog(&dialog, room, &options, kinds);
    EXPECT_EQ(shown.size(), 1);
    // The next opening says it again.
    kinds = 0;
    CheckBoundariesInRoomDialog(&dialog, room, &options, kinds);
    EXPECT_EQ(shown.size(), 2);
}

TEST_F(BoundaryRoomDialogCheckTest, TurningTheWarningOff)
{
    // The switch-off of one box silences its kind for every boundary, now
    // and in later openings.
    TProgramOptions options{TProgramOptions::NoLoad{}};
    int asked = 0;
    SetComplexMessageDialog([&](QObject *, const QString &, int) {
        ++asked;
        // The second value is the switch-off mark, as if the user had ticked it in the box.
        return TComplexMessageAnswer{IDOK, true};
    });
    Room room;
    Boundary b;
    b.Type.Set(1);
    b.A = 10;
    b.OverSideTemp.Flags = 0;
    b.OverSideTemp.OverTempWinter = room.Heating.Temp;
    b.OverSideTemp.OverTempSummer = room.CoolingTemp;
    for (const char *name : {"Fal 1", "Fal 2", "Fal 3"}) {
        b.Name = QString::fromLatin1(name);
        room.Boundaries.push_back(b);
    }
    quint8 kinds = 0;
    CheckBoundariesInRoomDialog(nullptr, room, &options, kinds);
    // Three boundaries match in both seasons, yet there are two boxes, one for winter and one for
    // summer.
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(options.WarningTempDiffWinter);
    EXPECT_FALSE(options.WarningTempDiffSummer);
    // Clearing the byte rules it out as the reason for the silence, so what keeps the boxes away
    // now is the options alone.
    kinds = 0;
    CheckBoundariesInRoomDialog(nullptr, room, &options, kinds);
    EXPECT_EQ(asked, 2);
    // Stored for the next start.
    TProgramOptions reloaded;
    EXPECT_FALSE(reloaded.WarningTempDiffWinter);
    EXPECT_FALSE(reloaded.WarningTempDiffSummer);
}

TEST_F(BoundaryRoomDialogCheckTest, OpeningsFillingTheSurfaceAreRefused)
{
    struct Case {
        qint16 type;
        float a, minA;
        bool refused;
    };
    // Openings as large as the surface are already refused, since no net area would be left; 9.9
    // of 10 passes. Type 16 is let through with 0 and 0, because a length-based element may have
    // no area at all.
    const Case cases[] = {{0, 10, 10, true}, {0, 10, 11, true}, {0, 10, 9.9f, false}, {16, 0, 0, false}};
    for (const Case &c : cases) {
        Boundary b;
        b.Name = QStringLiteral("Fal");
        b.Type.Set(c.type);
        b.A = c.a;
        b.MinA = c.minA;
        Room room;
        room.Boundaries.push_back(b);
        quint8 kinds = 0;
        if (c.refused) {
            try {
                // Unlike the temperature warnings this one is thrown, so the caller cannot go on
                // with the room. The options may be null here, as the refusal does not depend on a
                // setting.
                CheckBoundariesInRoomDialog(nullptr, room, nullptr, kinds);
                ADD_FAILURE() << "not refused: " << c.minA;
            } catch (const Exception &e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Fal: IDS_TOOBIGMINA"));
            }
        } else {
            EXPECT_NO_THROW(CheckBoundariesInRoomDialog(nullptr, room, nullptr, kinds)) << c.type;
        }
    }
}
