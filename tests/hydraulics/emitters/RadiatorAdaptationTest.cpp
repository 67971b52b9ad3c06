// The radiator adaptation: a room's uncovered load shared among its
// radiators by their present outputs, and each radiator's output and return
// temperature over the forward temperatures examined.

#include "EmitterTestSupport.h"

#include "core/Exception.h"
#include "hydraulics/emitters/RadiatorAdaptation.h"
#include "model/rooms/Room.h"

using namespace emittertest;

namespace {

class RadiatorAdaptationTest : public EmitterFixture {
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        // Arithmetic mean difference and exponent 1: S1 gives 500 W at 50 K,
        // 10 W per kelvin.
        RadiatorDBItem family = MakeRadiatorFamily(50, false, 1.0f);
        Store(family);
    }
    static Radiator At(const QString &name, float forward, float backward)
    {
        Radiator r;
        r.Name = name;
        r.SetData(QStringLiteral("Teszt"), QStringLiteral("S1"), 1.0f, 0, forward, backward, 0, 0, 0);
        return r;
    }
    // A heated room of 1500 W at 20 °C whose two S1 radiators give 600 W
    // (85/75: mean 60 K) and 400 W (65/55: mean 40 K) now.
    static Room TwoRadiatorRoom()
    {
        Room room;
        room.SetNameAndID(QStringLiteral("Nappali"), 4);
        room.SetPath(QString(), 11);
        room.Heating.Temp = 20;
        room.Heating.Power = 1500;
        room.Radiators = {At(QStringLiteral("R1"), 85, 75), At(QStringLiteral("R2"), 65, 55)};
        room.Radiators[0].GetHydraulic().Modes[0].Power = 600;
        room.Radiators[1].GetHydraulic().Modes[0].Power = 400;
        return room;
    }
};

} // namespace

TEST_F(RadiatorAdaptationTest, TheLoadIsSharedByPresentOutputAndTheDropFollowsTheOutput)
{
    Room room = TwoRadiatorRoom();
    RadiatorAdaptationRun run;
    room.AdaptRadiators(run);
    ASSERT_EQ(run.Records.size(), 2u);
    const AdaptRadStruct &first = run.Records[0];
    EXPECT_EQ(first.RoomGroup, 11);
    EXPECT_EQ(first.RoomName, QStringLiteral("Nappali"));
    EXPECT_EQ(first.RadiatorName, QStringLiteral("R1"));
    EXPECT_EQ(first.TypeText, QStringLiteral("S1"));
    // 1500 W shared as 600 : 400.
    EXPECT_FLOAT_EQ(first.RequiredPower, 900);
    EXPECT_FLOAT_EQ(run.Records[1].RequiredPower, 600);
    // 41 points from 50 to 90 °C. 900 W asks a drop of 5 + 10 x 600 / 1200
    // = 10 K: at 70 °C the return is 60 °C and the output 10 W/K x 45 K.
    ASSERT_EQ(first.Points.size(), 41u);
    EXPECT_FLOAT_EQ(first.Points[20].BackwardTemperature, 60);
    EXPECT_FLOAT_EQ(first.Points[20].Power, 450);
    // 600 W: 5 + 10 x 300 / 1200 = 7.5 K.
    EXPECT_FLOAT_EQ(run.Records[1].Points[20].BackwardTemperature, 62.5f);

    // Met again, a radiator's record is replaced in place.
    room.Heating.Power = 1000;
    room.AdaptRadiators(run);
    ASSERT_EQ(run.Records.size(), 2u);
    EXPECT_FLOAT_EQ(run.Records[0].RequiredPower, 600);

    // The chosen point goes back into the radiator of the record's name.
    const RadiatorAdaptationResult result = run.ResultFor(run.Records[1], 20);
    EXPECT_FLOAT_EQ(result.ForwardTemperature, 70);
    EXPECT_EQ(room.ApplyRadiatorAdaptation(result), 1);
    const TMedium &m = room.Radiators[1].GetHydraulic().Modes[0].Medium;
    EXPECT_FLOAT_EQ(m.ForwardTemperature, 70);
    EXPECT_FLOAT_EQ(m.BackwardTemperature, result.BackwardTemperature);
}

TEST_F(RadiatorAdaptationTest, PointsBelowTheRoomTemperatureGiveNoOutput)
{
    Room room = TwoRadiatorRoom();
    RadiatorAdaptationRun run;
    run.Settings.ForwardTempMin = 22;
    run.Settings.ForwardTempMax = 23;
    room.AdaptRadiators(run);
    ASSERT_EQ(run.Records.size(), 2u);
    // 22 - 10 lies below the room's 20 °C: no output can be formed.
    EXPECT_FLOAT_EQ(run.Records[0].Points[0].Power, 0);
    EXPECT_FLOAT_EQ(run.Records[0].Points[0].BackwardTemperature, 12);
}

TEST_F(RadiatorAdaptationTest, TheBestFitEndsAtTheDropThatComesNearestTheTarget)
{
    Room room = TwoRadiatorRoom();
    RadiatorAdaptationRun run;
    run.Settings.Optimal = true;
    run.Settings.ForwardTempMin = 70;
    run.Settings.ForwardTempMax = 70;
    room.AdaptRadiators(run);
    // R1 cannot reach 900 W even at the smallest drop (475 W at 70/65): the
    // search ends just below 65 °C.
    const AdaptRadPointStruct &short1 = run.Records[0].Points[0];
    EXPECT_LE(short1.BackwardTemperature, 65);
    EXPECT_GT(short1.BackwardTemperature, 64.99f);
    EXPECT_NEAR(short1.Power, 475, 0.1);

    // With only 400 W to share R2 (160 W) exceeds its target even at the
    // largest drop (425 W at 70/55): the search ends just above 55 °C.
    room.Heating.Power = 400;
    RadiatorAdaptationRun small;
    small.Settings = run.Settings;
    room.AdaptRadiators(small);
    const AdaptRadPointStruct &over = small.Records[1].Points[0];
    EXPECT_GE(over.BackwardTemperature, 55);
    EXPECT_LT(over.BackwardTemperature, 55.01f);
}

TEST_F(RadiatorAdaptationTest, ARadiatorOfAnUnknownSizeStopsTheRunAndOneWithoutFamilyIsLeftOut)
{
    Room room = TwoRadiatorRoom();
    room.Radiators[0].Family = QStringLiteral("Nincs");
    RadiatorAdaptationRun run;
    room.AdaptRadiators(run);
    ASSERT_EQ(run.Records.size(), 1u);
    EXPECT_EQ(run.Records[0].RadiatorName, QStringLiteral("R2"));

    room.Radiators[1].Type = QStringLiteral("X9");
    try {
        room.AdaptRadiators(run);
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("unknown type: X9"));
    }
}
