#include "LJunction.h"

#include "core/ProgramState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class GridBuildTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
};

std::vector<qint16> BuildConditionsOf(const TGridModel &m)
{
    std::vector<qint16> out;
    for (const TGMEdge &e : m.Edges)
        out.push_back(e.BorderCondition);
    return out;
}

// The junction drawn as cells: the wall the cells (0, 0) and (0, 1), the
// slab the cell (1, 1), with its outside and inside conditions.
TGridModel BuildJunctionFromCells()
{
    TGridModel m;
    m.xDistances = {30, 20};
    m.yDistances = {20, 30};
    TGMArea wall;
    wall.name = QStringLiteral("Falazat");
    wall.pict = QStringLiteral("b1");
    wall.AddCells(0, 0, 1, 2, 0.5f);
    TGMArea slab;
    slab.name = QStringLiteral("Beton");
    slab.pict = QStringLiteral("c1");
    slab.AddCells(1, 1, 2, 2, 1.55f);
    m.Areas = {wall, slab};
    m.BorderConditions.emplace_back(QStringLiteral("külső"), GMBorderKind::Outside, -15.0f, 25.0f,
                                    std::vector<TGMPoint>{{0, 2}, {0, 0}});
    m.BorderConditions.emplace_back(QStringLiteral("belső"), GMBorderKind::Inside, 20.0f, 8.0f,
                                    std::vector<TGMPoint>{{1, 0}, {2, 1}});
    return m;
}

} // namespace

