#pragma once

class Room;

// What a room's floor-heating fields give. Heating sums count the fields
// whose Usage has bit 0, cooling sums those with bit 1.
float FloorHeatingPower(const Room &room);
float FloorHeatingOversidePower(const Room &room);
float FloorHeatingCorrection(const Room &room);
float FloorCoolingPower(const Room &room);
float FloorCoolingOversidePower(const Room &room);
// The field areas; wall fields only when asked.
float FloorHeatingArea(const Room &room, bool includeWallFields);
// m of pipe: A x 1000 / Distance (mm) per field; a field without a pipe
// distance has no pipe to count and adds 0.
float FloorHeatingPipeLength(const Room &room);
