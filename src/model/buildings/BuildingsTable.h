#pragma once

#include "Building.h"

#include "core/BuildingNameTable.h"
#include "storage/ProjectContext.h"

#include <QList>
#include <QStringList>
#include <QString>

#include <memory>
#include <vector>

class Room;

// What a pass over rooms did: the rooms stored, and "name: reason" of each
// room whose calculation failed and that was therefore not stored.
struct RoomUpdateResult {
    int Stored = 0;
    QStringList Failed;
};

// One row of the buildings table: the building item of the project, loaded,
// with its parent and the IDs of itself and all its parts.
struct BuildingsTableItem {
    std::unique_ptr<Building> building; // none when the item was not found
    QString name;
    qint32 groupID = NoID;
    qint32 id = NoID;
    qint32 parentID = NoID;
    // This building and every building that is a part of it, directly or
    // through other parts, in row order.
    QList<qint32> members;

    // A row owns its building: rows move, taking the building with them.
    // Finds the item by name and group, loads it and takes its ID and parent;
    // a row whose item is not found keeps no building and ID -1.
    void Load(TDataModuleForm &project, const QString &itemName, qint32 itemGroupID, const ProjectContext &context);
    // Releases the held building and keeps the new one.
    void SetBuilding(std::unique_ptr<Building> b) { building = std::move(b); }
    void Set(const QString &itemName, qint32 itemGroupID, qint32 itemID, qint32 itemParentID,
             std::unique_ptr<Building> b);
    void AddMember(qint32 memberID) { members.append(memberID); }
};

// A snapshot of the open project's buildings, each loaded, in the order the
// project lists them. It is not kept up to date: it shows the project at its
// construction plus the buildings FindOrAdd created.
class BuildingsTable : public BuildingNameTable {
public:
    // The project's buildings (none without a project).
    explicit BuildingsTable(const ProjectContext &context);
    // Rows without loaded buildings (the parent relation only), for tools and
    // tests; member lists derived as at construction.
    explicit BuildingsTable(const BuildingTree &rows);

    std::vector<BuildingsTableItem> items;
    bool changed = false;

    int count() const { return int(items.size()); }
    // The name of the first row with that ID; empty for none.
    QString GetName(qint32 id) const;
    // The first row of exactly that name; without one and with a seed room
    // a new building (the room's site values) is created in the project's
    // root group and appended as the last row; otherwise null.
    BuildingsTableItem *FindOrAdd(const QString &name, const Room *seed);
    // Whether candidateID is a part of ancestorID directly or through at most
    // depth further levels of parts.
    bool IsDescendant(qint32 ancestorID, qint32 candidateID, int depth) const;
    const QList<qint32> *FindMembers(qint32 id) const;
    // The rows as the parent walks take them.
    BuildingTree Tree() const;

    // The pass over every room after a project conversion: with recalculate
    // each room is calculated, otherwise it takes the data of its building's
    // row; then it is stored. A room whose calculation fails keeps its stored
    // record and is reported (and listed by the checker).
    RoomUpdateResult UpdateAllRooms(bool recalculate);

    QString NameOf(qint32 id) const override { return GetName(id); }
    qint32 FindByName(const QString &name) const override;
    // The clipboard's form: a building without seed room takes the project's
    // defaults.
    qint32 FindOrAdd(const QString &name) override;

private:
    void DeriveMembers();
    BuildingsTableItem *Create(const QString &name, const Room *seed);

    ProjectContext m_context;
};

// Creates a building item of that name in the project's root group (in its
// own change session) and stores the building: the project's defaults, the
// seed room's site values when given. Null when the project refuses it.
std::unique_ptr<Building> CreateProjectBuilding(const ProjectContext &context, const QString &name,
                                                const Room *seed);
