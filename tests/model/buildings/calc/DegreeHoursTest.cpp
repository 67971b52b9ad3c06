#include "model/buildings/DegreeHours.h"

#include "climate/ENISO52010.h"
#include "storage/ProjektOptions.h"

#include <gtest/gtest.h>

namespace {

const DailyTemperatureRow SmallYear[] = {{-5.0f, 2}, {0.0f, 3}, {10.0f, 5}};

// The rows of the decree table of norm 2 that are known, 10 K apart.
const LimitTemperatureRow DecreeRows[] = {
    {-19, 0.9f, 30.9f},       {-9, 52.1f, 1615.4f},     {1, 1178.9f, 26099.5f},
    {11, 4361.3f, 69383.5f},  {21, 7502.9f, 79372.3f},  {31, 8739.8f, 74629.2f},
};

TProjektOptions OptionsOfNorm(qint16 norm)
{
    TProjektOptions options;
    options.Energetic.EPBDCalculationNorm = norm;
    return options;
}

} // namespace

TEST(DegreeHours, DailyTableSumsDaysAtOrBelowTheLimit)
{
    struct Case {
        float ti, dt, H, Z;
    };
    const Case cases[] = {
        // rows -5 and 0 at the limit 5; correction row 7
        {20, 15, 2530, 114},
        // 7.5 K takes row 0 unchanged; all rows under the limit 12.5
        {20, 7.5f, 3746, 227},
        // 8.25 K eases from row 0 toward row 1 with weight 2 f^2 = 0.125
        {20, 8.25f, 3751, 227},
        // 19 K and above take row 11
        {20, 19, 2604, 118},
        {20, 22, 1184, 47},
        // between 20 and 24 C inside the two column pairs are mixed
        {22, 15, 2833, 118},
    };
    for (const Case &c : cases) {
        const DegreeHours d = CalcDegreeHoursFromDailyTable(c.ti, c.dt, SmallYear);
        EXPECT_EQ(d.H, c.H) << c.ti << " / " << c.dt;
        EXPECT_EQ(d.Z, c.Z) << c.ti << " / " << c.dt;
    }
}

TEST(DegreeHours, LimitTableReproducesTheDecreeRows)
{
    struct Case {
        float ti, dt, H, Z;
    };
    const Case cases[] = {
        {20, 9, 69384, 4361},    // the row of 11 C itself, rounded
        {20, 19, 26100, 1179},   // the row of 1 C
        {20, 4, 74378, 5932},    // half way between 11 and 21 C
        {22, 1, 94378, 7503},    // 2 K warmer inside: z - c y with c = -2
        {20, 39, 0, 0},          // at the first row's -19 C nothing
        {20, 45, 0, 0},
        {20, -12, 74629, 8740},  // above the last row: the last row
    };
    for (const Case &c : cases) {
        const DegreeHours d = CalcDegreeHoursFromLimitTable(c.ti, c.dt, DecreeRows);
        EXPECT_EQ(d.H, c.H) << c.ti << " / " << c.dt;
        EXPECT_EQ(d.Z, c.Z) << c.ti << " / " << c.dt;
    }
}

TEST(DegreeHours, ModesOfTheBuilding)
{
    const TProjektOptions options = OptionsOfNorm(3);
    const DegreeHours fixed = CalcHeatingDegreeHours(0, 20, 5, options);
    EXPECT_EQ(fixed.H, 72000.0f);
    EXPECT_EQ(fixed.Z, 4400.0f);

    const DegreeHours at8 = CalcDegreeHours(20, 8, options);
    const DegreeHours at5 = CalcDegreeHours(20, 5, options);
    ASSERT_NE(at8.H, at5.H);
    const DegreeHours raised = CalcHeatingDegreeHours(1, 20, 5, options);
    EXPECT_EQ(raised.H, at8.H);
    EXPECT_EQ(raised.Z, at8.Z);
    const DegreeHours given = CalcHeatingDegreeHours(2, 20, 5, options);
    EXPECT_EQ(given.H, at5.H);
    EXPECT_EQ(given.Z, at5.Z);
}

TEST(DegreeHours, ProjectDaysReplaceTheTables)
{
    TProjektOptions options = OptionsOfNorm(3);
    options.Energetic.UserDefined = 1;
    options.Energetic.Days.resize(3);
    options.Energetic.Days[0].AvarageTemp = 0;
    options.Energetic.Days[1].AvarageTemp = 7.5f;
    options.Energetic.Days[2].AvarageTemp = 10;
    const DegreeHours d = CalcHeatingDegreeHours(2, 20, 12, options);
    EXPECT_EQ(d.H, 20.0f * 24 + 12.5f * 24);
    EXPECT_EQ(d.Z, 48.0f);
}

