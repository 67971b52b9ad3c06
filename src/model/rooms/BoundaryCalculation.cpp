/*
 * Works out what one boundary contributes to its room: winter heat loss, solar gain, masses,
 * radiation sums, energetic value and 24 hourly summer loads. Calculate leads: it settles area and
 * U first, since the later steps build on them, then adds the results to the room's running
 * totals. The ground, window and wall helpers store their results in the boundary itself, where
 * Calculate picks them up. Sun data come from the context and may be absent, in which case the
 * solar parts stay zero or unchanged.
 */
#include "Boundary.h"
#include "BoundarySun.h"
#include "Room.h"

#include "climate/EPBDSun.h"
#include "storage/ProjektOptions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr qint16 FloorOnGround = 26;
constexpr qint16 WallInGround = 25;

// Halves go upward, also below zero: 2.5 becomes 3 and -2.5 becomes -2, unlike std::round.
float RoundW(double v)
{
    return float(std::floor(v + 0.5));
}

// Heating-season solar gain through glazing, W/m2, by compass row and tilt
// step, each cell for solar class 0 and 1.
constexpr int CompassLimits[7] = {75, 120, 165, 195, 240, 285, 360};
constexpr int TiltSteps[7] = {90, 75, 60, 45, 30, 15, 0};
// The last column is the same in all rows because a horizontal plane faces no direction.
constexpr float HeatingSolar[7][7][2] = {
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 7}, {15, 10}},
    {{15, 10}, {16, 11}, {17, 12}, {17, 12}, {17, 12}, {16, 12}, {15, 10}},
    {{30, 20}, {30, 20}, {30, 20}, {30, 20}, {25, 18}, {20, 14}, {15, 10}},
    {{45, 25}, {47, 26}, {45, 25}, {40, 23}, {35, 22}, {26, 18}, {15, 10}},
    {{30, 20}, {30, 20}, {30, 20}, {30, 20}, {25, 18}, {20, 14}, {15, 10}},
    {{15, 10}, {16, 11}, {17, 12}, {17, 12}, {17, 12}, {16, 12}, {15, 10}},
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 7}, {15, 10}},
};

// Wall load coefficients: t0 and ct as a x e + b, for walls and roofs.
struct WallLoadLine {
    float a, b;
};
constexpr WallLoadLine WallT0{-3.5f, 22.6f}, RoofT0{-4.7f, 22.0f};
constexpr WallLoadLine WallCt{-0.04571f, 0.9877f}, RoofCt{-0.07428f, 0.9863f};

// Degrees around the base temperature t0 for hours 0 to 23, lowest at hour 4 and highest at hour
// 15; CalcWallPower scales them by ct.
constexpr float DailySwing[24] = {-4.0f, -4.8f, -5.8f, -6.6f, -7.0f, -6.5f, -5.0f, -2.3f, 0.0f, 1.6f, 3.0f, 4.0f,
                                  4.8f,  5.5f,  6.1f,  6.3f,  6.0f,  5.3f,  3.9f,  2.0f, 0.1f, -1.3f, -2.6f, -3.2f};

} // namespace

// Picks the compass row and interpolates between two tilt steps. Compass 180, tilt 80, class 0:
// row 3, i = 1, t = 5/15, so 2/3 x 47 + 1/3 x 45 = 46.3 W/m2.
float HeatingSolarGain(qint16 compass, qint16 gradient, qint32 sunFactor)
{
    if (sunFactor < 0 || sunFactor > 1)
        return 0;
    if (gradient == 0)
        return sunFactor == 0 ? 15.0f : 10.0f;
    // The second modulo lifts negative angles, so -90 becomes 270. Row limits are inclusive: 75 is
    // still row 0, 76 is row 1.
    const int c = ((compass % 360) + 360) % 360;
    int row = 0;
    while (row < 6 && CompassLimits[row] < c)
        ++row;
    int i = 0;
    while (i < 6 && TiltSteps[i] > gradient)
        ++i;
    const auto cell = [&](int step) { return HeatingSolar[row][step][sunFactor]; };
    // Tilts of 90 and more end here, which also keeps TiltSteps[i - 1] inside the table.
    if (i == 0)
        return cell(0);
    const float t = float(gradient - TiltSteps[i]) / float(TiltSteps[i - 1] - TiltSteps[i]);
    return (1 - t) * cell(i) + t * cell(i - 1);
}

