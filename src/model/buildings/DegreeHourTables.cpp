#include "DegreeHours.h"

#include <vector>

// The built-in degree-hour tables.
//
// - The two limit-temperature tables (norm 2, and norm 3 and above) hold
//   the rows the decree tables give (GivenLimitRowsNorm2/3) unchanged; the
//   rows between them are filled by FillLimitTemperatureTable
//   (DegreeHours.cpp, docs/buildings.md).
// - The daily table holds the decree table's three coldest and three
//   warmest days as given, and 199 further distinct daily means between them
//   shaped like the built-in climate year's (StretchDailyTemperatureTable):
//   205 rows, 365 days, -7.9 to 26.2 C.
// - DailyTemperatureRows is the built-in climate year's own distribution
//   (bin/climate/TNM_Met.zip, entry TNM_Met.xml, the hourly block
//   KalvendMetDB): the mean of each of the 365 days (hours 0:00 to 23:00)
//   rounded half up to 0.1 C, counted per value, ascending; 188 distinct
//   means from -4.7 to 24.8 C. DeriveDailyTemperatureTable makes it, and the
//   test of the tables re-derives it from the archive row by row. It serves
//   only as the shape of the daily table: the year is a central-European
//   one (docs/climate.md), milder than the decree climate.

namespace {

constexpr DailyTemperatureRow DailyTemperatureRows[] = {
    {-4.7f, 1}, {-4.4f, 1}, {-2.7f, 1}, {-2.4f, 1}, {-2.1f, 1}, {-2.0f, 2},
    {-1.9f, 1}, {-1.6f, 1}, {-1.3f, 1}, {-0.7f, 1}, {-0.6f, 1}, {-0.5f, 4},
    {-0.4f, 2}, {-0.2f, 2}, {0.2f, 3}, {0.4f, 1}, {0.5f, 1}, {1.1f, 1},
    {1.4f, 4}, {1.6f, 1}, {1.7f, 2}, {1.8f, 3}, {1.9f, 2}, {2.0f, 1},
    {2.3f, 1}, {2.4f, 1}, {2.5f, 1}, {2.7f, 2}, {2.8f, 3}, {2.9f, 1},
    {3.0f, 1}, {3.1f, 2}, {3.2f, 2}, {3.3f, 1}, {3.4f, 1}, {3.5f, 5},
    {3.7f, 3}, {3.8f, 2}, {3.9f, 2}, {4.0f, 1}, {4.1f, 2}, {4.2f, 2},
    {4.3f, 1}, {4.4f, 2}, {4.5f, 1}, {4.7f, 4}, {5.0f, 1}, {5.1f, 2},
    {5.3f, 2}, {5.4f, 3}, {5.5f, 3}, {5.6f, 1}, {5.7f, 3}, {5.8f, 1},
    {5.9f, 2}, {6.0f, 6}, {6.1f, 1}, {6.3f, 1}, {6.5f, 1}, {6.6f, 3},
    {6.7f, 2}, {6.8f, 1}, {6.9f, 2}, {7.0f, 5}, {7.2f, 4}, {7.3f, 1},
    {7.4f, 2}, {7.5f, 3}, {7.6f, 1}, {7.7f, 1}, {7.8f, 2}, {7.9f, 1},
    {8.0f, 2}, {8.1f, 2}, {8.2f, 3}, {8.3f, 1}, {8.4f, 1}, {8.5f, 1},
    {8.6f, 2}, {8.7f, 1}, {8.8f, 2}, {8.9f, 1}, {9.0f, 1}, {9.1f, 3},
    {9.2f, 2}, {9.3f, 1}, {9.4f, 2}, {9.5f, 4}, {9.7f, 4}, {9.8f, 1},
    {10.0f, 4}, {10.1f, 3}, {10.3f, 2}, {10.4f, 4}, {10.5f, 2}, {10.6f, 1},
    {10.9f, 2}, {11.1f, 1}, {11.2f, 2}, {11.3f, 5}, {11.4f, 1}, {11.7f, 1},
    {11.9f, 1}, {12.2f, 5}, {12.3f, 1}, {12.4f, 1}, {12.5f, 1}, {12.6f, 2},
    {12.7f, 1}, {12.8f, 1}, {13.1f, 1}, {13.2f, 1}, {13.3f, 3}, {13.5f, 1},
    {13.8f, 1}, {14.0f, 3}, {14.1f, 2}, {14.3f, 1}, {14.4f, 1}, {14.5f, 2},
    {14.6f, 1}, {14.8f, 1}, {14.9f, 1}, {15.0f, 2}, {15.3f, 2}, {15.4f, 2},
    {15.5f, 1}, {15.6f, 3}, {15.9f, 3}, {16.2f, 1}, {16.3f, 3}, {16.5f, 4},
    {16.6f, 4}, {16.7f, 3}, {16.8f, 1}, {16.9f, 4}, {17.0f, 4}, {17.1f, 1},
    {17.2f, 1}, {17.3f, 1}, {17.4f, 1}, {17.5f, 1}, {17.6f, 1}, {17.7f, 2},
    {17.8f, 3}, {18.0f, 4}, {18.1f, 5}, {18.2f, 3}, {18.3f, 6}, {18.5f, 3},
    {18.6f, 1}, {18.7f, 1}, {18.8f, 2}, {19.1f, 2}, {19.2f, 2}, {19.4f, 3},
    {19.5f, 2}, {19.6f, 1}, {19.7f, 3}, {19.8f, 1}, {19.9f, 6}, {20.1f, 7},
    {20.2f, 3}, {20.3f, 1}, {20.4f, 1}, {20.5f, 1}, {20.7f, 1}, {20.8f, 1},
    {20.9f, 2}, {21.0f, 1}, {21.1f, 1}, {21.2f, 1}, {21.3f, 2}, {21.4f, 3},
    {21.7f, 1}, {21.8f, 2}, {21.9f, 1}, {22.0f, 2}, {22.1f, 1}, {22.2f, 1},
    {22.3f, 1}, {22.5f, 1}, {22.6f, 1}, {22.7f, 2}, {22.8f, 2}, {23.6f, 1},
    {23.7f, 1}, {24.8f, 1},
};

// The rows of the two limit-temperature tables that the decree tables give;
// FillLimitTemperatureTable puts the other rows between them.
constexpr LimitTemperatureRow GivenLimitRowsNorm2[] = {
    {-19.0f, 0.9f, 30.9f},       {-9.0f, 52.1f, 1615.4f},     {1.0f, 1178.9f, 26099.5f},
    {11.0f, 4361.3f, 69383.5f},  {21.0f, 7502.9f, 79372.3f},  {31.0f, 8739.8f, 74629.2f},
};
constexpr LimitTemperatureRow GivenLimitRowsNorm3[] = {
    {-19.0f, 1.0f, 31.0f},    {1.0f, 1179.0f, 26100.0f},  {11.0f, 4109.0f, 69978.0f},
    {21.0f, 7503.0f, 79372.0f}, {31.0f, 8740.0f, 74629.0f},
};

// The decree table's coldest and warmest daily means (one day each) and its
// number of rows; StretchDailyTemperatureTable fills the rows between them.
constexpr DailyTemperatureRow GivenColdestDays[] = {{-7.9f, 1}, {-6.4f, 1}, {-6.1f, 1}};
constexpr DailyTemperatureRow GivenWarmestDays[] = {{24.9f, 1}, {25.2f, 1}, {26.2f, 1}};
constexpr size_t DailyTemperatureRowCount = 205;

} // namespace

std::span<const DailyTemperatureRow> BuiltinYearDailyTemperatureTable()
{
    return DailyTemperatureRows;
}

std::span<const DailyTemperatureRow> DailyTemperatureTable()
{
    static const std::vector<DailyTemperatureRow> rows = StretchDailyTemperatureTable(
        DailyTemperatureRows, GivenColdestDays, GivenWarmestDays, DailyTemperatureRowCount);
    return rows;
}

std::span<const LimitTemperatureRow> GivenLimitTemperatureRows(qint16 norm)
{
    if (norm <= 2)
        return GivenLimitRowsNorm2;
    return GivenLimitRowsNorm3;
}

std::span<const LimitTemperatureRow> LimitTemperatureTable(qint16 norm)
{
    static const std::vector<LimitTemperatureRow> norm2 = FillLimitTemperatureTable(GivenLimitRowsNorm2, 1);
    static const std::vector<LimitTemperatureRow> norm3 = FillLimitTemperatureTable(GivenLimitRowsNorm3, 0);
    if (norm <= 2)
        return norm2;
    return norm3;
}
