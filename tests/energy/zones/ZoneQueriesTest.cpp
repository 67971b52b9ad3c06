/*
 * Tests room and zone calculations from the bottom up: operations on lists of room ids, link areas
 * restricted to a set of rooms, the sums and set-point texts of picker trees, and the XML round
 * trip of a heat balance zone. Areas flow from hand-filled room and zone tables through the link
 * object into the totals. In the trees a leaf's state says whether it counts whole, in part or not
 * at all, and the link object supplies the partial area. A link area of 0 stands for the whole
 * zone or room.
 */
#include "energy/zones/RoomSets.h"
#include "energy/zones/ZoneArea.h"
#include "energy/zones/ZoneInfo.h"
#include "energy/zones/ZoneRecords.h"
#include "energy/zones/ZoneTypes.h"

#include "core/DebugFlags.h"
#include "core/ProgramState.h"
#include "climate/EPBD2023Zone.h"
#include "model/buildings/Building.h"
#include "platform/Xml.h"
#include "storage/TreeView.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

class ZoneQueriesTest : public ::testing::Test {
protected:
    ScopedProgramState m_state;
};

} // namespace

TEST(RoomSets, IntersectionKeepsBothRests)
{
    TRoomSetDifferences rest;
    RoomSet c;
    EXPECT_EQ(IntersectRoomSets({3, 5, 9}, {5, 7}, c, rest), 1);
    EXPECT_EQ(c, RoomSet({5}));
    EXPECT_EQ(rest.OnlyInA, RoomSet({3, 9}));
    EXPECT_EQ(rest.OnlyInB, RoomSet({7}));
    // The earlier rest is gone.
    EXPECT_EQ(IntersectRoomSets({}, {1, 2}, c, rest), 0);
    EXPECT_TRUE(c.isEmpty());
    EXPECT_TRUE(rest.OnlyInA.isEmpty());
    EXPECT_EQ(rest.OnlyInB, RoomSet({1, 2}));
    // A double of A goes once into C and once into A - B.
    EXPECT_EQ(IntersectRoomSets({4, 4, 6}, {4}, c, rest), 1);
    EXPECT_EQ(c, RoomSet({4}));
    EXPECT_EQ(rest.OnlyInA, RoomSet({4, 6}));
}

TEST(RoomSets, UnionPositionsAndText)
{
    RoomSet a{2, 8};
    // The first set is changed in place and the result is its new size; 2 is on both sides and is
    // kept once, so 2 + 4 ids give 5.
    EXPECT_EQ(UniteRoomSets(a, {1, 2, 5, 9}), 5);
    EXPECT_EQ(a, RoomSet({1, 2, 5, 8, 9}));
    RoomSet empty;
    EXPECT_EQ(UniteRoomSets(empty, {3, 4}), 2);
    EXPECT_EQ(empty, RoomSet({3, 4}));
    RoomSet twice{2};
    // One 2 of the second set pairs with the 2 already there and the other is added, so doubles
    // inside one operand survive.
    UniteRoomSets(twice, {2, 2});
    EXPECT_EQ(twice, RoomSet({2, 2}));

    QList<int> positions{99};
    // Positions count from 0 in the first list: 6 and 7 stand at 1 and 2 there, but at 0 and 1 in
    // the second.
    FindCommonRoomPositions({4, 6, 7}, {6, 7, 8}, positions);
    EXPECT_EQ(positions, QList<int>({1, 2}));
    EXPECT_EQ(RoomSetText({12, 7}), QStringLiteral("12, 7"));
    EXPECT_TRUE(RoomSetText({}).isEmpty());
}

