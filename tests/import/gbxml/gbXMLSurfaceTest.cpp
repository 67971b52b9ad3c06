/*
 * Checks the figures worked out for gbXML surfaces: the line length of floors and walls, areas net
 * of openings, the clipped inside surface, azimuth and tilt. The helpers build surfaces by hand,
 * in metres with x to the east and y to the north, and CalcGeometry runs on them, after any
 * openings are set, before line lengths or inside surfaces are asked for. Other tests read fixture
 * files through gbXMLMain and compare the result with stored JSON figures or with plain bounds.
 * The last two tests hold the wall index to the result of comparing a floor with every wall.
 */
#include "import/gbxml/gbXMLMain.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "model/fabric/Panel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>

namespace {

// The normal follows from the order of the points, so CalcNormal runs after they are set. For the
// south wall (0,0,0), (10,0,0), (10,0,3) the edges (10,0,0) and (0,0,3) have the cross product
// (0,-30,0), which points south: azimuth 180.
gbXMLPlanarGeometry Loop(std::initializer_list<gbXMLCartesianPoint> points)
{
    gbXMLPlanarGeometry g;
    g.Points = points;
    g.CalcNormal();
    return g;
}

// Rectangle and polygon are stored as given, even where they contradict each other. CalcGeometry
// is left to the caller, because openings have to be in place before it runs.
gbXMLSurface MakeSurface(const char *id, int type, float azimuth, float tilt, float width, float height,
                         std::initializer_list<gbXMLCartesianPoint> points)
{
    gbXMLSurface s;
    s.ID = QString::fromLatin1(id);
    s.surfaceType = type;
    s.Azimuth = azimuth;
    s.Tilt = tilt;
    s.Width = width;
    s.Height = height;
    s.PlanarGeometry = Loop(points);
    return s;
}

// A 10 x 6 m ground floor with a 3 m high wall on each of its edges; the east
// wall is of the given type.
gbXMLCampus FloorWithWalls(int eastWallType)
{
    // The floor is pushed first and the tests reach it as Surfaces[0]. The north wall is of type 6
    // and the south and west walls of type 1, which lets a test count one kind of wall without the
    // other.
    gbXMLCampus c;
    c.Surfaces.push_back(MakeSurface("floor", 12, 0, 180, 10, 6, {{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}}));
    c.Surfaces.push_back(MakeSurface("south", 1, 180, 90, 10, 3, {{0, 0, 0}, {10, 0, 0}, {10, 0, 3}, {0, 0, 3}}));
    c.Surfaces.push_back(MakeSurface("east", eastWallType, 90, 90, 6, 3, {{10, 0, 0}, {10, 6, 0}, {10, 6, 3}, {10, 0, 3}}));
    c.Surfaces.push_back(MakeSurface("north", 6, 0, 90, 10, 3, {{10, 6, 0}, {0, 6, 0}, {0, 6, 3}, {10, 6, 3}}));
    c.Surfaces.push_back(MakeSurface("west", 1, 270, 90, 6, 3, {{0, 6, 0}, {0, 0, 0}, {0, 0, 3}, {0, 6, 3}}));
    for (gbXMLSurface &s : c.Surfaces)
        s.CalcGeometry();
    return c;
}

} // namespace

