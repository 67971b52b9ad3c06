#pragma once

#include <QtGlobal>

#include <array>
#include <optional>

// The defaults of the building types 0 to 4 of the certificate rules.
enum BuildingTypeDefaultsColumn : int {
    DefaultAirChange = 0,       // 1/h
    MinAirChangeInUse = 1,      // 1/h
    MinAirChangeOutOfUse = 2,   // 1/h
    DefaultInsidePower = 3,     // internal gain, W/m2
    DefaultReduceFactor = 4,    // operation reduction factor
    DefaultWaterHeating = 5,    // hot-water demand, kWh/m2a
    DefaultLighting = 6,        // lighting demand, kWh/m2a
    DefaultLightingFactor = 7,  // lighting correction factor
};

using BuildingTypeDefaultsRow = std::array<float, 8>;

// The row of a building type: the older version below norm 2, the newer one
// from 2 (they differ only in the lighting demand). Nothing for a type
// outside 0 to 4.
std::optional<BuildingTypeDefaultsRow> GetBuildingTypeDefaults(qint16 type, qint16 norm);
