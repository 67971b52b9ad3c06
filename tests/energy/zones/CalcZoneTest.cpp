#include "energy/zones/CalcZone.h"
#include "energy/zones/ZoneArea.h"
#include "energy/zones/ZoneInfo.h"
#include "energy/zones/ZoneRecords.h"
#include "energy/zones/ZoneTypes.h"

#include "core/ProgramState.h"
#include "climate/ENISO52010.h"
#include "climate/EPBD2023Zone.h"
#include "model/buildings/Building.h"
#include "core/ListHeaderFormat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class CalcZoneTest : public ::testing::Test {
protected:
    ScopedProgramState m_state;
};

// A climate of constant temperatures: outdoor te in every month, annual
// mean ta, night tn; use-interval factors when given.
class FakeClimate : public TZoneClimate {
public:
    std::array<float, 12> Outdoor{};
    float Annual = 10;
    float Night = 15;
    std::optional<std::array<float, 12>> Interval;
    bool Missing = false;

    std::optional<float> MonthlyOutdoorTemperature(int month) const override
    {
        if (Missing)
            return std::nullopt;
        return Outdoor[size_t(month)];
    }
    std::optional<float> AnnualMeanTemperature() const override { return Annual; }
    std::optional<float> MonthlyNightTemperature(int) const override { return Night; }
    bool UseIntervalFactors(float, int, int, std::array<float, 12> &factors) const override
    {
        if (!Interval)
            return false;
        factors = *Interval;
        return true;
    }
};

// A ventilation system covering the whole building with a fixed air change
// and supply factor.
class FakeAiring : public TZoneAiringSystem {
public:
    bool Heating = true;
    bool Cooling = false;
    float AirChange = 0.5f;
    float Supply = 0.2f;
    TZoneAreaClass Covered;
    int Booked = 0;

    bool ServesHeating() const override { return Heating; }
    bool ServesCooling() const override { return Cooling; }
    void GetZoneSupplyFactors(float, bool, std::array<float, 12> &factors, float &airChange) const override
    {
        factors.fill(Supply);
        airChange = AirChange;
    }
    TZoneAreaClass &Area() override { return Covered; }
    void BookZoneAiring(const Building &, const std::array<double, 12> &, TCalcZone &, TZoneSystemInfo &entry) override
    {
        ++Booked;
        entry.AiringSum = 1;
    }
};

class FakeSystems : public TZoneSystemSource {
public:
    FakeAiring *Airing = nullptr;
    TZoneAiringSystem *FindAiring(qint16 index, int, const AlterSystemChoice *) const override
    {
        return index == 0 ? Airing : nullptr;
    }
};

std::array<double, 12> OnlyJanuary()
{
    std::array<double, 12> u{};
    u[0] = 1;
    return u;
}

// The Part's worked month: loss 10 kWh, gains 5 kWh, a = 2 (tau = 15 h).
TZoneCalcResult WorkedHeatingMonth()
{
    TZoneCalcResult r;
    r.Type = TZoneCalcResult::Heated;
    r.Temp = 20;
    const double h = 10.0 * 1000 / (20 * 744);
    r.HWinter[0] = float(h);
    r.ASum = 1;
    r.cmEff = float(15 * 3.6 * h);
    r.Month[0].SolarWinning = 5000;
    return r;
}

} // namespace

// EN ISO 13790, 12.2.1.1: eta = (1 - g^a) / (1 - g^(a+1)), a / (a+1) at
// g = 1, with a = 1 + tau / 15 h. Values worked by hand from that form.
TEST(ZoneUtilisation, HeatingFactorFollowsTheStandardUpToRatio2)
{
    struct Row {
        double tau, gamma, eta;
    } rows[] = {
        {0, 0.5, 0.5 / 0.75},               // a = 1
        {0, 1.0, 0.5},                      // a = 1, g = 1
        {15, 0.5, 0.75 / 0.875},            // a = 2: 0.857
        {15, 1.0, 2.0 / 3.0},               // a = 2, g = 1
        {15, 2.0, 3.0 / 7.0},               // a = 2
        {30, 1.5, 2.375 / 4.0625},          // a = 3
        {30, 0.25, (1 - 0.015625) / (1 - 0.00390625)},
        {7.5, 0.8, (1 - std::pow(0.8, 1.5)) / (1 - std::pow(0.8, 2.5))},
    };
    for (const Row &row : rows) {
        const double a = 1 + row.tau / 15;
        EXPECT_NEAR(HeatingUtilisation(row.gamma, a, true), row.eta, 1e-9) << row.tau << " " << row.gamma;
    }
    // Continuous through g = 1.
    EXPECT_NEAR(HeatingUtilisation(1 - 1e-7, 2, true), 2.0 / 3.0, 1e-6);
    EXPECT_NEAR(HeatingUtilisation(1 + 1e-7, 2, true), 2.0 / 3.0, 1e-6);
    // Above the ratio 2 the month counts as needing no heating (the
    // standard would give 8/26 at g = 3, a = 2); a negative ratio with gains
    // gives 1/g as the standard does.
    EXPECT_DOUBLE_EQ(HeatingUtilisation(3, 2, true), 1);
    EXPECT_DOUBLE_EQ(HeatingUtilisation(-0.5, 2, true), -2);
    EXPECT_DOUBLE_EQ(HeatingUtilisation(-0.5, 2, false), 1);
    EXPECT_DOUBLE_EQ(HeatingUtilisation(0, 2, true), 1);
}

