// The certification calculation of a unit over a small building made by
// hand: its calculation zones, the systems attached to them, the failures it
// reports, the requirement values, and the structure summary rows.

#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/certificate/ETZone.h"
#include "energy/certificate/EnergyClass.h"
#include "energy/certificate/UnitRenovation.h"

#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "energy/systems/AiringEnergyItem.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/CoolingEnergyItem.h"
#include "energy/systems/EnergySourceTypes.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "energy/systems/LightingEnergyItem.h"
#include "energy/zones/ZoneRecords.h"
#include "model/buildings/Building.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Constant temperatures: outdoor te every month, annual mean ta.
class UnitFakeClimate : public TZoneClimate {
public:
    float Outdoor = 0;
    float Annual = 10;
    std::optional<float> MonthlyOutdoorTemperature(int) const override { return Outdoor; }
    std::optional<float> AnnualMeanTemperature() const override { return Annual; }
    std::optional<float> MonthlyNightTemperature(int) const override { return Outdoor; }
    bool UseIntervalFactors(float, int, int, std::array<float, 12> &) const override { return false; }
};

TTermicZone UnitZoneOf(qint16 type, const RoomSet &rooms)
{
    TTermicZone zone(type);
    zone.HeatMassType = 3; // 280 kJ/m2K
    if (!rooms.isEmpty() || type == TTermicZone::CooledArea) {
        zone.UseZones = TZoneAreaClass::LinkedRooms;
        for (qint32 id : rooms)
            zone.SetRoomLink(id, true, 0);
    }
    return zone;
}

// A building (ID 7) of rooms 1, 2 and 3 of 20, 30 and 10 m2 (2.5 m high),
// all in one usage zone (residential when asked), every room heated; the
// cooled rooms and the rooms of the heat-balance zone proper as given.
struct UnitBuilding {
    TProjektOptions options;
    ProjectContext context{nullptr, &options, nullptr};
    Building b;
    UnitFakeClimate climate;

    UnitBuilding(bool residential, const RoomSet &cooled, const RoomSet &balanced)
    {
        b.SetNameAndID(QStringLiteral("Ház"), 7);
        TZoneType use;
        use.Type = residential ? QStringLiteral("Lakóépület egésze") : QStringLiteral("Iroda");
        use.Flags = TStdZoneType::AirChangeGiven | (residential ? TStdZoneType::FixedType : 0);
        use.DailyUseTime = 24;
        use.DayInYear = 365;
        use.HeatingTemp = 20;
        use.CoolingTemp = 26;
        use.AirChangeFactor = 0.5f;
        use.InternalHeatGain = 5;
        use.Illumination = 100;
        b.ZoneTypes.append(std::make_unique<TZoneTypeHandle>(use));
        b.ThermicZones.append(std::make_unique<TThermicZoneHandle>(UnitZoneOf(TTermicZone::HeatedArea, {})));
        b.ThermicZones.append(std::make_unique<TThermicZoneHandle>(UnitZoneOf(TTermicZone::CooledArea, cooled)));
        b.ThermicZones.append(std::make_unique<TThermicZoneHandle>(UnitZoneOf(TTermicZone::HeatBalanceZone, balanced)));
        AddRoom(1, 20);
        AddRoom(2, 30);
        AddRoom(3, 10);
    }
    void AddRoom(qint32 id, float area)
    {
        EPBD2023RoomItem item(id, 7, QStringLiteral("R%1").arg(id), -1, QString(), area, area * 2.5f, 20, 26, QString());
        item.ExternalArea = area * 2;
        for (EPBD2023RoomItemResult &r : item.Results) {
            r.Transmission[0] = {area * 0.5f, 0, area * 0.2f};
            r.Transmission[1] = r.Transmission[0];
        }
        b.EPBD2023RoomItems.push_back(item);
    }
    // A gas boiler of the 2023 rules (performance factor ck) for the rooms
    // given, or the whole building; its distribution, storage and
    // circulation typed as 0 and its regulation factor typed as 1, so that
    // its dialog would confirm it.
    THeatingEnergyItem &AddBoiler(const RoomSet &rooms, float ck = 1.0f)
    {
        auto item = std::make_unique<THeatingEnergyItem>(context);
        item->Name = QStringLiteral("Kazán");
        item->Mode = 1;
        item->UserFlags = THeatingEnergyItem::UserQfv | THeatingEnergyItem::UserQft | THeatingEnergyItem::UserEfsz;
        item->SystemType = 4;
        item->RegValue = 1;
        TStokerItem boiler;
        boiler.Type = 1;
        boiler.Share = 1;
        boiler.EnergySourceType = EnergySource::Gas;
        boiler.UserDefined = 1;
        boiler.Ck = ck;
        item->Stokers.append(boiler);
        if (!rooms.isEmpty()) {
            item->UseZones = TZoneAreaClass::LinkedRooms;
            for (qint32 id : rooms)
                item->SetRoomLink(id, true, 0);
        }
        THeatingEnergyItem &ref = *item;
        b.Systems[0].append(std::make_unique<EnergyBuildingSystem>(std::move(item), context));
        return ref;
    }
    TUnitCalcInputs Inputs() const
    {
        TUnitCalcInputs in;
        in.Options = &options;
        in.Climate = &climate;
        return in;
    }
};

