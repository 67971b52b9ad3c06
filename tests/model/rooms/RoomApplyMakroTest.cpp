// A room takes a template: the marked temperatures and filtration block, the
// gains sized to its own floor area, then its calculation.

#include "model/rooms/Room.h"
#include "model/rooms/RoomMakro.h"

#include "core/ProgramState.h"
#include "core/Stream.h"
#include "storage/ProjektOptions.h"

#include <gtest/gtest.h>

namespace {

// Checks what a room holds after ApplyMakro has copied a template into it. The tests start from
// MakroTarget, whose temperatures, gains and air data differ from what the templates carry, so a
// kept value can be told from an overwritten one. One test applies an unmarked, empty template,
// one goes through the filtration modes, and one sends a single template to two rooms of different
// area. That last test depends on order, because ApplyMakro also writes the computed sizes back
// into the template.
class RoomApplyMakroTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
    TProjektOptions options;
};

Room MakroTarget(float area)
{
    Room room;
    room.SetName(QStringLiteral("Tárgyaló"));
    room.Area = area;
    room.Height = 3;
    room.Heating.Temp = 20;
    room.CoolingTemp = 26;
    room.Heating.Filtration.Mode = 0;
    room.Heating.Filtration.AirChangeFact = 0.6f;
    room.Heating.Filtration.AirVolume = 55;
    room.Heating.Filtration.AirTemp = -15;
    room.Heating.n50 = 4;
    ManPower man;
    man.NumOfMans = 7;
    man.Working = 0xFF;
    // Seven people here and three Other entries below give the room gains to lose; with empty
    // lists the removal checks would pass without any work being done.
    room.Occupants.push_back(man);
    room.Other.resize(3);
    return room;
}

// Compares rooms by their whole saved form, so a difference in a stored field shows up even where
// no check names that field.
QByteArray StoredBytes(Room &room)
{
    MyMemoryStream s;
    room.Save(s, false);
    return s.Data();
}

} // namespace

TEST_F(RoomApplyMakroTest, AnEmptyTemplateRemovesTheGainsAndKeepsTheRest)
{
    Room room = MakroTarget(24);
    TRoomMakro empty;
    empty.HeatingTemp = 30; // not marked
    ASSERT_TRUE(room.ApplyMakro(empty, &options));
    EXPECT_FLOAT_EQ(room.Heating.Temp, 20);
    EXPECT_FLOAT_EQ(room.CoolingTemp, 26);
    EXPECT_FLOAT_EQ(room.Heating.Filtration.AirChangeFact, 0.6f);
    // The gain lists are replaced, not merged, and no part flag guards them: empty lists in the
    // template clear the room's own.
    EXPECT_TRUE(room.Occupants.empty());
    EXPECT_TRUE(room.Other.empty());
    EXPECT_TRUE(room.CalcFailure.isEmpty());
}

TEST_F(RoomApplyMakroTest, TheFiltrationBlockScalesWithTheRoomsArea)
{
    // The first three fields go in, the other four are what the room must hold afterwards. 55 and
    // 0.6 are MakroTarget's own values, so in those columns they mean untouched.
    struct Case {
        qint16 mode;
        float specific;
        float area;
        qint16 persons;
        float airVolume;
        float power;
        float airChange;
    };
    // Quantities of the modes not chosen keep the room's values.
    const Case cases[] = {
        {0, 9, 24, 0, 55, 0, 1.5f},      // the rate itself
        {1, 0.1f, 24, 2, 55, 0, 0.6f},   // floor(2.4 + 0.5) = 2 people
        {2, 2.5f, 24, 0, 60, 0, 0.6f},   // 60 m3/h
        {3, 12.5f, 10, 0, 55, 125, 0.6f}, // 125 W
        {5, 12.5f, 10, 0, 55, 0, 0.6f},  // no quantity
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        Room room = MakroTarget(c.area);
        TRoomMakro m;
        m.PartFlags = TRoomMakro::FiltrationPart;
        m.FiltrationMode = c.mode;
        m.SpecificValue = c.specific;
        m.AirChangeFact = 1.5f;
        m.Portion = 35;
        m.IsAirTempVariable = 0;
        m.AirTemp = 16;
        m.IsAirTempCorr = 1;
        m.AirTempCorr = 0.7f;
        m.Isn50 = 1;
        m.n50eFactor = 0.03f;
        m.n50Epsilon = 1.2f;
        m.PlusInfiltration = 1;
        m.PlusAirChangeFact = 0.2f;
        room.ApplyMakro(m, &options);
        const RoomFiltrationData &f = room.Heating.Filtration;
        EXPECT_EQ(f.Mode, c.mode);
        EXPECT_EQ(f.NumOfMens, c.persons);
        EXPECT_FLOAT_EQ(f.AirVolume, c.airVolume);
        EXPECT_FLOAT_EQ(f.Power, c.power);
        EXPECT_FLOAT_EQ(f.AirChangeFact, c.airChange);
        // The template offers 35 in all five cases, but it lands with mode 1 alone; otherwise the
        // room's 0 stays.
        EXPECT_FLOAT_EQ(f.Portion, c.mode == 1 ? 35.0f : 0.0f);
        // Whatever the mode: the air temperature and the n50 values.
        EXPECT_EQ(f.IsAirTempVariable, 0);
        EXPECT_FLOAT_EQ(f.AirTemp, 16);
        EXPECT_EQ(room.Heating.IsAirTempCorr, 1);
        EXPECT_FLOAT_EQ(room.Heating.AirTempCorr, 0.7f);
        EXPECT_FLOAT_EQ(room.Heating.Isn50, 1);
        EXPECT_FLOAT_EQ(room.Heating.n50eFactor, 0.03f);
        EXPECT_FLOAT_EQ(room.Heating.n50Epsilon, 1.2f);
        EXPECT_EQ(room.Heating.PlusInfiltration, 1);
        EXPECT_FLOAT_EQ(room.Heating.PlusAirChangeFact, 0.2f);
        EXPECT_FLOAT_EQ(room.Heating.n50, 4); // the room's own
        EXPECT_FLOAT_EQ(room.Heating.Temp, 20);
    }
}

