/*
 * Holds the project's buildings as rows in memory and answers lookups by name, ID and parentage
 * from them. A row is filled either by loading its item or from a plain parent relation. Member
 * lists are derived after the rows are filled, because they need the IDs and parent IDs of the
 * whole table. A building added on demand is first created and stored through
 * CreateProjectBuilding, and the table appends a row only when that succeeded. Lookups scan in row
 * order, so the first of several equal names wins.
 */
#include "BuildingsTable.h"

#include "core/ItemKinds.h"
#include "model/rooms/Room.h"
#include "storage/DataModuleForm.h"

void BuildingsTableItem::Load(TDataModuleForm &project, const QString &itemName, qint32 itemGroupID,
                              const ProjectContext &context)
{
    name = itemName;
    groupID = itemGroupID;
    if (!project.FindItem(ItemCode::Building, itemGroupID, itemName))
        return;
    auto b = std::make_unique<Building>(context.ProjektOptions, context.ProgramOptions);
    // The ID belongs to the item FindItem has just located, so it can be read only after the
    // search succeeded.
    id = project.CurrentItemID();
    b->LoadFromRecord(project);
    b->SetNameAndID(itemName, id);
    parentID = b->ParentBuildingID;
    SetBuilding(std::move(b));
}

void BuildingsTableItem::Set(const QString &itemName, qint32 itemGroupID, qint32 itemID, qint32 itemParentID,
                             std::unique_ptr<Building> b)
{
    name = itemName;
    groupID = itemGroupID;
    id = itemID;
    parentID = itemParentID;
    SetBuilding(std::move(b));
}

BuildingsTable::BuildingsTable(const ProjectContext &context) : m_context(context)
{
    if (!context.Project)
        return;
    QList<Reference> refs;
    context.Project->ListItems(ItemCode::Building, refs);
    // Each listed item gets a row even if its load fails, so row i stands for refs[i].
    items.resize(size_t(refs.size()));
    for (qsizetype i = 0; i < refs.size(); ++i)
        items[size_t(i)].Load(*context.Project, refs[i].Name, refs[i].GroupID, context);
    DeriveMembers();
}

BuildingsTable::BuildingsTable(const BuildingTree &rows)
{
    items.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        items[i].Set(rows[i].Name, rows[i].GroupID, rows[i].ID, rows[i].ParentID, nullptr);
    DeriveMembers();
}

void BuildingsTable::DeriveMembers()
{
    // The row count bounds the search, so a loop of parent links ends.
    const BuildingTree rows = Tree();
    // A row is matched with itself by address, so it is a member whatever the parent links say.
    // With rows 1, 2 (parent 1) and 3 (parent 2), row 1 gets 1, 2, 3, row 2 gets 2, 3 and row 3
    // only itself.
    for (BuildingsTableItem &row : items)
        for (size_t j = 0; j < items.size(); ++j)
            if (&items[j] == &row || IsDescendantBuilding(rows, row.id, items[j].id, count()))
                row.AddMember(items[j].id);
}

BuildingTree BuildingsTable::Tree() const
{
    BuildingTree rows;
    rows.reserve(items.size());
    for (const BuildingsTableItem &row : items)
        rows.push_back({row.id, row.name, row.groupID, row.parentID});
    return rows;
}

QString BuildingsTable::GetName(qint32 id) const
{
    for (const BuildingsTableItem &row : items)
        if (row.id == id)
            return row.name;
    return {};
}

qint32 BuildingsTable::FindByName(const QString &name) const
{
    for (const BuildingsTableItem &row : items)
        if (row.name == name)
            return row.id;
    return NoID;
}

bool BuildingsTable::IsDescendant(qint32 ancestorID, qint32 candidateID, int depth) const
{
    return IsDescendantBuilding(Tree(), ancestorID, candidateID, depth);
}

const QList<qint32> *BuildingsTable::FindMembers(qint32 id) const
{
    for (const BuildingsTableItem &row : items)
        if (row.id == id)
            return &row.members;
    return nullptr;
}

BuildingsTableItem *BuildingsTable::FindOrAdd(const QString &name, const Room *seed)
{
    for (BuildingsTableItem &row : items)
        if (row.name == name)
            return &row;
    return seed ? Create(name, seed) : nullptr;
}

qint32 BuildingsTable::FindOrAdd(const QString &name)
{
    const qint32 found = FindByName(name);
    // An empty name never creates a building.
    if (found != NoID || name.isEmpty())
        return found;
    const BuildingsTableItem *row = Create(name, nullptr);
    return row ? row->id : NoID;
}

BuildingsTableItem *BuildingsTable::Create(const QString &name, const Room *seed)
{
    std::unique_ptr<Building> b = CreateProjectBuilding(m_context, name, seed);
    if (!b)
        return nullptr;
    BuildingsTableItem row;
    // Taken before the Set call: b is moved there, and arguments have no fixed order of
    // evaluation, so b->GetID() among them could meet a null pointer.
    const qint32 id = b->GetID();
    row.Set(name, NoID, id, NoID, std::move(b));
    items.push_back(std::move(row));
    changed = true;
    // The pointer leads into the vector, so the next append may invalidate it.
    return &items.back();
}

std::unique_ptr<Building> CreateProjectBuilding(const ProjectContext &context, const QString &name, const Room *seed)
{
    TDataModuleForm *project = context.Project;
    if (!project || project->IsReadOnly())
        return nullptr;
    auto b = std::make_unique<Building>(context.ProjektOptions, context.ProgramOptions);
    if (seed)
        b->TakeRoomDefaults(*seed);
    const qint32 id = project->CreateItem(ItemCode::Building, NoID, name);
    if (id <= 0 || !project->FindItem(ItemCode::Building, NoID, name))
        return nullptr;
    b->SetNameAndID(name, id);
    if (!b->SaveToDB(*project))
        return nullptr;
    return b;
}
