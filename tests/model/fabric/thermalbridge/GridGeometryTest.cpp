/*
 * Checks how the grid model turns polygons, cells and border conditions into indexed points,
 * shared edges and calculated sizes. The larger tests start from LJunctionModel, a wall and a slab
 * sharing one side, while the others build small areas by hand. Areas name their corners by index
 * into the model's points, and edges carry the index of their border condition, or -1 where two
 * areas meet. Many expected values are therefore index lists, which depend on the order in which
 * points and edges are made. Grid positions count lines, calculated positions are in millimetres
 * and edge lengths in metres.
 */
#include "LJunction.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The ends are kept in stored order, so a comparison with this list checks both the numbering of
// the edges and the direction each was made in.
std::vector<std::pair<int, int>> EdgeEnds(const TGridModel &m)
{
    std::vector<std::pair<int, int>> out;
    for (const TGMEdge &e : m.Edges)
        out.emplace_back(e.from, e.to);
    return out;
}

// Gives a brace list its type. The parentheses of the call also keep the commas inside one macro
// argument, which bare braces in EXPECT_EQ would not.
std::vector<TGMGridPoint> GridLoop(std::initializer_list<TGMGridPoint> points)
{
    return std::vector<TGMGridPoint>(points);
}

} // namespace

TEST(GridGeometryTest, LJunctionPolygonsEdgesAndConditions)
{
    const TGridModel m = LJunctionModel();
    ASSERT_EQ(m.Points.size(), 7u);
    EXPECT_EQ(m.Areas[0].points, (std::vector<qint16>{0, 1, 4, 2, 3})) << "the slab's corner splits the wall's side";
    EXPECT_EQ(m.Areas[1].points, (std::vector<qint16>{4, 5, 6, 2}));
    EXPECT_EQ(EdgeEnds(m), (std::vector<std::pair<int, int>>{
                               {3, 0}, {0, 1}, {1, 4}, {4, 2}, {2, 3}, {4, 5}, {5, 6}, {6, 2}}));
    std::vector<qint16> conditions;
    for (const TGMEdge &e : m.Edges)
        conditions.push_back(e.BorderCondition);
    // Outside on the wall's face, inside from the wall's top corner round to
    // the slab's end, the shared side none, the rest adiabatic.
    EXPECT_EQ(conditions, (std::vector<qint16>{0, 2, 1, -1, 2, 1, 2, 2}));
    EXPECT_TRUE(m.Areas[0].HasSide(4, 1));
    // Points 1 and 2 were the ends of one side before point 4 split it, so they are no longer
    // neighbours in the wall's polygon.
    EXPECT_FALSE(m.Areas[0].HasSide(1, 2));
    // The edge is stored as 4 to 2: the search finds it from either end. Points 0 and 2 both
    // exist, but no edge joins them, which gives -1.
    EXPECT_EQ(FindEdge(m.Edges, 2, 4), 3);
    EXPECT_EQ(FindEdge(m.Edges, 0, 2), -1);
}

