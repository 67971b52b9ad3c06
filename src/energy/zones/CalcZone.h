#pragma once

#include "RoomSets.h"
#include "ZoneTypes.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

class Building;
class TTermicZone;
class TZoneAreaClass;
class ZoneInfoClass;
struct TListHeaderFormatCol;
struct TListItem;
class TListHeaderFormat;
struct AlterSystemChoice;

// The gain utilisation factor of a heated month: gain/loss ratio gamma and
// the numerical parameter a. 1 for gamma above 2 (the month needs no
// heating); 1/gamma for a negative ratio with gains.
double HeatingUtilisation(double gamma, double a, bool gainsPositive);
// The loss utilisation factor of a cooled month: gain/loss ratio gamma;
// 1 below the ratio 0.5.
double CoolingUtilisation(double gamma, double a);

// One building-service system serving a calculation zone.
struct TZoneSystemInfo {
    qint16 SystemIndex = -1;
    float SystemArea = 0; // m2, all the system's rooms
    float PartArea = 0;   // m2, the system's rooms within the zone
    float SystemVolume = 0;
    float PartVolume = 0;
    float AiringSum = 0; // kWh covered by a ventilation system in the zone

    friend bool operator==(const TZoneSystemInfo &, const TZoneSystemInfo &) = default;
};

struct TZoneMonthResult {
    float HFilt = 0;  // W/K
    float Qveszt = 0; // kWh, heat loss
    float Qnyer = 0;  // kWh, heat gains
    float Qlead = 0;  // kWh, heat given off when cooling
    float Qterh = 0;  // kWh, heat load
    float eta = 1;
    float Q = 0;            // kWh, net need
    float SolarWinning = 0; // Wh
    float Airing = 0;       // kWh covered by air heating or cooling

    friend bool operator==(const TZoneMonthResult &, const TZoneMonthResult &) = default;
};

// What the monthly balance needs of the climate: the monthly and yearly
// mean outdoor temperatures, the night temperatures and the use-interval
// weighting of a cooled zone. The program's EN ISO 52010 calculator stands
// behind it; tests hand in a small fake.
class TZoneClimate {
public:
    virtual ~TZoneClimate() = default;
    virtual std::optional<float> MonthlyOutdoorTemperature(int month) const = 0;
    virtual std::optional<float> AnnualMeanTemperature() const = 0;
    virtual std::optional<float> MonthlyNightTemperature(int month) const = 0;
    // The twelve weights of a cooled zone used hours hours a day from
    // startHour at the set-point; false when the climate cannot give them.
    virtual bool UseIntervalFactors(float coolingTemp, int startHour, int hours,
                                    std::array<float, 12> &factors) const = 0;
};

// One monthly balance of a calculation zone.
class TZoneCalcResult {
public:
    enum : qint16 { Heated = 0, Cooled = 1, Other = 2 };

    qint16 Type = Heated;
    float Temp = 0;
    std::array<float, 3> HWinter{}; // W/K: external, internal, ground
    std::array<float, 3> HSummer{};
    float Qb = 0; // W
    float ASum = 0;
    float VSum = 0;
    float SurfaceSum = 0;
    float cmEff = 0; // kJ/m2K
    std::array<TZoneMonthResult, 12> Month{};
    float SeasonQ = 0;
    float SeasonAiring = 0;
    float q = 0; // W/m3K

    void Reset() { *this = TZoneCalcResult(); }
    // The internal-structure coefficient of the month; with simple seasons
    // (project option bit 1) the winter value from October to April.
    float GetInternalH(int month, bool heating, qint16 simpleCalcFlags) const;
    // The monthly balance (heated or cooled; other zones keep their months).
    // heatBalanceZone gives the corrections; usage the months' use shares.
    bool CalculateMonths(int variant, const TZoneClimate &climate, const TTermicZone &heatBalanceZone,
                         bool residential, const std::array<double, 12> &usage, qint16 extraBits,
                         qint16 simpleCalcFlags = 0);

    // Bit m for a month with a need; every month for kind 2.
    int GetNeedMonths() const;
    double GetUsableSolarGains() const;
    double GetSeasonHeatingNeed() const;
    // A cell of the list format CALCZONEMONTHRESULTS.
    QString GetMonthColumnText(const TListHeaderFormatCol &column, bool heating, int month,
                               qint16 simpleCalcFlags = 0) const;
    // The visible columns in order: the first as the caption, the others as
    // sub-items.
    void FillMonthListItem(TListItem &item, const TListHeaderFormat &format, bool heating, int month,
                           qint16 simpleCalcFlags = 0) const;

    friend bool operator==(const TZoneCalcResult &, const TZoneCalcResult &) = default;
};

// A ventilation system as a calculation zone uses it. The energy-systems
// side implements it over its ventilation items; tests use a fake.
class TZoneAiringSystem {
public:
    virtual ~TZoneAiringSystem() = default;
    // Flag bit 0: works for heating; bit 1: for cooling.
    virtual bool ServesHeating() const = 0;
    virtual bool ServesCooling() const = 0;
    // The twelve supply factors at the zone temperature (for heating 1 minus
    // the heat recovery, else 1) and the operating air change (1/h).
    virtual void GetZoneSupplyFactors(float zoneTemp, bool heating, std::array<float, 12> &factors,
                                      float &airChange) const = 0;
    // The part of the building the system covers.
    virtual TZoneAreaClass &Area() = 0;
    // Books the air heating or cooling the system covers into the zone's
    // actual result and the entry's AiringSum.
    virtual void BookZoneAiring(const Building &building, const std::array<double, 12> &usage,
                                class TCalcZone &zone, TZoneSystemInfo &entry) = 0;
};

