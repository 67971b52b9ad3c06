#pragma once

#include "model/buildings/Building.h"

#include <vector>

struct ProjectContext;

// The figures of each certification unit of the building under the 2023
// rules, as the certificate wizard computes them: a copy of the building
// calculated over the project's rooms, then each unit's certification
// calculation. The project's current entry is kept, and nothing of the
// project changes but what the building's calculation itself stores once per
// opened project (the solar sums of rooms stored before they were summed);
// what the calculation would tell the user is not shown. A unit whose
// figures are not complete, or a building the project does not hold, gives
// no figures. The results are kept while the project, its options and the
// building's record stay the same.
std::vector<BuildingUnitFigures> CalculateUnitListFigures(const Building &building, const ProjectContext &context);

// Installs it as the building list's service (BuildingColumnHooks).
void InstallUnitListFigures();
