#include "SaturationPressure.h"

#include <cmath>

namespace {

constexpr double A = 1.08466870536e-6;
constexpr double B = -0.001054681715;
constexpr double C = 0.366756482;
constexpr double D = -48.0672;
constexpr double E = 334332.039;

float Mid(float lo, float hi)
{
    return float((double(lo) + double(hi)) / 2.0);
}

double Polynomial(float t)
{
    const double x = double(float(double(t) + 273.15));
    // No term in x: the polynomial is fitted that way.
    return ((((A * x + B) * x + C) * x + D) * x) * x + E;
}

} // namespace

float CalcSaturationPressure(float t)
{
    // The polynomial is fitted from -20 °C up; below it turns and rises again
    // (144 Pa at -30 °C). Colder temperatures follow EN ISO 13788's curve
    // over ice, scaled to meet the polynomial at -20 °C.
    constexpr float Lowest = -20.0f;
    if (t < Lowest) {
        auto ice = [](double c) { return 610.5 * std::exp(21.875 * c / (265.5 + c)); };
        return float(ice(t) * Polynomial(Lowest) / ice(Lowest));
    }
    return float(Polynomial(t));
}

float SaturationPressureSlope(float t)
{
    const float hi = float(double(t) + 0.0005);
    const float lo = float(double(t) - 0.0005);
    return float((double(CalcSaturationPressure(hi)) - double(CalcSaturationPressure(lo))) / 0.001);
}

float FindDewPoint(float lo, float hi, float p)
{
    while (double(hi) - double(lo) > 0.001) {
        const float m = Mid(lo, hi);
        if (CalcSaturationPressure(m) > p)
            hi = m;
        else
            lo = m;
    }
    return Mid(lo, hi);
}

float FindSlopeTemperature(float lo, float hi, float s)
{
    while (double(hi) - double(lo) > 0.001) {
        const float m = Mid(lo, hi);
        if (SaturationPressureSlope(m) < s)
            lo = m;
        else
            hi = m;
    }
    return Mid(lo, hi);
}

float FindTangentFromPoint(float lo, float hi, float t0, float p0)
{
    while (double(hi) - double(lo) > 0.001) {
        const float m = Mid(lo, hi);
        const double dt = double(m) - double(t0);
        // At the point itself the chord has no slope; the curve's own side
        // decides nothing there, so the search moves on upwards.
        const bool above = dt != 0.0
                           && double(SaturationPressureSlope(m)) > (double(CalcSaturationPressure(m)) - double(p0)) / dt;
        if (above)
            hi = m;
        else
            lo = m;
    }
    return Mid(lo, hi);
}

float FindTangentTemperature(float lo, float hi, float tx, float px, bool warmEnd)
{
    while (double(hi) - double(lo) > 0.001) {
        const float m = Mid(lo, hi);
        const double dt = double(tx) - double(m);
        const bool below = dt != 0.0
                           && double(SaturationPressureSlope(m)) < (double(px) - double(CalcSaturationPressure(m))) / dt;
        if (below)
            lo = m;
        else
            hi = m;
    }
    const float m = Mid(lo, hi);
    if (warmEnd)
        return double(m) > double(tx) - 0.001 ? hi : m;
    return double(m) < double(tx) + 0.001 ? lo : m;
}
