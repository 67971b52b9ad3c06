// The sample project with emitters: a room gets a radiator of the starter
// catalogue sized for its heat loss, a one-pipe round serves four of its
// rooms, and the sample heating network is calculated with both among its
// consumers.

#include "support/SampleFiles.h"
#include "support/SampleKinds.h"
#include "EmitterTestSupport.h"

#include "app/starterdb/StarterDatabases.h"
#include "core/BuiltinLanguage.h"
#include "core/ItemKinds.h"
#include "core/ListHeaderFormat.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/systems/EnergyItem.h"
#include "hydraulics/network/GraphItemList.h"
#include "hydraulics/network/HydraulicColumns.h"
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

#include <algorithm>
#include <cmath>
#include <map>

namespace {

const QString SampleFamily = QStringLiteral("Lapradiátor acél");

class SampleEmittersTest : public ::testing::Test {
protected:
    SampleEmittersTest()
    {
        EnsureBuiltinLanguage(Languages());
    }
    QString DataPath(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    // The sample built into the test's folder and opened with its options as
    // the program's project.
    void OpenSample() { ASSERT_TRUE(OpenSampleIn(DataPath(QStringLiteral("net/")), m_project, m_options)); }
    // The sample's room of that name.
    void LoadRoom(const QString &name, Room &room, Reference &ref)
    {
        QList<Reference> rooms;
        m_project->ListItems(ItemCode::Room, rooms);
        const auto found = std::find_if(rooms.begin(), rooms.end(), [&](const Reference &r) { return r.Name == name; });
        ASSERT_NE(found, rooms.end()) << name.toStdString();
        ref = *found;
        ASSERT_TRUE(LoadProjectRoom(*m_project, ref, room));
    }
    void StoreRoom(Room &room, const Reference &ref)
    {
        m_project->BeginSession(QStringLiteral("radiator"));
        ASSERT_TRUE(m_project->FindItem(ItemCode::Room, ref.GroupID, ref.Name));
        ASSERT_TRUE(room.SaveToDB(*m_project));
        m_project->EndSession();
    }

    ScopedProgramState m_state;
    ScopedSampleKinds m_kinds;
    ScriptedPrompts m_prompts;
    QTemporaryDir m_dir;
    std::unique_ptr<TDataModuleForm> m_project;
    std::unique_ptr<TProjektOptions> m_options;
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

// The sample's one network, prepared with the project's options in the
// context, which keeps the graph's items.
void PrepareTheNetwork(TDataModuleForm &project, TProjektOptions &options, TNetwork &network,
                       HydraulicCalcContext &context)
{
    std::vector<TNetwork> list;
    ASSERT_TRUE(TNetwork::LoadList(project, list));
    ASSERT_EQ(list.size(), 1u);
    network = list[0];
    context.Project = &project;
    context.Options = &options;
    ASSERT_TRUE(network.Prepare(context, nullptr));
}

// The same, calculated.
void CalculateTheNetwork(TDataModuleForm &project, TProjektOptions &options, TNetwork &network,
                         HydraulicCalcContext &context)
{
    ASSERT_NO_FATAL_FAILURE(PrepareTheNetwork(project, options, network, context));
    ASSERT_TRUE(network.Calculate(context));
}

} // namespace

TEST_F(SampleEmittersTest, ARoomsRadiatorAndAOneTubeRoundJoinTheSampleNetwork)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TDataModuleForm &project = *m_project;
    TProjektOptions &options = *m_options;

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
    const size_t sampleRadiators = room.Radiators.size();
    room.Radiators.push_back(radiator);
    // The room calculation calculates its radiators.
    ASSERT_TRUE(room.Calculate(&options)) << room.CalcFailure.toStdString();
    const Radiator &placed = room.Radiators.back();
    EXPECT_GE(placed.GetPower(), load);
    EXPECT_GT(placed.GetHydraulic().Modes[0].Volume, 0);
    EXPECT_GT(placed.Length, 0);
    project.BeginSession(QStringLiteral("radiator"));
    ASSERT_TRUE(project.FindItem(ItemCode::Room, rooms[0].GroupID, rooms[0].Name));
    ASSERT_TRUE(room.SaveToDB(project));
    project.EndSession();
    Room stored(&options);
    ASSERT_TRUE(LoadProjectRoom(project, rooms[0], stored));
    ASSERT_EQ(stored.Radiators.size(), sampleRadiators + 1);
    EXPECT_FLOAT_EQ(stored.Radiators.back().GetPower(), placed.GetPower());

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

