// Buildings through the native project XML import and export.

#include "AutomationTestSupport.h"

#include "app/automation/ProjectXml.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomRegistration.h"

namespace {

// Runs building XML text through the project import and checks the stored records, so a test sees
// what the project holds and not what the parser saw. BuildingProjectDocument turns text into a
// document, TargetOf joins the project to the host's data and options, and StoredBuilding reads a
// building back by name. The tests cover field conversion, a round trip through export, and the
// mapping of file identifiers to the project's new ones. A project must be created on the host
// before TargetOf is called for it.
class BuildingImportTest : public AutomationTest {
protected:
    BuildingImportTest() { RegisterBuildingItems(); }

    // Both host pointers are dereferenced here, so the host needs a project by now. The tests pass
    // the project created last, which is the one the host's data and options go with.
    ProjectXmlTarget TargetOf(TDataModuleForm &project)
    {
        return ProjectXmlTarget{project, *m_host.ProjektData(), *m_host.ProjektOptions()};
    }
};

XmlDocument BuildingProjectDocument(const QByteArray &text)
{
    XmlDocument document;
    QString error;
    // A parse failure is recorded but does not stop the test: the document is returned either way,
    // and the parser's message shows which input was at fault.
    EXPECT_TRUE(document.Parse(text, &error)) << error.toStdString();
    return document;
}

// The stored building of that name, with its group path.
std::unique_ptr<Building> StoredBuilding(TDataModuleForm &project, const QString &name)
{
    QList<Reference> buildings;
    project.ListItems(ItemCode::Building, buildings);
    // The first name that matches wins, whatever its group, so building names in a test's XML must
    // be unique. FindItem belongs in the condition because LoadFromRecord is given only the
    // project and reads the record just found.
    for (const Reference &r : buildings)
        if (r.Name == name && project.FindItem(ItemCode::Building, r.GroupID, r.Name)) {
            auto b = std::make_unique<Building>();
            b->SetNameAndID(r.Name, r.ID);
            b->SetPath(QString(), r.GroupID);
            EXPECT_TRUE(b->LoadFromRecord(project));
            return b;
        }
    // Null means that no building has the name; callers assert on it before they dereference.
    return nullptr;
}

// The part (ID 20) stands before its building (ID 10), so its parent is still unknown when it is
// read. In this raw string \r\n is four plain characters, and the heating power has a decimal
// comma.
const char kTwoBuildings[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Kalvend32Project Type="NativeExport">
  <Kalvend32Building>
    <ItemHeader><ItemName>Szárny</ItemName><ItemPath>Telep\</ItemPath><ID>20</ID></ItemHeader>
    <ParentBuildingID>10</ParentBuildingID>
    <HeatingPower>2500</HeatingPower>
  </Kalvend32Building>
  <Kalvend32Building>
    <ItemHeader><ItemName>Főépület</ItemName><ItemPath>Telep\</ItemPath><ID>10</ID></ItemHeader>
    <ParentBuildingID>-1</ParentBuildingID>
    <WallMassMode>0</WallMassMode>
    <HeatingPower>12,5</HeatingPower>
    <Cooling><SumValues TypeIndex="7"><Value Hour="14">3456</Value></SumValues></Cooling>
    <EPBD>
      <ISRG>100</ISRG><BuildingType>2</BuildingType>
      <Documentation><Suggestions>a\r\nb</Suggestions><CalcModes>5</CalcModes></Documentation>
      <EQAdmin><Construction><City>Pécs</City><GPSPos Latitude="46.07" Longitude="18.23"/></Construction>
        <OldHETNumber>HET-7</OldHETNumber><Comment>megjegyzés</Comment></EQAdmin>
    </EPBD>
    <ZoneName>Lakás</ZoneName>
  </Kalvend32Building>
</Kalvend32Project>)";

} // namespace

TEST_F(BuildingImportTest, ImportCreatesBuildingsAndLinksTheirParts)
{
    TDataModuleForm &project = m_host.Create(QStringLiteral("buildings.kxp"));
    const ProjectXmlReport report =
        ImportProjectXML(TargetOf(project), BuildingProjectDocument(kTwoBuildings), ProjectXmlMode::User);
    EXPECT_TRUE(report.Problems.isEmpty()) << report.Problems.join(QLatin1Char('\n')).toStdString();

    const auto main = StoredBuilding(project, QStringLiteral("Főépület"));
    const auto wing = StoredBuilding(project, QStringLiteral("Szárny"));
    ASSERT_TRUE(main && wing);
    EXPECT_EQ(main->ParentBuildingID, NoID);
    EXPECT_EQ(main->GetGroup(), wing->GetGroup());
    // The part waits for its building and refers to its new identifier.
    EXPECT_EQ(wing->ParentBuildingID, main->GetID());
    EXPECT_FLOAT_EQ(wing->HeatingPower, 2500);
    EXPECT_EQ(main->WallMassMode, 0);
    EXPECT_FLOAT_EQ(main->HeatingPower, 12.5f);
    // The hour is the first index and the type the second: Hour 14 with TypeIndex 7 lands in
    // [14][7].
    EXPECT_FLOAT_EQ(main->Cooling[14][7], 3456);
    // The stored value is 24 times the file's: 100 becomes 2400.
    EXPECT_FLOAT_EQ(main->ISRG, 2400);
    EXPECT_EQ(main->BuildingType, 2);
    // Here the escapes are real: the import has turned the file's backslash sequences into a
    // carriage return and a line feed.
    EXPECT_EQ(main->Documentation.Suggestions, QStringLiteral("a\r\nb"));
    EXPECT_EQ(main->Documentation.CalcModes, 5);
    // The file has this comment under EQAdmin, but it is stored with the documentation.
    EXPECT_EQ(main->Documentation.OtherComment, QStringLiteral("megjegyzés"));
    EXPECT_EQ(main->EQAdmin.Construction.City, QStringLiteral("Pécs"));
    EXPECT_EQ(main->EQAdmin.Construction.HasGPSPos, 1);
    EXPECT_NEAR(main->EQAdmin.Construction.GPSPos.Latitude.ToDegrees(), 46.07, 1e-4);
    EXPECT_EQ(main->EQAdmin.OldHETNumber, QStringLiteral("HET-7"));
    EXPECT_EQ(main->ZoneNames, QStringList{QStringLiteral("Lakás")});
}

