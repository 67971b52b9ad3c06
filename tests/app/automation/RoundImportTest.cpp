// One-pipe rounds through the native project XML import: the import
// calculates each round it stored at its rooms' temperatures, and names the
// one that cannot be calculated.

#include "support/SampleFiles.h"

#include "app/automation/ProjectXml.h"
#include "app/checker/GlobalMessages.h"
#include "core/BuiltinLanguage.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "hydraulics/emitters/FloorHeatingTestRooms.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomRegistration.h"
#include "model/rooms/RoomItemCalculate.h"
#include "storage/DataModuleForm.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <tuple>

#include <gtest/gtest.h>

namespace {

// Builds pipe rounds in memory, writes them as project XML, runs the text through ImportProjectXML
// and checks the records the import leaves in the project. The fixture registers the item kinds,
// and each test then opens a sample project, because Import dereferences that project and its
// options. Room data reaches the calculation through functions and sources installed globally, so
// their set-up has to come before the import. The expected values come from the project's rooms,
// the test's input or the stored round itself, so each check follows the data through writer,
// parser, calculation and storage.
const QString SampleFamily = QStringLiteral("Lapradiátor acél");

class RoundImportTest : public ::testing::Test {
protected:
    RoundImportTest()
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
        // As the program's start-up installs it.
        SetOneTubeRoomTemperatures([](qint32 roomID) {
            GlobalMessages().CollectMissing();
            return GlobalMessages().RoomTemperature(roomID);
        });
    }
    // The hook lives outside the fixture, so it is cleared here; left set, it would still be there
    // for tests that run later in the same process.
    ~RoundImportTest() override { RoomCalculationHooks().Radiators = nullptr; }
    QString DataPath(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    // The sample project with the starter device database, open as the
    // program's project.
    void OpenSample() { ASSERT_TRUE(OpenSampleIn(DataPath(QStringLiteral("net/")), m_project, m_options)); }
    // Saves the tree and parses the text again, so the import sees only what the XML text carries
    // and nothing of the nodes in memory. OpenSample must have succeeded before, because the
    // project and the options are dereferenced here.
    ProjectXmlReport Import(const XmlDocument &written)
    {
        XmlDocument parsed;
        EXPECT_TRUE(parsed.Parse(written.Save()));
        return ImportProjectXML(ProjectXmlTarget{*m_project, m_data, *m_options}, parsed, ProjectXmlMode::User);
    }

    // Members are destroyed in reverse order of declaration: the options and the project go while
    // m_dir still holds their files, and m_state goes last.
    ScopedProgramState m_state;
    ScriptedPrompts m_prompts;
    QTemporaryDir m_dir;
    std::unique_ptr<TDataModuleForm> m_project;
    std::unique_ptr<TProjektOptions> m_options;
    TProjektData m_data;
};

// Sets neither RoomTemperature nor Type; the test expects the import to fill in both, the
// temperature from the room that RoomID names.
OneTubeRadiator SampleRadiator(const Reference &room, float request)
{
    OneTubeRadiator r;
    r.RoomID = room.ID;
    r.RoomName = room.Name;
    r.PowerRequest = request;
    r.Family = SampleFamily;
    r.SubType = QStringLiteral("22/300");
    r.CorrectionFactor = 1;
    r.Connection.StreamFactor = 0.35f;
    // Resistances in series add as 1/kv², so two radiators of 1.0 give 1 / sqrt(1 + 1) = 0.7071,
    // the Radiatorkv expected of the stored round.
    r.Connection.kv = 1.0f;
    return r;
}

// The stored round of that name.
bool StoredRound(TDataModuleForm &project, const QString &name, OneTubeRound &round)
{
    // The search goes by name alone, so a caller needs neither the group nor the ID the round was
    // stored under. False means that no round of that name was found or that its record did not
    // load.
    QList<Reference> list;
    project.ListItems(ItemCode::OneTubeRound, list);
    for (const Reference &r : list)
        if (r.Name == name && project.FindItem(ItemCode::OneTubeRound, r.GroupID, r.Name)) {
            // The FindItem in the condition has to come before the load: LoadFromRecord is given
            // only the project and reads the record found there.
            round.SetNameAndID(r.Name, r.ID);
            return round.LoadFromRecord(project);
        }
    return false;
}

} // namespace

