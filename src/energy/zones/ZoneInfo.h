#pragma once

#include "model/buildings/Building.h"
#include "model/buildings/BuildingZones.h"

#include <QList>
#include <QString>

#include <map>

class TDataModuleForm;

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
};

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

private:
    void BuildMembers(const QList<qint32> &ownParts);
    void AddRoomRow(const QString &zone, const QString &name, const QString &function, qint32 buildingID,
                    qint32 roomID, float area, float volume);

    std::map<qint32, QList<qint32>> m_members;
};

// The building's zone information, created on first use; null when the zone
// layer is not installed.
const ZoneInfoClass *ZoneInfoOf(Building &building, TDataModuleForm *project);
