/*
 * Checks how a Boundary takes over values from outside: a turned plan, a binary Saldrin record, or
 * a Panel. It also covers what is derived from the stored values: area sums by direction, compass
 * and tilt texts, and the warnings of Check. Tests that compare texts first install a small
 * language table of their own, because the boundary looks its texts up there. Check returns a
 * single warning, or an empty text when there is nothing to report, so the order in which it looks
 * at things is part of what is tested.
 */
#include "RoomTestSupport.h"

#include "model/fabric/Panel.h"

class BoundaryTakeOverTest : public RoomTest {};

TEST_F(BoundaryTakeOverTest, Rotation)
{
    Boundary b;
    b.Type.Set(0);
    b.Compass = -30;
    // The last argument is the turn in degrees, -30 + 90 = 60. With the first one set and no turn,
    // the bearing is mirrored about the north-south line instead, 360 - 200 = 160.
    b.Rotate(false, 0, 90);
    EXPECT_EQ(b.Compass, 60);
    b.Compass = 200;
    b.Rotate(true, 0, 0);
    EXPECT_EQ(b.Compass, 160);
}

namespace {

// Builds one record byte for byte: a name of 9 bytes, the kind, a direction of 4 bytes, the count,
// five floats and 8 closing zeros. Of the floats, the fourth comes back as U and the fifth as the
// winter temperature of the other side.
QByteArray SaldrinRecord(char kind, const QString &direction)
{
    RecordBytes r;
    QByteArray name = CodePage::Encode(CodePage::Id::Oem852, QStringLiteral("Ablak"));
    name.resize(9, '\0');
    r.Raw(name).Byte(quint8(kind));
    QByteArray dir = CodePage::Encode(CodePage::Id::Oem852, direction);
    // Both texts are brought to a fixed width after encoding, since the fields are measured in
    // bytes and not in characters. A wrong width would shift the count and all the floats behind
    // it.
    dir.resize(4, '\0');
    r.Raw(dir).Short(2).Floats({1.2f, 1.5f, 0, 2.6f, -2}).Zeros(8);
    return r.Data();
}

} // namespace

// The kind decides the type, and a small 'a' must count like a capital one. The direction gives
// the compass in 45 degree steps, and an R at its end sets SunFactor to 1, as in DNR, which is 225
// degrees with factor 1.
TEST_F(BoundaryTakeOverTest, SaldrinRecordKindsAndDirections)
{
    struct Case {
        char kind;
        const char16_t *direction;
        qint16 type, compass;
        qint32 sunFactor;
    };
    const Case cases[] = {
        {'a', u"DNR", 10, 225, 1}, {'X', u"D", 1, 180, 0}, {'K', u"ÉR", 0, 0, 1},
        // North-east and north-west are in the table too.
        {'A', u"ÉK", 10, 45, 0},  {'A', u"ÉNR", 10, 315, 1},
        // Unknown or empty: left as they were.
        {'A', u"XY", 10, 77, 3},  {'A', u"", 10, 77, 3},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = SaldrinRecord(c.kind, QString::fromUtf16(c.direction));
        MyMemoryStream in(bytes);
        Boundary b;
        // Neither 77 nor the 3 below can come from a direction in the table, so finding them after
        // the import proves that the fields were left alone.
        b.Compass = 77;
        b.SunFactor = 3;
        b.ImportSaldrin(in);
        // The import has to consume the closing zeros as well, or the next record in a stream
        // would be read from the wrong place.
        EXPECT_EQ(in.Position(), bytes.size());
        EXPECT_EQ(b.Name, QStringLiteral("Ablak"));
        EXPECT_EQ(b.Type.GetType(), c.type) << c.kind;
        EXPECT_EQ(b.Compass, c.compass) << QString::fromUtf16(c.direction).toStdString();
        EXPECT_EQ(b.SunFactor, c.sunFactor);
        EXPECT_EQ(b.NumOf, 2);
        EXPECT_FLOAT_EQ(b.U, 2.6f);
        EXPECT_FLOAT_EQ(b.OverSideTemp.OverTempWinter, -2);
    }
}

