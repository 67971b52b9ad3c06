/*
 * Keeps which part of a building a system covers and turns that into rooms, areas and volumes.
 * UseZones picks the whole building, the zone links or the room links, and the queries branch on
 * it. Links come from streams, XML or tree views; a link area of 0 stands for the whole zone or
 * room. Zone links are keyed by building ID and name but also cache a position in the zone
 * information, which UpdateZoneItems or CollectRooms must refresh before ServesRoom, GetRoomArea
 * and the room-set sums use it.
 */
#include "ZoneArea.h"

#include "ZoneInfo.h"

#include "core/Exception.h"
#include "core/FieldTable.h"
#include "core/Stream.h"
#include "core/FloatFormat.h"
#include "model/buildings/Building.h"
#include "model/buildings/EnergyBuilding.h"


#include <algorithm>

namespace {

const FieldTable<TZoneItem> &ZoneItemFields()
{
    using C = TZoneItem;
    // These names are the XML attribute names for reading and writing alike, so changing one
    // breaks the tie to stored data. ZoneIndex is absent because UpdateZoneItems rebuilds it.
    static const FieldTable<C> fields{{"Name", &C::Name}, {"BuildingID", &C::BuildingID}, {"Area", &C::Area}};
    return fields;
}

const FieldTable<TRoomAreaItem> &RoomAreaItemFields()
{
    using C = TRoomAreaItem;
    static const FieldTable<C> fields{{"ID", &C::ID}, {"Area", &C::Area}};
    return fields;
}

// Reads the attributes the tag has in field order; an absent one leaves its
// field. The first value that does not convert ends the reading: it and the
// later fields keep what they held.
template <class T>
bool ReadPresentAttributes(T &item, const FieldTable<T> &fields, const XmlPullParser &parser)
{
    // An attribute with empty text is dropped here and counts as absent, so the item keeps its
    // present value.
    XmlAttributeList present;
    for (const auto &attribute : FieldIo::Attributes(parser))
        if (!attribute.second.isEmpty())
            present.append(attribute);
    for (const auto &f : fields.Fields()) {
        const QString *text = FieldIo::Find(present, QString::fromLatin1(f.Name));
        if (!text)
            continue;
        try {
            std::visit(
                [&](auto member) {
                    // The conversion works on a copy, so a throw leaves the item's field as it
                    // was.
                    auto value = item.*member;
                    FieldIo::FromText(*text, value, EmptyNumber::Parsed);
                    item.*member = value;
                },
                f.Target);
        } catch (const Exception &) {
            return false;
        }
    }
    return true;
}

// 20 m2 of 80 gives 0.25; a link of 0, or of 100 m2 to an 80 m2 zone, gives 1. The test also keeps
// a zero whole out of the division.
float LinkShare(float linked, float whole)
{
    return linked > 0 && linked <= whole && whole > 0 ? linked / whole : 1.0f;
}

// The first room row of the zone information with that ID.
const ZoneInfoItem *ZoneAreaRoom(const ZoneInfoClass &info, qint32 id)
{
    return info.FindRoom(id);
}

const ZoneInfoItem *ZoneAreaIndexedZone(const ZoneInfoClass &info, const TZoneItem &link)
{
    return link.ZoneIndex >= 0 && link.ZoneIndex < info.Zones.size() ? &info.Zones[link.ZoneIndex] : nullptr;
}

} // namespace

QString UserFixedText(double value, int decimals)
{
    return UserFloatToStrF(value, ffFixed, 7, decimals);
}

QString UserGeneralText(double value, int precision)
{
    return UserFloatToStrF(value, ffGeneral, precision, 0);
}

// Must read in the order WriteStream writes, as the fields carry no tags of their own. ZoneIndex
// is not stored.
void TZoneItem::ReadStream(MyMemoryStream &stream)
{
    StreamReadInt(stream, BuildingID);
    stream.ReadString(Name);
    StreamReadFloat(stream, Area);
}

