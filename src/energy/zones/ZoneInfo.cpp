/*
 * Builds a snapshot of a building's rooms, grouped into zones by building and zone name, and
 * answers area and set-point queries over it. Construction fills the building tree, then the room
 * and zone rows, then the member lists derived from the tree. Zones hold room IDs, not rows, so
 * the share and set-point sums go back through FindRoom for each room. The picker queries share
 * one leaf walker and treat node data as positions in Rooms or Zones, so a tree is valid only
 * while those lists keep their order.
 */
#include "ZoneInfo.h"

#include "ZoneArea.h"

#include "climate/EPBD2023Zone.h"

#include <set>

ZoneInfoItem::ZoneInfoItem(QString name, QString function, qint32 buildingID, qint32 id, float area, float volume)
    : Name(std::move(name)), Function(std::move(function)), BuildingID(buildingID), ID(id), Area(area), Volume(volume)
{
    if (id >= 0)
        RoomIDs.append(id);
}

ZoneInfoClass::ZoneInfoClass(qint32 buildingID, const BuildingTree &buildings)
    : BuildingID(buildingID), Buildings(buildings)
{
    // No own parts are passed, so a building that is not in the tree gets a member list holding
    // just itself.
    BuildMembers({});
}

ZoneInfoClass::ZoneInfoClass(const Building &building, TDataModuleForm *project, const BuildingTree *buildings)
    : BuildingID(building.GetID())
{
    // A given tree wins over loading one. With neither tree nor project Buildings stays empty, and
    // BuildMembers falls back on the building's own part references.
    if (buildings)
        Buildings = *buildings;
    else if (project)
        Buildings = LoadBuildingTree(*project);
    QList<qint32> parts;
    for (const Reference &part : building.PartRefs)
        parts.append(part.ID);
    // Without a project this branch is taken even when there are no room items, which leaves Rooms
    // and Zones empty. The code after it can therefore dereference project.
    if (!building.EPBD2023RoomItems.empty() || !project) {
        for (const EPBD2023RoomItem &item : building.EPBD2023RoomItems) {
            if (item.BuildingRef != BuildingID && !parts.contains(item.BuildingRef))
                continue;
            AddRoomRow(item.ZoneName, item.ReferenceName, item.Function, item.BuildingRef, item.RoomID,
                       item.FloorArea, item.Volume);
        }
        BuildMembers(parts);
        return;
    }
    // No room items yet: the parts from the project's buildings, the rooms
    // from the project.
    QList<Reference> partRefs;
    bool cycle = false;
    CollectPartReferences(Buildings, BuildingID, partRefs, cycle);
    // The direct references gathered above give way to the parts found through the project's tree,
    // and these decide which rooms are accepted below.
    parts.clear();
    for (const Reference &part : std::as_const(partRefs))
        parts.append(part.ID);
    const ProjectRoomIndex rooms = ProjectRoomIndex::Load(*project);
    for (const ProjectRoomIndex::Entry &room : rooms.Rooms) {
        if (!room.Readable || (room.BuildingRefID != BuildingID && !parts.contains(room.BuildingRefID)))
            continue;
        AddRoomRow(room.Zone, room.Ref.Name, room.Item.Function, room.BuildingRefID, room.Ref.ID, room.Area,
                   room.Volume);
    }
    BuildMembers(parts);
}

// Enters a room twice, as a share of its zone and as a row of its own. Both are needed: the zone
// keeps just the ID, and the sums that resolve it with FindRoom would leave out or reject a room
// without a row.
void ZoneInfoClass::AddRoomRow(const QString &zone, const QString &name, const QString &function, qint32 buildingID,
                               qint32 roomID, float area, float volume)
{
    AddRoomToZone(zone, buildingID, roomID, area, volume);
    Rooms.append(ZoneInfoItem(name, function, buildingID, roomID, area, volume));
}