TEST(gbXMLSurface, FloorLineLengthCountsExteriorAndUndergroundWalls)
{
    gbXMLCampus all = FloorWithWalls(1);
    gbXMLSurface &floor = all.Surfaces[0];
    all.CalcSurfaceLineLength(floor, true, true);
    // The whole edge counts: 10 + 6 + 10 + 6 = 32 m.
    EXPECT_NEAR(floor.Length, 32, 1e-4);
    all.CalcSurfaceLineLength(floor, true, true); // a second pass gives the same
    EXPECT_NEAR(floor.Length, 32, 1e-4);
    EXPECT_NEAR(floor.Area, 60, 1e-4);

    // With type 0 the 6 m east wall drops out of the sum: 32 - 6 = 26 m.
    gbXMLCampus interior = FloorWithWalls(0);
    interior.CalcSurfaceLineLength(interior.Surfaces[0], true, true);
    EXPECT_NEAR(interior.Surfaces[0].Length, 26, 1e-4);

    // By the structure's type: a floor on the ground (2), an earth-contact
    // wall (9), a floor above an unheated space (3: no line length).
    const struct {
        qint16 type;
        float length;
    } types[] = {{2, 32}, {9, 10}, {3, 0}};
    // Type 2 counts all four walls, 32 m. Type 9 leaves only the 10 m north wall, the one of type
    // 6. The campus is built anew for each type, so no length is carried over from the pass
    // before.
    for (const auto &t : types) {
        gbXMLCampus c = FloorWithWalls(1);
        Panel structure;
        structure.Type.Set(t.type);
        c.CalcSurfaceLineLength(&structure, c.Surfaces[0]);
        EXPECT_NEAR(c.Surfaces[0].Length, t.length, 1e-4) << t.type;
    }
    // Without a structure there is no type to choose walls by, and the length is exactly 0.
    gbXMLCampus none = FloorWithWalls(1);
    none.CalcSurfaceLineLength(nullptr, none.Surfaces[0]);
    EXPECT_EQ(none.Surfaces[0].Length, 0);
}

TEST(gbXMLSurface, WallLineLengthIsItsExtentUpToItsWidth)
{
    gbXMLCampus c;
    c.Surfaces.push_back(MakeSurface("w", 6, 180, 90, 5, 3, {{0, 0, 0}, {5, 0, 0}, {5, 0, 3}, {0, 0, 3}}));
    c.Surfaces[0].CalcGeometry();
    c.CalcSurfaceLineLength(c.Surfaces[0], true, false);
    EXPECT_NEAR(c.Surfaces[0].Length, 5, 1e-5);
    // The polygon is still 5 m long, but the stated width is now smaller and caps the length at
    // 4.8 m.
    c.Surfaces[0].Width = 4.8f;
    c.CalcSurfaceLineLength(c.Surfaces[0], true, false);
    EXPECT_NEAR(c.Surfaces[0].Length, 4.8, 1e-5);
}

TEST(gbXMLSurface, OpeningsInsideTheirHostAreSubtracted)
{
    gbXMLSurface wall = MakeSurface("w", 1, 180, 90, 10, 3, {{0, 0, 0}, {10, 0, 0}, {10, 0, 3}, {0, 0, 3}});
    gbXMLOpening in, out;
    // This opening is 2 x 1 m and lies within the wall; the next one starts at x = 11, beyond the
    // wall's end at x = 10.
    in.PlanarGeometry = Loop({{1, 0, 1}, {3, 0, 1}, {3, 0, 2}, {1, 0, 2}});
    out.PlanarGeometry = Loop({{11, 0, 1}, {12, 0, 1}, {12, 0, 2}, {11, 0, 2}});
    wall.Openings = {in, out};
    // Decides for each opening whether it lies in the host and takes only those inside off the
    // area: 10 x 3 - 2 = 28 m2. The opening outside keeps its place in the list but counts neither
    // in FOpeningsArea nor in Area.
    wall.CalcGeometry();
    EXPECT_TRUE(wall.Openings[0].InsideHost);
    EXPECT_FALSE(wall.Openings[1].InsideHost);
    EXPECT_NEAR(wall.Openings[0].Area, 2, 1e-5);
    EXPECT_NEAR(wall.FOpeningsArea, 2, 1e-5);
    EXPECT_NEAR(wall.Area, 28, 1e-4);
    float w = 0, h = 0;
    ASSERT_TRUE(wall.Openings[0].GetPolygonSize(w, h));
    EXPECT_NEAR(w, 2, 1e-5);
    EXPECT_NEAR(h, 1, 1e-5);
    // The opening spans x 1 to 3 and z 1 to 2, so it touches no edge of the wall, and its line
    // length is 0.
    EXPECT_EQ(wall.Openings[0].GetLineLength(wall), 0);

    gbXMLOpening triangle;
    triangle.PlanarGeometry = Loop({{1, 0, 1}, {3, 0, 1}, {1, 0, 2}});
    // An opening can also be calculated without a host, from an azimuth and a tilt. Three points
    // make no rectangle, so GetPolygonSize reports false instead of a width and height.
    triangle.CalcGeometry(180, 90);
    EXPECT_FALSE(triangle.GetPolygonSize(w, h));
}

