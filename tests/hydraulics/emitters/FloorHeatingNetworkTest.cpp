// A floor-heating circuit stored in a project is a consumer of the network
// calculation (kind 1): the network carries its flow and output.

#include "FloorHeatingTestRooms.h"

#include "hydraulics/emitters/FloorHeatingRound.h"
#include "hydraulics/network/NetworkTestProject.h"

#include "core/ItemKinds.h"
#include "core/ListHeaderFormat.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/ValveDBItem.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "hydraulics/network/HydraulicSizing.h"
#include "hydraulics/network/ProgramHydraulicContext.h"
#include "reports/columns/ColumnFormat.h"

#include <cmath>
#include <map>

using namespace networktest;

namespace {

class FloorHeatingNetworkTest : public NetworkProjectFixture {
protected:
    void SetUp() override
    {
        NetworkProjectFixture::SetUp();
        RegisterFloorHeatingRounds();
        previous = SetFloorHeatingRooms(&rooms);
        FloorHeatDBItem item(QStringLiteral("Padló"), QStringLiteral("Padló"));
        item.Distances.push_back({100, QString()});
        FloorHeatSurfaceType s;
        s.HeatResist = 0.05f;
        s.Count = 1;
        item.Surfaces.push_back(s);
        item.TubeDMin = 15;
        item.TubeDMax = 20;
        item.Store(*Program().DeviceDatabase);
    }
    void TearDown() override { SetFloorHeatingRooms(previous); }

    void AddRoomField(qint32 roomID, float area, float power)
    {
        fhtest::FakeRooms::Entry &room = rooms.Rooms[roomID];
        room.Name = QStringLiteral("Szoba %1").arg(roomID);
        FloorHeatingField f;
        f.Type = QStringLiteral("Padló");
        f.FieldID = 0;
        f.A = area;
        f.R = 0.05f;
        f.Distance = 100;
        f.Heating.Power = power;
        room.Fields.push_back(f);
    }

    // A circuit of one field between the two names, with the starter
    // catalogue's presettable radiator valve as its calculated valve.
    void AddCircuit(const QString &name, const QString &in, const QString &out, qint32 roomID, float area)
    {
        FloorHeatingRound round(&options);
        THydraulic &h = round.Hydraulic;
        h.ConnectionPoint[0].Name = in;
        h.ConnectionPoint[1].Name = out;
        h.Tube.Type = QStringLiteral("Cső");
        h.Tube.Size = QStringLiteral("DN15");
        h.Valve[0].Type = PresettableValve;
        h.Valve[0].Size = QStringLiteral("DN15");
        h.Valve[0].Mode = 0;
        for (ModeData &d : h.Modes)
            d.Medium = TestWater(70, 50);
        FloorHeatingRoundField f;
        f.RoomID = roomID;
        f.Area = area;
        round.Fields = {f};
        ASSERT_TRUE(round.Calculate(context));
        Store(ItemCode::FloorHeatingRound, name, round);
    }

