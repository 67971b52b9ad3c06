/*
 * Checks the polygon arithmetic of the gbXML import on shapes small enough to work out by hand.
 * Each test builds its polygons from literal points in an unnamed-namespace helper and shares no
 * state with the others. Results that go through a rotation or a slope are compared within a
 * tolerance, the rest as float equality or exactly.
 */
#include "import/gbxml/gbXMLMain.h"

#include <gtest/gtest.h>

namespace {

gbXMLPlanarGeometry Polygon(std::initializer_list<gbXMLCartesianPoint> points)
{
    gbXMLPlanarGeometry g;
    g.Points = points;
    return g;
}

} // namespace

TEST(gbXMLGeometry, RectangleAreaExtentAndInteriorPoint)
{
    const gbXMLPlanarGeometry r = Polygon({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}});
    EXPECT_FLOAT_EQ(r.Area(), 8);
    EXPECT_FLOAT_EQ(r.HorizontalExtent(), 4);
    // The z of 7 is a marker: only x and y are overwritten, and the point still counts as inside
    // although the rectangle lies at z 0.
    gbXMLCartesianPoint p{9, 9, 7};
    r.InteriorPoint(p);
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.y, 1);
    EXPECT_FLOAT_EQ(p.z, 7);
    EXPECT_TRUE(r.Contains(p));
    EXPECT_FALSE(r.Contains({5, 1, 0}));
}

TEST(gbXMLGeometry, TriangleAreaEitherWinding)
{
    EXPECT_FLOAT_EQ(Polygon({{0, 0, 0}, {4, 0, 0}, {0, 3, 0}}).Area(), 6);
    // The same corners in reverse order would give -6 as a signed area.
    EXPECT_FLOAT_EQ(Polygon({{0, 3, 0}, {4, 0, 0}, {0, 0, 0}}).Area(), 6);
    EXPECT_FLOAT_EQ(gbXMLPlanarGeometry().Area(), 0);
}

TEST(gbXMLGeometry, WallTurnedIntoItsPlane)
{
    const gbXMLPlanarGeometry wall = Polygon({{0, 5, 0}, {4, 5, 0}, {4, 5, 3}, {0, 5, 3}});
    gbXMLPlanarGeometry plane;
    plane.RotateFrom(wall, 0, 90);
    // Stops here on a wrong count, since the loop reads four points by index.
    ASSERT_EQ(plane.GetCount(), 4);
    // The wall's height becomes y and its run along x comes out negated; its offset of 5 shows in
    // neither.
    const float xs[] = {0, -4, -4, 0}, ys[] = {0, 0, 3, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(plane.GetPoint(i).x, xs[i], 1e-5);
        EXPECT_NEAR(plane.GetPoint(i).y, ys[i], 1e-5);
    }
    EXPECT_NEAR(plane.Area(), 12, 1e-4);
    EXPECT_NEAR(plane.HorizontalExtent(), 4, 1e-5);

    // Flat surfaces are copied, whatever the azimuth.
    for (float tilt : {0.0f, 180.0f}) {
        gbXMLPlanarGeometry flat;
        flat.RotateFrom(wall, 37, tilt);
        ASSERT_EQ(flat.GetCount(), 4);
        EXPECT_FLOAT_EQ(flat.GetPoint(2).z, 3);
        EXPECT_FLOAT_EQ(flat.GetPoint(2).x, 4);
    }
}

TEST(gbXMLGeometry, ClipperPointsAndRanges)
{
    EXPECT_EQ(gbXMLCartesianPoint({1.23456f, 0, 0}).ToClipperPoint().first, 12345);
    // -0.9 after scaling by 10000 goes to 0, so the cut is towards zero; rounding down would give
    // -1.
    EXPECT_EQ(gbXMLCartesianPoint({-0.00009f, 0, 0}).ToClipperPoint().first, 0);
    EXPECT_EQ(gbXMLCartesianPoint({0, -1.5f, 0}).ToClipperPoint().second, -15000);

    const gbXMLPlanarGeometry g = Polygon({{0, 0, 1}, {1, 0, 3}});
    // Values no point has, so an untouched output shows when the axis index 3 is refused.
    float lo = -7, hi = -7;
    EXPECT_FALSE(g.GetRange(3, lo, hi));
    EXPECT_EQ(lo, -7);
    EXPECT_TRUE(g.GetRange(2, lo, hi));
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 3);
}

TEST(gbXMLGeometry, CommonLengthOfEdges)
{
    using G = gbXMLPlanarGeometry;
    // Overlap of collinear edges, either direction.
    EXPECT_FLOAT_EQ(G::GetCommonLength({0, 0, 0}, {4, 0, 0}, {1, 0, 0}, {6, 0, 0}), 3);
    EXPECT_FLOAT_EQ(G::GetCommonLength({0, 0, 0}, {4, 0, 0}, {6, 0, 5}, {1, 0, 5}), 0); // parallel, apart
    EXPECT_FLOAT_EQ(G::GetCommonLength({0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {7, 0, 0}), 0); // touching
    EXPECT_FLOAT_EQ(G::GetCommonLength({0, 0, 0}, {4, 0, 0}, {0, 1, 0}, {4, 1, 0}), 0);
    EXPECT_FLOAT_EQ(G::GetCommonLength({0, 0, 0}, {4, 0, 0}, {0, 0, 0}, {0, 4, 0}), 0); // not parallel
    // A sloping edge of 5 m rising 3 m shares 4 m horizontally.
    EXPECT_NEAR(G::GetCommonLength({0, 0, 0}, {4, 0, 3}, {4, 0, 3}, {0, 0, 0}), 4, 1e-5);
}

TEST(gbXMLGeometry, NormalsAreCanonical)
{
    gbXMLPlanarGeometry up = Polygon({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}});
    // Listed clockwise seen from above, so its raw normal points down; the sign is unified before
    // comparing, and the height of 1 plays no part.
    gbXMLPlanarGeometry down = Polygon({{0, 2, 1}, {4, 2, 1}, {4, 0, 1}, {0, 0, 1}});
    up.CalcNormal();
    down.CalcNormal();
    EXPECT_FLOAT_EQ(up.Normal.z, 1);
    EXPECT_TRUE(up.HasSameNormal(down));
    gbXMLPlanarGeometry wall = Polygon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 3}});
    wall.CalcNormal(); // collinear start is skipped
    // The edges along x and then up z give -y by the right-hand rule; the canonical sign turns it
    // to +y.
    EXPECT_FLOAT_EQ(wall.Normal.y, 1);
    EXPECT_FALSE(wall.HasSameNormal(up));
}