float Boundary::GetEnergeticU() const
{
    // With U = 2 and a shutter resistance of 0.5 this gives 1.4 + 0.3 / 1 = 1.7. The test on U
    // also guards the division.
    if (FNightPlusR > 0 && U > 0)
        return 0.7f * U + 0.3f / (FNightPlusR + 1 / U);
    return U;
}

void Boundary::ApplyWindowCalc()
{
    if (!Type.IsGlazed())
        return;
    WindowCalc.Calculate(x, y);
    U = WindowCalc.Uw;
    GlassMode = 1;
    GlassgValue = WindowCalc.g;
    GlassRatio = WindowCalc.GlassRatio;
}

// Here x is the perimeter length and A must be set beforehand. Missing perimeter, area or dt gives
// U = 0; in either case the stored U is overwritten.
float Boundary::CalcFloorOnGroundU()
{
    const float p = NumOf * x;
    const float dt = Fdt;
    const float z = Floorz;
    const float lambda = FEarthLambda;
    if (p <= 0 || A <= 0 || dt <= 0) {
        U = 0;
        return 0;
    }
    const double pi = std::numbers::pi;
    // The floor area over half its perimeter: a 10 x 8 m slab has 2 x 80 / 36 = 4.44 m.
    const float b = 2 * A / p;
    float u0 = 0;
    if (z > 0.5f && PlinthWallU > 0) {
        const float d = dt + z;
        const float ug = float((2 * lambda / (pi * b + d)) * std::log(pi * b / d + 1));
        // The plinth wall's loss p x z x PlinthWallU spread over the floor area, written with b =
        // 2A / p. It acts beside the ground path, so the two are added before the floor's own
        // resistance dt / lambda joins in series.
        const float ux = 2 * z * PlinthWallU / b;
        float r = ug + ux > 0 ? 1 / (ug + ux) : 0.0f;
        if (lambda > 0)
            r += dt / lambda;
        u0 = r > 0 ? 1 / r : 0.0f;
    } else {
        // A floor below ground level gains half its depth as extra thickness: dt = 2 and z = -1
        // give 2.5.
        const float d = z < 0 ? dt - z / 2 : dt;
        if (dt < b)
            u0 = float((2 * lambda / (pi * b + d)) * std::log(pi * b / d + 1));
        else
            u0 = lambda / (0.457f * b + d);
    }
    // The edge psi counts per metre of perimeter and may be negative, hence the lower bound of 0.
    // Dividing by A puts the edge into U, so callers multiply by the area alone.
    const float h = std::max(0.0f, A * u0 + p * FPszi);
    U = h / A;
    return U;
}

// Builds an hourly equivalent outside temperature from air and sun, then lets the wall damp and
// delay it before multiplying by U and the net area.
void Boundary::CalcWallPower(float roomTemp, const std::array<float, Hours> &irradiance,
                             const TProjektOptions *options)
{
    const bool roof = Gradient <= 45;
    const float e = std::clamp(Emission, 0.6f, 1.0f);
    const float a = std::clamp(Absorption, 0.4f, 1.0f);
    const WallLoadLine t0Line = roof ? RoofT0 : WallT0;
    const WallLoadLine ctLine = roof ? RoofCt : WallCt;
    float t0 = t0Line.a * e + t0Line.b;
    const float ct = ctLine.a * e + ctLine.b;
    // Degrees per W/m2 of irradiance. Emission 0.9 and absorption 0.7 give about 0.047, so 500
    // W/m2 raise the surface by some 23.6 degrees.
    const float ci = (-0.001667f * e + 0.001667f) + (-0.020833f * e + 0.085833f) * a;
    if (options && options->Meteorology.UserDefined != 0)
        t0 += options->MeteorologyTempOffset;
    float f = 1;
    int lag = 0;
    if (U > 0 && DampFactor > 0 && Rsi > 0) {
        // The share of the outside swing that gets through: U 0.5, damping 40 and Rsi 0.13 give 1
        // / 2.6 = 0.38. Without these three values the swing passes undamped and at once.
        f = 1 / U / DampFactor / Rsi;
        lag = int(std::floor(Delay + 0.5f));
    }
    if (f < 0)
        f = 0;
    if (f > 1) {
        f = 1;
        lag = 0;
    }
    if (lag < 0)
        lag = 0;
    // Keeps the lag within one day, so that h - lag + 24 below cannot turn negative.
    lag %= 24;
    std::array<float, Hours> te{};
    float mean = 0;
    for (int h = 0; h < Hours; ++h) {
        te[size_t(h)] = t0 + ct * DailySwing[h] + ci * irradiance[size_t(h)];
        mean += te[size_t(h)];
    }
    mean /= Hours;
    for (int h = 0; h < Hours; ++h) {
        // The daily mean passes in full, only the swing is damped. Days are taken as repeating: at
        // hour 3 with a lag of 10 the value of hour 17 counts.
        const float dt = (1 - f) * mean + f * te[size_t((h - lag + 24) % 24)] - roomTemp;
        CoolingPower[size_t(h)] = RoundW(double(U + dUtb) * (A - MinA) * dt);
    }
}