class UnitCalculationTest : public ::testing::Test {
protected:
    UnitCalculationTest()
    {
        InstallBuildingZoneBridge();
        RegisterEnergySystemKinds();
    }
    ~UnitCalculationTest() override
    {
        BuildingSystemHooks() = {};
        BuildingColumnHooks() = {};
    }
    ScopedProgramState m_state;
};

struct ZoneShape {
    const char *Name;
    qint16 Kind;
    RoomSet Rooms;
    bool InHeatBalanceZone;
};

void ExpectZones(const QList<TCalcZone> &zones, const std::vector<ZoneShape> &expected)
{
    ASSERT_EQ(zones.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const TCalcZone &z = zones[qsizetype(i)];
        EXPECT_EQ(z.Name, QString::fromLatin1(expected[i].Name)) << i;
        EXPECT_EQ(z.Kind, expected[i].Kind) << i;
        EXPECT_EQ(z.Rooms, expected[i].Rooms) << i;
        EXPECT_EQ(z.ThermicZone != nullptr, expected[i].InHeatBalanceZone) << i;
    }
}

} // namespace

// Every room heated and in the heat-balance zone: one heated zone and one
// of kind 2 with the same rooms; a cooled room adds a cooled zone; a boiler
// of rooms 1 and 2 splits the heated zone, the served part after the rest.
TEST_F(UnitCalculationTest, TheRoomsAreCutIntoZonesByConditioningAndSystem)
{
    UnitBuilding plain(true, {}, {});
    TETZone unit;
    TZoneCalcContext context;
    std::vector<TUnitCalcProblem> problems;
    EXPECT_TRUE(unit.SetUpCalcZones(plain.b, 0, plain.Inputs(), context, &problems));
    EXPECT_TRUE(problems.empty());
    ExpectZones(unit.Variants[0].CalcZones, {{"F1", 0, {1, 2, 3}, true}, {"E1", 2, {1, 2, 3}, false}});
    // The kind-2 zone sums its rooms although no heat-balance zone holds it.
    EXPECT_FLOAT_EQ(unit.Variants[0].CalcZones[1].Results[0].ASum, 60);

    UnitBuilding cooled(true, {2}, {});
    THeatingEnergyItem &boiler = cooled.AddBoiler({1, 2});
    EXPECT_TRUE(unit.SetUpCalcZones(cooled.b, 0, cooled.Inputs(), context, &problems));
    EXPECT_TRUE(problems.empty());
    ExpectZones(unit.Variants[0].CalcZones, {{"F1", 0, {3}, true},
                                             {"F2", 0, {1, 2}, true},
                                             {"H1", 1, {2}, true},
                                             {"E1", 2, {1, 2, 3}, false}});
    EXPECT_EQ(unit.Variants[0].SystemIndices, std::vector<qint32>{0});
    const TCalcZone &served = unit.Variants[0].CalcZones[1];
    ASSERT_EQ(served.Systems.size(), 1);
    EXPECT_FLOAT_EQ(served.Systems[0].SystemArea, 50);
    EXPECT_FLOAT_EQ(served.Systems[0].PartArea, 50);
    EXPECT_FLOAT_EQ(served.Systems[0].PartVolume, 125);
    EXPECT_TRUE(unit.Variants[0].CalcZones[0].Systems.isEmpty());

    // The boiler's need is the served zone's season need per served area;
    // its reference need, the reference result's.
    ASSERT_GT(served.Results[0].SeasonQ, 0);
    EXPECT_NEAR(boiler.SpecificHeatingEnergy, served.Results[0].SeasonQ / 50, 1e-4);
    EXPECT_FLOAT_EQ(boiler.Area, 50);
    float reference = 0;
    ASSERT_TRUE(unit.GetRefValue(0, reference));
    EXPECT_NEAR(reference, served.Results[1].SeasonQ / 50, 1e-4);
    EXPECT_GT(unit.Variants[0].Consumption.GetTotal(0), 0);

    // A copy takes the zones and the consumption, not the attached systems
    // and the reference values.
    const TETZone copy = unit;
    EXPECT_EQ(copy.Variants[0].CalcZones.size(), 4);
    EXPECT_EQ(copy.Variants[0].CalcZones[1].Rooms, (RoomSet{1, 2}));
    EXPECT_EQ(copy.Variants[0].Consumption.GetTotal(0), unit.Variants[0].Consumption.GetTotal(0));
    EXPECT_TRUE(copy.Variants[0].SystemIndices.empty());
    EXPECT_TRUE(copy.RefValues.empty());
}

