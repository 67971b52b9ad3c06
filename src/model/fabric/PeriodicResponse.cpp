/*
 * Works out how a structure stores heat and damps a daily temperature wave, taking one layer per
 * call. The caller walks the layers in order and owns the running sums and the PeriodicState,
 * which links each step to the one before. Heat conduction in a massive layer is expressed by
 * complex sinh and cosh series, whose rounding to single precision at each step is part of the
 * result. Layers with missing data are marked in their own Messages.
 */
#include "PeriodicResponse.h"

#include "Layer.h"

#include <array>
#include <cmath>

const SingleComplex UnitPhase45{0.70710677f, 0.70710677f};

SingleComplex operator+(SingleComplex a, SingleComplex b)
{
    return {float(double(a.re) + double(b.re)), float(double(a.im) + double(b.im))};
}

SingleComplex operator-(SingleComplex a, SingleComplex b)
{
    return {float(double(a.re) - double(b.re)), float(double(a.im) - double(b.im))};
}

SingleComplex operator*(SingleComplex a, SingleComplex b)
{
    // The product of two floats is exact in double, so rounding happens only in the sum and in the
    // final cast.
    return {float(double(a.re) * double(b.re) - double(a.im) * double(b.im)),
            float(double(a.re) * double(b.im) + double(a.im) * double(b.re))};
}

SingleComplex operator/(SingleComplex a, SingleComplex b)
{
    const double d = double(b.re) * double(b.re) + double(b.im) * double(b.im);
    // The square of even the smallest float is still above zero in double, so d is 0 only when
    // both parts of b are.
    if (d == 0)
        return {};
    return {float((double(a.re) * double(b.re) + double(a.im) * double(b.im)) / d),
            float((double(a.im) * double(b.re) - double(a.re) * double(b.im)) / d)};
}

float SingleComplex::Abs() const
{
    return float(std::hypot(double(re), double(im)));
}

float SingleComplex::Arg() const
{
    return float(std::atan2(double(im), double(re)));
}

namespace {

// The factors 1/((n+1)(n+2)) of the series' terms, worked out once.
template <int First, int Count>
constexpr std::array<double, Count> SeriesFactors()
{
    // First 2 gives 1/(2*3), 1/(4*5) up to 1/(22*23) for sinh; First 1 gives 1/(1*2), 1/(3*4) up
    // to 1/(23*24) for cosh.
    std::array<double, Count> c{};
    for (int k = 0; k < Count; ++k)
        c[size_t(k)] = 1.0 / (double(2 * k + First) * double(2 * k + First + 1));
    return c;
}

constexpr std::array<double, 11> SinhFactors = SeriesFactors<2, 11>();
constexpr std::array<double, 12> CoshFactors = SeriesFactors<1, 12>();

} // namespace

SingleComplex SinhSeries(float x)
{
    const double x2 = double(x) * double(x);
    float t = x;
    double re = x;
    double im = x;
    for (int k = 0; k <= 10; ++k) {
        const double c = SinhFactors[size_t(k)];
        t = float(x2 * c * double(t));
        // Since u^2 = i x^2, each term turns by 90 degrees and the signs repeat every four terms:
        // (-,+), (-,-), (+,-), (+,+). For x = 1 the first t is 1/6, giving re 0.8333 and im
        // 1.1667.
        const int m = k % 4;
        re += (m == 2 || m == 3) ? t : -double(t);
        im += (m == 0 || m == 3) ? t : -double(t);
        re = float(re);
        im = float(im);
    }
    // The factor 1/sqrt(2) of u is common to all terms, so it is applied once at the end.
    const double root2 = double(1.4142135f);
    return {float(re / root2), float(im / root2)};
}

SingleComplex CoshSeries(float x)
{
    const double x2 = double(x) * double(x);
    float t = 1;
    double re = 1;
    double im = 0;
    for (int k = 0; k <= 11; ++k) {
        const double c = CoshFactors[size_t(k)];
        t = float(x2 * c * double(t));
        // The powers of i put each term wholly into one part, in the cycle +im, -re, -im, +re.
        switch (k % 4) {
        case 0:
            im = float(im + t);
            break;
        case 1:
            re = float(re - t);
            break;
        case 2:
            im = float(im - t);
            break;
        default:
            re = float(re + t);
            break;
        }
    }
    return {float(re), float(im)};
}

bool AddHeatStorage(Layer &layer, float &massSum, float &capacitySum, float &resistanceSum, float resistanceLimit)
{
    if (layer.Type == mtAir)
        return true;
    const double m = layer.Mass;
    const double c = layer.HeatCapacity;
    // The storing mass is taken at the heat capacity of 0.8 kJ/kgK when the
    // material's own lies far from it.
    const double effective = (c > 1.2 || c < 0.6) ? c / 0.8 * m : m;
    if (effective <= 0 && layer.Type == mtNormal)
        layer.Messages.Include(CalcMessage::NoHeatStorageData);
    const double capacity = c * m;
    const double r = layer.R;
    // The layer that reaches the limit counts by the fraction still free: with limit 0.15, sum
    // 0.10 and R 0.2 that is a quarter. resistanceSum stays unchanged here, so the walk has to end
    // on false. The test r > 0 keeps a layer without resistance from dividing by zero; it counts
    // in full.
    if (double(resistanceSum) + r >= double(resistanceLimit) && r > 0) {
        const double f = (double(resistanceLimit) - double(resistanceSum)) / r;
        massSum = float(double(massSum) + effective * f);
        capacitySum = float(double(capacitySum) + capacity * f);
        return false;
    }
    massSum = float(double(massSum) + effective);
    capacitySum = float(double(capacitySum) + capacity);
    resistanceSum = float(double(resistanceSum) + r);
    return true;
}

