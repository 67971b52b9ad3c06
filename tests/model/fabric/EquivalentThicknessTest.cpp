#include "model/fabric/EquivalentThickness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The mean U of a tapered layer found by integrating 1/R over the shape's
// area, the way EN ISO 6946 derives its formulas: resistance R0 where the
// layer is thinnest and R0 + R1 where it is thickest. The thickness that
// gives the same total resistance is the check value.
constexpr int Steps = 2000;

double MeanU(const std::function<double(double, double)> &resistance, bool triangle)
{
    double sum = 0;
    double weight = 0;
    for (int i = 0; i < Steps; ++i) {
        for (int j = 0; j < Steps; ++j) {
            const double a = (i + 0.5) / Steps;
            const double b = (j + 0.5) / Steps;
            if (triangle && a + b > 1)
                continue;
            sum += 1.0 / resistance(a, b);
            weight += 1;
        }
    }
    return sum / weight;
}

double EquivalentByIntegration(double meanU, double restR, double lambda)
{
    return (1.0 / meanU - restR) * 100.0 * lambda;
}

// Tapered insulation D = 20 cm to d = 4 cm, lambda 0.04, the rest of the roof
// and both surface resistances 0.2: R0 = 0.04/0.04 + 0.2 = 1.2, R1 = 4.0.
constexpr float D = 20, d = 4, d2 = 10, Lambda = 0.04f, Rest = 0.2f;
constexpr double R0 = 1.2, R1 = 4.0, R2 = 1.5;

} // namespace

TEST(EquivalentThickness, TaperedShapesMatchTheirAreaIntegrals)
{
    // Type 1, falling from D to d across the rectangle: 10.1115 cm.
    const double t1 = EquivalentByIntegration(MeanU([](double a, double) { return R0 + R1 * a; }, false), Rest, Lambda);
    EXPECT_NEAR(*CalcEquivalentThickness(1, D, d, 0, Rest, Lambda), 10.1115, 0.001);
    EXPECT_NEAR(*CalcEquivalentThickness(1, D, d, 0, Rest, Lambda), t1, 0.01);

    // Types 2 and 3, thinnest at the vertex (a = distance from the opposite
    // edge): 13.4832 cm.
    const double t3 = EquivalentByIntegration(MeanU([](double a, double) { return R0 + R1 * (1 - a); }, true), Rest, Lambda);
    EXPECT_NEAR(*CalcEquivalentThickness(3, D, d, 0, Rest, Lambda), 13.4832, 0.001);
    EXPECT_NEAR(*CalcEquivalentThickness(3, D, d, 0, Rest, Lambda), t3, 0.01);
    EXPECT_EQ(*CalcEquivalentThickness(2, D, d, 0, Rest, Lambda), *CalcEquivalentThickness(3, D, d, 0, Rest, Lambda));

    // Type 4, thickest at the vertex: 8.0277 cm.
    const double t4 = EquivalentByIntegration(MeanU([](double a, double) { return R0 + R1 * a; }, true), Rest, Lambda);
    EXPECT_NEAR(*CalcEquivalentThickness(4, D, d, 0, Rest, Lambda), 8.0277, 0.001);
    EXPECT_NEAR(*CalcEquivalentThickness(4, D, d, 0, Rest, Lambda), t4, 0.01);

    // Type 5, d, D and d2 = 10 cm at the vertices: 10.3966 cm.
    const double t5 = EquivalentByIntegration(MeanU([](double a, double b) { return R0 + R1 * a + R2 * b; }, true), Rest, Lambda);
    EXPECT_NEAR(*CalcEquivalentThickness(5, D, d, d2, Rest, Lambda), 10.3966, 0.001);
    EXPECT_NEAR(*CalcEquivalentThickness(5, D, d, d2, Rest, Lambda), t5, 0.01);
    // With d2 near D the general triangle becomes type 3.
    EXPECT_NEAR(*CalcEquivalentThickness(5, D, d, D - 0.01f, Rest, Lambda), 13.4832, 0.02);
}

TEST(EquivalentThickness, RecordsWithoutValueKeepTheThickness)
{
    EXPECT_EQ(*CalcEquivalentThickness(0, D, d, 0, Rest, Lambda), 0.0f);
    EXPECT_EQ(*CalcEquivalentThickness(6, D, d, 0, Rest, Lambda), 0.0f);
    EXPECT_FALSE(CalcEquivalentThickness(1, D, d, 0, Rest, 0).has_value());
    EXPECT_FALSE(CalcEquivalentThickness(1, D, d, 0, Rest, -0.04f).has_value());
    EXPECT_FALSE(CalcEquivalentThickness(1, d, d, 0, Rest, Lambda).has_value()) << "D = d";
    EXPECT_FALSE(CalcEquivalentThickness(4, d, D, 0, Rest, Lambda).has_value()) << "D below d";
    EXPECT_FALSE(CalcEquivalentThickness(5, D, d, D, Rest, Lambda).has_value()) << "d2 = D";
    EXPECT_FALSE(CalcEquivalentThickness(5, D, d, d, Rest, Lambda).has_value()) << "d2 = d";
    EXPECT_FALSE(CalcEquivalentThickness(1, D, 0, 0, 0, Lambda).has_value()) << "no resistance at the thin end";
    // A taper down to nothing under a roof with surface resistances is fine.
    EXPECT_TRUE(CalcEquivalentThickness(3, D, 0, 0, Rest, Lambda).has_value());
}
