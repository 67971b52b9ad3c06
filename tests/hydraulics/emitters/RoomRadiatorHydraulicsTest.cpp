// A room's radiators in the hydraulic bulk changes, the paste of settings,
// the bill of materials and the adaptation wizard's write-back, through the
// hydraulic data the emitters give them.

#include "EmitterTestSupport.h"

#include "core/StringOptions.h"
#include "hydraulics/emitters/HydraulicTypes.h"
#include "hydraulics/emitters/Radiator.h"
#include "model/rooms/Room.h"
#include "model/usedmaterial/UsedMaterial.h"
#include "storage/ProjektOptions.h"

#include <cmath>

using namespace emittertest;

namespace {

class RoomRadiatorHydraulicsTest : public EmitterFixture {
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        RadiatorDBItem family = MakeRadiatorFamily(50, true, 1.3f);
        Store(family);
        Program().ProjektOptions = &options;
    }
    // A radiator "name" of the family at 90/70 °C with a user-defined medium
    // of 4180 J/(kg K).
    static Radiator MakeRadiator(const QString &name, const QString &type)
    {
        Radiator r;
        r.Name = name;
        r.SetData(QStringLiteral("Teszt"), type, 1.0f, 0, 90, 70, 0, 0, 0);
        TMedium &m = r.GetHydraulic().Modes[0].Medium;
        m.MediumType.clear();
        m.SpecificHeat = 4180;
        return r;
    }
    // A heated room at 20 °C with two radiators whose output is still 0:
    // only the room's calculation gives them their catalogue output.
    static Room MakeRoom()
    {
        Room room;
        room.SetNameAndID(QStringLiteral("Nappali"), 9);
        room.Heating.Temp = 20;
        room.Radiators = {MakeRadiator(QStringLiteral("R1"), QStringLiteral("S1")),
                          MakeRadiator(QStringLiteral("R2"), QStringLiteral("S1"))};
        return room;
    }
    TProjektOptions options;
};

} // namespace

TEST_F(RoomRadiatorHydraulicsTest, TheTypeChangeReplacesRadiatorSizesAndRecalculatesTheRoom)
{
    Room room = MakeRoom();
    HydraulicTypeMapping mapping;
    EXPECT_FALSE(room.ChangeHydraulics(mapping, 1, 0));
    // Both radiators report the same family and size: one rule.
    ASSERT_EQ(mapping.Rules.size(), 1u);
    EXPECT_TRUE(mapping.Rules[0].Matches(ChangeHydraulicsItem::RadiatorSize, QStringLiteral("Teszt"),
                                         QStringLiteral("S1")));
    mapping.Rules[0].NewType = QStringLiteral("Teszt");
    mapping.Rules[0].NewSubType = QStringLiteral("S2");
    mapping.BuildLookupTable();

    ASSERT_TRUE(room.ChangeHydraulics(mapping, 1, 1));
    // EN 442 at 90/70/20: 1000 W x (59.44 / 50)^1.3 = 1252 W for each new
    // size, which the room's calculation gave them.
    for (const Radiator &r : room.Radiators) {
        EXPECT_EQ(r.Type, QStringLiteral("S2"));
        EXPECT_NEAR(r.GetPower(), 1252, 0.5);
    }
    EXPECT_NEAR(room.GetRadiatorsPower(), 2504, 1);
    // Nothing left to replace.
    EXPECT_FALSE(room.ChangeHydraulics(mapping, 1, 1));
}

TEST_F(RoomRadiatorHydraulicsTest, PipeSizesAreFixedAndFreedAndOnlyAChangeRecalculates)
{
    Room room = MakeRoom();
    // Radiators without a pipe type have no size to fix.
    EXPECT_FALSE(room.FixTubeSizes(false));
    EXPECT_FLOAT_EQ(room.Radiators[0].GetPower(), 0);

    TubeData &tube = room.Radiators[0].GetHydraulic().Tube;
    tube.Type = QStringLiteral("Cső");
    tube.RecommendedSize = QStringLiteral("DN15");
    EXPECT_TRUE(room.FixTubeSizes(false));
    EXPECT_EQ(room.Radiators[0].GetHydraulic().Tube.Size, QStringLiteral("DN15"));
    // 500 W x (59.44 / 50)^1.3 at 90/70/20.
    EXPECT_NEAR(room.Radiators[0].GetPower(), 626, 0.5);
    EXPECT_FALSE(room.FixTubeSizes(false));

    EXPECT_TRUE(room.FixTubeSizes(true));
    EXPECT_TRUE(room.Radiators[0].GetHydraulic().Tube.Size.isEmpty());
    EXPECT_FALSE(room.FixTubeSizes(true));
}

