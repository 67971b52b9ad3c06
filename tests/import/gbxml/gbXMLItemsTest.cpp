// Naming and placing a gbXML space's room, and which structure types a
// gbXML usage kind takes.

#include "import/gbxml/gbXMLItems.h"

#include "core/ListHeaderFormat.h"

#include <gtest/gtest.h>

#include <set>

namespace {

gbXMLSpace Space(const QString &id, const QString &name, const QString &description)
{
    gbXMLSpace space;
    space.id = id;
    space.Name = name;
    space.Description = description;
    return space;
}

} // namespace

TEST(gbXMLItems, RoomNamesByNamingMode)
{
    const gbXMLSpace office = Space("sp-1", "Office", "North wing");
    EXPECT_EQ(office.MakeRoomName(1), "sp-1");
    // Name and Description with one blank between them.
    EXPECT_EQ(office.MakeRoomName(2), "Office North wing");
    EXPECT_EQ(office.MakeRoomName(3), "North wing");
    // An empty Description names the room by its id.
    EXPECT_EQ(Space("sp-2", "Hall", "").MakeRoomName(3), "sp-2");
    // So does a name over the 32 characters of an item name.
    EXPECT_EQ(Space("sp-3", "A name that is far too long for", "a room item").MakeRoomName(2), "sp-3");
    EXPECT_EQ(office.MakeRoomName(0), office.GetLabel());
}

TEST(gbXMLItems, GroupPathsByGroupMode)
{
    gbXMLBuilding building;
    building.id = "b1";
    building.Name = "Main";
    gbXMLBuildingStorey storey;
    storey.id = "L1";
    storey.Name = "Level 1";
    building.Storeys.push_back(storey);
    gbXMLSpace space = Space("sp-1", "Office", "");
    space.buildingStoreyIdRef = "L1";
    const QString level = gbXMLStoreyLabel(building, space);
    EXPECT_EQ(level, storey.GetLabel());
    space.SetRoomPlacement(0, building.GetLabel(), level, 1);
    EXPECT_EQ(space.GroupPath, level);
    EXPECT_EQ(space.RoomName, "sp-1");
    space.SetRoomPlacement(1, building.GetLabel(), level, 1);
    EXPECT_EQ(space.GroupPath, building.GetLabel());
    space.SetRoomPlacement(2, building.GetLabel(), level, 1);
    EXPECT_EQ(space.GroupPath, building.GetLabel() + "\\" + level);
    space.SetRoomPlacement(3, building.GetLabel(), level, 1);
    EXPECT_TRUE(space.GroupPath.isEmpty());
    // A storey reference that names no storey stands for itself.
    space.buildingStoreyIdRef = "L9";
    space.SetRoomPlacement(2, building.GetLabel(), gbXMLStoreyLabel(building, space), 1);
    EXPECT_EQ(space.GroupPath, building.GetLabel() + "\\L9");
}

// The type codes each kind admits, as the predicates of the types give them.
TEST(gbXMLItems, StructureTypesEachKindAdmits)
{
    const std::map<int, std::set<int>> admitted = {
        {0, {1, 4, 5, 7, 8, 18, 19}},
        {1, {0, 3, 6, 32, 33}},
        {2, {3, 6}},
        {3, {4, 5, 7, 8}},
        // The floor above open air: the outside floor alone.
        {4, {6}},
        {6, {2, 9, 25, 26}},
        {7, {2, 26}},
        {8, {4, 5, 7, 8}},
        {10, {2, 3, 4, 5, 6, 7, 8, 26}},
        {11, {4, 5, 7, 8}},
        {12, {2, 3, 4, 5, 6, 7, 8, 26}},
        {15, {11, 13, 21}},
        {16, {10, 12, 14, 15, 20, 22, 23, 24, 27, 28, 29, 30, 31}},
    };
    for (const auto &[kind, types] : admitted) {
        std::set<int> got;
        for (int type = 0; type < 34; ++type)
            if (IsPanelTypeAllowedForSurfaceType(kind, PanelType(qint16(type))))
                got.insert(type);
        EXPECT_EQ(got, types) << "kind " << kind;
    }
    for (int kind : {5, 9, 13, 14, 17})
        for (int type = 0; type < 34; ++type)
            EXPECT_TRUE(IsPanelTypeAllowedForSurfaceType(kind, PanelType(qint16(type))));
}

// Every kind's structure, as the import builds it, is one the kind admits:
// the exposed floor's is the outside floor in both.
TEST(gbXMLItems, TheBuiltTypeOfEachKindIsAdmitted)
{
    EXPECT_EQ(gbXMLPanelTypeOfKind(4), 6);
    for (int kind = 0; kind <= gbXMLKindExteriorOpening; ++kind)
        EXPECT_TRUE(IsPanelTypeAllowedForSurfaceType(kind, PanelType(qint16(gbXMLPanelTypeOfKind(kind)))))
            << "kind " << kind;
}

TEST(gbXMLItems, TheWizardsRoomRow)
{
    gbXMLSpace space = Space("sp-1", "Office", "");
    space.SetRoomPlacement(1, "Main", "L1", 0);
    space.WinterTemp = 21.5f;
    space.SummerTemp = 26;
    space.Heated = true;
    space.Cooled = false;
    TListItem row;
    space.FillListItem(row);
    EXPECT_EQ(row.Caption, space.RoomName);
    EXPECT_EQ(row.SubItems, QStringList({"Main", "Office", "sp-1", "21.5", "26", "IDS_YES", "IDS_NO"}));
}