TEST(gbXMLSurface, InsideSurfaceIsClippedByTheNearestParallelShellFace)
{
    gbXMLSurface wall = MakeSurface("w", 1, 180, 90, 10, 3, {{0, 0, 0}, {10, 0, 0}, {10, 0, 3}, {0, 0, 3}});
    wall.CalcGeometry();
    gbXMLClosedShell shell;
    // The nearest parallel face, 0.2 m away, stands last on purpose: taking the first match, or
    // the larger face at 0.5 m, would leave the wall at its full 30 m2.
    shell.Polygons = {
        Loop({{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}}),           // the floor: not parallel
        Loop({{0, 1.5f, 0}, {10, 1.5f, 0}, {10, 1.5f, 3}, {0, 1.5f, 3}}), // too far
        Loop({{0, 0.5f, 0}, {10, 0.5f, 0}, {10, 0.5f, 3}, {0, 0.5f, 3}}),
        Loop({{2, 0.2f, 0}, {8, 0.2f, 0}, {8, 0.2f, 2.5f}, {2, 0.2f, 2.5f}}),
    };
    // The height is taken over all the polygons together, here from z = 0 to z = 3.
    EXPECT_FLOAT_EQ(shell.GetHeight(), 3);
    wall.CalcInsideSurface(shell, nullptr);
    // The chosen face spans x 2 to 8 and z 0 to 2.5: 6 x 2.5 = 15 m2. Width and height follow the
    // clipped polygon, not the wall's rectangle.
    EXPECT_NEAR(wall.Area, 15, 1e-4);
    EXPECT_NEAR(wall.Width, 6, 1e-4);
    EXPECT_NEAR(wall.Height, 2.5, 1e-4);

    // Two faces on one plane are joined before the cut.
    gbXMLSurface split = MakeSurface("s", 1, 180, 90, 10, 3, {{0, 0, 0}, {10, 0, 0}, {10, 0, 3}, {0, 0, 3}});
    split.CalcGeometry();
    gbXMLClosedShell halves;
    // The faces meet at x = 4 and give 4 x 3 + 5 x 3 = 27 m2 over a width of 9 m. Using just one
    // of them would give 12 or 15 m2.
    halves.Polygons = {Loop({{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 0, 3}}), Loop({{4, 0, 0}, {9, 0, 0}, {9, 0, 3}, {4, 0, 3}})};
    split.CalcInsideSurface(halves, nullptr);
    EXPECT_NEAR(split.Area, 27, 1e-3);
    EXPECT_NEAR(split.Width, 9, 1e-4);

    // Smaller by no more than 0.001 m2: the surface keeps its own figures.
    gbXMLSurface same = MakeSurface("x", 1, 180, 90, 10, 3, {{0, 0, 0}, {10, 0, 0}, {10, 0, 3}, {0, 0, 3}});
    same.CalcGeometry();
    gbXMLClosedShell close;
    // The face has 10 x 2.99995 = 29.9995 m2, only 0.0005 m2 less than the wall. The tolerance of
    // 1e-4 below is tight enough to notice if that smaller area were taken over.
    close.Polygons = {Loop({{0, 0, 0}, {10, 0, 0}, {10, 0, 2.99995f}, {0, 0, 2.99995f}})};
    same.CalcInsideSurface(close, nullptr);
    EXPECT_NEAR(same.Area, 30, 1e-4);
    EXPECT_FLOAT_EQ(same.Height, 3);

    // A window filling the wall on its centre line leaves no wall on the
    // smaller inner face, and no negative area.
    gbXMLSurface glazed = MakeSurface("g", 1, 180, 90, 10, 3, {{0, 0, 0}, {10, 0, 0}, {10, 0, 3}, {0, 0, 3}});
    gbXMLOpening window;
    // The window has 9.98 x 2.98 = 29.7404 m2, which leaves 0.2596 m2 of the 30 m2 wall.
    window.PlanarGeometry = Loop({{0.01f, 0, 0.01f}, {9.99f, 0, 0.01f}, {9.99f, 0, 2.99f}, {0.01f, 0, 2.99f}});
    glazed.Openings = {window};
    glazed.CalcGeometry();
    EXPECT_NEAR(glazed.Area, 30 - 9.98 * 2.98, 1e-3);
    gbXMLClosedShell inner;
    // The inner face has 9.8 x 2.8 = 27.44 m2, less than the window alone. Plain subtraction would
    // give about -2.3 m2, so the area has to stop at exactly 0.
    inner.Polygons = {Loop({{0.1f, 0.1f, 0.1f}, {9.9f, 0.1f, 0.1f}, {9.9f, 0.1f, 2.9f}, {0.1f, 0.1f, 2.9f}})};
    glazed.CalcInsideSurface(inner, nullptr);
    EXPECT_EQ(glazed.Area, 0);
}

