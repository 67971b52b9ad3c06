/*
 * Keeps one factory in the program state: setting a new one hands back the previous, and making a
 * table calls the current one or gives null without it.
 */
#include "BuildingNameTable.h"

#include "ProgramState.h"

namespace {

struct BuildingNameTableSlot {
    BuildingNameTableFactory Value;
};
BuildingNameTableFactory &Factory()
{
    return Program().Slot<BuildingNameTableSlot>().Value;
}
} // namespace

BuildingNameTableFactory SetBuildingNameTableFactory(BuildingNameTableFactory factory)
{
    BuildingNameTableFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}

std::unique_ptr<BuildingNameTable> MakeBuildingNameTable()
{
    return Factory() ? Factory()() : nullptr;
}