// A heated room outside every heat-balance zone cannot be balanced: the
// run reports that zone (variant, kind, rooms, reason) and the unit's other
// zones are still calculated; the kind-2 zone is no failure.
TEST_F(UnitCalculationTest, AHeatedZoneOutsideEveryHeatBalanceZoneIsReported)
{
    UnitBuilding ub(true, {}, {1, 2});
    TETZone unit;
    TZoneCalcContext context;
    std::vector<TUnitCalcProblem> problems;
    EXPECT_FALSE(unit.SetUpCalcZones(ub.b, 0, ub.Inputs(), context, &problems));
    ExpectZones(unit.Variants[0].CalcZones, {{"F1", 0, {3}, false}, {"F2", 0, {1, 2}, true}, {"E1", 2, {1, 2, 3}, false}});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Variant, 0);
    EXPECT_EQ(problems[0].Kind, 0);
    EXPECT_EQ(problems[0].Zone, QStringLiteral("F1"));
    EXPECT_EQ(problems[0].Rooms, RoomSet{3});
    EXPECT_EQ(problems[0].Why, TUnitCalcProblem::NoHeatBalanceZone);
    EXPECT_GT(unit.Variants[0].CalcZones[1].Results[0].SeasonQ, 0);

    // The full calculation reports it too and goes on with the variants.
    problems.clear();
    unit.Flags |= TETZone::GoodLevel;
    EXPECT_FALSE(unit.Calculate(ub.b, ub.Inputs(), context, &problems));
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[1].Variant, 1);
    EXPECT_EQ(unit.Variants[1].CalcZones.size(), 3);
}

