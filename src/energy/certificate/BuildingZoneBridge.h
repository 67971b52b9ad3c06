#pragma once

#include <QtGlobal>

class Building;
class TETZone;

// Installs the zone records into the building's hooks: the building's zone
// chunks and elements are read into usage-condition zones, heat-balance
// zones and certification units, its default zones are made from them, and
// its zone information is built. Also loads the standard zone types.
void InstallBuildingZoneBridge();

// The certification unit behind the building's handle at index; null past
// the end or for a unit kept as its chunk (the zone layer was not installed
// when it was read). The other zone records: ZoneTypeAt, ThermicZoneAt.
TETZone *ETZoneRecord(Building &building, qsizetype index);
