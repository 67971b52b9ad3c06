// The ventilation system's monthly steps of the 2023 rules against the
// built-in climate: supply-air factors, the zone's air heating and cooling,
// frost-protection preheating.
#include "energy/systems/AiringEnergyItem.h"

#include "core/BuiltinLanguage.h"
#include "core/ProgramState.h"
#include "climate/ENISO52010.h"
#include "storage/ProjektOptions.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Checks the monthly results against hand-written formulas: energy in kWh is 0.35 x airflow x
// temperature difference x hours x 0.001, over a 365-day year. The climate is loaded once for the
// suite, while options, outdoor means and operating shares are set up afresh for each test. A fake
// zone hands its needs to the calculation and records what is covered, so the tests compare both
// the returned total and the zone's own books. Expected values use the same outdoor means and cold
// hours that the calculation reads from the climate.
constexpr int MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

class FakeCalcZone : public TAiringCalcZone {
public:
    int Kind = HeatingZone;
    float Indoor = 20;
    // Monthly needs start at zero, so a test fills only the months it wants to count.
    std::array<float, 12> Need{};
    std::array<float, 12> RefNeed{};
    std::array<float, 12> Covered{};
    float YearActual = 0, YearReference = 0;

    int ZoneKind() const override { return Kind; }
    float IndoorTemperature() const override { return Indoor; }
    // What is already covered lowers the open need, and Covered is never reset. A second run on
    // the same zone sees only the remainder, which is why most runs take a fresh zone.
    float OpenNeed(int m) const override { return Need[size_t(m)] - Covered[size_t(m)]; }
    float OpenRefNeed(int m) const override { return RefNeed[size_t(m)]; }
    void Cover(int m, float q) override { Covered[size_t(m)] += q; }
    void AddYearCovered(float actual, float reference) override
    {
        YearActual += actual;
        YearReference += reference;
    }
};

class AiringMonthsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Runs before any fixture object exists, thus outside m_programState and before the
        // built-in language is ensured. A load error is only reported later, by SetUp.
        s_climate = new ENISO52010(QStringLiteral(KV_CLIMATE_ARCHIVE), QStringLiteral("TNM_Met.xml"));
    }
    static void TearDownTestSuite()
    {
        delete s_climate;
        s_climate = nullptr;
    }
    void SetUp() override
    {
        EnsureBuiltinLanguage(Languages());
        // A fatal failure here keeps the test body from running, so no test computes with a
        // climate that failed to load.
        ASSERT_TRUE(s_climate->LoadError().isEmpty()) << qPrintable(s_climate->LoadError());
        Options.Energetic.EPBDCalculationNorm = 8;
        // The norm must be set before this loop, because Options is passed along with each query.
        // Each month must yield a value, as the result is dereferenced directly.
        for (int m = 0; m < 12; ++m)
            Outdoor[size_t(m)] = *s_climate->GetMonthlyOutdoorTemperature(m, &Options);
        Shares.fill(1);
    }

    static TAiringEnergyItem HeatingSystem()
    {
        // Air at 30 °C against a 20 °C room gives the 10 K used below. The zero air change leaves
        // out fresh air until a test sets it.
        TAiringEnergyItem a{ProjectContext{}};
        a.Mode = 1;
        a.RecuperationFlags = TAiringEnergyItem::AirHeating;
        a.WorkingSeasons = TAiringEnergyItem::HeatingSeason;
        a.HeatedAirTemp = 30;
        a.AirChangeFactLT = 0;
        return a;
    }

    static ENISO52010 *s_climate;
    ScopedProgramState m_programState;
    TProjektOptions Options;
    std::array<float, 12> Outdoor{};
    std::array<float, 12> Shares{};
};
ENISO52010 *AiringMonthsTest::s_climate = nullptr;

} // namespace