TEST(DegreeHours, NormSelectsTheTable)
{
    // below 2 the daily table with its correction, 2 and 3 the two
    // limit tables (which differ in their rounding only)
    EXPECT_EQ(CalcDegreeHours(20, 10, qint16(1)).H,
              CalcDegreeHoursFromDailyTable(20, 10, DailyTemperatureTable()).H);
    const DegreeHours norm2 = CalcDegreeHours(20, 9, qint16(2));
    const DegreeHours norm3 = CalcDegreeHours(20, 9, qint16(3));
    const LimitTemperatureRow row11 = LimitTemperatureTable(3)[30];
    ASSERT_EQ(row11.x, 11.0f);
    EXPECT_EQ(norm3.H, row11.z);
    EXPECT_EQ(norm3.Z, row11.y);
    EXPECT_NEAR(norm2.H, norm3.H, 1.0f);
}

// The built-in tables are what the documented derivation makes of the
// built-in climate year.
class BuiltinDegreeHourTables : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const ENISO52010 climate(QStringLiteral(KV_CLIMATE_ARCHIVE), QStringLiteral("TNM_Met.xml"));
        ASSERT_TRUE(climate.LoadError().isEmpty()) << climate.LoadError().toStdString();
        s_hours.clear();
        for (const ENISO52010Day &day : climate.Days)
            for (const ENISO52010Hour &hour : day.Hours)
                s_hours.push_back(hour.Temp);
    }
    static std::vector<float> s_hours;
};
std::vector<float> BuiltinDegreeHourTables::s_hours;

TEST_F(BuiltinDegreeHourTables, DailyTableIsTheYearsDailyMeans)
{
    ASSERT_EQ(s_hours.size(), 8760u);
    const std::vector<DailyTemperatureRow> derived = DeriveDailyTemperatureTable(s_hours);
    const auto stored = DailyTemperatureTable();
    ASSERT_EQ(stored.size(), derived.size());
    qint32 days = 0;
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_FLOAT_EQ(stored[i].Temperature, derived[i].Temperature) << "row " << i;
        EXPECT_EQ(stored[i].Days, derived[i].Days) << "row " << i;
        if (i > 0) {
            EXPECT_LT(stored[i - 1].Temperature, stored[i].Temperature);
        }
        days += stored[i].Days;
    }
    EXPECT_EQ(days, 365);
}

TEST_F(BuiltinDegreeHourTables, LimitTablesAreTheYearsHours)
{
    for (const auto &[norm, decimals] : {std::pair{qint16(2), 1}, std::pair{qint16(3), 0}}) {
        const std::vector<LimitTemperatureRow> derived = DeriveLimitTemperatureTable(s_hours, decimals);
        const auto stored = LimitTemperatureTable(norm);
        ASSERT_EQ(stored.size(), 51u);
        ASSERT_EQ(derived.size(), 51u);
        for (size_t i = 0; i < stored.size(); ++i) {
            EXPECT_EQ(stored[i].x, -19.0f + float(i));
            EXPECT_EQ(stored[i].x, derived[i].x);
            EXPECT_EQ(stored[i].y, derived[i].y) << "norm " << norm << " row " << i;
            EXPECT_FLOAT_EQ(stored[i].z, derived[i].z) << "norm " << norm << " row " << i;
        }
        EXPECT_EQ(stored.back().y, 8760.0f);
    }
}

TEST(DegreeHours, DerivationRoundsHalfUp)
{
    // daily means of 0.05 C (to 0.1), -0.05 C and 0.04 C (both to 0.0)
    std::vector<float> hours(24, 0.05f);
    hours.insert(hours.end(), 24, -0.05f);
    hours.insert(hours.end(), 24, 0.04f);
    const std::vector<DailyTemperatureRow> rows = DeriveDailyTemperatureTable(hours);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FLOAT_EQ(rows[0].Temperature, 0.0f);
    EXPECT_EQ(rows[0].Days, 2);
    EXPECT_FLOAT_EQ(rows[1].Temperature, 0.1f);
    EXPECT_EQ(rows[1].Days, 1);

    const std::vector<LimitTemperatureRow> limits = DeriveLimitTemperatureTable({-0.25f, 0.0f, 1.0f, 30.0f}, 1);
    EXPECT_EQ(limits[19].x, 0.0f);
    EXPECT_EQ(limits[19].y, 2.0f);
    EXPECT_FLOAT_EQ(limits[19].z, 40.3f); // 20.25 + 20 = 40.25, half up
    EXPECT_EQ(limits[50].y, 4.0f);
}
