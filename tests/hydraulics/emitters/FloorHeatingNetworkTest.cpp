// A floor-heating circuit stored in a project is a consumer of the network
// calculation (kind 1): the network carries its flow and output.

#include "FloorHeatingTestRooms.h"

#include "hydraulics/emitters/FloorHeatingRound.h"
#include "hydraulics/network/NetworkTestProject.h"

#include "core/ItemKinds.h"
#include "devicedb/items/FloorHeatingDBItem.h"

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

} // namespace