float GetTimeConstant(const Layer &layer)
{
    if (layer.Type == mtAir)
        return 0;
    const double lambda = layer.GetCorrectedLambda();
    const double d = layer.Thickness;
    const double rc = double(layer.Density) * double(layer.HeatCapacity);
    // Without a conductivity, thickness over R stands in for it. The factors 10 and 0.1 fit
    // thickness in cm and heat capacity in kJ: 10 cm, 1000 kg/m³, 1 kJ/kgK and 0.5 W/mK give 20000
    // s.
    if (lambda <= 0)
        return float(d * double(layer.R) * 10.0 * rc);
    return float(d * d * rc * 0.1 / lambda);
}

namespace {

// sqrt of a product that missing or mistyped data can make negative: such a
// layer has no heat absorption.
float RootOrZero(double v)
{
    return v > 0 ? float(std::sqrt(v)) : 0.0f;
}

} // namespace

float GetHeatAbsorption(Layer &layer)
{
    if (layer.Type == mtAir)
        return 0;
    const double lambda = layer.GetCorrectedLambda();
    const double b = (lambda <= 0 && layer.R > 0) ? double(layer.Thickness) / double(layer.R) * 10.0 : lambda * 1000.0;
    const float result = RootOrZero(b * double(layer.Density) * double(layer.HeatCapacity));
    if (result <= 0 && layer.Type == mtNormal)
        layer.Messages.Include(CalcMessage::NoHeatAbsorptionData);
    return result;
}

namespace {

void AddTransfer(SingleComplex z, float &amplitude, float &phase)
{
    amplitude = float(double(amplitude) * double(z.Abs()));
    double a = z.Arg();
    // Moves the argument from -pi..pi to 0..2 pi, so phase never runs backwards: z = -i adds
    // 4.712, not -1.571.
    if (z.im < 0)
        a += 6.283185307179586;
    phase = float(double(phase) + a);
}

} // namespace

bool PeriodicStep(Layer &layer, PeriodicState &state, float startResistance, float &amplitude, float &phase)
{
    if (layer.Type == mtNormal || layer.Type == mtThick) {
        // 2 pi per day, times 1000 for heat capacities in kJ.
        constexpr double Omega = 0.07272205216643039;
        const double lambda = layer.GetCorrectedLambda();
        double b = lambda * Omega;
        if (lambda <= 0 && layer.R > 0)
            b = double(layer.Thickness) * Omega * 0.01 / double(layer.R);
        const float s = RootOrZero(b * double(layer.Density) * double(layer.HeatCapacity));
        if (s <= 0) {
            // A mtThick layer without data is passed over once a massive layer has been done,
            // leaving state as it was; as the first one it fails like a mtNormal layer.
            if (layer.Type == mtNormal || state.count == 0)
                layer.Messages.Include(CalcMessage::PeriodicDampingFailed);
            return !layer.Messages.Contains(CalcMessage::PeriodicDampingFailed);
        }
        SingleComplex p;
        // p is the admittance at the layer's inner face, normalized by this layer's own s. At the
        // start it comes from the surface resistance, and a resistance of 0 or less gives p = 0.
        if (state.count == 0) {
            const double g = startResistance > 0 ? 1.0 / double(startResistance) : 0.0;
            const float f = float(g / double(s) / 1.4142135623730951);
            p = SingleComplex(f, -f);
        } else if (state.afterAir) {
            // state.z is still the factor of the air layer here, so this has to run before z is
            // overwritten below.
            p = (SingleComplex(1) - SingleComplex(1) / state.z)
                / (SingleComplex(float(double(state.airResistance) * double(s))) * UnitPhase45);
            state.afterAir = false;
        } else {
            // y was normalized by the previous layer's s; the ratio converts it to this one.
            p = SingleComplex(float(double(state.previousS) / double(s))) * state.y;
        }
        const float x = float(double(s) * double(layer.R));
        const SingleComplex a = SinhSeries(x);
        const SingleComplex bb = CoshSeries(x);
        state.z = bb + p * a;
        AddTransfer(state.z, amplitude, phase);
        state.y = (a + p * bb) / state.z;
        state.previousS = s;
        ++state.count;
        return true;
    }
    if (layer.Type == mtAir) {
        state.airResistance = layer.R;
        // An air layer needs a massive layer before it, since it builds on y and previousS. A
        // second air layer in a row fails too, as state holds just one air resistance.
        if (layer.R <= 0 || state.afterAir || state.count == 0) {
            layer.Messages.Include(CalcMessage::PeriodicDampingFailed);
            return false;
        }
        state.afterAir = true;
        state.z = SingleComplex(1)
                  + SingleComplex(float(double(state.airResistance) * double(state.previousS))) * state.y * UnitPhase45;
        AddTransfer(state.z, amplitude, phase);
        return true;
    }
    return true;
}
