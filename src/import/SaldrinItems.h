#pragma once

#include "model/rooms/RoomEmitters.h"

#include <QString>

#include <list>

// The Saldrin import wizard converts a project's radiators and floor-heating
// fields before it reads the rooms; each keeps the name of the Saldrin room
// it belongs to, and the room reader takes them over room by room.
struct SaldrinRadiatorItem {
    QString RoomName;
    Radiator Item;
};

struct SaldrinFloorHeatingItem {
    QString RoomName;
    FloorHeatingField Item;
};

// The wizard's lists; the reader removes what a stored room took.
using SaldrinRadiatorList = std::list<SaldrinRadiatorItem>;
using SaldrinFloorHeatingList = std::list<SaldrinFloorHeatingItem>;
