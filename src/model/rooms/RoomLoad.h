#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>

class TProjektOptions;

// The heat balance of one room: volumes, the four transmission coefficients,
// infiltration by n50, filtration by its four modes, the design heating load,
// masses, and the hourly cooling table of the summer design day. Its inputs
// are the room's own values (RoomLoadData), the project's (RoomProjectValues)
// and what each boundary and internal gain computed for the room
// (BoundaryShare, hourly gains); the boundaries' own losses are theirs.
//
// Use: construct (clears and computes volumes and the ground factor), add
// every boundary's share in list order, FinishHeating, add the gains' hourly
// values, Finish. Loads in W, temperatures in C, volumes in m3, flows m3/h.

// The entry of a room's temperature that follows the project's outside
// design temperature: that temperature and the word that says whose it is
// ("-15 (projekt)", with a unit "-15 °C (projekt)"), never a symbol in its
// place. The project's -15 without options.
QString ProjectOutsideTempEntry(const TProjektOptions *options, const QString &unit = QString());

// The air's volumetric heat capacity, W per (m3/h x K).
inline constexpr double AirHeatCapacity = 1.224 / 3.6;

enum class FiltrationMode : qint32 { AirChange = 0, Persons = 1, AirFlow = 2, GivenLoad = 3 };

struct RoomLoadData {
    float Area = 0;
    float Height = 0;
    float CeilingHeight = 0;
    float GivedVolume = 0;
    float GivedCeilingVolume = 0;
    float Temp = 20;
    float OutSideTemp = -15;
    qint16 IsOutSideTempVariable = 1;
    qint16 SunShineFlag = 0;
    float InternalSource = 0;
    // Filtration.
    qint32 Mode = 0;
    qint16 NumOfMens = 0;
    float Portion = 0;
    float AirChangeFact = 0;
    qint16 IsAirTempVariable = 1;
    float AirTemp = -15;
    float AirVolume = 0;
    float FiltrationPower = 0; // the given load of mode 3
    qint16 IsAirTempCorr = 0;
    float AirTempCorr = 1;
    // Infiltration.
    float Isn50 = 0; // non-zero: the n50 check
    float n50 = 0;
    float n50eFactor = 0;
    float n50Epsilon = 1;
    qint16 PlusInfiltration = 0;
    float PlusAirChangeFact = 0;
    // Additional masses in units of 1000 kg.
    float PlusMass = 0;
    float PlusHeatMass = 0;
    float PlusHeatCapacity = 0;
};

struct RoomProjectValues {
    float OutSideTemp = -15;
    float OutSideAverageTemp = 10;
    bool ByEN12831 = false;

    static RoomProjectValues From(const TProjektOptions &options);
};

// Boundary categories of the transmission coefficients.
enum RoomLossCategory : int { OutdoorAir = 0, HeatedSpace = 1, Ground = 2, UnheatedSpace = 3 };

// What one boundary adds to its room.
struct BoundaryShare {
    int Category = OutdoorAir;
    float HeatingPower = 0; // the boundary's loss, into its category
    float TransPower = 0;   // into the room's sum (external: x TransFactor)
    float SunShinePower = 0;
    float OutsideSurface = 0;
    float Mass = 0;
    float HeatMass = 0;
    float HeatCapacity = 0;
    float EnergeticValue = 0;
    int HourlyColumn = 0; // 0 transmission, 1 glazing
    std::array<float, 24> Hourly{};
    std::array<float, 5> Solar{}; // FISRG, FISRGSum, FISRGSummer, FISRGMin, FISRGSumMin
};

struct RoomLoadResults {
    float CalculatedVolume = 0;
    float CalculatedCeilingVolume = 0;
    float Earthfg2 = 1;
    std::array<float, 4> TransCoefficients{};
    float n50Power = 0;
    float FiltBasePower = 0;
    float FiltPower = 0;
    float TransPower = 0;
    float SunShinePower = 0;
    float Power = 0;
    float OutsideSurface = 0;
    float CalculatedMass = 0;
    float TotalMass = 0;
    float CalculatedHeatMass = 0;
    float TotalHeatMass = 0;
    float CalculatedHeatCapacity = 0;
    float TotalHeatCapacity = 0;
    float EnergeticValue = 0;
    std::array<float, 5> Solar{};
    std::array<std::array<float, 8>, 24> SumValues{};

    float GetSumOf4() const;
    // The hour of the largest total, the earlier of equal ones; 0 when all are 0.
    qint16 GetPeakCoolingHour() const;
    float GetPeakCoolingLoad() const { return SumValues[GetPeakCoolingHour()][7]; }
};

// The four coefficients joined by "+": 0 as "0", below 1000 with 4
// significant digits, from 1000 on without decimals.
QString TransCoefficientsText(const std::array<float, 4> &coefficients);
// "n50 load; filtration load; 0" (with mode 2: "n50 load; 0; air-flow load"),
// each without decimals; the n50 part is 0 without the n50 check.
QString InfiltrationText(const RoomLoadData &room, const RoomLoadResults &results);

// The room's outside design temperature.
float RoomOutsideTemp(const RoomLoadData &room, const RoomProjectValues &project);
// The temperature of the air entering the room.
float RoomInflowAirTemp(const RoomLoadData &room, const RoomProjectValues &project);
// The air volume: the given, else calculated, volume under the ceiling; when
// that is 0, the given, else calculated, room volume.
double RoomAirVolume(const RoomLoadData &room, float calculatedVolume, float calculatedCeilingVolume);
// The filtration air flow of the mode (0 for mode 3 and others).
double FiltrationAirFlow(const RoomLoadData &room, double airVolume);
// EN 12831: the infiltration load of V_inf = 2 V n50 e epsilon at dT, rounded.
float N50InfiltrationLoad(double deltaT, double airVolume, float n50, float e, float epsilon);
// floor(x + 0.5).
float RoundHalfUp(double x);
// Power - radiators - floor heating - its correction - one-pipe radiators, in
// 32-bit steps, rounded.
float UncoveredHeatLoad(float power, float radiators, float floorHeating, float floorCorrection, float oneTube);

class RoomLoadCalculation {
public:
    RoomLoadCalculation(const RoomLoadData &room, const RoomProjectValues &project, bool solarSums = false);

    float GetEarthfg2() const { return m_results.Earthfg2; }
    double GetAirVolume() const { return m_airVolume; }
    float GetOutsideTemp() const { return m_outsideTemp; }

    void AddBoundary(const BoundaryShare &share);
    void FinishHeating();
    // One internal gain's 24 values into a column 2-6.
    void AddHourly(const std::array<float, 24> &values, int column);
    const RoomLoadResults &Finish();
    const RoomLoadResults &Results() const { return m_results; }

private:
    RoomLoadData m_room;
    RoomProjectValues m_project;
    bool m_solarSums = false;
    float m_outsideTemp = 0;
    float m_deltaT = 0;
    double m_airVolume = 0;
    RoomLoadResults m_results;
};

// The timing mark of a room's calculation: "Room::Calculate " + the group
// path + "\" + the name, under the debug flag "Time".
void MarkRoomCalculation(const QString &groupPath, const QString &name);

// Whether the last calculation of a room failed, and why. A failed room keeps
// the results it had; the consistency checker lists it.
struct RoomCalcStatus {
    bool Failed = false;
    QString Message;
};

// Runs a room's calculation and stores its results only when it ran to the
// end: on an exception the stored results stay as they were and the status
// carries the message.
RoomCalcStatus CalculateRoomInto(RoomLoadResults &stored, const std::function<RoomLoadResults()> &calculate);