TEST(gbXMLSurface, MissingRectangleTakesThePolygonsPlane)
{
    // A wall whose rectangle gives only a wrong azimuth and no tilt.
    gbXMLSurface wall = MakeSurface("w", 1, 303, 0, 0, 0, {{5, 0, 0}, {5, 0, 3}, {0, 0, 3}, {0, 0, 0}});
    wall.CalcGeometry();
    EXPECT_NEAR(wall.Area, 15, 1e-4);
    EXPECT_EQ(wall.GetTilt(), 90);
    EXPECT_EQ(wall.GetAzimuth(), 180);
    EXPECT_NEAR(wall.Width, 5, 1e-5);
    EXPECT_NEAR(wall.Height, 3, 1e-5);
    // A roof given as flat keeps its rectangle.
    gbXMLSurface roof = MakeSurface("r", 2, 90, 0, 4, 2, {{0, 0, 3}, {4, 0, 3}, {4, 2, 3}, {0, 2, 3}});
    roof.CalcGeometry();
    EXPECT_EQ(roof.GetAzimuth(), 90);
    EXPECT_NEAR(roof.Area, 8, 1e-5);
}

namespace {

// KV_TEST_DATA must be defined as a string literal, since it is joined to "/gbxml/" at compile
// time.
QString FixturePath(const QString &name)
{
    return QStringLiteral(KV_TEST_DATA "/gbxml/") + name;
}

// Passes an expected tilt through GetTilt itself, so that both sides of a comparison are rounded
// and folded in the same way.
int FoldTilt(double tilt)
{
    gbXMLSurface s;
    s.Tilt = float(tilt);
    return s.GetTilt();
}

} // namespace

