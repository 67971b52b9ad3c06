// What the elements of a gbXML file say of each other: their kinds, their
// references, their polygons, their openings' places, their units and their
// spaces' sizes. Each fault is named where it stands and what it refuses is
// not taken; the rest of the file is read.

#include "import/gbxml/gbXMLMain.h"

#include "core/Exception.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Coordinates are written with 12 significant digits, not a fixed number of decimals, so a small
// value keeps its precision: 4 m in miles goes out as 0.00248548476895. QString::number ignores
// the system locale, so the decimal separator is a point on every machine.
QString ConsPoint(double x, double y, double z)
{
    return QStringLiteral("<CartesianPoint><Coordinate>%1</Coordinate><Coordinate>%2</Coordinate>"
                          "<Coordinate>%3</Coordinate></CartesianPoint>")
        .arg(QString::number(x, 'g', 12), QString::number(y, 'g', 12), QString::number(z, 'g', 12));
}

// The points are joined as they come, with no check, so that the cases can build broken polygons:
// an empty string gives a PolyLoop with nothing in it, and a bare CartesianPoint element can be
// appended like any other point.
QString ConsLoop(const QString &points)
{
    return QStringLiteral("<PlanarGeometry><PolyLoop>") + points + QStringLiteral("</PolyLoop></PlanarGeometry>");
}

// A wall w x h in the plane y = 0.
QString ConsWallLoop(double w = 4, double h = 3)
{
    // The corners run so that the polygon's normal points to -y, away from the room, which lies
    // between y = 0 and y = 3. ConsWindow lists its corners in the same sense.
    return ConsLoop(ConsPoint(0, 0, 0) + ConsPoint(w, 0, 0) + ConsPoint(w, 0, h) + ConsPoint(0, 0, h));
}

// The wall across the room from it, in the plane y = 3: the good wall's
// place, so that it is no copy of the case's wall.
QString ConsNorthWallLoop(double w = 4, double h = 3)
{
    // The corners start at x = w, the reverse of the other wall, so that the normal points to +y
    // and again out of the room. Keep w and h equal to those of the case's wall when the size
    // matters, as the cases in kilometres and miles do.
    return ConsLoop(ConsPoint(w, 3, 0) + ConsPoint(0, 3, 0) + ConsPoint(0, 3, h) + ConsPoint(w, 3, h));
}

// A window of 1 m x 1 m at the height z, d in front of the wall.
QString ConsWindow(double z, double d = 0, const QString &attributes = QStringLiteral("windowTypeIdRef=\"wt\""))
{
    // The window spans x from 1 to 2 and z to z + 1. On the default wall, 4 wide and 3 high, z = 1
    // lies wholly inside and z = 2.5 reaches 3.5, half of it above the top edge. The attributes
    // replace the default text entirely, so a case that passes its own must include the window
    // type reference if it wants one.
    return QStringLiteral("<Opening id=\"o\" openingType=\"FixedWindow\" %1>").arg(attributes) +
           ConsLoop(ConsPoint(1, d, z) + ConsPoint(2, d, z) + ConsPoint(2, d, z + 1) + ConsPoint(1, d, z + 1)) +
           QStringLiteral("</Opening>");
}

// A surface of the room r; attributes and what goes inside it.
QString ConsSurface(const QString &id, const QString &attributes, const QString &inside)
{
    // The three texts are put in by one call of arg, which replaces all the markers in a single
    // pass; a percent sign inside the geometry is therefore not taken for a marker.
    return QStringLiteral("<Surface id=\"%1\" %2><AdjacentSpaceId spaceIdRef=\"r\"/>%3</Surface>")
        .arg(id, attributes, inside);
}

// The good wall's construction c and the case wall's cw, each with a layer
// of its own.
const char *const ConsLibrary = R"(
  <Construction id="c"><Name>Brick</Name><LayerId layerIdRef="l"/></Construction>
  <Layer id="l"><MaterialId materialIdRef="m"/></Layer>
  <Material id="m"><Name>Brick</Name><Thickness>0.3</Thickness><Conductivity>0.6</Conductivity><Density>1600</Density></Material>
  <Construction id="cw"><Name>Block</Name><LayerId layerIdRef="lw"/></Construction>
  <Layer id="lw"><MaterialId materialIdRef="mw"/></Layer>
  <Material id="mw"><Name>Block</Name><Thickness>0.25</Thickness><Conductivity>0.3</Conductivity><Density>900</Density></Material>
  <WindowType id="wt"><Name>Double</Name><U-value>1.2</U-value></WindowType>)";