    const QString PresettableValve = QString::fromUtf8("Termosztatikus szelep, előbeállítható");
    fhtest::FakeRooms rooms;
    FloorHeatingRoomSource *previous = nullptr;
};

TEST_F(FloorHeatingNetworkTest, ACircuitOfTwoFieldsFeedsTheNetwork)
{
    AddSection(QStringLiteral("E"), QStringLiteral("A"), 20, QStringLiteral("DN20"));
    AddSection(QStringLiteral("B"), QStringLiteral("V"), 20, QStringLiteral("DN20"));
    AddRoomField(1, 12, 1200);
    AddRoomField(2, 8, 600);

    FloorHeatingRound round(&options);
    THydraulic &h = round.Hydraulic;
    h.ConnectionPoint[0].Name = QStringLiteral("A");
    h.ConnectionPoint[1].Name = QStringLiteral("B");
    h.Tube.Type = QStringLiteral("Cső");
    h.Tube.Size = QStringLiteral("DN15");
    for (ModeData &d : h.Modes)
        d.Medium = TestWater(70, 50);
    FloorHeatingRoundField a, b;
    a.RoomID = 1;
    a.Area = 12;
    b.RoomID = 2;
    b.Area = 8;
    round.Fields = {a, b};
    ASSERT_TRUE(round.Calculate(context));
    // 1800 W over 20 K with 4200 J/kgK.
    const double m = 1800.0 / (4200 * 20) * 3600;
    EXPECT_NEAR(h.Modes[0].Volume, m, 1e-3);
    // 200 m of floor pipe at 100 mm.
    EXPECT_NEAR(h.Tube.LengthOrigin, 200, 1e-3);
    Store(ItemCode::FloorHeatingRound, QStringLiteral("K1"), round);

    TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
    StoreAsListed(n);
    ASSERT_TRUE(n.Prepare(context, nullptr));
    ASSERT_TRUE(n.Calculate(context));
    EXPECT_FLOAT_EQ(n.TotalPower, 1800);
    EXPECT_NEAR(n.TotalVolume, m, 1e-3);
    const TNetworkTree &supply = n.Graf.Trees[0];
    const qint32 node = supply.FindNode(QStringLiteral("A"));
    ASSERT_GE(node, 0);
    const THydraulic *section = supply.GetNode(node).Edge.GetHydraulic(context.GraphItems);
    ASSERT_NE(section, nullptr);
    EXPECT_NEAR(section->Modes[0].Volume, m, 1e-3);
}

// Two circuits of a manifold, the longer one setting the pressure: the
// network calculation gives the shorter one's presettable valve the position
// whose own loss lies nearest what it has to throttle, as for a radiator,
// and the circuit list shows the valve's loss and what it leaves unbalanced.
TEST_F(FloorHeatingNetworkTest, EachCircuitsValveGetsThePresettingOfWhatItHasToThrottle)
{
    const CatalogueLoadResult loaded =
        LoadCatalogueSources(*Program().DeviceDatabase, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(loaded.Ok()) << qPrintable(loaded.Problems.join(QLatin1Char('\n')));
    AddSection(QStringLiteral("E"), QStringLiteral("A"), 5, QStringLiteral("DN20"));
    AddSection(QStringLiteral("B"), QStringLiteral("V"), 5, QStringLiteral("DN20"));
    AddSection(QStringLiteral("A"), QStringLiteral("A1"), 1, QStringLiteral("DN20"));
    AddSection(QStringLiteral("A"), QStringLiteral("A2"), 1, QStringLiteral("DN20"));
    AddSection(QStringLiteral("B1"), QStringLiteral("B"), 1, QStringLiteral("DN20"));
    AddSection(QStringLiteral("B2"), QStringLiteral("B"), 1, QStringLiteral("DN20"));
    AddRoomField(1, 12, 1200);
    AddRoomField(2, 9, 800);
    AddCircuit(QStringLiteral("K1"), QStringLiteral("A1"), QStringLiteral("B1"), 1, 12);
    AddCircuit(QStringLiteral("K2"), QStringLiteral("A2"), QStringLiteral("B2"), 2, 9);

    TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
    StoreAsListed(n);
    ASSERT_TRUE(n.Prepare(context, nullptr));
    ASSERT_TRUE(n.Calculate(context));
    // Preparing the network empties the catalogue's caches: the valve is
    // fetched after it.
    ValveDBItem *valve = ValveCache().Get(PresettableValve);
    ASSERT_NE(valve, nullptr);

    TListHeaderFormat format;
    LoadFromResource(format, QStringLiteral("FloorHeatRoundItemsTitle"));
    ASSERT_GT(format.PositionOf(72), 0);
    float throttled[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        FloorHeatingRound round = Load<FloorHeatingRound>(ItemCode::FloorHeatingRound, k == 0 ? QStringLiteral("K1") : QStringLiteral("K2"));
        const THydraulic &h = round.Hydraulic;
        const ModeData &d = h.Modes[0];
        ASSERT_EQ(PresettingValve(h, 0), 0) << k;
        const double toThrottle = double(d.AvailablePressure) - d.TotalPressureLoss;
        ASSERT_GE(toThrottle, 0) << k;
        double loss = -1;
        int status = -1;
        const QString position =
            valve->GetPresetting(toThrottle, 0, QStringLiteral("DN15"), d.Volume / d.Medium.Ro / 3600, d.Medium.Ro, loss, status);
        EXPECT_FALSE(position.isEmpty()) << k;
        EXPECT_EQ(status, PresetFound) << k;
        EXPECT_EQ(d.ValvePosition[0], position) << k;
        EXPECT_FLOAT_EQ(d.TrottlePressure[0], float(loss)) << k;
        EXPECT_FLOAT_EQ(GetPresettingImbalance(h, 0), float(toThrottle - loss)) << k;
        throttled[k] = float(toThrottle);
        // What the valve leaves is the network's figure: the list shows it
        // while the network's results are open, and not without them.
        TListItem closed;
        round.FillListItem(closed, &format);
        EXPECT_TRUE(closed.SubItems[format.PositionOf(72) - 1].isEmpty())
            << qPrintable(closed.SubItems[format.PositionOf(72) - 1]);
        EXPECT_TRUE(closed.SubItems[format.PositionOf(16) - 1].startsWith(position)) << k;
        ProgramHydraulicContext().NetworkOpen = true;
        ProgramHydraulicContext().StreamIndex = 0;
        TListItem row;
        round.FillListItem(row, &format);
        ProgramHydraulicContext().NetworkOpen = false;
        EXPECT_TRUE(row.SubItems[format.PositionOf(72) - 1].contains(QString::number(int(std::lround(toThrottle - loss)))))
            << qPrintable(row.SubItems[format.PositionOf(72) - 1]);
        EXPECT_TRUE(row.SubItems[format.PositionOf(16) - 1].startsWith(position)) << k;
    }
    // The small circuit has the more to throttle, and its valve is the more closed.
    EXPECT_GT(throttled[1], throttled[0] + 100);
}

// Rooms whose fields give the output of their catalogue system at the
// temperatures a circuit pushes to them, as a project's rooms do.
class CatalogueRooms : public FloorHeatingRoomSource {
public:
    std::map<qint32, FloorHeatingField> Fields;
    bool FieldOfRoom(qint32 roomID, qint16, FloorHeatingField &field, QString &roomName) override
    {
        const auto it = Fields.find(roomID);
        if (it == Fields.end())
            return false;
        field = it->second;
        roomName = QStringLiteral("Szoba %1").arg(roomID);
        return true;
    }
    bool RoomTemperatures(qint32 roomID, float &heating, float &cooling) override
    {
        heating = 20;
        cooling = 26;
        return Fields.count(roomID) > 0;
    }
    bool ProvideField(qint32 roomID, qint16 fieldID, float, qint16 &providedID, QString &) override
    {
        providedID = fieldID;
        return Fields.count(roomID) > 0;
    }
    bool PushTemperatures(qint32 roomID, qint16, float tf, float tb, float, float) override
    {
        const auto it = Fields.find(roomID);
        if (it == Fields.end())
            return false;
        it->second.Heating.ForwardTemperature = tf;
        it->second.Heating.BackwardTemperature = tb;
        it->second.CheckType(20, 26);
        return true;
    }
    // A field of the starter catalogue's floor heating at 45/35 °C.
    void Add(qint32 roomID, float area, qint16 distance, const char *covering, float resistance)
    {
        FloorHeatingField f;
        f.Type = QString::fromUtf8("Padlófűtés EN 1264 A típus");
        f.SurfaceName = QString::fromUtf8(covering);
        f.R = resistance;
        f.Distance = distance;
        f.A = f.UsedArea = area;
        f.FieldID = 0;
        f.Heating.ForwardTemperature = 45;
        f.Heating.BackwardTemperature = 35;
        f.CheckType(20, 26);
        Fields[roomID] = f;
    }
};

// The valves each circuit carries: none, the presettable valve as the
// calculated one, and with it the return lockshield fully open.
struct CircuitValves {
    const char *Name;
    bool Presettable;
    bool Lockshield;
};

class FloorHeatingBalanceTest : public FloorHeatingNetworkTest, public ::testing::WithParamInterface<CircuitValves> {
protected:
    void SetUp() override
    {
        FloorHeatingNetworkTest::SetUp();
        SetFloorHeatingRooms(&catalogueRooms);
    }
    // A circuit of one room's field, its pipe sized by the calculation.
    void AddCircuit(const QString &name, qint32 roomID)
    {
        FloorHeatingRound round(&options);
        THydraulic &h = round.Hydraulic;
        h.ConnectionPoint[0].Name = QStringLiteral("A");
        h.ConnectionPoint[1].Name = QStringLiteral("B");
        h.Tube.Type = QString::fromUtf8("Többrétegű cső PE-RT/Al/PE-RT");
        if (GetParam().Presettable) {
            h.Valve[0].Type = PresettableValve;
            h.Valve[0].Mode = 0;
        }
        if (GetParam().Lockshield) {
            h.Valve[1].Type = QString::fromUtf8("Visszatérő csavarzat, szabályozható");
            h.Valve[1].Mode = 4;
        }
        for (ModeData &d : h.Modes)
            d.Medium = TestWater(45, 35);
        FloorHeatingRoundField f;
        f.RoomID = roomID;
        f.Area = catalogueRooms.Fields[roomID].A;
        round.Fields = {f};
        ASSERT_TRUE(round.Calculate(context));
        round.SetPath(QString(), NoID);
        Store(ItemCode::FloorHeatingRound, name, round);
    }
    FloorHeatingRound Circuit(const QString &name)
    {
        FloorHeatingRound round = Load<FloorHeatingRound>(ItemCode::FloorHeatingRound, name);
        round.SetNameAndID(name, NoID);
        return round;
    }
    bool CalculateNetwork()
    {
        TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
        n.Medium = TestWater(45, 35);
        StoreAsListed(n);
        return n.Prepare(context, nullptr) && n.Calculate(context);
    }

    CatalogueRooms catalogueRooms;
};

// Two circuits on one manifold balanced to 4 kPa at 45/35 °C. The tiled
// room's circuit carries so much that its pipe is sized 20x2; with the
// presettable valve's open loss beside it, it needs more than the target,
// and at the lower flow the search finds its pipe is sized 16x2. Whatever
// valves the circuits carry, each one's need of the network (its loss with
// the calculated valve open, a fixed valve's loss once) meets the target
// within the tool's steps, the return temperature a tenth of a kelvin
// either way brackets it, and the network calculated afterwards presets
// each valve for what is left of the pressure it is given.
TEST_P(FloorHeatingBalanceTest, TheCircuitsNeedMeetsTheTargetAndThePresettingTakesUpTheRest)
{
    const CatalogueLoadResult loaded =
        LoadCatalogueSources(*Program().DeviceDatabase, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(loaded.Ok()) << qPrintable(loaded.Problems.join(QLatin1Char('\n')));
    AddSection(QStringLiteral("E"), QStringLiteral("A"), 5, QStringLiteral("DN20"));
    AddSection(QStringLiteral("B"), QStringLiteral("V"), 5, QStringLiteral("DN20"));
    catalogueRooms.Add(1, 11.5f, 150, "Kerámia burkolat", 0.01f);
    catalogueRooms.Add(2, 14, 200, "Parketta", 0.1f);
    const QString names[2] = {QStringLiteral("K1"), QStringLiteral("K2")};
    AddCircuit(names[0], 1);
    AddCircuit(names[1], 2);
    ASSERT_TRUE(CalculateNetwork());
    ASSERT_EQ(Circuit(names[0]).Hydraulic.Tube.RecommendedSize, QStringLiteral("20x2"));

    const float target = 4000;
    project.BeginSession(QStringLiteral("balance"));
    for (const QString &name : names) {
        FloorHeatingRound round = Circuit(name);
        ASSERT_TRUE(BalanceFloorHeatingRound(round, 0, target, &project, context)) << qPrintable(name);
    }
    project.EndSession();
    ASSERT_TRUE(CalculateNetwork());

    for (const QString &name : names) {
        const FloorHeatingRound round = Circuit(name);
        const THydraulic &h = round.Hydraulic;
        const ModeData &d = h.Modes[0];
        ValveDBItem *valve = ValveCache().Get(PresettableValve);
        ASSERT_NE(valve, nullptr);
        // Its need with the calculated valve open; the presetting's own loss
        // stands in its place now.
        const double q = d.Volume / d.Medium.Ro / 3600;
        const double need = d.TotalPressureLoss +
                            (GetParam().Presettable
                                 ? valve->GetPressureLoss(0, h.Valve[0].SizeInUse(), q, d.Medium.Ro, QString())
                                 : 0);
        // The circuit a tenth of a kelvin cooler and warmer on its return
        // (its fields' temperatures settle to 0.05 K).
        float around[2] = {0, 0};
        for (int side = 0; side < 2; ++side) {
            FloorHeatingRound near = round;
            bool tooHot = false;
            ASSERT_TRUE(near.CalculateTemperatures(0, d.Medium.BackwardTemperature + (side == 0 ? -0.1f : 0.1f),
                                                   tooHot, context));
            around[side] = GetRequiredPressure(near.Hydraulic, 0);
        }
        EXPECT_LE(around[0], target) << qPrintable(name);
        EXPECT_GE(around[1], target) << qPrintable(name);
        // The search's 0.01 K and the fields' 0.05 K keep it within 1 %.
        EXPECT_NEAR(need, target, 0.01 * target) << qPrintable(name);
        if (!GetParam().Presettable)
            continue;
        const double toThrottle = double(d.AvailablePressure) - d.TotalPressureLoss;
        double loss = -1;
        int status = -1;
        const QString position =
            valve->GetPresetting(toThrottle, 0, h.Valve[0].SizeInUse(), q, d.Medium.Ro, loss, status);
        EXPECT_EQ(status, PresetFound) << qPrintable(name);
        EXPECT_EQ(d.ValvePosition[0], position) << qPrintable(name);
        EXPECT_FLOAT_EQ(d.TrottlePressure[0], float(loss)) << qPrintable(name);
    }
}

INSTANTIATE_TEST_SUITE_P(Valves, FloorHeatingBalanceTest,
                         ::testing::Values(CircuitValves{"None", false, false},
                                           CircuitValves{"Presettable", true, false},
                                           CircuitValves{"PresettableAndLockshield", true, true}),
                         [](const ::testing::TestParamInfo<CircuitValves> &info) { return std::string(info.param.Name); });

} // namespace
