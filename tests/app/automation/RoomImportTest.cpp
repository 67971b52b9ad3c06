// Rooms through the native project XML import that the XML import command,
// DDE SetProjectItems and the TCP server share.

#include "AutomationTestSupport.h"

#include "app/automation/ProjectXml.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomRegistration.h"

namespace {

class RoomImportTest : public AutomationTest {
protected:
    RoomImportTest() { RegisterRoomItems(); }
};

XmlDocument RoomProjectDocument(const QByteArray &text)
{
    XmlDocument document;
    QString error;
    EXPECT_TRUE(document.Parse(text, &error)) << error.toStdString();
    return document;
}

} // namespace

TEST_F(RoomImportTest, ImportCreatesRoomsWithTheirBoundaries)
{
    TDataModuleForm &project = m_host.Create(QStringLiteral("rooms.kxp"));
    const QByteArray file = R"(<?xml version="1.0" encoding="utf-8"?>
<Kalvend32Project Type="NativeExport">
  <Kalvend32Room>
    <ItemHeader><ItemName>Nappali</ItemName><ItemPath>Földszint\</ItemPath><ID>7</ID></ItemHeader>
    <Area>24.5</Area>
    <Heating Calculated="yes"><Temp>21</Temp><Power>1234</Power></Heating>
    <Boundary><Name>Külső fal</Name><Type>0</Type><NumOf>1</NumOf><x>4</x><y>2.5</y><U>0.3</U><HeatingPower>98</HeatingPower></Boundary>
    <ManCoolingPower><NumOfMans>2</NumOfMans><Type>0</Type><Working>65280</Working></ManCoolingPower>
  </Kalvend32Room>
</Kalvend32Project>)";
    ImportProjectXML(ProjectXmlTarget{project, *m_host.ProjektData(), *m_host.ProjektOptions()},
                     RoomProjectDocument(file), ProjectXmlMode::Automation);

    QList<Reference> rooms;
    project.ListItems(ItemCode::Room, rooms);
    ASSERT_EQ(rooms.size(), 1);
    Room room;
    ASSERT_TRUE(project.FindItem(ItemCode::Room, rooms[0].GroupID, rooms[0].Name));
    room.SetNameAndID(rooms[0].Name, rooms[0].ID);
    ASSERT_TRUE(room.LoadFromRecord(project));
    EXPECT_EQ(room.GetName(), QStringLiteral("Nappali"));
    EXPECT_FLOAT_EQ(room.Area, 24.5f);
    EXPECT_FLOAT_EQ(room.Heating.Temp, 21);
    EXPECT_FLOAT_EQ(room.Heating.Power, 1234);
    ASSERT_EQ(room.Boundaries.size(), 1u);
    EXPECT_EQ(room.Boundaries[0].Name, QStringLiteral("Külső fal"));
    EXPECT_FLOAT_EQ(room.Boundaries[0].U, 0.3f);
    EXPECT_FLOAT_EQ(room.Boundaries[0].x, 4);
    ASSERT_EQ(room.Occupants.size(), 1u);
    EXPECT_EQ(room.Occupants[0].Working, 65280u);
}
