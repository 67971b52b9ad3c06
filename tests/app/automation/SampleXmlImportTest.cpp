// The XML the program ships beside its sample, imported into an empty
// project through the window's XML import and through SetProjectItems, makes
// the rooms the set-up builds of it: the same boundaries and heat losses.

#include "support/SampleFiles.h"

#include "AutomationTestSupport.h"

#include "app/automation/DDEEngine.h"
#include "app/automation/NetworkListXml.h"
#include "app/automation/ProjectXml.h"
#include "app/automation/ProjectXmlActions.h"
#include "core/BuiltinLanguage.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyItem.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomItemCalculate.h"
#include "model/rooms/RoomRegistration.h"
#include "platform/DdeClient.h"

#include <QFile>

#include <map>

namespace {

// Imports the shipped sample XML into an empty project in two ways and compares the resulting
// rooms with those of a project that BuildSampleFiles makes from the same file. BuiltRooms
// supplies the reference and has to run before the import, because it also leaves the device
// database open for it. Rooms turns either project into a map by path and name, and
// ExpectSameRooms compares two such maps. The last test needs no reference: it imports a small
// document of its own and checks the refusal.
const QString SampleXml = QStringLiteral(KV_RESOURCES "/../samples/Minta.xml");

// Every room of the project by its group path and name.
std::map<QString, Room> Rooms(TDataModuleForm &project)
{
    // Path and name make the key because group and item IDs belong to one project and need not
    // agree between two. The rooms are loaded and not calculated here, so the comparison sees the
    // results as they were stored.
    std::map<QString, Room> rooms;
    QList<Reference> list;
    project.ListItems(ItemCode::Room, list);
    for (const Reference &ref : list) {
        Room room;
        EXPECT_TRUE(project.FindItem(ItemCode::Room, ref.GroupID, ref.Name));
        room.SetNameAndID(ref.Name, ref.ID);
        EXPECT_TRUE(room.LoadFromRecord(project)) << ref.Name.toStdString();
        // emplace keeps the first of two rooms with the same key, so a duplicate would show as a
        // map smaller than expected.
        rooms.emplace(project.GetGroupPath(ItemCode::RoomGroup, ref.GroupID, QStringLiteral("\\"), false) + ref.Name,
                      std::move(room));
    }
    return rooms;
}

// The first map is the reference and the second the import; path only labels the failures. A fatal
// check leaves just this helper, so the tests call it as their last step.
void ExpectSameRooms(const std::map<QString, Room> &built, const std::map<QString, Room> &imported, const char *path)
{
    SCOPED_TRACE(path);
    // The fixed count keeps the comparison from passing on nothing: with two empty maps the loop
    // below would never run.
    ASSERT_EQ(built.size(), 6u);
    ASSERT_EQ(imported.size(), built.size());
    for (const auto &[name, room] : built) {
        SCOPED_TRACE(name.toStdString());
        const auto found = imported.find(name);
        ASSERT_NE(found, imported.end());
        const Room &other = found->second;
        ASSERT_EQ(other.Boundaries.size(), room.Boundaries.size());
        for (size_t i = 0; i < room.Boundaries.size(); ++i) {
            const Boundary &a = room.Boundaries[i];
            const Boundary &b = other.Boundaries[i];
            SCOPED_TRACE(a.Name.toStdString());
            EXPECT_EQ(b.Name, a.Name);
            EXPECT_EQ(b.Type.GetType(), a.Type.GetType());
            EXPECT_EQ(b.NumOf, a.NumOf);
            EXPECT_EQ(b.Compass, a.Compass);
            // Walks a table of member pointers, so a float added to StoredFloats is compared
            // without a change here.
            for (const Boundary::StoredFloat &f : Boundary::StoredFloats())
                EXPECT_FLOAT_EQ(b.*f.Member, a.*f.Member) << f.Name;
            EXPECT_FLOAT_EQ(b.HeatMass, a.HeatMass);
            EXPECT_FLOAT_EQ(b.InfiltrationFactor, a.InfiltrationFactor);
        }
        // The ground floors have what their loss is calculated from.
        for (const Boundary &b : other.Boundaries)
            if (b.Type.GetType() == 26) {
                // Equality alone would also hold if both projects had 0 here, so the values are
                // checked to be positive as well; the heating power below is checked for the same
                // reason.
                EXPECT_GT(b.Fdt, 0.0f);
                EXPECT_GT(b.FEarthLambda, 0.0f);
            }
        EXPECT_GT(room.Heating.Power, 0.0f);
        EXPECT_FLOAT_EQ(other.Heating.TransPower, room.Heating.TransPower);
        EXPECT_FLOAT_EQ(other.Heating.FiltPower, room.Heating.FiltPower);
        EXPECT_FLOAT_EQ(other.Heating.Power, room.Heating.Power);
        EXPECT_FLOAT_EQ(other.CalculatedMass, room.CalculatedMass);
        EXPECT_FLOAT_EQ(other.OutsideSurface, room.OutsideSurface);
    }
}

class SampleXmlImportTest : public ::testing::Test {
protected:
    SampleXmlImportTest()
    {
        EnsureBuiltinLanguage(Languages());
        RegisterFabricItems();
        RegisterRoomItems();
        RegisterBuildingItems();
        RegisterHydraulicNetwork();
        RegisterEmitters();
        RegisterFloorHeatingRounds();
        InstallProjektDataWriter();
        InstallProjektOptionsWriters();
        // The building's zones and systems and the network list read as the
        // program reads them.
        InstallBuildingZoneBridge();
        InstallBuildingSystemBridge();
        RegisterEnergySystemKinds();
        SetProjectNetworkXml(&ProjectNetworkListXml());
    }
    // The body runs before any member is destroyed, so the project closes while its folder and the
    // program state still exist.
    ~SampleXmlImportTest() override
    {
        m_host.Close();
        RoomCalculationHooks().Radiators = nullptr;
    }

