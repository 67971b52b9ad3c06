/*
 * Derives the thermal inertia of a panel by walking its layers from the inner surface. FromInside
 * hides the panel's ordering from the three calculations, which differ in how far they go: storage
 * stops at a resistance limit, damping passes through every layer, and floor absorption stops once
 * enough time constant is gathered. The layer helpers leave their messages on the layers, and the
 * storage and absorption steps lift these to the panel afterwards.
 */
#include "HeatStorage.h"

#include "Panel.h"
#include "PeriodicResponse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The layers from the inner side: the last for the normal ordering, the first
// for the reverse one.
std::vector<Layer *> FromInside(Panel &panel)
{
    // The pointers lead into panel.Layers, so they hold only as long as that list is neither
    // resized nor reordered.
    std::vector<Layer *> layers;
    for (Layer &l : panel.Layers)
        layers.push_back(&l);
    if (panel.Ordering == 0)
        std::reverse(layers.begin(), layers.end());
    return layers;
}

void Store(const std::vector<Layer *> &layers, float limit, float &mass, float &capacity)
{
    // The resistance sum starts afresh in each call, so both faces of an internal structure are
    // measured from their own surface.
    float rSum = 0;
    for (Layer *l : layers) {
        if (!AddHeatStorage(*l, mass, capacity, rSum, limit))
            break;
    }
}

struct AbsorptionRow {
    float tau;
    double a1, a2, a3, a4;
};

const AbsorptionRow AbsorptionTable[] = {
    {3.6f, -0.9193, 0.95779, -0.03464, -0.00516},
    {7.2f, -0.89547, 0.9616, -0.06672, -0.00073},
    {36, -0.7974, 0.95096, -0.16878, 0.01432},
    {72, -0.71482, 0.900617, -0.20739, 0.0212},
    {144, -0.57807, 0.761541, -0.20729, 0.023019},
    {288, -0.40853, 0.564893, -0.17743, 0.021317},
    {432, -0.29055, 0.407988, -0.13397, 0.016474},
    {576, -0.20949, 0.29616, -0.09882, 0.012276},
    {720, -0.1577, 0.224804, -0.07666, 0.009612},
    {1080, -0.07578, 0.108835, -0.03758, 0.004766},
    {1440, -0.03556, 0.05124, -0.01778, 0.002253},
    {2160, -0.01174, 0.01676, -0.00559, 0.000684},
    {2520, -0.00649, 0.009229, -0.00313, 0.000391},
};
constexpr int AbsorptionRows = int(sizeof(AbsorptionTable) / sizeof(AbsorptionTable[0]));

double Cubic(const AbsorptionRow &row, double r)
{
    return row.a1 + row.a2 * r + row.a3 * r * r + row.a4 * r * r * r;
}

} // namespace

void CalcHeatStorage(Panel &panel)
{
    if (!(panel.TotalR > 0))
        return;
    std::vector<Layer *> inside = FromInside(panel);
    if (panel.Type.IsInternal()) {
        // Half the total resistance keeps the two faces from counting the same material twice: a
        // thin partition of 0.2 m2K/W gets 0.1 for each side instead of 0.15.
        const float limit = std::min(float(double(panel.TotalR) / 2.0), 0.15f);
        Store(inside, limit, panel.HeatMass, panel.HeatCapacity);
        std::reverse(inside.begin(), inside.end());
        Store(inside, limit, panel.HeatMass2, panel.HeatCapacity2);
    } else {
        Store(inside, 0.15f, panel.HeatMass, panel.HeatCapacity);
    }
    for (const Layer &l : panel.Layers) {
        if (l.Messages.Contains(CalcMessage::NoHeatStorageData))
            panel.Messages.Include(CalcMessage::NoHeatStorageData);
    }
}

