/*
 * Adds up one figure over a room's floor-heating fields. The public functions differ only in the
 * value they pass to SumFields, and a field that does not qualify contributes 0.
 */
#include "RoomEmitterSums.h"

#include "model/rooms/Room.h"

namespace {

// A room without fields gives 0.
template <class F>
float SumFields(const Room &room, F value)
{
    float sum = 0;
    for (const FloorHeatingField &f : room.Fields)
        sum += value(f);
    return sum;
}

// Usage is a bit mask, so a field with the value 3 counts for both heating and cooling.
bool Heats(const FloorHeatingField &f)
{
    return (f.Usage & 1) != 0;
}

bool Cools(const FloorHeatingField &f)
{
    return (f.Usage & 2) != 0;
}

} // namespace

float FloorHeatingPower(const Room &room)
{
    return SumFields(room, [](const FloorHeatingField &f) { return Heats(f) ? f.Heating.Power : 0.0f; });
}

float FloorHeatingOversidePower(const Room &room)
{
    return SumFields(room, [](const FloorHeatingField &f) { return Heats(f) ? f.Heating.OversidePower : 0.0f; });
}

float FloorHeatingCorrection(const Room &room)
{
    return SumFields(room, [](const FloorHeatingField &f) { return Heats(f) ? f.HeatingCorrection : 0.0f; });
}

float FloorCoolingPower(const Room &room)
{
    return SumFields(room, [](const FloorHeatingField &f) { return Cools(f) ? f.Cooling.Power : 0.0f; });
}

float FloorCoolingOversidePower(const Room &room)
{
    return SumFields(room, [](const FloorHeatingField &f) { return Cools(f) ? f.Cooling.OversidePower : 0.0f; });
}

float FloorHeatingArea(const Room &room, bool includeWallFields)
{
    // The condition groups as (includeWallFields or not a wall field), then the choice of area.
    return SumFields(room, [&](const FloorHeatingField &f) {
        return includeWallFields || !f.IsWallHeating ? f.A : 0.0f;
    });
}

float FloorHeatingPipeLength(const Room &room)
{
    return SumFields(room, [](const FloorHeatingField &f) {
        // An area of 12 with pipes 150 mm apart gives 12 * 1000 / 150 = 80 m.
        return f.Distance > 0 ? f.A * 1000 / f.Distance : 0.0f;
    });
}
