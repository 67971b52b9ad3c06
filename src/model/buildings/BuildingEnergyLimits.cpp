/*
 * Works out the energy limits a building is held to and the area-related figures set against them,
 * from plain values passed in. There are two ways to the primary-energy limits:
 * GetPrimerEnergyLimits reads them from rows by building type, while CalcReferenceBuilding
 * calculates a reference building whose losses start from GetSpecificLossLimits. The functions
 * share no state, so they can be called in any order. Quotients by heated area give 0 when there
 * is no area.
 */
#include "BuildingEnergyLimits.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/SafeFormat.h"

#include <cmath>

float GetSpecificValue(float heatingEnergy, float heatedArea)
{
    return heatedArea > 0 ? heatingEnergy / heatedArea : 0.0f;
}

// Rounds halves upwards: 0.2765 scaled by 1000 lies halfway and goes to 0.277, subject to how the
// double holds it.
float RoundTo3Decimals(double v)
{
    return float(std::floor(1000.0 * v + 0.5) / 1000.0);
}

// Gives up to three loss limits for the ratio x. Each is constant at low and high x with a rounded
// straight line between. Entries a norm does not define stay 0.
std::array<float, 3> GetSpecificLossLimits(float x, qint16 norm, qint32 usingMode, qint32 wallMassMode)
{
    const double v = x;
    std::array<float, 3> q{};
    if (norm == 1) {
        // Norm 1 has a single limit, neither rounded nor held constant at the ends.
        q[0] = float(usingMode != 0 ? 0.65 * v + 0.1 : 0.6 * v + 0.1);
        return q;
    }
    if (norm > 7) {
        // The line meets both constants: 0.34 * 0.3 + 0.078 = 0.18 and 0.34 * 1.3 + 0.078 = 0.52.
        // Changing one number alone would put a jump at the boundary.
        q[1] = v <= 0.3 ? 0.18f : v < 1.3 ? RoundTo3Decimals(0.34 * v + 0.078) : 0.52f;
        q[0] = v <= 0.3 ? 0.14f : v < 1.3 ? RoundTo3Decimals(0.23 * v + 0.071) : 0.37f;
        return q;
    }
    q[1] = v <= 0.3 ? 0.16f : v < 1.3 ? RoundTo3Decimals(0.27 * v + 0.079) : 0.43f;
    // Wall mass mode 1 takes the second limit over as the third. In other modes the third has its
    // own line, which reaches 0.28 at x = 1 already, not at 1.3.
    if (wallMassMode == 1)
        q[2] = q[1];
    else
        q[2] = v <= 0.3 ? 0.12f : v >= 1 ? 0.28f : RoundTo3Decimals((v - 0.3) * 0.16 / 0.7 + 0.12);
    q[0] = v <= 0.3 ? 0.2f : v < 1.3 ? RoundTo3Decimals(0.38 * v + 0.086) : 0.58f;
    return q;
}

// Supplies the rows for a building type. The last two numbers of a row describe the line between
// its ends: 120 * 0.3 + 74 = 110 and 120 * 1.3 + 74 = 230. An unknown type returns false and
// leaves the outputs untouched.
bool GetPrimerEnergyLimitRows(qint16 buildingType, PrimerEnergyLimitRow &requirement,
                              PrimerEnergyLimitRow &costOptimal, float &nearZero)
{
    switch (buildingType) {
    case 0:
        requirement = {110, 230, 74, 120};
        costOptimal = {110, 140, 101, 30};
        nearZero = 100;
        return true;
    case 1:
    case 3:
        requirement = {132, 260, 93.6f, 128};
        costOptimal = {132, 160, 123.6f, 28};
        nearZero = 90;
        return true;
    case 2:
    case 4:
        requirement = {90, 254, 40.8f, 164};
        costOptimal = {90, 150, 72, 60};
        nearZero = 85;
        return true;
    // A known type whose limits are all zero, so the call still succeeds.
    case 127:
        requirement = {};
        costOptimal = {};
        nearZero = 0;
        return true;
    default:
        return false;
    }
}