TEST_F(ZoneQueriesTest, SetOperationsLogOnlyUnderTheirFlag)
{
    QStringList lines;
    DebugHooks hooks;
    hooks.IsFlagSet = [](const QString &flag) { return flag == QStringLiteral("ETZoneSetCalc"); };
    hooks.WriteLog = [&](const QString &line, const QString &category) {
        if (category == QStringLiteral("ETZoneSetCalc"))
            lines.append(line);
    };
    // The log hook captures lines by reference, so it must not stay installed once this test has
    // returned. The old hooks are kept to be put back at the end.
    const DebugHooks previous = SetDebugHooks(hooks);
    RoomSet c, a{1};
    TRoomSetDifferences rest;
    IntersectRoomSets({1, 2}, {2}, c, rest);
    EXPECT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.value(2), QStringLiteral(" {A&B}: 2"));
    lines.clear();
    UniteRoomSets(a, {3});
    // The {A} line shows 1 although the set holds 1 and 3 afterwards, so its text is taken before
    // the merge.
    EXPECT_EQ(lines, QStringList({QStringLiteral(" {A}: 1"), QStringLiteral(" {B}: 3"), QStringLiteral(" {A+B}: 1, 3")}));
    SetDebugHooks({});
    lines.clear();
    IntersectRoomSets({1, 2}, {2}, c, rest);
    EXPECT_TRUE(lines.isEmpty());
    SetDebugHooks(previous);
}

TEST(ZoneAreasInRoomSets, LinkedRoomsAndZonesTakeTheirShares)
{
    ZoneInfoClass info(1, BuildingTree{});
    info.AddRoomToZone(QStringLiteral("Z"), 1, 1, 40, 100);
    info.AddRoomToZone(QStringLiteral("Z"), 1, 2, 60, 150);
    info.Rooms.append(ZoneInfoItem(QStringLiteral("a"), QString(), 1, 1, 40, 100));
    info.Rooms.append(ZoneInfoItem(QStringLiteral("b"), QString(), 1, 2, 60, 150));

    TZoneAreaClass rooms;
    rooms.UseZones = TZoneAreaClass::LinkedRooms;
    // Room 1 gives 10 of its 40 m2, a quarter, hence 25 of its volume 100. Room 7 is in the wanted
    // set but not in info and adds nothing.
    rooms.Rooms = {{1, 10}, {7, 0}};
    float area = -1, volume = -1;
    rooms.GetAreasInRoomSet({1, 7}, info, area, volume);
    EXPECT_FLOAT_EQ(area, 10);
    EXPECT_FLOAT_EQ(volume, 25);
    rooms.Rooms = {{1, 0}};
    rooms.GetAreasOfRoom(1, info, area, volume);
    EXPECT_FLOAT_EQ(area, 40);
    EXPECT_FLOAT_EQ(volume, 100);
    // Unlike the call before it, this adds to the totals passed in: 40 + 40.
    rooms.AddAreasOfRoom(1, info, area, volume);
    EXPECT_FLOAT_EQ(area, 80);

    TZoneAreaClass zones;
    zones.UseZones = TZoneAreaClass::LinkedZones;
    zones.Zones = {TZoneItem{1, QStringLiteral("Z"), 0}};
    zones.UpdateZoneItems(info);
    zones.GetAreasInRoomSet({2}, info, area, volume);
    EXPECT_FLOAT_EQ(area, 60);
    EXPECT_FLOAT_EQ(volume, 150);
    // A zone link of 50 m2 over rooms of 40 and 60: half of the wanted room.
    zones.Zones[0].Area = 50;
    // The new Area takes effect without another UpdateZoneItems call, because the share is worked
    // out at query time: 50 / 100 of 40 and of 100.
    zones.GetAreasInRoomSet({1}, info, area, volume);
    EXPECT_FLOAT_EQ(area, 20);
    EXPECT_FLOAT_EQ(volume, 50);
    const ZoneInfoItem &zone = info.Zones[0];
    area = volume = 0;
    zone.SumRoomShares({1}, info, 0, area, volume);
    EXPECT_FLOAT_EQ(area, 40);

    TZoneAreaClass other;
    other.UseZones = 5;
    // A mode outside the known ones replaces the 40 left in area with 0.
    other.GetAreasInRoomSet({1}, info, area, volume);
    EXPECT_EQ(area, 0);
}

namespace {

// Rooms 1 (20 m2 at 20/24 °C) and 2 (30 m2 at 22/26 °C) in zone "A"; room 3
// (10 m2) without a usage zone in zone "B".
struct PickerBuilding {
    Building b;
    ZoneInfoClass info{4, BuildingTree{}};