TEST_F(AiringMonthsTest, RecirculatedAirIsCountedInKwhOfTheMonth)
{
    // Recirculated air only: 100 m3/h for the system, half of it for this
    // zone, heated 10 K above the room.
    TAiringEnergyItem a = HeatingSystem();
    a.RecircledAirVolume = 100;
    FakeCalcZone zone;
    // A need far above what the air can deliver makes the airflow the limit; only February is
    // limited by its need, 10 instead of 117.6 kWh.
    zone.Need.fill(1e6f);
    zone.Need[1] = 10; // February needs only 10 kWh
    // The impossible start value shows that the total is overwritten by the call, not added to.
    float air = -1;
    // The zone's share is 200 / 400, so 50 of the 100 m3/h count here.
    a.CalculateZoneMonths(zone, Shares.data(), 200, 400, air, s_climate, &Options);
    double expected = 0;
    for (int m = 0; m < 12; ++m) {
        const double month = 0.35 * 50 * 10 * MonthDays[m] * 24 * 0.001;
        EXPECT_NEAR(zone.Covered[size_t(m)], m == 1 ? 10 : month, 1e-3) << m;
        expected += m == 1 ? 10 : month;
    }
    // January: 0.35 x 50 x 10 W for 744 h = 130.2 kWh, not 175 "W".
    EXPECT_NEAR(zone.Covered[0], 130.2, 1e-3);
    EXPECT_NEAR(air, expected, 1e-2);
    EXPECT_NEAR(zone.YearActual, expected, 1e-2);
    EXPECT_FLOAT_EQ(zone.YearReference, 0);

    // Half the operating share halves the month's energy.
    Shares[0] = 0.5f;
    FakeCalcZone half;
    half.Need.fill(1e6f);
    a.CalculateZoneMonths(half, Shares.data(), 200, 400, air, s_climate, &Options);
    EXPECT_NEAR(half.Covered[0], 65.1, 1e-3);

    // Without air heating the heating zone gets nothing; without climate
    // data neither.
    a.RecuperationFlags = 0;
    FakeCalcZone none;
    none.Need.fill(1e6f);
    a.CalculateZoneMonths(none, Shares.data(), 200, 400, air, s_climate, &Options);
    EXPECT_FLOAT_EQ(air, 0);
    a.RecuperationFlags = TAiringEnergyItem::AirHeating;
    a.CalculateZoneMonths(none, Shares.data(), 200, 400, air, nullptr, &Options);
    EXPECT_FLOAT_EQ(air, 0);
    // Covers both runs above: neither may have booked anything on the zone.
    EXPECT_EQ(none.Covered, (std::array<float, 12>{}));
}

TEST_F(AiringMonthsTest, CoolingZoneByTheCooledSupplyAir)
{
    TAiringEnergyItem a = HeatingSystem();
    a.RecuperationFlags = TAiringEnergyItem::AirCooling;
    a.WorkingSeasons = TAiringEnergyItem::CoolingSeason;
    a.CooledAirTemp = 16;
    a.RecircledAirVolume = 40;
    FakeCalcZone zone;
    zone.Kind = TAiringCalcZone::CoolingZone;
    zone.Indoor = 26;
    zone.Need[6] = 1e6f; // July only
    float air = 0;
    a.CalculateZoneMonths(zone, Shares.data(), 100, 100, air, s_climate, &Options);
    // The room is 10 K warmer than the supply air: 0.35 x 40 x 10 = 140 W for 744 h gives 104.16
    // kWh.
    EXPECT_NEAR(air, 0.35 * 40 * 10 * 31 * 24 * 0.001, 1e-3);
    // The heating season chosen instead: nothing for a cooling zone.
    a.WorkingSeasons = TAiringEnergyItem::HeatingSeason;
    // July still has nearly all of its need open after the first run, so the zero comes from the
    // season and not from an exhausted need.
    a.CalculateZoneMonths(zone, Shares.data(), 100, 100, air, s_climate, &Options);
    EXPECT_FLOAT_EQ(air, 0);
}

TEST_F(AiringMonthsTest, FreshAirHeatingAndReferenceRecovery)
{
    TAiringEnergyItem a = HeatingSystem();
    a.AirChangeFactLT = 0.5f; // 100 m3/h over 200 m3
    FakeCalcZone zone;
    // With January as the only month in need, the recovered heat must also come from January
    // alone, although the system could run all year.
    zone.Need[0] = 1e6f;
    zone.RefNeed[0] = 1e6f;
    float air = 0;
    a.CalculateZoneMonths(zone, Shares.data(), 200, 200, air, s_climate, &Options);
    // No recovery: the supply air enters at the outdoor mean.
    EXPECT_NEAR(air, 0.35 * 100 * (30 - Outdoor[0]) * 31 * 24 * 0.001, 1e-2);
    EXPECT_FLOAT_EQ(a.RecuperatedHeat, 0);
    // The reference recovers half of the difference between room and outdoor air, even though the
    // system itself has no recovery.
    EXPECT_NEAR(a.RefRecuperatedHeat, 0.35 * 100 * (20 - Outdoor[0]) * 0.5 * 31 * 24 * 0.001, 1e-2);

    // With 60 % recovery the supply air is warmer and the recovered heat is
    // the rise over the outdoor mean.
    a.RecuperationFlags |= TAiringEnergyItem::HeatRecovery;
    a.RecuperEfficiency = 60;
    FakeCalcZone again;
    again.Need[0] = 1e6f;
    a.CalculateZoneMonths(again, Shares.data(), 200, 200, air, s_climate, &Options);
    // At 0 °C outdoors, for example, the supply air would reach 20 - 20 x 0.4 = 12 °C, leaving 18
    // K to heat instead of 30 K.
    const double supply = 20 - (20 - Outdoor[0]) * 0.4;
    EXPECT_NEAR(air, 0.35 * 100 * (30 - supply) * 31 * 24 * 0.001, 1e-2);
    EXPECT_NEAR(a.RecuperatedHeat, (supply - Outdoor[0]) * 0.35 * 100 * 31 * 24 * 0.001, 1e-2);
}

