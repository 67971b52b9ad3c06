// A room's floor-heating field: its record inside the room stream in every
// room version, its outputs from its system (EN 1264-2 limits), the panel
// and pipe-length arithmetic and the room's field operations.

#include "RoomTestSupport.h"

#include "core/Exception.h"
#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "model/rooms/FloorHeatingField.h"
#include "model/rooms/Room.h"
#include "storage/DeviceDBStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// EN 1264-2 base characteristic: q = 8.92 (theta_Fm - theta_i)^1.1 W/m².
double BaseCharacteristic(double surfaceMinusRoom)
{
    // A surface 15 K above the room gives 8.92 x 15^1.1, about 175.4 W/m². The difference must not
    // be negative, since pow of a negative base with the exponent 1.1 is NaN.
    return 8.92 * std::pow(surfaceMinusRoom, 1.1);
}

// GoogleTest builds a new fixture for each test, so each starts with its own directory and device
// database, and a system stored by one test is not there for the next. A test that calculates a
// field must therefore call StoreSystem first.
class FloorHeatingFieldTest : public RoomTest {
protected:
    void SetUp() override
    {
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
    }

    // One covering of R 0.1 with a steep characteristic (q = 10 dT W/m²,
    // factor 1), distances 100, 150 and 200 mm; 5 W/m² less per step.
    void StoreSystem(const QString &name, bool cooling = false, bool wall = false)
    {
        // The name is the key: a field finds its system through Type, so both must carry the same
        // text.
        FloorHeatDBItem item(name, QStringLiteral("Padló"));
        for (qint16 d : {qint16(100), qint16(150), qint16(200)})
            item.Distances.push_back({d, QStringLiteral("EC%1").arg(d)});
        FloorHeatSurfaceType s;
        s.SurfaceName.SetText(QStringLiteral("hun"), QStringLiteral("Csempe"));
        s.HeatResist = 0.1f;
        // Entry k of the arrays below belongs to the k-th distance pushed above, so Count and the
        // number of distances must agree. The heating slopes come out as 10, 9.5 and 9 W/m² per K
        // for 100, 150 and 200 mm.
        s.Count = 3;
        for (size_t k = 0; k < 3; ++k) {
            s.LineSteep[k] = 10.0f - 0.5f * float(k);
            s.Exponent[k] = 1.0f;
            s.SurfaceTempFactor[k] = 1.0f;
            s.CoolingLineSteep[k] = 5.0f;
            s.CoolingExponent[k] = 1.0f;
            s.CoolingSurfaceTempFactor[k] = 1.0f;
        }
        item.Surfaces.push_back(s);
        // The cooling characteristic above is filled in either way. Only this flag makes it count,
        // and UsageAndMissingData relies on that to get a system without cooling.
        if (cooling)
            item.Flags |= FloorHeatDBItem::HasCoolingFlag;
        if (wall)
            item.Flags |= FloorHeatDBItem::WallHeatingFlag;
        item.TubeDMin = 14;
        item.TubeDMax = 20;
        item.Store(*Program().DeviceDatabase);
    }

    static FloorHeatingField Field(const QString &type)
    {
        // Covering, R and distance match what StoreSystem stores, so the field can be calculated
        // as it stands. Usage keeps its default of 1, with which only the heating side counts.
        // Tests change just the members they are about.
        FloorHeatingField f;
        f.Type = type;
        f.SurfaceName = QStringLiteral("Csempe");
        f.R = 0.1f;
        f.Distance = 100;
        f.A = 12.34f;
        f.Heating.ForwardTemperature = 45;
        f.Heating.BackwardTemperature = 35;
        f.Heating.OversideTemperature = 20;
        f.ZoneIndex = 0;
        f.FieldID = 0;
        return f;
    }

    QTemporaryDir dir;
};

// Two fields are compared through their written records, which covers every member the stream
// holds without a comparison operator.
QByteArray FieldBytes(const FloorHeatingField &f)
{
    MyMemoryStream s;
    f.WriteToStream(s);
    return s.Data();
}

