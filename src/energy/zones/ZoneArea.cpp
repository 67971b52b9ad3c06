#include "ZoneArea.h"

#include "ZoneInfo.h"

#include "core/Exception.h"
#include "core/FieldTable.h"
#include "core/Stream.h"
#include "model/buildings/EnergyBuilding.h"

#include <algorithm>

namespace {

const FieldTable<TZoneItem> &ZoneItemFields()
{
    using C = TZoneItem;
    static const FieldTable<C> fields{{"Name", &C::Name}, {"BuildingID", &C::BuildingID}, {"Area", &C::Area}};
    return fields;
}

const FieldTable<TRoomAreaItem> &RoomAreaItemFields()
{
    using C = TRoomAreaItem;
    static const FieldTable<C> fields{{"ID", &C::ID}, {"Area", &C::Area}};
    return fields;
}

// Reads the attributes the tag has; an absent one leaves its field.
template <class T>
bool ReadPresentAttributes(T &item, const FieldTable<T> &fields, const XmlPullParser &parser)
{
    XmlAttributeList present;
    for (const auto &attribute : FieldIo::Attributes(parser))
        if (!attribute.second.isEmpty())
            present.append(attribute);
    T read = item;
    try {
        for (const auto &f : fields.Fields()) {
            if (const QString *text = FieldIo::Find(present, QString::fromLatin1(f.Name)))
                std::visit([&](auto member) { FieldIo::FromText(*text, read.*member, EmptyNumber::Parsed); }, f.Target);
        }
    } catch (const Exception &) {
        return false;
    }
    item = read;
    return true;
}

float LinkShare(float linked, float whole)
{
    return linked > 0 && linked <= whole && whole > 0 ? linked / whole : 1.0f;
}

} // namespace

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

void TZoneAreaClass::WriteXMLLinks(XmlNode element) const
{
    for (const TZoneItem &z : Zones)
        z.WriteXML(element);
    for (const TRoomAreaItem &r : Rooms)
        r.WriteXML(element);
}

void TZoneAreaClass::Clear()
{
    UseZones = WholeBuilding;
    Zones.clear();
    Rooms.clear();
}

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

void TZoneAreaClass::UpdateZoneItems(const ZoneInfoClass &info)
{
    if (UseZones != LinkedZones)
        return;
    for (TZoneItem &z : Zones)
        z.ZoneIndex = qint16(info.FindZone(z.BuildingID, z.Name));
}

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
    std::sort(out.begin(), out.end());
    return int(out.size());
}
