#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <vector>

// The energy figures of a building beyond its room sums: specific heat-loss
// and primary-energy limits, the hot-water demand, the primary energy and
// renewable energy by system kind, and the reference building. Plain
// calculations: the building passes its fields in.

// The specific heat need (kWh/m2a): the heating energy per heated area, 0
// without area.
float GetSpecificValue(float heatingEnergy, float heatedArea);

// A value to three decimals, rounded half up.
float RoundTo3Decimals(double v);

// The three limits of the specific heat-loss coefficient q (W/m3K):
// requirement, cost-optimal, near-zero, for the surface-to-volume ratio x.
std::array<float, 3> GetSpecificLossLimits(float x, qint16 norm, qint32 usingMode, qint32 wallMassMode);

// One row of a primary-energy limit table (kWh/m2a): the value at
// A/V <= 0.3, at A/V >= 1.3, and the line b + a A/V between.
struct PrimerEnergyLimitRow {
    float AtLow = 0;
    float AtHigh = 0;
    float b = 0;
    float a = 0;
};

struct PrimerEnergyLimits {
    float Requirement = 0;
    float CostOptimal = 0;
    float NearZero = 0;
};

// The rows of a building type (0 to 4, 127); false for any other type.
bool GetPrimerEnergyLimitRows(qint16 buildingType, PrimerEnergyLimitRow &requirement,
                              PrimerEnergyLimitRow &costOptimal, float &nearZero);
// The limits of a building type for A/V x and cooled ratio c (cooled area /
// heated area); a type in no row gets 0.
PrimerEnergyLimits GetPrimerEnergyLimits(float x, float c, qint16 buildingType);

// The specific hot-water demand (kWh/m2a) of a building of demand W on area
// a of which b has a reduced demand. A reduced area larger than the area
// uses half the demand; with warn the user is told first.
float GetHotWaterDemand(float a, float b, qint16 norm, qint16 buildingType, float waterHeatingPower, bool warn);

// The reduce factor of the reference building: 0.9 under a requirement
// variant, else the building's own.
float GetRefReduceFactor(qint16 normVariant, float reduceFactor);

// One energy system as the primary energy by kind sees it: a copy taken
// over from a part (its area is the part's) or one of the building's own.
struct KindSystemContribution {
    qint16 Kind = 0;
    // For production items (kind 10): the kind whose demand they cover.
    qint16 ServedKind = 10;
    // The area-scaled primary energy (kWh/a) and the system area (m2) at
    // the area of its building or part.
    double ScaledPrimaryEnergy = 0;
    double SystemArea = 0;
    // The item's explanation at that area.
    QString Explanation;
};

struct KindPrimaryEnergy {
    float Value = 0;       // kWh/m2a
    float CoveredArea = 0; // m2
    bool Covered = false;
    QString Explanation;
};

// The specific primary energy of kind k over the systems in order (those of
// the parts first, then the building's own) for heated area A; required
// area r from GetRequiredSystemArea: the kind is covered when the covered
// area matches r within 0.1 (r > 0), else when it does not exceed A by 0.1.
KindPrimaryEnergy GetPrimaryEnergyByKind(qint16 kind, const std::vector<KindSystemContribution> &systems,
                                         float heatedArea, float requiredArea, const QString &separator,
                                         bool countProductionByServedKind);

// What the required system area reads of a building or part.
struct SystemAreaShare {
    float HeatedArea = 0;
    float WaterHeatingPower = 0;
    float LightingPower = 0;
};

// The area the systems of kind k must cover (m2): 0 for kinds 7, 8 and 10.
// With parts kept on their own (bit 0 of ETFlags) each part's area counts
// under its own demand and leaves the building's.
float GetRequiredSystemArea(qint16 kind, qint16 etFlags, const SystemAreaShare &building,
                            const std::vector<SystemAreaShare> &parts);

// The renewable energy of kind k per heated area: the sum of Sus x Area of
// the given systems of that kind over A, 0 without area.
struct RenewableContribution {
    qint16 Kind = 0;
    float Sus = 0;
    float Area = 0;
};
float GetRenewableByKind(qint16 kind, const std::vector<RenewableContribution> &systems, float heatedArea);

// ---------------------------------------------------------------------------
// The reference building of a building of another category.

enum ReferenceBuildingFlag : qint16 {
    RefHeatingStokerIn = 1,
    RefHeatingTubesIn = 2,
    RefWaterHeatingTubesIn = 8,
    RefWaterHeatingStoreIn = 16,
    RefNeedAiring = 32,
    RefAiringStokerIn = 64,
    RefNeedCooling = 128,
};

// A ventilation system of the building or a part, with the volumes its last
// calculation left.
struct ReferenceAiringSystem {
    float ServedVolume = 0;       // m3
    float SuppliedAirVolume = 0;  // m3/h
    float InfiltrationAirVolume = 0; // m3/h
    float RecoveryShare = 0;      // 0..1
};

// The building itself (entry 0) or one part that took part in the last
// calculation.
struct ReferenceVolumeShare {
    float Volume = 0;      // heated volume of the entry
    float AirChange = 0;   // the air change the entry's building uses (1/h)
    std::vector<ReferenceAiringSystem> Airing;
};

struct ReferenceBuildingInput {
    float AperV = 0;
    qint16 Norm = 0;
    qint32 UsingMode = 0;
    qint32 WallMassMode = 1;
    float ReduceFactor = 1;    // sigma of the building
    float tAverage = 20;
    float TotalVolume = 0;
    float HeatedArea = 0;      // A
    float InsidePower = 0;
    float RadiationUtilization = 0.75f;
    float H = 0;               // degree hours at tAverage with 8 K
    float Z = 0;
    qint16 Flags = 0;          // ReferenceBuildingFlag
    float AirHeatingUsingRate = 1;
    float HeatingArea = 0;     // 0: the heated area
    float WaterHeatingArea = 0;
    float WaterHeatingPower = 0;
    float LightingPower = 0;
    // Entry 0 first, then the parts.
    std::vector<ReferenceVolumeShare> Volumes;
    // The fan energy for Z hours and the duct heat loss of all the
    // ventilation systems taken into account (kWh/a, summed).
    double FanEnergy = 0;
    double DuctLoss = 0;
    // The reference primary energy of the cooling systems (summed, kWh/m2a).
    double CoolingReference = 0;
    // Primary-energy factors of gas and electricity under the norm.
    float GasFactor = 1;
    float ElectricFactor = 1;
    // The fitted loss or auxiliary value of a system type and index at an
    // area.
    std::function<double(int type, int index, double area)> Fit;
};

struct ReferenceBuildingResult {
    std::array<float, 3> HeatingEnergy{}; // kWh/a
    float AiringNettoEnergy = 0;          // kWh/a
    std::array<float, 3> HeatingPrimerEnergy{};
    std::array<float, 3> WaterHeatingPrimerEnergy{};
    std::array<float, 3> AiringPrimerEnergy{};
    std::array<float, 3> CoolingPrimerEnergy{};
    std::array<float, 3> LightingPrimerEnergy{};
    PrimerEnergyLimits Limits;
};

// Without a heated area or a fit the per-area values are 0.
ReferenceBuildingResult CalcReferenceBuilding(const ReferenceBuildingInput &in);
