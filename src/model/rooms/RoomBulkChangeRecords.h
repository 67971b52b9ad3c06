#pragma once

#include "core/DBItem.h"

#include <QString>

// What the bulk-change dialogs of rooms hand the room operations: the values
// the user entered and a change set in which bit n says that field n was
// filled in; only those fields change. The dialogs fill these records.

// A place found by a search over rooms: the room and the position of a
// boundary or radiator inside it.
struct ReferenceAndIndex {
    Reference Ref;
    qint16 Index = 0;
};

// The temperature dialog. Bits: 0 set heated, 1 clear heated, 2 outside
// temperature, 3 inside temperature, 4 air temperature, 5 set cooled, 6 clear
// cooled, 7 summer inside temperature, 8 summer air temperature of the air
// gains.
struct RoomTemperatureChange {
    quint32 ChangeSet = 0;
    bool OutsideVariable = true; // the project's outside temperature
    float WinterOutside = -15;
    float WinterInside = 20;
    bool AirVariable = true; // the air comes in at the outside temperature
    float WinterAir = -15;
    float SummerInside = 26;
    bool SummerAirOutside = true; // the air gains take the outdoor temperature
    float SummerAir = 0;

    bool Has(int bit) const { return (ChangeSet >> bit) & 1u; }
};

// The filtration dialog. Bits: 0 air temperature, 1 persons, 2 air per
// person, 3 air change rate, 4 air volume flow, 5 load, 10 set the additional
// infiltration, 11 clear it, 12 its air change rate. An empty system name and
// a negative mode keep the room's.
struct RoomFiltrationChange {
    quint32 ChangeSet = 0;
    QString SystemName;
    qint8 Mode = -1;
    qint16 NumOfMens = 0;
    float Portion = 0;
    float AirChangeFact = 0;
    float AirVolume = 0;
    float Power = 0;
    bool AirTempVariable = true;
    float AirTemp = -15;
    float PlusAirChangeFact = 0;

    bool Has(int bit) const { return (ChangeSet >> bit) & 1u; }
};

// The rotation dialog: mirror about the axis, else turn by the angle
// (degrees).
struct RoomRotation {
    bool Mirror = false;
    int Angle = 0;
    int Axis = 0;
};
