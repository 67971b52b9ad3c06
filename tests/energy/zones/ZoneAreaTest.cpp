/*
 * Checks how links to zones or rooms turn into floor area and volume, and how those links survive
 * being saved. The first two tests share one small building, ask a part for its totals and compare
 * them with shares worked out by hand. The other two write links to a binary stream or to XML,
 * read them into fresh objects and compare for equality. UseZones decides which of the two link
 * lists counts, so it is set before a part is queried or written.
 */
#include "energy/zones/ZoneArea.h"

#include "core/Exception.h"
#include "core/Stream.h"
#include "platform/XmlPullParser.h"
#include "support/FakeEnergyBuilding.h"

#include <gtest/gtest.h>

namespace {

FakeEnergyBuilding ZoneTestBuilding()
{
    FakeEnergyBuilding b;
    b.ZoneAreas[{1, QStringLiteral("Lakás")}] = {100, 270};
    b.ZoneAreas[{2, QStringLiteral("Iroda")}] = {50, 150};
    b.RoomAreas[7] = {20, 54};
    b.RoomAreas[8] = {10, 27};
    b.ZoneRooms[{1, QStringLiteral("Lakás")}] = {7};
    return b;
}

} // namespace

TEST(ZoneArea, AreasOfLinkedZonesAreWeightedByTheirShare)
{
    const FakeEnergyBuilding b = ZoneTestBuilding();
    TZoneAreaClass part;
    part.UseZones = TZoneAreaClass::LinkedZones;
    // A link area of 0 takes the whole zone: 40 of 100 m2 gives 0.4 of the volume 270, while zone
    // 2 adds its full 50 and 150. Zone 3 is not in the building and adds nothing.
    part.Zones = {{1, QStringLiteral("Lakás"), 40}, {2, QStringLiteral("Iroda"), 0}, {3, QStringLiteral("nincs"), 0}};
    float area = -1, volume = -1;
    ASSERT_TRUE(part.GetAreas(area, volume, b));
    EXPECT_FLOAT_EQ(area, 40 + 50);
    EXPECT_FLOAT_EQ(volume, 270 * 0.4f + 150);
    // A share above the zone's area counts as the whole zone.
    part.Zones = {{1, QStringLiteral("Lakás"), 150}};
    ASSERT_TRUE(part.GetAreas(area, volume, b));
    EXPECT_FLOAT_EQ(area, 100);
}

TEST(ZoneArea, RoomsWholeBuildingAndNoLinks)
{
    const FakeEnergyBuilding b = ZoneTestBuilding();
    TZoneAreaClass part;
    part.UseZones = TZoneAreaClass::LinkedRooms;
    // Room 7 gives 10 of its 20 m2, so half of its volume 54, and room 8 counts whole: 10 + 10 and
    // 27 + 27.
    part.Rooms = {{7, 10}, {8, 0}};
    float area = 0, volume = 0;
    ASSERT_TRUE(part.GetAreas(area, volume, b));
    EXPECT_FLOAT_EQ(area, 20);
    EXPECT_FLOAT_EQ(volume, 27 + 27);
    EXPECT_TRUE(part.ContainsRoom(8, b));
    EXPECT_FALSE(part.ContainsRoom(7000, b));

    part.Rooms.clear();
    area = 5;
    EXPECT_FALSE(part.GetAreas(area, volume, b));
    // A false result leaves the caller's value as it was.
    EXPECT_FLOAT_EQ(area, 5);
    part.UseZones = TZoneAreaClass::WholeBuilding;
    part.Rooms = {{7, 0}};
    EXPECT_FALSE(part.GetAreas(area, volume, b));
    // Even an id the building has no room for passes in this mode.
    EXPECT_TRUE(part.ContainsRoom(12345, b));

    part.UseZones = TZoneAreaClass::LinkedZones;
    part.Zones = {{1, QStringLiteral("Lakás"), 0}};
    // Membership goes through the zone's room list, which holds 7 but not 8.
    EXPECT_TRUE(part.ContainsRoom(7, b));
    EXPECT_FALSE(part.ContainsRoom(8, b));
}