TEST_F(GridBuildTest, JunctionFromCells)
{
    TGridModel m = BuildJunctionFromCells();
    ASSERT_TRUE(m.BuildFromCells());
    // Points by column, then row.
    std::vector<std::pair<int, int>> points;
    for (const TGMPoint &p : m.Points)
        points.emplace_back(p.x, p.y);
    EXPECT_EQ(points, (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    EXPECT_EQ(m.Areas[0].points, (std::vector<qint16>{0, 2, 3, 4, 1}));
    EXPECT_EQ(m.Areas[1].points, (std::vector<qint16>{3, 5, 6, 4}));
    ASSERT_EQ(m.BorderConditions.size(), 3u);
    EXPECT_EQ(m.BorderConditions[2].type, GMBorderKind::Neumann);
    EXPECT_EQ(m.BorderConditions[2].name, QStringLiteral("Neumann"));
    // Edges: 0-2 top, 2-3 and 3-4 the wall's right face, 4-1 bottom, 1-0
    // the outside face; 3-5, 5-6, 6-4 the slab.
    EXPECT_EQ(BuildConditionsOf(m), (std::vector<qint16>{2, 1, -1, 2, 0, 1, 2, 2}));
    // The walk starts at the first inside edge met (the wall's inside face)
    // and goes round once: inside, the slab's end, its bottom and the wall's
    // bottom, outside: the slab's section along its top; then outside, the
    // wall's top, inside: the wall's section along its inside face.
    ASSERT_EQ(m.UValues.size(), 2u);
    ASSERT_TRUE(m.Calculate());
    const TGMU &slab = m.UValues[0];
    EXPECT_EQ(slab.edges, std::vector<qint16>{5});
    EXPECT_EQ(slab.BorderConditions[0], 1);
    EXPECT_EQ(slab.BorderConditions[1], 0);
    ASSERT_EQ(slab.Layers.size(), 3u);
    EXPECT_EQ(slab.Layers[0].edge, 6);
    EXPECT_EQ(slab.Layers[2].area, 0) << "the wall's bottom";
    EXPECT_NEAR(slab.Length, 0.2, 1e-6);
    const TGMU &wall = m.UValues[1];
    EXPECT_EQ(wall.edges, std::vector<qint16>{1});
    ASSERT_EQ(wall.Layers.size(), 1u);
    EXPECT_EQ(wall.Layers[0].edge, 0);
    EXPECT_EQ(wall.Layers[0].area, 0);
    EXPECT_EQ(wall.BorderConditions[0], 0);
    EXPECT_EQ(wall.BorderConditions[1], 1);
    EXPECT_NEAR(wall.UValue, 1 / 0.765, 1e-5);
    EXPECT_NEAR(wall.Length, 0.2, 1e-6);

    // Too small a grid builds nothing.
    TGridModel small;
    small.xDistances = {30};
    EXPECT_FALSE(small.BuildFromCells());
}

TEST_F(GridBuildTest, AFaceOfNeitherFlankingBuildUpIsNoted)
{
    ASSERT_TRUE(SelectEnglishUserInterface());
    // The slab's top (300 mm of concrete down to its adiabatic bottom) has
    // the build-up of neither the wall's cut (300 mm of masonry) nor the
    // slab's (its end, its bottom and the wall's bottom): the program says
    // so, and counts it once, with the nearer cut.
    TGridModel m = BuildJunctionFromCells();
    ASSERT_TRUE(m.BuildFromCells());
    ASSERT_EQ(m.UValues.size(), 2u);
    ASSERT_EQ(m.USectionNotes.size(), 1);
    EXPECT_TRUE(m.USectionNotes[0].startsWith(
        QStringLiteral("The inside face from x 0.3000, y -0.2000 to x 0.5000, y -0.2000 (0.200 m)")))
        << m.USectionNotes[0].toStdString();
    EXPECT_EQ(m.ScriptNotes(), m.USectionNotes);
    // The wall's inside face has the wall's build-up: no note for it.
    EXPECT_FALSE(m.USectionNotes[0].contains(QStringLiteral("x 0.3000, y 0.0000")));
}

TEST_F(GridBuildTest, LaterAreasWinCellsAndSplitEarlierOnes)
{
    TGridModel m;
    m.xDistances = {10, 10, 10};
    m.yDistances = {10};
    TGMArea a;
    a.name = QStringLiteral("a");
    a.AddCells(0, 0, 3, 1, 1.0f);
    TGMArea b;
    b.name = QStringLiteral("b");
    b.AddCells(1, 0, 2, 1, 2.0f);
    m.Areas = {a, b};
    ASSERT_TRUE(m.BuildFromCells());
    ASSERT_EQ(m.Areas.size(), 3u);
    // The split-off piece of a comes before a.
    EXPECT_EQ(m.Areas[0].name, QStringLiteral("a"));
    EXPECT_EQ(m.Areas[1].name, QStringLiteral("a"));
    EXPECT_EQ(m.Areas[2].name, QStringLiteral("b"));
    EXPECT_EQ(m.Areas[1].Outline, (std::vector<TGMGridPoint>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(m.Areas[0].Outline, (std::vector<TGMGridPoint>{{2, 0}, {3, 0}, {3, 1}, {2, 1}}));
    // Without outside and inside conditions every outer edge is adiabatic
    // and there is no section.
    ASSERT_EQ(m.BorderConditions.size(), 1u);
    EXPECT_TRUE(m.UValues.empty());
    for (const TGMEdge &e : m.Edges) {
        const bool shared = (e.from == 2 && e.to == 3) || (e.from == 4 && e.to == 5) || (e.from == 3 && e.to == 2) ||
                            (e.from == 5 && e.to == 4);
        EXPECT_EQ(e.BorderCondition, shared ? -1 : 0) << e.from << "-" << e.to;
    }
}

TEST_F(GridBuildTest, SectionsOnlyBetweenOutsideAndInside)
{
    // Outside, an adiabatic run, outside again: no section.
    TGridModel m = BuildJunctionFromCells();
    m.BorderConditions[1].type = GMBorderKind::Outside;
    ASSERT_TRUE(m.BuildFromCells());
    EXPECT_TRUE(m.UValues.empty());
}

TEST_F(GridBuildTest, RebuildRemovesUnusedLines)
{
    TGridModel m = BuildJunctionFromCells();
    // A fourth column that nothing uses, and an unused line inside the
    // slab: column line 2 of 0..3 once the slab spans two columns.
    m.xDistances = {30, 10, 10, 15};
    m.Areas[1].Cells.clear();
    m.Areas[1].AddCells(1, 1, 3, 2, 1.55f);
    m.BorderConditions[1].p2x = 3;
    ASSERT_TRUE(m.BuildFromCells());
    const size_t points = m.Points.size();
    ASSERT_TRUE(m.Rebuild(true));
    EXPECT_EQ(m.xDistances, (std::vector<float>{30, 20})) << "line 2 merged into column 1, the last line dropped";
    EXPECT_EQ(m.BorderConditions[1].p2x, 2);
    EXPECT_EQ(m.Points.size(), points);
    ASSERT_TRUE(m.Calculate());
    EXPECT_EQ(m.Extent, (TGMFloatPoint{500, 500}));
    EXPECT_EQ(m.UValues.size(), 2u);
    EXPECT_FALSE(m.Rebuild(true)) << "nothing left to remove";
}

TEST_F(GridBuildTest, DrawingAreasAndConditions)
{
    TGridModel m;
    m.InitNew();
    EXPECT_EQ(m.xDistances, std::vector<float>{30});
    EXPECT_EQ(m.Extent, (TGMFloatPoint{300, 300}));
    m.xDistances = {30, 30};
    m.yDistances = {30, 30};

    DrawnGridPoints().clear();
    EXPECT_FALSE(AddDrawnPoint({0, 0}, 0));
    EXPECT_FALSE(AddDrawnPoint({1, 0}, 0));
    EXPECT_FALSE(AddDrawnPoint({2, 0}, 0));
    EXPECT_FALSE(m.AddAreaFromDrawnPoints(QStringLiteral("a"), QString(), QString())) << "all on one grid line";
    EXPECT_FALSE(AddDrawnPoint({2, 0}, 0)) << "a second click takes the point back";
    EXPECT_EQ(DrawnGridPoints().size(), 2u);
    EXPECT_FALSE(AddDrawnPoint({2, 2}, 0));
    EXPECT_TRUE(AddDrawnPoint({0, 0}, 0)) << "the first point closes the polygon";
    EXPECT_EQ(DrawnGridPoints().size(), 3u);
    EXPECT_FALSE(m.AddAreaFromDrawnPoints(QStringLiteral("a"), QStringLiteral("x?"), QString()));
    EXPECT_TRUE(m.Areas.empty());
    ASSERT_TRUE(m.AddAreaFromDrawnPoints(QStringLiteral("a"), QStringLiteral("1,5"), QString()));
    EXPECT_EQ(m.Areas[0].HeatConditionFactor, 1.5f);
    EXPECT_EQ(m.Areas[0].pict, QStringLiteral("c1"));
    EXPECT_EQ(m.Points.size(), 3u);

    DrawnGridPoints().clear();
    EXPECT_FALSE(AddDrawnPoint({0, 0}, 1));
    EXPECT_TRUE(AddDrawnPoint({2, 2}, 1));
    ASSERT_TRUE(m.AddBorderConditionFromDrawnPoints(QStringLiteral("k"), GMBorderKind::Outside, QStringLiteral("-15"),
                                                    QString()));
    EXPECT_EQ(m.BorderConditions[0].t, -15.0f);
    EXPECT_EQ(m.BorderConditions[0].alpha, 0.0f);
    EXPECT_EQ(m.BorderConditions[0].p2x, 2);
    DrawnGridPoints().pop_back();
    EXPECT_FALSE(m.AddBorderConditionFromDrawnPoints(QStringLiteral("k"), 0, QString(), QString()));
}