void TZoneItem::WriteStream(MyMemoryStream &stream) const
{
    StreamWriteInt(stream, BuildingID);
    stream.WriteString(Name);
    StreamWriteFloat(stream, Area);
}

void TZoneItem::WriteXML(XmlNode parent) const
{
    ZoneItemFields().WriteXml(*this, parent.AddChild(QStringLiteral("ZoneItem")));
}

bool TZoneItem::ReadXML(const XmlPullParser &parser)
{
    return ReadPresentAttributes(*this, ZoneItemFields(), parser);
}

void TZoneItem::ReadXMLNode(const XmlNode &node)
{
    ZoneItemFields().ReadXml(*this, node);
}

void TRoomAreaItem::ReadStream(MyMemoryStream &stream)
{
    StreamReadInt(stream, ID);
    StreamReadFloat(stream, Area);
}

void TRoomAreaItem::WriteStream(MyMemoryStream &stream) const
{
    StreamWriteInt(stream, ID);
    StreamWriteFloat(stream, Area);
}

void TRoomAreaItem::WriteXML(XmlNode parent) const
{
    RoomAreaItemFields().WriteXml(*this, parent.AddChild(QStringLiteral("RoomAreaItem")));
}

bool TRoomAreaItem::ReadXML(const XmlPullParser &parser)
{
    return ReadPresentAttributes(*this, RoomAreaItemFields(), parser);
}

void TRoomAreaItem::ReadXMLNode(const XmlNode &node)
{
    RoomAreaItemFields().ReadXml(*this, node);
}

bool TZoneAreaClass::ReadXMLLink(const XmlNode &child)
{
    const QString name = child.Name();
    if (name == QLatin1String("ZoneItem")) {
        TZoneItem z;
        z.ReadXMLNode(child);
        Zones.append(z);
        return true;
    }
    if (name == QLatin1String("RoomAreaItem")) {
        TRoomAreaItem r;
        r.ReadXMLNode(child);
        Rooms.append(r);
        return true;
    }
    return false;
}

// Writes both lists whatever UseZones says, so links of the mode not in use stay in the XML.
// WriteStream writes just the list of the current mode.
void TZoneAreaClass::WriteXMLLinks(XmlNode element) const
{
    for (const TZoneItem &z : Zones)
        z.WriteXML(element);
    for (const TRoomAreaItem &r : Rooms)
        r.WriteXML(element);
}

// UseZones must already be set, and the links are added to those present. Clear also resets
// UseZones, so for a fresh read clear first, then set the mode, then read.
void TZoneAreaClass::ReadXMLLinksOfMode(const XmlNode &element)
{
    if (UseZones == WholeBuilding)
        return;
    for (const XmlNode &child : element.ChildElements())
        ReadXMLLink(child);
}

void TZoneAreaClass::WriteXMLLinksOfMode(XmlNode element) const
{
    if (UseZones != WholeBuilding)
        WriteXMLLinks(element);
}

void TZoneAreaClass::Clear()
{
    UseZones = WholeBuilding;
    Zones.clear();
    Rooms.clear();
}

// False leaves the outputs untouched: the mode is WholeBuilding or its link list is empty. True
// can still come with 0 when no link is found in the building. A 20 m2 link to a zone of 80 m2 and
// 200 m3 adds 20 m2 and 50 m3, since the volume follows the area share.
bool TZoneAreaClass::GetAreas(float &area, float &volume, const EnergyBuilding &building) const
{
    if (UseZones == LinkedZones && !Zones.isEmpty()) {
        float a = 0, v = 0;
        for (const TZoneItem &z : Zones) {
            float za = 0, zv = 0;
            if (!building.FindZone(z.BuildingID, z.Name, za, zv))
                continue;
            const float share = LinkShare(z.Area, za);
            a += za * share;
            v += zv * share;
        }
        area = a;
        volume = v;
        return true;
    }
    if (UseZones == LinkedRooms && !Rooms.isEmpty()) {
        float a = 0, v = 0;
        for (const TRoomAreaItem &r : Rooms) {
            float ra = 0, rv = 0;
            if (!building.FindRoom(r.ID, ra, rv))
                continue;
            const float share = LinkShare(r.Area, ra);
            a += ra * share;
            v += rv * share;
        }
        area = a;
        volume = v;
        return true;
    }
    return false;
}