// The record of an older room version is a prefix of the newest one. The test writes one full
// record, cuts it to the length each version should have and reads it back under that version
// number.
TEST_F(FloorHeatingFieldTest, RecordGroupsFollowTheRoomVersion)
{
    FloorHeatingField full = Field(QStringLiteral("Rendszer"));
    // The values from here on differ from the defaults expected further down (usage 1, limits 29
    // and 18, one panel), so a group that was skipped cannot pass for one that was read.
    full.Usage = 3;
    full.IsWallHeating = 1;
    full.HasHeatingCorrection = 1;
    full.HeatingCorrection = 12;
    full.Cooling.ForwardTemperature = 16;
    full.Cooling.BackwardTemperature = 19;
    full.TableSizex = 1.2f;
    full.TableSizey = 0.6f;
    full.HastfLimit = 1;
    full.Heating.tfLimit = 33;
    full.Cooling.tfLimit = 19;
    full.NumOfTables = 4;
    const QByteArray bytes = FieldBytes(full);
    // Group sizes: 1 holds two texts, 11 floats and 3 shorts.
    const int textBytes = 2 + 9 + 2 + 7; // "Rendszer" and "Csempe" with their zeros
    // The groups come to 20 + 44 + 6 = 70, then 38, 8, 10 and 2 bytes, 128 in all. The prefixes
    // read below are thus 70, 108, 116, 126 and 128 bytes long.
    const int group1 = textBytes + 11 * 4 + 3 * 2;
    const int group2 = 3 * 2 + 8 * 4;
    const int group3 = 2 * 4;
    const int group4 = 2 + 2 * 4;
    const int group5 = 2;
    ASSERT_EQ(bytes.size(), group1 + group2 + group3 + group4 + group5);

    struct Case {
        qint16 Version;
        int Bytes;
    };
    // The expected values switch at 54, 57, 60 and 62, where groups 2 to 5 come in. 53 stands for
    // the records before them, and the current class version must still read the whole record.
    for (const Case c : {Case{53, group1}, Case{54, group1 + group2}, Case{57, group1 + group2 + group3},
                         Case{60, group1 + group2 + group3 + group4},
                         Case{62, group1 + group2 + group3 + group4 + group5},
                         Case{Room::ClassVersion, int(bytes.size())}}) {
        MyMemoryStream in;
        // Only the prefix goes into the stream, so reading a group that the version lacks would
        // run past the end.
        in.Write(bytes.constData(), c.Bytes);
        in.SetPosition(0);
        FloorHeatingField read;
        ASSERT_TRUE(read.ReadFromStream(in, c.Version)) << c.Version;
        // Fields lie one after another in the room record, so a byte too many or too few here
        // would shift everything that follows.
        EXPECT_EQ(in.Position(), c.Bytes) << c.Version;
        EXPECT_EQ(read.Type, full.Type);
        EXPECT_EQ(read.A, full.A);
        // A group the version does not have must leave its members at the defaults of a new field.
        EXPECT_EQ(read.Usage, c.Version >= 54 ? 3 : 1) << c.Version;
        EXPECT_EQ(read.TableSizex, c.Version >= 57 ? 1.2f : 0.0f) << c.Version;
        EXPECT_EQ(read.HastfLimit, c.Version >= 60 ? 1 : 0) << c.Version;
        EXPECT_EQ(read.Heating.tfLimit, c.Version >= 60 ? 33.0f : 29.0f) << c.Version;
        EXPECT_EQ(read.Cooling.tfLimit, c.Version >= 60 ? 19.0f : 18.0f) << c.Version;
        EXPECT_EQ(read.NumOfTables, c.Version >= 62 ? 4 : 1) << c.Version;
        // Only from 62 on are all groups read. A field from an older record would be written with
        // defaults in the missing groups and could not match.
        if (c.Version >= 62) {
            EXPECT_EQ(FieldBytes(read), bytes);
        }
    }
}

