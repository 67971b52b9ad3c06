/*
 * Checks two descriptions of shading: monthly factor tables read from XML, and the geometry of a
 * window's covering evaluated for a sun position. ReadSimple() and Window() build the inputs, and
 * an ENISO52010Covering is made from the finished source. A shading factor is the share let
 * through, 1 for open and 0 for fully shaded, while GetShadedFraction counts the other way. Hours
 * are given as solar azimuth, 0 at south, and zenith angle, so the altitude is 90 minus the second
 * number.
 */
#include "ClimateTestSupport.h"

#include "climate/Covering.h"
#include "climate/SimpleMetData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TSimpleMetData ReadSimple(const QString &children)
{
    XmlDocument doc;
    // EXPECT_TRUE and not ASSERT_TRUE, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(doc.Parse((QStringLiteral("<KalvendSimpleMetDB>") + children + QStringLiteral("</KalvendSimpleMetDB>")).toUtf8()));
    TSimpleMetData data;
    data.ReadXML(doc.DocumentElement());
    return data;
}

TEST(SimpleMetData, IrradianceCellsByCompassAndTilt)
{
    // Orientation sectors are 45 degrees wide and counted from north, so compass 100 lands in
    // sector 2 and 270 in sector 6. Month 3 is index 2, and the numbers are written with a decimal
    // comma.
    const TSimpleMetData d = ReadSimple(QStringLiteral(
        "<KalvendMonthMet Month=\"3\" Temp=\"5,5\">"
        "<IGlobal Compass=\"100\" Gradient=\"45\">2,5</IGlobal>"   // east
        "<IGlobal Compass=\"180\" Gradient=\"20\">99</IGlobal>"    // no such column
        "<IGlobal Compass=\"270\">7</IGlobal>"                     // tilt 90
        "<IGlobal Compass=\"400\" Gradient=\"90\">8</IGlobal>"     // no such orientation
        "</KalvendMonthMet>"
        "<KalvendMonthMet Month=\"13\" Temp=\"99\"/>"
        "<KalvendMonthMet Month=\"3\" Temp=\"6\"/>"));
    EXPECT_FLOAT_EQ(d.IGlobal[2][2][2], 2.5f);
    EXPECT_FLOAT_EQ(d.IGlobal[2][6][4], 7);
    // The refused values 99 and 8 must not end up in a neighbouring cell either.
    for (int o = 0; o < 8; ++o)
        for (int t = 0; t < 5; ++t)
            if (!(o == 2 && t == 2) && !(o == 6 && t == 4)) {
                EXPECT_FLOAT_EQ(d.IGlobal[2][size_t(o)][size_t(t)], 0) << o << t;
            }
    // The second March overwrites the month and counts in the sum again.
    EXPECT_FLOAT_EQ(d.Temp[2], 6);
    // The divisor is the whole year even when months are missing: (170.5 + 186) / 365 is about
    // 0.98. The 99 degrees of month 13 do not enter the sum.
    EXPECT_FLOAT_EQ(d.AnnualMeanTemp, float((31 * 5.5 + 31 * 6) / 365.0));
}

TEST(SimpleMetData, ShadowTablesByTypeAngleTiltAndMirroredOrientation)
{
    const TSimpleMetData d = ReadSimple(QStringLiteral(
        "<KalvendShadow Type=\"Fh\" Gamma=\"20\" Gradient=\"90\">"
        "<MonthValues Month=\"1\" North=\"0,1\" NorthEast=\"0,2\" East=\"0,3\" SouthEast=\"0,4\" South=\"0,5\"/>"
        "</KalvendShadow>"
        "<KalvendShadow Type=\"fh\" Gamma=\"30\" Gradient=\"90\"/>"));
    ASSERT_EQ(d.Shadows.size(), 2u);
    EXPECT_EQ(d.Shadows[1].Type, TSimpleMetShadow::Other); // compared exactly
    float f[12];
    // The tables run from north through east to south only, so a western sector is mirrored as 8
    // minus its number: 6 reads column 2, which holds 0.3, and 5 reads column 3.
    d.GetShadowFactors(3, 20, 90, 6, f); // west reads the east column
    EXPECT_FLOAT_EQ(f[0], 0.3f);
    EXPECT_FLOAT_EQ(f[1], 1); // months not given stay 1
    d.GetShadowFactors(3, 20, 90, 5, f); // south-west reads south-east
    EXPECT_FLOAT_EQ(f[0], 0.4f);
    // No table of this type has these angles, and no neighbour is borrowed: 15 does not fall back
    // on the table for 20.
    for (const int angle : {15, 80}) {
        d.GetShadowFactors(3, qint16(angle), 90, 4, f);
        for (float v : f)
            EXPECT_FLOAT_EQ(v, 1);
    }
    d.GetShadowFactors(2, 20, 90, 4, f); // an overhang is another type
    EXPECT_FLOAT_EQ(f[0], 1);
}