// Finds the ventilation system (kind 7) at a system position of a variant;
// null for none or another kind.
class TZoneSystemSource {
public:
    virtual ~TZoneSystemSource() = default;
    virtual TZoneAiringSystem *FindAiring(qint16 systemIndex, int variant,
                                          const AlterSystemChoice *alternative) const = 0;
};

// The state one certification calculation keeps while it runs: the rest of
// the last room-set intersection and the panel summary rows the set-up
// refills. Owned by the calculation and passed on, so two calculations never
// share it.
struct TLecherPanelSumTableItem {
    qint16 Type = 0;
    qint16 Class = 0; // 0 ... 4
    float Area = 0;
    float Area2 = 0;
    float Sum = 0;

    float GetMeanU() const { return Area > 0 ? Sum / Area : Area2 > 0 ? Sum / Area2 : 0.0f; }
    friend bool operator==(const TLecherPanelSumTableItem &, const TLecherPanelSumTableItem &) = default;
};

struct TZoneCalcContext {
    TRoomSetDifferences RoomSetRest;
    QList<TLecherPanelSumTableItem> PanelSummary;
    qint16 SimpleCalcFlags = 0; // the project option EPBDSimpleCalcFlags

    // Adds to the row of that structure type and class (appended when
    // missing, rows keep their order).
    void AddToPanelSummary(qint16 type, qint16 grade, float area, float area2, float sum);
    void ClearPanelSummary() { PanelSummary.clear(); }
};

// A building variation's settings for the present state.
struct TZoneVariationSettings {
    float Infiltration = -1; // 1/h, used when not negative
    qint16 RegulationBits = 0;
};

// What TCalcZone::Calculate takes from outside the zone.
struct TZoneCalcInputs {
    const Building *Owner = nullptr;
    const ZoneInfoClass *Info = nullptr;
    const TZoneClimate *Climate = nullptr;
    const TZoneSystemSource *Systems = nullptr; // none: no ventilation systems
    const TZoneVariationSettings *Variation = nullptr;
    const AlterSystemChoice *Alternative = nullptr;
};

// A calculation zone of a certification unit: rooms conditioned alike, of
// one heat-balance zone and one use time, with its three results (actual,
// reference, base).
class TCalcZone {
public:
    enum : qint16 { Heated = 0, Cooled = 1, Other = 2 };

    QString Name;
    qint16 Kind = Heated;
    const TTermicZone *ThermicZone = nullptr; // not owned
    QList<TZoneSystemInfo> Systems;
    RoomSet Rooms;
    bool Residential = false;
    std::array<TZoneCalcResult, 3> Results{};

    void SetRooms(const RoomSet &ids) { Rooms = ids; }
    // Each ID before the first larger stored one (after equal ones).
    void AddRooms(const RoomSet &ids);
    // The first equal stored ID of each; IDs not held are ignored.
    void RemoveRooms(const RoomSet &ids);
    bool HasRoom(qint32 id) const { return Rooms.contains(id); }
    void AddSystem(const TZoneSystemInfo &info) { Systems.append(info); }
    TZoneSystemInfo *FindSystem(qint16 systemIndex);

    friend bool operator<(const TCalcZone &a, const TCalcZone &b)
    {
        return a.Kind != b.Kind ? a.Kind < b.Kind : a.Name < b.Name;
    }

    // The zone's three results for the variant; counters (one per kind,
    // from 1) number the zones. False when a heated or cooled zone has no
    // heat-balance zone (one of kind 2 needs none), a room lacks its zone
    // information, 2023 room item or usage-condition zone, or the climate
    // lacks a monthly value.
    bool Calculate(bool residential, int variant, std::array<qint16, 3> &counters, const TZoneCalcInputs &inputs,
                   TZoneCalcContext &context);

    // A cell of the list format CALCZONERESULTS; reference shows Results[1].
    QString GetColumnText(const TListHeaderFormatCol &column, const ZoneInfoClass *info, bool reference) const;
    void FillListItem(TListItem &item, const TListHeaderFormat &format, const ZoneInfoClass *info,
                      bool reference) const;
    void WriteLog(const ZoneInfoClass &info) const;
};

// Splits a zone whose rooms do not share one use time: each use time but
// the last goes to a new zone appended to zones; the zone keeps the rest.
void SplitByDifferentUsingTime(TCalcZone &zone, QList<TCalcZone> &zones, const Building &building);

class ENISO52010;
class TProjektOptions;

// The zones' climate from the program's EN ISO 52010 calculator; options
// choose simple or hourly data (null: hourly).
class TENISO52010ZoneClimate : public TZoneClimate {
public:
    TENISO52010ZoneClimate(const ENISO52010 &calculator, const TProjektOptions *options)
        : m_calculator(calculator), m_options(options)
    {
    }
    std::optional<float> MonthlyOutdoorTemperature(int month) const override;
    std::optional<float> AnnualMeanTemperature() const override;
    std::optional<float> MonthlyNightTemperature(int month) const override;
    bool UseIntervalFactors(float coolingTemp, int startHour, int hours,
                            std::array<float, 12> &factors) const override;

private:
    const ENISO52010 &m_calculator;
    const TProjektOptions *m_options;
};
