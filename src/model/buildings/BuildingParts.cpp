/*
 * Works out which buildings are parts of a building and which rooms belong to it or to them, and
 * finds the topmost building whose surface and volume give the ratio A/V. Parent links are read
 * from the project into a flat table, and the walks up and down over it guard against loops.
 * CollectRooms has to run first: it fills PartRefs, RoomRefs and PartRoomRefs, which ContainsPart,
 * GetRoom, IndexOfRoom and FillRoomsTree then read. These share one numbering of rooms, the
 * building's own first and then those of its parts. A project-wide room index can be passed in so
 * that one load of the rooms serves several collections.
 */
#include "Building.h"
#include "BuildingCategory.h"

#include "model/rooms/Room.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "storage/DataModuleForm.h"
#include "storage/TreeView.h"

#include <map>
#include <set>

namespace {

// The result points into the table, so it holds only while the table lives unchanged. An ID
// without a row gives null, which callers take as the end of the chain.
const BuildingTreeRow *FindTreeRow(const BuildingTree &table, qint32 id)
{
    for (const BuildingTreeRow &row : table)
        if (row.ID == id)
            return &row;
    return nullptr;
}

// A volume of zero or less gives 0 instead of a division by zero; 600 m2 over 1000 m3 gives 0.6.
float SurfaceToVolume(float surface, float volume)
{
    return volume > 0 ? surface / volume : 0.0f;
}

void ReportParentCycle(const Building &building, const QString &where)
{
    ShowMessageBox(nullptr, Tr(QStringLiteral("IDS_BUILDINGPARENTCYCLE")).arg(building.GetName(), where),
                   MB_ICONEXCLAMATION | MB_OK);
}

} // namespace

// The sums run cell by cell, so both tables need the same sectors and tilts; the bounds are taken
// from sum alone.
void AddGlassRate(EPBD2023GlassRate &sum, const EPBD2023GlassRate &room)
{
    for (size_t sector = 0; sector < sum.Cells.size(); ++sector)
        for (size_t tilt = 0; tilt < sum.Cells[sector].size(); ++tilt) {
            EPBD2023GlassRate::Cell &to = sum.Cells[sector][tilt];
            const EPBD2023GlassRate::Cell &from = room.Cells[sector][tilt];
            to.Glazed += from.Glazed;
            to.Total += from.Total;
            to.Summer += from.Summer;
        }
}

// Each building is loaded in full, as its parent link is part of its record. A listed building
// that cannot be found gets no row, so a chain of links through it ends there.
BuildingTree LoadBuildingTree(TDataModuleForm &project)
{
    QList<Reference> refs;
    project.ListItems(ItemCode::Building, refs);
    BuildingTree table;
    table.reserve(size_t(refs.size()));
    for (const Reference &ref : refs) {
        if (!project.FindItem(ItemCode::Building, ref.GroupID, ref.Name))
            continue;
        Building b;
        b.SetNameAndID(ref.Name, ref.ID);
        b.LoadFromRecord(project);
        table.push_back({ref.ID, ref.Name, ref.GroupID, b.ParentBuildingID});
    }
    return table;
}

// Searches downwards from the ancestor, with depth counting the levels below its direct parts: 0
// checks the direct parts only, 1 their parts too. For a depth of 0 or more the count also ends
// the search when the links form a loop; a negative depth never reaches 0 and so sets no limit.
bool IsDescendantBuilding(const BuildingTree &table, qint32 ancestorID, qint32 candidateID, int depth)
{
    for (const BuildingTreeRow &row : table) {
        if (row.ParentID != ancestorID)
            continue;
        if (row.ID == candidateID)
            return true;
        if (depth != 0 && IsDescendantBuilding(table, row.ID, candidateID, depth - 1))
            return true;
    }
    return false;
}

// Walks up from the new parent. With 2 under 1, giving 1 the parent 2 visits 2 and then meets 1
// again, which is a cycle. A loop further up that leaves the building out is found too, since
// every ID passed is remembered. NoID as parent, or a parent without a row, gives false.
bool WouldCreateParentCycle(const BuildingTree &table, qint32 buildingID, qint32 newParentID)
{
    std::set<qint32> visited{buildingID};
    for (qint32 id = newParentID; id != NoID;) {
        if (!visited.insert(id).second)
            return true;
        const BuildingTreeRow *row = FindTreeRow(table, id);
        if (!row)
            return false;
        id = row->ParentID;
    }
    return false;
}

void AddBuildingReference(const Building &building, QList<Reference> &list)
{
    for (const Reference &r : list)
        if (r.ID == building.GetID())
            return;
    list.append({quint16(ItemCode::Building), building.GetName(), building.GetGroup(), building.GetID(), 0});
}

