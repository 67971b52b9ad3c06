// Rooms through the native project XML import that the XML import command,
// DDE SetProjectItems and the TCP server share.

#include "AutomationTestSupport.h"

#include "app/automation/ProjectXml.h"
#include "app/checker/GlobalMessages.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomRegistration.h"
#include "model/rooms/RoomItemCalculate.h"
#include "storage/ProjectContext.h"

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

// The stored room of that name.
Room StoredRoom(TDataModuleForm &project, const QString &name)
{
    Room room;
    QList<Reference> rooms;
    project.ListItems(ItemCode::Room, rooms);
    for (const Reference &r : rooms)
        if (r.Name == name && project.FindItem(ItemCode::Room, r.GroupID, r.Name)) {
            room.SetNameAndID(r.Name, r.ID);
            EXPECT_TRUE(room.LoadFromRecord(project));
        }
    return room;
}

// The checker's entries of failed calculations as "name|text".
QStringList FailedEntries()
{
    TGlobalMessages &checker = GlobalMessages();
    checker.CollectMissing();
    QStringList lines;
    for (const TGlobalErrorItem &e : checker.Errors)
        if (e.Kind == TGlobalMessages::CalcFailedKind)
            lines << e.Name + QLatin1Char('|') + e.Text;
    return lines;
}

QByteArray TwoRooms(const char *storePollution)
{
    return QByteArray(R"(<?xml version="1.0" encoding="utf-8"?>
<Kalvend32Project Type="NativeExport">
  <Kalvend32Room>
    <ItemHeader><ItemName>Konyha</ItemName><ItemPath>Földszint\</ItemPath></ItemHeader>
    <Area>12</Area><Height>2.7</Height>
    <Heating Calculated="yes"><Temp>20</Temp></Heating>
    <Boundary><Name>Külső fal</Name><Type>0</Type><NumOf>1</NumOf><x>4</x><y>2.7</y><U>0.25</U></Boundary>
  </Kalvend32Room>
  <Kalvend32Room>
    <ItemHeader><ItemName>Kamra</ItemName><ItemPath>Földszint\</ItemPath></ItemHeader>
    <Area>4</Area><Height>2.7</Height>
    <Heating Calculated="yes"><Temp>20</Temp><Power>1234</Power></Heating>
    <Cooling Calculated="yes"><Temp>26</Temp><Pollution>)") + storePollution + R"(</Pollution></Cooling>
    <Boundary><Name>Külső fal</Name><Type>0</Type><NumOf>1</NumOf><x>2</x><y>2.7</y><U>0.25</U></Boundary>
  </Kalvend32Room>
</Kalvend32Project>)";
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
    // The import calculates the room in place of the given 1234 W: by hand,
    // wall 0.3 x 4 x 2.5 x (21 + 15) = 108 W, filtration 24.5 x 2.7 x 0.8
    // m3/h x 36 K x 1.224 / 3.6 = 648 W (the options' height and air change).
    EXPECT_FLOAT_EQ(room.Heating.Power, 108 + 648);
    ASSERT_EQ(room.Boundaries.size(), 1u);
    EXPECT_EQ(room.Boundaries[0].Name, QStringLiteral("Külső fal"));
    EXPECT_FLOAT_EQ(room.Boundaries[0].U, 0.3f);
    EXPECT_FLOAT_EQ(room.Boundaries[0].x, 4);
    ASSERT_EQ(room.Occupants.size(), 1u);
    EXPECT_EQ(room.Occupants[0].Working, 65280u);
}

TEST_F(RoomImportTest, ImportedRoomsComputeAndAFailedOneKeepsItsResultsAndIsListed)
{
    TDataModuleForm &project = m_host.Create(QStringLiteral("failing.kxp"));
    const ProjectXmlTarget target{project, *m_host.ProjektData(), *m_host.ProjektOptions()};
    // A pollution index outside the table stops the summer load of Kamra.
    const ProjectXmlReport report = ImportProjectXML(target, RoomProjectDocument(TwoRooms("7")), ProjectXmlMode::User);
    ASSERT_EQ(report.Problems.size(), 1) << report.Problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(report.Problems[0].contains(QLatin1Char('7'))) << report.Problems[0].toStdString();

    // Konyha: wall 0.25 x 4 x 2.7 x 35 K = 94.5 -> 95 W, filtration 12 x 2.7
    // x 0.8 m3/h x 35 K x 1.224 / 3.6 = 308.4 -> 308 W.
    const Room kitchen = StoredRoom(project, QStringLiteral("Konyha"));
    EXPECT_EQ(kitchen.Heating.TransPower, 95);
    EXPECT_EQ(kitchen.Heating.Power, 95 + 308);
    // Kamra keeps the load it came with, and the checker lists it.
    EXPECT_EQ(StoredRoom(project, QStringLiteral("Kamra")).Heating.Power, 1234);
    const QStringList failed = FailedEntries();
    ASSERT_EQ(failed.size(), 1) << failed.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(failed[0].startsWith(QStringLiteral("Kamra|")));
    EXPECT_TRUE(failed[0].contains(QLatin1Char('7'))) << failed[0].toStdString();

    // Mended, the room computes and leaves the list.
    ImportProjectXML(target, RoomProjectDocument(TwoRooms("0")), ProjectXmlMode::User);
    const Room pantry = StoredRoom(project, QStringLiteral("Kamra"));
    EXPECT_EQ(pantry.Heating.TransPower, 47); // 0.25 x 2 x 2.7 x 35 = 47.25
    EXPECT_EQ(pantry.Heating.Power, 47 + 103); // 4 x 2.7 x 0.8 x 35 x 0.34 = 102.8
    EXPECT_TRUE(FailedEntries().isEmpty());
}

TEST_F(RoomImportTest, RecalculatingAllRoomsFollowsTheOptionsAndPassesOverAFailedRoom)
{
    TDataModuleForm &project = m_host.Create(QStringLiteral("recalc.kxp"));
    const ProjectXmlTarget target{project, *m_host.ProjektData(), *m_host.ProjektOptions()};
    ImportProjectXML(target, RoomProjectDocument(TwoRooms("7")), ProjectXmlMode::User);
    ASSERT_EQ(StoredRoom(project, QStringLiteral("Konyha")).Heating.Power, 95 + 308);

    // A colder design day: 40 K in place of 35 K.
    m_host.ProjektOptions()->Heating.OutSideTemp = -20;
    const RoomRecalculation pass = RecalculateAllRooms(CurrentProjectContext());
    EXPECT_EQ(pass.Calculated, 1);
    ASSERT_EQ(pass.Failed.size(), 1);
    EXPECT_TRUE(pass.Failed[0].startsWith(QStringLiteral("Kamra: ")));
    // 0.25 x 4 x 2.7 x 40 = 108 W; 12 x 2.7 x 0.8 x 40 x 0.34 = 352.5 -> 353 W.
    const Room kitchen = StoredRoom(project, QStringLiteral("Konyha"));
    EXPECT_EQ(kitchen.Heating.TransPower, 108);
    EXPECT_EQ(kitchen.Heating.Power, 108 + 353);
    EXPECT_EQ(StoredRoom(project, QStringLiteral("Kamra")).Heating.Power, 1234);
    EXPECT_EQ(FailedEntries().size(), 1);
}
