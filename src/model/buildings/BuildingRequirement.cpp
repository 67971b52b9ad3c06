/*
 * Collects the limits a building is compared with, for the level chosen in the options and for the
 * certificate's class, from the values already stored in the building.
 */
#include "Building.h"

#include "storage/ProjektOptions.h"

#include <algorithm>

BuildingRequirement Building::GetRequirement(const TProjektOptions &options, TDataModuleForm *project)
{
    BuildingRequirement r;
    // The stored values hold the calculated figure first, then the three
    // levels' limits.
    const int index = GetSpecificLossLimitIndex(options);
    r.LevelNamed = index >= 1 && index <= 3;
    // An index outside 1 to 3 is moved to the nearest level but leaves LevelNamed false.
    r.Level = std::clamp(index - 1, 0, 2);
    r.AperV = GetAperV(project);
    r.SpecificLossLimit = SpecificLoss[size_t(r.Level + 1)];
    r.PrimerEnergyLimit = PrimerEnergy[size_t(r.Level + 1)];
    r.ClassLevel = std::clamp(options.GetCertificateRuleSet() - 1, 0, 2);
    r.ClassLimit = PrimerEnergy[size_t(r.ClassLevel + 1)];
    return r;
}