    PickerBuilding()
    {
        info.Buildings.push_back({4, QStringLiteral("Ház"), NoID, NoID});
        for (float t : {20.0f, 22.0f}) {
            TZoneType z;
            z.HeatingTemp = t;
            z.CoolingTemp = t + 4;
            b.ZoneTypes.append(std::make_unique<TZoneTypeHandle>(z));
        }
        Add(1, QStringLiteral("A"), 20, 0);
        Add(2, QStringLiteral("A"), 30, 1);
        Add(3, QStringLiteral("B"), 10, -1);
    }
    // Enters a room in b for its usage zone and in info for its area, under the same id, which
    // lets set-points be weighted by area. zoneIndex is a position in b.ZoneTypes, or -1 for none.
    void Add(qint32 id, const QString &zone, float area, qint16 zoneIndex)
    {
        EPBD2023RoomItem item;
        item.RoomID = id;
        item.ZoneIndex = zoneIndex;
        b.EPBD2023RoomItems.push_back(item);
        info.AddRoomToZone(zone, 4, id, area, area * 3);
        info.Rooms.append(ZoneInfoItem(QStringLiteral("R%1").arg(id), QString(), 4, id, area, area * 3));
    }
};

// Formats with the default locale, so the expected text follows its decimal separator, such as
// 21.2 or 21,2.
QString OneDecimal(double v)
{
    return QLocale().toString(v, 'f', 1);
}

} // namespace

TEST_F(ZoneQueriesTest, PickerTreesSumTheirLeaves)
{
    PickerBuilding pb;
    MemoryTreeView tree;
    // Rooms: a top node over the three room leaves.
    const TreeNodeHandle top = tree.AddNode(nullptr, QStringLiteral("rooms"), -1);
    TreeNodeHandle leaves[3];
    // The last argument is the leaf's position in info.Rooms, which ties the node to its room; the
    // top node has -1.
    for (int i = 0; i < 3; ++i)
        leaves[i] = tree.AddNode(top, pb.info.Rooms[i].Name, i);
    tree.SetStateIndex(leaves[0], TZoneAreaClass::LinkedWhole);
    tree.SetStateIndex(leaves[1], TZoneAreaClass::LinkedPart);
    tree.SetStateIndex(leaves[2], TZoneAreaClass::NotLinked);

    float area = 0, volume = 0;
    // Link states play no part here: the unlinked room 3 still counts, 20 + 30 + 10.
    pb.info.SumNodeAreaVolume(tree, top, true, area, volume);
    EXPECT_FLOAT_EQ(area, 60);
    EXPECT_FLOAT_EQ(volume, 180);
    EXPECT_FLOAT_EQ(pb.info.SumNodeRoomArea(tree, top, 5), 65);

    TZoneAreaClass links;
    links.UseZones = TZoneAreaClass::LinkedRooms;
    links.Rooms = {{2, 12}};
    // The start value 1, room 1 whole with 20 and room 2 with the 12 from its link; room 3 is
    // unlinked and left out.
    EXPECT_FLOAT_EQ(pb.info.SumCheckedRoomArea(tree, top, links, 1), 1 + 20 + 12);
    links.Rooms.clear();
    // Room 2 is still marked as partly linked, but with no link to give its area it adds nothing.
    EXPECT_FLOAT_EQ(pb.info.SumCheckedRoomArea(tree, top, links, 0), 20);

    // Set-points: 20 m2 at 20 and 30 m2 at 22 give 21.2; room 3 has none.
    float weighted = 0;
    // SumNodeSetPoints adds to both totals, so the 60 left from above has to go: (20 * 20 + 30 *
    // 22) / 50 = 21.2.
    area = 0;
    EXPECT_TRUE(pb.info.SumNodeSetPoints(tree, leaves[0], true, true, area, weighted, pb.b));
    EXPECT_TRUE(pb.info.SumNodeSetPoints(tree, leaves[1], true, true, area, weighted, pb.b));
    EXPECT_FLOAT_EQ(weighted / area, 21.2f);
    // One room without a usage zone makes the whole node fail, and the text falls back to a dash.
    EXPECT_FALSE(pb.info.SumNodeSetPoints(tree, top, true, true, area, weighted, pb.b));
    EXPECT_EQ(pb.info.GetNodeSetPointText(tree, top, true, true, pb.b), QStringLiteral("-"));
    EXPECT_EQ(pb.info.GetItemSetPointText(1, true, false, pb.b), OneDecimal(26));
    EXPECT_EQ(pb.info.GetItemSetPointText(2, true, true, pb.b), QStringLiteral("-"));
    // Zones: "A" weighted, "B" without a usage zone.
    EXPECT_EQ(pb.info.GetItemSetPointText(0, false, true, pb.b), OneDecimal(21.2));
    EXPECT_EQ(pb.info.GetItemSetPointText(1, false, true, pb.b), QStringLiteral("-"));

    // The zone tree: a building node over the zone leaves.
    MemoryTreeView zones;
    TZoneAreaClass zoneLinks;
    zoneLinks.UseZones = TZoneAreaClass::LinkedZones;
    zoneLinks.SetZoneLink(4, QStringLiteral("B"), true, 4);
    zoneLinks.FillZoneTree(zones, nullptr, 4, pb.info);
    ASSERT_EQ(zones.TopLevelCount(), 1);
    const TreeNodeHandle building = zones.TopLevel(0);
    ASSERT_EQ(zones.ChildCount(building), 2);
    EXPECT_EQ(zones.StateIndex(zones.Child(building, 0)), TZoneAreaClass::NotLinked);
    EXPECT_EQ(zones.StateIndex(zones.Child(building, 1)), TZoneAreaClass::LinkedPart);
    EXPECT_FLOAT_EQ(pb.info.SumCheckedZoneArea(zones, building, zoneLinks, 0), 4);
    zones.SetStateIndex(zones.Child(building, 0), TZoneAreaClass::LinkedWhole);
    EXPECT_FLOAT_EQ(pb.info.SumCheckedZoneArea(zones, building, zoneLinks, 0), 54);
    EXPECT_EQ(pb.info.GetNodeSetPointText(zones, zones.Child(building, 0), false, true, pb.b), OneDecimal(21.2));
    // The leaves' states go back into the links.
    zoneLinks.ZoneTreeToLinks(zones, building, pb.info);
    // Starts at -1 so that the 0 stored for a whole zone is seen to be written. "B" stays at 4,
    // the area of its existing link.
    float linked = -1;
    ASSERT_TRUE(zoneLinks.GetZoneLinkArea(4, QStringLiteral("A"), linked));
    EXPECT_EQ(linked, 0);
    ASSERT_TRUE(zoneLinks.GetZoneLinkArea(4, QStringLiteral("B"), linked));
    EXPECT_EQ(linked, 4);
    zones.SetStateIndex(zones.Child(building, 1), TZoneAreaClass::NotLinked);
    zoneLinks.ZoneTreeToLinks(zones, building, pb.info);
    EXPECT_FALSE(zoneLinks.GetZoneLinkArea(4, QStringLiteral("B"), linked));
}