// Lists for each building in the tree the building itself and all its descendants. With rows 1, 2
// (parent 1) and 3 (parent 2), building 1 gets {1, 2, 3} and building 2 gets {2, 3}. Buildings
// must be filled before the call; the lists do not follow later changes to it.
void ZoneInfoClass::BuildMembers(const QList<qint32> &ownParts)
{
    m_members.clear();
    for (const BuildingTreeRow &row : Buildings) {
        // An ID can stand in several rows, one per parent. The walk below scans the whole tree by
        // ID, so the first row already gives the complete list.
        if (m_members.count(row.ID))
            continue;
        // The descendants of the row, each once; a stored loop ends the walk.
        std::set<qint32> below{row.ID};
        std::vector<qint32> open{row.ID};
        while (!open.empty()) {
            const qint32 id = open.back();
            open.pop_back();
            for (const BuildingTreeRow &child : Buildings)
                if (child.ParentID == id && child.ID != -1 && below.insert(child.ID).second)
                    open.push_back(child.ID);
        }
        // The set is sorted by ID and the walk runs in stack order, so a second pass over
        // Buildings restores the tree's order and drops repeated rows.
        QList<qint32> members;
        for (const BuildingTreeRow &other : Buildings)
            if (below.count(other.ID) && !members.contains(other.ID))
                members.append(other.ID);
        m_members[row.ID] = members;
    }
    // The described building must have a list even when the tree lacks it: itself first, then its
    // own parts without doubles.
    if (!m_members.count(BuildingID)) {
        QList<qint32> members{BuildingID};
        for (qint32 id : ownParts)
            if (!members.contains(id))
                members.append(id);
        m_members[BuildingID] = members;
    }
}

// Linear search in which the first row wins for a repeated ID. The pointer refers into Rooms and
// must not be kept across a change to that list.
const ZoneInfoItem *ZoneInfoClass::FindRoom(qint32 roomID) const
{
    for (const ZoneInfoItem &room : Rooms)
        if (room.ID == roomID)
            return &room;
    return nullptr;
}

int ZoneInfoClass::FindZone(qint32 buildingID, const QString &name) const
{
    for (qsizetype i = 0; i < Zones.size(); ++i)
        if (Zones[i].BuildingID == buildingID && Zones[i].Name == name)
            return int(i);
    return -1;
}

// The first room creates the zone and gives it its ID; later ones only add to the sums. Room 7
// with 20 m2 and then room 9 with 30 m2 make one zone with ID 7, 50 m2 and room IDs {7, 9}. Rooms
// is not touched here.
void ZoneInfoClass::AddRoomToZone(const QString &zoneName, qint32 buildingID, qint32 roomID, float area, float volume)
{
    const int at = FindZone(buildingID, zoneName);
    if (at < 0) {
        Zones.append(ZoneInfoItem(zoneName, {}, buildingID, roomID, area, volume));
        return;
    }
    ZoneInfoItem &zone = Zones[at];
    zone.Area += area;
    zone.Volume += volume;
    zone.RoomIDs.append(roomID);
}

const QList<qint32> *ZoneInfoClass::FindMembers(qint32 buildingID) const
{
    const auto it = m_members.find(buildingID);
    return it == m_members.end() ? nullptr : &it->second;
}

// The cast gives null both for absent zone information and for information of another class, so
// callers need a single null check.
const ZoneInfoClass *ZoneInfoOf(Building &building, TDataModuleForm *project)
{
    return dynamic_cast<const ZoneInfoClass *>(building.EnsureZoneInfo(project));
}

int ZoneInfoClass::FindBuildingRow(qint32 buildingID) const
{
    for (size_t i = 0; i < Buildings.size(); ++i)
        if (Buildings[i].ID == buildingID)
            return int(i);
    return -1;
}

// The share is taken from the room rows, not from the zone's stored sums; a room without a row
// counts neither as wanted nor in the total. For rooms of 20 and 30 m2 with the first one wanted
// and a given area of 25, the factor is 25 / 50 = 0.5 and 10 m2 is added.
void ZoneInfoItem::SumRoomShares(const QList<qint32> &wanted, const ZoneInfoClass &info, float givenArea,
                                 float &area, float &volume) const
{
    float total = 0, wantedArea = 0, wantedVolume = 0;
    for (qint32 id : RoomIDs) {
        const ZoneInfoItem *room = info.FindRoom(id);
        if (!room)
            continue;
        total += room->Area;
        if (wanted.contains(id)) {
            wantedArea += room->Area;
            wantedVolume += room->Volume;
        }
    }
    if (givenArea == 0) {
        area += wantedArea;
        volume += wantedVolume;
        return;
    }
    // Rooms without area would make this a division by zero; factor 1 still lets their volume
    // through.
    const float factor = total > 0 ? givenArea / total : 1.0f;
    area += wantedArea * factor;
    volume += wantedVolume * factor;
}

