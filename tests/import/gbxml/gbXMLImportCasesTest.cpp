// What a gbXML file makes, held against the file itself: the U of
// structures whose materials give their thermal resistance alone is EN ISO
// 6946's, and what the file says against itself (a stated U, area or volume
// its layers or geometry contradict, a surface without a place, a copy, a
// shade or a floor where it cannot be, rooms in one place) is named, and
// what is taken into the project is what the names say.

#include "import/gbxml/gbXMLMain.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "model/fabric/Panel.h"
#include "model/rooms/Boundary.h"
#include "model/rooms/Room.h"
#include "storage/DataModuleForm.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

QString CasesFixture(const char *name)
{
    return QStringLiteral(KV_TEST_DATA "/gbxml/") + QString::fromLatin1(name);
}

QString CasesText(const char *name)
{
    QFile file(CasesFixture(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// EN ISO 6946, Table 7: the surface resistances by the direction of the
// heat flow; an inside structure has the inside resistance on both sides.
struct SurfaceResistances {
    double Rsi, Rse;
};
constexpr SurfaceResistances Horizontal{0.13, 0.04}, Upward{0.10, 0.04}, Downward{0.17, 0.04},
    InsideHorizontal{0.13, 0.13}, InsideUpward{0.10, 0.10};

// One material of a construction as the file gives it: a thickness and a
// conductivity, or its resistance alone.
struct Term {
    double Thickness = 0, Conductivity = 0, R = 0;
    double Resistance() const { return Thickness > 0 && Conductivity > 0 ? Thickness / Conductivity : R; }
};
Term ByConductivity(double d, double lambda) { return {d, lambda, 0}; }
Term ByThicknessAndR(double d, double r) { return {d, 0, r}; }
Term ByR(double r) { return {0, 0, r}; }

// R_si + sum of d/lambda + sum of R + R_se.
double IsoU(const SurfaceResistances &s, const std::vector<Term> &terms)
{
    double r = s.Rsi + s.Rse;
    for (const Term &t : terms)
        r += t.Resistance();
    return 1 / r;
}

// The project the imports go into.
struct CasesProject {
    CasesProject() : project(dir.path() + QLatin1Char('/'), QStringLiteral("cases.kxp"), true, ContainerKind::Project) {}

    QTemporaryDir dir;
    TDataModuleForm project;

    QList<Reference> Items(qint16 type) const
    {
        QList<Reference> list;
        project.ListItems(type, list);
        return list;
    }

    // The boundaries of the room of that name.
    std::vector<Boundary> Boundaries(const QString &name)
    {
        for (const Reference &r : Items(ItemCode::Room)) {
            if (r.Name != name || !project.FindItem(ItemCode::Room, r.GroupID, r.Name))
                continue;
            Room room;
            room.SetNameAndID(r.Name, r.ID);
            EXPECT_TRUE(room.LoadFromRecord(project));
            return room.Boundaries;
        }
        ADD_FAILURE() << "no room " << name.toStdString();
        return {};
    }
};

// The surfaces of room A of the fixture, by the id of the surface.
const char *const RoomA = "Room A [A]";

double Area(const Boundary &b)
{
    return double(b.NumOf) * double(b.x) * double(b.y) - double(b.MinA);
}

const Boundary *Find(const std::vector<Boundary> &boundaries, const char *id)
{
    for (const Boundary &b : boundaries)
        if (b.ZEZI == QLatin1String(id))
            return &b;
    return nullptr;
}

// A surface of the fixture written again: from the line that opens it to the
// line that closes it.
QString SurfaceText(const QString &file, const QString &id)
{
    const qsizetype from = file.indexOf(QStringLiteral("  <Surface id=\"%1\"").arg(id));
    const qsizetype to = file.indexOf(QStringLiteral("</Surface>\n"), from) + 11;
    return from < 0 ? QString() : file.mid(from, to - from);
}

} // namespace

// Each construction's structure, as the import builds it, has EN ISO 6946's
// U: its materials given by their resistance alone are layers of that
// resistance (the fixture's, and those of the public single-family example,
// 9 of whose 21 materials are so given). Before, an R-only material added
// nothing: the wool wall came in at 1.493 W/m2K, the roof of one R layer at
// 7.143, the single-family R-13 wall at 1.701.
TEST(gbXMLImportCases, StructuresOfResistanceLayersHaveTheUOfENISO6946)
{
    ScopedProgramState state;
    ScriptedPrompts prompts;
    ASSERT_TRUE(SelectEnglishUserInterface(true));
    const struct {
        const char *What, *File, *Construction;
        int Kind;
        SurfaceResistances Surfaces;
        std::vector<Term> Terms;
    } cases[] = {
        {"one wool layer by R 2.5", "one-room-r-values.xml", "C-WOOL", 1, Horizontal,
         {ByConductivity(0.3, 0.6), ByR(2.5)}},
        {"every layer by R", "one-room-r-values.xml", "C-ALLR", 1, Horizontal,
         {ByR(0.0105666172383794), ByR(1.62549795183736)}},
        {"a layer of a thickness and an R", "one-room-r-values.xml", "C-DR", 1, Horizontal,
         {ByThicknessAndR(0.05, 1.25)}},
        // Its R of 1 disagrees with its d/lambda: d/lambda is kept.
        {"an R beside a d/lambda", "one-room-r-values.xml", "C-DISAGREE", 1, Horizontal,
         {ByConductivity(0.25, 0.3)}},
        {"a roof of one R 3.86 layer", "one-room-r-values.xml", "C-ROOF", 2, Upward, {ByR(3.86)}},
        {"the R-30 floor over open air", "one-room-r-values.xml", "C-FLOOR", 4, Downward,
         {ByConductivity(0.01905, 0.1154400034228), ByR(2.58529901765682), ByConductivity(0.09013, 0.0432683671),
          ByR(0.366309397597151)}},
        {"the single-family R-13 wall", "gbXMLStandard_Single_Family_Residential_2016.xml", "construction-70", 1,
         Horizontal,
         {ByConductivity(0.01777, 0.1154400034228), ByR(0.0105666172383794), ByConductivity(0.01905, 0.1154400034228),
          ByR(1.62549795183736), ByConductivity(0.01588, 0.1602660317384)}},
        {"the single-family R-15+5 wall", "gbXMLStandard_Single_Family_Residential_2016.xml", "construction-267", 1,
         Horizontal,
         {ByR(0.0299387488420749), ByConductivity(0.0254, 0.721), ByR(0.0105666172383794), ByR(2.0974735218183),
          ByConductivity(0.03176, 0.03461469368), ByConductivity(0.01588, 0.1602660317384)}},
        {"the single-family R-30 floor", "gbXMLStandard_Single_Family_Residential_2016.xml", "construction-43", 3,
         InsideUpward,
         {ByConductivity(0.01905, 0.1154400034228), ByR(2.58529901765682), ByConductivity(0.09013, 0.0432683671),
          ByR(0.366309397597151)}},
        {"the single-family interior wall with an air space", "gbXMLStandard_Single_Family_Residential_2016.xml",
         "construction-31", 0, InsideHorizontal,
         {ByConductivity(0.01588, 0.1602660317384), ByR(0.10918837812992), ByConductivity(0.01588, 0.1602660317384)}},
    };
    CasesProject where;
    where.project.BeginSession(QStringLiteral("import"));
    std::map<std::string, gbXMLMain> models;
    gbXMLStructureCache cache;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        gbXMLMain &model = models[c.File];
        if (!model.Context.Project) {
            model.ReadFile(CasesFixture(c.File));
            model.Context = {&where.project, nullptr, nullptr};
        }
        const Panel *structure = model.GetConstructionStructure(QString::fromLatin1(c.Construction), c.Kind, cache);
        ASSERT_NE(structure, nullptr);
        const double iso = IsoU(c.Surfaces, c.Terms);
        EXPECT_NEAR(structure->kFromLayers, iso, 0.001 * iso);
        // The U the boundaries take: EN ISO 6946's to the thousandth.
        EXPECT_NEAR(structure->k, iso, 0.0005 + 1e-6);
        // A material given by its resistance alone is a layer of it.
        ASSERT_EQ(structure->Layers.size(), c.Terms.size());
        for (size_t i = 0; i < c.Terms.size(); ++i)
            if (c.Terms[i].Thickness == 0) {
                EXPECT_FLOAT_EQ(structure->Layers[i].Thickness, 0) << i;
                EXPECT_FLOAT_EQ(structure->Layers[i].ThermalRes, float(c.Terms[i].R)) << i;
            }
    }
    where.project.EndSession();
    // The fixture says one thing against itself: the block's R beside its
    // d/lambda. Its materials given by their resistance are no fault.
    const gbXMLMain &fixture = models["one-room-r-values.xml"];
    ASSERT_EQ(fixture.Errors.size(), 1) << fixture.Errors.join('\n').toStdString();
    EXPECT_EQ(fixture.Errors[0], "The thermal resistance the material M-BLOCK gives (1 m²K/W) differs by more than 5 % "
                                 "from the one its thickness (0.25 m) and conductivity (0.3 W/mK) give (0.8333 m²K/W); "
                                 "its layer takes the thickness and the conductivity, check it");
    const gbXMLMain &family = models["gbXMLStandard_Single_Family_Residential_2016.xml"];
    EXPECT_TRUE(family.Errors.filter("thermal resistance").isEmpty()) << family.Errors.join('\n').toStdString();
    EXPECT_TRUE(family.Errors.filter("adds nothing").isEmpty()) << family.Errors.join('\n').toStdString();
}

// The one-room fixture changed as the hostile files changed the public
// examples: each change is named once where the file is read (what the
// server's reply and the wizard's last page list), and the project gets what
// the name says. Before, each came in without a word: the stated U-values,
// areas and volumes were not compared, a surface without geometry fell out,
// 3,000 copies of a wall gave 36,024 m2 of it, a shade in a wall's place
// became a default inside wall, a standing slab 12 m2 of floor on the
// ground, a file without a Campus an empty import.
TEST(gbXMLImportCases, WhatAFileSaysAgainstItselfIsNamed)
{
    ScopedProgramState state;
    ScriptedPrompts prompts;
    ASSERT_TRUE(SelectEnglishUserInterface(true));
    const QString base = CasesText("one-room-r-values.xml");
    ASSERT_FALSE(base.isEmpty());
    const QString wool = QStringLiteral("<Name>Brick and wool by R</Name>");
    const auto statedU = [&](const QString &values) {
        return QString(base).replace(wool, wool + values);
    };
    const auto uValue = [](const char *u) {
        return QStringLiteral("<U-value unit=\"WPerSquareMeterK\">%1</U-value>").arg(QLatin1String(u));
    };
    const QString south = SurfaceText(base, QStringLiteral("A-S"));
    ASSERT_FALSE(south.isEmpty());
    const auto withSurfaces = [&](const QString &surfaces) {
        return QString(base).replace(QStringLiteral("</Campus>"), surfaces + QStringLiteral("</Campus>"));
    };
    const auto withType = [&](const char *id, const char *type) {
        return QString(base).replace(QStringLiteral("<Surface id=\"%1\" surfaceType=\"ExteriorWall\"").arg(QLatin1String(id)),
                                     QStringLiteral("<Surface id=\"%1\" surfaceType=\"%2\"")
                                         .arg(QLatin1String(id), QLatin1String(type)));
    };
    // Room B in A's place: every surface of A again, naming B.
    const QString roomB = [&] {
        QString text = QString(base).replace(QStringLiteral("</Building>"),
                                             QStringLiteral("  <Space id=\"B\"><Name>Room B</Name><Area>12</Area>"
                                                            "<Volume>36</Volume></Space>\n </Building>"));
        QString copies;
        for (const char *id : {"A-S", "A-E", "A-N", "A-W", "A-F", "A-R"})
            copies += SurfaceText(base, QLatin1String(id))
                          .replace(QStringLiteral("\"A-"), QStringLiteral("\"B-"))
                          .replace(QStringLiteral(">A-"), QStringLiteral(">B-"))
                          .replace(QStringLiteral("spaceIdRef=\"A\""), QStringLiteral("spaceIdRef=\"B\""));
        return text.replace(QStringLiteral("</Campus>"), copies + QStringLiteral("</Campus>"));
    }();
    const auto boundaries = [](int n) {
        return [n](const std::vector<Boundary> &room) { EXPECT_EQ(int(room.size()), n); };
    };
    struct Case {
        const char *What;
        QString Xml;
        QString Named;                                           // the one problem, by its words
        std::function<void(const std::vector<Boundary> &)> Room; // room A as imported
        QString Refused = QString();                             // the import refused, why
    };
    const Case cases[] = {
        // Stated U-values against the layers' 0.3155 W/m2K.
        {"a stated U of 0.1", statedU(uValue("0.1")),
         "The U-value the construction C-WOOL states (0.100 W/m²K) differs by more than 5 % from the one its layers "
         "give as a surface of the type ExteriorWall (0.315 W/m²K)",
         [](const std::vector<Boundary> &room) {
             ASSERT_NE(Find(room, "A-S"), nullptr);
             EXPECT_FLOAT_EQ(Find(room, "A-S")->U, 0.315f);
         }},
        {"a stated U of 3.0", statedU(uValue("3.0")), "The U-value the construction C-WOOL states (3.000 W/m²K)",
         boundaries(6)},
        {"a stated U of 0", statedU(uValue("0")), "The U-value the construction C-WOOL states (0.000 W/m²K)",
         boundaries(6)},
        {"a U stated twice, 0.3 and 2.0", statedU(uValue("0.3") + uValue("2.0")),
         "The U-value the construction C-WOOL states (2.000 W/m²K)", boundaries(6)},
        {"a stated U within 5 %", statedU(uValue("0.32")), QString(), boundaries(6)},
        // Surfaces that leave the model or would enter it without a word.
        {"a surface with neither a PolyLoop nor a rectangle",
         QString(base).replace(SurfaceText(base, QStringLiteral("A-E")),
                               QString(SurfaceText(base, QStringLiteral("A-E")))
                                   .remove(QRegularExpression(QStringLiteral("<PlanarGeometry>.*</PlanarGeometry>")))),
         "An element of the gbXML file is not imported: Surface “A-E”: it has neither an outline (PolyLoop) nor a "
         "rectangle with an area",
         [](const std::vector<Boundary> &room) {
             EXPECT_EQ(room.size(), 5u);
             EXPECT_EQ(Find(room, "A-E"), nullptr);
         }},
        {"3,000 copies of one wall under new ids",
         withSurfaces([&] {
             QString copies;
             for (int i = 1; i < 3000; ++i)
                 copies += QString(south).replace(QStringLiteral("\"A-S\""), QStringLiteral("\"A-S-%1\"").arg(i));
             return copies;
         }()),
         "The surface A-S-1 lies where the surface A-S does, between the same spaces; it is taken once … and 2998 "
         "more surfaces in its place",
         [](const std::vector<Boundary> &room) {
             // 12 + 9 + 12 + 9 m2 of outside wall, not 36,024.
             double walls = 0;
             for (const Boundary &b : room)
                 walls += b.Type.GetType() == 0 ? Area(b) : 0;
             EXPECT_NEAR(walls, 42, 1e-3);
             EXPECT_EQ(room.size(), 6u);
         }},
        {"a polygon 2 m off its plane",
         QString(base).replace(SurfaceText(base, QStringLiteral("A-W")),
                               QString(SurfaceText(base, QStringLiteral("A-W")))
                                   .replace(QStringLiteral("<Coordinate>0</Coordinate><Coordinate>0</Coordinate>"
                                                           "<Coordinate>3</Coordinate>"),
                                            QStringLiteral("<Coordinate>2</Coordinate><Coordinate>0</Coordinate>"
                                                           "<Coordinate>3</Coordinate>"))),
         "Surface “A-W”: a point of its polygon lies", boundaries(5)},
        {"a Shade in a wall's place", withType("A-N", "Shade"),
         "The shade A-N names the space A: a shade bounds no room, so it is not taken as a boundary of it",
         [](const std::vector<Boundary> &room) {
             EXPECT_EQ(room.size(), 5u);
             EXPECT_EQ(Find(room, "A-N"), nullptr);
             for (const Boundary &b : room)
                 EXPECT_FALSE(b.Type.IsInternal()) << b.ZEZI.toStdString();
         }},
        {"a standing SlabOnGrade", withType("A-N", "SlabOnGrade"),
         "Surface “A-N”: its type SlabOnGrade does not fit where it lies, at 90° to the horizontal",
         [](const std::vector<Boundary> &room) {
             EXPECT_EQ(room.size(), 5u);
             for (const Boundary &b : room)
                 EXPECT_FALSE(b.Type.IsEarthContact()) << b.ZEZI.toStdString();
         }},
        // Stated sizes against the geometry's 12 m2 and 36 m3.
        {"a stated area of 0", QString(base).replace(QStringLiteral("<Area>12</Area>"), QStringLiteral("<Area>0</Area>")),
         "The declared area of the space A (0 m²) differs from the floor its geometry gives (12 m²)", boundaries(6)},
        {"a stated volume of 3,600 m3",
         QString(base).replace(QStringLiteral("<Volume>36</Volume>"), QStringLiteral("<Volume>3600</Volume>")),
         "The declared volume of the space A (3600 m³) differs from the one its geometry gives (36 m³)",
         boundaries(6)},
        {"a stated volume of 36 cubic feet",
         QString(base).replace(QStringLiteral("volumeUnit=\"CubicMeters\""), QStringLiteral("volumeUnit=\"CubicFeet\"")),
         "The declared volume of the space A (1.01941 m³) differs from the one its geometry gives (36 m³)",
         boundaries(6)},
        // Rooms in one place.
        {"a room in another's place", roomB,
         "The surface A-S of the space A and the surface B-S of the space B lie in one place (12 m² in common): the "
         "rooms overlap or one lies inside the other; both are taken as written, check the file … and 5 more "
         "surfaces of these rooms in one place",
         boundaries(6)},
        {"a space without surfaces",
         QString(base).replace(QStringLiteral("</Building>"), QStringLiteral("<Space id=\"E\"><Name>Room E</Name></Space></Building>")),
         "The space E has no surfaces; its room is made without boundaries", boundaries(6)},
        {"a file without a Campus",
         QString(base).remove(QRegularExpression(QStringLiteral("<Campus .*</Campus>"),
                                                 QRegularExpression::DotMatchesEverythingOption)),
         QString(), nullptr, "The gbXML file has no Campus element: it holds no building, space or surface to import"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        gbXMLMain model;
        ASSERT_NO_THROW(model.ReadDocument(c.Xml.toUtf8(), QStringLiteral("case.xml")));
        // The block's R beside its d/lambda is the fixture's own.
        QStringList named = model.Errors;
        named.removeIf([](const QString &e) { return e.contains(QStringLiteral("material M-BLOCK")); });
        if (c.Named.isEmpty()) {
            EXPECT_TRUE(named.isEmpty()) << named.join('\n').toStdString();
        } else {
            EXPECT_EQ(named.size(), 1) << named.join('\n').toStdString();
            EXPECT_EQ(named.filter(c.Named).size(), 1) << named.join('\n').toStdString();
        }
        CasesProject where;
        model.Context = {&where.project, nullptr, nullptr};
        if (!c.Refused.isEmpty()) {
            try {
                model.ImportIntoProject();
                ADD_FAILURE() << "imported";
            } catch (const Exception &e) {
                EXPECT_EQ(e.Message(), c.Refused);
            }
            EXPECT_TRUE(where.Items(ItemCode::Building).isEmpty());
            EXPECT_TRUE(where.Items(ItemCode::Room).isEmpty());
            continue;
        }
        if (!model.ImportIntoProject()) {
            ADD_FAILURE() << "not imported: " << model.Errors.join('\n').toStdString();
            continue;
        }
        c.Room(where.Boundaries(QString::fromLatin1(RoomA)));
    }
}