void CalcDamping(Panel &panel)
{
    panel.DampFactor = 1;
    panel.Delay = 0;
    if (panel.Rsi <= 0) {
        panel.Messages.Include(CalcMessage::PeriodicDampingFailed);
        return;
    }
    // The state carries the response of the layers already passed into the next step, and the
    // damping and delay build up along with it, so the layers must be taken in order and exactly
    // once.
    PeriodicState state;
    bool lastWasAir = false;
    for (Layer *l : FromInside(panel)) {
        if (!PeriodicStep(*l, state, panel.Rsi, panel.DampFactor, panel.Delay))
            panel.Messages.Include(CalcMessage::PeriodicDampingFailed);
        lastWasAir = l->Type == mtAir;
    }
    // The step to the outer surface needs a surface resistance, and it is left out when the
    // outermost layer is air.
    if (panel.Rse > 0 && !lastWasAir) {
        const SingleComplex f = SingleComplex(1)
                                + SingleComplex(float(double(state.previousS) * double(panel.Rse))) * state.y * UnitPhase45;
        panel.DampFactor = float(double(panel.DampFactor) * double(f.Abs()));
        // The argument lies between -pi and pi; a negative one is turned by a full circle so that
        // this step adds to the delay and never shortens it.
        double a = f.Arg();
        if (f.im < 0)
            a += 2 * std::numbers::pi;
        panel.Delay = float(double(panel.Delay) + a);
    }
    panel.DampFactor = float(std::floor(double(panel.DampFactor) * 100.0 + 0.5) / 100.0);
    // A full circle of 2 pi is 24 hours. The factor 120 / pi gives tenths of an hour for rounding:
    // pi / 2 becomes 60 and then 6.0 hours.
    panel.Delay = float(std::floor(double(panel.Delay) * 120.0 / std::numbers::pi + 0.5) / 10.0);
}

float FloorAbsorptionCorrection(float tau, float ratio)
{
    double t = tau < 3.6f ? 3.6 : double(tau);
    if (t > 2520)
        return 0;
    // Starting at 1 keeps row k - 1 valid. For tau 54 the search stops at 72 (k = 3), f is 0.5,
    // and the result is the mean of the cubics of the rows 36 and 72.
    int k = 1;
    while (k < AbsorptionRows - 1 && double(AbsorptionTable[k].tau) < t)
        ++k;
    const double t0 = AbsorptionTable[k - 1].tau;
    const double t1 = AbsorptionTable[k].tau;
    const double f = (t - t0) / (t1 - t0);
    const double r = std::clamp(double(ratio), 0.2, 3.5);
    return float((1 - f) * Cubic(AbsorptionTable[k - 1], r) + f * Cubic(AbsorptionTable[k], r));
}

void CalcFloorHeatAbsorption(Panel &panel)
{
    const std::vector<Layer *> inside = FromInside(panel);
    size_t n = 0;
    double tauSum = 0;
    // The layer that brings the sum to 2160 or over is still included; those behind it have no
    // influence.
    while (n < inside.size() && tauSum < 2160) {
        tauSum += GetTimeConstant(*inside[n]);
        ++n;
    }
    double b = 1;
    bool first = true;
    // Runs from the deepest counted layer back to the surface, because each layer corrects its own
    // absorption by the ratio of what lies beneath it. The first layer with a positive absorption
    // serves as the base; others without one are skipped.
    for (size_t i = n; i-- > 0;) {
        Layer &l = *inside[i];
        const float own = GetHeatAbsorption(l);
        if (own <= 0)
            continue;
        if (first) {
            b = own;
            first = false;
        } else {
            b = float(double(own) * (1.0 + double(FloorAbsorptionCorrection(GetTimeConstant(l), float(b / double(own))))));
        }
    }
    panel.FloorHeatAbsorb = float(std::floor(b + 0.5) / 1000.0);
    for (const Layer &l : panel.Layers) {
        if (l.Messages.Contains(CalcMessage::NoHeatAbsorptionData))
            panel.Messages.Include(CalcMessage::NoHeatAbsorptionData);
    }
}
