#include "model/rooms/RoomLoad.h"
#include "model/rooms/sun/SunPower.h"

#include "core/DebugFlags.h"
#include "core/HungarianLocale.h"
#include "core/Exception.h"
#include "core/ProgramState.h"
#include "climate/SolarGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class RoomLoadTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
};

// A 4 x 5 m corner room, 2.7 m high, at 20 C; the project's outside design
// temperature -15 C and annual mean 10 C, by EN 12831.
RoomLoadData CornerRoom()
{
    RoomLoadData room;
    room.Area = 20;
    room.Height = 2.7f;
    room.Temp = 20;
    room.IsOutSideTempVariable = 1;
    room.Mode = 0;
    room.AirChangeFact = 0.5f;
    room.IsAirTempVariable = 1;
    room.Isn50 = 1;
    room.n50 = 3;
    room.n50eFactor = 0.02f; // moderately shielded, openings on more than one side
    room.n50Epsilon = 1;
    room.SunShineFlag = 1;
    room.PlusMass = 2;
    return room;
}

RoomProjectValues Project()
{
    return {-15, 10, true};
}

BoundaryShare Share(int category, float power, float mass = 0)
{
    BoundaryShare s;
    s.Category = category;
    s.HeatingPower = power;
    s.TransPower = power;
    s.Mass = mass;
    return s;
}

TEST_F(RoomLoadTest, HandComputedCornerRoom)
{
    RoomLoadCalculation calc(CornerRoom(), Project());
    // Ground factor fg2 = (20 - 10) / (20 + 15).
    EXPECT_NEAR(calc.GetEarthfg2(), 10.0 / 35, 1e-6);
    EXPECT_NEAR(calc.GetAirVolume(), 54, 1e-4);

    // Each boundary's loss, by hand from its U value (dT = 35 K):
    // south wall 5 x 2.7 less the window: (0.24 + 0.05) x 11.25 x 35 = 114.19 -> 114
    // west wall 4 x 2.7: 0.29 x 10.8 x 35 = 109.62 -> 110
    // window 1.5 x 1.5, U 1.1: 1.1 x 2.25 x 35 = 86.63 -> 87
    // floor on ground, U 0.3: 0.3 x 20 x 35 x fg1 1.45 x fg2 0.2857 x Gw 1 = 87.0 -> 87
    // ceiling to the unheated attic, U 0.2, b = 0.9: 35 x 0.2 x 20 x 0.9 = 126
    const float wallS = std::floor(0.29 * 11.25 * 35 + 0.5), wallW = std::floor(0.29 * 10.8 * 35 + 0.5);
    const float window = std::floor(1.1 * 2.25 * 35 + 0.5);
    const float floor = std::floor(0.3 * 20 * 35 * 1.45 * calc.GetEarthfg2() * 1 + 0.5);
    const float ceiling = std::floor(35 * 0.2 * 20 * 0.9 + 0.5);
    ASSERT_EQ(wallS, 114);
    ASSERT_EQ(wallW, 110);
    ASSERT_EQ(window, 87);
    ASSERT_EQ(floor, 87);
    ASSERT_EQ(ceiling, 126);

    calc.AddBoundary(Share(OutdoorAir, wallS, 11.25f * 300 / 2));
    BoundaryShare glazing = Share(OutdoorAir, window);
    glazing.SunShinePower = 45 * 2.25f * 0.7f; // south, 70 % glass: 70.875
    calc.AddBoundary(glazing);
    calc.AddBoundary(Share(OutdoorAir, wallW, 10.8f * 300 / 2));
    calc.AddBoundary(Share(Ground, floor));
    calc.AddBoundary(Share(UnheatedSpace, ceiling));
    calc.FinishHeating();
    const RoomLoadResults &r = calc.Finish();

    EXPECT_FLOAT_EQ(r.CalculatedVolume, 54);
    EXPECT_NEAR(r.TransCoefficients[OutdoorAir], 311.0 / 35, 1e-5);
    EXPECT_EQ(r.TransCoefficients[HeatedSpace], 0);
    EXPECT_NEAR(r.TransCoefficients[Ground], 87.0 / 35, 1e-5);
    EXPECT_NEAR(r.TransCoefficients[UnheatedSpace], 3.6, 1e-5);
    EXPECT_NEAR(r.GetSumOf4(), 524.0 / 35, 1e-4);
    EXPECT_EQ(r.TransPower, 524);
    // EN 12831: V_inf = 2 x 54 x 3 x 0.02 x 1 = 6.48 m3/h; 6.48 x 0.34 x 35 = 77.1.
    EXPECT_EQ(r.n50Power, 77);
    // Air change 0.5/h of outside air: 27 m3/h x 0.34 x 35 = 321.3, larger than the n50 load.
    EXPECT_NEAR(r.FiltBasePower, 321.3, 1e-3);
    EXPECT_EQ(r.FiltPower, 321);
    EXPECT_EQ(r.SunShinePower, 71);
    EXPECT_EQ(r.Power, 524 + 321 - 71);
    EXPECT_FLOAT_EQ(r.CalculatedMass, 1687.5f + 1620);
    EXPECT_FLOAT_EQ(r.TotalMass, 2000 + 1687.5f + 1620);
    EXPECT_EQ(TransCoefficientsText(r.TransCoefficients), QStringLiteral("8.886+0+2.486+3.6"));
    EXPECT_EQ(InfiltrationText(CornerRoom(), r), QStringLiteral("77; 321; 0"));
}