// The requirement values: a dwelling has the fixed 95 and 25 and its ratio
// is E / (0.8 x 95); another use takes its reference systems' totals. The
// envelope indicators of the whole building follow from the heated zones.
TEST_F(UnitCalculationTest, TheRequirementValuesFollowTheUse)
{
    UnitBuilding dwelling(true, {}, {});
    dwelling.AddBoiler({});
    TETZone unit;
    unit.Flags = TETZone::TotalBuilding | TETZone::LimitLevel1;
    TZoneCalcContext context;
    ASSERT_TRUE(unit.Calculate(dwelling.b, dwelling.Inputs(), context));
    EXPECT_TRUE(unit.Flags & TETZone::ResidentialFlag);
    EXPECT_FLOAT_EQ(unit.PrimerEnergyLimit, 95);
    EXPECT_FLOAT_EQ(unit.CO2EmissionLimit, 25);
    const float e = unit.Variants[0].Consumption.GetTotal(0);
    ASSERT_GT(e, 0);
    EXPECT_FLOAT_EQ(unit.GetRequirementRatio(0, true), e / (0.8f * 95));
    // Envelope: surface 2 x 60 m2 over 150 m3.
    EXPECT_FLOAT_EQ(unit.AperV, 120.0f / 150);
    EXPECT_FLOAT_EQ(unit.SpecificLossLimit, SpecificLossLimitFor(0.8f, 1));
    EXPECT_GT(unit.SpecificLoss, 0);
    // Variants whose flags are off add nothing to the sum table.
    for (int column = 0; column < TEnergyConsumptionSumTable::Columns; ++column)
        EXPECT_EQ(unit.GetResultCell(1, 0, column), 0) << column;
    // The season need of the heated zones per area in cell 22.
    float airing = -1;
    EXPECT_NEAR(unit.GetResultCell(0, 0, 22), unit.GetHeatedSeasonSums(airing) / 60, 1e-4);
    EXPECT_EQ(airing, 0);

    // A cooled office, heated nowhere, lit by one lighting system whose
    // reference needs no missing table: the reference systems' totals are
    // its requirement. (A heated office needs a heating system, whose
    // reference boiler lacks its tables: below.)
    UnitBuilding lit(false, {1, 2, 3}, {});
    ThermicZoneAt(lit.b, 0)->UseZones = TZoneAreaClass::LinkedRooms; // linked to no room
    auto lighting = std::make_unique<TLightingEnergyItem>(lit.context);
    lighting->Name = QStringLiteral("Világítás");
    lighting->Mode = 1;
    lighting->tnappal = 2250; // h/a by day and by night, as typed
    lighting->tejjel = 250;
    lit.b.Systems[0].append(std::make_unique<EnergyBuildingSystem>(std::move(lighting), lit.context));
    TETZone office;
    ASSERT_TRUE(office.Calculate(lit.b, lit.Inputs(), context));
    EXPECT_FALSE(office.Flags & TETZone::ResidentialFlag);
    EXPECT_TRUE(office.Variants[0].RequirementGaps.empty());
    EXPECT_TRUE(office.Variants[0].IncompleteSystems.empty());
    EXPECT_TRUE(office.HasRequirement());
    EXPECT_FLOAT_EQ(office.PrimerEnergyLimit, office.Variants[0].RefConsumption.GetTotal(0));
    EXPECT_GT(office.PrimerEnergyLimit, 0);
    EXPECT_FLOAT_EQ(office.CO2EmissionLimit, office.Variants[0].RefConsumption.GetTotal(2));

    // An office heated by a boiler: the reference gas boiler needs loss
    // records no published source gives, so the sum of the reference
    // systems would lack its part. No requirement and no class.
    UnitBuilding heated(false, {}, {});
    heated.AddBoiler({});
    TETZone other;
    ASSERT_TRUE(other.Calculate(heated.b, heated.Inputs(), context));
    EXPECT_FALSE(other.Flags & TETZone::ResidentialFlag);
    ASSERT_EQ(other.Variants[0].RequirementGaps.size(), 1u);
    EXPECT_EQ(other.Variants[0].RequirementGaps[0].System, QStringLiteral("Kazán"));
    EXPECT_FALSE(other.Variants[0].RequirementGaps[0].Tables.isEmpty());
    EXPECT_GT(other.Variants[0].RefConsumption.GetTotal(0), 0) << "the incomplete sum is not the requirement";
    EXPECT_FALSE(other.HasRequirement());
    EXPECT_EQ(other.PrimerEnergyLimit, 0.0f);
    EXPECT_EQ(other.CO2EmissionLimit, 0.0f);
}

// A unit that covers no room: no zones, no systems, zero totals and a sum
// table without a division by its zero area.
TEST_F(UnitCalculationTest, AUnitWithoutRoomsGivesZeroFigures)
{
    UnitBuilding ub(true, {}, {});
    ub.AddBoiler({});
    TETZone unit;
    unit.UseZones = TZoneAreaClass::LinkedRooms;
    TZoneCalcContext context;
    EXPECT_TRUE(unit.Calculate(ub.b, ub.Inputs(), context));
    EXPECT_TRUE(unit.Variants[0].CalcZones.isEmpty());
    EXPECT_TRUE(unit.Variants[0].SystemIndices.empty());
    EXPECT_EQ(unit.Variants[0].Consumption.GetTotal(0), 0);
    for (int row = 0; row < TEnergyConsumptionSumTable::Rows; ++row)
        for (int column = 0; column < TEnergyConsumptionSumTable::Columns; ++column)
            EXPECT_EQ(unit.GetResultCell(0, row, column), 0);
    EXPECT_EQ(unit.AperV, 0);
    EXPECT_EQ(unit.SpecificLoss, 0);
}

// A cooling system whose zone needs no cooling (a cold climate) ends with
// empty records, whatever an earlier calculation left in them.
TEST_F(UnitCalculationTest, ACoolingSystemWithoutNeedKeepsNoOldRecord)
{
    UnitBuilding ub(false, {2}, {});
    auto item = std::make_unique<TCoolingEnergyItem>(ub.context);
    item->Name = QStringLiteral("Klíma");
    item->EnergyConsumptions.AddTableItem(0, 500, 1, 0);
    item->BaseEnergyConsumptions.AddTableItem(0, 400, 1, 0);
    TCoolingEnergyItem &cooling = *item;
    ub.b.Systems[0].append(std::make_unique<EnergyBuildingSystem>(std::move(item), ub.context));
    TETZone unit;
    TZoneCalcContext context;
    ASSERT_TRUE(unit.Calculate(ub.b, ub.Inputs(), context));
    EXPECT_EQ(unit.Variants[0].SystemIndices, std::vector<qint32>{0});
    EXPECT_TRUE(cooling.EnergyConsumptions.TableItems.isEmpty());
    EXPECT_TRUE(cooling.BaseEnergyConsumptions.TableItems.isEmpty());
    EXPECT_EQ(unit.Variants[0].Consumption.GetTotal(0), 0);
}

