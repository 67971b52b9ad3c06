// Naming and placing a gbXML space's room, and which structure types a
// gbXML usage kind takes.

#include "import/gbxml/gbXMLItems.h"

#include "core/Exception.h"
#include "core/HungarianLocale.h"
#include "core/ItemKinds.h"
#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "model/fabric/Panel.h"
#include "model/rooms/Boundary.h"
#include "model/rooms/Room.h"
#include "storage/DataModuleForm.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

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

// Under a decimal comma the room row shows the user's separator.
TEST(gbXMLItems, TheWizardsRoomRowWritesTheUsersDecimalSeparator)
{
    const HungarianLocale hungarian;
    gbXMLSpace space = Space("sp-1", "Office", "");
    space.WinterTemp = 21.5f;
    space.SummerTemp = 25.75f;
    TListItem row;
    space.FillListItem(row);
    ASSERT_EQ(row.SubItems.size(), 7);
    EXPECT_EQ(row.SubItems.mid(3, 2), QStringList({"21,5", "25,75"}));
}

namespace {

// The wizard's way through a model of two rooms: the building, the rooms
// and the boundaries by its mapping, in a project of the test's own.
class gbXMLWizardItemsTest : public ::testing::Test {
protected:
    gbXMLWizardItemsTest() : project(dir.path() + QLatin1Char('/'), QStringLiteral("w.kxp"), true, ContainerKind::Project)
    {
        model.ReadFile(QStringLiteral(KV_TEST_DATA "/gbxml/two-rooms-traps.xml"));
        // As the wizard does before it shows its rules.
        model.ResolveReferences();
        model.Context = {&project, nullptr, nullptr};
        model.Interactive = true;
        project.BeginSession(QStringLiteral("wizard"));
        wall.SetType(0);
        wall.simple = 1;
        wall.k = 0.4f;
        wall.SetName("Brick");
        wall.SetPath("Walls\\", NoID);
        inside.SetType(1);
        inside.simple = 1;
        inside.k = 1.8f;
        inside.SetName("Partition");
        inside.SetPath("Walls\\", NoID);
        structures = {&wall, &inside};
        mapping.insert("Construction CW [1]", "Walls\\Brick");
        mapping.insert("Construction CI [0]", "Walls\\Partition");
    }
    ~gbXMLWizardItemsTest() override
    {
        if (project.SessionOpen())
            project.EndSession();
    }

    // The first room's floor above open air placed on the ground and mapped
    // to a floor on the ground.
    gbXMLSpace &FirstSpaceOnGroundSlab()
    {
        ground.SetType(26);
        ground.SetName("Slab");
        ground.SetPath("Floors\\", NoID);
        structures.push_back(&ground);
        mapping.insert("undefined [4]", "Floors\\Slab");
        gbXMLSpace &space = model.Campus.Buildings[0].Spaces[0];
        space.SetRoomPlacement(3, QString(), QString(), 1);
        return space;
    }

    std::unique_ptr<Room> StoredRoom(const gbXMLSpace &space)
    {
        const qint32 group = project.GetOrCreateGroupPath(ItemCode::RoomGroup, space.GroupPath, QLatin1Char('\\'));
        if (!project.FindItem(ItemCode::Room, group, space.RoomName))
            return nullptr;
        auto room = std::make_unique<Room>();
        room->SetNameAndID(space.RoomName, project.CurrentItemID());
        EXPECT_TRUE(room->LoadFromRecord(project));
        return room;
    }

    static const Boundary *Find(const Room &room, const QString &id)
    {
        for (const Boundary &b : room.Boundaries)
            if (b.ZEZI == id)
                return &b;
        return nullptr;
    }

    ScopedProgramState m_state;
    TestLanguages langs;
    ScriptedPrompts prompts;
    QTemporaryDir dir;
    TDataModuleForm project;
    gbXMLMain model;
    Panel wall, inside, ground;
    std::vector<Panel *> structures;
    QMap<QString, QString> mapping;
    std::vector<int> used;
};

} // namespace

TEST_F(gbXMLWizardItemsTest, RoomsAndBoundariesByTheMapping)
{
    qint32 buildingID = NoID;
    gbXMLBuilding &building = model.Campus.Buildings[0];
    ASSERT_TRUE(CreateBuilding(model, building.GetLabel(), true, &buildingID));
    EXPECT_NE(buildingID, NoID);
    // The same name again is the same building.
    qint32 again = NoID;
    ASSERT_TRUE(CreateBuilding(model, building.GetLabel(), true, &again));
    EXPECT_EQ(again, buildingID);
    for (gbXMLSpace &space : building.Spaces) {
        space.SetRoomPlacement(3, building.GetLabel(), gbXMLStoreyLabel(building, space), 2);
        ASSERT_TRUE(space.CreateRoom(model, buildingID, false));
    }
    gbXMLSpace &a = building.Spaces[0];
    gbXMLSpace &b = building.Spaces[1];
    a.WinterTemp = 18;
    Boundary templ;
    templ.U = 2.7f;
    for (gbXMLSpace &space : building.Spaces)
        EXPECT_TRUE(space.CreateBoundaries(model, templ, 0.6f, 0.9f, structures, mapping, used));
    EXPECT_TRUE(prompts.Messages.isEmpty());
    EXPECT_EQ(used, std::vector<int>({0, 1}));

    const auto roomA = StoredRoom(a);
    ASSERT_NE(roomA, nullptr);
    EXPECT_EQ(roomA->GetName(), "Room A");
    EXPECT_EQ(roomA->BuildingRefID, buildingID);
    // The wall, its window and the partition; no hole of air, no floor
    // without a mapped structure, the repeated partition once.
    ASSERT_EQ(roomA->Boundaries.size(), 3u);
    ASSERT_NE(Find(*roomA, "A-S"), nullptr);
    EXPECT_EQ(Find(*roomA, "A-S")->Name, "Brick");
    EXPECT_FLOAT_EQ(Find(*roomA, "A-S")->U, 0.4f);
    // A window without a mapped structure takes the template as the
    // opening names and types it.
    const Boundary *window = Find(*roomA, "A-S-win");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Type.GetType(), 10);
    EXPECT_EQ(window->Name, "A-S-win");
    EXPECT_FLOAT_EQ(window->U, 2.7f);
    EXPECT_EQ(Find(*roomA, "A-S-air"), nullptr);

    // Room B is the partition's second space: its other side is room A.
    const auto roomB = StoredRoom(b);
    ASSERT_NE(roomB, nullptr);
    const Boundary *partition = Find(*roomB, "AB");
    ASSERT_NE(partition, nullptr);
    EXPECT_EQ(partition->Type.GetType(), 1);
    EXPECT_FLOAT_EQ(partition->OverSideTemp.OverTempWinter, 18.0f);
    EXPECT_EQ(Find(*roomB, "BA"), nullptr);
}