TEST_F(RoomLoadTest, CoefficientAndInfiltrationTexts)
{
    EXPECT_EQ(TransCoefficientsText({1234.6f, 0, 999.94f, -2.5f}), QStringLiteral("1235+0+999.9+-2.5"));
    {
        // The room dialog shows them in the language's form.
        const HungarianLocale hungarian;
        EXPECT_EQ(TransCoefficientsText({1234.6f, 0, 999.94f, -2.5f}), QStringLiteral("1235+0+999,9+-2,5"));
    }
    RoomLoadData room;
    RoomLoadResults r;
    r.n50Power = 77;
    r.FiltBasePower = 714.4f;
    room.Mode = 2;
    EXPECT_EQ(InfiltrationText(room, r), QStringLiteral("0; 0; 714"));
    room.Isn50 = 1;
    EXPECT_EQ(InfiltrationText(room, r), QStringLiteral("77; 0; 714"));
    room.Mode = 0;
    EXPECT_EQ(InfiltrationText(room, r), QStringLiteral("77; 714; 0"));
}

TEST_F(RoomLoadTest, TheFourFiltrationModes)
{
    // V = 54 m3, 20 C inside, outside air at -15 C; 0.34 W per (m3/h K).
    const struct {
        qint32 Mode;
        float Isn50; // n50 check (its load is 77)
        float Given;
        float Base, Filt;
    } cases[] = {
        {0, 0, 0, 321.3f, 321},          // 0.5/h x 54 m3
        {1, 0, 0, 1071.0f, 1071},        // 3 persons x 30 m3/h
        {2, 0, 0, 714.0f, 714},          // 60 m3/h
        {3, 0, 250, 250, 250},           // given load
        {7, 0, 0, 0, 0},                 // unknown mode
        {0, 1, 0, 321.3f, 321},          // the larger of the two
        {1, 1, 0, 1071.0f, 1071},
        {2, 1, 0, 714.0f, 714 + 77},     // the n50 load comes on top
        {3, 1, 50, 50, 77},              // the n50 load is larger
        {7, 1, 0, 0, 77},
    };
    for (const auto &c : cases) {
        RoomLoadData room = CornerRoom();
        room.SunShineFlag = 0;
        room.Mode = c.Mode;
        room.NumOfMens = 3;
        room.Portion = 30;
        room.AirVolume = 60;
        room.FiltrationPower = c.Given;
        room.Isn50 = c.Isn50;
        RoomLoadCalculation calc(room, Project());
        calc.FinishHeating();
        const RoomLoadResults &r = calc.Finish();
        EXPECT_NEAR(r.FiltBasePower, c.Base, 1e-3) << c.Mode << "/" << c.Isn50;
        EXPECT_EQ(r.FiltPower, c.Filt) << c.Mode << "/" << c.Isn50;
        EXPECT_EQ(r.n50Power, c.Isn50 != 0 ? 77 : 0) << c.Mode;
        // No boundaries: the load is the filtration load.
        EXPECT_EQ(r.Power, c.Filt) << c.Mode;
        EXPECT_FLOAT_EQ(FiltrationAirFlow(room, 54), c.Mode == 0 ? 27 : c.Mode == 1 ? 90 : c.Mode == 2 ? 60 : 0);
    }
    // Without EN 12831 the n50 load is computed but not used.
    RoomLoadData room = CornerRoom();
    room.Mode = 3;
    room.FiltrationPower = 50;
    RoomLoadCalculation plain(room, {-15, 10, false});
    plain.FinishHeating();
    EXPECT_EQ(plain.Results().n50Power, 77);
    EXPECT_EQ(plain.Results().FiltPower, 50);
}