// The room r (its space with what goes inside it), the surface of the case
// and a good wall "ok" that holds the room, in a file of the unit.
QByteArray ConsDocument(const QString &surface, const QString &space = QString(),
                        const QString &library = QString::fromUtf8(ConsLibrary),
                        const QString &lengthUnit = QStringLiteral("Meters"),
                        const QString &okWall = ConsNorthWallLoop())
{
    // Only a null space selects the default room of 12 m²; an empty but non-null string would
    // leave the building without a space. The unit goes in before the library and the surfaces are
    // appended, so their text is never searched for markers. Only the length unit varies: areas
    // stay in square metres, so a declared Area means the same in every file. The wall "ok" uses
    // construction c, which lets a case break cw or its layer without touching the wall that has
    // to survive.
    return (QStringLiteral("<?xml version=\"1.0\"?>\n<gbXML xmlns=\"http://www.gbxml.org/schema\" lengthUnit=\"%1\" "
                           "areaUnit=\"SquareMeters\" volumeUnit=\"CubicMeters\" temperatureUnit=\"C\" "
                           "useSIUnitsForResults=\"true\" version=\"0.37\">")
                .arg(lengthUnit) +
            library + QStringLiteral("<Campus id=\"campus\"><Building id=\"b\">") +
            (space.isNull() ? QStringLiteral("<Space id=\"r\"><Area>12</Area></Space>") : space) +
            QStringLiteral("</Building>") +
            ConsSurface(QStringLiteral("ok"), QStringLiteral("surfaceType=\"ExteriorWall\" constructionIdRef=\"c\""),
                        okWall) +
            surface + QStringLiteral("</Campus></gbXML>"))
        .toUtf8();
}

// The case's surface has the id "w" here, which ConsRefused, ConsOpeningLeftOut and the expected
// texts “w” rely on. Attributes given by a case replace the construction reference but not the
// surface type.
QString ConsExteriorWall(const QString &inside, const QString &attributes = QStringLiteral("constructionIdRef=\"cw\""))
{
    return ConsSurface(QStringLiteral("w"), QStringLiteral("surfaceType=\"ExteriorWall\" ") + attributes, inside);
}

// The pointer goes into the surfaces held by m, so it is good only while m lives and its surfaces
// stay unchanged.
const gbXMLSurface *ConsFind(const gbXMLMain &m, const char *id)
{
    for (const gbXMLSurface &s : m.Campus.Surfaces)
        if (s.ID == QLatin1String(id))
            return &s;
    // Null is an expected answer, since it is how a refused surface shows; callers test it before
    // they read a member.
    return nullptr;
}

// Looking for "w" alone would also pass if the reader had dropped the whole file, so the wall "ok"
// has to be present as well.
void ConsRefused(const gbXMLMain &m)
{
    EXPECT_EQ(ConsFind(m, "w"), nullptr) << "the surface is not taken";
    EXPECT_NE(ConsFind(m, "ok"), nullptr) << "the rest is";
}

void ConsOpeningLeftOut(const gbXMLMain &m)
{
    const gbXMLSurface *w = ConsFind(m, "w");
    // A failed ASSERT leaves this function only, which is enough to keep the next line from
    // reading through null; the loop over the cases goes on.
    ASSERT_NE(w, nullptr) << "the wall stands";
    EXPECT_TRUE(w->Openings.empty()) << "without the opening";
}

} // namespace