// A door counts only when the second argument asks for it. Sum is a balance: doors add their area
// and a wall takes off its openings, so it comes back to 0 when the wall's MinA of 2.7 is matched
// by the door's 1 x 2.7.
TEST_F(BoundaryTakeOverTest, AreaSumsByDirection)
{
    Boundary door;
    door.Type.Set(12);
    door.NumOf = 1;
    door.x = 1;
    door.y = 2.7f;
    door.Compass = 90;
    std::vector<ASumStructType> sums;
    door.AddAreaByDirection(2.7f, false, sums);
    EXPECT_TRUE(sums.empty());
    door.AddAreaByDirection(2.7f, true, sums);
    ASSERT_EQ(sums.size(), 1u);
    EXPECT_FLOAT_EQ(sums[0].Sum, 2.7f);

    Boundary wall;
    wall.Type.Set(0);
    wall.NumOf = 1;
    wall.x = 5;
    wall.y = 2.7f;
    wall.MinA = 2.7f;
    // 450 is 90 plus a full turn, so the wall must land in the door's entry instead of opening a
    // second one.
    wall.Compass = 450;
    wall.AddAreaByDirection(2.7f, true, sums);
    ASSERT_EQ(sums.size(), 1u);
    EXPECT_NEAR(sums[0].Sum, 0, 1e-6);
    EXPECT_FLOAT_EQ(sums[0].WallArea, 5 * 2.7f - 2.7f);
}

TEST_F(BoundaryTakeOverTest, StructureTakeOverKeepsTheSizes)
{
    Panel window;
    window.SetName(QStringLiteral("Ablak 1.2"));
    window.Type.Set(10);
    window.k = 1.3f;
    window.GlassRatio = 75;
    window.ExtendedWindow = 1;
    window.GlassMode = 1;
    window.GlassgValue = 0.6f;
    // With this mode at 0 the panel's factor of 0.4 must not come across; the boundary ends up
    // with 1.
    window.ShadowMode = 0;
    window.ShadowFactor = 0.4f;
    window.NightPlusR = 0.2f;
    Boundary b;
    b.x = 1.2f;
    b.y = 1.5f;
    // A leftover value that the new structure has to clear, as the check for 0 at the end shows.
    b.Options = 9;
    b.SetPanel(window);
    EXPECT_EQ(b.Name, QStringLiteral("Ablak 1.2"));
    EXPECT_FLOAT_EQ(b.U, 1.3f);
    EXPECT_FLOAT_EQ(b.x, 1.2f);
    EXPECT_FLOAT_EQ(b.GlassRatio, 75);
    EXPECT_FLOAT_EQ(b.GlassgValue, 0.6f);
    EXPECT_FLOAT_EQ(b.ShadowFactor, 1);
    EXPECT_FLOAT_EQ(b.FNightPlusR, 0.2f);
    EXPECT_EQ(b.Options, 0);
}

TEST_F(BoundaryTakeOverTest, CompassAndTiltTexts)
{
    TestLanguages texts;
    texts.Add("Magyar", true, true,
              {{"IDS_COMPASSLIST", "N;NE;E;SE;S;SW;W;NW"}, {"IDS_GRADIENT+0", "vertical"}, {"IDS_GRADIENT+6", "flat"}});
    texts.Install();
    Boundary b;
    b.Type.Set(10);
    struct Case {
        qint16 compass;
        const char *text;
    };
    // Sectors are centred on their direction, so the change from N to NE lies at 22.5 degrees and
    // 338 is already north again. The number is shown as stored: -45 gets the name of 315 but
    // keeps its sign.
    for (const Case &c : {Case{0, "0° (N)"}, Case{22, "22° (N)"}, Case{23, "23° (NE)"}, Case{338, "338° (N)"},
                          Case{-45, "-45° (NW)"}, Case{180, "180° (S)"}}) {
        b.Compass = c.compass;
        EXPECT_EQ(b.GetCompassColumnText(), QString::fromUtf8(c.text));
    }
    b.Gradient = 90;
    EXPECT_EQ(b.GetGradientText(), QStringLiteral("vertical"));
    b.Gradient = 0;
    EXPECT_EQ(b.GetGradientText(), QStringLiteral("flat"));
    b.Gradient = 35;
    EXPECT_EQ(b.GetGradientText(), QStringLiteral("35°"));
    // The pairs sit on both sides of the midpoints 37.5 and 52.5, between 30, 45 and 60. Tilts
    // outside 0 to 90 are pulled to the nearer end.
    const std::pair<int, int> snaps[] = {{0, 0}, {90, 90}, {37, 30}, {38, 45}, {52, 45}, {53, 60}, {100, 90}, {-5, 0},
                                         {500, 90}};
    for (const auto &[tilt, step] : snaps)
        EXPECT_EQ(Boundary::SnapGradient(tilt), step) << tilt;
}