void ZoneInfoItem::SumRoomShare(qint32 wantedID, const ZoneInfoClass &info, float givenArea, float &area,
                                float &volume) const
{
    SumRoomShares(QList<qint32>{wantedID}, info, givenArea, area, volume);
}

bool GetRoomSetPoint(const Building &building, qint32 roomID, bool heating, float &setPoint)
{
    const qint16 zone = building.GetRoomItemZone(roomID);
    // A negative index means the room has no usage-condition zone, and the upper bound guards
    // against an index beyond the list. setPoint is left unchanged in both cases.
    if (zone < 0 || zone >= building.ZoneTypes.size())
        return false;
    setPoint = heating ? building.ZoneTypes[zone].HeatingTemp() : building.ZoneTypes[zone].CoolingTemp();
    return true;
}

// Collects the two sums of an area-weighted mean; the division is left to the caller so that
// several zones can be added up first. Rooms of 20 m2 at 20 degrees and 30 m2 at 22 give area 50
// and weighted 1060, shown as 21.2.
bool ZoneInfoItem::SumSetPoints(const ZoneInfoClass &info, bool heating, float &area, float &weighted,
                                const Building &building) const
{
    for (qint32 id : RoomIDs) {
        const ZoneInfoItem *room = info.FindRoom(id);
        float setPoint = 0;
        if (!room || !GetRoomSetPoint(building, id, heating, setPoint))
            return false;
        area += room->Area;
        weighted += room->Area * setPoint;
    }
    return true;
}

namespace {

// Calls leaf for every node without children under node (node itself when it
// has none); stops when leaf gives false and gives false then.
template <class Leaf>
bool ZoneInfoForEachLeaf(const TreeView &tree, TreeNodeHandle node, const Leaf &leaf)
{
    // A null node counts as success with nothing visited, so sums keep their start values and a
    // set-point text ends as "-" through its zero area.
    if (!node)
        return true;
    const int children = tree.ChildCount(node);
    if (children == 0)
        return leaf(node);
    for (int i = 0; i < children; ++i)
        if (!ZoneInfoForEachLeaf(tree, tree.Child(node, i), leaf))
            return false;
    return true;
}

const ZoneInfoItem *ZoneInfoEntry(const QList<ZoneInfoItem> &list, qint32 index)
{
    return index >= 0 && index < list.size() ? &list[index] : nullptr;
}

QString ZoneInfoSetPointText(float area, float weighted)
{
    // Written as a negated comparison so that NaN is caught along with zero and negative areas
    // before the division.
    if (!(area > 0))
        return QStringLiteral("-");
    return UserFixedText(weighted / area, 1);
}

} // namespace

void ZoneInfoClass::SumNodeAreaVolume(const TreeView &tree, TreeNodeHandle node, bool rooms, float &area,
                                      float &volume) const
{
    ZoneInfoForEachLeaf(tree, node, [&](TreeNodeHandle leaf) {
        if (const ZoneInfoItem *item = ZoneInfoEntry(rooms ? Rooms : Zones, tree.Data(leaf))) {
            area += item->Area;
            volume += item->Volume;
        }
        // Returning true keeps the walk going; a leaf whose data is no valid position is just
        // skipped.
        return true;
    });
}