namespace {

float LimitOfRow(const PrimerEnergyLimitRow &row, double x)
{
    if (x <= 0.3)
        return row.AtLow;
    if (x >= 1.3)
        return row.AtHigh;
    // For type 0 at x = 0.5 the requirement is 120 * 0.5 + 74 = 134.
    return RoundTo3Decimals(double(row.a) * x + double(row.b));
}

} // namespace

PrimerEnergyLimits GetPrimerEnergyLimits(float x, float c, qint16 buildingType)
{
    PrimerEnergyLimitRow requirement;
    PrimerEnergyLimitRow costOptimal;
    float nearZero = 0;
    PrimerEnergyLimits limits;
    if (!GetPrimerEnergyLimitRows(buildingType, requirement, costOptimal, nearZero))
        return limits;
    limits.Requirement = LimitOfRow(requirement, x);
    limits.CostOptimal = LimitOfRow(costOptimal, x);
    limits.NearZero = nearZero;
    if (buildingType == 1 || buildingType == 3) {
        // For types 1 and 3 the near-zero limit grows with c by at most 10: c = 0.4 gives 94, any
        // c above 1 gives 100, and c of 0 or less keeps 90.
        const double ratio = c > 1 ? 1.0 : double(c);
        if (ratio > 0 && ratio <= 1.00001)
            limits.NearZero = float(double(nearZero) + 10.0 * ratio);
    }
    return limits;
}

float GetHotWaterDemand(float a, float b, qint16 norm, qint16 buildingType, float waterHeatingPower, bool warn)
{
    if (norm < 5 || buildingType != 0 || b <= 0 || a <= 0)
        return waterHeatingPower;
    // The part b of the area a counts at half demand: a = 100 and b = 40 leave (100 - 20) / 100 =
    // 80 % of it.
    if (b <= a)
        return float((double(a) - double(b) / 2) * double(waterHeatingPower) / double(a));
    if (warn)
        ShowMessageBox(nullptr,
                       DisplayFormat(Languages().TextOrKey(QStringLiteral("IDS_TOBIGREDUCEDHMVAREA")), {a, b}),
                       MB_ICONEXCLAMATION | MB_OK, QString());
    // A b larger than a is treated as if it were equal to a, which halves the demand, whether or
    // not the message was shown.
    return waterHeatingPower / 2;
}

float GetRefReduceFactor(qint16 normVariant, float reduceFactor)
{
    return normVariant != 0 ? 0.9f : reduceFactor;
}

// Adds up one kind's primary energy per heated area and tells whether its systems cover the area
// they should.
KindPrimaryEnergy GetPrimaryEnergyByKind(qint16 kind, const std::vector<KindSystemContribution> &systems,
                                         float heatedArea, float requiredArea, const QString &separator,
                                         bool countProductionByServedKind)
{
    KindPrimaryEnergy result;
    double sum = 0;
    double covered = 0;
    for (const KindSystemContribution &c : systems) {
        if (c.Kind == kind) {
            // Production that serves another kind is skipped here because the branch below credits
            // it to that kind; counting it in both would double it.
            if (countProductionByServedKind && kind == 10 && c.ServedKind != 10)
                continue;
            sum += c.ScaledPrimaryEnergy;
            covered += c.SystemArea;
            if (!result.Explanation.isEmpty())
                result.Explanation += separator;
            result.Explanation += c.Explanation;
        } else if (countProductionByServedKind && c.Kind == 10 && c.ServedKind == kind) {
            sum += c.ScaledPrimaryEnergy;
            covered += c.SystemArea;
        }
    }
    result.CoveredArea = float(covered);
    // A required area has to be matched within 0.1 in both directions. Without one, the systems
    // merely must not exceed the heated area, so 80 of 100 passes.
    if (requiredArea > 0)
        result.Covered = std::fabs(covered - double(requiredArea)) < 0.1;
    else
        result.Covered = covered - double(heatedArea) < 0.1;
    result.Value = heatedArea > 0 ? float(sum / double(heatedArea)) : 0.0f;
    return result;
}