TEST(GridGeometryTest, LJunctionCalculation)
{
    TGridModel m = LJunctionModel();
    ASSERT_TRUE(m.Calculate());
    EXPECT_EQ(m.Extent, (TGMFloatPoint{500, 500}));
    EXPECT_EQ(m.Points[4].Position, (TGMFloatPoint{300, 200}));
    EXPECT_EQ(m.Points[6].Position, (TGMFloatPoint{500, 500}));
    // Metres, in edge order: edge 0 runs from (0, 500) to (0, 0) mm, so its length is 0.5.
    const std::vector<float> lengths{0.5f, 0.3f, 0.2f, 0.3f, 0.3f, 0.2f, 0.3f, 0.2f};
    for (size_t i = 0; i < lengths.size(); ++i)
        EXPECT_NEAR(m.Edges[i].Length, lengths[i], 1e-6) << "edge " << i;
    // The wall's middle line y = 250 crosses its sides at x 0 and 300; the
    // slab's (y = 350) at 300 and 500.
    EXPECT_EQ(m.Areas[0].LabelPoint, (TGMFloatPoint{150, 250}));
    EXPECT_EQ(m.Areas[1].LabelPoint, (TGMFloatPoint{400, 350}));
    // Wall: 1/8 + 1/25 + 0.3/0.5 = 0.765; slab: 0.165 + 0.3/1.55.
    EXPECT_NEAR(m.UValues[0].UValue, 1 / 0.765, 1e-5);
    EXPECT_NEAR(m.UValues[0].Length, 0.2, 1e-6);
    // The 0.165 is the same 1/8 + 1/25 as in the wall. With 0.3/1.55 = 0.194 the resistance is
    // 0.359 and the U-value about 2.79.
    EXPECT_NEAR(m.UValues[1].UValue, 1 / (0.165 + 0.3 / 1.55), 1e-5);
    EXPECT_NEAR(m.UValues[1].Length, 0.2, 1e-6);

    // The distance of (0, 500) mm to the edge from (0, 0) to (300, 400) is
    // 300 mm; beyond its ends the distance to the nearer end.
    TGMEdge slanted;
    slanted.FromPosition = {0, 0};
    slanted.ToPosition = {300, 400};
    // This edge belongs to no model, so its positions and length are set by hand and must agree:
    // the root of 300² + 400² is 500 mm, or 0.5 m. The foot of (0, 500) lies 400 mm along it,
    // between the ends.
    slanted.Length = 0.5f;
    EXPECT_NEAR(slanted.DistanceTo(0, 500), 300, 1e-3);
    EXPECT_NEAR(slanted.DistanceTo(-30, -40), 50, 1e-3);
    EXPECT_NEAR(slanted.DistanceTo(600, 800), 500, 1e-3);
}

