#pragma once

#include "core/ListHeaderFormat.h"

#include <QString>

// The energy classes of the 2023 rules: a requirement ratio (the unit's
// figure over 0.8 times its requirement) falls into the first class whose
// upper bound it does not exceed, "A+++" (0.0) to "I" (100).
constexpr int EnergyClassCount = 12;
// 0 "A+++" .. 11 "I"; 11 also above the last bound.
int GetEnergyClassIndex(float ratio);
QString GetEnergyClassText(float ratio);
// The label and the upper bound of a class; empty and 0 outside 0..11.
QString EnergyClassLabel(int index);
float EnergyClassBound(int index);

// The factor of the ratio's reference and of the stricter requirement
// level, as a 32-bit float.
constexpr float RequirementLevelFactor = 0.8f;

// The specific heat-loss requirement (W/m3K) by the surface-to-volume ratio
// x (m2/m3): set 1 is 0.14 up to 0.3, 0.23 x + 0.071 between, 0.37 from 1.3;
// set 2 is 0.18, 0.34 x + 0.078, 0.52. 0 for another set.
float SpecificLossLimitFor(float aperV, int set);

// The primary-energy requirement of a residential unit (kWh/m2a): 110 up to
// x = 0.3, 40 x + 98 between, 150 from 1.3.
float ResidentialPrimaryLimit(float aperV);