namespace {

bool NeedsSystemArea(qint16 kind, const SystemAreaShare &share)
{
    return kind == 5 || (kind == 6 && share.WaterHeatingPower > 0) || (kind == 9 && share.LightingPower > 0);
}

} // namespace

// Returns the area that systems of this kind have to cover; 0 means that none is prescribed. With
// parts of 30 without hot water and 20 with it in a building of 100 that has it, kind 6 needs 20 +
// 50 = 70.
float GetRequiredSystemArea(qint16 kind, qint16 etFlags, const SystemAreaShare &building,
                            const std::vector<SystemAreaShare> &parts)
{
    if (kind == 7 || kind == 8 || kind == 10)
        return 0;
    double own = building.HeatedArea;
    double result = 0;
    if (etFlags & 1) {
        for (const SystemAreaShare &part : parts) {
            // Each part leaves the building's own share, even one that does not need the kind;
            // otherwise its area would be counted under the building's demand.
            own -= part.HeatedArea;
            if (NeedsSystemArea(kind, part))
                result += part.HeatedArea;
        }
    }
    if (NeedsSystemArea(kind, building))
        result += own;
    return float(result);
}

float GetRenewableByKind(qint16 kind, const std::vector<RenewableContribution> &systems, float heatedArea)
{
    double sum = 0;
    for (const RenewableContribution &c : systems)
        if (c.Kind == kind)
            sum += double(c.Sus) * double(c.Area);
    // The sum is weighted by each system's area, so a system serving half the heated area counts
    // with half its value.
    return heatedArea > 0 ? float(sum / double(heatedArea)) : 0.0f;
}

