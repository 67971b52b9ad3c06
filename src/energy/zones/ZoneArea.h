#pragma once

#include "RoomSets.h"

#include "platform/Xml.h"
#include "storage/TreeView.h"

#include <QList>
#include <QString>

#include <map>

class Building;
class EnergyBuilding;
class MyMemoryStream;
class ZoneInfoClass;
class XmlPullParser;

// A number in fixed notation (precision 7) with the user's decimal
// separator and no thousands separators, as the zone lists show areas and
// set-points.
QString UserFixedText(double value, int decimals);
// The general form with at most that many significant digits, in the same
// way.
QString UserGeneralText(double value, int precision);

// A link to a zone of the building or of one of its parts.
struct TZoneItem {
    qint32 BuildingID = -1;
    QString Name;
    float Area = 0; // the linked part of the zone, m2; 0 for the whole zone
    // The zone's position in the building's zone information, -1 for none:
    // set by UpdateZoneItems, never stored.
    qint16 ZoneIndex = -1;

    void ReadStream(MyMemoryStream &stream);
    void WriteStream(MyMemoryStream &stream) const;
    // A ZoneItem element under parent with Name, BuildingID and Area.
    void WriteXML(XmlNode parent) const;
    // The scanner's current tag's attributes in field order; the first value
    // that does not convert ends the reading with false, that field and the
    // later ones left as they were.
    bool ReadXML(const XmlPullParser &parser);
    // The attributes the element has; a value that does not convert raises
    // the conversion's error.
    void ReadXMLNode(const XmlNode &node);

    // The stored fields; the cached zone index does not count.
    friend bool operator==(const TZoneItem &a, const TZoneItem &b)
    {
        return a.BuildingID == b.BuildingID && a.Name == b.Name && a.Area == b.Area;
    }
};

// A link to a room.
struct TRoomAreaItem {
    qint32 ID = -1;
    float Area = 0; // the linked part of the room, m2; 0 for the whole room

    void ReadStream(MyMemoryStream &stream);
    void WriteStream(MyMemoryStream &stream) const;
    void WriteXML(XmlNode parent) const;
    bool ReadXML(const XmlPullParser &parser);
    void ReadXMLNode(const XmlNode &node);

    friend bool operator==(const TRoomAreaItem &, const TRoomAreaItem &) = default;
};

// The served part of a building: the whole of it, linked zones or linked
// rooms. The base of the energy items and of the zones.
class TZoneAreaClass {
public:
    enum : qint16 { WholeBuilding = 0, LinkedZones = 1, LinkedRooms = 2 };
    // The state pictures of the pickers' leaves.
    enum : int { LinkedWhole = 1, LinkedPart = 2, NotLinked = 3 };

    qint16 UseZones = WholeBuilding;
    QList<TZoneItem> Zones;
    QList<TRoomAreaItem> Rooms;

    void Assign(const TZoneAreaClass &source) { *this = source; }
    void Clear();

    // For linked zones or rooms with at least one link: the summed floor
    // area and volume of the links found in the building, each weighted by
    // the link's share (its Area over the zone's or room's area when above 0
    // and not above it, else 1); true. False and the outputs untouched for
    // the whole building or no links.
    bool GetAreas(float &area, float &volume, const EnergyBuilding &building) const;
    // True for the whole building; for linked zones when one of them holds
    // the room; for linked rooms when the room is linked.
    bool ContainsRoom(qint32 roomID, const EnergyBuilding &building) const;

    // Linked zones: each zone link's index in the zone information, the
    // first zone of its building and exactly its name, -1 for none.
    void UpdateZoneItems(const ZoneInfoClass &info);
    // True for the whole building; for linked zones when a link with an
    // index points to a zone that holds the room; for linked rooms when the
    // room is linked.
    bool ServesRoom(qint32 roomID, const ZoneInfoClass &info) const;
    // The covered room IDs, ascending (doubles stay); their count. The whole
    // building gives the rooms of buildingID and its parts (-1: the
    // described building). Refreshes the zone indexes first.
    int CollectRooms(QList<qint32> &out, const ZoneInfoClass &info, qint32 buildingID);