// Looks zones up by building and name, so it needs no cached index, unlike ServesRoom.
bool TZoneAreaClass::ContainsRoom(qint32 roomID, const EnergyBuilding &building) const
{
    switch (UseZones) {
    case WholeBuilding:
        return true;
    case LinkedZones:
        for (const TZoneItem &z : Zones)
            if (building.ZoneContainsRoom(z.BuildingID, z.Name, roomID))
                return true;
        return false;
    case LinkedRooms:
        for (const TRoomAreaItem &r : Rooms)
            if (r.ID == roomID)
                return true;
        return false;
    default:
        return false;
    }
}

// The mode itself is not written here, so the caller has to store UseZones. ReadLinkChunk needs
// the same two tags to sort the chunks back into the lists.
void TZoneAreaClass::WriteStream(MyMemoryStream &stream, qint16 zoneTag, qint16 roomTag) const
{
    if (UseZones == LinkedZones) {
        for (const TZoneItem &z : Zones) {
            const qint64 chunk = StreamBeginChunk(stream, zoneTag);
            z.WriteStream(stream);
            StreamEndChunk(stream, chunk);
        }
    } else if (UseZones == LinkedRooms) {
        for (const TRoomAreaItem &r : Rooms) {
            const qint64 chunk = StreamBeginChunk(stream, roomTag);
            r.WriteStream(stream);
            StreamEndChunk(stream, chunk);
        }
    }
}

// For a tag of neither kind it returns false with the stream untouched, so the caller can deal
// with that chunk. The link is appended whatever UseZones says.
bool TZoneAreaClass::ReadLinkChunk(MyMemoryStream &stream, qint16 tag, qint16 version, qint16 zoneTag, qint16 roomTag)
{
    if (tag == zoneTag)
        ReadZoneItem(stream, version);
    else if (tag == roomTag)
        ReadRoomAreaItem(stream, version);
    else
        return false;
    return true;
}

void TZoneAreaClass::ReadZoneItem(MyMemoryStream &stream, qint16 /*version*/)
{
    TZoneItem z;
    z.ReadStream(stream);
    Zones.append(z);
}

void TZoneAreaClass::ReadRoomAreaItem(MyMemoryStream &stream, qint16 /*version*/)
{
    TRoomAreaItem r;
    r.ReadStream(stream);
    Rooms.append(r);
}

// The positions hold for this info and its present zone order, so run it again after Zones
// changes. In the other modes old indexes stay.
void TZoneAreaClass::UpdateZoneItems(const ZoneInfoClass &info)
{
    if (UseZones != LinkedZones)
        return;
    for (TZoneItem &z : Zones)
        z.ZoneIndex = qint16(info.FindZone(z.BuildingID, z.Name));
}

// Needs UpdateZoneItems with the same info beforehand. The range test drops unresolved links, but
// an outdated index within range would ask a different zone.
bool TZoneAreaClass::ServesRoom(qint32 roomID, const ZoneInfoClass &info) const
{
    switch (UseZones) {
    case WholeBuilding:
        return true;
    case LinkedZones:
        for (const TZoneItem &z : Zones)
            if (z.ZoneIndex >= 0 && z.ZoneIndex < info.Zones.size() && info.Zones[z.ZoneIndex].HasRoom(roomID))
                return true;
        return false;
    case LinkedRooms:
        return std::any_of(Rooms.begin(), Rooms.end(), [&](const TRoomAreaItem &r) { return r.ID == roomID; });
    default:
        return false;
    }
}

