#pragma once

#include "platform/Xml.h"

#include <QList>
#include <QString>

class EnergyBuilding;
class MyMemoryStream;
class ZoneInfoClass;
class XmlPullParser;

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
    // The scanner's current tag's attributes; false on a value that does not
    // convert.
    bool ReadXML(const XmlPullParser &parser);
    // The attributes the element has.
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

    // A ZoneItem or RoomAreaItem child read into a new link, appended; false
    // for another element.
    bool ReadXMLLink(const XmlNode &child);
    // Every zone link, then every room link, as children of element.
    void WriteXMLLinks(XmlNode element) const;

    // Each zone link (linked zones) as one chunk under zoneTag, or each room
    // link (linked rooms) under roomTag.
    void WriteStream(MyMemoryStream &stream, qint16 zoneTag, qint16 roomTag) const;
    void ReadZoneItem(MyMemoryStream &stream, qint16 version);
    void ReadRoomAreaItem(MyMemoryStream &stream, qint16 version);
    // The link of a chunk of zoneTag or roomTag; false for another tag.
    bool ReadLinkChunk(MyMemoryStream &stream, qint16 tag, qint16 version, qint16 zoneTag, qint16 roomTag);

    friend bool operator==(const TZoneAreaClass &, const TZoneAreaClass &) = default;
};