TEST_F(RoomLoadTest, InflowMixingPlusInfiltrationAndTheOwnOutsideTemperature)
{
    RoomLoadData room = CornerRoom();
    room.Isn50 = 0;
    room.IsAirTempCorr = 1;
    room.AirTempCorr = 0.6f; // 20 + (-15 - 20) x 0.6 = -1
    EXPECT_FLOAT_EQ(RoomInflowAirTemp(room, Project()), -1);
    RoomLoadCalculation mixed(room, Project());
    mixed.FinishHeating();
    EXPECT_EQ(mixed.Results().FiltPower, std::floor(21 * 27 * 0.34 + 0.5));

    // Plus infiltration counts from the project's outside temperature even
    // when the room has its own.
    room.IsAirTempCorr = 0;
    room.IsAirTempVariable = 0;
    room.AirTemp = 20; // no filtration load of its own
    room.IsOutSideTempVariable = 0;
    room.OutSideTemp = -5;
    room.PlusInfiltration = 1;
    room.PlusAirChangeFact = 0.2f;
    RoomLoadCalculation plus(room, Project());
    EXPECT_FLOAT_EQ(plus.GetOutsideTemp(), -5);
    plus.FinishHeating();
    EXPECT_EQ(plus.Results().FiltPower, std::floor(54 * 0.2 * 35 * 0.34 + 0.5));
}

TEST_F(RoomLoadTest, NoTemperatureDifferenceGivesNoCoefficients)
{
    RoomLoadData room = CornerRoom();
    room.IsOutSideTempVariable = 0;
    room.OutSideTemp = 20;
    room.IsAirTempVariable = 0;
    room.AirTemp = 10;
    room.Isn50 = 0;
    RoomLoadCalculation calc(room, Project());
    EXPECT_EQ(calc.GetEarthfg2(), 1);
    BoundaryShare wall = Share(OutdoorAir, 0);
    wall.EnergeticValue = 40;
    calc.AddBoundary(wall);
    calc.FinishHeating();
    const RoomLoadResults &r = calc.Finish();
    EXPECT_EQ(r.GetSumOf4(), 0);
    EXPECT_EQ(r.EnergeticValue, 0);
    EXPECT_EQ(r.FiltPower, std::floor(10 * 27 * 0.34 + 0.5)); // the air still comes in at 10 C
}

TEST_F(RoomLoadTest, AirVolumeOrder)
{
    RoomLoadData room;
    EXPECT_DOUBLE_EQ(RoomAirVolume(room, 54, 0), 54);
    room.GivedVolume = 60;
    EXPECT_DOUBLE_EQ(RoomAirVolume(room, 54, 0), 60);
    EXPECT_DOUBLE_EQ(RoomAirVolume(room, 54, 50), 50);
    room.GivedCeilingVolume = 45;
    EXPECT_DOUBLE_EQ(RoomAirVolume(room, 54, 50), 45);
}

TEST_F(RoomLoadTest, PeakHourTotalsAndUncoveredLoad)
{
    RoomLoadResults none;
    EXPECT_EQ(none.GetPeakCoolingHour(), 0);
    RoomLoadCalculation calc(CornerRoom(), Project());
    std::array<float, 24> gain{};
    gain[10] = 300;
    gain[15] = 300;
    calc.AddHourly(gain, 2);
    std::array<float, 24> other{};
    other[15] = -10;
    other[10] = -10;
    calc.AddHourly(other, 6);
    EXPECT_THROW(calc.AddHourly(gain, 7), Exception);
    const RoomLoadResults &r = calc.Finish();
    EXPECT_EQ(r.SumValues[10][7], 290);
    EXPECT_EQ(r.GetPeakCoolingHour(), 10); // the earlier of two equal hours
    EXPECT_EQ(r.GetPeakCoolingLoad(), 290);
    EXPECT_EQ(UncoveredHeatLoad(1000, 600, 300, 50, 0), 50);
    EXPECT_EQ(UncoveredHeatLoad(1000, 900, 300, 0, 0), -200);
}

