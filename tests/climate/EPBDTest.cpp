#include "ClimateTestSupport.h"

#include "climate/EPBD2023Zone.h"
#include "climate/EPBDSun.h"
#include "climate/EnergyProfit.h"
#include "storage/ProjektOptions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEnergyProfit FlatProfit(float diffuse)
{
    TEnergyProfit p;
    p.Latitude = 47.43;
    for (int m = 1; m <= 12; ++m) {
        TMeteorologyData d;
        d.Month = qint16(m);
        d.Day = 15;
        for (auto &h : d.Hours)
            h = {200, diffuse};
        p.Days.push_back(d);
    }
    return p;
}

TEST(EPBDSunCache, EqualKeysShareAnEntryWhateverTheSkyFactor)
{
    const TEnergyProfit profit = FlatProfit(100);
    EPBDSun cache;
    const int a = cache.FindOrAdd(profit, nullptr, 180, 90, nullptr, 1.0, 1.0);
    const ENISO52010Covering none; // flags 0 counts as no covering
    EXPECT_EQ(cache.FindOrAdd(profit, nullptr, 180, 90, &none, 0.5, 1.0), a);
    EXPECT_EQ(cache.Entries.size(), 1u);
    const EPBDSunByDirection &e = cache.Entries[size_t(a)];
    EXPECT_DOUBLE_EQ(e.October, *profit.SolarGain(180, 90, 3, 10, 15, 10, 15, nullptr, 1, 1));
    EXPECT_DOUBLE_EQ(e.HeatingSeason, *profit.SolarGain(180, 90, 3, 10, 15, 4, 15, nullptr, 1, 1));
    EXPECT_DOUBLE_EQ(e.June, *profit.SolarGain(180, 90, 3, 6, 15, 6, 15, nullptr, 1, 1));
    // Another diffuse factor is another entry.
    EXPECT_EQ(cache.FindOrAdd(profit, nullptr, 180, 90, nullptr, 1.0, 0.5), 1);
    float oct, season, june, unshaded;
    ASSERT_TRUE(cache.GetGains(a, 2, 0.5f, 0.25f, oct, season, june, unshaded));
    EXPECT_FLOAT_EQ(oct, float(e.October));
    EXPECT_FLOAT_EQ(june, float(e.June * 0.5));
    ASSERT_TRUE(cache.GetGains(a, 0, 0.5f, 0.25f, oct, season, june, unshaded));
    EXPECT_FLOAT_EQ(oct + season + june + unshaded, 0);
}

TEST(EPBDSunCache, ProjectDaysTakeTheMeanOfElevenDays)
{
    const TEnergyProfit profit = FlatProfit(100);
    TProjektOptions options;
    options.Energetic.UserDefined = 1;
    options.Energetic.Latitude = 47.43f;
    options.Energetic.Days = profit.Days;
    EPBDSun cache;
    const EPBDSunByDirection &e = cache.Entries[size_t(cache.FindOrAdd(profit, &options, 180, 90, nullptr, 1, 1))];
    EXPECT_NEAR(e.October, *profit.SolarGain(180, 90, 3, 10, 10, 10, 20, nullptr, 1, 1, &options) / 11, 1e-9);
}

TEST(EPBDSunCache, WithoutDesignDaysTheSumsAreNotComputable)
{
    const TEnergyProfit empty;
    EPBDSun cache;
    const int i = cache.FindOrAdd(empty, nullptr, 90, 90, nullptr, 1, 1);
    EXPECT_FALSE(cache.Entries[size_t(i)].Computable);
    float a, b, c, d;
    EXPECT_FALSE(cache.GetGains(i, 1, 1, 1, a, b, c, d));
}

TEST(GlassRate, CellsBySectorAndTiltClass)
{
    const struct {
        int Azimuth, Tilt, Sector, Class;
    } cases[] = {{250, 5, 0, 0}, {338, 90, 0, 6}, {337, 90, 7, 6}, {-45, 90, 7, 6}, {180, 30, 4, 2}, {90, 14, 0, 0}};
    for (const auto &c : cases) {
        int s, k;
        ASSERT_TRUE(EPBD2023GlassRate::GetCell(c.Azimuth, c.Tilt, s, k));
        EXPECT_EQ(s, c.Sector) << c.Azimuth << " " << c.Tilt;
        EXPECT_EQ(k, c.Class) << c.Azimuth << " " << c.Tilt;
    }
}