TEST(GridGeometryTest, CalculationFailsAtTheFirstBadStep)
{
    struct Case {
        const char *What;
        void (*Spoil)(TGridModel &);
    };
    // Each case breaks one rule: grid lines run from 0 to 2, point indices from 0 to 6, and an
    // area needs three corners and some height. Points 4 and 5 both lie at y = 200, so the last
    // area is flat.
    const Case cases[] = {
        {"a point beyond the last grid line", [](TGridModel &m) { m.Points[6].x = 3; }},
        {"an edge to no point", [](TGridModel &m) { m.Edges[7].to = 7; }},
        {"an area of two points", [](TGridModel &m) { m.Areas[1].points.resize(2); }},
        {"an area on one grid line", [](TGridModel &m) { m.Areas[1].points = {4, 5, 5}; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh model for each case, since Spoil changes it and a fault left over would make the
        // next case fail for the wrong reason.
        TGridModel m = LJunctionModel();
        c.Spoil(m);
        EXPECT_FALSE(m.Calculate());
    }
    // A point at the last line still lies on the grid.
    TGridModel m = LJunctionModel();
    m.Points[6].x = 2;
    EXPECT_TRUE(m.CalculatePointPositions());
}

TEST(GridGeometryTest, LabelLineAvoidsVertices)
{
    // A vertex on the middle line (y = 150 of 0..300): the line of k = 2,
    // (2 * 300 + 0) / 3 = 200, is used.
    TGridModel m;
    m.xDistances = {10, 10};
    m.yDistances = {15, 15};
    m.Areas.emplace_back(QStringLiteral("a"), QStringLiteral("c1"), 1.0f,
                         std::vector<TGMPoint>{{0, 0}, {2, 0}, {2, 1}, {2, 2}, {0, 2}}, m.Points);
    // Point 2 is grid point (2, 1), at y = 150 on the right side, exactly on the middle line.
    m.Areas[0].points = {0, 1, 2, 3, 4};
    // Positions come first, because the label point is worked out in millimetres from them. The
    // line y = 200 crosses the sides at x 0 and 200, hence the label at x 100.
    ASSERT_TRUE(m.CalculatePointPositions());
    ASSERT_TRUE(m.Areas[0].CalculateLabelPoint(m.Points));
    EXPECT_EQ(m.Areas[0].LabelPoint, (TGMFloatPoint{100, 200}));
}

TEST(GridGeometryTest, PolygonConstructorOrientsClockwise)
{
    std::vector<TGMPoint> points{{5, 5}};
    const TGMArea counter(QStringLiteral("a"), QStringLiteral("c1"), 1.0f, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, points);
    // Given counter-clockwise on the screen: stored reversed; the existing
    // point kept its place and the new ones were appended.
    EXPECT_EQ(counter.points, (std::vector<qint16>{4, 3, 2, 1}));
    // The second polygon has the same four corners, so it must find points 1 to 4 again and append
    // nothing. Its given order is already clockwise and is kept.
    ASSERT_EQ(points.size(), 5u);
    const TGMArea clockwise(QStringLiteral("a"), QStringLiteral("c1"), 1.0f, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, points);
    EXPECT_EQ(clockwise.points, (std::vector<qint16>{1, 4, 3, 2}));
}

TEST(GridGeometryTest, TracesOutlinesOfCells)
{
    struct Case {
        const char *What;
        std::vector<TGMGridPoint> Cells;
        std::vector<TGMGridPoint> Outline;
        std::vector<std::vector<TGMGridPoint>> Further;
    };
    // The eight cells of a 3 x 3 block without its middle cell (1, 1), row by row.
    std::vector<TGMGridPoint> ring;
    for (qint32 y = 0; y < 3; ++y)
        for (qint32 x = 0; x < 3; ++x)
            if (x != 1 || y != 1)
                ring.push_back({x, y});
    // The first loop stays with the area and the others go to further areas. Cells that touch only
    // at a corner give two loops, both through (1, 1). The hole's loop runs counter-clockwise,
    // against the outer one.
    const Case cases[] = {
        {"two cells side by side", {{0, 0}, {1, 0}}, GridLoop({{0, 0}, {2, 0}, {2, 1}, {0, 1}}), {}},
        {"two cells touching at a corner",
         {{0, 0}, {1, 1}},
         GridLoop({{0, 0}, {1, 0}, {1, 1}, {0, 1}}),
         {GridLoop({{1, 1}, {2, 1}, {2, 2}, {1, 2}})}},
        {"a ring round a hole",
         ring,
         GridLoop({{0, 0}, {3, 0}, {3, 3}, {0, 3}}),
         {GridLoop({{2, 1}, {1, 1}, {1, 2}, {2, 2}})}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TGMArea a;
        a.name = QStringLiteral("Beton");
        a.pict = QStringLiteral("c2");
        a.Cells = c.Cells;
        std::vector<TGMArea> further;
        // The result is the number of loops beyond the first. Those pieces take over the material
        // but hold no cells, only an outline.
        EXPECT_EQ(a.TraceOutline(further), int(c.Further.size()));
        EXPECT_EQ(a.Outline, c.Outline);
        ASSERT_EQ(further.size(), c.Further.size());
        for (size_t i = 0; i < further.size(); ++i) {
            EXPECT_EQ(further[i].Outline, c.Further[i]);
            EXPECT_TRUE(further[i].SameMaterial(a));
            EXPECT_TRUE(further[i].Cells.empty());
        }
    }
}

TEST(GridGeometryTest, CellsAddRemoveAndOutlineToEdges)
{
    TGMArea a;
    EXPECT_TRUE(a.AddCells(0, 0, 0, 3, 0.7f));
    EXPECT_TRUE(a.Cells.empty()) << "x1 = x0 adds nothing";
    EXPECT_EQ(a.HeatConditionFactor, 0.7f);
    a.AddCells(0, 0, 2, 1, 0.7f);
    // The upper bounds are exclusive, so this covers (1, 0) and (1, 1). The first is already there
    // and is not stored twice.
    a.AddCells(1, 0, 2, 2, 0.7f);
    EXPECT_EQ(a.Cells, GridLoop({{0, 0}, {1, 0}, {1, 1}}));
    TGMArea b;
    // Cell (5, 5) is not in a, and removing it changes nothing.
    b.Cells = {{1, 0}, {5, 5}};
    a.RemoveCells(b);
    EXPECT_EQ(a.Cells, GridLoop({{0, 0}, {1, 1}}));

    // The outline of a 2 x 1 block, with a point of another area on its
    // bottom side: the side is split there.
    TGMArea block;
    block.Outline = GridLoop({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    const std::vector<TGMPoint> points{{0, 0}, {2, 0}, {2, 1}, {0, 1}, {1, 1}};
    std::vector<TGMEdge> edges{TGMEdge(1, 0)};
    // Point 4, at (1, 1), lies between points 2 and 3 and is inserted there. Side 0-1 uses the
    // existing edge, and 1-2, 2-4, 4-3 and 3-0 are appended, which puts the closing side at index
    // 4.
    block.BuildPointsFromOutline(points, edges);
    EXPECT_EQ(block.Outline, GridLoop({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}));
    EXPECT_EQ(block.points, (std::vector<qint16>{0, 1, 2, 4, 3}));
    EXPECT_EQ(edges.size(), 5u) << "the existing edge 1-0 is reused";
    EXPECT_TRUE(edges[4].Connects(3, 0));

    block.RebuildOutline(points);
    EXPECT_EQ(block.Outline, GridLoop({{0, 0}, {2, 0}, {2, 1}, {0, 1}})) << "the collinear vertex goes";
    EXPECT_TRUE(block.points.empty());

    TGMArea single;
    single.points = {2};
    std::vector<TGMEdge> none;
    // The last point is joined to the first, so a lone point gets an edge to itself.
    single.InsertPointsOnSides(points, none);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none[0].Connects(2, 2));
}

TEST(GridGeometryTest, BorderConditionWalks)
{
    TGridModel m = LJunctionModel();
    // Clears the model's own conditions to adiabatic, so that whatever differs afterwards comes
    // from the walks. The shared edge keeps its -1.
    for (TGMEdge &e : m.Edges)
        if (e.BorderCondition >= 0)
            e.BorderCondition = 2;
    // Coinciding end points cover nothing; a walk that meets only the inner
    // edge (-1) stops there.
    const TGMBorderCondition still(QStringLiteral("x"), GMBorderKind::Outside, 0, 0, {{1, 0}, {1, 0}});
    still.AssignToEdges(m.Points, m.Edges, 0);
    TGMBorderCondition blocked(QStringLiteral("y"), GMBorderKind::Inside, 0, 0, {{1, 0}, {0, 2}});
    m.Edges[5].BorderCondition = -1;
    // From point 1 the walk marks edge 2 and reaches point 4, where edges 3 and 5 are both -1. It
    // ends there short of (0, 2), and edge 2 keeps the new index.
    blocked.AssignToEdges(m.Points, m.Edges, 1);
    std::vector<qint16> conditions;
    for (const TGMEdge &e : m.Edges)
        conditions.push_back(e.BorderCondition);
    EXPECT_EQ(conditions, (std::vector<qint16>{2, 2, 1, -1, 2, -1, 2, 2}));
    EXPECT_TRUE(blocked.HasEndPoint(0, 2));
    EXPECT_FALSE(TGMBorderCondition(GMBorderKind::Neumann, QStringLiteral("n")).HasEndPoint(0, 0));

    TGMU u;
    // Toggling adds an edge that is missing and removes one that is present, so 3 goes again and 4
    // stays.
    u.ToggleEdge(3);
    u.ToggleEdge(4);
    u.ToggleEdge(3);
    EXPECT_EQ(u.edges, (std::vector<qint16>{4}));
}
