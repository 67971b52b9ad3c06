#include "model/fabric/SaturationPressure.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// EN ISO 13788's saturation pressure, an independent fit of the same curve.
double Iso13788Saturation(double t)
{
    return t >= 0 ? 610.5 * std::exp(17.269 * t / (237.3 + t)) : 610.5 * std::exp(21.875 * t / (265.5 + t));
}

} // namespace

TEST(SaturationPressure, PolynomialGivesTheTabledValues)
{
    EXPECT_NEAR(CalcSaturationPressure(-20), 109.58, 0.005);
    EXPECT_NEAR(CalcSaturationPressure(0), 603.11, 0.005);
    EXPECT_NEAR(CalcSaturationPressure(10), 1230.16, 0.005);
    EXPECT_NEAR(CalcSaturationPressure(20), 2338.75, 0.005);
}

TEST(SaturationPressure, AgreesWithEnIso13788OverTheBuildingRange)
{
    // The polynomial is one fit over water and ice alike; above 0 °C it runs
    // within 1.5 % of EN ISO 13788's curve over water, below it within 7 % of
    // the curve over ice. A wrong coefficient would be off by far more.
    for (int t = 0; t <= 35; t += 5)
        EXPECT_NEAR(CalcSaturationPressure(float(t)) / Iso13788Saturation(t), 1.0, 0.015) << t;
    for (int t = -20; t < 0; t += 5)
        EXPECT_NEAR(CalcSaturationPressure(float(t)) / Iso13788Saturation(t), 1.0, 0.07) << t;
}

TEST(SaturationPressure, KeepsFallingBelowMinusTwenty)
{
    // The polynomial alone turns below -20 °C (144 Pa at -30 °C); the curve
    // goes on over ice: continuous at -20 °C and falling.
    EXPECT_NEAR(CalcSaturationPressure(-20.001f), CalcSaturationPressure(-20), 0.02);
    float previous = CalcSaturationPressure(-20);
    for (int t = -21; t >= -50; --t) {
        const float p = CalcSaturationPressure(float(t));
        EXPECT_LT(p, previous) << t;
        previous = p;
    }
    // Over ice 37.6 Pa at -30 °C, here scaled by 109.58/102.74 to meet the
    // polynomial: 40.1 Pa.
    EXPECT_NEAR(CalcSaturationPressure(-30), 40.12, 0.05);
    EXPECT_GT(SaturationPressureSlope(-25), 0);
}

TEST(SaturationPressure, SlopeIsTheDerivative)
{
    // The kelvin temperature is held in single precision, whose steps near
    // 273 K are 3e-5 K against the 0.001 K of the difference: the slope is
    // good to a few percent, which is what the searches need.
    for (float t : {-10.0f, 0.0f, 12.5f, 25.0f}) {
        const double numeric = (double(CalcSaturationPressure(t + 0.5f)) - double(CalcSaturationPressure(t - 0.5f))) / 1.0;
        EXPECT_NEAR(SaturationPressureSlope(t), numeric, numeric * 0.05) << t;
    }
}

TEST(SaturationPressure, SolversFindWhatTheyLookFor)
{
    EXPECT_NEAR(FindDewPoint(-20, 30, CalcSaturationPressure(12.3f)), 12.3, 0.001);
    EXPECT_NEAR(FindDewPoint(-20, 30, 1000), 6.9, 0.1); // about 7 °C dew point at 1000 Pa
    EXPECT_NEAR(FindSlopeTemperature(-20, 30, SaturationPressureSlope(8.0f)), 8.0, 0.2);

    // From a point below the curve the two tangents touch it on either side,
    // where the chord slope equals the curve's slope.
    const float t0 = 10, p0 = 800;
    for (const auto &[lo, hi] : {std::pair{-10.0f, 10.0f}, std::pair{10.0f, 30.0f}}) {
        const float t = FindTangentFromPoint(lo, hi, t0, p0);
        const double chord = (double(CalcSaturationPressure(t)) - p0) / (double(t) - t0);
        EXPECT_NEAR(SaturationPressureSlope(t), chord, std::fabs(chord) * 0.05) << lo;
        const float tt = FindTangentTemperature(lo, hi, t0, p0, false);
        EXPECT_NEAR(tt, t, 0.01) << lo;
    }
}

TEST(SaturationPressure, TangentEndRuleSnapsToTheIntervalEnd)
{
    // A point above the curve at the interval's warm end draws the search to
    // that end; the warm-end rule then gives the end itself.
    const float px = 2000;
    EXPECT_EQ(FindTangentTemperature(0, 10, 10, px, true), 10.0f);
    const float m = FindTangentTemperature(0, 10, 10, px, false);
    EXPECT_LT(m, 10.0f);
    EXPECT_GT(m, 9.998f);
    // The same at the cold end without the warm-end rule.
    EXPECT_EQ(FindTangentTemperature(0, 10, 0, CalcSaturationPressure(0) + 500, false), 0.0f);
}
