#include "model/buildings/DegreeHours.h"

#include "climate/ENISO52010.h"
#include "storage/ProjektOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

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
    // limit tables, whose rows of 11 C differ
    EXPECT_EQ(CalcDegreeHours(20, 10, qint16(1)).H,
              CalcDegreeHoursFromDailyTable(20, 10, DailyTemperatureTable()).H);
    const DegreeHours norm2 = CalcDegreeHours(20, 9, qint16(2));
    const DegreeHours norm3 = CalcDegreeHours(20, 9, qint16(3));
    const DegreeHours norm8 = CalcDegreeHours(20, 9, qint16(8));
    EXPECT_EQ(norm2.H, 69384.0f);
    EXPECT_EQ(norm2.Z, 4361.0f);
    EXPECT_EQ(norm3.H, 69978.0f);
    EXPECT_EQ(norm3.Z, 4109.0f);
    EXPECT_EQ(norm8.H, norm3.H);
    EXPECT_EQ(norm8.Z, norm3.Z);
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

TEST_F(BuiltinDegreeHourTables, TheShapeIsTheYearsDailyMeans)
{
    ASSERT_EQ(s_hours.size(), 8760u);
    const std::vector<DailyTemperatureRow> derived = DeriveDailyTemperatureTable(s_hours);
    const auto stored = BuiltinYearDailyTemperatureTable();
    ASSERT_EQ(stored.size(), derived.size());
    qint32 days = 0;
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_FLOAT_EQ(stored[i].Temperature, derived[i].Temperature) << "row " << i;
        EXPECT_EQ(stored[i].Days, derived[i].Days) << "row " << i;
        days += stored[i].Days;
    }
    EXPECT_EQ(days, 365);
}

TEST(DecreeDegreeHourTables, DailyTableHoldsTheDecreeRange)
{
    const auto rows = DailyTemperatureTable();
    ASSERT_EQ(rows.size(), 205u);
    const DailyTemperatureRow first[] = {{-7.9f, 1}, {-6.4f, 1}, {-6.1f, 1}};
    const DailyTemperatureRow last[] = {{24.9f, 1}, {25.2f, 1}, {26.2f, 1}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(rows[i].Temperature, first[i].Temperature);
        EXPECT_EQ(rows[i].Days, first[i].Days);
        EXPECT_FLOAT_EQ(rows[rows.size() - 3 + i].Temperature, last[i].Temperature);
        EXPECT_EQ(rows[rows.size() - 3 + i].Days, last[i].Days);
    }
    qint32 days = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_GE(rows[i].Days, 1) << "row " << i;
        // one decimal, ascending, distinct
        EXPECT_NEAR(rows[i].Temperature * 10.0, std::round(rows[i].Temperature * 10.0), 1e-3) << "row " << i;
        if (i > 0) {
            EXPECT_LT(rows[i - 1].Temperature, rows[i].Temperature) << "row " << i;
        }
        days += rows[i].Days;
    }
    EXPECT_EQ(days, 365);

    // The shape is the built-in year's: its median day stays where the
    // linear stretch of the year's puts it, within the 0.1 C steps moved.
    auto median = [](std::span<const DailyTemperatureRow> table) {
        qint32 seen = 0;
        for (const DailyTemperatureRow &row : table) {
            seen += row.Days;
            if (seen >= 183)
                return double(row.Temperature);
        }
        return 0.0;
    };
    const double year = median(BuiltinYearDailyTemperatureTable());
    const double stretched = -6.1 + (year + 2.7) * (24.9 + 6.1) / (23.6 + 2.7);
    EXPECT_NEAR(median(rows), stretched, 0.3);
}

TEST(DecreeDegreeHourTables, DailyStretchMakesTheAskedRowCount)
{
    const DailyTemperatureRow shape[] = {{0.0f, 1}, {1.0f, 6}, {2.0f, 1}, {3.0f, 1}};
    const DailyTemperatureRow cold[] = {{-1.0f, 1}};
    const DailyTemperatureRow warm[] = {{5.0f, 1}};
    // 7 inner days on 0..3 C (between the 0 C and 3 C days) stretched to
    // -1..5 C: 1.0 C goes to 1.0 C, 2.0 C to 3.0 C.
    const std::vector<DailyTemperatureRow> more = StretchDailyTemperatureTable(shape, cold, warm, 6);
    ASSERT_EQ(more.size(), 6u);
    qint32 days = 0;
    for (const DailyTemperatureRow &row : more)
        days += row.Days;
    EXPECT_EQ(days, 9);
    // 1.0 C has the most days: one goes to 0.9 C (the colder free step),
    // then one to 1.1 C.
    EXPECT_FLOAT_EQ(more[0].Temperature, -1.0f);
    EXPECT_FLOAT_EQ(more[1].Temperature, 0.9f);
    EXPECT_EQ(more[1].Days, 1);
    EXPECT_FLOAT_EQ(more[2].Temperature, 1.0f);
    EXPECT_EQ(more[2].Days, 4);
    EXPECT_FLOAT_EQ(more[3].Temperature, 1.1f);
    EXPECT_FLOAT_EQ(more[4].Temperature, 3.0f);
    EXPECT_FLOAT_EQ(more[5].Temperature, 5.0f);
    const std::vector<DailyTemperatureRow> fewer = StretchDailyTemperatureTable(shape, cold, warm, 3);
    ASSERT_EQ(fewer.size(), 3u);
    EXPECT_EQ(fewer[1].Days, 7);
}

