/*
 * Gives the building interface's virtual destructor its out-of-line definition.
 */
#include "EnergyBuilding.h"

EnergyBuilding::~EnergyBuilding() = default;