// Figures computed by a separate program from the same files.
TEST(gbXMLSurface, FixturesMatchTheirMeasuredFigures)
{
    const char *files[] = {"OneRoom.xml", "TestCube.xml", "simpleBox_vasari.xml", "A00.xml",
                           "3997_WindowScaling_bug.xml"};
    for (const char *file : files) {
        SCOPED_TRACE(file);
        // The expected figures are named after the whole file name, such as
        // expected/OneRoom.xml.json.
        QFile json(FixturePath(QStringLiteral("expected/%1.json").arg(QLatin1String(file))));
        ASSERT_TRUE(json.open(QIODevice::ReadOnly));
        const QJsonObject expected = QJsonDocument::fromJson(json.readAll()).object();
        gbXMLMain m;
        ASSERT_NO_THROW(m.ReadFile(FixturePath(QLatin1String(file))));

        // Keyed by ID, so surfaces sharing an ID would fall together and show up in the count
        // check below. The pointers stay valid because the campus is not changed while the map is
        // in use.
        std::map<QString, const gbXMLSurface *> surfaces;
        for (const gbXMLSurface &s : m.Campus.Surfaces)
            surfaces[s.ID] = &s;
        const QJsonArray list = expected.value(QStringLiteral("surfaces")).toArray();
        ASSERT_EQ(int(surfaces.size()), list.size());
        for (const QJsonValue &v : list) {
            const QJsonObject e = v.toObject();
            const QString id = e.value(QStringLiteral("id")).toString();
            SCOPED_TRACE(id.toStdString());
            // Checked before the lookup, as operator[] would insert a null pointer for an unknown
            // ID.
            ASSERT_TRUE(surfaces.count(id));
            const gbXMLSurface &s = *surfaces[id];
            const double gross = e.value(QStringLiteral("gross_area_m2")).toDouble();
            // The tolerance is relative from 1 m2 upwards and absolute below: 0.05 m2 for a 50 m2
            // surface, 0.001 m2 for one of 0.2 m2. The gross area comes from the polygon, because
            // s.Area already has openings and clipping taken off.
            EXPECT_NEAR(s.PlaneGeometry.Area(), gross, 1e-3 * std::max(1.0, gross));
            double openings = 0;
            for (const gbXMLOpening &o : s.Openings)
                openings += o.Area;
            const double expectedOpenings = e.value(QStringLiteral("opening_area_m2")).toDouble();
            EXPECT_NEAR(openings, expectedOpenings, 1e-3 * std::max(1.0, expectedOpenings));
            EXPECT_NEAR(s.FOpeningsArea, expectedOpenings, 1e-3 * std::max(1.0, expectedOpenings));
            EXPECT_EQ(s.GetTilt(), FoldTilt(std::round(e.value(QStringLiteral("tilt_deg")).toDouble())));
            // Where the file's rectangle gives no tilt, the azimuth is the polygon's own.
            const QJsonObject rect = e.value(QStringLiteral("rectangular_geometry")).toObject();
            const QJsonValue azimuth = e.value(QStringLiteral("azimuth_deg"));
            // Only an explicit JSON null counts as no tilt here: for an absent key Qt returns an
            // undefined value, for which isNull is false. A surface without either figure gets no
            // azimuth check.
            if (rect.value(QStringLiteral("tilt_deg")).isNull() && azimuth.isDouble()) {
                EXPECT_NEAR(s.Azimuth, azimuth.toDouble(), 0.01);
            } else if (rect.value(QStringLiteral("azimuth_deg")).isDouble()) {
                // GetAzimuth gives whole degrees, so the expected value is cut to an integer as
                // well.
                EXPECT_EQ(s.GetAzimuth(), int(rect.value(QStringLiteral("azimuth_deg")).toDouble()));
            }
            // Net area: the inside surface may only take from it.
            EXPECT_LE(s.Area, e.value(QStringLiteral("net_area_m2")).toDouble() * 1.001 + 1e-3);
            EXPECT_GT(s.Area, 0);
        }
        for (const QJsonValue &v : expected.value(QStringLiteral("spaces")).toArray()) {
            const QJsonObject e = v.toObject();
            const gbXMLSpace *space = m.FindSpace(e.value(QStringLiteral("id")).toString());
            ASSERT_NE(space, nullptr);
            // Declared figures are optional, and both an absent key and a null skip the
            // comparison.
            if (e.contains(QStringLiteral("declared_area_m2")) && !e.value(QStringLiteral("declared_area_m2")).isNull()) {
                EXPECT_NEAR(space->Area, e.value(QStringLiteral("declared_area_m2")).toDouble(), 1e-3 * space->Area + 1e-3);
            }
            if (e.contains(QStringLiteral("declared_volume_m3")) && !e.value(QStringLiteral("declared_volume_m3")).isNull()) {
                EXPECT_NEAR(space->Volume, e.value(QStringLiteral("declared_volume_m3")).toDouble(), 1e-3 * space->Volume + 1e-3);
            }
        }
    }
}

TEST(gbXMLSurface, BrokenFixtureIsRefusedWithItsReason)
{
    gbXMLMain m;
    // A try block is used instead of EXPECT_THROW because the wording is checked too: Message
    // holds the reason, while Text also names the file.
    try {
        m.ReadFile(FixturePath(QStringLiteral("bristol-clifton-downs-broken.xml")));
        FAIL() << "read";
    } catch (const Exception &e) {
        // Its root lacks the attributes every gbXML root carries.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\"gbXML\" has no attribute \"useSIUnitsForResults\"")))
            << e.Text().toStdString();
        EXPECT_TRUE(e.Text().contains(QStringLiteral("bristol-clifton-downs-broken.xml")));
    }
    // A refused file leaves no surfaces behind in the object. The same object is then used again
    // for a file that does not exist, which must throw the same exception type.
    EXPECT_EQ(m.Campus.GetSurfaceCount(), 0);
    EXPECT_THROW(m.ReadFile(FixturePath(QStringLiteral("no-such-file.xml"))), Exception);
}

