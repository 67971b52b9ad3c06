/*
 * Holds the buildings table's factory in a program-state slot of its own; the setter swaps it and
 * returns the old one, the maker calls it if set.
 */
#include "BuildingsTable.h"

#include "ProgramState.h"

namespace {

struct BuildingsTableSlot {
    BuildingsTableFactory Value;
};
BuildingsTableFactory &Factory()
{
    return Program().Slot<BuildingsTableSlot>().Value;
}
} // namespace

BuildingsTableFactory SetBuildingsTableFactory(BuildingsTableFactory factory)
{
    BuildingsTableFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}

std::unique_ptr<BuildingsTable> MakeBuildingsTable()
{
    return Factory() ? Factory()() : nullptr;
}