// EN ISO 13790, 12.2.1.2: eta = (1 - l^-a) / (1 - l^-(a+1)), a / (a+1) at l = 1.
TEST(ZoneUtilisation, CoolingFactorFollowsTheStandardFromRatioHalf)
{
    EXPECT_NEAR(CoolingUtilisation(2, 2), 0.75 / 0.875, 1e-9);
    EXPECT_NEAR(CoolingUtilisation(0.5, 2), 3.0 / 7.0, 1e-9);
    EXPECT_NEAR(CoolingUtilisation(1, 3), 0.75, 1e-9);
    EXPECT_NEAR(CoolingUtilisation(4, 1), 0.75 / (1 - 1.0 / 16), 1e-9);
    EXPECT_DOUBLE_EQ(CoolingUtilisation(0.4, 2), 1);
}

TEST_F(CalcZoneTest, TheWorkedHeatingMonthGives571)
{
    FakeClimate climate; // 0 °C outdoors
    TTermicZone thermic;
    TZoneCalcResult r = WorkedHeatingMonth();
    ASSERT_TRUE(r.CalculateMonths(0, climate, thermic, false, OnlyJanuary(), 0));
    EXPECT_NEAR(r.Month[0].Qveszt, 10, 1e-4);
    EXPECT_NEAR(r.Month[0].Qnyer, 5, 1e-4);
    EXPECT_NEAR(r.Month[0].eta, 0.857, 5e-4);
    EXPECT_NEAR(r.Month[0].Q, 5.71, 5e-3);
    EXPECT_NEAR(r.SeasonQ, 5.714, 1e-3);
    // Unused months stay empty and outside the season.
    EXPECT_EQ(r.Month[6].Q, 0);
    EXPECT_EQ(r.GetNeedMonths(), 1);
    EXPECT_NEAR(r.GetSeasonHeatingNeed(), r.SeasonQ, 1e-6);
    // Usable solar gains: eta x the month's solar gains.
    EXPECT_NEAR(r.GetUsableSolarGains(), 0.857142 * 5000, 1);
    // q: (Qtr - eta x Qs) / (ti - te) over the heating hours, per volume.
    r.VSum = 2;
    ASSERT_TRUE(r.CalculateMonths(0, climate, thermic, false, OnlyJanuary(), 0));
    EXPECT_NEAR(r.q, (10 - 0.857142 * 5) / 20 * 1000 / 2 / 744, 1e-4);

    // Regulated heating of a non-residential zone below 24 h: 0.9 x loss.
    thermic.Options = TTermicZone::HeatingRegulated;
    ASSERT_TRUE(r.CalculateMonths(0, climate, thermic, false, OnlyJanuary(), 0));
    EXPECT_NEAR(r.Month[0].Qveszt, 9, 1e-4);
    // The variation's bits count for the present state only.
    thermic.Options = 0;
    ASSERT_TRUE(r.CalculateMonths(0, climate, thermic, true, OnlyJanuary(), TTermicZone::HeatingRegulated));
    EXPECT_NEAR(r.Month[0].Qveszt, 9.5, 1e-4);
    ASSERT_TRUE(r.CalculateMonths(1, climate, thermic, true, OnlyJanuary(), TTermicZone::HeatingRegulated));
    EXPECT_NEAR(r.Month[0].Qveszt, 10, 1e-4);
}

