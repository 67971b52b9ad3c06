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
#include "reports/columns/ColumnFormat.h"

#include <cmath>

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
        TListItem row;
        round.FillListItem(row, &format);
        EXPECT_TRUE(row.SubItems[format.PositionOf(72) - 1].contains(QString::number(int(std::lround(toThrottle - loss)))))
            << qPrintable(row.SubItems[format.PositionOf(72) - 1]);
        EXPECT_TRUE(row.SubItems[format.PositionOf(16) - 1].startsWith(position)) << k;
    }
    // The small circuit has the more to throttle, and its valve is the more closed.
    EXPECT_GT(throttled[1], throttled[0] + 100);
}

} // namespace
