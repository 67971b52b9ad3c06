/*
 * Checks how a room's floor and wall heating fields add up to its emitter totals. Usage 1 counts
 * for heating, 2 for cooling and 3 for both, while the areas and the pipe length take in fields of
 * every usage tested here. The heating sums then feed the load left uncovered.
 */
#include "model/rooms/RoomEmitterSums.h"
#include "model/rooms/RoomLoad.h"

#include "model/rooms/Room.h"

#include "core/ProgramState.h"

#include <gtest/gtest.h>

namespace {

FloorHeatingField Field(qint16 usage, float area, qint16 distance, bool wall, float heating, float cooling)
{
    FloorHeatingField f;
    f.Usage = usage;
    f.A = area;
    f.Distance = distance;
    f.IsWallHeating = wall ? 1 : 0;
    f.Heating.Power = heating;
    // A tenth of the main power keeps the two sums apart: 600 against 60.
    f.Heating.OversidePower = heating / 10;
    f.HeatingCorrection = 5;
    f.Cooling.Power = cooling;
    f.Cooling.OversidePower = cooling / 10;
    return f;
}

TEST(RoomEmitterSums, FieldsCountByTheirUsage)
{
    ScopedProgramState state;
    Room room;
    room.Fields = {Field(1, 10, 100, false, 500, 300), Field(2, 6, 150, false, 400, 200),
                   Field(3, 4, 0, true, 100, 80)};
    EXPECT_FLOAT_EQ(FloorHeatingPower(room), 600);
    EXPECT_FLOAT_EQ(FloorHeatingOversidePower(room), 60);
    EXPECT_FLOAT_EQ(FloorHeatingCorrection(room), 10);
    EXPECT_FLOAT_EQ(FloorCoolingPower(room), 280);
    EXPECT_FLOAT_EQ(FloorCoolingOversidePower(room), 28);
    EXPECT_FLOAT_EQ(FloorHeatingArea(room, false), 16);
    // The flag adds the wall field's 4 to the 10 + 6 of the others.
    EXPECT_FLOAT_EQ(FloorHeatingArea(room, true), 20);
    // 10 m2 at 100 mm and 6 m2 at 150 mm; the field without a distance adds 0.
    EXPECT_FLOAT_EQ(FloorHeatingPipeLength(room), 100 + 40);
    // The load the emitters leave: 1000 - 600 - 10 = 390.
    EXPECT_EQ(UncoveredHeatLoad(1000, 0, FloorHeatingPower(room), FloorHeatingCorrection(room), 0), 390);
}

} // namespace
