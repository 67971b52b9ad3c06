#include "DegreeHours.h"

// The built-in degree-hour tables, made from the program's built-in climate
// year (bin/climate/TNM_Met.zip, entry TNM_Met.xml, the hourly block
// KalvendMetDB: 8,760 hourly outdoor temperatures in local standard time,
// two decimals; docs/climate.md says where that year comes from) by
// DeriveDailyTemperatureTable and DeriveLimitTemperatureTable
// (DegreeHours.cpp):
//
// - DailyTemperatureRows: the mean of each of the 365 days (hours 0:00 to
//   23:00) rounded half up to 0.1 C, counted per value, in ascending order;
//   the counts add up to 365. The year has 188 distinct daily means from
//   -4.7 to 24.8 C.
// - LimitRowsNorm2: for each heating limit temperature x from -19 to 31 C,
//   y = the hours of the year with T <= x and z = the sum of (20 - T) over
//   those hours (hK/a), z to one decimal.
// - LimitRowsNorm3: the same year, z to whole degree hours (the rounding
//   that table uses).
//
// The climate year is a central-European one, not the one the degree-hour
// rules of the certificate decrees were drawn up from: its coldest hour is
// -8.8 C, so it has no hours at or below -9 C, and its winter is milder
// (about 730 h at or below 1 C where the decree climate has about 1,180 h).
// Buildings that must match the decree figures use the fixed degree hours
// (HCalcMode 0) or the project's own climate days. The test of the tables
// re-derives them from the archive and compares them row by row.
//
// Regenerate after a change of the climate year with the derivation above
// (the test prints the rows that differ).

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

constexpr LimitTemperatureRow LimitRowsNorm2[] = {
    {-19.0f, 0.0f, 0.0f}, {-18.0f, 0.0f, 0.0f}, {-17.0f, 0.0f, 0.0f}, {-16.0f, 0.0f, 0.0f},
    {-15.0f, 0.0f, 0.0f}, {-14.0f, 0.0f, 0.0f}, {-13.0f, 0.0f, 0.0f}, {-12.0f, 0.0f, 0.0f},
    {-11.0f, 0.0f, 0.0f}, {-10.0f, 0.0f, 0.0f}, {-9.0f, 0.0f, 0.0f}, {-8.0f, 1.0f, 28.8f},
    {-7.0f, 3.0f, 84.3f}, {-6.0f, 8.0f, 215.2f}, {-5.0f, 40.0f, 1026.9f}, {-4.0f, 74.0f, 1858.3f},
    {-3.0f, 126.0f, 3079.1f}, {-2.0f, 205.0f, 4854.8f}, {-1.0f, 320.0f, 7327.5f}, {0.0f, 508.0f, 11173.0f},
    {1.0f, 730.0f, 15498.0f}, {2.0f, 996.0f, 20409.5f}, {3.0f, 1323.0f, 26125.3f}, {4.0f, 1712.0f, 32540.8f},
    {5.0f, 2115.0f, 38784.9f}, {6.0f, 2534.0f, 44846.8f}, {7.0f, 2992.0f, 51031.6f}, {8.0f, 3355.0f, 55579.1f},
    {9.0f, 3744.0f, 60038.4f}, {10.0f, 4205.0f, 64883.0f}, {11.0f, 4505.0f, 67738.9f}, {12.0f, 4782.0f, 70083.2f},
    {13.0f, 5073.0f, 72262.9f}, {14.0f, 5411.0f, 74463.3f}, {15.0f, 5789.0f, 76537.8f}, {16.0f, 6142.0f, 78127.6f},
    {17.0f, 6489.0f, 79338.8f}, {18.0f, 6851.0f, 80236.0f}, {19.0f, 7152.0f, 80688.4f}, {20.0f, 7484.0f, 80860.9f},
    {21.0f, 7790.0f, 80716.2f}, {22.0f, 8016.0f, 80383.3f}, {23.0f, 8232.0f, 79841.6f}, {24.0f, 8375.0f, 79340.9f},
    {25.0f, 8506.0f, 78750.3f}, {26.0f, 8594.0f, 78266.6f}, {27.0f, 8664.0f, 77809.9f}, {28.0f, 8704.0f, 77511.5f},
    {29.0f, 8740.0f, 77207.9f}, {30.0f, 8755.0f, 77066.0f}, {31.0f, 8760.0f, 77014.7f},
};

constexpr LimitTemperatureRow LimitRowsNorm3[] = {
    {-19.0f, 0.0f, 0.0f}, {-18.0f, 0.0f, 0.0f}, {-17.0f, 0.0f, 0.0f}, {-16.0f, 0.0f, 0.0f},
    {-15.0f, 0.0f, 0.0f}, {-14.0f, 0.0f, 0.0f}, {-13.0f, 0.0f, 0.0f}, {-12.0f, 0.0f, 0.0f},
    {-11.0f, 0.0f, 0.0f}, {-10.0f, 0.0f, 0.0f}, {-9.0f, 0.0f, 0.0f}, {-8.0f, 1.0f, 29.0f},
    {-7.0f, 3.0f, 84.0f}, {-6.0f, 8.0f, 215.0f}, {-5.0f, 40.0f, 1027.0f}, {-4.0f, 74.0f, 1858.0f},
    {-3.0f, 126.0f, 3079.0f}, {-2.0f, 205.0f, 4855.0f}, {-1.0f, 320.0f, 7328.0f}, {0.0f, 508.0f, 11173.0f},
    {1.0f, 730.0f, 15498.0f}, {2.0f, 996.0f, 20409.0f}, {3.0f, 1323.0f, 26125.0f}, {4.0f, 1712.0f, 32541.0f},
    {5.0f, 2115.0f, 38785.0f}, {6.0f, 2534.0f, 44847.0f}, {7.0f, 2992.0f, 51032.0f}, {8.0f, 3355.0f, 55579.0f},
    {9.0f, 3744.0f, 60038.0f}, {10.0f, 4205.0f, 64883.0f}, {11.0f, 4505.0f, 67739.0f}, {12.0f, 4782.0f, 70083.0f},
    {13.0f, 5073.0f, 72263.0f}, {14.0f, 5411.0f, 74463.0f}, {15.0f, 5789.0f, 76538.0f}, {16.0f, 6142.0f, 78128.0f},
    {17.0f, 6489.0f, 79339.0f}, {18.0f, 6851.0f, 80236.0f}, {19.0f, 7152.0f, 80688.0f}, {20.0f, 7484.0f, 80861.0f},
    {21.0f, 7790.0f, 80716.0f}, {22.0f, 8016.0f, 80383.0f}, {23.0f, 8232.0f, 79842.0f}, {24.0f, 8375.0f, 79341.0f},
    {25.0f, 8506.0f, 78750.0f}, {26.0f, 8594.0f, 78267.0f}, {27.0f, 8664.0f, 77810.0f}, {28.0f, 8704.0f, 77511.0f},
    {29.0f, 8740.0f, 77208.0f}, {30.0f, 8755.0f, 77066.0f}, {31.0f, 8760.0f, 77015.0f},
};

} // namespace

std::span<const DailyTemperatureRow> DailyTemperatureTable()
{
    return DailyTemperatureRows;
}

std::span<const LimitTemperatureRow> LimitTemperatureTable(qint16 norm)
{
    if (norm <= 2)
        return LimitRowsNorm2;
    return LimitRowsNorm3;
}
