#include "model/rooms/RoomCalculate.h"
#include "model/rooms/RoomItemCalculate.h"
#include "climate/ClimateContext.h"

#include "model/rooms/Room.h"
#include "model/fabric/Panel.h"

#include "core/CheckerItems.h"
#include "core/ProgramState.h"
#include "storage/ProjektOptions.h"

#include <gtest/gtest.h>

namespace {

class RoomCalculateTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
};

Boundary MakeBoundary(qint16 type, float x, float y, float u, float dUtb = 0, float minA = 0, qint16 compass = 0)
{
    Boundary b;
    b.Type.Set(type);
    b.NumOf = 1;
    b.x = x;
    b.y = y;
    b.U = u;
    b.dUtb = dUtb;
    b.MinA = minA;
    b.Compass = compass;
    b.Gradient = PanelType(type).IsHorizontal() ? 0 : 90;
    return b;
}

// The corner room of the heat-balance test, now with real boundaries: a
// south wall with a window, a west wall, a floor on the ground and a ceiling
// to an unheated attic (reduction factor 0.9).
Room CornerRoom(const TProjektOptions &options)
{
    Room room(&options);
    room.SetName(QStringLiteral("Corner"));
    room.Area = 20;
    room.Height = 2.7f;
    room.Heating.Temp = 20;
    room.Heating.IsOutSideTempVariable = 1;
    room.Heating.Filtration.Mode = 0;
    room.Heating.Filtration.AirChangeFact = 0.5f;
    room.Heating.Filtration.IsAirTempVariable = 1;
    room.Heating.Isn50 = 1;
    room.Heating.n50 = 3;
    room.Heating.n50eFactor = 0.02f;
    room.Heating.n50Epsilon = 1;
    room.Heating.Earthfg1 = 1.45f;
    room.Heating.EarthGw = 1;
    room.Heating.TransFactor = 1;
    room.Boundaries.push_back(MakeBoundary(0, 5, 2.7f, 0.24f, 0.05f, 2.25f, 180)); // south wall
    Boundary window = MakeBoundary(10, 1.5f, 1.5f, 1.1f, 0, 0, 180);
    window.SunFactor = 2; // no winter solar gain
    room.Boundaries.push_back(window);
    room.Boundaries.push_back(MakeBoundary(0, 4, 2.7f, 0.24f, 0.05f, 0, 270)); // west wall
    // The floor on the ground counts by its exposed perimeter (4 + 5 m) with
    // a loss of 0.6 W/(m K) per metre.
    Boundary floor = MakeBoundary(2, 9, 0, 0.6f);
    floor.A = 20;
    room.Boundaries.push_back(floor);
    Boundary ceiling = MakeBoundary(4, 4, 5, 0.2f);
    ceiling.OverSideTemp.Flags = TOthersideTempClass::BuEverywhere | TOthersideTempClass::NeedBuWinterFlag;
    ceiling.OverSideTemp.BuWinter = 0.9f;
    room.Boundaries.push_back(ceiling);
    return room;
}

TProjektOptions Options()
{
    TProjektOptions options;
    options.Heating.OutSideTemp = -15;
    options.Heating.OutSideAverageTemp = 10;
    options.Heating.ByEN12831 = 1;
    return options;
}

TEST_F(RoomCalculateTest, HandComputedCornerRoomThroughItsBoundaries)
{
    const TProjektOptions options = Options();
    Room room = CornerRoom(options);
    const RoomCalcStatus status = CalculateRoom(room, &options);
    ASSERT_FALSE(status.Failed) << status.Message.toStdString();

    // By hand, dT = 35 K: south wall (0.24 + 0.05) x (13.5 - 2.25) x 35 =
    // 114.2, window 1.1 x 2.25 x 35 = 86.6, west wall 0.29 x 10.8 x 35 =
    // 109.6, floor 0.6 x 9 x 35 x fg1 1.45 x fg2 (20 - 10)/35 x Gw 1 = 78.3,
    // ceiling 35 x 0.2 x 20 x 0.9 = 126.
    EXPECT_EQ(room.Boundaries[0].HeatingPower, 114);
    EXPECT_EQ(room.Boundaries[1].HeatingPower, 87);
    EXPECT_EQ(room.Boundaries[2].HeatingPower, 110);
    EXPECT_EQ(room.Boundaries[3].HeatingPower, 78);
    EXPECT_EQ(room.Boundaries[4].HeatingPower, 126);
    EXPECT_NEAR(room.Heating.Earthfg2, 10.0 / 35, 1e-6);
    EXPECT_NEAR(room.Heating.TransferByKind[0], 311.0 / 35, 1e-4);
    EXPECT_EQ(room.Heating.TransferByKind[1], 0);
    EXPECT_NEAR(room.Heating.TransferByKind[2], 78.0 / 35, 1e-4);
    EXPECT_NEAR(room.Heating.TransferByKind[3], 3.6, 1e-4);
    EXPECT_EQ(room.Heating.TransPower, 515);
    EXPECT_EQ(room.Heating.n50Power, 77);
    EXPECT_EQ(room.Heating.FiltPower, 321);
    EXPECT_EQ(room.Heating.Power, 515 + 321);
    EXPECT_FLOAT_EQ(room.CalculatedVolume, 54);

    // Summer: the south window brings the sun into column 1, totals in 7.
    float glazing = 0;
    for (int h = 0; h < 24; ++h) {
        glazing += room.SumValues[h][Room::GlazingColumn];
        float sum = 0;
        for (int k = 0; k < 7; ++k)
            sum += room.SumValues[h][k];
        EXPECT_FLOAT_EQ(room.SumValues[h][Room::TotalColumn], sum) << h;
    }
    EXPECT_GT(glazing, 0);
    EXPECT_GT(room.SumValues[12][Room::GlazingColumn], room.SumValues[3][Room::GlazingColumn]);
}