// Each step repairs just what the last warning named, so the next check shows either the following
// warning or none.
TEST_F(BoundaryTakeOverTest, ConsistencyWarnings)
{
    TestLanguages texts;
    texts.Add("Magyar", true, true,
              {{"IDS_GLASSRATIONWARNING", "%s ratio %g"},
               {"IDS_GVALUEWARNING", "%s g %g"},
               {"IDS_CONTACTWITHEARTHSURFACEWARNING", "%s area"},
               {"IDS_CONTACTWITHEARTHLENGTHWARNING", "%s length"},
               {"IDS_BUMISSINGWARNING", "%s factors"},
               {"IDS_BOUNDARYOVERSIDETYPEWARNING", "%s side"}});
    texts.Install();
    Room room;
    Boundary window;
    window.Name = QStringLiteral("W");
    window.Type.Set(10);
    window.NumOf = 1;
    window.x = 1.2f;
    window.y = 1.5f;
    window.U = 1.4f;
    window.GlassRatio = 100;
    EXPECT_EQ(window.Check(room), QStringLiteral("W ratio 100"));
    window.GlassRatio = 99;
    window.GlassMode = 1;
    window.GlassgValue = 0.9f;
    EXPECT_EQ(window.Check(room), QStringLiteral("W g 0.9"));
    window.GlassgValue = 0.6f;
    EXPECT_TRUE(window.Check(room).isEmpty());

    Boundary floor;
    floor.Name = QStringLiteral("F");
    floor.Type.Set(2);
    floor.NumOf = 1;
    floor.U = 0.6f;
    EXPECT_EQ(floor.Check(room), QStringLiteral("F area"));
    floor.A = 20;
    // By the table of linear values a room without outside walls has no
    // edge to lose heat through.
    EXPECT_TRUE(floor.Check(room).isEmpty());
    Boundary wall;
    wall.Type.Set(0);
    wall.NumOf = 1;
    wall.x = 5;
    // The floor itself is unchanged. The outside wall gives the room an edge, and now the floor's
    // missing length matters.
    room.Boundaries.push_back(wall);
    EXPECT_EQ(floor.Check(room), QStringLiteral("F length"));

    Boundary inside;
    inside.Name = QStringLiteral("I");
    inside.Type.Set(1);
    inside.NumOf = 1;
    inside.x = 4;
    inside.y = 2.5f;
    inside.U = 1;
    inside.OverSideTemp.SetMode(0);
    inside.OverSideTemp.SetTemperatures(5, 20, 1);
    EXPECT_EQ(inside.Check(room), QStringLiteral("I factors"));
    // Only the mode differs between the two checks; the temperatures set before stay as they are.
    inside.OverSideTemp.SetMode(1);
    EXPECT_TRUE(inside.Check(room).isEmpty());
}

