// The written Agros2D scripts solved: the problem each script defines is
// solved by the conduction solver of the tests, and the script's own Psi
// (its heat flow over its temperature difference less its sum of U times
// length) is compared with Psi by EN ISO 10211's definition, the flanking
// U values worked out here by hand after EN ISO 6946.

#include "ScriptSolver.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "model/fabric/thermalbridge/AgrosScript.h"
#include "model/fabric/thermalbridge/GridModel.h"
#include "model/fabric/thermalbridge/typed/AgrosModel.h"
#include "platform/Xml.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ScriptSolverTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
    QTemporaryDir m_dir;

    // The messages in English, as a user reads them.
    void SetUp() override
    {
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadFile(QStringLiteral(KV_RESOURCES "/languages/English.xml")));
        TLanguage english;
        ASSERT_TRUE(english.ReadXML(doc.DocumentElement()));
        english.UserInterface = true;
        Languages().AddLanguage(english);
        Languages().SelectLanguage(QStringLiteral("English"));
    }

    // The script the model writes, read back from its file.
    QByteArray GridScript(const TGridModel &model)
    {
        const QString file = m_dir.filePath(QStringLiteral("grid.py"));
        model.WriteAgrosScript(file);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QByteArray TypedScript(const TAgrosModel &model)
    {
        const QString file = m_dir.filePath(QStringLiteral("typed.py"));
        model.WriteAgrosScript(file);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

TScriptSolution Solve(const QByteArray &script)
{
    const TScriptProblem problem = ParseAgrosScript(script);
    TScriptSolution s = SolveAgrosScript(problem);
    EXPECT_TRUE(s.Failure.isEmpty()) << s.Failure.toStdString();
    return s;
}

// EN ISO 6946: U from the surface resistances and the layers (m, W/mK).
double HandU(double rsi, double rse, std::initializer_list<std::pair<double, double>> layers)
{
    double r = rsi + rse;
    for (const auto &[d, lambda] : layers)
        r += d / lambda;
    return 1 / r;
}

// The Psi checks: the script's own formula on the solution against EN ISO
// 10211's L2D - sum U l, within 2 % or 0.002 W/mK.
void ExpectPsiAgrees(const TScriptSolution &s, double sumUl)
{
    const double psi = s.L2 - sumUl;
    EXPECT_NEAR(s.Psi, psi, std::max(0.002, 0.02 * std::fabs(psi))) << "L2D " << s.L2;
    // The heat through the inside and through the outside faces agree.
    EXPECT_NEAR(s.Qi, s.Qe, 0.002 * s.Qi);
}

// EN ISO 10211 Annex C case 2 entered as a grid model: grid lines x 0, 1.5,
// 15, 500 mm and y 0, 6, 11, 12.5, 46, 47.5 mm (y from the outside face
// downwards).
TGridModel Case2()
{
    TGridModel m;
    m.xDistances = {0.15f, 1.35f, 48.5f};
    m.yDistances = {0.6f, 0.5f, 0.15f, 3.35f, 0.15f};
    const auto area = [&](const char *name, float lambda, std::vector<TGMPoint> polygon) {
        m.Areas.emplace_back(QString::fromUtf8(name), QStringLiteral("c1"), lambda, polygon, m.Points);
    };
    area("Beton", 1.15f, {{0, 0}, {3, 0}, {3, 1}, {0, 1}});
    area("Fa", 0.12f, {{0, 1}, {2, 1}, {2, 2}, {0, 2}});
    area("Szigetelés", 0.029f, {{2, 1}, {3, 1}, {3, 2}, {2, 2}});
    area("Szigetelés", 0.029f, {{2, 2}, {3, 2}, {3, 4}, {1, 4}, {1, 3}, {2, 3}});
    area("Alumínium", 230.0f, {{0, 2}, {2, 2}, {2, 3}, {1, 3}, {1, 4}, {3, 4}, {3, 5}, {0, 5}});
    m.InsertPointsOnAreaSides();
    m.BorderConditions.emplace_back(QStringLiteral("kulso"), GMBorderKind::Outside, 0.0f, float(1 / 0.06),
                                    std::vector<TGMPoint>{{0, 0}, {3, 0}});
    m.BorderConditions.emplace_back(QStringLiteral("belso"), GMBorderKind::Inside, 20.0f, float(1 / 0.11),
                                    std::vector<TGMPoint>{{3, 5}, {0, 5}});
    // As the editor's rebuild does it: the outer edges, their conditions
    // and the U sections.
    m.Rebuild(false);
    EXPECT_TRUE(m.Calculate());
    return m;
}

// A 10 cm EPS + 30 cm brick wall, 2.3 m of it, with a 30 cm pillar of
// reinforced concrete (2.3 W/mK, EN ISO 10456) in the brick layer, flush
// with the inner face, in its middle; surface coefficients 8 and 25 W/m2K.
TGridModel FlushPillar()
{
    TGridModel m;
    m.xDistances = {10, 30};
    m.yDistances = {100, 30, 100};
    const auto area = [&](const char *name, float lambda, std::vector<TGMPoint> polygon) {
        m.Areas.emplace_back(QString::fromUtf8(name), QStringLiteral("c1"), lambda, polygon, m.Points);
    };
    area("EPS", 0.04f, {{0, 0}, {1, 0}, {1, 3}, {0, 3}});
    area("Tégla", 0.5f, {{1, 0}, {2, 0}, {2, 1}, {1, 1}});
    area("Vasbeton", 2.3f, {{1, 1}, {2, 1}, {2, 2}, {1, 2}});
    area("Tégla", 0.5f, {{1, 2}, {2, 2}, {2, 3}, {1, 3}});
    m.InsertPointsOnAreaSides();
    m.BorderConditions.emplace_back(QStringLiteral("kulso"), GMBorderKind::Outside, -15.0f, 25.0f,
                                    std::vector<TGMPoint>{{0, 3}, {0, 0}});
    m.BorderConditions.emplace_back(QStringLiteral("belso"), GMBorderKind::Inside, 20.0f, 8.0f,
                                    std::vector<TGMPoint>{{2, 0}, {2, 3}});
    m.Rebuild(false);
    EXPECT_TRUE(m.Calculate());
    return m;
}

double SectionsSum(const TGridModel &m)
{
    double sum = 0;
    for (const TGMU &u : m.UValues)
        sum += double(u.Length) * double(u.UValue);
    return sum;
}

double SectionsLength(const TGridModel &m)
{
    double sum = 0;
    for (const TGMU &u : m.UValues)
        sum += double(u.Length);
    return sum;
}

TAgrosLayer SolverLayer(const char *name, float thickness, float conductivity)
{
    TAgrosLayer layer(QString::fromUtf8(name), conductivity, AgrosRGB(1, 2, 3));
    layer.Thickness = thickness;
    return layer;
}

TAgrosPanel SolverPanel(std::vector<TAgrosLayer> layers, float offset = 0)
{
    TAgrosPanel panel;
    panel.InsideAlpha = 8;
    panel.OutsideAlpha = 25;
    panel.Offset = offset;
    panel.Layers = std::move(layers);
    return panel;
}

// The 10 cm EPS + 30 cm brick wall of the typed models: U by hand.
TAgrosPanel Wall()
{
    return SolverPanel({SolverLayer("EPS", 10, 0.04f), SolverLayer("Tégla", 30, 0.5f)});
}
const double WallU = HandU(1 / 8.0, 1 / 25.0, {{0.10, 0.04}, {0.30, 0.5}});

} // namespace

TEST_F(ScriptSolverTest, IsoCase2AsAGridModel)
{
    const TGridModel m = Case2();
    // The one flanking element is the layered part, along the whole inside
    // face; the cut through the wood and the aluminium web at x = 0 runs
    // through the junction itself and makes no section, which a note says.
    const double u = HandU(0.11, 0.06, {{0.006, 1.15}, {0.040, 0.029}, {0.0015, 230}});
    ASSERT_EQ(m.UValues.size(), 1u);
    EXPECT_NEAR(m.UValues[0].Length, 0.5, 1e-6);
    EXPECT_NEAR(m.UValues[0].UValue, u, 2e-4);
    ASSERT_EQ(m.USectionNotes.size(), 1);
    EXPECT_TRUE(m.USectionNotes[0].contains(QStringLiteral("makes no U section"))) << m.USectionNotes[0].toStdString();
    EXPECT_TRUE(m.USectionNotes[0].contains(QStringLiteral("x 0.0000, y -0.0475"))) << m.USectionNotes[0].toStdString();

    const TScriptSolution s = Solve(GridScript(m));
    // The standard's heat flow and temperatures (y downwards in the
    // standard, upwards in the script).
    EXPECT_NEAR(s.Qi, 9.5, 0.095);
    EXPECT_NEAR(s.Qe, 9.5, 0.095);
    const struct {
        const char *Point;
        double X, Y, T;
    } points[] = {{"A", 0, 0, 7.1},     {"B", 500, 0, 0.8},  {"C", 0, 6, 7.9},
                  {"D", 15, 6, 6.3},    {"E", 500, 6, 0.8},  {"F", 0, 11, 16.4},
                  {"G", 15, 11, 16.3},  {"H", 0, 47.5, 16.8}, {"I", 500, 47.5, 18.3}};
    for (const auto &p : points)
        EXPECT_NEAR(s.TemperatureAt(p.X * 0.001, -p.Y * 0.001), p.T, 0.1) << p.Point;
    ExpectPsiAgrees(s, u * 0.5);
    EXPECT_NEAR(s.Psi, 0.153, 0.003);
}

TEST_F(ScriptSolverTest, FlushPillarInAGridModelCountsTheWholeInsideFace)
{
    const TGridModel m = FlushPillar();
    const double u = HandU(0.125, 0.04, {{0.10, 0.04}, {0.30, 0.5}});
    // 1.0 + 0.3 + 1.0 m, each once, with the wall's U: the pillar's face
    // belongs to the wall whose two cuts bracket it.
    EXPECT_NEAR(SectionsLength(m), 2.3, 1e-5);
    EXPECT_NEAR(SectionsSum(m), 2.3 * u, 2e-4);
    EXPECT_NEAR(SectionsSum(m), 0.7044, 2e-4);
    EXPECT_TRUE(m.USectionNotes.isEmpty()) << m.USectionNotes.join(QLatin1Char('\n')).toStdString();
    const TScriptSolution s = Solve(GridScript(m));
    ExpectPsiAgrees(s, 2.3 * u);
    // The independent check's 0.022 W/mK; the two 1 m stretches alone (the
    // sections' old lengths) would have made it 0.114.
    EXPECT_NEAR(s.Psi, 0.022, 0.002);
    EXPECT_NEAR(s.L2 - 2.0 * u, 0.114, 0.002);
}

TEST_F(ScriptSolverTest, TypedOuterCornerAgainstHandValues)
{
    TAgrosModel m;
    m.Type = TAgrosModel::OuterCorner;
    m.Panels[0] = Wall();
    const TScriptSolution s = Solve(TypedScript(m));
    // Each arm's inside face is the free length max(100, 3 x 40) = 120 cm.
    const TScriptProblem p = ParseAgrosScript(TypedScript(m));
    EXPECT_NEAR(p.SumAU, 2 * 1.2 * WallU, 2e-4);
    ExpectPsiAgrees(s, 2 * 1.2 * WallU);
    // Far from the corner the wall is one-dimensional: the inner surface
    // temperature by hand.
    const double surface = 20 - 35 * WallU / 8;
    EXPECT_NEAR(s.TemperatureAt(0.4, -1.6), surface, 0.02);
    // A corner measured on the inside loses more than its two walls do.
    EXPECT_GT(s.Psi, 0.0);
}

TEST_F(ScriptSolverTest, TypedWallSlabAgainstHandValues)
{
    TAgrosModel m;
    m.Type = TAgrosModel::WallSlab;
    m.Panels[0] = Wall();
    m.Panels[1] = SolverPanel({SolverLayer("EPS", 20, 0.04f), SolverLayer("Beton", 20, 1.55f)});
    const double slabU = HandU(1 / 8.0, 1 / 25.0, {{0.20, 0.04}, {0.20, 1.55}});
    // The slab's inside face over its free length of 120 cm, the wall's
    // over its 120 cm.
    const double sumUl = 1.2 * slabU + 1.2 * WallU;
    const TScriptProblem p = ParseAgrosScript(TypedScript(m));
    EXPECT_NEAR(p.SumAU, sumUl, 2e-4);
    const TScriptSolution s = Solve(TypedScript(m));
    ExpectPsiAgrees(s, sumUl);
    // The slab's concrete reaches the outer face: a bridge that adds heat.
    EXPECT_GT(s.Psi, 0.1);
}

TEST_F(ScriptSolverTest, InternalWallMeetsTheInnerFaceByDefault)
{
    TAgrosModel m;
    m.Type = TAgrosModel::InternalWall;
    m.Panels[0] = Wall();
    m.Panels[1] = SolverPanel({SolverLayer("Tégla", 25, 0.5f)});
    m.BuildGeometry();
    EXPECT_TRUE(m.LayoutFault().isEmpty()) << m.LayoutFault().toStdString();
    for (const TAgrosLayerRect &r : m.Rects)
        if (r.Panel == 1) {
            EXPECT_FLOAT_EQ(r.X0, 400.0f) << "the internal wall starts at the wall's inner face";
        }
    EXPECT_TRUE(AgrosGeometryFault(m.Edges, m.Labels).isEmpty());
    // The wall's inside faces above and below the internal wall.
    const double sumUl = (2 * 1.2 - 0.25) * WallU;
    const TScriptSolution s = Solve(TypedScript(m));
    ExpectPsiAgrees(s, sumUl);
    // With inside lengths the wall behind the internal wall's 25 cm is in
    // no U times length: Psi is about that strip's U x 0.25 m.
    EXPECT_NEAR(s.Psi, 0.25 * WallU, 0.02);

    // Shifted into the wall, the layout is refused, naming the internal
    // wall's layer set.
    m.Panels[1].Offset = -10;
    try {
        (void)m.AgrosScriptBytes();
        ADD_FAILURE() << "an internal wall that runs into the wall was written";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Change the shift (Offset) or a thickness of the Internal wall")))
            << e.Message().toStdString();
    }
}

TEST_F(ScriptSolverTest, PillarThinnerThanTheWallKeepsItsRoomFacesInside)
{
    TAgrosModel m;
    m.Type = TAgrosModel::Pillar;
    m.Panels[0] = Wall();
    m.Panels[1] = SolverPanel({SolverLayer("Beton", 25, 1.55f)});
    m.Panels[1].Options.SetValue(TAgrosPanel::PillarWidth, true, QStringLiteral("30"));
    m.BuildGeometry();
    // The pillar (0 .. 250 mm) stands in a recess of the room side (250 ..
    // 400 mm): the pillar's face and the recess's faces face the room.
    int roomFaces = 0;
    for (const TAgrosEdge &e : m.Edges) {
        if (e.Boundary < 0)
            continue;
        const float x = (e.Start.x + e.End.x) / 2;
        const bool room = x > 200;
        if (room && std::fabs(e.Start.y - e.End.y) < 0.001f && e.Start.y > 1100 && e.Start.y < 1600) {
            ++roomFaces;
            EXPECT_EQ(m.Boundaries[size_t(e.Boundary)].Kind, 1) << x << " " << e.Start.y;
        }
        if (std::fabs(e.Start.x - 250) < 0.001f && std::fabs(e.End.x - 250) < 0.001f) {
            EXPECT_EQ(m.Boundaries[size_t(e.Boundary)].Kind, 1) << "the pillar's face";
        }
    }
    EXPECT_EQ(roomFaces, 2);
    // The reference: the wall's U over the whole inside length along the
    // wall, 1.2 + 0.3 + 1.2 m.
    const double sumUl = 2.7 * WallU;
    const TScriptProblem p = ParseAgrosScript(TypedScript(m));
    EXPECT_NEAR(p.SumAU, sumUl, 2e-4);
    const TScriptSolution s = Solve(TypedScript(m));
    ExpectPsiAgrees(s, sumUl);
    // 25 cm of bare concrete in place of the EPS over 0.3 m: about the
    // pillar's own U, 1 / (0.125 + 0.04 + 0.25 / 1.55) = 3.07 W/m2K, less
    // the wall's, over its width, and more for the heat it draws sideways.
    EXPECT_GT(s.Psi, 0.3 * (3.07 - WallU));
    EXPECT_LT(s.Psi, 1.5);
}

TEST_F(ScriptSolverTest, APillarOfAnyDepthKeepsItsRoomFacesInsideAndTheWallsReference)
{
    // Concrete pillars 30 cm wide in the 40 cm wall, from its outer face:
    // back from the room, flush with it, and standing out into it.
    for (float depth : {25.0f, 40.0f, 55.0f}) {
        SCOPED_TRACE(depth);
        TAgrosModel m;
        m.Type = TAgrosModel::Pillar;
        m.Panels[0] = Wall();
        m.Panels[1] = SolverPanel({SolverLayer("Beton", depth, 1.55f)});
        m.Panels[1].Options.SetValue(TAgrosPanel::PillarWidth, true, QStringLiteral("30"));
        m.BuildGeometry();
        for (const TAgrosEdge &e : m.Edges) {
            // The cuts at the wall's two far ends are adiabatic.
            const float y = (e.Start.y + e.End.y) / 2;
            if (e.Boundary < 0 || y < 1 || y > 2699)
                continue;
            // Right of the wall's middle is the room.
            const float x = (e.Start.x + e.End.x) / 2;
            EXPECT_EQ(m.Boundaries[size_t(e.Boundary)].Kind, x > 200 ? 1 : 0)
                << "edge from " << e.Start.x << ", " << e.Start.y << " to " << e.End.x << ", " << e.End.y;
        }
        const TScriptProblem p = ParseAgrosScript(TypedScript(m));
        EXPECT_NEAR(p.SumAU, 2.7 * WallU, 2e-4);
        const TScriptSolution s = Solve(TypedScript(m));
        ExpectPsiAgrees(s, 2.7 * WallU);
    }
}

TEST_F(ScriptSolverTest, EveryJunctionTypeWritesAScriptThatSolves)
{
    // Plain layer sets with no shifts: every type lays a geometry that the
    // check passes, and its script's heat flows through the inside and the
    // outside faces agree.
    for (int type = 0; type < TAgrosModel::TypeCount; ++type) {
        SCOPED_TRACE(type);
        TAgrosModel m;
        m.Type = qint16(type);
        m.Panels[0] = Wall();
        m.Panels[1] = SolverPanel({SolverLayer("EPS", 10, 0.04f), SolverLayer("Beton", 20, 1.55f)});
        m.Panels[2] = SolverPanel({SolverLayer("Beton", 15, 1.55f)});
        m.Panels[1].Options.SetValue(TAgrosPanel::PillarWidth, true, QStringLiteral("40"));
        m.Panels[2].Options.SetValue(TAgrosPanel::AttikaHeight, true, QStringLiteral("60"));
        m.FrameThickness = 7;
        m.FrameU = 1.4f;
        m.FramePosition = 10;
        m.IsolationThickness = 3;
        m.IsolationThermalCond = 0.04f;
        m.IsolationPos = 1;
        QByteArray script;
        try {
            script = m.AgrosScriptBytes();
        } catch (const Exception &e) {
            ADD_FAILURE() << e.Message().toStdString();
            continue;
        }
        const TScriptSolution s = Solve(script);
        EXPECT_GT(s.Qi, 0);
        EXPECT_NEAR(s.Qi, s.Qe, 0.002 * s.Qi);
    }
}