TEST_F(FloorHeatingFieldTest, FieldsRoundTripInsideTheRoomRecord)
{
    Room room;
    room.SetName(QStringLiteral("Nappali"));
    room.Fields.push_back(Field(QStringLiteral("Rendszer")));
    // The second field differs in type, number and panel data, so reading it from the wrong
    // position or mixing it up with the first would show.
    FloorHeatingField panel = Field(QStringLiteral("Panel"));
    panel.FieldID = 1;
    panel.TableSizex = 1.2f;
    panel.TableSizey = 0.6f;
    panel.NumOfTables = 10;
    panel.Usage = 3;
    room.Fields.push_back(panel);
    room.NextFieldID = 2;
    MyMemoryStream s;
    ASSERT_TRUE(room.Save(s, false));
    s.SetPosition(0);
    Room read;
    ASSERT_TRUE(read.Load(s, Room::ClassVersion));
    ASSERT_EQ(read.Fields.size(), 2u);
    EXPECT_EQ(FieldBytes(read.Fields[0]), FieldBytes(room.Fields[0]));
    EXPECT_EQ(FieldBytes(read.Fields[1]), FieldBytes(room.Fields[1]));
    EXPECT_EQ(read.NextFieldID, 2);
}

TEST_F(FloorHeatingFieldTest, PipeLengthAndOutputsOfAFloorField)
{
    StoreSystem(QStringLiteral("Rendszer"));
    FloorHeatingField f = Field(QStringLiteral("Rendszer"));
    // The first argument is the room temperature for heating, the second the one for cooling. The
    // call fills in the pipe length as well as the outputs of both modes.
    f.CheckType(20, 26);
    // 12.34 m² at 100 mm: floor(1234 + 0.5) x 0.1 m.
    EXPECT_NEAR(f.Length, 123.4f, 1e-4);
    // Log-mean difference of 45/35 over 20 °C: 10 / ln(25/15).
    const double dT = 10 / std::log(25.0 / 15.0);
    // Specific outputs are given to 0.1 W/m².
    EXPECT_NEAR(f.Heating.q, 10 * dT, 0.05);
    // Power is in whole watts and follows from the rounded specific output: 19.58 K gives q =
    // 195.8, and 12.34 x 195.8 = 2416.2 becomes 2416 W.
    EXPECT_EQ(f.Heating.Power, std::floor(12.34 * f.Heating.q + 0.5));
    // The surface temperature belongs to q by the base characteristic.
    EXPECT_NEAR(BaseCharacteristic(f.Heating.SurfaceTemperature - 20), f.Heating.q, 0.1);
    // No cooling data: nothing in cooling.
    EXPECT_EQ(f.Cooling.Power, 0);
}

TEST_F(FloorHeatingFieldTest, SurfaceLimitsOfEN1264)
{
    StoreSystem(QStringLiteral("Rendszer"));
    struct Case {
        qint16 Zone;
        float Limit;
    };
    // Occupied zone 29 °C (theta_i + 9 at 20 °C), edge zone 35 °C.
    for (const Case c : {Case{0, 29.0f}, Case{1, 35.0f}}) {
        FloorHeatingField f = Field(QStringLiteral("Rendszer"));
        // 60/50 over 20 °C is a log-mean difference of 34.8 K, or about 348 W/m² without a limit.
        // That is far above the 100 and 175 W/m² the two limits allow, so the limit decides the
        // result in both cases.
        f.Heating.ForwardTemperature = 60;
        f.Heating.BackwardTemperature = 50;
        f.ZoneIndex = c.Zone;
        // The limit cuts the output only when this is set. PipeLengthAndOutputsOfAFloorField
        // leaves it off and gets 195.8 W/m², although tfLimit has its default of 29 °C there too.
        f.HastfLimit = 1;
        f.Heating.tfLimit = c.Limit;
        f.CheckType(20, 26);
        EXPECT_NEAR(f.Heating.q, BaseCharacteristic(c.Limit - 20), 0.1) << c.Zone;
        EXPECT_NEAR(f.Heating.SurfaceTemperature, c.Limit, 0.01) << c.Zone;
        // The limit itself is still allowed; only a temperature above it fails.
        EXPECT_TRUE(f.CheckSurfaceTemperature(c.Limit));
        EXPECT_FALSE(f.CheckSurfaceTemperature(c.Limit + 0.01f));
    }
    // theta_i + 9 at 20 °C gives the well-known 100 W/m².
    EXPECT_NEAR(BaseCharacteristic(9), 100.0, 0.05);
    // The floor limits do not hold for a wall, so even 60 °C passes.
    FloorHeatingField wall = Field(QStringLiteral("Rendszer"));
    wall.IsWallHeating = 1;
    EXPECT_TRUE(wall.CheckSurfaceTemperature(60));
}