    TNetwork network;
    HydraulicCalcContext context;
    ASSERT_NO_FATAL_FAILURE(CalculateTheNetwork(project, options, network, context));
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

// The sample's four room radiators stand on the starter catalogue's
// presettable thermostatic valve, their presettings left to the calculation;
// as stored each gives its catalogue output at 70/50 °C. The network
// calculation presets each valve to the position of the valve's kv table
// whose loss at the radiator's flow comes nearest the pressure left to
// throttle.
TEST_F(SampleEmittersTest, PresettableRadiatorValvesGetThePositionOfTheirKvTable)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TDataModuleForm &project = *m_project;
    TProjektOptions &options = *m_options;
    const QString valveType = QString::fromUtf8("Termosztatikus szelep, előbeállítható");

    QList<Reference> rooms;
    project.ListItems(ItemCode::Room, rooms);
    int stored = 0;
    for (const Reference &ref : rooms) {
        Room room(&options);
        ASSERT_TRUE(LoadProjectRoom(project, ref, room));
        for (const Radiator &r : room.Radiators) {
            ++stored;
            const THydraulic &h = r.GetHydraulic();
            EXPECT_EQ(h.Valve[0].Type, valveType) << r.Name.toStdString();
            EXPECT_EQ(h.Valve[0].Mode, 2) << r.Name.toStdString(); // thermostatic, presetting calculated
            EXPECT_FALSE(h.Tube.Type.isEmpty()) << r.Name.toStdString();
            Radiator again = r;
            HydraulicCalcContext own;
            own.Options = &options;
            ASSERT_TRUE(again.Calculate(room.Heating.Temp, own)) << r.Name.toStdString();
            EXPECT_NEAR(r.GetPower(), again.GetPower(), 0.5) << r.Name.toStdString();
            EXPECT_NEAR(h.Modes[0].Volume, again.GetHydraulic().Modes[0].Volume, 0.01) << r.Name.toStdString();
            EXPECT_FLOAT_EQ(h.Modes[0].Radiatorkv, again.GetHydraulic().Modes[0].Radiatorkv) << r.Name.toStdString();
            EXPECT_GE(r.GetPower(), room.Heating.Power) << r.Name.toStdString();
        }
    }
    EXPECT_EQ(stored, 4);

    TNetwork network;
    HydraulicCalcContext context;
    ASSERT_NO_FATAL_FAILURE(CalculateTheNetwork(project, options, network, context));