// The glazing of a south and of a west room on the standard design day
// (light walls, no shading): 4 m2 of glass with glass factor 0.7 each.
std::array<float, 24> GlazingLoad(qint16 compass)
{
    SunPower sun(compass, 90, 0);
    sun.CalcISRG(ENISO52010Plane(compass, 90), nullptr, 1);
    sun.CalcISRGReduction(0);
    std::array<float, 24> load{};
    for (int h = 0; h < 24; ++h)
        load[h] = std::floor(0.7 * 4 * sun.ISRGbyZ[h] + 0.5);
    return load;
}

TEST_F(RoomLoadTest, HourlySummerLoadsOfGlazedSouthAndWestRooms)
{
    std::array<float, 24> occupants{};
    for (int h = 8; h < 18; ++h)
        occupants[h] = 150;
    RoomLoadResults results[2];
    const qint16 compasses[2] = {180, 270};
    for (int i = 0; i < 2; ++i) {
        RoomLoadCalculation calc(CornerRoom(), Project());
        BoundaryShare window;
        window.HourlyColumn = 1;
        window.Hourly = GlazingLoad(compasses[i]);
        calc.AddBoundary(window);
        calc.AddHourly(occupants, 2);
        calc.FinishHeating();
        results[i] = calc.Finish();
        for (int h = 0; h < 24; ++h) {
            EXPECT_EQ(results[i].SumValues[h][1], window.Hourly[h]) << h;
            EXPECT_EQ(results[i].SumValues[h][7], window.Hourly[h] + occupants[h]) << h;
        }
        // Before sunrise nothing comes through the glass.
        EXPECT_EQ(results[i].SumValues[3][1], 0);
    }
    // The south glass peaks in the early afternoon (the storage of the room
    // delays the noon gain), the west glass late in the afternoon, and higher:
    // the low western sun meets it nearly head-on.
    const qint16 south = results[0].GetPeakCoolingHour(), west = results[1].GetPeakCoolingHour();
    RecordProperty("SouthPeak", south);
    RecordProperty("WestPeak", west);
    EXPECT_GE(south, 12);
    EXPECT_LE(south, 15);
    EXPECT_GE(west, 15);
    EXPECT_LE(west, 18);
    EXPECT_GT(results[1].GetPeakCoolingLoad(), results[0].GetPeakCoolingLoad());
    // A south window gets more in the late morning than a west one.
    EXPECT_GT(results[0].SumValues[10][1], results[1].SumValues[10][1]);
}

TEST_F(RoomLoadTest, AFailedCalculationKeepsTheStoredResults)
{
    RoomLoadResults stored;
    stored.Power = 1234;
    stored.SumValues[12][7] = 99;
    const RoomCalcStatus failed = CalculateRoomInto(stored, [] {
        RoomLoadCalculation calc(CornerRoom(), Project());
        calc.FinishHeating(); // a complete heat balance...
        throw Exception(QStringLiteral("Unknown radiator type: X-22")); // ...then an emitter fails
        return calc.Finish();
    });
    EXPECT_TRUE(failed.Failed);
    EXPECT_TRUE(failed.Message.contains(QStringLiteral("X-22")));
    EXPECT_EQ(stored.Power, 1234);
    EXPECT_EQ(stored.SumValues[12][7], 99);

    const RoomCalcStatus done = CalculateRoomInto(stored, [] {
        RoomLoadCalculation calc(CornerRoom(), Project());
        calc.FinishHeating();
        return calc.Finish();
    });
    EXPECT_FALSE(done.Failed);
    EXPECT_EQ(stored.Power, 321 - 0); // filtration only, no sun without boundaries
    EXPECT_EQ(stored.SumValues[12][7], 0);

    RoomLoadCalculation calc(CornerRoom(), Project());
    EXPECT_THROW(calc.AddBoundary(Share(4, 10)), Exception);
}

TEST_F(RoomLoadTest, TheTimingMarkNamesTheRoomByItsPath)
{
    QStringList marks;
    DebugHooks hooks;
    hooks.LogElapsed = [&](const QString &text, bool restart) {
        marks << text;
        EXPECT_FALSE(restart);
    };
    SetDebugHooks(hooks);
    MarkRoomCalculation(QStringLiteral("Ground floor\\Flat 1"), QStringLiteral("Kitchen"));
    EXPECT_EQ(marks, QStringList{QStringLiteral("Room::Calculate Ground floor\\Flat 1\\Kitchen")});
    SetDebugHooks({});
    MarkRoomCalculation(QStringLiteral("x"), QStringLiteral("y")); // no window: nothing
    EXPECT_EQ(marks.size(), 1);
}

} // namespace
