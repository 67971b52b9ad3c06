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

    // The chosen substitute (family, separator, type) replaces the Saldrin
    // name; a value without separator is all type.
    void ApplySubstitute(const QString &value);
};

struct SaldrinFloorHeatingItem {
    QString RoomName;
    FloorHeatingField Item;

    // The key of its substitute: the field's type, a blank, its surface.
    QString SubstitutionKey() const;
    // The substitute's first part becomes the type, the second the surface.
    void ApplySubstitute(const QString &value);
};

// The wizard's lists; the reader removes what a stored room took.
using SaldrinRadiatorList = std::list<SaldrinRadiatorItem>;
using SaldrinFloorHeatingList = std::list<SaldrinFloorHeatingItem>;