TEST(gbXMLSurface, OtherFixturesRead)
{
    const struct {
        const char *file;
        int openingsOfTypeAir; // at least
    } files[] = {{"3951_Geometry_bug.xml", 0}, {"box-shape-8000area-3flr-0deg.xml", 0}, {"seb.xml", 0},
                 {"gbXMLStandard_Single_Family_Residential_2016.xml", 1},
                 {"bristol-clifton-downs-fixed.xml", 0}};
    for (const auto &f : files) {
        SCOPED_TRACE(f.file);
        gbXMLMain m;
        ASSERT_NO_THROW(m.ReadFile(FixturePath(QLatin1String(f.file))));
        EXPECT_GT(m.Campus.GetSurfaceCount(), 0);
        int air = 0;
        for (const gbXMLSurface &s : m.Campus.Surfaces) {
            EXPECT_GE(s.Area, 0) << s.ID.toStdString(); // aim3226 of the house: windows fill the wall's inner face
            // Needed beside the check above, which an infinite area would pass.
            EXPECT_TRUE(std::isfinite(s.Area)) << s.ID.toStdString();
            for (const gbXMLOpening &o : s.Openings)
                air += o.openingType == 6;
        }
        EXPECT_GE(air, f.openingsOfTypeAir);
        // Has no result to compare; an exception thrown while resolving would fail the test.
        m.ResolveReferences();
    }
}

TEST(gbXMLSurface, LineLengthDebugLinesOnlyWithTheFlag)
{
    QStringList lines;
    bool on = false;
    DebugHooks hooks;
    // Both lambdas hold references to local variables, so flipping "on" later takes effect without
    // setting the hooks again.
    hooks.IsFlagSet = [&](const QString &flag) { return on && flag == QLatin1String("CalcLineLength"); };
    hooks.WriteLog = [&](const QString &line, const QString &category) { lines << category + QLatin1Char('|') + line; };
    const DebugHooks previous = SetDebugHooks(hooks);
    gbXMLCampus c = FloorWithWalls(1);
    c.CalcSurfaceLineLength(c.Surfaces[0], true, true);
    EXPECT_TRUE(lines.isEmpty());
    on = true;
    c.CalcSurfaceLineLength(c.Surfaces[0], true, true);
    // The old hooks go back before the ASSERT below, which leaves the function on failure.
    // Otherwise later tests would call lambdas whose captured variables are gone.
    SetDebugHooks(previous);
    // Four walls with four lines each: the two surface names, the floor's edge, the wall's edge
    // and the length.
    ASSERT_EQ(lines.size(), 4 * 4);
    EXPECT_EQ(lines[0], QStringLiteral("CalcLineLength|CalcLineLength Floor surface: floor Wall Surface: south"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("CalcLineLength|  Floor: [0")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("CalcLineLength|  Wall: [0")));
    // The number is formatted with the current locale, so the expected text is built the same way
    // and does not depend on the machine's decimal sign.
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("  Length: ") + QLocale().toString(10.0, 'f', 3)));
}

