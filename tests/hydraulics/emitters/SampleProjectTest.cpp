// The sample project with emitters: a room gets a radiator of the starter
// catalogue sized for its heat loss, a one-pipe round serves four of its
// rooms, and the sample heating network is calculated with both among its
// consumers.

#include "support/SampleFiles.h"
#include "EmitterTestSupport.h"

#include "app/starterdb/StarterDatabases.h"
#include "core/BuiltinLanguage.h"
#include "core/ItemKinds.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/systems/EnergyItem.h"
#include "hydraulics/network/GraphItemList.h"
#include "hydraulics/network/Network.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/buildings/BuildingSystem.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomRegistration.h"
#include "model/rooms/RoomItemCalculate.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"

#include <QDir>

namespace {

const QString SampleFamily = QStringLiteral("Lapradiátor acél");

class SampleEmittersTest : public ::testing::Test {
protected:
    SampleEmittersTest()
    {
        EnsureBuiltinLanguage(Languages());
        RegisterFabricItems();
        RegisterRoomItems();
        RegisterBuildingItems();
        RegisterEnergySystemKinds();
        RegisterHydraulicNetwork();
        RegisterEmitters();
        InstallProjektDataWriter();
        InstallProjektOptionsWriters();
        InstallBuildingZoneBridge();
    }
    ~SampleEmittersTest() override
    {
        BuildingSystemHooks() = {};
        BuildingColumnHooks() = {};
        RoomCalculationHooks().Radiators = nullptr;
    }
    QString DataPath(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    ScopedProgramState m_state;
    ScriptedPrompts m_prompts;
    QTemporaryDir m_dir;
};

// The first main type of the family, in catalogue order, one of whose sizes
// covers the load at 70/50 °C, and that size.
QString SizeForLoad(const RadiatorDBItem &item, float load, float roomTemperature)
{
    const float ratio = item.GetDT(70, 50, roomTemperature);
    for (const RadiatorMainType &m : item.MainTypes) {
        const QString size = item.ChooseSubTypeByPower(m.MainTypeName.GetText(), load, false, ratio, 1.0);
        const int index = item.FindSubType(size);
        if (index >= 0 && item.GetSubTypeValue(index, ratio, 1.0) >= load)
            return size;
    }
    return {};
}

} // namespace

TEST_F(SampleEmittersTest, ARoomsRadiatorAndAOneTubeRoundJoinTheSampleNetwork)
{
    QDir().mkpath(DataPath(QStringLiteral("net")));
    ASSERT_TRUE(BuildSampleFiles(DataPath(QStringLiteral("net/Kalvend32.kxd")), DataPath(QStringLiteral("net/Minta.kxp"))));
    Program().DeviceDatabase = std::make_shared<TDeviceDataModuleForm>(nullptr, DataPath(QStringLiteral("net/")),
                                                                       QStringLiteral("Kalvend32.kxd"));
    Program().DeviceDatabase->ClearCaches();
    TDataModuleForm project(DataPath(QStringLiteral("net/")), QStringLiteral("Minta.kxp"), false, ContainerKind::Project);
    TProjektOptions options(CurrentProjektOptionsDefaults());
    ASSERT_TRUE(options.LoadFromProject(project));
    Program().Project = &project;
    Program().ProjektOptions = &options;

    // The living room's heat loss, and a radiator of the starter family
    // sized for it.
    QList<Reference> rooms;
    project.ListItems(ItemCode::Room, rooms);
    ASSERT_GE(rooms.size(), 4);
    Room room(&options);
    ASSERT_TRUE(LoadProjectRoom(project, rooms[0], room));
    ASSERT_TRUE(room.Calculate(&options)) << room.CalcFailure.toStdString();
    const float load = room.Heating.Power;
    ASSERT_GT(load, 0);
    const RadiatorDBItem *family = RadiatorCache().Get(SampleFamily);
    ASSERT_NE(family, nullptr);
    const QString size = SizeForLoad(*family, load, room.Heating.Temp);
    ASSERT_FALSE(size.isEmpty()) << load;
    Radiator radiator;
    radiator.Name = QStringLiteral("R1");
    radiator.SetData(SampleFamily, size, 1.0f, load, 70, 50, 0, 0, 0);
    THydraulic &h = radiator.GetHydraulic();
    h.Modes[0].Medium.MediumType = QStringLiteral("Víz");
    h.ConnectionPoint[0].Name = QStringLiteral("F1");
    h.ConnectionPoint[1].Name = QStringLiteral("F1V");
    room.Radiators.push_back(radiator);
    // The room calculation calculates its radiators.
    ASSERT_TRUE(room.Calculate(&options)) << room.CalcFailure.toStdString();
    const Radiator &placed = room.Radiators[0];
    EXPECT_GE(placed.GetPower(), load);
    EXPECT_GT(placed.GetHydraulic().Modes[0].Volume, 0);
    EXPECT_GT(placed.Length, 0);
    project.BeginSession(QStringLiteral("radiator"));
    ASSERT_TRUE(project.FindItem(ItemCode::Room, rooms[0].GroupID, rooms[0].Name));
    ASSERT_TRUE(room.SaveToDB(project));
    project.EndSession();
    Room stored(&options);
    ASSERT_TRUE(LoadProjectRoom(project, rooms[0], stored));
    ASSERT_EQ(stored.Radiators.size(), 1u);
    EXPECT_FLOAT_EQ(stored.Radiators[0].GetPower(), placed.GetPower());

    // A one-pipe round through four rooms.
    OneTubeRound round(&options);
    for (int i = 0; i < 4; ++i) {
        OneTubeRadiator r;
        r.RoomID = rooms[i].ID;
        r.RoomName = rooms[i].Name;
        r.PowerRequest = 500 + 100 * i;
        r.Family = SampleFamily;
        r.SubType = QStringLiteral("22/300");
        r.CorrectionFactor = 1;
        r.Connection.StreamFactor = 0.35f;
        r.Connection.kv = 1.0f;
        round.Radiators.push_back(r);
    }
    ModeData &rd = round.Hydraulic.Modes[0];
    rd.Medium.MediumType = QStringLiteral("Víz");
    rd.Medium.ForwardTemperature = 70;
    rd.Medium.BackwardTemperature = 50;
    round.Hydraulic.ConnectionPoint[0].Name = QStringLiteral("F2");
    round.Hydraulic.ConnectionPoint[1].Name = QStringLiteral("F2V");
    HydraulicCalcContext own;
    own.Options = &options;
    ASSERT_TRUE(round.Calculate(own, [](qint32) { return 20.0f; }, true));
    EXPECT_GT(rd.Power, 0);
    project.BeginSession(QStringLiteral("round"));
    const qint32 id = project.CreateItem(ItemCode::OneTubeRound, NoID, QStringLiteral("Kör 1"));
    round.SetNameAndID(QStringLiteral("Kör 1"), id);
    ASSERT_TRUE(round.SaveToDB(project));
    project.EndSession();

    std::vector<TNetwork> list;
    ASSERT_TRUE(TNetwork::LoadList(project, list));
    ASSERT_EQ(list.size(), 1u);
    TNetwork network = list[0];
    HydraulicCalcContext context;
    context.Project = &project;
    context.Options = &options;
    ASSERT_TRUE(network.Prepare(context, nullptr));
    ASSERT_TRUE(network.Calculate(context));
    bool roomConsumer = false;
    bool roundConsumer = false;
    for (qint32 i = 0; i < network.Graf.GetConsumerCount(); ++i) {
        const TGrafConsumer &c = network.Graf.GetConsumer(i);
        roomConsumer = roomConsumer || c.Ref.TypeCode == GraphRoom;
        roundConsumer = roundConsumer || c.Ref.TypeCode == GraphOneTubeRound;
    }
    EXPECT_TRUE(roomConsumer);
    EXPECT_TRUE(roundConsumer);
    // The network carries the emitters' output besides its own consumers.
    EXPECT_GT(network.TotalPower, placed.GetPower() + rd.Power);
}