// A ventilation system of the heating season with 70 % heat recovery,
// 0.5/h over the whole building (150 m3): it is attached to the heated zone
// only, and its air counts with 1 - 0.7 in the actual result and with the
// fixed 0.5 in the reference. Its 0.5/h x 150 m3 covers the required air,
// so only the infiltration 0.06/h is added: 0.5 x 0.35 x 150 x 0.3 + 0.06
// x 0.35 x 150 = 11.025 W/K, and 13.125 + 3.15 = 16.275 W/K.
TEST_F(UnitCalculationTest, AVentilationSystemSuppliesItsSeasonsZones)
{
    UnitBuilding ub(false, {}, {});
    auto item = std::make_unique<TAiringEnergyItem>(ub.context);
    item->Name = QStringLiteral("Szellőző");
    item->Mode = 1;
    item->WorkingSeasons = TAiringEnergyItem::HeatingSeason;
    item->AirChangeFactLT = 0.5f;
    item->RecuperationFlags = TAiringEnergyItem::HeatRecovery;
    item->RecuperEfficiency = 70;
    ub.b.Systems[0].append(std::make_unique<EnergyBuildingSystem>(std::move(item), ub.context));
    TETZone unit;
    TZoneCalcContext context;
    ASSERT_TRUE(unit.SetUpCalcZones(ub.b, 0, ub.Inputs(), context));
    const QList<TCalcZone> &zones = unit.Variants[0].CalcZones;
    ASSERT_EQ(zones.size(), 2);
    ASSERT_EQ(zones[0].Systems.size(), 1);
    EXPECT_FLOAT_EQ(zones[0].Systems[0].PartVolume, 150);
    EXPECT_TRUE(zones[1].Systems.isEmpty());
    EXPECT_NEAR(zones[0].Results[0].Month[0].HFilt, 11.025, 1e-3);
    EXPECT_NEAR(zones[0].Results[1].Month[0].HFilt, 16.275, 1e-3);

    // Working in the cooling season only, it serves no zone of this house.
    static_cast<TAiringEnergyItem &>(static_cast<EnergyBuildingSystem &>(ub.b.Systems[0][0]).Item()).WorkingSeasons =
        TAiringEnergyItem::CoolingSeason;
    ASSERT_TRUE(unit.SetUpCalcZones(ub.b, 0, ub.Inputs(), context));
    EXPECT_TRUE(unit.Variants[0].SystemIndices.empty());
    EXPECT_NEAR(unit.Variants[0].CalcZones[0].Results[0].Month[0].HFilt, 75 * 0.35 + 3.15, 1e-3);
}

