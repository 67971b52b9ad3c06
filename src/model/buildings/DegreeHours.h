#pragma once

#include <QtGlobal>

#include <array>
#include <span>
#include <vector>

class TProjektOptions;

// One row of the built-in daily mean temperature distribution: the daily
// mean outdoor temperature (C, one decimal) and the number of days of the
// year with that mean.
struct DailyTemperatureRow {
    float Temperature = 0;
    qint32 Days = 0;
};

// One row of a limit-temperature table: for a heating limit temperature x
// (C), the hours y of the year at or below it (h/a) and their degree hours z
// toward an inside temperature of 20 C (hK/a).
struct LimitTemperatureRow {
    float x = 0;
    float y = 0;
    float z = 0;
};

struct DegreeHours {
    float H = 0; // hK/a
    float Z = 0; // h/a
};

// The built-in tables (DegreeHourTables.cpp tells where they come from).
std::span<const DailyTemperatureRow> DailyTemperatureTable();
// The table of norm 2, or the one of norm 3 and above.
std::span<const LimitTemperatureRow> LimitTemperatureTable(qint16 norm);
// Row r for a balance temperature difference of 8 + r K: degree-hour and
// hours factors at 20 C inside, then the same at 24 C.
const std::array<std::array<float, 4>, 12> &DegreeHourCorrectionTable();

// The heating degree hours and hours of a year for inside temperature ti and
// balance temperature difference dt: from the project's own climate days
// when it has them, else from the built-in tables of the project's norm.
DegreeHours CalcDegreeHours(float ti, float dt, const TProjektOptions &options);
// The same by the rules of a norm, without the project's own days.
DegreeHours CalcDegreeHours(float ti, float dt, qint16 norm);
// The two methods on a given table (rounded as the others).
DegreeHours CalcDegreeHoursFromDailyTable(float ti, float dt, std::span<const DailyTemperatureRow> rows);
DegreeHours CalcDegreeHoursFromLimitTable(float ti, float dt, std::span<const LimitTemperatureRow> rows);

// The degree hours a building uses by its HCalcMode: 0 the fixed
// H = 72000 hK/a and Z = 4400 h/a; 1 the tables with dt raised to 8 K when
// below; 2 the tables with dt as given. Other values count as 1.
DegreeHours CalcHeatingDegreeHours(qint16 hCalcMode, float ti, float dt, const TProjektOptions &options);

// How the built-in tables are made from an hourly year of outdoor
// temperatures (C, at most two decimals; whole days only):
// - the daily table: each day's mean rounded half up to 0.1 C, counted per
//   value, ascending;
// - a limit table: for x = -19 .. 31 C, y the hours with T <= x and z the
//   sum of (20 - T) over them, z rounded half up to zDecimals decimals.
std::vector<DailyTemperatureRow> DeriveDailyTemperatureTable(const std::vector<float> &hourlyTemperatures);
std::vector<LimitTemperatureRow> DeriveLimitTemperatureTable(const std::vector<float> &hourlyTemperatures,
                                                             int zDecimals);