    // The valve's data sheet at a 2 K proportional band: presetting 1 to 8.
    const double kv[8] = {0.049, 0.09, 0.15, 0.265, 0.33, 0.47, 0.59, 0.67};
    // Worked by hand for two of them, at ρ 983.3 kg/m³: the bedroom's
    // 41.016 kg/h is 0.04171 m³/h, some 850 Pa left to throttle; 775 Pa at
    // kv 0.47 is nearest (1571 Pa at 0.33, 492 Pa at 0.59), so 6. The child's
    // room's 36.454 kg/h is 0.03707 m³/h, some 940 Pa left; 1241 Pa at 0.33
    // is nearer than 612 Pa at 0.47, so 5, though the kv it needs (0.38) is
    // nearer 0.33 than 0.47 only by the loss, not by the kv.
    const std::map<QString, std::pair<QString, double>> byHand = {
        {QString::fromUtf8("Radiátor 3"), {QStringLiteral("6"), 850}},
        {QString::fromUtf8("Radiátor 4"), {QStringLiteral("5"), 938}}};
    int radiators = 0;
    int handChecked = 0;
    for (qint32 i = 0; i < network.Graf.GetConsumerCount(); ++i) {
        const TGrafConsumer &c = network.Graf.GetConsumer(i);
        if (c.Ref.TypeCode != GraphRoom)
            continue;
        const THydraulic *h = c.GetHydraulic(context.GraphItems);
        ASSERT_NE(h, nullptr);
        if (h->Valve[0].Type != valveType)
            continue;
        ++radiators;
        const ModeData &d = h->Modes[0];
        // By hand: dp = 1e5 (V / kv)² ρ / 1000 per position, V in m³/h,
        // the position whose dp is nearest the pressure left to throttle.
        const double left = double(d.AvailablePressure) - d.TotalPressureLoss;
        const double v = double(d.Volume) / d.Medium.Ro;
        int best = 0;
        for (int p = 1; p < 8; ++p)
            if (std::fabs(1e5 * std::pow(v / kv[p], 2) * d.Medium.Ro / 1000 - left) <
                std::fabs(1e5 * std::pow(v / kv[best], 2) * d.Medium.Ro / 1000 - left))
                best = p;
        EXPECT_EQ(h->CalcErrors, 0) << c.GetRadiatorName().toStdString();
        // The result table's presetting column shows it.
        TListHeaderFormatCol column;
        column.ID = 16;
        QString cell;
        THydraulic shown = *h;
        GetColumnText(shown, column, cell, context);
        EXPECT_EQ(cell, QString::number(best + 1)) << c.GetRadiatorName().toStdString();
        EXPECT_EQ(d.ValvePosition[0], QString::number(best + 1)) << c.GetRadiatorName().toStdString();
        if (const auto hand = byHand.find(c.GetRadiatorName()); hand != byHand.end()) {
            ++handChecked;
            EXPECT_EQ(d.ValvePosition[0], hand->second.first) << c.GetRadiatorName().toStdString();
            EXPECT_NEAR(left, hand->second.second, 50) << c.GetRadiatorName().toStdString();
        }
    }
    EXPECT_EQ(radiators, 4);
    EXPECT_EQ(handChecked, 2);
}

namespace {

// EN 442 by hand from the public record the starter family's 22/300 run is
// made of (AixLib's Radiator_Bathroom: 861 W/m at 75/65/24 °C, n 1.2776),
// for a length in metres at forward, return and room temperatures.
double Panel22Output(double metres, double tf, double tr, double ti)
{
    const auto lmtd = [](double f, double r, double i) { return (f - r) / std::log((f - i) / (r - i)); };
    return 861 * metres * std::pow(lmtd(tf, tr, ti) / lmtd(75, 65, 24), 1.2776);
}

} // namespace

// The sample's network runs at 70 °C forward. A living-room radiator sized
// at 90/70 °C (22/300/1200: 1441 W, more than the room's 1330 W) is fed at
// 70/50 °C, its own 20 K drop kept: the network carries its output there
// (845 W, its flow for 20 K), its entry says both figures, and once the
// results are stored the room holds the radiator at 70/50 °C with 845 W,
// below its need.
TEST_F(SampleEmittersTest, ARadiatorSizedAt9070GivesTheNetworkAndTheRoomItsOutputAt7050)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TNetwork network;
    HydraulicCalcContext context;
    ASSERT_NO_FATAL_FAILURE(CalculateTheNetwork(*m_project, *m_options, network, context));
    const float sampleTotal = network.TotalPower;
    EXPECT_EQ(context.OwnMessages.Count(MsgOtherForwardTemperature), 0);

    Room room(m_options.get());
    Reference ref;
    ASSERT_NO_FATAL_FAILURE(LoadRoom(QStringLiteral("Nappali"), room, ref));
    ASSERT_EQ(room.Radiators.size(), 1u);
    ASSERT_TRUE(room.Calculate(m_options.get())) << room.CalcFailure.toStdString();
    const float need = room.Heating.Power;
    const float sampleOutput = room.Radiators[0].GetPower();
    EXPECT_NEAR(sampleOutput, Panel22Output(2.0, 70, 50, 20), 1.0);
    room.Radiators[0].Type = QStringLiteral("22/300/1200");
    room.Radiators[0].HydraulicPart->SetTemperatures(90, 70);
    ASSERT_TRUE(room.Calculate(m_options.get())) << room.CalcFailure.toStdString();
    const double sized = Panel22Output(1.2, 90, 70, 20);
    const double fed = Panel22Output(1.2, 70, 50, 20);
    EXPECT_NEAR(room.Radiators[0].GetPower(), sized, 1.0);
    EXPECT_GT(sized, need);
    EXPECT_LT(fed, need);
    ASSERT_NO_FATAL_FAILURE(StoreRoom(room, ref));