// The structure summary row: per grade the mean U and the area of the
// summary row of that kind and grade, 0 for a grade without one; no row for
// a kind the summary lacks.
TEST(UnitRenovation, TheStructureSummaryRowShowsEachGradeOfItsKind)
{
    ScopedProgramState state;
    TestLanguages languages;
    languages.Add(QStringLiteral("Magyar"), true, true, {{"IDS_LECHNERSTRUCTTYPES+0", "Homlokzati fal"}});
    languages.Install();
    TZoneCalcContext context;
    PanelRenovationItem wall;
    wall.Type.Set(0);
    wall.Name = QStringLiteral("Fal");
    // The band follows the row's U (its stored structure's layer U when it
    // has one).
    wall.Area = 50;
    wall.k = 0.3f;
    wall.LossSum = 50 * 0.3f; // U 0.3: within 0.45, above 0.24, grade 2
    AddToLechnerPanelSum(wall, context);
    wall.Area = 10;
    wall.k = 0.2f;
    wall.LossSum = 10 * 0.2f; // grade 3
    AddToLechnerPanelSum(wall, context);
    wall.k = 0.9f;
    wall.LayerU = 0.3f; // the layer U rules: grade 2 again, added to its row
    wall.LossSum = 10 * 0.3f;
    AddToLechnerPanelSum(wall, context);
    wall.LayerU = 0;
    ASSERT_EQ(context.PanelSummary.size(), 2);
    EXPECT_EQ(context.PanelSummary[0].Class, 2);
    EXPECT_FLOAT_EQ(context.PanelSummary[0].Area, 60);
    EXPECT_FLOAT_EQ(context.PanelSummary[0].GetMeanU(), 0.3f);

    TListHeaderFormat format;
    for (qint16 id = 0; id <= 11; ++id) {
        TListHeaderFormatCol column;
        column.ID = id;
        column.Visible = true;
        column.Kind = 2;
        column.FloatFormat = 2;
        column.Precision = 5;
        column.Digits = 2;
        format.AddColumn(column);
    }
    TListItem row;
    ASSERT_TRUE(FillStructureSummaryRow(row, format, context.PanelSummary, 0));
    EXPECT_EQ(row.Caption, QStringLiteral("Homlokzati fal"));
    ASSERT_EQ(row.SubItems.size(), 11);
    // Grades 0 and 1 empty, grade 2 U 0.30 / 60 m2, grade 3 0.20 / 10 m2,
    // grade 4 empty, column 11 past the grades.
    const QStringList expected{QStringLiteral("0.00"),  QStringLiteral("0.00"),  QStringLiteral("0.00"),
                               QStringLiteral("0.00"),  QStringLiteral("0.30"),  QStringLiteral("60.00"),
                               QStringLiteral("0.20"),  QStringLiteral("10.00"), QStringLiteral("0.00"),
                               QStringLiteral("0.00"),  QString()};
    EXPECT_EQ(row.SubItems, expected);
    TListItem none;
    EXPECT_FALSE(FillStructureSummaryRow(none, format, context.PanelSummary, 3));
    EXPECT_TRUE(none.Caption.isEmpty());

    // The summary counts by the registry's structure class, not by the panel
    // kind: a floor on the ground (kind 26) is class 21, a roof (kind 3) a
    // flat roof (1) only with its mark, else a heated attic's enclosure (2);
    // an internal wall (kind 1) is not counted.
    const struct {
        qint16 Kind;
        bool FlatRoof;
        qint16 Class;
    } classes[] = {{26, false, 21}, {3, true, 1}, {3, false, 2}, {12, false, 15}, {10, false, 8}, {1, false, -1}};
    for (const auto &c : classes) {
        SCOPED_TRACE(c.Kind);
        EXPECT_EQ(PanelRenovationItem::RegistryClass(c.Kind, c.FlatRoof), c.Class);
    }
    TZoneCalcContext floors;
    PanelRenovationItem floor;
    floor.Type.Set(26);
    floor.Area = 102;
    floor.k = 0.85f;
    floor.LossSum = 102 * 0.85f;
    AddToLechnerPanelSum(floor, floors);
    ASSERT_EQ(floors.PanelSummary.size(), 1);
    EXPECT_EQ(floors.PanelSummary[0].Type, 21);
    PanelRenovationItem inner;
    inner.Type.Set(1);
    inner.Area = 10;
    inner.k = 1.5f;
    AddToLechnerPanelSum(inner, floors);
    EXPECT_EQ(floors.PanelSummary.size(), 1);
}

// Rows of one structure, band and flags that meet after the sort are one.
TEST(UnitRenovation, NeighbouringRowsOfOneStructureAndBandMerge)
{
    PanelRenovationItem a;
    a.Type.Set(0);
    a.Name = QStringLiteral("Fal");
    a.k = 0.3f;
    a.SetKRange();
    a.Area = 10;
    a.LossSum = 3;
    a.kSmallest = a.kLargest = 0.3f;
    PanelRenovationItem b = a;
    b.Area = 5;
    b.LossSum = 2;
    b.kSmallest = b.kLargest = 0.4f;
    PanelRenovationItem c = a;
    c.Name = QStringLiteral("Födém");
    std::vector<PanelRenovationItem> rows{a, c, b};
    std::stable_sort(rows.begin(), rows.end(), RenovationRowLess);
    MergePanelRenovationItems(rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Name, QStringLiteral("Fal"));
    EXPECT_FLOAT_EQ(rows[0].Area, 15);
    EXPECT_FLOAT_EQ(rows[0].LossSum, 5);
    EXPECT_FLOAT_EQ(rows[0].kLargest, 0.4f);
    EXPECT_EQ(rows[1].Name, QStringLiteral("Födém"));
}