// Replaces the content of out and refreshes the zone indexes on the way, so it is not const.
// buildingID matters in WholeBuilding mode alone, where -1 stands for the building of info and a
// building without a member list gives no rooms.
int TZoneAreaClass::CollectRooms(QList<qint32> &out, const ZoneInfoClass &info, qint32 buildingID)
{
    UpdateZoneItems(info);
    if (buildingID == -1)
        buildingID = info.BuildingID;
    out.clear();
    switch (UseZones) {
    case WholeBuilding: {
        const QList<qint32> *members = info.FindMembers(buildingID);
        if (!members)
            break;
        for (const ZoneInfoItem &room : info.Rooms)
            if (members->contains(room.BuildingID))
                out.append(room.ID);
        break;
    }
    case LinkedZones:
        for (const TZoneItem &z : Zones)
            if (z.ZoneIndex >= 0 && z.ZoneIndex < info.Zones.size())
                info.Zones[z.ZoneIndex].AppendRoomIDs(out);
        break;
    case LinkedRooms:
        for (const TRoomAreaItem &r : Rooms)
            out.append(r.ID);
        break;
    default:
        break;
    }
    // The room-set functions merge ascending lists, so links 12, 7 must come out as 7, 12. Copies
    // stay and count in the return value.
    std::sort(out.begin(), out.end());
    return int(out.size());
}

// True with area 0 is a link to the whole zone. Without a link, area keeps its old value.
bool TZoneAreaClass::GetZoneLinkArea(qint32 buildingID, const QString &name, float &area) const
{
    for (const TZoneItem &z : Zones)
        if (z.BuildingID == buildingID && z.Name == name) {
            area = z.Area;
            return true;
        }
    return false;
}

// With add, the first match gets the new area, so no second link arises for the same building and
// name. Without add the match is removed, and a missing link is no error.
void TZoneAreaClass::SetZoneLink(qint32 buildingID, const QString &name, bool add, float area)
{
    for (qsizetype i = 0; i < Zones.size(); ++i)
        if (Zones[i].BuildingID == buildingID && Zones[i].Name == name) {
            if (add)
                Zones[i].Area = area;
            else
                Zones.removeAt(i);
            return;
        }
    if (add) {
        TZoneItem z;
        z.BuildingID = buildingID;
        z.Name = name;
        z.Area = area;
        Zones.append(z);
    }
}

bool TZoneAreaClass::GetRoomLinkArea(qint32 roomID, float &area) const
{
    for (const TRoomAreaItem &r : Rooms)
        if (r.ID == roomID) {
            area = r.Area;
            return true;
        }
    return false;
}

void TZoneAreaClass::SetRoomLink(qint32 roomID, bool add, float area)
{
    for (qsizetype i = 0; i < Rooms.size(); ++i)
        if (Rooms[i].ID == roomID) {
            if (add)
                Rooms[i].Area = area;
            else
                Rooms.removeAt(i);
            return;
        }
    if (add)
        Rooms.append({roomID, area});
}