TEST_F(CalcZoneTest, MonthsWithoutNeedStoreNoNeed)
{
    FakeClimate climate;
    TTermicZone thermic;
    // Heating with gamma = 3: eta stays 1, the need is negative and stored 0.
    TZoneCalcResult r = WorkedHeatingMonth();
    r.Month[0].SolarWinning = 30000;
    ASSERT_TRUE(r.CalculateMonths(0, climate, thermic, false, OnlyJanuary(), 0));
    EXPECT_EQ(r.Month[0].eta, 1);
    EXPECT_EQ(r.Month[0].Q, 0);
    EXPECT_EQ(r.SeasonQ, 0);
    EXPECT_EQ(r.GetNeedMonths(), 0);
    // Solar gains counted up to the loss when there is no need.
    EXPECT_NEAR(r.GetUsableSolarGains(), 10.0 / 30 * 30000, 1);

    // Cooling with gamma = 0.4: eta 1 and Qterh - Qlead, negative, stored 0.
    TZoneCalcResult c;
    c.Type = TZoneCalcResult::Cooled;
    c.Temp = 26;
    climate.Outdoor.fill(16); // 10 K below
    climate.Annual = 26;
    c.HSummer[0] = float(10.0 * 1000 / (10 * 744)); // Qlead 10 kWh in January
    c.Month[0].SolarWinning = 4000;
    ASSERT_TRUE(c.CalculateMonths(0, climate, thermic, false, OnlyJanuary(), 0));
    EXPECT_NEAR(c.Month[0].Qlead, 10, 1e-4);
    EXPECT_NEAR(c.Month[0].Qterh, 4, 1e-4);
    EXPECT_EQ(c.Month[0].eta, 1);
    EXPECT_EQ(c.Month[0].Q, 0);
    // gamma = 1.5 with a = 1 (no capacity): eta from the standard's form,
    // need reduced by 0.8 when cooling is turned down.
    c.Month[0].SolarWinning = 15000;
    thermic.Options = TTermicZone::CoolingReduced;
    ASSERT_TRUE(c.CalculateMonths(0, climate, thermic, false, OnlyJanuary(), 0));
    const double eta = (1 - 1 / 1.5) / (1 - 1 / 2.25);
    EXPECT_NEAR(c.Month[0].eta, eta, 1e-5);
    EXPECT_NEAR(c.Month[0].Q, (15 - eta * 10) * 0.8, 1e-3);
    EXPECT_NEAR(c.SeasonQ, c.Month[0].Q, 1e-5);
    EXPECT_EQ(c.GetSeasonHeatingNeed(), 0);
    EXPECT_EQ(c.GetUsableSolarGains(), 0);

    // Without climate data the balance fails.
    climate.Missing = true;
    EXPECT_FALSE(c.CalculateMonths(0, climate, thermic, false, OnlyJanuary(), 0));
}

TEST_F(CalcZoneTest, ResultsResetAndListTheirColumns)
{
    TZoneCalcResult r;
    r.HWinter = {1, 2, 3};
    r.Month[3].Q = 5;
    r.Reset();
    for (const TZoneMonthResult &m : r.Month) {
        EXPECT_EQ(m.eta, 1);
        EXPECT_EQ(m.Q, 0);
    }
    EXPECT_EQ(r.HWinter[0], 0);
    r.Type = TZoneCalcResult::Other;
    EXPECT_EQ(r.GetNeedMonths(), 4095);

    // Internal coefficient: by mode, or by season with simple seasons.
    r.HWinter[1] = 4;
    r.HSummer[1] = 7;
    EXPECT_EQ(r.GetInternalH(6, true, 0), 4);
    EXPECT_EQ(r.GetInternalH(0, false, 0), 7);
    EXPECT_EQ(r.GetInternalH(6, true, 2), 7);
    EXPECT_EQ(r.GetInternalH(3, false, 2), 4);
    EXPECT_EQ(r.GetInternalH(9, false, 2), 4);

    TListHeaderFormatCol column;
    column.ID = 8;
    EXPECT_TRUE(r.GetMonthColumnText(column, false, 0).isEmpty());
    column.ID = 11;
    EXPECT_TRUE(r.GetMonthColumnText(column, true, 0).isEmpty());
    EXPECT_FALSE(r.GetMonthColumnText(column, false, 0).isEmpty());
    column.ID = 0;
    EXPECT_EQ(r.GetMonthColumnText(column, true, 11), QStringLiteral("12"));

    // A list row: the visible columns in their order.
    TListHeaderFormat format;
    format.AddColumn(0);
    format.AddColumn(8).Visible = false;
    format.AddColumn(11);
    format.AddColumn(14);
    TListItem row;
    r.FillMonthListItem(row, format, true, 2);
    EXPECT_EQ(row.Caption, QStringLiteral("3"));
    ASSERT_EQ(row.SubItems.size(), 2);
    EXPECT_TRUE(row.SubItems[0].isEmpty());
    EXPECT_EQ(row.SubItems[1], r.GetMonthColumnText(*format.GetColumn(3), true, 2));

    TCalcZone zone;
    zone.Name = QStringLiteral("F3");
    zone.Kind = TCalcZone::Cooled;
    zone.Results[0].SeasonQ = 2000;
    zone.Results[0].ASum = 100;
    zone.Results[1].SeasonQ = 1000;
    zone.Results[1].ASum = 100;
    TListHeaderFormat zoneFormat;
    for (qint16 id : {0, 2, 7, 10}) {
        TListHeaderFormatCol &c = zoneFormat.AddColumn(id);
        c.Kind = 2;
        c.FloatFormat = 2;
        c.Precision = 5;
        c.Digits = 1;
    }
    TListItem zoneRow;
    zone.FillListItem(zoneRow, zoneFormat, nullptr, false);
    EXPECT_EQ(zoneRow.Caption, QStringLiteral("F3"));
    ASSERT_EQ(zoneRow.SubItems.size(), 3);
    EXPECT_TRUE(zoneRow.SubItems[0].isEmpty()); // no heat-balance zone
    EXPECT_TRUE(zoneRow.SubItems[1].isEmpty()); // heating column of a cooled zone
    EXPECT_EQ(zoneRow.SubItems[2], ZoneColumnNumber(*zoneFormat.GetColumn(3), 20));
    TListItem referenceRow;
    zone.FillListItem(referenceRow, zoneFormat, nullptr, true);
    EXPECT_EQ(referenceRow.SubItems[2], ZoneColumnNumber(*zoneFormat.GetColumn(3), 10));
}