// Gives a window with no covering yet: the untouched sides and mask set no flags.
CoveringSource Window(float azimuth, float tilt)
{
    CoveringSource s;
    s.Azimuth = azimuth;
    s.Tilt = tilt;
    return s;
}

TEST(Covering, SidesWithoutLengthOrDepthAreNoCovering)
{
    CoveringSource s = Window(180, 90);
    // Side 0 lacks its depth, the last value, and side 2 its length, the first; either one missing
    // is enough to drop the side.
    s.Sides[0] = {1.2f, 0.05f, 0.2f, 0};
    s.Sides[2] = {0, 0.05f, 0.2f, 0.5f};
    EXPECT_EQ(ENISO52010Covering(s).Flags, 0);
    s.Sides[1] = {1.2f, 0.05f, 0.2f, 0.3f};
    s.Mask[3] = 1;
    // 0x2 is the bit of side 1 and 0x10 tells that the mask is in use; the dropped sides leave no
    // bit.
    EXPECT_EQ(ENISO52010Covering(s).Flags, 0x10 | 0x2);
}

TEST(Covering, TheMaskBlocksItsCellWhateverTheSidesSay)
{
    CoveringSource s = Window(180, 90);
    // Sun 100 degrees to the left of the normal (relative azimuth -100)
    // falls in sector 0: -10 / 15 truncates to 0. Zenith 50 is band 3.
    s.Mask[0] = 1 << 3;
    const ENISO52010Covering c(s);
    const ENISO52010Plane plane(180, 90);
    // Compass 80 = solar azimuth 100; 180 - 100 - 180 + 90 = -10.
    EXPECT_FLOAT_EQ(c.GetShadingFactor(plane, ENISO52010Hour(100, 50)), 0);
    // Bands are 15 degrees of zenith: 50 / 15 truncates to 3 and 40 / 15 to 2. For the sun in the
    // south the azimuth term is 90, and 90 / 15 gives sector 6, whose mask is empty.
    EXPECT_FLOAT_EQ(c.GetShadingFactor(plane, ENISO52010Hour(100, 40)), 1); // band 2 is open
    EXPECT_FLOAT_EQ(c.GetShadingFactor(plane, ENISO52010Hour(0, 50)), 1);   // sector 6
}

TEST(Covering, OverhangOnAVerticalWindowFollowsTheSolarAltitude)
{
    CoveringSource s = Window(180, 90);
    s.Sides[2] = {1.5f, 0, 0.5f, 0.5f}; // edge 0.5 m above, 0.5 m deep
    const ENISO52010Covering c(s);
    const ENISO52010CoveringSide &top = c.Sides[2];
    // With 0.5 m of depth, the shadow reaches the window's top at A1 = atan(0.5 / 0.5) = 45
    // degrees and its bottom, 2.0 m below the overhang, at A2 = atan(2.0 / 0.5), about 76. Between
    // the two the shaded part grows with the tangent of the altitude; at 60 degrees it is 0.366 /
    // 1.5, about 0.24.
    EXPECT_FLOAT_EQ(top.g, 0.5f);
    EXPECT_FLOAT_EQ(top.hFar, 2.0f);
    EXPECT_NEAR(top.A1, 45, 1e-4);
    EXPECT_NEAR(top.A2, 75.963757, 1e-4);
    const ENISO52010Plane plane(180, 90);
    EXPECT_FLOAT_EQ(c.GetShadingFactor(plane, ENISO52010Hour(0, 50)), 1);  // altitude 40 <= A1
    EXPECT_FLOAT_EQ(c.GetShadingFactor(plane, ENISO52010Hour(0, 10)), 0);  // altitude 80 > A2
    // altitude 60: (tan 60 * 0.5 - 0.5) / 1.5
    EXPECT_NEAR(c.GetShadingFactor(plane, ENISO52010Hour(0, 30)), 1 - (std::tan(60 * std::numbers::pi / 180) * 0.5 - 0.5) / 1.5, 1e-5);
    EXPECT_NEAR(top.GetObstacleAngle(2), 45, 1e-4);
}