// Builds a branch per building: its zones first, then its sub-buildings by recursion. Building
// nodes carry a position in info.Buildings and zone nodes one in info.Zones. ZoneTreeToLinks reads
// these back, so both lists must keep their order while the tree is in use.
void TZoneAreaClass::FillZoneTree(TreeView &tree, TreeNodeHandle parent, qint32 buildingID,
                                  const ZoneInfoClass &info) const
{
    if (buildingID == -1)
        return;
    for (size_t i = 0; i < info.Buildings.size(); ++i) {
        if (info.Buildings[i].ID != buildingID)
            continue;
        parent = tree.AddNode(parent, info.Buildings[i].Name, qint32(i));
        for (qsizetype k = 0; k < info.Zones.size(); ++k) {
            const ZoneInfoItem &zone = info.Zones[k];
            if (zone.BuildingID != buildingID)
                continue;
            // The label for an unnamed zone is for display; its link keeps the empty name as key.
            const QString text = zone.Name.isEmpty() ? QStringLiteral("Zonákon kívüli rész") : zone.Name;
            const TreeNodeHandle leaf = tree.AddNode(parent, text, qint32(k));
            float area = 0;
            // No link gives NotLinked, a link of 20 m2 LinkedPart and a link of 0 LinkedWhole.
            tree.SetStateIndex(leaf, !GetZoneLinkArea(buildingID, zone.Name, area) ? NotLinked
                                     : area > 0                                     ? LinkedPart
                                                                                    : LinkedWhole);
        }
    }
    // A row that names itself as parent would recurse without end, so it is left out.
    for (const BuildingTreeRow &row : info.Buildings)
        if (row.ParentID == buildingID && row.ID != buildingID)
            FillZoneTree(tree, parent, row.ID, info);
}

// Walks down to the leaves and writes their states back into the links. The present links supply
// the part areas, so they must not be cleared first.
void TZoneAreaClass::ZoneTreeToLinks(const TreeView &tree, TreeNodeHandle node, const ZoneInfoClass &info)
{
    if (!node)
        return;
    if (const int children = tree.ChildCount(node)) {
        for (int i = 0; i < children; ++i)
            ZoneTreeToLinks(tree, tree.Child(node, i), info);
        return;
    }
    // A zone leaf finds its building through the parent's data. A node without a parent gets row
    // -1 and is ignored.
    const TreeNodeHandle parent = tree.Parent(node);
    const qint32 row = parent ? tree.Data(parent) : -1;
    const qint32 index = tree.Data(node);
    if (row < 0 || size_t(row) >= info.Buildings.size() || index < 0 || index >= info.Zones.size())
        return;
    const qint32 buildingID = info.Buildings[size_t(row)].ID;
    const QString &name = info.Zones[index].Name;
    const int state = tree.StateIndex(node);
    float area = 0;
    // The state says that a part is linked but not how much, so the number comes from the stored
    // link, or is 0 where there is none.
    if (state == LinkedPart && !GetZoneLinkArea(buildingID, name, area))
        area = 0;
    SetZoneLink(buildingID, name, state != NotLinked, state == LinkedPart ? area : 0.0f);
}

// Works like ZoneTreeToLinks, but a leaf carries a position in info.Rooms and the room ID alone is
// the key, so the parent is not needed.
void TZoneAreaClass::RoomTreeToLinks(const TreeView &tree, TreeNodeHandle node, const ZoneInfoClass &info)
{
    if (!node)
        return;
    if (const int children = tree.ChildCount(node)) {
        for (int i = 0; i < children; ++i)
            RoomTreeToLinks(tree, tree.Child(node, i), info);
        return;
    }
    const qint32 index = tree.Data(node);
    if (index < 0 || index >= info.Rooms.size())
        return;
    const qint32 roomID = info.Rooms[index].ID;
    const int state = tree.StateIndex(node);
    float area = 0;
    if (state == LinkedPart && !GetRoomLinkArea(roomID, area))
        area = 0;
    SetRoomLink(roomID, state != NotLinked, state == LinkedPart ? area : 0.0f);
}

// Touches the list of the current mode alone. Zone links are judged by their building, which must
// be that of info or lie below it; the zone name is not checked. Room links go when info has no
// such room.
void TZoneAreaClass::RemoveStaleLinks(const ZoneInfoClass &info)
{
    if (UseZones == LinkedZones) {
        // Running backwards keeps the positions still to visit valid after a removal.
        for (qsizetype i = Zones.size() - 1; i >= 0; --i) {
            const qint32 id = Zones[i].BuildingID;
            if (id != info.BuildingID && !IsDescendantBuilding(info.Buildings, info.BuildingID, id, 5))
                Zones.removeAt(i);
        }
    } else if (UseZones == LinkedRooms) {
        for (qsizetype i = Rooms.size() - 1; i >= 0; --i)
            if (!info.FindRoom(Rooms[i].ID))
                Rooms.removeAt(i);
    }
}