TEST(gbXMLConsistency, WhatDoesNotHoldTogetherIsNamedAndNotTaken)
{
    // Each text is its own key followed by the placeholders, so a message can be found by key and
    // its values compared without depending on the wording of a real language.
    TestLanguages langs;
    langs.Add("Test", true, true,
              {{"IDS_GBXMLBADSURFACETYPE", "IDS_GBXMLBADSURFACETYPE “%s”"},
               {"IDS_GBXMLTYPEPADDED", "IDS_GBXMLTYPEPADDED %s “%s” %s"},
               {"IDS_GBXMLBADOPENINGTYPE", "IDS_GBXMLBADOPENINGTYPE %s “%s”"},
               {"IDS_GBXMLREFERENCENOTHING", "IDS_GBXMLREFERENCENOTHING %s “%s” %s"},
               {"IDS_GBXMLREFERENCEOTHERKIND", "IDS_GBXMLREFERENCEOTHERKIND %s “%s” %s %s"},
               {"IDS_GBXMLREFERENCEAMBIGUOUS", "IDS_GBXMLREFERENCEAMBIGUOUS %s “%s” %s %s"},
               {"IDS_GBXMLIDREPEATED", "IDS_GBXMLIDREPEATED %s “%s” %s"},
               {"IDS_GBXMLSPACEREPEATED", "IDS_GBXMLSPACEREPEATED “%s”"},
               {"IDS_GBXMLLAYERWITHOUTRESISTANCE", "IDS_GBXMLLAYERWITHOUTRESISTANCE %s %s"},
               {"IDS_GBXMLLOOPEMPTY", "IDS_GBXMLLOOPEMPTY"},
               {"IDS_GBXMLLOOPTOOFEWPOINTS", "IDS_GBXMLLOOPTOOFEWPOINTS %s %s"},
               {"IDS_GBXMLLOOPNOAREA", "IDS_GBXMLLOOPNOAREA %s %s"},
               {"IDS_GBXMLPOINTWITHOUTXY", "IDS_GBXMLPOINTWITHOUTXY %s"},
               {"IDS_GBXMLOPENINGLEFTOUT", "IDS_GBXMLOPENINGLEFTOUT %s %s: %s"},
               {"IDS_GBXMLOPENINGNOAREA", "IDS_GBXMLOPENINGNOAREA %s"},
               {"IDS_GBXMLOPENINGOFFPLANE", "IDS_GBXMLOPENINGOFFPLANE %s %s"},
               {"IDS_GBXMLOPENINGOUTSIDE", "IDS_GBXMLOPENINGOUTSIDE %s %s"},
               {"IDS_GBXMLSPACETOOHIGH", "IDS_GBXMLSPACETOOHIGH %s"},
               {"IDS_GBXMLSPACEAREADIFFERS", "IDS_GBXMLSPACEAREADIFFERS %s %s %s %s"}});
    // Installed before the first document is read, so that the messages gathered in Errors are
    // built from these texts.
    langs.Install();
    const QString wall = ConsWallLoop();
    const QString library = QString::fromUtf8(ConsLibrary);
    // 4 m x 3 m gives 12 m², the area the two cases on space sizes hold against the declared one.
    const QString floor12 = ConsSurface(QStringLiteral("f"), QStringLiteral("surfaceType=\"SlabOnGrade\" constructionIdRef=\"c\""),
                                        ConsLoop(ConsPoint(0, 0, 0) + ConsPoint(4, 0, 0) + ConsPoint(4, 3, 0) +
                                                 ConsPoint(0, 3, 0)));
    // One row is one document with one fault. Key must turn up in exactly one message, each text
    // in Named must occur in that same message, and Taken looks at what was kept of the file.
    struct Case {
        const char *What;
        QByteArray Xml;
        const char *Key;   // the message's key
        QStringList Named; // what it names besides
        // Runs even when the message is missing or repeated, so it must not assume that the
        // reading went as expected.
        std::function<void(const gbXMLMain &)> Taken;
    };
    // The library is copied before each replace, because replace changes the string in place and
    // the rows share it. Numbers in Named follow from the input: one point given four times yields
    // "4 1", four points of which one is distinct; 2.8 in kilometres is 2800 m, and 2.8 miles x
    // 1609.344 is 4506 m. Not every fault costs the surface its place: the padded type and the
    // layer without thickness are reported and the wall is still there, and a bad opening polygon
    // loses the opening alone, while a bad opening type or window type reference takes the wall
    // with it.
    const Case cases[] = {
        // Kinds.
        {"an unknown surface type", ConsDocument(ConsSurface("w", "surfaceType=\"ExteriorWallX\" constructionIdRef=\"c\"", wall)),
         "IDS_GBXMLBADSURFACETYPE", {"Surface “w”", "“ExteriorWallX”"}, ConsRefused},
        {"an empty surface type", ConsDocument(ConsSurface("w", "surfaceType=\"\" constructionIdRef=\"c\"", wall)),
         "IDS_GBXMLBADSURFACETYPE", {"Surface “w”", "“”"}, ConsRefused},
        {"no surface type", ConsDocument(ConsSurface("w", "constructionIdRef=\"c\"", wall)), "IDS_GBXMLBADSURFACETYPE",
         {"Surface “w”"}, ConsRefused},
        {"a surface type in small letters",
         ConsDocument(ConsSurface("w", "surfaceType=\"exteriorwall\" constructionIdRef=\"c\"", wall)),
         "IDS_GBXMLBADSURFACETYPE", {"Surface “w”", "“exteriorwall”"}, ConsRefused},
        {"a surface type with a blank after it",
         ConsDocument(ConsSurface("w", "surfaceType=\"Roof \" constructionIdRef=\"c\"", wall)), "IDS_GBXMLTYPEPADDED",
         {"w", "“Roof ”", "Roof"},
         [](const gbXMLMain &m) {
             // ASSERT returns from the lambda only, but in time to stop the next line from
             // dereferencing null.
             ASSERT_NE(ConsFind(m, "w"), nullptr);
             EXPECT_EQ(ConsFind(m, "w")->surfaceType, 2) << "a roof, not an inside wall";
         }},
        {"an unknown opening type",
         ConsDocument(ConsExteriorWall(wall + ConsWindow(1).replace("FixedWindow", "Skylight"))),
         "IDS_GBXMLBADOPENINGTYPE", {"Surface “w”", "“Skylight”"}, ConsRefused},
        // References.
        {"a construction reference to nothing", ConsDocument(ConsExteriorWall(wall, "constructionIdRef=\"nowhere\"")),
         "IDS_GBXMLREFERENCENOTHING", {"Surface “w”", "constructionIdRef", "“nowhere”", "Construction"}, ConsRefused},
        {"a construction reference to a window type", ConsDocument(ConsExteriorWall(wall, "constructionIdRef=\"wt\"")),
         "IDS_GBXMLREFERENCEOTHERKIND", {"Surface “w”", "constructionIdRef", "“wt”", "WindowType Construction"},
         ConsRefused},
        {"an empty construction reference", ConsDocument(ConsExteriorWall(wall, "constructionIdRef=\"\"")),
         "IDS_GBXMLREFERENCENOTHING", {"Surface “w”", "constructionIdRef", "“”"}, ConsRefused},
        {"a window type reference to nothing",
         ConsDocument(ConsExteriorWall(wall + ConsWindow(1, 0, "windowTypeIdRef=\"nowhere\""))),
         "IDS_GBXMLREFERENCENOTHING", {"Surface “w”", "Opening “o”", "windowTypeIdRef", "“nowhere”", "WindowType"},
         ConsRefused},
        {"a window type reference to a construction",
         ConsDocument(ConsExteriorWall(wall + ConsWindow(1, 0, "windowTypeIdRef=\"c\""))),
         "IDS_GBXMLREFERENCEOTHERKIND", {"Surface “w”", "Opening “o”", "“c”", "Construction WindowType"}, ConsRefused},
        {"a layer reference to nothing",
         ConsDocument(ConsExteriorWall(wall), QString(), QString(library).replace("layerIdRef=\"lw\"", "layerIdRef=\"x\"")),
         "IDS_GBXMLREFERENCENOTHING", {"Surface “w”", "Construction “cw”", "layerIdRef", "“x”", "Layer"}, ConsRefused},
        {"a material reference to nothing",
         ConsDocument(ConsExteriorWall(wall), QString(), QString(library).replace("materialIdRef=\"mw\"", "materialIdRef=\"x\"")),
         "IDS_GBXMLREFERENCENOTHING", {"Surface “w”", "Construction “cw”", "materialIdRef", "“x”", "Material"},
         ConsRefused},
        {"a material reference to a layer",
         ConsDocument(ConsExteriorWall(wall), QString(), QString(library).replace("materialIdRef=\"mw\"", "materialIdRef=\"l\"")),
         "IDS_GBXMLREFERENCEOTHERKIND", {"Surface “w”", "materialIdRef", "“l”", "Layer Material"}, ConsRefused},
        {"two constructions of one id",
         ConsDocument(ConsExteriorWall(wall, "constructionIdRef=\"roof\""), QString(),
                      library + "<Construction id=\"roof\"><Name>Flat</Name></Construction>"
                                "<Construction id=\"roof\"><Name>Pitched</Name></Construction>"),
         "IDS_GBXMLIDREPEATED", {"Construction", "“roof”", "2"},
         [](const gbXMLMain &m) {
             ConsRefused(m);
             // The row's key covers the repeated definition; this second message comes from the
             // reference to it, and is counted here because a row holds just one key.
             EXPECT_EQ(m.Errors.filter("IDS_GBXMLREFERENCEAMBIGUOUS").size(), 1) << "and the surface names it";
         }},
        {"two spaces of one id",
         ConsDocument(ConsExteriorWall(wall), "<Space id=\"r\"><Area>12</Area></Space><Space id=\"r\"><Area>40</Area></Space>"),
         "IDS_GBXMLSPACEREPEATED", {"“r”"},
         [](const gbXMLMain &m) {
             // The size is asserted first because the next line indexes the space.
             ASSERT_EQ(m.Campus.Buildings.at(0).Spaces.size(), 1u);
             // The first of the two wins: 12 m² is kept, neither replaced by 40 nor added to it.
             EXPECT_FLOAT_EQ(m.Campus.Buildings[0].Spaces[0].Area, 12);
         }},
        {"a layer 0 m thick",
         ConsDocument(ConsExteriorWall(wall), QString(), QString(library).replace("<Thickness>0.25</Thickness>", "")),
         "IDS_GBXMLLAYERWITHOUTRESISTANCE", {"cw mw"}, [](const gbXMLMain &m) { EXPECT_NE(ConsFind(m, "w"), nullptr); }},
        // Polygons.
        {"a loop of two points", ConsDocument(ConsExteriorWall(ConsLoop(ConsPoint(0, 0, 0) + ConsPoint(4, 0, 3)))),
         "IDS_GBXMLLOOPTOOFEWPOINTS", {"Surface “w”", "2 2"}, ConsRefused},
        {"a loop of one point four times",
         ConsDocument(ConsExteriorWall(ConsLoop(ConsPoint(1, 0, 1) + ConsPoint(1, 0, 1) + ConsPoint(1, 0, 1) +
                                                ConsPoint(1, 0, 1)))),
         "IDS_GBXMLLOOPTOOFEWPOINTS", {"Surface “w”", "4 1"}, ConsRefused},
        {"a loop of points on one line",
         ConsDocument(ConsExteriorWall(ConsLoop(ConsPoint(0, 0, 0) + ConsPoint(2, 0, 0) + ConsPoint(4, 0, 0) +
                                                ConsPoint(3, 0, 0)))),
         "IDS_GBXMLLOOPNOAREA", {"Surface “w”"}, ConsRefused},
        {"an empty loop", ConsDocument(ConsExteriorWall(ConsLoop(QString()))), "IDS_GBXMLLOOPEMPTY", {"Surface “w”"},
         ConsRefused},
        {"an empty point",
         ConsDocument(ConsExteriorWall(ConsLoop(ConsPoint(0, 0, 0) + ConsPoint(4, 0, 0) + ConsPoint(4, 0, 3) +
                                                "<CartesianPoint/>"))),
         "IDS_GBXMLPOINTWITHOUTXY", {"Surface “w”", "0"}, ConsRefused},
        // Openings.
        {"a window 50 m above its wall", ConsDocument(ConsExteriorWall(wall + ConsWindow(50))), "IDS_GBXMLOPENINGOUTSIDE",
         {"IDS_GBXMLOPENINGLEFTOUT o w"}, ConsOpeningLeftOut},
        {"a window half out of its wall", ConsDocument(ConsExteriorWall(wall + ConsWindow(2.5))),
         "IDS_GBXMLOPENINGOUTSIDE", {"o w", "0.5 1"}, ConsOpeningLeftOut},
        {"a window a metre in front of its wall", ConsDocument(ConsExteriorWall(wall + ConsWindow(1, 1))),
         "IDS_GBXMLOPENINGOFFPLANE", {"o w", "1 0.05"}, ConsOpeningLeftOut},
        {"a window of no area",
         ConsDocument(ConsExteriorWall(wall + "<Opening id=\"o\" openingType=\"FixedWindow\" windowTypeIdRef=\"wt\"/>")),
         "IDS_GBXMLOPENINGNOAREA", {"o w", "0"}, ConsOpeningLeftOut},
        {"a window whose outline is a line",
         ConsDocument(ConsExteriorWall(wall + "<Opening id=\"o\" openingType=\"FixedWindow\" windowTypeIdRef=\"wt\">" +
                                       ConsLoop(ConsPoint(1, 0, 1) + ConsPoint(2, 0, 1) + ConsPoint(3, 0, 1)) +
                                       "</Opening>")),
         "IDS_GBXMLLOOPNOAREA", {"o w"}, ConsOpeningLeftOut},
        // Units and sizes.
        {"a room 2.8 km high in kilometres",
         ConsDocument(ConsExteriorWall(ConsWallLoop(4, 2.8)), QString(), library, "Kilometers", ConsNorthWallLoop(4, 2.8)),
         "IDS_GBXMLSPACETOOHIGH", {"Space “r”", "Room.Height = 2800"},
         [](const gbXMLMain &m) { EXPECT_TRUE(m.Campus.Buildings.at(0).Spaces.empty()); }},
        {"a room 2.8 miles high", ConsDocument(ConsExteriorWall(ConsWallLoop(4, 2.8)), QString(), library, "Miles",
                                               ConsNorthWallLoop(4, 2.8)),
         "IDS_GBXMLSPACETOOHIGH", {"Space “r”", "Room.Height = 4506"},
         [](const gbXMLMain &m) { EXPECT_TRUE(m.Campus.Buildings.at(0).Spaces.empty()); }},
        {"a space of a square kilometre on a floor of 12 m²",
         ConsDocument(ConsExteriorWall(wall) + floor12, "<Space id=\"r\"><Area>1e6</Area></Space>"),
         "IDS_GBXMLSPACEAREADIFFERS", {"r 1E6 12"},
         [](const gbXMLMain &m) { EXPECT_FLOAT_EQ(m.Campus.Buildings.at(0).Spaces.at(0).Area, 1e6f); }},
        {"a space of 30 m² on a floor of 12 m²",
         ConsDocument(ConsExteriorWall(wall) + floor12, "<Space id=\"r\"><Area>30</Area></Space>"),
         "IDS_GBXMLSPACEAREADIFFERS", {"r 30 12 15"}, [](const gbXMLMain &) {}},
    };
    for (const Case &c : cases) {
        // Puts the row's name into every failure below, including those raised in the shared
        // helpers, whose own line numbers don't tell the cases apart.
        SCOPED_TRACE(c.What);
        // A new reader for each row, so that no message or element of one document can reach the
        // next.
        gbXMLMain m;
        try {
            m.ReadDocument(c.Xml);
        } catch (const Exception &e) {
            // The faults in the table are meant to be reported in Errors while reading goes on, so
            // an exception fails the row; the remaining rows still run.
            ADD_FAILURE() << e.Message().toStdString();
            continue;
        }
        // The full list is printed when the count is wrong, which shows what was reported in place
        // of the expected message.
        const QString all = m.Errors.join(QLatin1Char('\n'));
        // The filter matches part of a line, so a reason nested in another message is found too: a
        // window outside its wall gives one line that starts with the left-out key and carries the
        // reason's key behind it.
        const QStringList mine = m.Errors.filter(QLatin1String(c.Key));
        // One exactly: a fault that is reported twice fails as much as one that is missed.
        // Messages under other keys don't count against the row.
        EXPECT_EQ(mine.size(), 1) << all.toStdString();
        c.Taken(m);
        // Without this, mine[0] below would read from an empty list whenever the message is
        // missing.
        if (mine.size() != 1)
            continue;
        // Each part is sought on its own, so the order is checked only inside a part: "o w"
        // demands the opening before the wall, two separate parts demand nothing of the kind.
        for (const QString &part : c.Named)
            EXPECT_TRUE(mine[0].contains(part)) << part.toStdString() << " in " << mine[0].toStdString();
    }
}