    ASSERT_NO_FATAL_FAILURE(CalculateTheNetwork(*m_project, *m_options, network, context));
    const THydraulic *living = nullptr;
    for (qint32 i = 0; i < network.Graf.GetConsumerCount(); ++i)
        if (network.Graf.GetConsumer(i).Ref.Name == QStringLiteral("Nappali"))
            living = network.Graf.GetConsumer(i).GetHydraulic(context.GraphItems);
    ASSERT_NE(living, nullptr);
    const ModeData &d = living->Modes[0];
    EXPECT_FLOAT_EQ(d.Medium.ForwardTemperature, 70);
    EXPECT_FLOAT_EQ(d.Medium.BackwardTemperature, 50);
    EXPECT_NEAR(d.Power, fed, 1.0);
    EXPECT_NEAR(d.Volume, d.Power / 20 / d.Medium.SpecificHeat * 3600, 1e-3);
    EXPECT_NEAR(network.TotalPower, sampleTotal - sampleOutput + d.Power, 1.0);
    const NetworkMessage *entry = context.OwnMessages.First(MsgOtherForwardTemperature);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Name, QStringLiteral("Nappali"));
    EXPECT_EQ(entry->Text, QString::fromUtf8("Radiátor 1: 90/70 °C-ra méretezve 1441 W; a hálózat 70/50 °C-on "
                                             "táplálja: 845 W"));

    ASSERT_TRUE(network.StoreResults(context));
    Room stored(m_options.get());
    ASSERT_NO_FATAL_FAILURE(LoadRoom(QStringLiteral("Nappali"), stored, ref));
    ASSERT_EQ(stored.Radiators.size(), 1u);
    EXPECT_FLOAT_EQ(stored.Radiators[0].GetForwardTemperature(), 70);
    EXPECT_FLOAT_EQ(stored.Radiators[0].GetBackwardTemperature(), 50);
    EXPECT_NEAR(stored.GetRadiatorsPower(), fed, 1.0);
    EXPECT_EQ(stored.GetRadiatorTemperatures(), QString::fromUtf8("70/50 °C"));
    // The room's own calculation gives it the same.
    ASSERT_TRUE(stored.Calculate(m_options.get())) << stored.CalcFailure.toStdString();
    EXPECT_NEAR(stored.GetRadiatorsPower(), fed, 1.0);
}

// A radiator whose own drop leaves its return below the room's temperature
// at the network's forward temperature (90/35 °C, 55 K, fed at 70 °C: 70/15
// in a room of 20 °C) gives no heat there: the calculation stops with the
// radiator's entry saying why, and nothing is stored.
TEST_F(SampleEmittersTest, ARadiatorThatGivesNoHeatAtTheNetworksTemperaturesStopsTheCalculation)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    Room room(m_options.get());
    Reference ref;
    ASSERT_NO_FATAL_FAILURE(LoadRoom(QStringLiteral("Nappali"), room, ref));
    ASSERT_EQ(room.Radiators.size(), 1u);
    room.Radiators[0].HydraulicPart->SetTemperatures(90, 35);
    ASSERT_TRUE(room.Calculate(m_options.get())) << room.CalcFailure.toStdString();
    const float sized = room.Radiators[0].GetPower();
    ASSERT_NO_FATAL_FAILURE(StoreRoom(room, ref));

    TNetwork network;
    HydraulicCalcContext context;
    ASSERT_NO_FATAL_FAILURE(PrepareTheNetwork(*m_project, *m_options, network, context));
    EXPECT_FALSE(network.Calculate(context));
    EXPECT_EQ(network.LastCalculation, TNetwork::CalculationState::EmitterUnusable);
    const NetworkMessage *entry = context.OwnMessages.First(MsgOtherForwardTemperature);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Name, QStringLiteral("Nappali"));
    EXPECT_TRUE(entry->Text.startsWith(QString::fromUtf8("Radiátor 1: a hálózat 70/15 °C-on táplálná, de ott a "
                                                         "teljesítménye nem számítható: ")))
        << entry->Text.toStdString();
    EXPECT_FALSE(network.StoreResults(context));
    Room stored(m_options.get());
    ASSERT_NO_FATAL_FAILURE(LoadRoom(QStringLiteral("Nappali"), stored, ref));
    EXPECT_FLOAT_EQ(stored.Radiators[0].GetForwardTemperature(), 90);
    EXPECT_FLOAT_EQ(stored.Radiators[0].GetPower(), sized);
}