TEST_F(FloorHeatingFieldTest, UsageAndMissingData)
{
    StoreSystem(QStringLiteral("Rendszer"));
    FloorHeatingField none = Field(QStringLiteral("Rendszer"));
    // With usage 0 neither mode is calculated, but the pipe length still is, as it depends only on
    // area and distance.
    none.Usage = 0;
    none.CheckType(20, 26);
    EXPECT_EQ(none.Heating.Power, 0);
    EXPECT_EQ(none.Heating.q, 0);
    EXPECT_NEAR(none.Length, 123.4f, 1e-4);

    FloorHeatingField cooling = Field(QStringLiteral("Rendszer"));
    cooling.Usage = 2;
    // 16/19 °C lies well below the 26 °C room, so the zero output below comes from the missing
    // cooling flag and not from the temperatures.
    cooling.Cooling.ForwardTemperature = 16;
    cooling.Cooling.BackwardTemperature = 19;
    cooling.CheckType(20, 26);
    EXPECT_EQ(cooling.Cooling.Power, 0); // the system has no cooling data

    FloorHeatingField unknown = Field(QStringLiteral("Nincs"));
    EXPECT_THROW(unknown.CheckType(20, 26), Exception);
    FloorHeatingField distance = Field(QStringLiteral("Rendszer"));
    // 125 mm lies between two stored distances. It is refused, not interpolated.
    distance.Distance = 125;
    EXPECT_THROW(distance.CheckType(20, 26), Exception);
    // Only the calculation throws for an unknown system. These two queries answer false and an
    // empty text.
    EXPECT_FALSE(unknown.IsElectric());
    EXPECT_TRUE(unknown.GetEstimateCode().isEmpty());
    EXPECT_EQ(Field(QStringLiteral("Rendszer")).GetEstimateCode(), QStringLiteral("EC100"));
}

TEST_F(FloorHeatingFieldTest, DistanceStepsStopAtTheEnds)
{
    StoreSystem(QStringLiteral("Rendszer"));
    FloorHeatingField f = Field(QStringLiteral("Rendszer"));
    // IncreaseDistance moves to the next closer pipe spacing and DecreaseDistance to the next
    // wider one. At either end the call throws and the distance stays as it was.
    EXPECT_THROW(f.IncreaseDistance(20, 26), Exception);
    EXPECT_EQ(f.Distance, 100);
    f.DecreaseDistance(20, 26);
    EXPECT_EQ(f.Distance, 150);
    // 12.34 m² at 150 mm: floor(822.67 + 0.5) = 823 steps of 0.1 m, so 82.3 m. The step has
    // recalculated the length.
    EXPECT_NEAR(f.Length, std::floor(12.34 * 10000 / 150 + 0.5) * 0.1, 1e-4);
    f.DecreaseDistance(20, 26);
    EXPECT_THROW(f.DecreaseDistance(20, 26), Exception);
    EXPECT_EQ(f.Distance, 200);
}