TEST_F(BuildingImportTest, ExportedBuildingsImportIntoAnotherProjectUnchanged)
{
    TDataModuleForm &first = m_host.Create(QStringLiteral("first.kxp"));
    ImportProjectXML(TargetOf(first), BuildingProjectDocument(kTwoBuildings), ProjectXmlMode::User);
    auto main = StoredBuilding(first, QStringLiteral("Főépület"));
    ASSERT_TRUE(main);
    // These fields are absent from the XML above, so they are filled in by hand to take part in
    // the round trip.
    main->Systems[0] = {{47, QByteArray("heating system")}};
    main->PhotoAlbum = {{QStringLiteral("Homlokzat"), QStringLiteral("kepek\\utca.jpg"), 1, 0}};
    main->OtherPDFFiles = {QStringLiteral("docs\\a.pdf")};
    main->EQAdmin.ModifyComment = QStringLiteral("javítás");
    // The export is given the project, not this object, so the changes must be stored first.
    // Reading main back then makes the later comparisons run against the stored form.
    main->SaveToDB(first);
    main = StoredBuilding(first, QStringLiteral("Főépület"));
    XmlDocument exported;
    WriteProjectXML(TargetOf(first), exported);
    const QByteArray file = exported.Save();

    TDataModuleForm &second = m_host.Create(QStringLiteral("second.kxp"));
    ImportProjectXML(TargetOf(second), BuildingProjectDocument(file), ProjectXmlMode::User);
    const auto copy = StoredBuilding(second, QStringLiteral("Főépület"));
    const auto wing = StoredBuilding(second, QStringLiteral("Szárny"));
    ASSERT_TRUE(copy && wing);
    // Compared with the copy's own identifier, not with main's, since the second project gives out
    // its own.
    EXPECT_EQ(wing->ParentBuildingID, copy->GetID());
    EXPECT_EQ(copy->Systems, main->Systems);
    EXPECT_EQ(copy->PhotoAlbum, main->PhotoAlbum);
    EXPECT_EQ(copy->OtherPDFFiles, main->OtherPDFFiles);
    EXPECT_EQ(copy->EQAdmin.ModifyComment, main->EQAdmin.ModifyComment);
    EXPECT_EQ(copy->Documentation, main->Documentation);
    EXPECT_EQ(copy->Cooling, main->Cooling);
}

// A room names its building by the file's identifier: the import links it
// to the building's new one, and a room of a building the file does not
// bring keeps its link.
TEST_F(BuildingImportTest, ImportedRoomsFollowTheirBuildingsNewIdentifier)
{
    RegisterRoomItems();
    TDataModuleForm &project = m_host.Create(QStringLiteral("rooms.kxp"));
    // Identifiers the project already uses, so the new ones differ.
    project.BeginSession(QStringLiteral("fill"));
    for (int i = 0; i < 3; ++i)
        project.CreateItem(ItemCode::Panel, NoID, QStringLiteral("p%1").arg(i));
    project.EndSession();
    // Both rooms come before the building, so the link can be settled only once the building is
    // in. No building here has the ID 777.
    const QByteArray text = R"(<?xml version="1.0" encoding="utf-8"?>
<Kalvend32Project Type="NativeExport">
  <Kalvend32Room>
    <ItemHeader><ItemName>Szoba</ItemName><ItemPath>Ház\</ItemPath><ID>2</ID></ItemHeader>
    <BuildingRefID>1</BuildingRefID><Area>12</Area>
  </Kalvend32Room>
  <Kalvend32Room>
    <ItemHeader><ItemName>Idegen</ItemName><ItemPath>Ház\</ItemPath><ID>3</ID></ItemHeader>
    <BuildingRefID>777</BuildingRefID><Area>5</Area>
  </Kalvend32Room>
  <Kalvend32Building>
    <ItemHeader><ItemName>Ház</ItemName><ItemPath>Ház\</ItemPath><ID>1</ID></ItemHeader>
  </Kalvend32Building>
</Kalvend32Project>)";
    ImportProjectXML(TargetOf(project), BuildingProjectDocument(text), ProjectXmlMode::User);
    const auto house = StoredBuilding(project, QStringLiteral("Ház"));
    ASSERT_TRUE(house);
    // If the building had received 1 again, Szoba's link would look right without having been
    // changed, and the test would prove nothing.
    ASSERT_NE(house->GetID(), 1);
    QList<Reference> rooms;
    project.ListItems(ItemCode::Room, rooms);
    ASSERT_EQ(rooms.size(), 2);
    for (const Reference &ref : rooms) {
        ASSERT_TRUE(project.FindItem(ItemCode::Room, ref.GroupID, ref.Name));
        Room room;
        room.SetNameAndID(ref.Name, ref.ID);
        ASSERT_TRUE(room.LoadFromRecord(project));
        // Szoba goes from 1 to the building's new identifier; Idegen keeps 777.
        EXPECT_EQ(room.BuildingRefID, ref.Name == QStringLiteral("Szoba") ? house->GetID() : 777);
    }
    // The building summed the room that is now its own.
    EXPECT_FLOAT_EQ(house->CalcArea, 0) << "the import keeps the file's sums";
}
