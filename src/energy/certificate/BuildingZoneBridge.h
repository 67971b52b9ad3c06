#pragma once

// Installs the zone records into the building's hooks: the building's zone
// chunks and elements are read into usage-condition zones, heat-balance
// zones and certification units, its default zones are made from them, and
// its zone information is built. Also loads the standard zone types.
void InstallBuildingZoneBridge();