    // Link editing of the pickers. A zone link is found by building and
    // exactly its name, a room link by the room.
    bool GetZoneLinkArea(qint32 buildingID, const QString &name, float &area) const;
    // add: sets the area of the link (appended when missing); otherwise the
    // link is removed.
    void SetZoneLink(qint32 buildingID, const QString &name, bool add, float area);
    bool GetRoomLinkArea(qint32 roomID, float &area) const;
    void SetRoomLink(qint32 roomID, bool add, float area);
    // One node per building row (the building and, below it, its parts) with
    // its zones as leaves: node data the row's or the zone's position, leaf
    // state from the links (NotLinked, LinkedPart, LinkedWhole). The empty
    // zone name shows as "Zonákon kívüli rész".
    void FillZoneTree(TreeView &tree, TreeNodeHandle parent, qint32 buildingID, const ZoneInfoClass &info) const;
    // The links follow the leaf states under node; a leaf with a given area
    // keeps the area of its link.
    void ZoneTreeToLinks(const TreeView &tree, TreeNodeHandle node, const ZoneInfoClass &info);
    void RoomTreeToLinks(const TreeView &tree, TreeNodeHandle node, const ZoneInfoClass &info);

    // Upkeep. Drops the zone links of buildings that are neither the
    // described building nor one of its parts (at most 6 levels down), or
    // the room links of rooms it no longer holds.
    void RemoveStaleLinks(const ZoneInfoClass &info);
    // The zone links' building IDs that ids maps; room links stay.
    void RemapBuildingIDs(const std::map<qint32, qint32> &ids);

    // Queries over the building's zone information.
    bool GetAreas(float &area, float &volume, const ZoneInfoClass &info) const;
    // The covered floor area in every mode (the whole building: all its
    // rooms and its parts'); the volume too when asked for.
    float GetArea(const ZoneInfoClass &info, float *volume = nullptr) const;
    // GetArea with 2 decimals in the user's number format.
    QString GetAreaText(const ZoneInfoClass &info) const;
    // The area of one room within the covered part (uses the zone indexes).
    float GetRoomArea(const ZoneInfoClass &info, qint32 roomID) const;
    // The heat capacity per floor area of the covered rooms (kJ/m2K) from the
    // building's 2023 room items; their summed capacity without area.
    float GetSpecificHeatCapacity(const Building &building, const ZoneInfoClass &info);
    // The floor area and air volume of the covered part within the rooms of
    // set, or of one room; Add adds to the outputs.
    void GetAreasInRoomSet(const RoomSet &set, const ZoneInfoClass &info, float &area, float &volume) const;
    void GetAreasOfRoom(qint32 roomID, const ZoneInfoClass &info, float &area, float &volume) const;
    void AddAreasOfRoom(qint32 roomID, const ZoneInfoClass &info, float &area, float &volume) const;

    // A ZoneItem or RoomAreaItem child read into a new link, appended; false
    // for another element.
    bool ReadXMLLink(const XmlNode &child);
    // Every zone link, then every room link, as children of element.
    void WriteXMLLinks(XmlNode element) const;
    // The links when the mode is not the whole building (the zone records'
    // form).
    void ReadXMLLinksOfMode(const XmlNode &element);
    void WriteXMLLinksOfMode(XmlNode element) const;

    // Each zone link (linked zones) as one chunk under zoneTag, or each room
    // link (linked rooms) under roomTag.
    void WriteStream(MyMemoryStream &stream, qint16 zoneTag, qint16 roomTag) const;
    void ReadZoneItem(MyMemoryStream &stream, qint16 version);
    void ReadRoomAreaItem(MyMemoryStream &stream, qint16 version);
    // The link of a chunk of zoneTag or roomTag; false for another tag.
    bool ReadLinkChunk(MyMemoryStream &stream, qint16 tag, qint16 version, qint16 zoneTag, qint16 roomTag);

    friend bool operator==(const TZoneAreaClass &, const TZoneAreaClass &) = default;
};
