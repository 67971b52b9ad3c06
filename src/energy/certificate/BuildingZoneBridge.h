#pragma once

#include <QtGlobal>

class Building;
class TETZone;
class TTermicZone;
class TZoneType;

// Installs the zone records into the building's hooks: the building's zone
// chunks and elements are read into usage-condition zones, heat-balance
// zones and certification units, its default zones are made from them, and
// its zone information is built. Also loads the standard zone types.
void InstallBuildingZoneBridge();

// The records behind the building's zone handles, by position in their
// lists; null past the end or for a record kept as its chunk (the zone
// layer was not installed when it was read).
TETZone *ETZoneRecord(Building &building, qsizetype index);
TTermicZone *ThermicZoneRecord(Building &building, qsizetype index);
TZoneType *ZoneTypeRecord(Building &building, qsizetype index);