TEST_F(FloorHeatingFieldTest, PanelsOfAField)
{
    FloorHeatingField f;
    f.TableSizex = 1.2f;
    f.TableSizey = 0.6f;
    f.SetArea(7.3f);
    // floor(7.3 / 0.72 + 0.1) = floor(10.1389 + 0.1)
    EXPECT_EQ(f.NumOfTables, 10);
    // Set directly, without SetArea, so the panel count stays at 10. The free count below comes
    // from A less UsedArea.
    f.A = 7.2f;
    // 7.2 - 2.88 = 4.32 is exactly six panels of 0.72 m². The extra 0.001 keeps a float result
    // just under 6 from being cut to 5.
    f.UsedArea = 2.88f;
    // floor(4.321 / 0.72)
    EXPECT_EQ(f.GetFreeTableCount(), 6);
    EXPECT_EQ(f.GetTableSizeText(), QStringLiteral("1200x600"));
    EXPECT_TRUE(FloorHeatingField().GetTableSizeText().isEmpty());
}

TEST_F(FloorHeatingFieldTest, ListCells)
{
    TListHeaderFormatCol surface;
    surface.ID = 12;
    FloorHeatingField f;
    // The limit for the red mark comes from the zone, 35 °C at the edge. HastfLimit is not set
    // here, and tfLimit still has its default of 29.
    f.ZoneIndex = 1;
    f.Heating.SurfaceTemperature = 35.0f;
    EXPECT_FALSE(f.GetColumnText(surface).startsWith(QStringLiteral("\\red")));
    f.Heating.SurfaceTemperature = 35.01f;
    EXPECT_TRUE(f.GetColumnText(surface).startsWith(QStringLiteral("\\red")));
    // The plain text must come without the colour mark even while the value is over the limit.
    QString plain;
    ASSERT_TRUE(f.GetPlainColumnText(surface, plain));
    EXPECT_FALSE(plain.contains(QStringLiteral("red")));
    f.IsWallHeating = 1;
    EXPECT_FALSE(f.GetColumnText(surface).startsWith(QStringLiteral("\\red")));

    TListHeaderFormatCol panels;
    panels.ID = 25;
    FloorHeatingField p;
    p.TableSizex = 1.2f;
    p.TableSizey = 0.6f;
    p.NumOfTables = 1;
    EXPECT_EQ(p.GetColumnText(panels), QStringLiteral("1200x600"));
    // The count is put in front of the size only when there is more than one panel.
    p.NumOfTables = 4;
    EXPECT_TRUE(p.GetColumnText(panels).startsWith(QStringLiteral("4 ")));
    EXPECT_TRUE(p.GetColumnText(panels).endsWith(QStringLiteral("1200x600")));
    TListHeaderFormatCol number;
    number.ID = 23;
    number.Kind = 1;
    // FieldID counts from 0, while the list shows numbers from 1.
    p.FieldID = 2;
    EXPECT_EQ(p.GetColumnText(number), QStringLiteral("3"));
}

TEST_F(FloorHeatingFieldTest, TemperatureDifferencesOfUsedModes)
{
    FloorHeatingField f = Field(QStringLiteral("Rendszer"));
    // A difference of 0.04 K counts as equal, one of 0.1 K does not.
    EXPECT_FALSE(f.TemperaturesDiffer(45.04f, 34.96f, 0, 0));
    EXPECT_TRUE(f.TemperaturesDiffer(45.1f, 35, 0, 0));
    // Cooling is not used: its temperatures do not count.
    EXPECT_FALSE(f.TemperaturesDiffer(45, 35, 99, 99));
}