// Each link is looked up once with its old ID, so a map of 1 to 2 and 2 to 3 turns 1 into 2, not
// 3. IDs missing from the map stay. The zone indexes are not refreshed here.
void TZoneAreaClass::RemapBuildingIDs(const std::map<qint32, qint32> &ids)
{
    for (TZoneItem &z : Zones) {
        if (z.BuildingID == -1)
            continue;
        if (const auto it = ids.find(z.BuildingID); it != ids.end())
            z.BuildingID = it->second;
    }
}

// Follows the rules of the EnergyBuilding overload. Zones are found by building and name, so the
// cached indexes need not be current.
bool TZoneAreaClass::GetAreas(float &area, float &volume, const ZoneInfoClass &info) const
{
    if (UseZones == LinkedZones && !Zones.isEmpty()) {
        float a = 0, v = 0;
        for (const TZoneItem &z : Zones) {
            const int at = info.FindZone(z.BuildingID, z.Name);
            if (at < 0)
                continue;
            const ZoneInfoItem &zone = info.Zones[at];
            const float share = LinkShare(z.Area, zone.Area);
            a += zone.Area * share;
            v += zone.Volume * share;
        }
        area = a;
        volume = v;
        return true;
    }
    if (UseZones == LinkedRooms && !Rooms.isEmpty()) {
        float a = 0, v = 0;
        for (const TRoomAreaItem &r : Rooms) {
            const ZoneInfoItem *room = ZoneAreaRoom(info, r.ID);
            if (!room)
                continue;
            const float share = LinkShare(r.Area, room->Area);
            a += room->Area * share;
            v += room->Volume * share;
        }
        area = a;
        volume = v;
        return true;
    }
    return false;
}

// Unlike GetAreas, this sums all rooms of info for WholeBuilding. An empty link list gives 0,
// because GetAreas then leaves the zeroed sums alone.
float TZoneAreaClass::GetArea(const ZoneInfoClass &info, float *volume) const
{
    if (volume)
        *volume = 0;
    float area = 0, v = 0;
    switch (UseZones) {
    case WholeBuilding:
        for (const ZoneInfoItem &room : info.Rooms) {
            area += room.Area;
            v += room.Volume;
        }
        break;
    case LinkedZones:
    case LinkedRooms:
        GetAreas(area, v, info);
        break;
    default:
        return 0;
    }
    if (volume)
        *volume = v;
    return area;
}

QString TZoneAreaClass::GetAreaText(const ZoneInfoClass &info) const
{
    return UserFixedText(GetArea(info), 2);
}

// The first linked zone that holds the room decides, and zone mode needs current indexes. With a
// 25 m2 link to a 50 m2 zone, a 10 m2 room counts as 5 m2.
float TZoneAreaClass::GetRoomArea(const ZoneInfoClass &info, qint32 roomID) const
{
    switch (UseZones) {
    case WholeBuilding: {
        const ZoneInfoItem *room = ZoneAreaRoom(info, roomID);
        return room ? room->Area : 0.0f;
    }
    case LinkedZones:
        for (const TZoneItem &z : Zones) {
            const ZoneInfoItem *zone = ZoneAreaIndexedZone(info, z);
            if (!zone || !zone->HasRoom(roomID))
                continue;
            const ZoneInfoItem *room = ZoneAreaRoom(info, roomID);
            const float ra = room ? room->Area : 0.0f;
            // No cap here: a given area above the zone's scales the room up.
            return z.Area > 0 ? ra * z.Area / zone->Area : ra;
        }
        return 0;
    case LinkedRooms:
        for (const TRoomAreaItem &r : Rooms)
            if (r.ID == roomID) {
                if (r.Area > 0)
                    return r.Area;
                const ZoneInfoItem *room = ZoneAreaRoom(info, roomID);
                return room ? room->Area : 0.0f;
            }
        return 0;
    default:
        return 0;
    }
}