    // The sample as the set-up builds it from the same file, its rooms read;
    // its device database stays open as the program's, for the import's
    // radiators.
    std::map<QString, Room> BuiltRooms()
    {
        // The reference gets a subfolder of its own, apart from the project the test imports into.
        // The project opened below is local and gone on return, so the map must hold complete
        // rooms.
        const QString folder = m_dir.path() + QStringLiteral("/built/");
        EXPECT_TRUE(BuildSampleFiles(folder + QStringLiteral("Kalvend32.kxd"), folder + QStringLiteral("Minta.kxp")));
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, folder, QStringLiteral("Kalvend32.kxd"));
        Program().DeviceDatabase->ClearCaches();
        TDataModuleForm built(folder, QStringLiteral("Minta.kxp"), false, ContainerKind::Project);
        return Rooms(built);
    }

    ScopedProgramState m_state;
    ScriptedPrompts m_prompts;
    QTemporaryDir m_dir;
    // The initialiser reads m_dir, so m_host has to stay declared after it.
    TestHost m_host{m_dir.path()};
};

} // namespace

TEST_F(SampleXmlImportTest, TheWindowsImportMakesTheSetUpsRooms)
{
    const std::map<QString, Room> built = BuiltRooms();
    TDataModuleForm &project = m_host.Create(QStringLiteral("empty.kxp"));
    // A true result does not yet mean that every item was taken: problems would appear as
    // messages, which the loop below turns into failures.
    ASSERT_TRUE(ImportProjectXMLFrom(m_host, SampleXml));
    // Nothing was refused: the window showed no list of problems.
    for (const ScriptedPrompts::Shown &shown : m_prompts.Messages)
        ADD_FAILURE() << shown.Text.toStdString();
    ExpectSameRooms(built, Rooms(project), "window");
}

// Sends the file the way an outside client does, through a socket in the test's own folder, so
// that a running program's socket is not touched.
TEST_F(SampleXmlImportTest, SetProjectItemsMakesTheSetUpsRooms)
{
    const std::map<QString, Room> built = BuiltRooms();
    TDataModuleForm &project = m_host.Create(QStringLiteral("empty.kxp"));
    TDDEEngine engine{m_host};
    const QString socket = m_dir.path() + QStringLiteral("/dde");
    ASSERT_TRUE(engine.Start(socket));
    DdeClient client;
    ASSERT_TRUE(client.Connect(socket, QStringLiteral("Kalvend32"), QStringLiteral("KalvendEngine")));
    QFile file(SampleXml);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The document has to be poked before the command is executed, because SetProjectItems itself
    // carries no data and works on what was handed over as Data.
    ASSERT_EQ(client.Poke(QStringLiteral("Data"), file.readAll()), DdeAck::Ack);
    EXPECT_EQ(client.Execute("<DDE><Command>SetProjectItems</Command></DDE>"), DdeAck::Ack);
    EXPECT_EQ(client.Request(QStringLiteral("Status")), QByteArray("ok"));
    // No problem comes back as the result.
    EXPECT_EQ(client.Request(QStringLiteral("Result")), std::nullopt);
    ExpectSameRooms(built, Rooms(project), "SetProjectItems");
}

// A ground floor whose element and structure both leave out its equivalent
// thickness is not calculated with 0: the import says what is missing.
TEST_F(SampleXmlImportTest, AGroundFloorWithoutItsValuesIsRefusedNamingWhatIsMissing)
{
    // BuiltRooms is not called here: the document is complete in itself and names no device. Its
    // floor gives FEarthLambda but no Fdt, so Fdt is the one value the message may name.
    TDataModuleForm &project = m_host.Create(QStringLiteral("empty.kxp"));
    XmlDocument document;
    ASSERT_TRUE(document.Parse(QByteArray(R"(<?xml version="1.0" encoding="utf-8"?>
<Kalvend32Project Type="NativeExport">
  <Kalvend32Room>
    <ItemHeader><ItemName>Szoba</ItemName><ItemPath>Földszint\</ItemPath></ItemHeader>
    <Area>20</Area><Height>2.7</Height>
    <Heating Calculated="yes"><Temp>20</Temp></Heating>
    <Boundary><Name>Padló</Name><Type>26</Type><NumOf>1</NumOf><x>9</x><y>1</y><A>20</A><FEarthLambda>2</FEarthLambda></Boundary>
  </Kalvend32Room>
</Kalvend32Project>)")));
    const ProjectXmlReport report = ImportProjectXML(
        ProjectXmlTarget{project, *m_host.ProjektData(), *m_host.ProjektOptions()}, document, ProjectXmlMode::User);
    const QString missing = Languages().TextOrKey(QStringLiteral("IDS_XMLBOUNDARYVALUEMISSING"));
    // TextOrKey gives back the key when the language has no text for it. Without this check the
    // comparison below would pass on the bare key.
    EXPECT_NE(missing, QStringLiteral("IDS_XMLBOUNDARYVALUEMISSING"));
    // After the text come the room, the boundary's number counted from 1, its name and the missing
    // field: the first boundary of Szoba reads "Szoba / 1. Padló, Fdt".
    EXPECT_EQ(report.Problems.join(QLatin1Char('\n')).toStdString(),
              (missing + QString::fromUtf8(" Szoba / 1. Padló, Fdt")).toStdString());
    // The refusal covers the whole room: it is not stored without the faulty boundary either.
    EXPECT_TRUE(Rooms(project).empty());
}
