/*
 * Checks the hourly heat gains of a room's inner sources: people, lighting, air, goods and others.
 * The hourly tests fill in a source's quantities and its Working mask, where bit h stands for the
 * hour from h o'clock, then call CalculateHourly and compare entries of Hourly. They call it again
 * after changing the inputs. Hours outside the mask give 0, except for lighting, whose stored heat
 * lasts beyond switching off. The last test writes each kind to a stream and reads it back.
 */
#include "RoomTestSupport.h"

class InternalPowerTest : public RoomTest {};

namespace {

// The hours from `from` up to before `to` o'clock, across midnight when
// to <= from; Hours(0, 24) is the whole day.
quint32 Hours(int from, int to)
{
    quint32 mask = 0;
    // Equal arguments give 24 hours, not none. Hours(22, 2) counts 4 and sets bits 22, 23, 0 and
    // 1.
    const int count = to > from ? to - from : to + 24 - from;
    for (int i = 0; i < count; ++i)
        mask |= 1u << ((from + i) % 24);
    return mask;
}

} // namespace

TEST_F(InternalPowerTest, OccupantsByRoomTemperature)
{
    ManPower man;
    man.NumOfMans = 2;
    man.Working = Hours(8, 10);
    struct Case {
        qint32 type;
        float roomTemp, expected;
    };
    // Per person this is 123, 116, 267 and 95 W, times 2 people. Only type 2 gives back the 95 W
    // set in Power.
    for (const Case &c : {Case{0, 19, 246}, Case{0, 19.5f, 232}, Case{1, 26, 534}, Case{2, 26, 190}}) {
        man.Type = c.type;
        man.Power = 95;
        man.CalculateHourly(c.roomTemp);
        EXPECT_FLOAT_EQ(man.Hourly[8], c.expected) << c.type << " " << c.roomTemp;
        EXPECT_FLOAT_EQ(man.Hourly[10], 0);
    }
}

TEST_F(InternalPowerTest, LightingStorageRowsFollowTheRun)
{
    LightingPower light;
    light.Power = 1000;
    light.Type = 0;
    // On from 8 to 17 o'clock: rows 1 (0.80), 2 (0.90), 3 (1.00); off: 5 (0.10), 6 (0), 7 (0).
    light.Working = Hours(8, 17);
    light.CalculateHourly(0);
    // Two hours at 80 %, six at 90 %, then the ninth at 100 %. After switching off at 17 o'clock,
    // 10 % remains for two hours.
    const float expected[24] = {0, 0, 0, 0, 0, 0, 0, 0, 800, 800, 900, 900, 900, 900, 900, 900,
                                1000, 100, 100, 0, 0, 0, 0, 0};
    for (int h = 0; h < 24; ++h)
        EXPECT_FLOAT_EQ(light.Hourly[size_t(h)], expected[h]) << h;

    // Across midnight: hour 0 is the third hour on (row 2).
    light.Working = Hours(22, 2);
    light.Type = 1;
    light.CalculateHourly(1); // column 3
    EXPECT_FLOAT_EQ(light.Hourly[22], 700);
    EXPECT_FLOAT_EQ(light.Hourly[23], 700);
    // The place in the run counts from 22 o'clock, not from the start of the day, so hour 0 is
    // already in the second row.
    EXPECT_FLOAT_EQ(light.Hourly[0], 800);
    EXPECT_FLOAT_EQ(light.Hourly[1], 800);
    EXPECT_FLOAT_EQ(light.Hourly[2], 150);

    // 20 hours or more: the power itself.
    light.Working = Hours(0, 20);
    light.Power = 100.4f;
    light.CalculateHourly(0);
    // Rounded to whole watts. With a run this long no heat is left after switching off, as hour 21
    // shows.
    EXPECT_FLOAT_EQ(light.Hourly[5], 100);
    EXPECT_FLOAT_EQ(light.Hourly[21], 0);
}

TEST_F(InternalPowerTest, AirAndGoodsMayBeNegative)
{
    AirPower air;
    air.Mode = 2;
    air.Volume = 100;
    air.InTempIsOutSideTemp = 0;
    air.InTemp = 20;
    air.Working = Hours(0, 24);
    // Supply air at 20 °C is 6 K below the room's 26 °C and takes away 204 W.
    air.CalculateHourly(50, 26, nullptr);
    EXPECT_FLOAT_EQ(air.Hourly[3], std::floor(100 * -6.0 * 1.224f / 3.6 + 0.5));
    air.InTempIsOutSideTemp = 1;
    air.CalculateHourly(50, 26, nullptr);
    EXPECT_FLOAT_EQ(air.Hourly[15], std::floor(100 * 4.0 * 1.224f / 3.6 + 0.5));
    // In mode 2 Volume is the flow itself, and the argument 50 does not change it.
    EXPECT_FLOAT_EQ(air.GetAirFlow(50), 100);

    TransportPower goods;
    goods.Mass = 100;
    goods.HeatFactor = 3.6f;
    goods.InTemp = 5;
    goods.OutTemp = 20;
    goods.Working = Hours(8, 9);
    goods.CalculateHourly();
    // 100 x 3.6 x (5 - 20) / 3.6 over the single working hour: cold goods take up heat.
    EXPECT_FLOAT_EQ(goods.Hourly[8], -1500);
}

TEST_F(InternalPowerTest, EmptyMeansNoQuantityAndNoHour)
{
    OtherCoolingPower other;
    EXPECT_TRUE(other.IsEmpty());
    other.Working = 1;
    EXPECT_FALSE(other.IsEmpty());
    // Hours run from 0 to 23. The refused call must leave no bit behind, or the source would not
    // be empty below.
    EXPECT_FALSE(other.SetWorkingHour(24, true));
    EXPECT_TRUE(other.SetWorkingHour(0, false));
    EXPECT_TRUE(other.IsEmpty());
    other.CalculateHourly();
    for (float v : other.Hourly)
        EXPECT_EQ(v, 0);
}

TEST_F(InternalPowerTest, GoodsTextDividesBy36)
{
    TransportPower goods;
    goods.Name = QStringLiteral("Hús");
    goods.Mass = 100;
    // Not 3.6, so the divisor in the text cannot be mistaken for the heat factor.
    goods.HeatFactor = 3.5f;
    goods.InTemp = 5;
    goods.OutTemp = 20;
    EXPECT_TRUE(goods.GetDescription().endsWith(QStringLiteral(")/3.6")));
    EXPECT_TRUE(goods.GetDescription().startsWith(QStringLiteral("Hús ")));
}

TEST_F(InternalPowerTest, StreamRoundTripOfEveryKind)
{
    Room source = SampleRoom();
    const auto roundTrip = [](const InternalPower &gain, InternalPower &read) {
        MyMemoryStream out;
        gain.WriteStream(out);
        MyMemoryStream in(out.Data());
        read.ReadStream(in, 68);
        // The reader must use up exactly what was written, as records follow one another in a
        // stream.
        EXPECT_EQ(in.Position(), out.Data().size());
        MyMemoryStream again;
        read.WriteStream(again);
        EXPECT_EQ(again.Data(), out.Data());
    };
    ManPower man;
    roundTrip(source.Occupants[0], man);
    LightingPower light;
    roundTrip(source.Lighting[0], light);
    AirPower air;
    roundTrip(source.Air[0], air);
    TransportPower goods;
    roundTrip(source.Goods[0], goods);
    OtherCoolingPower other;
    roundTrip(source.Other[0], other);
    EXPECT_EQ(goods.Name, QStringLiteral("Áru"));
}