TEST_F(FloorHeatingFieldTest, SplittingAFieldOfTheRoom)
{
    StoreSystem(QStringLiteral("Rendszer"));
    Room room;
    FloorHeatingField f = Field(QStringLiteral("Rendszer"));
    f.A = 10;
    room.Fields.push_back(f);
    // Deliberately not the number of fields, so the test shows that a new field takes its number
    // from here.
    room.NextFieldID = 5;

    // 10 m² off an unused 10 m² field: nothing to split.
    EXPECT_EQ(ResizeFloorHeatingField(room, 0, 10, false, nullptr, nullptr), 0);
    EXPECT_EQ(room.Fields.size(), 1u);

    // The result is the number of the field that was split off. When nothing is split, the number
    // passed in comes back, which is why the calls that change nothing return 0 for field 0.
    EXPECT_EQ(ResizeFloorHeatingField(room, 0, 3, false, nullptr, nullptr), 5);
    ASSERT_EQ(room.Fields.size(), 2u);
    EXPECT_FLOAT_EQ(room.Fields[0].A, 7);
    EXPECT_FLOAT_EQ(room.Fields[1].A, 3);
    EXPECT_EQ(room.Fields[1].FieldID, 5);
    EXPECT_EQ(room.NextFieldID, 6);
    // Recalculated: the split field's output follows its area.
    EXPECT_EQ(room.Fields[1].Heating.Power, std::floor(3 * double(room.Fields[1].Heating.q) + 0.5));

    // A field in circuits would be left with no area: refused and said.
    room.Fields[0].UsedArea = 2;
    // The return value alone cannot tell a refusal from a call with nothing to split; the text
    // does. Both taking all 7 m² and asking for 9 m² are refused, and the room stays unchanged.
    QString refusal;
    EXPECT_EQ(ResizeFloorHeatingField(room, 0, 7, false, nullptr, nullptr, &refusal), 0);
    EXPECT_FALSE(refusal.isEmpty());
    EXPECT_EQ(room.Fields.size(), 2u);
    EXPECT_FLOAT_EQ(room.Fields[0].A, 7);
    refusal.clear();
    EXPECT_EQ(ResizeFloorHeatingField(room, 0, 9, false, nullptr, nullptr, &refusal), 0);
    EXPECT_FALSE(refusal.isEmpty());

    // Unknown numbers change nothing.
    EXPECT_EQ(ResizeFloorHeatingField(room, 42, 1, false, nullptr, nullptr), 42);
    EXPECT_EQ(FindFloorHeatingField(room, 42), nullptr);
}

TEST_F(FloorHeatingFieldTest, FieldTemperaturesAndAreaFromACircuit)
{
    StoreSystem(QStringLiteral("Rendszer"));
    Room room;
    room.Fields.push_back(Field(QStringLiteral("Rendszer")));
    FloorHeatingField &f = room.Fields[0];
    // The given temperatures are averaged with those of the field, so passing its own 45/35
    // changes nothing.
    ASSERT_TRUE(SetFloorHeatingFieldData(room, 0, 45, 35, f.Cooling.ForwardTemperature,
                                         f.Cooling.BackwardTemperature, nullptr, nullptr));
    EXPECT_EQ(room.Fields[0].Heating.ForwardTemperature, 45);
    EXPECT_EQ(room.Fields[0].Heating.BackwardTemperature, 35);
    // (45 + 41) / 2 = 43 and (35 + 31) / 2 = 33.
    ASSERT_TRUE(SetFloorHeatingFieldData(room, 0, 41, 31, 0, 0, nullptr, nullptr));
    EXPECT_EQ(room.Fields[0].Heating.ForwardTemperature, 43);
    EXPECT_EQ(room.Fields[0].Heating.BackwardTemperature, 33);
    EXPECT_FALSE(SetFloorHeatingFieldData(room, 7, 41, 31, 0, 0, nullptr, nullptr));

    // The area is added, 12.34 + 0.66 = 13 m², and the field recalculated: 13 m² at 100 mm takes
    // 130 m of pipe.
    ASSERT_TRUE(AddFloorHeatingFieldArea(room, 0, 0.66, nullptr, nullptr));
    EXPECT_NEAR(room.Fields[0].A, 13.0, 1e-5);
    EXPECT_NEAR(room.Fields[0].Length, 130.0, 1e-4);
}

} // namespace