TEST(gbXMLSurface, AdjacentSpacesListedTwiceOrMissing)
{
    gbXMLMain m;
    m.Campus.Buildings.emplace_back();
    gbXMLSpace space;
    space.id = QStringLiteral("sp");
    // The only face is 6 x 2.5 = 15 m2 and lies 0.2 m inside the wall, so an area of 15 shows that
    // the shell was used and 30 that it was not.
    space.Shell.ClosedShell.Polygons = {Loop({{2, 0.2f, 0}, {8, 0.2f, 0}, {8, 0.2f, 2.5f}, {2, 0.2f, 2.5f}})};
    m.Campus.Buildings[0].Spaces.push_back(space);
    const struct {
        QStringList ids;
        float area;
    } cases[] = {
        {{QStringLiteral("sp"), QStringLiteral("sp")}, 15},       // the same space twice: its shell once
        {{QStringLiteral("sp"), QStringLiteral("nowhere")}, 15},  // a second space that is not there
        {{QStringLiteral("nowhere"), QStringLiteral("sp")}, 30},  // the first one is not there: nothing
        {{}, 30},
    };
    for (const auto &c : cases) {
        gbXMLSurface wall = MakeSurface("w", 0, 180, 90, 10, 3, {{0, 0, 0}, {10, 0, 0}, {10, 0, 3}, {0, 0, 3}});
        wall.AdjacentSpaceIds = c.ids;
        wall.CalcGeometry();
        wall.CalcInsideSurfaceOfSpaces(m);
        EXPECT_NEAR(wall.Area, c.area, 1e-4) << c.ids.join(QLatin1Char(',')).toStdString();
        // The count is of the listed ids, whether or not they repeat or can be found: "sp" given
        // twice still counts as 2.
        EXPECT_EQ(wall.GetAdjacentSpaceCount(), c.ids.size());
    }
}

// The index of where the walls stand leaves out only walls that add nothing:
// every surface of a real export taken as a floor on the ground gets, to the
// bit, the line length of comparing it with every wall.
TEST(gbXMLSurface, TheWallIndexGivesTheLineLengthsOfComparingEveryWall)
{
    gbXMLMain m;
    ASSERT_NO_THROW(m.ReadFile(FixturePath(QStringLiteral("bristol-clifton-downs-fixed.xml"))));
    // These lengths are the reference and have to be taken before the index scope below exists.
    std::vector<float> everyWall;
    for (gbXMLSurface &s : m.Campus.Surfaces) {
        m.Campus.CalcSurfaceLineLength(s, true, true);
        everyWall.push_back(s.Length);
    }
    // Guards against an empty comparison: the fixture must have more than 100 surfaces with a real
    // line length.
    ASSERT_GT(std::count_if(everyWall.begin(), everyWall.end(), [](float v) { return v > 1; }), 100);
    const gbXMLCampus::WallIndexScope walls(m.Campus);
    for (size_t i = 0; i < m.Campus.Surfaces.size(); ++i) {
        gbXMLSurface &s = m.Campus.Surfaces[i];
        // No line length is negative, so a call that left the value untouched would be noticed.
        s.Length = -1;
        m.Campus.CalcSurfaceLineLength(s, true, true);
        // Comparing the bits allows no rounding difference at all, which a change in the order of
        // summing could already cause.
        EXPECT_EQ(std::bit_cast<quint32>(s.Length), std::bit_cast<quint32>(everyWall[i])) << s.ID.toStdString();
    }
}

// The index of where the walls stand is walked within the model whatever
// its coordinates hold: a wall reaching 1e20 m (or 1e30 m, beyond what a
// square's number can hold) once made the floor's walk over the plan's
// squares run for good. The line length of the floor is that of the walls
// near it, found as when every wall is compared, and in well under a second.
TEST(gbXMLSurface, TheWallIndexWalkIsBoundedByTheModel)
{
    for (const float far : {1e20f, 1e30f, -1e30f}) {
        SCOPED_TRACE(far);
        gbXMLCampus c = FloorWithWalls(1);
        c.Surfaces.push_back(
            MakeSurface("far", 1, 0, 90, 10, 3, {{0, 0, 0}, {far, 0, 0}, {far, 0, 3}, {0, 0, 3}}));
        c.Surfaces.back().CalcGeometry();
        // Copied before the scope is opened, so the copy is calculated without an index.
        gbXMLCampus compared = c;
        compared.CalcSurfaceLineLength(compared.Surfaces[0], true, true); // no index: every wall
        QElapsedTimer timer;
        timer.start();
        {
            // The inner block puts building the index, the query and dropping the index all within
            // the measured time.
            const gbXMLCampus::WallIndexScope scope(c);
            c.CalcSurfaceLineLength(c.Surfaces[0], true, true);
        }
        // Reached only once the walk has ended: an endless walk would hang the test, and this
        // limit catches one that is merely far too long.
        EXPECT_LT(timer.elapsed(), 1000);
        EXPECT_EQ(c.Surfaces[0].Length, compared.Surfaces[0].Length);
    }
}