TEST(ZoneArea, LinksGoToTheirChunksAndBack)
{
    TZoneAreaClass part;
    part.UseZones = TZoneAreaClass::LinkedZones;
    part.Zones = {{3, QStringLiteral("Földszint"), 12.5f}, {4, QStringLiteral("Emelet"), 0}};
    MyMemoryStream stream;
    part.WriteStream(stream, 4, 7);
    StreamEndRecord(stream);
    stream.SetPosition(0);
    TZoneAreaClass read;
    // The loop meets only tag 4, so the mode does not come from the chunks and has to be set by
    // hand for the final comparison to hold.
    read.UseZones = TZoneAreaClass::LinkedZones;
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        ASSERT_EQ(chunks.Tag(), 4);
        read.ReadZoneItem(stream, 0);
    }
    EXPECT_EQ(read, part);

    TZoneAreaClass rooms;
    rooms.UseZones = TZoneAreaClass::LinkedRooms;
    rooms.Rooms = {{17, 3.5f}};
    rooms.Zones = {{1, QStringLiteral("nem írja"), 0}};
    MyMemoryStream roomStream;
    rooms.WriteStream(roomStream, 4, 7);
    roomStream.SetPosition(0);
    qint16 tag = 0, length = 0;
    StreamReadShort(roomStream, tag);
    StreamReadShort(roomStream, length);
    EXPECT_EQ(tag, 7);
    EXPECT_EQ(length, 8);
    // Two bytes of tag, two of length and eight of payload make 12, so the zone link wrote
    // nothing.
    EXPECT_EQ(roomStream.Size(), 12);
}

TEST(ZoneArea, XmlFormsOfTheLinks)
{
    XmlDocument doc;
    doc.Create(QStringLiteral("Links"));
    const TZoneItem zone{5, QStringLiteral("Pince & tároló"), 22.25f};
    const TRoomAreaItem room{42, 7.5f};
    zone.WriteXML(doc.DocumentElement());
    room.WriteXML(doc.DocumentElement());

    TZoneItem zoneNode;
    zoneNode.ReadXMLNode(doc.DocumentElement().ChildElement(QStringLiteral("ZoneItem")));
    EXPECT_EQ(zoneNode, zone);
    TRoomAreaItem roomNode;
    roomNode.ReadXMLNode(doc.DocumentElement().ChildElement(QStringLiteral("RoomAreaItem")));
    EXPECT_EQ(roomNode, room);

    XmlPullParser parser;
    ASSERT_TRUE(parser.LoadFromBuffer(doc.Save()));
    TZoneItem zonePull;
    TRoomAreaItem roomPull;
    while (parser.Scan()) {
        if (parser.CurName() == QLatin1String("ZoneItem") && parser.CurPartType() == XmlPullParser::ptEmptyTag) {
            EXPECT_TRUE(zonePull.ReadXML(parser));
        }
        if (parser.CurName() == QLatin1String("RoomAreaItem") && parser.CurPartType() == XmlPullParser::ptEmptyTag) {
            EXPECT_TRUE(roomPull.ReadXML(parser));
        }
    }
    EXPECT_EQ(zonePull, zone);
    EXPECT_EQ(roomPull, room);

    XmlPullParser bad;
    ASSERT_TRUE(bad.LoadFromBuffer("<RoomAreaItem ID=\"x\" Area=\"1\"/>"));
    ASSERT_TRUE(bad.Scan());
    // Area is readable in the text but ID is not a number; the failed read must leave both old
    // values, not just the ID.
    TRoomAreaItem kept{3, 2};
    EXPECT_FALSE(kept.ReadXML(bad));
    EXPECT_EQ(kept, (TRoomAreaItem{3, 2}));
}
