#include "BuildingRegistration.h"

#include "Building.h"

#include "core/ItemKinds.h"
#include "storage/ProjectContext.h"

void RegisterBuildingItems()
{
    RegisterDBItemKind(FactoryType::Building, [] {
        const auto &context = CurrentProjectContext();
        return new Building(context.ProjektOptions, context.ProgramOptions);
    });
}