// Each reference carries as its last field the position of its parent in the list, -1 for a direct
// part. With parts A and C, and B under A, the list is A (-1), B (0), C (-1).
void CollectPartReferences(const BuildingTree &table, qint32 buildingID, QList<Reference> &parts, bool &cycle)
{
    // Depth first; a building met a second time closes a loop of parent
    // links and is not descended into again. The building itself counts as
    // met, so a loop through it ends at once.
    std::set<qint32> visited{buildingID};
    // Buildings already in the list count as met: they are not added again, and reaching one sets
    // cycle.
    for (const Reference &r : parts)
        visited.insert(r.ID);
    // A lambda cannot name itself, so it gets itself as its first argument in order to recurse.
    const auto collect = [&](auto &self, qint32 pid, qint32 pindex) -> void {
        for (const BuildingTreeRow &row : table) {
            if (row.ParentID != pid)
                continue;
            if (!visited.insert(row.ID).second) {
                cycle = true;
                continue;
            }
            parts.append({quint16(ItemCode::Building), row.Name, row.GroupID, row.ID, pindex});
            self(self, row.ID, qint32(parts.size() - 1));
        }
    };
    collect(collect, buildingID, -1);
}

// With holdRooms the loaded rooms are kept as well, so that GetRoom can copy them instead of
// reading the project again. A room that is found but fails to load still gets an entry, marked as
// not readable.
ProjectRoomIndex ProjectRoomIndex::Load(TDataModuleForm &project, bool holdRooms)
{
    ProjectRoomIndex index;
    QList<Reference> rooms;
    project.ListItems(ItemCode::Room, rooms);
    index.Rooms.reserve(size_t(rooms.size()));
    for (const Reference &ref : rooms) {
        if (!project.FindItem(ItemCode::Room, ref.GroupID, ref.Name))
            continue;
        Room room;
        room.SetNameAndID(ref.Name, ref.ID);
        const bool readable = room.LoadFromRecord(project);
        // Held as read: the entry below works the room's items out on it.
        if (holdRooms)
            index.Held[ref.ID] = std::make_shared<const Room>(room);
        // Taken before the push, when the size is still the index the new entry will get.
        index.ByID[ref.ID] = index.Rooms.size();
        index.Rooms.push_back(EntryOf(ref, room, readable));
    }
    return index;
}

ProjectRoomIndex::Entry ProjectRoomIndex::EntryOf(const Reference &ref, Room &room, bool readable)
{
    Entry entry{ref, room.BuildingRefID, room.Zone, room.Area, room.GetAirVolume(),
                RoomContribution::Of(room), readable, {}, {}};
    entry.Item = EPBD2023RoomItem(ref.ID, room.BuildingRefID, ref.Name, ref.GroupID, room.Zone, room.Area,
                                  entry.Volume, room.Heating.Temp, room.CoolingTemp, room.Function);
    // An unreadable room keeps the plain item and an empty glass table, so it adds nothing to the
    // glass sums of its building.
    if (readable)
        room.CalcEPBD2023Items(entry.Item, &entry.Glass, nullptr, 0, nullptr);
    return entry;
}

// Replaces the entry of a room with values worked out from the given object, or appends one for a
// new ID.
void ProjectRoomIndex::Update(const Reference &ref, Room &room)
{
    Entry entry = EntryOf(ref, room, true);
    // The held copy no longer matches the entry, so it goes; GetRoom then reads this room from the
    // project.
    Held.erase(ref.ID);
    if (const auto found = ByID.find(ref.ID); found != ByID.end()) {
        // A known room keeps the reference it was loaded with, so its name and group still find
        // the stored record.
        entry.Ref = Rooms[found->second].Ref;
        Rooms[found->second] = std::move(entry);
        return;
    }
    ByID[ref.ID] = Rooms.size();
    Rooms.push_back(std::move(entry));
}

// The pointer goes into Rooms, and an Update that appends a room can make it invalid.
const ProjectRoomIndex::Entry *ProjectRoomIndex::Find(qint32 roomID) const
{
    const auto found = ByID.find(roomID);
    return found == ByID.end() ? nullptr : &Rooms[found->second];
}

const Room *ProjectRoomIndex::HeldRoom(qint32 roomID) const
{
    const auto found = Held.find(roomID);
    return found == Held.end() ? nullptr : found->second.get();
}

