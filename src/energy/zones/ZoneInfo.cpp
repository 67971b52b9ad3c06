#include "ZoneInfo.h"

#include "energy/climate/EPBD2023Zone.h"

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
    BuildMembers({});
}

ZoneInfoClass::ZoneInfoClass(const Building &building, TDataModuleForm *project, const BuildingTree *buildings)
    : BuildingID(building.GetID())
{
    if (buildings)
        Buildings = *buildings;
    else if (project)
        Buildings = LoadBuildingTree(*project);
    QList<qint32> parts;
    for (const Reference &part : building.PartRefs)
        parts.append(part.ID);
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
    Building parted;
    parted.SetNameAndID(building.GetName(), BuildingID);
    parted.CollectParts(Buildings, BuildingID, -1);
    parts.clear();
    for (const Reference &part : parted.PartRefs)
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

void ZoneInfoClass::AddRoomRow(const QString &zone, const QString &name, const QString &function, qint32 buildingID,
                               qint32 roomID, float area, float volume)
{
    AddRoomToZone(zone, buildingID, roomID, area, volume);
    Rooms.append(ZoneInfoItem(name, function, buildingID, roomID, area, volume));
}

void ZoneInfoClass::BuildMembers(const QList<qint32> &ownParts)
{
    m_members.clear();
    for (const BuildingTreeRow &row : Buildings) {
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
        QList<qint32> members;
        for (const BuildingTreeRow &other : Buildings)
            if (below.count(other.ID) && !members.contains(other.ID))
                members.append(other.ID);
        m_members[row.ID] = members;
    }
    if (!m_members.count(BuildingID)) {
        QList<qint32> members{BuildingID};
        for (qint32 id : ownParts)
            if (!members.contains(id))
                members.append(id);
        m_members[BuildingID] = members;
    }
}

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

const ZoneInfoClass *ZoneInfoOf(Building &building, TDataModuleForm *project)
{
    return dynamic_cast<const ZoneInfoClass *>(building.EnsureZoneInfo(project));
}