TEST_F(CalcZoneTest, RoomListsStayAscending)
{
    TCalcZone z;
    z.SetRooms({2, 4});
    z.AddRooms({5, 1});
    EXPECT_EQ(z.Rooms, RoomSet({1, 2, 4, 5}));
    z.RemoveRooms({4, 9});
    EXPECT_EQ(z.Rooms, RoomSet({1, 2, 5}));
    z.AddRooms({2});
    EXPECT_EQ(z.Rooms, RoomSet({1, 2, 2, 5}));
    EXPECT_TRUE(z.HasRoom(5));
    EXPECT_FALSE(z.HasRoom(4));

    z.AddSystem({3, 10, 5, 30, 15, 0});
    z.AddSystem({3, 99, 0, 0, 0, 0});
    ASSERT_NE(z.FindSystem(3), nullptr);
    EXPECT_EQ(z.FindSystem(3)->SystemArea, 10);
    EXPECT_EQ(z.FindSystem(4), nullptr);

    TCalcZone a, b;
    a.Kind = 1;
    a.Name = QStringLiteral("H1");
    b.Kind = 0;
    b.Name = QStringLiteral("F2");
    EXPECT_TRUE(b < a);
    a.Kind = 0;
    EXPECT_TRUE(b < a); // "F2" < "H1"
}

namespace {

// A building of rooms 1 (20 m2, 50 m3) and 2 (30 m2, 75 m3), both of usage
// zone 0, heat-balance zone 0.
struct ZoneBuilding {
    Building b;
    ZoneInfoClass info{7, BuildingTree{}};
    TTermicZone thermic;
    FakeClimate climate;

    ZoneBuilding()
    {
        b.SetNameAndID(QStringLiteral("B"), 7);
        TZoneType use;
        use.Type = QStringLiteral("Iroda");
        use.Flags = 0;
        use.DailyUseTime = 24;
        use.DayInYear = 365;
        use.HeatingTemp = 20;
        use.CoolingTemp = 26;
        use.AirRequest = 1; // m3/m2h
        use.InternalHeatGain = 2;
        b.ZoneTypes.append(std::make_unique<TZoneTypeHandle>(use));
        AddRoom(1, 20, 50);
        AddRoom(2, 30, 75);
        climate.Outdoor.fill(0);
    }
    void AddRoom(qint32 id, float area, float volume)
    {
        EPBD2023RoomItem item;
        item.RoomID = id;
        item.BuildingRef = 7;
        item.FloorArea = area;
        item.Volume = volume;
        item.ExternalArea = area;
        item.HeatCapacity = area * 100;
        item.ZoneIndex = 0;
        for (size_t v = 0; v < 4; ++v) {
            item.Results[v].Transmission[0] = {float(1 + v), 1, 1};
            item.Results[v].Transmission[1] = {float(2 + v), 1, 1};
            item.Results[v].Solar.Gains[0].fill(1000);
            item.Results[v].Solar.Gains[1].fill(2000);
        }
        b.EPBD2023RoomItems.push_back(item);
        info.AddRoomToZone(QString(), 7, id, area, volume);
        info.Rooms.append(ZoneInfoItem(QStringLiteral("R%1").arg(id), QString(), 7, id, area, volume));
    }
    TZoneCalcInputs Inputs(const TZoneSystemSource *systems = nullptr,
                           const TZoneVariationSettings *variation = nullptr) const
    {
        TZoneCalcInputs in;
        in.Owner = &b;
        in.Info = &info;
        in.Climate = &climate;
        in.Systems = systems;
        in.Variation = variation;
        return in;
    }
};

TCalcZone HeatedZone(const ZoneBuilding &zb)
{
    TCalcZone z;
    z.Kind = TCalcZone::Heated;
    z.ThermicZone = &zb.thermic;
    z.SetRooms({1, 2});
    return z;
}

} // namespace