// Solar gain and transmission are summed before rounding. Transmission turns negative in hours
// when it is cooler outside than in the room, and so may the load.
void Boundary::CalcWindowPower(float roomTemp, const std::array<float, Hours> &glazingGain,
                               const TProjektOptions *options)
{
    const float sh = (ShadowMode == 1 || ShadowMode == 2) ? std::clamp(ShadowFactor, 0.0f, 1.0f) : 1.0f;
    const float net = A - MinA;
    for (int h = 0; h < Hours; ++h)
        CoolingPower[size_t(h)] = RoundW(double(GetGlassFactor()) * net * GlassRatio / 100 * glazingGain[size_t(h)] * sh +
                                         double(GetSummerOutdoorTemperature(h, options) - roomTemp) * net * (U + dUtb));
}

// The room totals are only added to here, so a second run without clearing them counts the
// boundary twice.
bool Boundary::Calculate(Room &room, const BoundaryCalcContext &context)
{
    const TProjektOptions *options = context.Options;
    const float ti = room.Heating.Temp;
    const float te = room.GetOutsideDesignTemp(options);
    const float tc = room.CoolingTemp;
    const qint16 code = Type.GetType();
    const bool byEN12831 = options && options->Heating.ByEN12831 != 0;

    float n = 0;
    // From here n is the quantity U is multiplied by: metres for length-based kinds, whose A stays
    // as stored, else net area. Two of 1.2 x 1.5 m with MinA 0.6 give A = 3.6 and n = 3.0.
    if (Type.IsLengthBased()) {
        n = NumOf * x;
    } else {
        A = NumOf * x * y;
        n = A - MinA;
    }
    float ue = U;

    if (!Type.IsInternal()) {
        if (Type.IsGlazed() && WindowCalc.CalculatedWindow != WindowCalcClass::NoCalculation)
            ApplyWindowCalc();
        // Read again because the window calculation may just have replaced U.
        ue = U;
        // Stored as the other side's temperature, since the energetic value further down reads it
        // from there.
        OverSideTemp.OverTempWinter = te;
        if (code == FloorOnGround) {
            CalcFloorOnGroundU();
            n = A;
            ue = U;
        } else if (code == WallInGround && Floorz < 0 && A > 0) {
            // U is spread over the depth below ground: 1.2 at Floorz = -2 gives 0.6 per m2, so n
            // switches to the area.
            ue = -U / Floorz;
            n = A;
        }
        // Earth contact leaves out the supplement dUtb, and it alone takes the EN 12831 ground
        // factors.
        if (Type.IsEarthContact()) {
            const double factors = byEN12831 ? double(room.Heating.Earthfg1) * room.Heating.Earthfg2 * room.Heating.EarthGw : 1.0;
            HeatingPower = RoundW(double(ue) * n * (ti - te) * factors);
        } else {
            HeatingPower = RoundW(double(ue + dUtb) * n * (ti - te));
        }
        if (code == FloorOnGround && WallFloorPszi > 0)
            HeatingPower += RoundW(double(NumOf) * x * WallFloorPszi * (ti - te));
        room.Heating.TransPower += HeatingPower * room.Heating.TransFactor;
        // Length-based kinds add A, as their n is in metres; linear bridges have no surface to
        // add.
        if (!Type.IsLengthBased())
            room.OutsideSurface += n;
        else if (!Type.IsLinearBridge())
            room.OutsideSurface += A;
    } else {
        const bool unheatedSide = OverSideTemp.NeedBuWinter() || Type.IsUnheatedSideWall();
        if (unheatedSide && !Type.IsLinearBridge())
            room.OutsideSurface += n;
        // BuWinter takes a share of the full inside-outside difference: 20 inside, -12 outside and
        // 0.5 give 16 degrees. Otherwise the other side's own temperature counts, and a warmer
        // neighbour makes the loss negative.
        if (OverSideTemp.UsesBuEverywhere()) {
            OverSideTemp.CalcWinterTemp(ti, te);
            HeatingPower = RoundW(double(ti - te) * (ue + dUtb) * n * OverSideTemp.BuWinter);
        } else {
            HeatingPower = RoundW(double(ue + dUtb) * n * (ti - OverSideTemp.OverTempWinter));
        }
        room.Heating.TransPower += HeatingPower;
    }

    if (Type.IsMassive()) {
        // A length-based floor needs its area here, because its n is a length.
        const float area = (Type.IsFloor() && Type.IsLengthBased()) ? A : n;
        room.CalculatedMass += area * Mass / 2;
        room.CalculatedHeatMass += area * HeatMass;
        room.CalculatedHeatCapacity += area * HeatCapacity;
    }

    // Without a radiation cache the earlier sums stay as they are; with one they drop to zero even
    // if the lookups below fail.
    if (context.Radiation)
        FISRG = FISRGSum = FISRGSummer = FISRGMin = FISRGSumMin = FISRGSumNoCover = 0;

    if (Type.IsOriented() && Type.IsGlazed()) {
        if (SunFactor == 0 || SunFactor == 1)
            room.Heating.SunShinePower += HeatingSolarGain(Compass, Gradient, SunFactor) * n * GlassRatio / 100;
        UpdateCoveringSides();
        if (context.Radiation) {
            const float area = (A - MinA) * GlassRatio / 100;
            const float g = GetGlassgValue();
            // The summer sum takes the movable shading, and only in modes 1 and 2; the other sums
            // take the winter shadow factor instead.
            const float s = (ShadowMode == 1 || ShadowMode == 2) ? ShadowFactor : 1.0f;
            std::array<float, 4> r{};
            if (context.Radiation->Sums(*this, false, r)) {
                FISRG = r[0] * area * g * FShadowFactorWinter;
                FISRGSum = r[1] * area * g * FShadowFactorWinter;
                FISRGSummer = r[2] * area * g * s;
                FISRGSumNoCover = r[3] * area * g * FShadowFactorWinter;
            }
            if (context.Radiation->Sums(*this, true, r)) {
                FISRGMin = r[0] * area * g * FShadowFactorWinter;
                FISRGSumMin = r[1] * area * g * FShadowFactorWinter;
            }
        }
        if (FNightPlusR > 0 && U > 0)
            room.EnergeticValue += (GetEnergeticU() + dUtb) * n * (ti - OverSideTemp.OverTempWinter);
        else
            room.EnergeticValue += HeatingPower;
    } else if (Type.IsEarthContact()) {
        // Same loss as above but without the EN 12831 factors, which belong to the heating load
        // only.
        room.EnergeticValue += RoundW(double(n) * ue * (ti - OverSideTemp.OverTempWinter));
        if (code == FloorOnGround && WallFloorPszi > 0)
            room.EnergeticValue += RoundW(double(NumOf) * x * WallFloorPszi * (ti - OverSideTemp.OverTempWinter));
    } else if (!Type.IsInternal()) {
        room.EnergeticValue += HeatingPower;
    } else if (OverSideTemp.NeedBuWinter() || Type.IsUnheatedSideWall()) {
        // Only inside boundaries toward an unheated space get this far; those toward heated rooms
        // add nothing to the energetic value.
        if (OverSideTemp.Flags & (TOthersideTempClass::BuEverywhere | TOthersideTempClass::BuInEnergy))
            room.EnergeticValue += RoundW(double(ti - te) * (ue + dUtb) * n * OverSideTemp.BuWinter);
        else
            room.EnergeticValue += RoundW(double(ue + dUtb) * n * (ti - OverSideTemp.OverTempWinter));
    }

    // Summer loads. Earth contact first: such a floor or wall is massive and
    // not oriented, but its load does not follow the outdoor temperature.
    const qint16 pollution = room.Pollution;
    // Stays -1 when no branch below applies, and the room then receives no hourly load.
    int column = -1;
    if (Type.IsEarthContact()) {
        // The ground side counts as a constant 20 degrees, so with a room at 26 the floor relieves
        // the cooling load in all 24 hours.
        float v = RoundW(double(n) * ue * (20 - tc));
        if (code == FloorOnGround && WallFloorPszi > 0)
            v += RoundW(double(NumOf) * x * WallFloorPszi * (20 - tc));
        CoolingPower.fill(v);
        column = Room::ConductionColumn;
    } else if (Type.IsInternal()) {
        const float base = RoundW(double(U + dUtb) * n * (OverSideTemp.OverTempSummer - tc));
        for (int h = 0; h < Hours; ++h)
            CoolingPower[size_t(h)] =
                OverSideTemp.UsesBuEverywhere()
                    ? RoundW(double(GetSummerOutdoorTemperature(h, options) - tc) * (U + dUtb) * n * OverSideTemp.BuSummer)
                    : base;
        column = Room::ConductionColumn;
    } else if (Type.IsOriented() && Type.IsGlazed()) {
        std::array<float, Hours> gain{};
        // Gives 0 to 3: wall mass mode 1 adds 2 and shadow mode 2 adds 1.
        const int variant = 2 * (room.WallMassMode == 1 ? 1 : 0) + (ShadowMode == 2 ? 1 : 0);
        if (context.Sun)
            gain = context.Sun->GlazingGain(*this, pollution, variant);
        CalcWindowPower(tc, gain, options);
        column = Room::GlazingColumn;
    } else if (Type.IsOriented() && !Type.IsLinearBridge()) {
        std::array<float, Hours> irradiance{};
        if (context.Sun)
            irradiance = context.Sun->PlaneIrradiance(Compass, Gradient, pollution);
        CalcWallPower(tc, irradiance, options);
        column = Room::ConductionColumn;
    } else if ((Type.IsMassive() && !Type.IsOriented() && !Type.IsLengthBased()) || Type.IsLinearBridge()) {
        // Surfaces without a direction and linear bridges follow the outdoor air alone, with no
        // sun on them.
        for (int h = 0; h < Hours; ++h)
            CoolingPower[size_t(h)] = RoundW(double(GetSummerOutdoorTemperature(h, options) - tc) * (U + dUtb) * n);
        column = Room::ConductionColumn;
    }
    if (column >= 0)
        room.AddHourlyCoolingLoad(CoolingPower, column);
    return true;
}

// Fetches the four sums Calculate scales by area, g-value and shading. The reference case replaces
// the boundary's orientation by compass 0 and tilt 90 without covering, but keeps its IDiffFactor.
// On false, Calculate leaves the fields at zero.
bool EPBDSunRadiationCache::Sums(const Boundary &boundary, bool reference, std::array<float, 4> &sums)
{
    int index = -1;
    if (reference) {
        index = m_sun.FindOrAdd(m_profit, m_options, 0, 90, nullptr, 1.0, boundary.IDiffFactor);
    } else {
        const ENISO52010Covering covering(boundary.GetCoveringSource());
        index = m_sun.FindOrAdd(m_profit, m_options, boundary.Compass, boundary.Gradient, &covering,
                                boundary.GetCoveringFactor(), boundary.IDiffFactor);
    }
    if (index < 0)
        return false;
    return m_sun.GetGains(index, 1, 1, 1, sums[0], sums[1], sums[2], sums[3]);
}