TEST(DecreeDegreeHourTables, LimitTablesHoldTheDecreeRows)
{
    const LimitTemperatureRow norm3Rows[] = {
        {-19, 1, 31}, {1, 1179, 26100}, {11, 4109, 69978}, {21, 7503, 79372}, {31, 8740, 74629},
    };
    struct Table {
        qint16 norm;
        std::span<const LimitTemperatureRow> given;
        double sumY, sumZ; // of all 51 rows as held
    };
    const Table tables[] = {{2, DecreeRows, 175141.1, 2142645.2}, {3, norm3Rows, 175149, 2202528}};
    for (const Table &t : tables) {
        const auto rows = LimitTemperatureTable(t.norm);
        ASSERT_EQ(rows.size(), 51u) << "norm " << t.norm;
        ASSERT_EQ(GivenLimitTemperatureRows(t.norm).size(), t.given.size());
        for (const LimitTemperatureRow &g : t.given) {
            const LimitTemperatureRow &row = rows[size_t(g.x + 19)];
            EXPECT_EQ(row.x, g.x);
            EXPECT_EQ(row.y, g.y) << "norm " << t.norm << " x " << g.x;
            EXPECT_EQ(row.z, g.z) << "norm " << t.norm << " x " << g.x;
        }
        double sumY = 0;
        double sumZ = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].x, -19.0f + float(i));
            sumY += rows[i].y;
            sumZ += rows[i].z;
            if (i == 0)
                continue;
            const double dy = double(rows[i].y) - double(rows[i - 1].y);
            const double dz = double(rows[i].z) - double(rows[i - 1].z);
            EXPECT_GT(dy, 0) << "norm " << t.norm << " x " << rows[i].x;
            // The hours of the step x-1 < T <= x add their degree hours,
            // (20 - x + 0.5) each, within the rounding of the two rows.
            const double rounding = t.norm == 2 ? 0.1 : 1.0;
            const double x = rows[i].x;
            EXPECT_NEAR(dz, (20 - x + 0.5) * dy, rounding * (std::abs(20.5 - x) + 1))
                << "norm " << t.norm << " x " << rows[i].x;
        }
        EXPECT_NEAR(sumY, t.sumY, 0.05) << "norm " << t.norm;
        EXPECT_NEAR(sumZ, t.sumZ, 0.05) << "norm " << t.norm;
    }
}

TEST(DecreeDegreeHourTables, TheBuildingsModesFollowTheDecreeRows)
{
    for (const qint16 norm : {qint16(2), qint16(3)}) {
        const TProjektOptions options = OptionsOfNorm(norm);
        // 20 C inside, 19 K: the row of 1 C, whichever mode.
        const LimitTemperatureRow &row1 = LimitTemperatureTable(norm)[20];
        for (const qint16 mode : {qint16(1), qint16(2)}) {
            const DegreeHours d = CalcHeatingDegreeHours(mode, 20, 19, options);
            EXPECT_EQ(d.H, std::floor(row1.z + 0.5f)) << "norm " << norm << " mode " << mode;
            EXPECT_EQ(d.Z, std::floor(row1.y + 0.5f)) << "norm " << norm << " mode " << mode;
        }
        // 20 C inside, 5 K: mode 1 counts to 12 C (8 K), mode 2 to 15 C.
        const DegreeHours raised = CalcHeatingDegreeHours(1, 20, 5, options);
        const DegreeHours given = CalcHeatingDegreeHours(2, 20, 5, options);
        const LimitTemperatureRow &row12 = LimitTemperatureTable(norm)[31];
        const LimitTemperatureRow &row15 = LimitTemperatureTable(norm)[34];
        EXPECT_EQ(raised.H, std::floor(row12.z + 0.5f)) << "norm " << norm;
        EXPECT_EQ(raised.Z, std::floor(row12.y + 0.5f)) << "norm " << norm;
        EXPECT_EQ(given.H, std::floor(row15.z + 0.5f)) << "norm " << norm;
        EXPECT_EQ(given.Z, std::floor(row15.y + 0.5f)) << "norm " << norm;
    }
    // The rows as held (norm 2 and norm 3 and above, x = 12 and 15 C).
    EXPECT_EQ(LimitTemperatureTable(2)[31].y, 4552.4f);
    EXPECT_EQ(LimitTemperatureTable(3)[34].y, 4893.0f);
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