// One document carries a round that can be calculated and one that cannot, so the test also shows
// that the second one's failure leaves the first calculated and stored.
TEST_F(RoundImportTest, ImportedRoundsAreCalculatedAtTheirRoomsTemperatures)
{
    OpenSample();
    // A fatal assertion inside OpenSample returns only from OpenSample. The test has to stop here
    // itself, before it dereferences pointers that may still be null.
    ASSERT_FALSE(HasFatalFailure());
    TDataModuleForm &project = *m_project;
    TProjektOptions &options = *m_options;

    QList<Reference> rooms;
    project.ListItems(ItemCode::Room, rooms);
    // Each radiator gets a room of its own; the temperatures of these two rooms, read before the
    // import, are the expected values.
    ASSERT_GE(rooms.size(), 2);
    Room first(&options);
    ASSERT_TRUE(LoadProjectRoom(project, rooms[0], first));
    Room second(&options);
    ASSERT_TRUE(LoadProjectRoom(project, rooms[1], second));

    // A round of two radiators as another program writes it: not yet
    // calculated, its radiators without room temperatures; and a round
    // without radiators, which has no power to calculate with.
    OneTubeRound round(&options);
    round.SetNameAndID(QStringLiteral("Kör 1"), 501);
    round.Radiators = {SampleRadiator(rooms[0], 600), SampleRadiator(rooms[1], 400)};
    ModeData &d = round.Hydraulic.Modes[0];
    d.Medium.MediumType = QStringLiteral("Víz");
    // 70 - 50 = 20 K is the spread by which the flow check below divides the power.
    d.Medium.ForwardTemperature = 70;
    d.Medium.BackwardTemperature = 50;
    OneTubeRound empty(&options);
    empty.SetNameAndID(QStringLiteral("Üres kör"), 502);
    XmlDocument document;
    document.Create(QStringLiteral("Kalvend32Project"));
    round.WriteXML(document.DocumentElement(), QString());
    empty.WriteXML(document.DocumentElement(), QString());
    const ProjectXmlReport report = Import(document);

    OneTubeRound stored(&options);
    ASSERT_TRUE(StoredRound(project, QStringLiteral("Kör 1"), stored));
    ASSERT_EQ(stored.Radiators.size(), 2u);
    EXPECT_FLOAT_EQ(stored.Radiators[0].RoomTemperature, first.Heating.Temp);
    EXPECT_FLOAT_EQ(stored.Radiators[1].RoomTemperature, second.Heating.Temp);
    const ModeData &s = stored.Hydraulic.Modes[0];
    EXPECT_GT(s.Power, 0);
    // The flow carries the power over the 20 K of the round.
    EXPECT_NEAR(s.Volume, s.Power / s.Medium.SpecificHeat * 3600 / 20, 0.05);
    // Two connections of kv 1.0: 1 / sqrt(2).
    EXPECT_NEAR(s.Radiatorkv, 0.7071, 1e-4);
    for (const OneTubeRadiator &r : stored.Radiators)
        EXPECT_FALSE(r.Type.isEmpty());

    // The round that could not be calculated is named, and kept as read.
    ASSERT_EQ(report.Problems.size(), 1) << report.Problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(report.Problems[0].contains(QStringLiteral("Üres kör"))) << report.Problems[0].toStdString();
    OneTubeRound kept(&options);
    EXPECT_TRUE(StoredRound(project, QStringLiteral("Üres kör"), kept));
}

// The round's fields are given only a room ID and an area. Type, distance and power come from the
// fake rooms, and the system of that type from the device database, so all of them have to be in
// place before Import calculates the round.
TEST_F(RoundImportTest, AnImportedFloorHeatingCircuitComputesItsFlowAndPipe)
{
    OpenSample();
    ASSERT_FALSE(HasFatalFailure());
    FloorHeatDBItem system(QStringLiteral("Padló"), QStringLiteral("Padló"));
    system.Distances.push_back({100, QString()});
    FloorHeatSurfaceType surface;
    surface.HeatResist = 0.05f;
    surface.Count = 1;
    system.Surfaces.push_back(surface);
    system.TubeDMin = 15;
    system.TubeDMax = 20;
    system.Store(*Program().DeviceDatabase);
    // Two rooms' fields of 12 and 8 m2 giving 1200 and 600 W.
    fhtest::FakeRooms rooms;
    for (const auto &[id, area, power] : {std::tuple{1, 12.0f, 1200.0f}, std::tuple{2, 8.0f, 600.0f}}) {
        FloorHeatingField f;
        f.Type = QStringLiteral("Padló");
        f.FieldID = 0;
        f.A = area;
        f.R = 0.05f;
        // The distance is in millimetres: at 0.1 m one square metre takes 10 m of pipe, so 12 + 8
        // m2 give the 200 m checked at the end.
        f.Distance = 100;
        f.Heating.Power = power;
        rooms.Rooms[id].Name = QStringLiteral("Szoba %1").arg(id);
        rooms.Rooms[id].Fields.push_back(f);
    }
    // The source is a local object, so the previous one has to be back before the test returns.
    // Between here and the restoring call use only non-fatal checks: a failed ASSERT would leave
    // the global source pointing at a destroyed object.
    FloorHeatingRoomSource *previous = SetFloorHeatingRooms(&rooms);

    FloorHeatingRound round(m_options.get());
    round.SetNameAndID(QStringLiteral("K1"), 601);
    THydraulic &h = round.Hydraulic;
    for (ModeData &m : h.Modes) {
        m.Medium.ForwardTemperature = 70;
        m.Medium.BackwardTemperature = 50;
    }
    FloorHeatingRoundField a, b;
    a.RoomID = 1;
    a.Area = 12;
    b.RoomID = 2;
    b.Area = 8;
    round.Fields = {a, b};
    XmlDocument document;
    document.Create(QStringLiteral("Kalvend32Project"));
    round.WriteXML(document.DocumentElement(), QString());
    const ProjectXmlReport report = Import(document);
    SetFloorHeatingRooms(previous);
    EXPECT_TRUE(report.Problems.isEmpty()) << report.Problems.join(QLatin1Char('\n')).toStdString();

    FloorHeatingRound stored(m_options.get());
    QList<Reference> list;
    m_project->ListItems(ItemCode::FloorHeatingRound, list);
    // Exactly one round also means that the sample brings none of its own, so list[0] is the
    // imported one.
    ASSERT_EQ(list.size(), 1);
    ASSERT_TRUE(m_project->FindItem(ItemCode::FloorHeatingRound, list[0].GroupID, list[0].Name));
    stored.SetNameAndID(list[0].Name, list[0].ID);
    ASSERT_TRUE(stored.LoadFromRecord(*m_project));
    // 1800 W over 20 K at the medium's specific heat (the imported round
    // takes its medium from the device database), and 200 m of pipe at
    // 100 mm.
    const ModeData &d = stored.Hydraulic.Modes[0];
    EXPECT_NEAR(d.Power, 1800, 0.5);
    EXPECT_NEAR(d.Volume, 1800.0 / (double(d.Medium.SpecificHeat) * 20) * 3600, 1e-3);
    EXPECT_NEAR(stored.Hydraulic.Tube.LengthOrigin, 200, 1e-3);
}