// start is a by-value copy that the lambda captures by reference and uses as the running total.
float ZoneInfoClass::SumCheckedZoneArea(const TreeView &tree, TreeNodeHandle node, const TZoneAreaClass &links,
                                        float start) const
{
    ZoneInfoForEachLeaf(tree, node, [&](TreeNodeHandle leaf) {
        const ZoneInfoItem *zone = ZoneInfoEntry(Zones, tree.Data(leaf));
        const int state = tree.StateIndex(leaf);
        if (!zone)
            return true;
        if (state == TZoneAreaClass::LinkedWhole) {
            start += zone->Area;
        } else if (state == TZoneAreaClass::LinkedPart) {
            // A zone link is keyed by building and name, so the building comes from the parent
            // node's row. A missing parent becomes row -1 and fails the range check. A partly
            // linked leaf without a matching link adds nothing.
            const TreeNodeHandle parent = tree.Parent(leaf);
            const qint32 row = parent ? tree.Data(parent) : -1;
            float linked = 0;
            if (row >= 0 && size_t(row) < Buildings.size() &&
                links.GetZoneLinkArea(Buildings[size_t(row)].ID, zone->Name, linked))
                start += linked;
        }
        return true;
    });
    return start;
}

float ZoneInfoClass::SumCheckedRoomArea(const TreeView &tree, TreeNodeHandle node, const TZoneAreaClass &links,
                                        float start) const
{
    ZoneInfoForEachLeaf(tree, node, [&](TreeNodeHandle leaf) {
        const ZoneInfoItem *room = ZoneInfoEntry(Rooms, tree.Data(leaf));
        const int state = tree.StateIndex(leaf);
        if (!room)
            return true;
        if (state == TZoneAreaClass::LinkedWhole) {
            start += room->Area;
        } else if (state == TZoneAreaClass::LinkedPart) {
            // Room links are found by room ID alone, so no parent lookup is needed here.
            float linked = 0;
            if (links.GetRoomLinkArea(room->ID, linked))
                start += linked;
        }
        return true;
    });
    return start;
}

float ZoneInfoClass::SumNodeRoomArea(const TreeView &tree, TreeNodeHandle node, float start) const
{
    ZoneInfoForEachLeaf(tree, node, [&](TreeNodeHandle leaf) {
        if (const ZoneInfoItem *room = ZoneInfoEntry(Rooms, tree.Data(leaf)))
            start += room->Area;
        return true;
    });
    return start;
}

bool ZoneInfoClass::SumNodeSetPoints(const TreeView &tree, TreeNodeHandle node, bool rooms, bool heating,
                                     float &area, float &weighted, const Building &building) const
{
    return ZoneInfoForEachLeaf(tree, node, [&](TreeNodeHandle leaf) {
        const ZoneInfoItem *item = ZoneInfoEntry(rooms ? Rooms : Zones, tree.Data(leaf));
        // Unlike in the area sums, a leaf without an entry fails the whole query: a mean over only
        // some of the leaves would be misleading.
        if (!item)
            return false;
        // A zone leaf has no set-point of its own and is resolved room by room; a room leaf adds
        // its single value below.
        if (!rooms)
            return item->SumSetPoints(*this, heating, area, weighted, building);
        float setPoint = 0;
        if (!GetRoomSetPoint(building, item->ID, heating, setPoint))
            return false;
        area += item->Area;
        weighted += item->Area * setPoint;
        return true;
    });
}

QString ZoneInfoClass::GetNodeSetPointText(const TreeView &tree, TreeNodeHandle node, bool rooms, bool heating,
                                           const Building &building) const
{
    // The sums are local, so what was added before a failing leaf is dropped with them.
    float area = 0, weighted = 0;
    if (!SumNodeSetPoints(tree, node, rooms, heating, area, weighted, building))
        return QStringLiteral("-");
    return ZoneInfoSetPointText(area, weighted);
}

QString ZoneInfoClass::GetItemSetPointText(int index, bool rooms, bool heating, const Building &building) const
{
    const ZoneInfoItem *item = ZoneInfoEntry(rooms ? Rooms : Zones, index);
    if (!item)
        return QStringLiteral("-");
    // A single room needs no weighting and shows its set-point even with zero area, whereas a zone
    // without area gives "-".
    if (rooms) {
        float setPoint = 0;
        if (!GetRoomSetPoint(building, item->ID, heating, setPoint))
            return QStringLiteral("-");
        return UserFixedText(setPoint, 1);
    }
    float area = 0, weighted = 0;
    if (!item->SumSetPoints(*this, heating, area, weighted, building))
        return QStringLiteral("-");
    return ZoneInfoSetPointText(area, weighted);
}