TEST_F(ZoneQueriesTest, HeatBalanceZoneXmlLosesNothing)
{
    TTermicZone z;
    z.Name = QStringLiteral("Pince & \"műhely\"");
    z.Type = TTermicZone::CooledArea;
    z.HeatMassType = 3;
    z.Infiltration = 0.123457f;
    z.InfiltrationReno1 = 0.06f;
    // One third has no finite decimal form, and a float can need nine significant digits to come
    // back exactly, so a shorter text would read back as another value.
    z.InfiltrationReno2 = 1.0f / 3;
    z.SummerFiltration = 2.5f;
    z.Options = TTermicZone::HeatingRegulated | TTermicZone::CoolingReducedReno2;
    z.UseZones = TZoneAreaClass::LinkedZones;
    z.Zones = {TZoneItem{3, QStringLiteral("Z1"), 12.5f}, TZoneItem{4, QString(), 0}};
    for (const qint16 mode : {TZoneAreaClass::LinkedZones, TZoneAreaClass::LinkedRooms}) {
        z.UseZones = mode;
        if (mode == TZoneAreaClass::LinkedRooms) {
            z.Zones.clear();
            z.Rooms = {{11, 0}, {12, 7.25f}};
        }
        XmlDocument doc;
        doc.Create(QStringLiteral("p"));
        z.WriteXML(doc.DocumentElement());
        XmlDocument reread;
        // Going through saved text also covers the escaping of the ampersand and the quotes in
        // Name.
        ASSERT_TRUE(reread.Parse(doc.Save()));
        TTermicZone back;
        back.ReadXML(reread.DocumentElement().FirstChildElement());
        EXPECT_EQ(back, z) << mode;
    }
}