TEST_F(CalcZoneTest, AZoneSumsItsRoomsAndVentilation)
{
    ZoneBuilding zb;
    TZoneCalcContext context;
    std::array<qint16, 3> counters{1, 1, 1};
    TCalcZone z = HeatedZone(zb);
    ASSERT_TRUE(z.Calculate(false, 0, counters, zb.Inputs(), context));
    EXPECT_EQ(z.Name, QStringLiteral("F1"));
    EXPECT_EQ(counters[0], 2);
    const TZoneCalcResult &r = z.Results[0];
    EXPECT_FLOAT_EQ(r.ASum, 50);
    EXPECT_FLOAT_EQ(r.VSum, 125);
    EXPECT_FLOAT_EQ(r.SurfaceSum, 50);
    EXPECT_FLOAT_EQ(r.Temp, 20);
    EXPECT_FLOAT_EQ(r.Qb, 100);
    EXPECT_FLOAT_EQ(r.cmEff, 100); // computed from the rooms
    EXPECT_FLOAT_EQ(r.HWinter[0], 2);
    EXPECT_FLOAT_EQ(z.Results[1].HWinter[0], 8); // reference block
    EXPECT_FLOAT_EQ(r.Month[0].SolarWinning, 2000);
    // Natural air 50 m3/h and infiltration 0.06/h over 125 m3.
    const float natural = 50 * 0.35f;
    EXPECT_NEAR(r.Month[0].HFilt, natural + 125 * 0.35 * 0.06, 1e-4);
    EXPECT_NEAR(z.Results[1].Month[0].HFilt, natural + 125 * 0.35 * 0.06, 1e-4); // nFiltType 0
    EXPECT_GT(r.SeasonQ, 0);

    // The heat-balance zone's class overrides the rooms' capacity; another
    // variant takes its own block and infiltration.
    zb.thermic.HeatMassType = 3;
    zb.thermic.InfiltrationReno1 = 0.1f;
    zb.b.RefBuilding2023.nFiltType = 2;
    ASSERT_TRUE(z.Calculate(false, 1, counters, zb.Inputs(), context));
    EXPECT_EQ(z.Name, QStringLiteral("F2"));
    EXPECT_FLOAT_EQ(z.Results[0].cmEff, 280);
    EXPECT_FLOAT_EQ(z.Results[0].HWinter[0], 4);
    EXPECT_NEAR(z.Results[0].Month[0].HFilt, natural + 125 * 0.35 * 0.1, 1e-4);
    EXPECT_NEAR(z.Results[1].Month[0].HFilt, natural, 1e-4); // no reference infiltration
    // A residential unit's reference takes the variant's own block.
    ASSERT_TRUE(z.Calculate(true, 1, counters, zb.Inputs(), context));
    EXPECT_FLOAT_EQ(z.Results[1].HWinter[0], 4);

    // A variation's infiltration replaces the zone's.
    TZoneVariationSettings variation;
    variation.Infiltration = 0;
    ASSERT_TRUE(z.Calculate(false, 0, counters, zb.Inputs(nullptr, &variation), context));
    EXPECT_NEAR(z.Results[0].Month[0].HFilt, natural, 1e-4);
    EXPECT_NEAR(z.Results[2].Month[0].HFilt, natural, 1e-4);
}

TEST_F(CalcZoneTest, MechanicalSupplyReplacesTheNaturalAir)
{
    ZoneBuilding zb;
    zb.thermic.Infiltration = 0;
    zb.b.RefBuilding2023.nFiltType = 2; // no infiltration in any result
    TZoneCalcContext context;
    std::array<qint16, 3> counters{1, 1, 1};
    FakeAiring airing;
    FakeSystems systems;
    systems.Airing = &airing;
    TCalcZone z = HeatedZone(zb);
    z.AddSystem({0, 50, 50, 125, 125, 0});

    // Qm = 0.5 x 125 = 62.5 m3/h above P = 50: no natural term.
    ASSERT_TRUE(z.Calculate(false, 0, counters, zb.Inputs(&systems), context));
    const double h = 0.5 * 0.35 * 125;
    EXPECT_NEAR(z.Results[0].Month[0].HFilt, h * 0.2, 1e-4);
    EXPECT_NEAR(z.Results[1].Month[0].HFilt, h * 0.5, 1e-4);
    EXPECT_NEAR(z.Results[2].Month[0].HFilt, h * 0.5, 1e-4);
    EXPECT_EQ(airing.Booked, 1);
    EXPECT_EQ(z.Systems[0].AiringSum, 1);

    // Qm = 0.2 x 125 = 25 below P: the shortfall 25 m3/h comes naturally.
    airing.AirChange = 0.2f;
    ASSERT_TRUE(z.Calculate(false, 0, counters, zb.Inputs(&systems), context));
    const double hm = 0.2 * 0.35 * 125;
    EXPECT_NEAR(z.Results[0].Month[0].HFilt, hm * 0.2 + 25 * 0.35, 1e-4);
    // A residential unit's base result is all natural air.
    ASSERT_TRUE(z.Calculate(true, 0, counters, zb.Inputs(&systems), context));
    EXPECT_NEAR(z.Results[2].Month[0].HFilt, 50 * 0.35, 1e-4);

    // A system for cooling only does not ventilate a heated zone, and one
    // that covers none of the zone's rooms is skipped.
    airing.Heating = false;
    ASSERT_TRUE(z.Calculate(false, 0, counters, zb.Inputs(&systems), context));
    EXPECT_NEAR(z.Results[0].Month[0].HFilt, 50 * 0.35, 1e-4);
    airing.Heating = true;
    airing.Covered.UseZones = TZoneAreaClass::LinkedRooms;
    airing.Covered.Rooms = {{9, 0}};
    ASSERT_TRUE(z.Calculate(false, 0, counters, zb.Inputs(&systems), context));
    EXPECT_NEAR(z.Results[0].Month[0].HFilt, 50 * 0.35, 1e-4);
    EXPECT_EQ(context.RoomSetRest.OnlyInB, RoomSet({1, 2}));
}

