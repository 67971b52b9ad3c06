#pragma once

#include <QString>

#include <functional>
#include <memory>

// The table of the open project's buildings, as far as the core needs it: the
// room and building writers of the clipboard turn building identifiers into
// names when copying and find or add buildings by name when pasting. The
// buildings module implements it and installs a factory; without one no table
// is made and writers leave building references as they are.
class BuildingNameTable {
public:
    virtual ~BuildingNameTable() = default;
    // The name of the building with that identifier; empty when none.
    virtual QString NameOf(qint32 id) const = 0;
    // The identifier of the building of that name; -1 when none.
    virtual qint32 FindByName(const QString &name) const = 0;
    // The identifier of the building of that name, which is added to the
    // project when missing; -1 when it cannot be added.
    virtual qint32 FindOrAdd(const QString &name) = 0;
};

using BuildingNameTableFactory = std::function<std::unique_ptr<BuildingNameTable>()>;

// Installs the factory (an empty one removes it) and returns the previous one.
BuildingNameTableFactory SetBuildingNameTableFactory(BuildingNameTableFactory factory);
// A table built from the open project; null when no factory is installed.
std::unique_ptr<BuildingNameTable> MakeBuildingNameTable();