TEST(GlassRate, LimitsReduceTheGlazedShare)
{
    EPBD2023GlassRate rate;
    rate.Add(180, 90, 30, 5, false, 0);
    rate.Add(180, 90, 30, 7, true, 1); // 30 of 60: exactly the limit
    EXPECT_FALSE(rate.ApplyLimits());
    EXPECT_FLOAT_EQ(rate.GetFactor(180, 90), 1);
    EPBD2023GlassRate over;
    over.Add(180, 90, 29, 0, false, 0);
    over.Add(180, 90, 31, 7, true, 1); // 31 of 60
    // A roof of class 2 at 0.35: 70 m2 of which half glazed, beside 30 m2 opaque.
    over.Add(90, 40, 30, 0, false, 0);
    over.Add(90, 40, 70, 0, true, 0.5f);
    EXPECT_TRUE(over.ApplyLimits());
    EXPECT_FLOAT_EQ(over.Cells[4][6].Excess, 1);
    EXPECT_FLOAT_EQ(over.GetFactor(180, 90), 30.0f / 31.0f);
    EXPECT_NEAR(over.GetFactor(90, 40), 0.3 / 0.35, 1e-5);
    // North glazing of 45 degrees and more stays out of the totals.
    EPBD2023GlassRate totals;
    totals.Add(0, 45, 10, 4, true, 1);
    totals.Add(0, 30, 10, 2, true, 0.5f);
    totals.Add(180, 90, 10, 3, true, 1);
    float summer = 0;
    EXPECT_FLOAT_EQ(totals.GetTotal(summer), 15);
    EXPECT_FLOAT_EQ(summer, 5);
    totals.Clear();
    EXPECT_FLOAT_EQ(totals.GetTotal(summer), 0);
    EXPECT_FLOAT_EQ(totals.Cells[0][3].Factor, 1);
}

class TwoZones : public EPBD2023ZoneSource {
public:
    int Ensured = 0;
    void EnsureZoneInformation() override { ++Ensured; }
    int ZoneCount() const override { return 2; }
    bool ZoneContainsRoom(int zone, qint32 room) const override { return zone == 1 && room == 7; }
    float ZoneHeatingTemp(int) const override { return 21; }
    float ZoneCoolingTemp(int) const override { return 26; }
};

TEST(RoomItem2023, TheZoneThatHoldsTheRoomGivesItsTemperatures)
{
    TwoZones building;
    EPBD2023RoomItem item(7, 3, QStringLiteral("Ref"), 2, QStringLiteral("Z"), 20, 55, 20, 25, QStringLiteral("Lakás"));
    item.Results[0].Transmission[0][0] = 5;
    EXPECT_EQ(item.ZoneIndex, -1);
    EXPECT_TRUE(item.AssignZone(building));
    EXPECT_EQ(item.ZoneIndex, 1);
    EXPECT_FLOAT_EQ(item.HeatingTemp, 21);
    EXPECT_FLOAT_EQ(item.CoolingTemp, 26);
    EXPECT_EQ(building.Ensured, 1);
    EPBD2023RoomItem lost(8, 3, QString(), 0, QString(), 10, 30, 20, 25, QString());
    EXPECT_FALSE(lost.AssignZone(building));
    EXPECT_EQ(lost.ZoneIndex, -1);
    EXPECT_TRUE(std::isnan(lost.HeatingTemp));
    EXPECT_TRUE(std::isnan(lost.CoolingTemp));
    const EPBD2023RoomItem copy = item; // copied by value, texts included
    EXPECT_EQ(copy.ReferenceName, QStringLiteral("Ref"));
    item.Clear();
    EXPECT_FLOAT_EQ(item.Results[0].Transmission[0][0], 0);
    EXPECT_FLOAT_EQ(copy.Results[0].Transmission[0][0], 5);
}

// The orientation cache over the built-in design days: the summer loads of
// the rooms ask it for south and west windows.
TEST(EPBDSunCache, TheBuiltinDesignDaysAnswerForWindows)
{
    TEnergyProfit profit;
    profit.LoadFile(BuiltinDesignDays());
    EPBDSun cache;
    const EPBDSunByDirection south = cache.Entries[size_t(cache.FindOrAdd(profit, nullptr, 180, 90, nullptr, 1, 1))];
    const EPBDSunByDirection west = cache.Entries[size_t(cache.FindOrAdd(profit, nullptr, 270, 90, nullptr, 1, 1))];
    const EPBDSunByDirection north = cache.Entries[size_t(cache.FindOrAdd(profit, nullptr, 0, 90, nullptr, 1, 1))];
    EXPECT_TRUE(south.Computable);
    EXPECT_GT(south.HeatingSeason, west.HeatingSeason);
    EXPECT_GT(west.HeatingSeason, north.HeatingSeason);
    EXPECT_GT(west.June, north.June);
    EXPECT_GT(north.HeatingSeason, 0);
    EXPECT_DOUBLE_EQ(south.HeatingSeasonUnshaded, south.HeatingSeason);
}

} // namespace
