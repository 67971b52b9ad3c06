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
// The table of norm 2, or the one of norm 3 and above: 51 rows, x = -19 .. 31.
std::span<const LimitTemperatureRow> LimitTemperatureTable(qint16 norm);
// The rows of that table that the decree tables give; the others are filled.
std::span<const LimitTemperatureRow> GivenLimitTemperatureRows(qint16 norm);
// The built-in climate year's daily means, the shape of the daily table.
std::span<const DailyTemperatureRow> BuiltinYearDailyTemperatureTable();

// A limit table of one row per 1 K from the first given row's x to the
// last's, through the given rows (whole x, ascending, y rising), which it
// keeps unchanged. Between two given rows a and b the hours of the 1 K steps
// x-1 < T <= x grow by a constant ratio, the one that makes the steps' degree
// hours, each step's hours times (20 - x + 0.5), add up to z_b - z_a; y and
// z of a filled row are rounded half up to `decimals` decimals.
std::vector<LimitTemperatureRow> FillLimitTemperatureTable(std::span<const LimitTemperatureRow> given, int decimals);
// A daily table of `rowCount` distinct daily means (0.1 C) and as many days
// as the shape: the given coldest and warmest rows unchanged, and between
// them the shape's other days, ascending, moved linearly so that the shape's
// last coldest and first warmest day (counted as the given rows count) land
// on the given rows' inner temperatures, rounded half up to 0.1 C. While
// there are fewer distinct means than asked, the mean with the most days
// (the coldest of equals) gives one day to the nearest free 0.1 C step
// between the given rows (the colder of two as near); while there are more,
// the mean with the fewest days (the coldest of equals) joins its nearest
// neighbour (the colder of two as near).
std::vector<DailyTemperatureRow> StretchDailyTemperatureTable(std::span<const DailyTemperatureRow> shape,
                                                              std::span<const DailyTemperatureRow> coldest,
                                                              std::span<const DailyTemperatureRow> warmest,
                                                              size_t rowCount);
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

// What an hourly year of outdoor temperatures (C, at most two decimals;
// whole days only) gives:
// - its daily table (the built-in year's is the shape of the built-in daily
//   table): each day's mean rounded half up to 0.1 C, counted per value,
//   ascending;
// - a limit table: for x = -19 .. 31 C, y the hours with T <= x and z the
//   sum of (20 - T) over them, z rounded half up to zDecimals decimals.
std::vector<DailyTemperatureRow> DeriveDailyTemperatureTable(const std::vector<float> &hourlyTemperatures);
std::vector<LimitTemperatureRow> DeriveLimitTemperatureTable(const std::vector<float> &hourlyTemperatures,
                                                             int zDecimals);