TEST_F(RoomRadiatorHydraulicsTest, ValvePositionsOfASeasonAreFixedAndFreed)
{
    Room room = MakeRoom();
    THydraulic &h = room.Radiators[1].GetHydraulic();
    h.Valve[0].Type = QStringLiteral("Szelep");
    h.Valve[0].Mode = 0;
    h.Modes[0].Active = 1;
    h.Modes[0].ValvePosition[0] = QStringLiteral("3.5");

    // The cooling season's positions: the radiators are not active there.
    EXPECT_FALSE(room.FixValvePositions(true, 1));
    EXPECT_TRUE(room.FixValvePositions(true, 0));
    EXPECT_EQ(room.Radiators[1].GetHydraulic().Valve[0].Mode, 6);
    EXPECT_EQ(room.Radiators[1].GetHydraulic().Valve[0].PositionName, QStringLiteral("3.5"));
    EXPECT_TRUE(room.FixValvePositions(false, 0));
    EXPECT_EQ(room.Radiators[1].GetHydraulic().Valve[0].Mode, 0);
}

TEST_F(RoomRadiatorHydraulicsTest, ConnectionsComeFromTheSourcesRadiatorOfTheSameName)
{
    Room room = MakeRoom();
    Room source = MakeRoom();
    source.Radiators[1].GetHydraulic().SetConnectionPointName(0, QStringLiteral("E2"));
    source.Radiators[1].GetHydraulic().SetConnectionPointName(1, QStringLiteral("V2"));
    source.Radiators[0].Name = QStringLiteral("R9");
    source.Radiators[0].GetHydraulic().SetConnectionPointName(0, QStringLiteral("E9"));

    EXPECT_TRUE(room.CopySettings(source, TStringOptionsClass(QStringLiteral("Other"), QStringLiteral(","))));
    EXPECT_TRUE(room.Radiators[1].GetHydraulic().ConnectionPointName(0).isEmpty());

    EXPECT_TRUE(
        room.CopySettings(source, TStringOptionsClass(QStringLiteral("SetRadiatorConnections"), QStringLiteral(","))));
    EXPECT_EQ(room.Radiators[1].GetHydraulic().ConnectionPointName(0), QStringLiteral("E2"));
    EXPECT_EQ(room.Radiators[1].GetHydraulic().ConnectionPointName(1), QStringLiteral("V2"));
    // R1 has no namesake in the source.
    EXPECT_TRUE(room.Radiators[0].GetHydraulic().ConnectionPointName(0).isEmpty());
}

TEST_F(RoomRadiatorHydraulicsTest, TheBillOfMaterialsListsEachRadiator)
{
    Room room = MakeRoom();
    room.Radiators[1].Type = QStringLiteral("S3");
    TUsedMaterial list;
    room.CollectUsedMaterials(list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(0).Type, 1);
    EXPECT_EQ(list.GetItem(0).Name, QStringLiteral("S1"));
    EXPECT_EQ(list.GetItem(0).CatalogueName, QStringLiteral("Teszt"));
    EXPECT_EQ(list.GetItem(0).EstimateCode, QStringLiteral("E-S1"));
    EXPECT_EQ(list.GetItem(1).Name, QStringLiteral("S3"));
    EXPECT_FLOAT_EQ(list.GetItem(1).Quantity, 1);
}

TEST_F(RoomRadiatorHydraulicsTest, AnAdaptedRadiatorTakesItsNewTemperatures)
{
    Room room = MakeRoom();
    EXPECT_EQ(room.ApplyRadiatorAdaptation({QStringLiteral("R2"), 70, 60}), 1);
    const TMedium &m = room.Radiators[1].GetHydraulic().Modes[0].Medium;
    EXPECT_FLOAT_EQ(m.ForwardTemperature, 70);
    EXPECT_FLOAT_EQ(m.BackwardTemperature, 60);
    EXPECT_FLOAT_EQ(room.Radiators[0].GetHydraulic().Modes[0].Medium.BackwardTemperature, 70);
}