TEST_F(RoomApplyMakroTest, GainsAreSizedForEachRoomInTurn)
{
    TRoomMakro m;
    m.PartFlags = TRoomMakro::HeatingTempPart | TRoomMakro::CoolingTempPart;
    m.HeatingTemp = 22;
    m.CoolingTemp = 24;
    ManPowerMakro fixed;
    fixed.SpecificValue = 4;
    // A fixed count ignores the area: 4 people in 10 m2 and in 100 m2. The lighting below is not
    // fixed, so 8 per m2 gives 80 and then 800.
    fixed.SetFixed(true);
    // Bits 16 to 23 are set, which is why hour 18 carries a load further down and hour 10 has
    // none.
    fixed.Working = 0x00FF0000;
    m.Occupants.push_back(fixed);
    LightingPowerMakro light;
    light.SpecificValue = 8;
    light.Working = 0x00FFFF00;
    m.Lighting.push_back(light);

    Room small = MakroTarget(10);
    ASSERT_TRUE(small.ApplyMakro(m, &options));
    EXPECT_FLOAT_EQ(small.Heating.Temp, 22);
    EXPECT_FLOAT_EQ(small.CoolingTemp, 24);
    ASSERT_EQ(small.Occupants.size(), 1u);
    EXPECT_EQ(small.Occupants[0].NumOfMans, 4);
    EXPECT_EQ(small.Occupants[0].Working, 0x00FF0000u);
    ASSERT_EQ(small.Lighting.size(), 1u);
    EXPECT_FLOAT_EQ(small.Lighting[0].Power, 80);
    EXPECT_TRUE(small.Other.empty());
    // The calculation ran: the evening occupants load the summer hours.
    EXPECT_GT(small.SumValues[18][Room::OccupantsColumn], 0);
    EXPECT_FLOAT_EQ(small.SumValues[10][Room::OccupantsColumn], 0);

    Room large = MakroTarget(100);
    ASSERT_TRUE(large.ApplyMakro(m, &options));
    EXPECT_EQ(large.Occupants[0].NumOfMans, 4);
    EXPECT_FLOAT_EQ(large.Lighting[0].Power, 800);
    // The template keeps what it computed for the last room.
    EXPECT_FLOAT_EQ(m.Lighting[0].Power, 800);
    // The room holds plain gains: its stored form is that of a room whose
    // lists were filled by hand.
    Room byHand = MakroTarget(100);
    byHand.Heating.Temp = 22;
    byHand.CoolingTemp = 24;
    // These copies must be taken after the template was applied to the large room; before that,
    // its lighting still held the 80 of the small one.
    byHand.Occupants.assign(1, m.Occupants[0]);
    byHand.Lighting.assign(1, m.Lighting[0]);
    byHand.Other.clear();
    // ApplyMakro has already calculated the large room, so this one needs its own run before the
    // two stored forms can be compared.
    ASSERT_TRUE(byHand.Calculate(&options));
    EXPECT_EQ(StoredBytes(large), StoredBytes(byHand));
}