// Rebuilds everything the building knows of its parts and rooms, replacing the results of the last
// collection. The parts must be collected before the rooms, because ContainsPart decides from
// PartRefs whether a room belongs to a part.
void Building::CollectRooms(TDataModuleForm &project, const ProjectRoomIndex *rooms)
{
    PartRefs.clear();
    ParentCycle = false;
    const BuildingTree table = LoadBuildingTree(project);
    CollectPartReferences(table, GetID(), PartRefs, ParentCycle);
    // A loop above this building is no part relation, but it is a stored
    // fault all the same: say so once per collection.
    if (WouldCreateParentCycle(table, GetID(), ParentBuildingID))
        ParentCycle = true;
    if (ParentCycle)
        ReportParentCycle(*this, GetName());

    // Declared outside the branch because rooms may point to it until the end of the method.
    ProjectRoomIndex own;
    if (!rooms) {
        own = ProjectRoomIndex::Load(project);
        rooms = &own;
    }
    RoomRefs.clear();
    PartRoomRefs.clear();
    ZoneNames.clear();
    CollectedRooms.clear();
    EPBD2023RoomItems.clear();
    GlassRate.Clear();
    for (const ProjectRoomIndex::Entry &room : rooms->Rooms) {
        if (room.BuildingRefID == GetID()) {
            RoomRefs.append(room.Ref);
            AddRoomZoneName(room.Zone);
        } else if (room.BuildingRefID != NoID && ContainsPart(room.BuildingRefID)) {
            PartRoomRefs.append(room.Ref);
        } else {
            // Rooms without a building, or of a building that is no part of this one, are left out
            // of all the sums.
            continue;
        }
        CollectedRooms[room.Ref.ID] = {room.BuildingRefID, room.Zone, room.Area, room.Volume};
        EPBD2023RoomItems.push_back(room.Item);
        AddGlassRate(GlassRate, room.Glass);
    }
    if (!rooms->Rooms.empty()) {
        EnsureZoneInfo(&project, &table);
        UpdateEPBD2023RoomItems(&project);
    }
}

// Runs a full collection, so it replaces the lists and may show the parent cycle message.
bool Building::HasRoomsOrParts(TDataModuleForm &project)
{
    CollectRooms(project);
    return !RoomRefs.isEmpty() || !PartRefs.isEmpty() || !PartRoomRefs.isEmpty();
}

// Returns a copy the caller owns, or null when the room is no longer found in the project.
// Positions run through the own rooms first: with 3 own rooms, position 4 is the second part room.
std::unique_ptr<Room> Building::GetRoom(TDataModuleForm &project, qint16 position) const
{
    // A position outside the lists is a caller's error: raised, never read.
    if (position < 0 || position >= GetRoomCount())
        throw Exception(QStringLiteral("Room position %1 out of range 0..%2").arg(position).arg(GetRoomCount() - 1));
    const Reference &ref =
        position < RoomRefs.size() ? RoomRefs.at(position) : PartRoomRefs.at(position - RoomRefs.size());
    std::unique_ptr<Room> room;
    if (const Room *held = RoomsAsRead ? RoomsAsRead->HeldRoom(ref.ID) : nullptr) {
        room = std::make_unique<Room>(*held);
    } else {
        // LoadFromRecord is given no key, only the project, so the record has to be found right
        // before it.
        if (!project.FindItem(ItemCode::Room, ref.GroupID, ref.Name))
            return nullptr;
        room = std::make_unique<Room>();
        room->LoadFromRecord(project);
    }
    room->SetNameAndID(ref.Name, ref.ID);
    room->SetPath(room->GetPath(), ref.GroupID);
    return room;
}

// Rooms that cannot be found are skipped. The body works on a temporary copy, so changes it does
// not store itself are lost.
void Building::ForEachLoadedRoom(TDataModuleForm &project, const std::function<void(Room &)> &body) const
{
    for (qint16 i = 0; i < GetRoomCount(); ++i)
        if (std::unique_ptr<Room> room = GetRoom(project, i))
            body(*room);
}

// The reverse of the numbering in GetRoom; -1 when the room is not in the last collection.
int Building::IndexOfRoom(qint32 roomID) const
{
    for (qsizetype i = 0; i < RoomRefs.size(); ++i)
        if (RoomRefs[i].ID == roomID)
            return int(i);
    for (qsizetype i = 0; i < PartRoomRefs.size(); ++i)
        if (PartRoomRefs[i].ID == roomID)
            return int(RoomRefs.size() + i);
    return -1;
}

// PartRefs holds parts of all levels, so a part of a part counts too; the building itself does
// not.
bool Building::ContainsPart(qint32 buildingID) const
{
    for (const Reference &r : PartRefs)
        if (r.ID == buildingID)
            return true;
    return false;
}