// Divides the summed capacity by the summed floor area: 20 m2 with 3000 and 30 m2 with 2000 give
// 5000 / 50 = 100. Rooms count in full even where a link covers a part, and rooms without an item
// stay out of both sums.
float TZoneAreaClass::GetSpecificHeatCapacity(const Building &building, const ZoneInfoClass &info)
{
    RoomSet rooms;
    CollectRooms(rooms, info, info.BuildingID);
    float sumA = 0, sumC = 0;
    for (qint32 id : rooms) {
        const EPBD2023RoomItem *item = building.FindEPBD2023RoomItem(id);
        if (!item)
            continue;
        sumA += item->FloorArea;
        sumC += item->HeatCapacity;
    }
    // Without floor area the plain sum is returned to avoid dividing by zero.
    return sumA > 0 ? sumC / sumA : sumC;
}

// Starts from 0 because AddAreasOfRoom only adds. Zone mode needs current indexes. In the other
// two modes an ID standing twice in the set counts twice.
void TZoneAreaClass::GetAreasInRoomSet(const RoomSet &set, const ZoneInfoClass &info, float &area,
                                       float &volume) const
{
    area = 0;
    volume = 0;
    switch (UseZones) {
    case WholeBuilding:
    case LinkedRooms:
        for (qint32 id : set)
            AddAreasOfRoom(id, info, area, volume);
        break;
    case LinkedZones:
        for (const TZoneItem &z : Zones)
            if (const ZoneInfoItem *zone = ZoneAreaIndexedZone(info, z))
                zone->SumRoomShares(set, info, z.Area, area, volume);
        break;
    default:
        break;
    }
}

void TZoneAreaClass::GetAreasOfRoom(qint32 roomID, const ZoneInfoClass &info, float &area, float &volume) const
{
    area = 0;
    volume = 0;
    AddAreasOfRoom(roomID, info, area, volume);
}

// Does not clear area and volume, so a caller can sum over many rooms; GetAreasOfRoom clears them
// first.
void TZoneAreaClass::AddAreasOfRoom(qint32 roomID, const ZoneInfoClass &info, float &area, float &volume) const
{
    switch (UseZones) {
    case WholeBuilding:
        if (const ZoneInfoItem *room = ZoneAreaRoom(info, roomID)) {
            area += room->Area;
            volume += room->Volume;
        }
        break;
    case LinkedZones:
        for (const TZoneItem &z : Zones)
            if (const ZoneInfoItem *zone = ZoneAreaIndexedZone(info, z))
                zone->SumRoomShare(roomID, info, z.Area, area, volume);
        break;
    case LinkedRooms: {
        const auto link = std::find_if(Rooms.begin(), Rooms.end(), [&](const TRoomAreaItem &r) { return r.ID == roomID; });
        const ZoneInfoItem *room = link == Rooms.end() ? nullptr : ZoneAreaRoom(info, roomID);
        if (!room)
            break;
        // The linked area has no upper limit here: for a room of 20 m2 and 50 m3, a link of 8 m2
        // adds 8 m2 and 20 m3, and one of 40 m2 adds 40 m2 and 100 m3. GetAreas would count the
        // latter as 20 m2, since LinkShare stops at the whole.
        if (link->Area > 0) {
            area += link->Area;
            // A room area of 0 gives no ratio to scale by, so the volume is left out.
            if (room->Area > 0)
                volume += room->Volume * link->Area / room->Area;
        } else {
            area += room->Area;
            volume += room->Volume;
        }
        break;
    }
    default:
        break;
    }
}