TEST_F(RoomCalculateTest, ARoomThatFailsKeepsItsStoredResults)
{
    const TProjektOptions options = Options();
    Room room = CornerRoom(options);
    ASSERT_FALSE(CalculateRoom(room, &options).Failed);
    const float power = room.Heating.Power;
    const auto hourly = room.SumValues;
    // A pollution index outside the factor table stops the summer load.
    room.Pollution = 7;
    room.Area = 40;
    const RoomCalcStatus status = CalculateRoom(room, &options);
    EXPECT_TRUE(status.Failed);
    EXPECT_TRUE(status.Message.contains(QStringLiteral("7")));
    EXPECT_EQ(room.Heating.Power, power);
    EXPECT_FLOAT_EQ(room.CalculatedVolume, 54);
    EXPECT_EQ(room.SumValues, hourly);
    EXPECT_EQ(room.Area, 40); // the input stays as the user gave it
}

TEST_F(RoomCalculateTest, AFloorOnTheGroundTakesTheExternalPerimeter)
{
    const TProjektOptions options = Options();
    Room room = CornerRoom(options);
    room.Boundaries.erase(room.Boundaries.begin() + 3); // the floor goes
    Panel slab;
    slab.SetName(QStringLiteral("Talajon fekvő padló"));
    slab.Type.Set(2);
    slab.k = 0.6f;
    ASSERT_TRUE(room.CreateCeilingBoundary(slab, nullptr));
    const Boundary &floor = room.Boundaries.back();
    // The south wall (5 m) and the west wall (4 m); the window is lower than
    // the room and the ceiling lies flat.
    EXPECT_FLOAT_EQ(floor.x, 9);
    EXPECT_FLOAT_EQ(floor.A, 20);
    EXPECT_EQ(floor.Name, QStringLiteral("Talajon fekvő padló"));
    ASSERT_FALSE(CalculateRoom(room, &options).Failed);
    // 0.6 W/(m K) x 9 m x 35 K x fg1 1.45 x fg2 10/35 = 78.3 W, as by hand above.
    EXPECT_EQ(floor.HeatingPower, 78);
    EXPECT_EQ(room.Heating.TransPower, 515);

    // A ceiling takes the floor area; a room without area gets none.
    Panel attic;
    attic.Type.Set(4);
    attic.k = 0.2f;
    ASSERT_TRUE(room.CreateCeilingBoundary(attic, &room.Boundaries[3]));
    EXPECT_FLOAT_EQ(room.Boundaries.back().x, 20);
    EXPECT_FLOAT_EQ(room.Boundaries.back().OverSideTemp.BuWinter, 0.9f);
    Room empty(&options);
    EXPECT_FALSE(empty.CreateCeilingBoundary(attic, nullptr));
    EXPECT_TRUE(empty.Boundaries.empty());
}

TEST_F(RoomCalculateTest, RoomCalculateFlagsAFailedRoomAndClearsTheFlagOnSuccess)
{
    const TProjektOptions options = Options();
    Room room = CornerRoom(options);
    room.SetNameAndID(QStringLiteral("Corner"), 12);
    ASSERT_TRUE(room.Calculate(&options));
    const float power = room.Heating.Power;
    room.Pollution = 7;
    EXPECT_FALSE(room.Calculate(&options));
    EXPECT_FALSE(room.CalcFailure.isEmpty());
    EXPECT_EQ(room.Heating.Power, power);
    ASSERT_EQ(CalcFailures().Entries().size(), 1u);
    EXPECT_EQ(CalcFailures().Entries()[0].ID, 12);
    EXPECT_EQ(CalcFailures().Entries()[0].Name, QStringLiteral("Corner"));
    EXPECT_EQ(CalcFailures().Entries()[0].Message, room.CalcFailure);
    room.Pollution = 0;
    EXPECT_TRUE(room.Calculate(&options));
    EXPECT_TRUE(room.CalcFailure.isEmpty());
    EXPECT_TRUE(CalcFailures().Entries().empty());
}

} // namespace

// A room whose caller gives no radiation sums takes them from the program's
// climate once its files are named; before that it keeps the sums it has.
TEST_F(RoomCalculateTest, TheProgramsClimateGivesTheSolarSums)
{
    const TProjektOptions options;
    UseProgramClimateForRoomSolarSums();
    Room room = CornerRoom(options);
    room.Boundaries[1].SunFactor = 0;
    room.FISRG = 123;
    ProgramClimate().DesignDaysFile.clear();
    ASSERT_TRUE(room.Calculate(&options));
    EXPECT_FLOAT_EQ(room.FISRG, 123);
    ProgramClimate().DesignDaysFile = QStringLiteral(KV_DESIGN_DAYS);
    ASSERT_TRUE(room.Calculate(&options));
    EXPECT_GT(room.FISRG, 0);
    EXPECT_NE(room.FISRG, 123);
    EXPECT_GT(room.FISRGSum, 0);
    EXPECT_GT(room.FISRGSummer, 0);
    RoomCalculationHooks() = {};
}