// Gives null without a parent, when the walk finds no top, or when the top's record is not found.
// The flag is reset first, so a caller never sees an old value.
std::unique_ptr<Building> LoadTopBuildingOf(qint32 parentBuildingID, TDataModuleForm &project, bool *cycle)
{
    if (cycle)
        *cycle = false;
    if (parentBuildingID == NoID)
        return nullptr;
    const BuildingTree table = LoadBuildingTree(project);
    const std::optional<qint32> topID = WalkToTopBuilding(
        parentBuildingID,
        [&table](qint32 id) -> std::optional<qint32> {
            const BuildingTreeRow *row = FindTreeRow(table, id);
            return row ? std::optional<qint32>(row->ParentID) : std::nullopt;
        },
        cycle);
    const BuildingTreeRow *top = topID ? FindTreeRow(table, *topID) : nullptr;
    if (!top || !project.FindItem(ItemCode::Building, top->GroupID, top->Name))
        return nullptr;
    auto b = std::make_unique<Building>();
    b->SetNameAndID(top->Name, top->ID);
    b->LoadFromRecord(project);
    return b;
}

std::unique_ptr<Building> Building::LoadTopBuilding(TDataModuleForm &project)
{
    bool cycle = false;
    std::unique_ptr<Building> top = LoadTopBuildingOf(ParentBuildingID, project, &cycle);
    // Only ever set here; CollectRooms is what clears it.
    if (cycle)
        ParentCycle = true;
    return top;
}

// The ratio of the topmost building applies to its parts. When the top cannot be loaded the
// building's own ratio stands in, and ownRatio is filled in every case.
float Building::GetTopAperV(TDataModuleForm &project, float *ownRatio)
{
    const float own = SurfaceToVolume(TotalOutsideSurface(), TotalVolume());
    if (ownRatio)
        *ownRatio = own;
    if (ParentBuildingID == NoID)
        return own;
    const std::unique_ptr<Building> top = LoadTopBuilding(project);
    return top ? SurfaceToVolume(top->TotalOutsideSurface(), top->TotalVolume()) : own;
}

// A positive BuildingAperV wins over any calculation. Without a project the parents cannot be
// followed, so the own ratio is used even for a part.
float Building::GetAperV(TDataModuleForm *project)
{
    if (BuildingAperV > 0)
        return BuildingAperV;
    return project ? GetTopAperV(*project) : SurfaceToVolume(TotalOutsideSurface(), TotalVolume());
}

// Follows the same order as GetAperV, but has no fallback: if the top cannot be loaded it returns
// false and leaves surface and volume untouched.
bool Building::GetSurfaceAndVolume(TDataModuleForm &project, float &surface, float &volume)
{
    if (BuildingAperV > 0) {
        surface = BuildingSurface;
        volume = BuildingVolume;
        return true;
    }
    if (ParentBuildingID == NoID) {
        surface = TotalOutsideSurface();
        volume = TotalVolume();
        return true;
    }
    const std::unique_ptr<Building> top = LoadTopBuilding(project);
    if (!top)
        return false;
    surface = top->TotalOutsideSurface();
    volume = top->TotalVolume();
    return true;
}

void Building::FillRoomsTree(TreeView &tree, TDataModuleForm &project, const BuildingSystem *system) const
{
    // Remembers the node of each group, so the path is looked up once per group and not once per
    // room.
    std::map<qint32, TreeNodeHandle> groups;
    for (qint16 p = 0; p < GetRoomCount(); ++p) {
        const Reference &ref = p < RoomRefs.size() ? RoomRefs.at(p) : PartRoomRefs.at(p - RoomRefs.size());
        TreeNodeHandle parent = nullptr;
        if (const auto found = groups.find(ref.GroupID); found != groups.end()) {
            parent = found->second;
        } else {
            const QString path = project.GetGroupPath(ItemCode::RoomGroup, ref.GroupID, QStringLiteral("\\"), false);
            for (const QString &part : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
                TreeNodeHandle next = nullptr;
                const int n = parent ? tree.ChildCount(parent) : tree.TopLevelCount();
                // Looks for a node with this text on the level first, so that the groups A\B and
                // A\C share one node A.
                for (int i = 0; i < n && !next; ++i) {
                    TreeNodeHandle c = parent ? tree.Child(parent, i) : tree.TopLevel(i);
                    if (tree.Text(c) == part)
                        next = c;
                }
                parent = next ? next : tree.AddNode(parent, part, -1);
            }
            groups[ref.GroupID] = parent;
        }
        // Room nodes carry the position GetRoom takes, group nodes -1.
        TreeNodeHandle node = tree.AddNode(parent, ref.Name, p);
        const std::optional<float> served = system ? system->ServedRoomArea(ref.ID) : std::nullopt;
        // State 3 means no system or no served area known for the room, 2 a served area above 0,
        // and 1 an area of 0.
        tree.SetStateIndex(node, !served ? 3 : *served > 0 ? 2 : 1);
    }
}