TEST_F(gbXMLWizardItemsTest, ARoomThatIsNotThereIsReportedInABox)
{
    gbXMLSpace &space = model.Campus.Buildings[0].Spaces[0];
    space.SetRoomPlacement(3, QString(), QString(), 1);
    Boundary templ;
    // The reading's own reports stand before (the roof that names its space twice).
    const qsizetype before = model.Errors.size();
    EXPECT_FALSE(space.CreateBoundaries(model, templ, 0.6f, 0.9f, structures, mapping, used));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Flags & 0x30, 0x30);
    EXPECT_EQ(model.Errors.size(), before + 1);
}

TEST_F(gbXMLWizardItemsTest, AnExistingRoomGivesItsTemperaturesAndFlags)
{
    gbXMLSpace &space = model.Campus.Buildings[0].Spaces[0];
    space.SetRoomPlacement(3, QString(), QString(), 1);
    ASSERT_TRUE(space.CreateRoom(model, NoID, false));
    auto room = StoredRoom(space);
    ASSERT_NE(room, nullptr);
    room->Heating.Temp = 17;
    room->CoolingTemp = 25;
    room->CalcFlags = Room::CalcCooling;
    ASSERT_TRUE(room->SaveToDB(project));
    space.ReadExistingRoom(model);
    EXPECT_FLOAT_EQ(space.WinterTemp, 17.0f);
    EXPECT_FLOAT_EQ(space.SummerTemp, 25.0f);
    EXPECT_FALSE(space.Heated);
    EXPECT_TRUE(space.Cooled);
}

namespace {

class TableGrid : public ArchLineGrid {
public:
    int RowCount() const override { return int(rows.size()); }
    void SetRowCount(int n) override { rows.resize(size_t(n), QStringList(5)); }
    QString Cell(int column, int row) const override { return rows[size_t(row)][column]; }
    void SetCell(int column, int row, const QString &text) override { rows[size_t(row)][column] = text; }
    std::vector<QStringList> rows;
};

} // namespace

// The floor above open air mapped to a floor on the ground: its row in the
// wizard's line-length grid, and the length read back from it.
TEST_F(gbXMLWizardItemsTest, LineLengthRowsOfGroundStructures)
{
    gbXMLSpace &space = FirstSpaceOnGroundSlab();
    model.Campus.Surfaces[3].Length = 7;
    TableGrid grid;
    ASSERT_EQ(space.FillLineLengthGrid(grid, 0, model, structures, mapping, used), 1);
    ASSERT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.rows[0], QStringList({"A", "", "A-F", "12", "7"}));
    EXPECT_EQ(model.Campus.Buildings[0].Spaces[1].FillLineLengthGrid(grid, 1, model, structures, mapping, used), 0);
    grid.SetCell(4, 0, "9.5");
    ASSERT_EQ(space.ReadLineLengthGrid(grid, 0, model, structures, mapping, used), 1);
    EXPECT_FLOAT_EQ(model.Campus.Surfaces[3].Length, 9.5f);
    grid.SetCell(4, 0, "-1");
    EXPECT_THROW(space.ReadLineLengthGrid(grid, 0, model, structures, mapping, used), Exception);
}

// Under a decimal comma the ground structure's row shows the user's
// separator, and the shown length reads back.
TEST_F(gbXMLWizardItemsTest, LineLengthRowsWriteTheUsersDecimalSeparator)
{
    const HungarianLocale hungarian;
    gbXMLSpace &space = FirstSpaceOnGroundSlab();
    model.Campus.Surfaces[3].Area = 12.75f;
    model.Campus.Surfaces[3].Length = 7.125f;
    TableGrid grid;
    ASSERT_EQ(space.FillLineLengthGrid(grid, 0, model, structures, mapping, used), 1);
    EXPECT_EQ(grid.rows[0].mid(3), QStringList({"12,75", "7,125"}));
    model.Campus.Surfaces[3].Length = 0;
    ASSERT_EQ(space.ReadLineLengthGrid(grid, 0, model, structures, mapping, used), 1);
    EXPECT_FLOAT_EQ(model.Campus.Surfaces[3].Length, 7.125f);
}