TEST_F(CalcZoneTest, CooledZonesWeightTheirAirAndNightVentilation)
{
    ZoneBuilding zb;
    zb.thermic.Infiltration = 0;
    zb.b.RefBuilding2023.nFiltType = 2; // no infiltration in any result
    TZoneType *use = ZoneTypeAt(zb.b, 0);
    ASSERT_NE(use, nullptr);
    use->Options = TZoneType::CoolingIntervalCorrection;
    TZoneCalcContext context;
    std::array<qint16, 3> counters{1, 1, 1};
    FakeAiring airing;
    airing.Heating = false;
    airing.Cooling = true;
    airing.AirChange = 0.2f;
    airing.Supply = 1;
    FakeSystems systems;
    systems.Airing = &airing;
    TCalcZone z = HeatedZone(zb);
    z.Kind = TCalcZone::Cooled;
    z.AddSystem({0, 50, 50, 125, 125, 0});
    zb.climate.Interval = std::array<float, 12>{};
    zb.climate.Interval->fill(0.5f);
    zb.climate.Outdoor.fill(30);

    // Use time 24 h: no interval weighting, c = 1.
    ASSERT_TRUE(z.Calculate(false, 0, counters, zb.Inputs(&systems), context));
    EXPECT_EQ(z.Name, QStringLiteral("H1"));
    EXPECT_FLOAT_EQ(z.Results[0].Temp, 26);
    EXPECT_FLOAT_EQ(z.Results[0].Month[0].SolarWinning, 4000);
    EXPECT_NEAR(z.Results[0].Month[0].HFilt, 0.2 * 0.35 * 125 + 25 * 0.35, 1e-4);
    // 10 h a day: the mechanical part weighted by 0.5.
    use->DailyUseTime = 10;
    const double u = 10.0 / 24;
    ASSERT_TRUE(z.Calculate(false, 0, counters, zb.Inputs(&systems), context));
    EXPECT_NEAR(z.Results[0].Month[0].HFilt, 0.2 * 0.35 * 125 * u * 0.5 + 25 * 0.35 * u, 1e-4);

    // Night ventilation: r = (26 - 15) / (26 - 30) on the actual and base.
    use->DailyUseTime = 24;
    zb.thermic.SummerFiltration = 1;
    ASSERT_TRUE(z.Calculate(false, 0, counters, zb.Inputs(&systems), context));
    const double night = (26.0 - 15) / (26 - 30) * 0.35 * 125 * 7 / 24;
    EXPECT_NEAR(z.Results[0].Month[0].HFilt, 0.2 * 0.35 * 125 + 25 * 0.35 + night, 1e-3);
    EXPECT_NEAR(z.Results[1].Month[0].HFilt, 0.2 * 0.35 * 125 + 25 * 0.35, 1e-3);
    // At the outdoor temperature the ratio is 1.5.
    zb.climate.Outdoor.fill(26);
    ASSERT_TRUE(z.Calculate(false, 0, counters, zb.Inputs(&systems), context));
    EXPECT_NEAR(z.Results[2].Month[0].HFilt, 0.2 * 0.35 * 125 + 25 * 0.35 + 1.5 * 0.35 * 125 * 7 / 24, 1e-3);
}