TEST_F(AiringMonthsTest, SupplyFactorsWithRecoveryAndFrostProtection)
{
    TAiringEnergyItem a = HeatingSystem();
    a.RecuperationFlags = TAiringEnergyItem::HeatRecovery;
    a.RecuperEfficiency = 70;
    a.AirChangeFactLT = 0.6f;
    float f[12];
    float n = 0;
    // The factor is the part of the indoor-outdoor difference left after recovery, 1 - 0.70 = 0.3.
    // Without frost preheating no climate is needed.
    a.GetMonthlySupplyFactors(20, true, f, n, nullptr, &Options);
    EXPECT_FLOAT_EQ(n, 0.6f);
    for (float x : f)
        EXPECT_NEAR(x, 0.3, 1e-6);
    // With false the recovery is left out and the full difference remains, hence 1.
    a.GetMonthlySupplyFactors(20, false, f, n, s_climate, &Options);
    for (float x : f)
        EXPECT_FLOAT_EQ(x, 1);

    a.RecuperationFlags |= TAiringEnergyItem::FrostPreheating;
    a.GetMonthlySupplyFactors(20, true, f, n, s_climate, &Options);
    int withCold = 0, without = 0;
    for (int m = 0; m < 12; ++m) {
        const int cold = s_climate->GetColdHours(m).value_or(0);
        if (cold <= 0) {
            EXPECT_NEAR(f[m], 0.3, 1e-6) << m; // no cold hours: b stays
            ++without;
            continue;
        }
        ++withCold;
        const double x = double(cold) / (24.0 * MonthDays[m]);
        // This 24 is in kelvin, from 20 °C down to the -4 °C to which frost preheating lifts the
        // air; the 24 above is hours per day. The supply air is then 12.8 °C.
        const double supply = 20 - 0.3 * 24;
        // Weights the cold hours and the rest by their share of the month. With x = 0.1 and an
        // outdoor mean of 0 °C: 7.2 x 0.1 / 20 + 0.3 x 0.9 = 0.306.
        EXPECT_NEAR(f[m], (20 - supply) * x / (20 - Outdoor[size_t(m)]) + 0.3 * (1 - x), 1e-5) << m;
    }
    // Both counters must be above zero, or one branch of the loop would have passed untested.
    EXPECT_GT(withCold, 0);
    EXPECT_GT(without, 0);
}

TEST_F(AiringMonthsTest, FrostProtectionEnergyOfTheChosenMonths)
{
    TAiringEnergyItem a{ProjectContext{}};
    a.Mode = 1;
    a.RecuperationFlags = TAiringEnergyItem::HeatRecovery | TAiringEnergyItem::FrostPreheating |
                          TAiringEnergyItem::ElectricFrostPreheating;
    a.Area = 100;
    // The first month with hours at or below -4 °C, alone.
    int month = 0;
    while (month < 12 && s_climate->GetColdHours(month).value_or(0) <= 0)
        ++month;
    // Must come before the dereferences below, which need a month that has cold hours.
    ASSERT_LT(month, 12);
    // Months are chosen by bit, January being bit 0; the inverted mask therefore selects the other
    // eleven.
    const qint16 bit = qint16(1 << month);
    const int hours = *s_climate->GetColdHours(month);
    const double mean = *s_climate->GetColdHoursMeanTemperature(month);
    ASSERT_LE(mean, -4);
    ASSERT_TRUE(a.CalculateEnergy(qint16(0x0fff & ~bit), 0, 0, 1000, &Options, s_climate));
    EXPECT_FLOAT_EQ(a.FrostProtectionEnergy, 0); // the month not chosen
    ASSERT_TRUE(a.CalculateEnergy(bit, 0, 0, 1000, &Options, s_climate));
    // Only the lift from the mean of the cold hours up to -4 °C counts. A mean of -7 °C over 50
    // hours would give 3 x 350 x 50 x 0.001 = 52.5 kWh.
    const double cold = (-mean - 4) * 350 * hours * 0.001;
    EXPECT_NEAR(a.FrostProtectionEnergy, cold, 1e-2);
    EXPECT_NEAR(a.WFinal, cold, 1e-2); // no fans, no other energy
    EXPECT_NEAR(a.EnergyConsumptions.Values[0], cold, 1e-2);
    // Not electric: no frost-protection energy; no climate: none either.
    a.RecuperationFlags &= ~TAiringEnergyItem::ElectricFrostPreheating;
    ASSERT_TRUE(a.CalculateEnergy(bit, 0, 0, 1000, &Options, s_climate));
    EXPECT_FLOAT_EQ(a.FrostProtectionEnergy, 0);
    a.RecuperationFlags |= TAiringEnergyItem::ElectricFrostPreheating;
    // Missing climate data is no failure: the call still returns true, and the energy is set back
    // to zero.
    ASSERT_TRUE(a.CalculateEnergy(bit, 0, 0, 1000, &Options, nullptr));
    EXPECT_FLOAT_EQ(a.FrostProtectionEnergy, 0);
}