// Calculates three variants side by side, index 0 for the requirement, 1 for cost-optimal and 2
// for near-zero. Net heating energy comes first, then the primary energy of each service, then the
// sums that become the limits.
ReferenceBuildingResult CalcReferenceBuilding(const ReferenceBuildingInput &in)
{
    ReferenceBuildingResult r;
    const std::array<float, 3> q = GetSpecificLossLimits(in.AperV, in.Norm, in.UsingMode, in.WallMassMode);
    const double sigma = in.ReduceFactor;
    // Only the first variant uses the building's own reduction factor.
    const std::array<double, 3> s{sigma, 0.9, 0.9};
    const double H = in.H;
    const double Z = in.Z;
    const double A = in.HeatedArea;

    std::array<double, 3> heating{};
    for (size_t k = 0; k < 3; ++k)
        heating[k] = H * double(in.TotalVolume) * double(q[k]) * s[k];
    double airing = 0;

    for (const ReferenceVolumeShare &share : in.Volumes) {
        double v = share.Volume;
        if (in.Flags & RefNeedAiring) {
            for (const ReferenceAiringSystem &system : share.Airing) {
                // Volume served by an airing system leaves the natural air change below. When the
                // systems serve all of it, v is no longer positive and that term is skipped.
                v -= system.ServedVolume;
                airing += 0.35 * double(system.SuppliedAirVolume) * Z * (double(in.tAverage) - 4.0);
                for (size_t k = 0; k < 3; ++k)
                    heating[k] += (1.0 - double(system.RecoveryShare)) * H * 0.35 *
                                  double(system.InfiltrationAirVolume) * s[k];
            }
        }
        if (v > 0)
            for (size_t k = 0; k < 3; ++k)
                heating[k] += H * 0.35 * double(share.AirChange) * v * s[k];
    }

    const double gains = A * Z * double(in.InsidePower) * double(in.RadiationUtilization);
    for (size_t k = 0; k < 3; ++k) {
        // Rounds to a whole number before dividing by 1000. Gains larger than the losses would
        // give a negative demand, which is cut to 0.
        const double e = std::floor(heating[k] - gains + 0.5) / 1000.0;
        r.HeatingEnergy[k] = e < 0 ? 0.0f : float(e);
    }
    r.AiringNettoEnergy = float(std::floor(airing + 0.5) / 1000.0);

    // The services below divide by A and call Fit, so without either their primary energies stay
    // at their initial values.
    if (A > 0 && in.Fit) {
        const auto fit = [&](int type, int index, double area) { return in.Fit(type, index, area); };
        const double gas = in.GasFactor;
        const double el = in.ElectricFactor;
        const bool stokerIn = in.Flags & RefHeatingStokerIn;
        const bool tubesIn = in.Flags & RefHeatingTubesIn;
        const double ah = in.HeatingArea > 0 ? double(in.HeatingArea) : A;
        for (int k = 0; k < 3; ++k) {
            // The indexes passed to Fit depend on the variant and on whether the equipment is
            // flagged as inside. Variants 1 and 2 differ here only in d.
            const int g = k == 0 ? (stokerIn ? 5 : 2) : (stokerIn ? 6 : 3);
            const int d = k == 2 ? 3 : 2;
            const int p = k == 0 ? (tubesIn ? 5 : 1) : (tubesIn ? 6 : 2);
            const int u = k == 0 ? 1 : 2;
            r.HeatingPrimerEnergy[size_t(k)] =
                float((double(r.HeatingEnergy[size_t(k)]) / A + fit(2, d, ah) + fit(3, p, ah)) * fit(0, g, ah) * gas +
                      (fit(6, u, ah) + fit(1, g, ah)) * el);
        }

        if (in.WaterHeatingPower > 0) {
            const double aw = in.WaterHeatingArea > 0 ? double(in.WaterHeatingArea) : A;
            const bool pipesIn = in.Flags & RefWaterHeatingTubesIn;
            const int distribution = aw < 500 ? (pipesIn ? 3 : 1) : (pipesIn ? 2 : 0);
            const int storage = (in.Flags & RefWaterHeatingStoreIn) ? 0 : 4;
            for (int k = 0; k < 3; ++k) {
                const int w = k == 0 ? 2 : 3;
                r.WaterHeatingPrimerEnergy[size_t(k)] =
                    float((fit(11, distribution, aw) + fit(8, w, aw)) * el +
                          (1 + fit(9, distribution, aw) / 100 + fit(10, storage, aw) / 100) *
                              double(in.WaterHeatingPower) * fit(7, w, aw) * gas);
            }
        }

        for (size_t k = 0; k < 3; ++k)
            r.LightingPrimerEnergy[k] = float(el * double(in.LightingPower));

        if (r.AiringNettoEnergy > 0) {
            const int g = (in.Flags & RefAiringStokerIn) ? 5 : 2;
            for (int k = 0; k < 3; ++k) {
                // The first variant has no heat recovery; the other two keep 30 % of the net
                // airing energy.
                const double recovery = k == 0 ? 0.0 : 0.7;
                r.AiringPrimerEnergy[size_t(k)] =
                    float((in.FanEnergy / A + fit(1, g, A) * double(in.AirHeatingUsingRate)) * el +
                          ((1 - recovery) * double(r.AiringNettoEnergy) * (1 + fit(12, 3, A) / 100) + in.DuctLoss) /
                              A * fit(0, g, A) * gas);
            }
        }

        if (in.Flags & RefNeedCooling)
            r.CoolingPrimerEnergy.fill(float(in.CoolingReference));
    }

    std::array<double, 3> sums{};
    for (size_t k = 0; k < 3; ++k)
        sums[k] = double(r.HeatingPrimerEnergy[k]) + double(r.WaterHeatingPrimerEnergy[k]) +
                  double(r.AiringPrimerEnergy[k]) + double(r.CoolingPrimerEnergy[k]) +
                  double(r.LightingPrimerEnergy[k]);
    r.Limits.Requirement = float(sums[0]);
    r.Limits.CostOptimal = float(sums[1]);
    r.Limits.NearZero = float(sums[2] - 10.0);
    return r;
}