TEST_F(CalcZoneTest, AZoneWithoutItsDataFails)
{
    ZoneBuilding zb;
    TZoneCalcContext context;
    std::array<qint16, 3> counters{1, 4, 1};
    TCalcZone z = HeatedZone(zb);
    // A heated or cooled zone outside every heat-balance zone cannot be
    // balanced; a zone of kind 2 needs none and still sums its rooms.
    z.ThermicZone = nullptr;
    EXPECT_FALSE(z.Calculate(false, 0, counters, zb.Inputs(), context));
    EXPECT_EQ(z.Name, QStringLiteral("F1"));
    z.Kind = TCalcZone::Cooled;
    EXPECT_FALSE(z.Calculate(false, 0, counters, zb.Inputs(), context));
    EXPECT_EQ(z.Name, QStringLiteral("H4"));
    z.Kind = TCalcZone::Other;
    EXPECT_TRUE(z.Calculate(false, 0, counters, zb.Inputs(), context));
    EXPECT_EQ(z.Name, QStringLiteral("E1"));
    EXPECT_EQ(counters[2], 2);
    EXPECT_FLOAT_EQ(z.Results[0].ASum, 50);
    EXPECT_EQ(z.Results[0].Month[0].Q, 0);
    z.ThermicZone = &zb.thermic;
    z.AddRooms({3}); // no zone information, no room item
    EXPECT_FALSE(z.Calculate(false, 0, counters, zb.Inputs(), context));
    z.RemoveRooms({3});
    zb.b.EPBD2023RoomItems[1].ZoneIndex = -1;
    EXPECT_FALSE(z.Calculate(false, 0, counters, zb.Inputs(), context));
    zb.b.EPBD2023RoomItems[1].ZoneIndex = 0;
    // A zone of kind 2 has no monthly balance of its own.
    ASSERT_TRUE(z.Calculate(false, 0, counters, zb.Inputs(), context));
    EXPECT_EQ(z.Results[0].SeasonQ, 0);
    EXPECT_EQ(z.Results[0].GetNeedMonths(), 4095);
}

TEST_F(CalcZoneTest, ZonesSplitByUseTime)
{
    ZoneBuilding zb;
    zb.AddRoom(3, 10, 25);
    zb.AddRoom(4, 10, 25);
    TZoneType b = *ZoneTypeAt(zb.b, 0);
    b.DailyUseTime = 10;
    zb.b.ZoneTypes.append(std::make_unique<TZoneTypeHandle>(b));
    TZoneType a2 = *ZoneTypeAt(zb.b, 0);
    a2.Type = QStringLiteral("Más");
    zb.b.ZoneTypes.append(std::make_unique<TZoneTypeHandle>(a2));
    // Room 1: A, room 2: B, room 3: A', room 4: none.
    zb.b.EPBD2023RoomItems[1].ZoneIndex = 1;
    zb.b.EPBD2023RoomItems[2].ZoneIndex = 2;
    zb.b.EPBD2023RoomItems[3].ZoneIndex = -1;

    TCalcZone z = HeatedZone(zb);
    z.SetRooms({1, 2, 3, 4});
    QList<TCalcZone> zones;
    SplitByDifferentUsingTime(z, zones, zb.b);
    ASSERT_EQ(zones.size(), 1);
    EXPECT_EQ(zones[0].Rooms, RoomSet({1, 3}));
    EXPECT_EQ(zones[0].ThermicZone, &zb.thermic);
    EXPECT_EQ(z.Rooms, RoomSet({2, 4}));

    // One use time under two types: no split.
    TCalcZone same = HeatedZone(zb);
    same.SetRooms({1, 3});
    zones.clear();
    SplitByDifferentUsingTime(same, zones, zb.b);
    EXPECT_TRUE(zones.isEmpty());
    EXPECT_EQ(same.Rooms, RoomSet({1, 3}));
}

TEST(ZoneCalcContext, PanelSummaryAddsByTypeAndClass)
{
    TZoneCalcContext one, two;
    one.AddToPanelSummary(3, 1, 10, 0, 5);
    one.AddToPanelSummary(4, 1, 0, 2, 1);
    one.AddToPanelSummary(3, 1, 10, 0, 3);
    ASSERT_EQ(one.PanelSummary.size(), 2);
    EXPECT_FLOAT_EQ(one.PanelSummary[0].Area, 20);
    EXPECT_FLOAT_EQ(one.PanelSummary[0].GetMeanU(), 0.4f);
    EXPECT_FLOAT_EQ(one.PanelSummary[1].GetMeanU(), 0.5f);
    EXPECT_TRUE(two.PanelSummary.isEmpty());
    one.ClearPanelSummary();
    EXPECT_TRUE(one.PanelSummary.isEmpty());
    EXPECT_EQ(TLecherPanelSumTableItem{}.GetMeanU(), 0);
}