// Within the tolerances and in every unit the schema names, the same file
// reads without a word and at its size.
TEST(gbXMLConsistency, AFileThatHoldsTogetherReadsSilentlyInEveryUnit)
{
    // PerMetre is how many of the unit make one metre, so a length in metres is multiplied by it:
    // 4 m becomes 4000 in millimetres and about 13.12 in feet.
    const struct {
        const char *Unit;
        double PerMetre;
    } units[] = {{"Kilometers", 0.001}, {"Meters", 1},          {"Centimeters", 100}, {"Millimeters", 1000},
                 {"Miles", 1 / 1609.344}, {"Yards", 1 / 0.9144}, {"Feet", 1 / 0.3048}, {"Inches", 1 / 0.0254}};
    for (const auto &u : units) {
        SCOPED_TRACE(u.Unit);
        const double k = u.PerMetre;
        // The geometry below is written in metres and scaled here, which lets the expected areas
        // stay the same for all units.
        const auto point = [k](double x, double y, double z) { return ConsPoint(x * k, y * k, z * k); };
        const QString wall = ConsLoop(point(0, 0, 0) + point(4, 0, 0) + point(4, 0, 3) + point(0, 0, 3));
        const QString northWall = ConsLoop(point(4, 3, 0) + point(0, 3, 0) + point(0, 3, 3) + point(4, 3, 3));
        // The window covers x from 1 to 2 and z from 1 to 2, well inside the 4 m x 3 m wall, so no
        // rounding of the scaled coordinates can push it over an edge.
        const QString window = QStringLiteral("<Opening id=\"o\" openingType=\"FixedWindow\" windowTypeIdRef=\"wt\">") +
                               ConsLoop(point(1, 0, 1) + point(2, 0, 1) + point(2, 0, 2) + point(1, 0, 2)) +
                               QStringLiteral("</Opening>");
        const QString floor = ConsSurface(QStringLiteral("f"),
                                          QStringLiteral("surfaceType=\"SlabOnGrade\" constructionIdRef=\"c\""),
                                          ConsLoop(point(0, 0, 0) + point(4, 0, 0) + point(4, 3, 0) + point(0, 3, 0)));
        gbXMLMain m;
        // The declared 10 m² against the floor's 12 lies within the tolerance.
        m.ReadDocument(ConsDocument(ConsExteriorWall(wall + window) + floor, "<Space id=\"r\"><Area>10</Area></Space>",
                                    QString::fromUtf8(ConsLibrary), QString::fromLatin1(u.Unit), northWall));
        // Any message at all fails, not just those of one key, and the list is printed to show
        // which unit upset which check.
        EXPECT_TRUE(m.Errors.isEmpty()) << m.Errors.join('\n').toStdString();
        const gbXMLSurface *w = ConsFind(m, "w");
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->Openings.size(), 1u);
        // The areas must come back in square metres whatever the unit; 1e-3 leaves room for the
        // rounding in the written coordinates and in the conversion.
        EXPECT_NEAR(w->Openings[0].Area, 1, 1e-3);
        // The wall's area is net of its opening: 4 x 3 = 12 m², less the window's 1 m², leaves 11.
        EXPECT_NEAR(w->Area, 11, 1e-3);
        // The space must survive too. A length unit that was misread would show here or in the
        // areas, as a room thousands of metres high is refused.
        ASSERT_EQ(m.Campus.Buildings.at(0).Spaces.size(), 1u);
    }
}
