#pragma once

#include "model/buildings/Building.h"
#include "model/buildings/BuildingZones.h"
#include "storage/TreeView.h"

#include <QList>
#include <QString>

#include <map>

class TDataModuleForm;
class TZoneAreaClass;
class ZoneInfoClass;

// One zone or one room of a building's zone information. A room row holds
// the room's name, function, building, ID, area and air volume; a zone row
// the zone name shared by its rooms, their building, the first room's ID,
// the summed area and volume and the rooms' IDs in the order added.
struct ZoneInfoItem {
    QString Name;
    QString Function;
    qint32 BuildingID = -1;
    qint32 ID = -1;
    float Area = 0;
    float Volume = 0;
    QList<qint32> RoomIDs;

    ZoneInfoItem() = default;
    // The ID is listed among the room IDs only when it is 0 or greater.
    ZoneInfoItem(QString name, QString function, qint32 buildingID, qint32 id, float area, float volume);

    void AppendRoomIDs(QList<qint32> &out) const { out.append(RoomIDs); }
    bool HasRoom(qint32 roomID) const { return RoomIDs.contains(roomID); }

    // Adds to area and volume the part of the zone that falls on the wanted
    // rooms: their plain sums when givenArea is 0, else scaled by givenArea
    // over the area of all the zone's rooms found (factor 1 when that is 0).
    void SumRoomShares(const QList<qint32> &wanted, const ZoneInfoClass &info, float givenArea, float &area,
                       float &volume) const;
    void SumRoomShare(qint32 wantedID, const ZoneInfoClass &info, float givenArea, float &area, float &volume) const;
    // A zone row: adds each room's area, and area x the heating or cooling
    // set-point of its usage-condition zone; false at the first room without
    // a row or a usage-condition zone (what was added stays).
    bool SumSetPoints(const ZoneInfoClass &info, bool heating, float &area, float &weighted,
                      const Building &building) const;
};

// The heating or cooling set-point of the room's usage-condition zone in
// the building; false when the room has none.
bool GetRoomSetPoint(const Building &building, qint32 roomID, bool heating, float &setPoint);

// The rooms of a building and of its parts, grouped into zones by zone name
// and building (names compared exactly). Built once for a building and kept
// by it until it is overwritten by a copy of another building.
class ZoneInfoClass : public BuildingZoneInfo {
public:
    // The rooms come from the building's 2023 room items when it has any
    // (those of the building and of its parts), else from the project's
    // rooms. The project's buildings (given, else read from the project)
    // give the part relations.
    ZoneInfoClass(const Building &building, TDataModuleForm *project, const BuildingTree *buildings = nullptr);
    // Rows given directly (tests and tools): the building's ID and the
    // buildings' parent relation as (ID, parent ID) pairs.
    ZoneInfoClass(qint32 buildingID, const BuildingTree &buildings);

    qint32 BuildingID = -1;
    QList<ZoneInfoItem> Zones;
    QList<ZoneInfoItem> Rooms;
    BuildingTree Buildings;

    const ZoneInfoItem *FindRoom(qint32 roomID) const;
    // The position of the first zone of that building and exactly that name,
    // -1 for none.
    int FindZone(qint32 buildingID, const QString &name) const;
    // Adds the room to its zone, which is appended when missing.
    void AddRoomToZone(const QString &zoneName, qint32 buildingID, qint32 roomID, float area, float volume);
    // The building and every building that is a part of it, directly or
    // through other parts, in the buildings' order; null for a building the
    // snapshot does not hold (the described building always has its list).
    const QList<qint32> *FindMembers(qint32 buildingID) const;
    // The position of the buildings' row with that ID, -1 for none.
    int FindBuildingRow(qint32 buildingID) const;

    // The pickers' queries over tree nodes. A leaf's data is a position in
    // Rooms (rooms true) or Zones; the parent of a zone leaf carries its
    // building's row; a leaf's state 1 takes it whole, 2 with the area the
    // links give, any other not at all.
    // Adds the area and volume of every leaf under node, whatever its state.
    void SumNodeAreaVolume(const TreeView &tree, TreeNodeHandle node, bool rooms, float &area, float &volume) const;
    // start plus the area of the zone leaves taken under node.
    float SumCheckedZoneArea(const TreeView &tree, TreeNodeHandle node, const TZoneAreaClass &links,
                             float start) const;
    float SumCheckedRoomArea(const TreeView &tree, TreeNodeHandle node, const TZoneAreaClass &links,
                             float start) const;
    // start plus the area of every room leaf under node.
    float SumNodeRoomArea(const TreeView &tree, TreeNodeHandle node, float start) const;
    // Adds each leaf's area and area x set-point; false at the first leaf
    // without a set-point.
    bool SumNodeSetPoints(const TreeView &tree, TreeNodeHandle node, bool rooms, bool heating, float &area,
                          float &weighted, const Building &building) const;
    // The area-weighted set-point with one decimal in the user's number
    // format, "-" when a leaf has none or there is no area.
    QString GetNodeSetPointText(const TreeView &tree, TreeNodeHandle node, bool rooms, bool heating,
                                const Building &building) const;
    QString GetItemSetPointText(int index, bool rooms, bool heating, const Building &building) const;

private:
    void BuildMembers(const QList<qint32> &ownParts);
    void AddRoomRow(const QString &zone, const QString &name, const QString &function, qint32 buildingID,
                    qint32 roomID, float area, float volume);

    std::map<qint32, QList<qint32>> m_members;
};

// The building's zone information, created on first use; null when the zone
// layer is not installed.
const ZoneInfoClass *ZoneInfoOf(Building &building, TDataModuleForm *project);
