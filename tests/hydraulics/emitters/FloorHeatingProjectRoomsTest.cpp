// A floor-heating circuit working on the rooms of a project: the room
// provides the circuit's part of its field by splitting it, takes the
// circuit's temperatures and is stored; the room registers its fields and
// sums with the consistency checker.

#include "hydraulics/emitters/FloorHeatingRooms.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "hydraulics/network/NetworkTestProject.h"

#include "core/ItemKinds.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomItemCalculate.h"

#include <cmath>

using namespace networktest;

namespace {

class FloorHeatingProjectRoomsTest : public NetworkProjectFixture {
protected:
    void SetUp() override
    {
        NetworkProjectFixture::SetUp();
        RegisterFloorHeatingRounds();
        previous = SetFloorHeatingRooms(&rooms);
        // q = 4 dT W/m² on one covering, pipe distances 100 and 150 mm.
        FloorHeatDBItem item(QStringLiteral("Padló"), QStringLiteral("Padló"));
        item.Distances.push_back({100, QString()});
        item.Distances.push_back({150, QString()});
        FloorHeatSurfaceType s;
        s.HeatResist = 0.05f;
        s.Count = 2;
        for (size_t k = 0; k < 2; ++k) {
            s.LineSteep[k] = 4;
            s.Exponent[k] = 1;
            s.SurfaceTempFactor[k] = 1;
        }
        item.Surfaces.push_back(s);
        item.TubeDMin = 15;
        item.TubeDMax = 20;
        item.Store(*Program().DeviceDatabase);
    }
    void TearDown() override { SetFloorHeatingRooms(previous); }

    Room StoredRoom(const QString &name)
    {
        Room room(&options);
        EXPECT_TRUE(project.FindItem(ItemCode::Room, NoID, name));
        room.SetNameAndID(project.CurrentItemName(), project.CurrentItemID());
        room.LoadFromRecord(project);
        return room;
    }

    ProjectFloorHeatingRooms rooms{[this] { return &project; }, [this] { return &options; }};
    FloorHeatingRoomSource *previous = nullptr;
};

TEST_F(FloorHeatingProjectRoomsTest, TheRoomSplitsItsFieldAndFollowsTheCircuit)
{
    Room room(&options);
    FloorHeatingField f;
    f.Type = QStringLiteral("Padló");
    f.SurfaceName = QStringLiteral("Csempe");
    f.R = 0.05f;
    f.Distance = 100;
    f.A = 10;
    f.FieldID = 0;
    f.Heating.ForwardTemperature = 40;
    f.Heating.BackwardTemperature = 32;
    room.Fields.push_back(f);
    room.NextFieldID = 1;
    room.Calculate(&options);
    Store(ItemCode::Room, QStringLiteral("Fürdő"), room);
    const qint32 roomID = room.GetID();

    FloorHeatingRound round(&options);
    round.SetName(QStringLiteral("K1"));
    round.Hydraulic.Modes[0].Medium = TestWater(45, 35);
    FloorHeatingRoundField part;
    part.RoomID = roomID;
    part.FieldID = 0;
    part.Area = 4;
    round.Fields = {part};

    // The circuit runs first (its fields get its temperatures), then the
    // rooms are brought in line with it.
    ASSERT_TRUE(round.Calculate(context));
    project.BeginSession(QStringLiteral("sync"));
    ASSERT_TRUE(round.SyncWithRooms(context));
    project.EndSession();
    EXPECT_TRUE(round.LastIterationConverged);
    // The circuit's 4 m² became a field of their own with the next number.
    EXPECT_EQ(round.Fields[0].FieldID, 1);
    const Room stored = StoredRoom(QStringLiteral("Fürdő"));
    ASSERT_EQ(stored.Fields.size(), 2u);
    EXPECT_FLOAT_EQ(stored.Fields[0].A, 6);
    EXPECT_FLOAT_EQ(stored.Fields[1].A, 4);
    EXPECT_EQ(stored.NextFieldID, 2);
    // The stored field runs at the circuit's temperatures, and the circuit
    // carries its output.
    const FloorHeatingField &split = stored.Fields[1];
    EXPECT_NEAR(split.Heating.ForwardTemperature, 45, 0.05);
    EXPECT_NEAR(split.Heating.BackwardTemperature, 35, 0.05);
    const double q = 4 * 10 / std::log(25.0 / 15.0);
    EXPECT_NEAR(split.Heating.Power, std::floor(4 * q + 0.5), 1.5);
    EXPECT_FLOAT_EQ(round.Hydraulic.Modes[0].Power, split.Heating.Power);
}

class RecordingChecker : public CheckerRegistry {
public:
    struct Field {
        qint32 Room;
        qint16 Number;
        float Area;
    };
    std::vector<Field> Fields;
    std::map<int, float> Powers;
    float Load = 0;
    void AddRoomSum(qint32, qint32, const QString &, const QString &, float, float heatLoad, const QString &) override
    {
        Load = heatLoad;
    }
    void AddRoomPower(qint32, int index, float value) override { Powers[index] += value; }
    void AddRoomField(qint32 roomID, qint32, const QString &, const QString &, qint16 fieldNumber, float area) override
    {
        Fields.push_back({roomID, fieldNumber, area});
    }
    void AddRoundField(qint32, qint32, qint32, const QString &, const QString &, qint16, float) override {}
    void AddOneTubeRadiator(qint32, qint32, qint32, const QString &, const QString &, float, float) override {}
    void AddBoundaryGap(qint32, qint32, const QString &, const QString &, const QString &) override {}
};

TEST_F(FloorHeatingProjectRoomsTest, RoomsAndCircuitsRegisterWithTheChecker)
{
    Room room(&options);
    room.SetNameAndID(QStringLiteral("Nappali"), 7);
    room.Heating.Power = 1500;
    FloorHeatingField a;
    a.Type = QStringLiteral("Padló");
    a.FieldID = 0;
    a.A = 12;
    a.Heating.Power = 900;
    FloorHeatingField b = a;
    b.FieldID = 3;
    b.A = 5;
    b.Usage = 2;
    room.Fields = {a, b};
    RecordingChecker checker;
    room.RegisterSums(checker, QString());
    room.RegisterFloorHeatingFields(checker, QString());
    EXPECT_FLOAT_EQ(checker.Load, 1500);
    // Only the heating field counts in the heating slot.
    EXPECT_FLOAT_EQ(checker.Powers[3], 900);
    ASSERT_EQ(checker.Fields.size(), 2u);
    EXPECT_EQ(checker.Fields[1].Number, 3);
    EXPECT_FLOAT_EQ(checker.Fields[1].Area, 5);
    CheckerRoom &asChecker = room;
    EXPECT_NE(asChecker.FindFloorHeatingField(3), nullptr);
    EXPECT_EQ(asChecker.FindFloorHeatingField(4), nullptr);
}

} // namespace
