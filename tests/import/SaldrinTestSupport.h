#pragma once

#include "model/rooms/RoomItemCalculate.h"

#include <utility>

// Saldrin rooms are imported without a catalogue: a radiator calculation
// another test left installed would find none of their types, so a fixture
// holding this has none while it lives.
struct NoRadiatorCalculation {
    decltype(RoomCalculationHooks().Radiators) Kept = std::exchange(RoomCalculationHooks().Radiators, nullptr);
    ~NoRadiatorCalculation() { RoomCalculationHooks().Radiators = std::move(Kept); }
};
