#pragma once

#include "model/rooms/Room.h"

// A heated room whose load is worked out by hand: one outside wall of
// wallArea m2 (3 m high) and u W/(m2 K) at temp against -13 °C given in the
// room itself, and a given filtration load. WallRoom(21, 18, 15, 0.4f, 150)
// calculates to 0.4 x 15 x 34 + 150 = 354 W.
inline Room WallRoom(float temp, float area, float wallArea, float u, float filtration)
{
    Room room;
    room.Heating.Temp = temp;
    room.Heating.IsOutSideTempVariable = 0;
    room.Heating.OutSideTemp = -13;
    room.Heating.Filtration.Mode = 3;
    room.Heating.Filtration.Power = filtration;
    room.Area = area;
    room.Height = 3;
    Boundary wall;
    wall.Type.Set(0);
    wall.Name = QStringLiteral("Fal");
    wall.NumOf = 1;
    wall.x = wallArea / 3;
    wall.y = 3;
    wall.U = u;
    wall.Compass = 180;
    room.Boundaries.push_back(wall);
    return room;
}
