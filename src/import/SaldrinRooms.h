#pragma once

#include "SaldrinItems.h"

#include "storage/ProjectContext.h"

#include <QStringList>

class MyMemoryStream;
struct BuildingsTableItem;

// What the room records of a Saldrin project gave.
struct SaldrinRoomsResult {
    int Stored = 0;
    // Rooms whose name the project already holds: read, not stored, and
    // their radiators and fields left in the lists.
    QStringList Existing;
};

// Reads the room records at the stream's position into rooms of the row's
// building and stores each under its name in the project's root group (in
// the caller's change session). A room takes the listed radiators (with
// heating water of its mean temperature +-10 K) and fields of its name;
// they leave the lists once the room is stored. A room whose name is taken
// is reported (a warning naming them all) and left out. A record cut short
// raises IDS_SALDRINREADERROR with the place; a room whose calculation fails
// ends the import with the reason. Rooms stored before stay in both cases.
SaldrinRoomsResult ImportSaldrinRooms(MyMemoryStream &stream, const BuildingsTableItem &row,
                                      SaldrinRadiatorList &radiators, SaldrinFloorHeatingList &fields,
                                      const ProjectContext &context);

// Gives the radiator's hydraulic data the heating water temperatures.
void SetRadiatorHeatingWater(Radiator &radiator, float forward, float backward);