// A boundary of an outside kind that lacks what its method needs counts 0 W;
// the first warning names what to enter, whatever other warning applies too.
TEST_F(BoundaryTakeOverTest, WhatAnOutsideBoundaryLacksComesFirst)
{
    TestLanguages texts;
    // Each text has wording of its own, so the expected string tells exactly which warning came
    // first.
    texts.Add("Magyar", true, true,
              {{"IDS_BOUNDARYNUMOFMISSING", "%s count"},
               {"IDS_BOUNDARYSIZEMISSING", "%s size"},
               {"IDS_BOUNDARYUMISSING", "%s U"},
               {"IDS_CONTACTWITHEARTHSURFACEWARNING", "%s area"},
               {"IDS_CONTACTWITHEARTHLENGTHWARNING", "%s length"},
               {"IDS_CONTACTWITHEARTHWALLLENGTHWARNING", "%s wall length"},
               {"IDS_ISOFLOORDTMISSING", "%s dt"},
               {"IDS_ISOFLOORLAMBDAMISSING", "%s lambda"},
               {"IDS_BOUNDARYOTHERSIDEROOMTEMP", "%s at %g"},
               {"IDS_BOUNDARYOTHERSIDEBUZERO", "%s b"},
               {"IDS_BUMISSINGWARNING", "%s factors"},
               {"IDS_BOUNDARYOVERSIDETYPEWARNING", "%s side"}});
    texts.Install();
    // Complete as it stands and free of warnings. The cases each spoil one value of a fresh copy,
    // so the warning can only come from that value.
    const auto wall = [] {
        Boundary b;
        b.Name = QStringLiteral("B");
        b.Type.Set(0);
        b.NumOf = 1;
        b.x = 4;
        b.y = 2.5f;
        b.U = 0.24f;
        return b;
    };
    // U is left out on purpose: this type gets by on Fdt and the ground's lambda, and the
    // unspoiled floor must still pass without a warning.
    const auto isoFloor = [] {
        Boundary b;
        b.Name = QStringLiteral("B");
        b.Type.Set(26);
        b.NumOf = 1;
        b.x = 18;
        b.y = 1;
        b.A = 20;
        b.Fdt = 1.2f;
        b.FEarthLambda = 2;
        return b;
    };
    // The winter factor is 0.9 throughout, so a factor of 0 has to be set by the case that wants
    // it.
    const auto inside = [](qint16 type, qint16 flags, float winter) {
        Boundary b;
        b.Name = QStringLiteral("B");
        b.Type.Set(type);
        b.NumOf = 1;
        b.x = 20;
        b.y = 1;
        b.U = 0.16f;
        b.OverSideTemp.Flags = flags;
        b.OverSideTemp.OverTempWinter = winter;
        b.OverSideTemp.BuWinter = 0.9f;
        return b;
    };
    using C = TOthersideTempClass;
    struct Case {
        const char *what;
        Boundary boundary;
        const char *warning;
        bool heated = true;
    };
    // The last group turns on the other side's 20 degrees being equal to the room's. That means no
    // loss for an attic ceiling or a slab marked unheated, hence the warning. It does not matter
    // when BuEverywhere makes the factor count, provided it is not 0, and it is normal between
    // heated rooms.
    const Case cases[] = {
        {"outside wall", wall(), ""},
        {"no pieces", [&] { Boundary b = wall(); b.NumOf = 0; return b; }(), "B count"},
        {"no width", [&] { Boundary b = wall(); b.x = 0; return b; }(), "B size"},
        {"openings fill it", [&] { Boundary b = wall(); b.MinA = 10; return b; }(), "B size"},
        {"no U", [&] { Boundary b = wall(); b.U = 0; return b; }(), "B U"},
        {"floor on the ground", isoFloor(), ""},
        {"floor on the ground, no perimeter", [&] { Boundary b = isoFloor(); b.x = 0; return b; }(), "B length"},
        {"floor on the ground, no area", [&] { Boundary b = isoFloor(); b.A = 0; return b; }(), "B area"},
        {"floor on the ground, no dt", [&] { Boundary b = isoFloor(); b.Fdt = 0; return b; }(), "B dt"},
        {"floor on the ground, no ground", [&] { Boundary b = isoFloor(); b.FEarthLambda = 0; return b; }(),
         "B lambda"},
        {"wall in the ground, no length",
         [&] { Boundary b = isoFloor(); b.Type.Set(9); b.U = 0.5f; b.x = 0; return b; }(), "B wall length"},
        {"attic ceiling as picked", inside(4, C::BuInEnergy, 20), "B at 20"},
        {"attic ceiling at the room's temperature given", inside(4, 0, 20), "B at 20"},
        {"attic ceiling, room not heated", inside(4, C::BuInEnergy, 20), "B side", false},
        {"attic ceiling toward a colder attic", inside(4, C::BuInEnergy | C::NeedBuWinterFlag, 5), ""},
        {"attic ceiling with factors", inside(4, C::BuEverywhere | C::NeedBuWinterFlag, 20), ""},
        {"wall to an unheated space, factor 0",
         [&] { Boundary b = inside(18, C::BuEverywhere, 20); b.OverSideTemp.BuWinter = 0; return b; }(), "B b"},
        {"slab marked unheated at the room's temperature", inside(8, C::NeedBuWinterFlag, 20), "B at 20"},
        {"wall between heated rooms", inside(1, 0, 20), ""},
        {"slab between heated rooms", inside(7, C::BuInEnergy, 20), ""},
    };
    for (const Case &c : cases) {
        Room room;
        room.Heating.Temp = 20;
        // Without the heating flag the equal temperatures are not reported, and the more general
        // side warning comes through instead.
        room.CalcFlags = c.heated ? Room::CalcHeating : 0;
        EXPECT_EQ(c.boundary.Check(room).toStdString(), c.warning) << c.what;
    }
}