TEST_F(CalcZoneTest, UsageZonesGiveTheirUseShares)
{
    ASSERT_TRUE(LoadStdZoneTypes());
    const TZoneType dwelling(StdZoneTypes()[0]);
    for (int m = 0; m < 12; ++m)
        EXPECT_DOUBLE_EQ(dwelling.GetUsageFraction(m), 1) << m;
    const TZoneType school(StdZoneTypes()[4]); // 10 h, 22 days a month, none in July and August
    EXPECT_DOUBLE_EQ(school.GetUsageFraction(1), 10.0 * 22 / 24 / 28);
    EXPECT_EQ(school.GetUsageFraction(6), 0);
    EXPECT_EQ(school.GetUsageFraction(7), 0);
    EXPECT_EQ(school.GetUsageFraction(12), 0);
    EXPECT_EQ(school.UseDaysPerYear(), 220);

    std::array<float, 12> hours{};
    hours[6] = 5;
    float days = 0;
    school.AccumulateUseTime(hours, days);
    EXPECT_FLOAT_EQ(hours[0], 220);
    EXPECT_FLOAT_EQ(hours[6], 5); // longer already
    EXPECT_FLOAT_EQ(days, 220);
    TZoneType office;
    office.DailyUseTime = 11;
    office.DayInYear = 250;
    office.AccumulateUseTime(hours, days);
    EXPECT_FLOAT_EQ(hours[6], 31 * 11 * 250 / 365.0f);
    EXPECT_FLOAT_EQ(days, 250);

    // Column 4 shows no air request when the air change is given.
    TZoneType given = dwelling;
    given.AirRequest = 3;
    TListHeaderFormatCol column;
    column.ID = 4;
    column.Kind = 2;
    column.FloatFormat = 2;
    column.Precision = 4;
    column.Digits = 1;
    EXPECT_EQ(given.GetColumnText(column, 0), ZoneColumnNumber(column, 0));
    given.Flags = 0;
    EXPECT_EQ(given.GetColumnText(column, 0), ZoneColumnNumber(column, 3));
    EXPECT_NE(ZoneColumnNumber(column, 3), ZoneColumnNumber(column, 0));
}

TEST_F(CalcZoneTest, HeatBalanceZoneCorrections)
{
    TTermicZone z;
    EXPECT_EQ(z.Type, 2);
    EXPECT_FLOAT_EQ(z.GetInfiltration(0), 0.06f);
    EXPECT_FLOAT_EQ(z.GetInfiltration(2), 0.06f);
    EXPECT_EQ(z.GetInfiltration(3), 0);
    EXPECT_EQ(z.GetHeatingCorrection(0, false, 10, 0), 1);
    EXPECT_EQ(z.GetCoolingCorrection(0, 0), 1);
    EXPECT_FALSE(z.HasNoInfiltration());

    z.Options = TTermicZone::HeatingRegulated;
    EXPECT_FLOAT_EQ(z.GetHeatingCorrection(0, false, 23.9f, 0), 0.9f);
    EXPECT_FLOAT_EQ(z.GetHeatingCorrection(0, false, 24, 0), 0.95f);
    EXPECT_FLOAT_EQ(z.GetHeatingCorrection(0, true, 23.9f, 0), 0.95f);
    EXPECT_FLOAT_EQ(z.GetHeatingCorrection(0, true, 24, 0), 1);
    // Variant 1 ignores bit 0 and the variation's bits.
    EXPECT_EQ(z.GetHeatingCorrection(1, false, 10, TTermicZone::HeatingRegulated), 1);
    z.Options = TTermicZone::HeatingRegulatedReno1 | TTermicZone::CoolingReducedReno2;
    EXPECT_FLOAT_EQ(z.GetHeatingCorrection(1, false, 10, 0), 0.9f);
    EXPECT_FLOAT_EQ(z.GetCoolingCorrection(2, 0), 0.8f);
    EXPECT_EQ(z.GetCoolingCorrection(0, 0), 1);
    EXPECT_FLOAT_EQ(z.GetCoolingCorrection(0, TTermicZone::CoolingReduced), 0.8f);

    // The class's capacity whatever the rooms give.
    z.HeatMassType = 3;
    TListHeaderFormatCol column;
    column.ID = 1;
    column.Kind = 2;
    column.FloatFormat = 2;
    column.Precision = 4;
    column.Digits = 0;
    EXPECT_EQ(z.GetColumnText(column, 0, 123), QStringLiteral("280"));
    z.HeatMassType = 0;
    EXPECT_EQ(z.GetColumnText(column, 0, 123), QStringLiteral("123"));
    z.Infiltration = 0;
    EXPECT_TRUE(z.HasNoInfiltration());
}

TEST_F(CalcZoneTest, WithoutClimateDataTheProgramsClimateFailsTheZone)
{
    const ENISO52010 empty;
    const TENISO52010ZoneClimate climate(empty, nullptr);
    EXPECT_FALSE(climate.MonthlyOutdoorTemperature(0));
    EXPECT_FALSE(climate.AnnualMeanTemperature());
    std::array<float, 12> factors{};
    EXPECT_FALSE(climate.UseIntervalFactors(26, 7, 10, factors));

    ZoneBuilding zb;
    TZoneCalcContext context;
    std::array<qint16, 3> counters{1, 1, 1};
    TCalcZone z = HeatedZone(zb);
    TZoneCalcInputs inputs = zb.Inputs();
    inputs.Climate = &climate;
    EXPECT_FALSE(z.Calculate(false, 0, counters, inputs, context));
}