TEST(Covering, FractionsAboveAndBelowThatAddUpOverOneShadeFully)
{
    CoveringSource s = Window(180, 90);
    s.Sides[2] = {1.5f, 0, 0.1f, 1.0f};  // deep overhang
    s.Sides[3] = {1.5f, 0, 3.0f, 2.0f};  // high obstacle below (top 3 m above the sill, 2 m off)
    const ENISO52010Covering c(s);
    const ENISO52010Plane plane(180, 90);
    const ENISO52010Hour sun(0, 40); // altitude 50
    // At altitude 50 the overhang's shadow covers (1.19 - 0.1) / 1.5, about 0.73 of the height,
    // and the obstacle's (3 - 2.38) / 1.5, about 0.41.
    const float top = c.Sides[2].GetShadedFraction(2, plane, sun);
    const float below = c.Sides[3].GetShadedFraction(3, plane, sun);
    ASSERT_GT(top + below, 1);
    ASSERT_LT(top, 1);
    // The fractions add up to about 1.14, so the factor has to stop at 0 and not turn negative.
    EXPECT_FLOAT_EQ(c.GetShadingFactor(plane, sun), 0);
}

TEST(Covering, EqualityFollowsTheSideData)
{
    CoveringSource a = Window(180, 90);
    a.Sides[0] = {1.2f, 0.05f, 0.2f, 0.3f};
    CoveringSource b = a;
    // The two coverings are built separately, so equality must come from their values; one changed
    // field of one side is enough to break it.
    EXPECT_TRUE(ENISO52010Covering(a).Equals(ENISO52010Covering(b)));
    b.Sides[0].s = 0.25f;
    EXPECT_FALSE(ENISO52010Covering(a).Equals(ENISO52010Covering(b)));
}

TEST(Covering, InclinedPlaneFinShadowsAcrossTheSlope)
{
    CoveringSource s = Window(180, 45);
    s.Sides[0] = {1.0f, 0, 0, 1.0f}; // fin on the left edge, 1 m deep
    const ENISO52010Covering c(s);
    const ENISO52010Plane plane(180, 45);
    // A sun straight along the normal casts no shadow sideways.
    EXPECT_NEAR(c.Sides[0].GetShadedFraction(0, plane, ENISO52010Hour(0, 45)), 0, 1e-6);
    // A sun in the window plane: nothing to shade, the direct part is 0.
    EXPECT_TRUE(std::isfinite(c.Sides[0].GetShadedFraction(0, plane, ENISO52010Hour(90, 90))));
}

TEST(Covering, SimpleFactorsMultiplyAndTakeTheMinimumByTilt)
{
    // At tilt 45 the fin's 0.5 is lower than the overhang's 0.7, so a plain minimum of both would
    // show up in the last check.
    const TSimpleMetData d = ReadSimple(QStringLiteral(
        "<KalvendShadow Type=\"Fv\" Gamma=\"50\" Gradient=\"90\"><MonthValues Month=\"6\" South=\"0,6\"/></KalvendShadow>"
        "<KalvendShadow Type=\"Ff\" Gamma=\"40\" Gradient=\"90\"><MonthValues Month=\"6\" South=\"0,8\"/></KalvendShadow>"
        "<KalvendShadow Type=\"Fv\" Gamma=\"50\" Gradient=\"45\"><MonthValues Month=\"6\" South=\"0,7\"/></KalvendShadow>"
        "<KalvendShadow Type=\"Ff\" Gamma=\"40\" Gradient=\"45\"><MonthValues Month=\"6\" South=\"0,5\"/></KalvendShadow>"));
    CoveringSource s = Window(180, 90);
    s.Sides[2] = {1.5f, 0, 0.42f, 0.5f}; // atan(0.5 / 0.42) = 50 degrees
    s.Sides[0] = {1.2f, 0, 0.6f, 0.5f};  // atan(0.5 / 0.6) = 39.8 -> 40
    const ENISO52010Covering vertical(s);
    float product[12], minimum[12];
    // Sector 4 is south. The angles from the sides, about 50 and 39.8, select the tables for 50
    // and 40, giving a product of 0.48 in June; January has no entry and stays 1.
    vertical.GetSimpleShadingFactors(4, 90, d, product, minimum);
    EXPECT_FLOAT_EQ(product[5], 0.6f * 0.8f);
    EXPECT_FLOAT_EQ(minimum[5], 0.6f);
    EXPECT_FLOAT_EQ(product[0], 1);
    s.Tilt = 45;
    // The tilt is changed in the source, so a new covering is built; the sides and their angles
    // stay the same and only the Gradient of the chosen tables differs.
    const ENISO52010Covering inclined(s);
    inclined.GetSimpleShadingFactors(4, 45, d, product, minimum);
    EXPECT_FLOAT_EQ(product[5], 0.7f * 0.5f);
    EXPECT_FLOAT_EQ(minimum[5], 0.7f); // only the overhang counts
}

} // namespace
