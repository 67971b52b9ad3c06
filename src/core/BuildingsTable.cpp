#include "BuildingsTable.h"

namespace {
BuildingsTableFactory &Factory()
{
    static BuildingsTableFactory factory;
    return factory;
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
