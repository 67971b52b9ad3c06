// The bundled sample project's certification unit, calculated as the
// certificate does it with the built-in climate.

#include "energy/certificate/AlterSystems.h"
#include "energy/certificate/BuildingChecks.h"
#include "energy/certificate/CertificateChecks.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/certificate/ETZone.h"
#include "energy/zones/ZoneRecords.h"
#include "energy/zones/ZoneTypes.h"
#include "energy/certificate/EnergyClass.h"
#include "energy/certificate/registry/UploadRequest.h"
#include "energy/certificate/registry/UnitUploadFile.h"
#include "energy/certificate/CertificateRun.h"
#include "energy/certificate/UnitSystems.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "core/ListHeaderFormat.h"

#include "app/starterdb/StarterDatabases.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "climate/ClimateContext.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyItem.h"
#include "energy/systems/EnergySourceTypes.h"
#include "core/Stream.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "energy/systems/SystemLossFit.h"
#include "energy/systems/WaterHeatingEnergyItem.h"
#include "model/buildings/BuildingEnergyView.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingCategory.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/RoomRegistration.h"
#include "model/rooms/RoomItemCalculate.h"
#include "platform/Xml.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektData.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QImage>
#include <QXmlStreamReader>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

namespace {

class SampleUnitTest : public ::testing::Test {
protected:
    SampleUnitTest()
    {
        RegisterFabricItems();
        RegisterRoomItems();
        RegisterBuildingItems();
        RegisterEnergySystemKinds();
        RegisterHydraulicNetwork();
        InstallProjektDataWriter();
        InstallProjektOptionsWriters();
        InstallBuildingZoneBridge();
        UseProgramClimateForRoomSolarSums();
    }
    // The sample built into a project in the test's folder, its building
    // loaded and calculated.
    std::unique_ptr<TDataModuleForm> OpenSample(Building &house, const TProjektOptions &options)
    {
        const StarterBuildResult built = BuildContainerFromXml(QStringLiteral(KV_RESOURCES "/../samples/Minta.xml"),
                                                               m_folder.filePath(QStringLiteral("Minta.kxp")),
                                                               ContainerKind::Project, PrepareStarterItem);
        EXPECT_TRUE(built.Ok) << built.Problems.join(QLatin1Char('\n')).toStdString();
        auto project = std::make_unique<TDataModuleForm>(m_folder.path() + QLatin1Char('/'), QStringLiteral("Minta.kxp"),
                                                         false, ContainerKind::Project);
        Program().Project = project.get();
        QList<Reference> buildings;
        project->ListItems(ItemCode::Building, buildings);
        EXPECT_EQ(buildings.size(), 1);
        if (buildings.size() != 1 || !project->FindItem(ItemCode::Building, buildings[0].GroupID, buildings[0].Name))
            return nullptr;
        house.SetNameAndID(buildings[0].Name, buildings[0].ID);
        EXPECT_TRUE(house.LoadFromRecord(*project));
        EXPECT_TRUE(house.Calculate({project.get(), &options, nullptr}, true, true));
        return project;
    }
    ~SampleUnitTest() override
    {
        Program().Project = nullptr;
        BuildingSystemHooks() = {};
        BuildingColumnHooks() = {};
    }
    ScopedProgramState m_state;
    QTemporaryDir m_folder;
};

} // namespace

// The sample house is one dwelling of six rooms, 102 m2 on 2.7 m, heated by
// one gas boiler that also makes its hot water, in one heavy heat-balance
// zone, with one unit of the whole building that asks for both renovation
// levels. By hand from the sample:
// - one heated zone and one of kind 2, each of the six rooms (no room is
//   cooled, all share the dwelling's use time); area 102 m2, volume
//   102 x 2.7 = 275.4 m3, 20 C, 5 W/m2 x 102 = 510 W, 280 kJ/m2K (class 3);
// - external walls 90.6 m2 x 0.262 (0.238 with its thermal-bridge
//   correction of 10 %) + ten windows of 1.8 m2 x 1.39 + the door 2.1 m2 x
//   1.4 = 51.68 W/K; the ceilings' 102 m2 x 0.164 x 0.9 to the attic = 15.05
//   W/K;
// - the floors on the ground after EN ISO 13370, each room with its own
//   floor and edge: 2 W/mK / (0.457 B' + dt), dt = 0.42 m + 2 W/mK / U of
//   the layers; some 22 W/K together;
// - air: 0.5/h of 275.4 m3 and 0.06/h infiltration, x 0.35 = 53.98 W/K in
//   every month (a dwelling is in use all year);
// - a dwelling's requirement is 95 kWh/m2a and 25 kgCO2/m2a, its ratio
//   E / (0.8 x 95); the "good" level keeps the fabric and the boiler, so it
//   takes the proposals' targets where the structure does not meet them
//   yet: the walls 0.262 -> 0.24, the windows 1.39 -> 1.1 (the door of 1.4
//   already meets the good limit), ceilings and door keep theirs; the
//   "excellent" one has walls 0.16, windows 0.8, door 1.0, ceilings 0.12 and the boiler of
//   performance factor 1.0 instead of 1.05 for heating and hot water.
TEST_F(SampleUnitTest, TheSampleUnitComputesItsThreeVariantsClassAndRatio)
{
    ASSERT_TRUE(m_folder.isValid());
    InstallBuiltinClimate(QFileInfo(QStringLiteral(KV_CLIMATE_ARCHIVE)).absolutePath());
    TProjektOptions options(CurrentProjektOptionsDefaults());
    ASSERT_TRUE(options.IsNewEPBDNorm());
    Building house(&options);
    const std::unique_ptr<TDataModuleForm> opened = OpenSample(house, options);
    ASSERT_NE(opened, nullptr);
    TDataModuleForm &project = *opened;
    ASSERT_EQ(house.ETZones.size(), 1);
    TETZone &unit = *ETZoneRecord(house, 0);
    EXPECT_EQ(unit.Name, QStringLiteral("Családi ház"));

    ClimateContext &climate = ProgramClimate();
    const TENISO52010ZoneClimate zoneClimate(climate.Sun(), &options);
    TUnitCalcInputs inputs;
    inputs.Project = &project;
    inputs.Options = &options;
    inputs.Climate = &zoneClimate;
    inputs.Calculator = &climate.Sun();
    TZoneCalcContext context;
    std::vector<TUnitCalcProblem> problems;
    ASSERT_TRUE(unit.Calculate(house, inputs, context, &problems));
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(unit.Flags & TETZone::ResidentialFlag);
    // The reference systems the rules fix, the reference gas boiler and the
    // reference gas water heater, need loss tables no published source
    // gives: the house's systems keep their own figures but get no base to
    // be graded against, in each variant, and the unit says which tables
    // are missing.
    for (int v = 0; v < 3; ++v) {
        const auto &gaps = unit.Variants[size_t(v)].ReferenceGaps;
        ASSERT_EQ(gaps.size(), 2u) << v;
        EXPECT_EQ(gaps[0].System, QStringLiteral("Gázkazán"));
        EXPECT_TRUE(gaps[0].Tables.contains(SystemLossTableName(1, 3, 2))) << gaps[0].Tables.toStdString();
        EXPECT_EQ(gaps[1].System, QStringLiteral("Használati melegvíz"));
        EXPECT_TRUE(gaps[1].Tables.contains(SystemLossTableName(1, 7, 3))) << gaps[1].Tables.toStdString();
    }
    for (int v = 0; v < 3; ++v) {
        std::array<float, 6> actual{}, base{};
        unit.SystemsQualification(house, v, actual, base);
        // The variant's primary energy over 102 m2, by heating and hot water.
        EXPECT_NEAR(actual[0] + actual[1], unit.Variants[size_t(v)].Consumption.GetTotal(0) * 102, 1) << v;
        EXPECT_GT(actual[1], 0) << v;
        EXPECT_EQ(base[0], 0.0f) << v << ": not graded against an incomplete reference";
        EXPECT_EQ(base[1], 0.0f) << v << ": not graded against an incomplete reference";
    }

    for (int v = 0; v < 3; ++v) {
        const QList<TCalcZone> &zones = unit.Variants[size_t(v)].CalcZones;
        ASSERT_EQ(zones.size(), 2) << v;
        EXPECT_EQ(zones[0].Name, QStringLiteral("F1"));
        EXPECT_EQ(zones[1].Name, QStringLiteral("E1"));
        EXPECT_EQ(zones[0].Rooms.size(), 6);
        EXPECT_EQ(zones[1].Rooms, zones[0].Rooms);
        const TZoneCalcResult &r = zones[0].Results[0];
        EXPECT_NEAR(r.ASum, 102, 1e-3) << v;
        EXPECT_NEAR(r.VSum, 275.4, 1e-2) << v;
        EXPECT_FLOAT_EQ(r.Temp, 20);
        EXPECT_NEAR(r.Qb, 510, 1e-2);
        EXPECT_FLOAT_EQ(r.cmEff, 280);
        // Walls, windows and door: 90.6 x 0.24 + 18 x 1.1 + 2.1 x 1.4 in
        // the good variant, 90.6 x 0.16 + 18 x 0.8 + 2.1 x 1.0 in the
        // excellent one; ceilings 102 x 0.12 x 0.9 there.
        EXPECT_NEAR(r.HWinter[0], v == 0 ? 51.68 : v == 1 ? 44.48 : 31.0, 0.1) << v;
        EXPECT_NEAR(r.HWinter[2], 22.4, 0.2) << v;
        EXPECT_NEAR(r.HWinter[1], v == 2 ? 11.02 : 15.05, 0.05) << v;
        EXPECT_NEAR(r.Month[0].HFilt, 53.98, 0.01) << v;
        // January: the sun gives some gains, the boiler serves the zone.
        EXPECT_GT(r.Month[0].SolarWinning, 0);
        EXPECT_GT(r.Month[0].Q, 0);
        EXPECT_EQ(r.Month[6].Q, 0);
        ASSERT_EQ(zones[0].Systems.size(), 1);
        EXPECT_EQ(zones[0].Systems[0].SystemIndex, 0);
        EXPECT_EQ(unit.Variants[size_t(v)].SystemIndices, (std::vector<qint32>{0, 1}));
    }

    // The need of one square metre: a house of this envelope needs some 30
    // to 150 kWh/m2a of heat.
    const TZoneCalcResult &present = unit.Variants[0].CalcZones[0].Results[0];
    const float need = present.SeasonQ / 102;
    EXPECT_GT(need, 30);
    EXPECT_LT(need, 150);
    auto *boiler = dynamic_cast<THeatingEnergyItem *>(&static_cast<EnergyBuildingSystem &>(house.Systems[2][0]).Item());
    ASSERT_NE(boiler, nullptr);
    EXPECT_NEAR(boiler->SpecificHeatingEnergy, unit.Variants[2].CalcZones[0].Results[0].SeasonQ / 102, 1e-3);
    EXPECT_NEAR(boiler->Area, 102, 1e-3);

    const float e0 = unit.Variants[0].Consumption.GetTotal(0);
    const float e1 = unit.Variants[1].Consumption.GetTotal(0);
    const float e2 = unit.Variants[2].Consumption.GetTotal(0);
    EXPECT_FLOAT_EQ(unit.PrimerEnergyLimit, 95);
    EXPECT_FLOAT_EQ(unit.CO2EmissionLimit, 25);
    // Each level needs less than the one before.
    EXPECT_LT(e1, e0);
    EXPECT_LT(e2, e1);
    const float need1 = unit.Variants[1].CalcZones[0].Results[0].SeasonQ / 102;
    const float need2 = unit.Variants[2].CalcZones[0].Results[0].SeasonQ / 102;
    EXPECT_LT(need1, need);
    EXPECT_LT(need2, need1);
    // The boiler burns Ck x (1.012 q + q_f,v) of gas per m2 for heating
    // (the regulation rows 1.042 + 0.015 + 0.009 - 0.06 + 0.006, the
    // distribution's first row at 102 m2) and Ck x 25 for the hot water of
    // a family house (upper heating value x 0.9, non-renewable factor 1.1,
    // CO2 0.297 kg/kWh), and electricity for its pump (1.08 kWh/m2) and its
    // auxiliaries (0.4 kWh/m2 for each use; factors 2.3, renewable 0.3, CO2
    // 0.455): E = 0.99 Ck (1.012 q + q_f,v + 25) + 1.88 x 2.3, E_ren = 1.88
    // x 0.3, CO2 = 0.2673 Ck (1.012 q + q_f,v + 25) + 1.88 x 0.455.
    // Family 3, the heating system's distribution, in the 2023 rules' table form.
    const float qfv = GetSystemLossFit(1, 3, 0, 102);
    EXPECT_NEAR(qfv, 13.7f, 1e-4f);
    const auto byHand = [&](float ck, float q) { return 0.99f * ck * (1.012f * q + qfv + 25) + 1.88f * 2.3f; };
    EXPECT_NEAR(e0, byHand(1.05f, need), 1e-2);
    EXPECT_NEAR(e1, byHand(1.05f, need1), 1e-2);
    EXPECT_NEAR(e2, byHand(1.0f, need2), 1e-2);
    EXPECT_NEAR(unit.Variants[0].Consumption.GetTotal(1), 1.88f * 0.3f, 1e-3);
    EXPECT_NEAR(unit.Variants[0].Consumption.GetTotal(2), 0.2673f * 1.05f * (1.012f * need + qfv + 25) + 1.88f * 0.455f,
                1e-2);
    for (int v = 0; v < 3; ++v) {
        const float e = unit.Variants[size_t(v)].Consumption.GetTotal(0);
        EXPECT_FLOAT_EQ(unit.GetRequirementRatio(v, true), e / (0.8f * 95)) << v;
    }
    // With q = 47.9 kWh/m2a (what the climate gives this house): E = 94.9
    // kWh/m2a, ratio 1.25, "B" (1.0 < r <= 1.3); the excellent level's
    // envelope and boiler bring q to some 32 and E to 75.0, under 0.8 x 95 =
    // 76: "A" (0.9 < r <= 1.0).
    EXPECT_NEAR(need, 47.90f, 0.01f);
    EXPECT_NEAR(e0, 94.94f, 0.01f);
    EXPECT_NEAR(unit.GetRequirementRatio(0, true), 1.249f, 0.001f);
    EXPECT_NEAR(unit.Variants[0].Consumption.GetTotal(2), 25.32f, 0.01f);
    EXPECT_NEAR(e1, 90.07f, 0.01f);
    EXPECT_NEAR(e2, 74.98f, 0.01f);
    EXPECT_EQ(GetEnergyClassText(unit.GetRequirementRatio(0, true)), QStringLiteral("B"));
    EXPECT_EQ(GetEnergyClassText(unit.GetRequirementRatio(2, true)), QStringLiteral("A"));
    // The sum table per m2: the season heating need in cell 22.
    EXPECT_NEAR(unit.GetResultCell(0, 0, 22), need, 1e-3);
    // The envelope of the whole building: walls 90.6, windows 18, door 2.1,
    // ceilings 102 and floors 102 m2 over 275.4 m3 = 1.1427 m2/m3.
    EXPECT_NEAR(unit.AperV, 314.7 / 275.4, 1e-3);
    EXPECT_GT(unit.SpecificLoss, 0);
    EXPECT_EQ(unit.SpecificLossLimit, 0); // no requirement level chosen
}

// Without the climate data the rooms get no solar gains and the heated zone
// no balance: the calculation says so instead of giving figures.
TEST_F(SampleUnitTest, WithoutClimateDataTheUnitReportsItsFailure)
{
    ASSERT_TRUE(m_folder.isValid());
    InstallBuiltinClimate(m_folder.path()); // holds no climate archive
    TProjektOptions options(CurrentProjektOptionsDefaults());
    Building house(&options);
    const std::unique_ptr<TDataModuleForm> project = OpenSample(house, options);
    ASSERT_NE(project, nullptr);
    TETZone &unit = *ETZoneRecord(house, 0);
    const TENISO52010ZoneClimate zoneClimate(ProgramClimate().Sun(), &options);
    TUnitCalcInputs inputs;
    inputs.Project = project.get();
    inputs.Options = &options;
    inputs.Climate = &zoneClimate;
    TZoneCalcContext context;
    std::vector<TUnitCalcProblem> problems;
    EXPECT_FALSE(unit.Calculate(house, inputs, context, &problems));
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0].Why, TUnitCalcProblem::MissingClimate);
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(problems[size_t(v + 1)].Variant, v);
        EXPECT_EQ(problems[size_t(v + 1)].Zone, QStringLiteral("F1"));
        EXPECT_EQ(problems[size_t(v + 1)].Why, TUnitCalcProblem::MissingRoomData);
    }
}

// The registry upload file of the sample's calculated unit carries the
// calculation's own figures: the classes, the present state's and the
// excellent level's primary energy, the envelope summary by structure type,
// and it is well-formed.
TEST_F(SampleUnitTest, TheSampleUnitsUploadFileCarriesItsResults)
{
    ASSERT_TRUE(m_folder.isValid());
    InstallBuiltinClimate(QFileInfo(QStringLiteral(KV_CLIMATE_ARCHIVE)).absolutePath());
    TProjektOptions options(CurrentProjektOptionsDefaults());
    Building house(&options);
    const std::unique_ptr<TDataModuleForm> opened = OpenSample(house, options);
    ASSERT_NE(opened, nullptr);
    TETZone &unit = *ETZoneRecord(house, 0);
    ClimateContext &climate = ProgramClimate();
    const TENISO52010ZoneClimate zoneClimate(climate.Sun(), &options);
    TUnitCalcInputs inputs;
    inputs.Project = opened.get();
    inputs.Options = &options;
    inputs.Climate = &zoneClimate;
    inputs.Calculator = &climate.Sun();
    TZoneCalcContext context;
    ASSERT_TRUE(unit.Calculate(house, inputs, context, nullptr));

    UploadRequestSource source = UploadRequestSourceOf(unit, house);
    AddUnitResults(source, unit, house, opened.get(), context);
    EXPECT_NEAR(source.FloorArea, 102, 1e-3);
    EXPECT_FLOAT_EQ(source.Totals[0][0], unit.Variants[0].Consumption.GetTotal(0));
    ASSERT_FALSE(source.Envelope.empty());
    XmlDocument document;
    QStringList warnings;
    BuildUploadRequest(document, source, &warnings);
    const QByteArray bytes = UploadRequestBytes(document);
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    const QString text = QString::fromUtf8(bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("<EnergyClassification>B</EnergyClassification>"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("<Co2Emission>B</Co2Emission>")));
    const auto fixed2 = [](float x) { return QString::number(double(x), 'f', 2); };
    EXPECT_TRUE(text.contains(QStringLiteral("<CurrentEnergyConsumption>%1</CurrentEnergyConsumption>")
                                  .arg(fixed2(unit.Variants[0].Consumption.GetTotal(0)))));
    EXPECT_TRUE(text.contains(QStringLiteral("<CalculatedEnergyConsumption>%1</CalculatedEnergyConsumption>")
                                  .arg(fixed2(unit.Variants[2].Consumption.GetTotal(0)))));
    EXPECT_TRUE(text.contains(QStringLiteral("<BoundaryAndOpeningStructure>")));
    // The house's envelope by the registry's classes: its external walls
    // and its floor on the ground, never a class of another kind.
    EXPECT_TRUE(text.contains(QStringLiteral("<TypeOfStructure>FacadeWall</TypeOfStructure>"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("<TypeOfStructure>GroundLevelFloorInNewBuildings</TypeOfStructure>")))
        << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("<TypeOfStructure>StructuresEnclosingHeatedAtticSpace</TypeOfStructure>")));
}

// The sample's unit taken as non-residential: its requirement is the sum of
// its reference systems, and the reference gas boiler and gas water heater
// need loss tables no published source gives. The requirement is therefore
// not computed: no value, no class, a line for each system that names its
// missing tables, and no upload file.
TEST_F(SampleUnitTest, ANonResidentialUnitWithoutItsReferenceBoilersTablesHasNoRequirement)
{
    ASSERT_TRUE(m_folder.isValid());
    ASSERT_TRUE(SelectEnglishUserInterface(true));
    InstallBuiltinClimate(QFileInfo(QStringLiteral(KV_CLIMATE_ARCHIVE)).absolutePath());
    TProjektOptions options(CurrentProjektOptionsDefaults());
    Building house(&options);
    const std::unique_ptr<TDataModuleForm> opened = OpenSample(house, options);
    ASSERT_NE(opened, nullptr);
    TETZone &unit = *ETZoneRecord(house, 0);
    // The rooms' usage zones not the dwelling's: the unit is non-residential.
    std::vector<TZoneType *> dwelling;
    for (qsizetype i = 0; i < house.ZoneTypes.size(); ++i)
        if (TZoneType *use = ZoneTypeAt(house, i); use && use->IsFixed()) {
            use->Flags &= ~TZoneType::FixedType;
            dwelling.push_back(use);
        }
    ASSERT_FALSE(dwelling.empty());
    ClimateContext &climate = ProgramClimate();
    const TENISO52010ZoneClimate zoneClimate(climate.Sun(), &options);
    TUnitCalcInputs inputs;
    inputs.Project = opened.get();
    inputs.Options = &options;
    inputs.Climate = &zoneClimate;
    inputs.Calculator = &climate.Sun();
    TZoneCalcContext context;
    ASSERT_TRUE(unit.Calculate(house, inputs, context, nullptr));

    // The boiler's own figures stand; the requirement does not.
    EXPECT_GT(unit.Variants[0].Consumption.GetTotal(0), 0);
    const auto &gaps = unit.Variants[0].RequirementGaps;
    EXPECT_FALSE(unit.Flags & TETZone::ResidentialFlag);
    ASSERT_EQ(gaps.size(), 2u);
    EXPECT_EQ(gaps[0].System, QStringLiteral("Gázkazán"));
    EXPECT_TRUE(gaps[0].Tables.contains(SystemLossTableName(1, 3, 2))) << gaps[0].Tables.toStdString();
    EXPECT_EQ(gaps[1].System, QStringLiteral("Használati melegvíz"));
    EXPECT_FALSE(unit.HasRequirement());
    EXPECT_EQ(unit.PrimerEnergyLimit, 0.0f);
    EXPECT_EQ(unit.CO2EmissionLimit, 0.0f);
    EXPECT_EQ(unit.GetPrimaryLimit(), 0.0f);

    // The unit's page: no class, the requirement rows "-".
    TListHeaderFormatCol classColumn;
    classColumn.ID = 1;
    QString text;
    ASSERT_TRUE(unit.GetIndicatorText(classColumn, text, 0));
    EXPECT_TRUE(text.isEmpty()) << text.toStdString();
    TListHeaderFormatCol requirementColumn;
    requirementColumn.ID = 10;
    ASSERT_TRUE(unit.GetIndicatorText(requirementColumn, text, 3));
    EXPECT_EQ(text, QStringLiteral("-"));

    // What the unit dialog and the certificate say: the system and its table.
    const QStringList lines = UnitRequirementGapLines(unit);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Gázkazán"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(gaps[0].Tables)) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("requirement"))) << lines[0].toStdString();
    TUnitCalculationRun run;
    run.Complete = true;
    run.HasRooms = true;
    run.HasCalcZones = true;
    const QStringList problems =
        UnitCalculationProblemLines(unit, house, {opened.get(), &options, nullptr}, run);
    EXPECT_TRUE(problems.contains(lines[0]));

    // The registry upload is refused with that reason, and no file is left.
    const QString file = m_folder.filePath(QStringLiteral("upload.xml"));
    QString error;
    QStringList warnings;
    EXPECT_FALSE(WriteUnitUploadFile(unit, house, opened.get(), context, UnitUploadInputs{}, file, &error, &warnings));
    EXPECT_EQ(error, lines.join(QLatin1Char('\n')));
    EXPECT_FALSE(QFileInfo::exists(file));

    // As a dwelling the unit has its fixed requirement again.
    for (TZoneType *use : dwelling)
        use->Flags |= TZoneType::FixedType;
    ASSERT_TRUE(unit.Calculate(house, inputs, context, nullptr));
    EXPECT_TRUE(unit.HasRequirement());
    EXPECT_FLOAT_EQ(unit.PrimerEnergyLimit, 95);
    EXPECT_TRUE(unit.Variants[0].RequirementGaps.empty());
}

// The sample house under the default rules (set 8): its heat loss q is
// positive and the third heat-loss limit of those rules is 0, so its
// building class cannot stay among the best four. That class is made of the
// building's own primary energy of the earlier rules, which the 2023 rules
// do not calculate (0 here): the building's XML names no class ("-"), its
// certification units have theirs.
TEST_F(SampleUnitTest, TheSampleBuildingsClassFollowsTheThirdLossLimit)
{
    ASSERT_TRUE(m_folder.isValid());
    TestLanguages languages;
    languages.Add(QStringLiteral("Magyar"), true, true, {{"ID_ETCATEGORY2023+3", "A"}, {"ID_ETCATEGORY2023+4", "B"}});
    languages.Install();
    InstallBuiltinClimate(QFileInfo(QStringLiteral(KV_CLIMATE_ARCHIVE)).absolutePath());
    TProjektOptions options(CurrentProjektOptionsDefaults());
    ASSERT_EQ(options.Energetic.EPBDCalculationNorm, 8);
    Building house(&options);
    const std::unique_ptr<TDataModuleForm> project = OpenSample(house, options);
    ASSERT_NE(project, nullptr);
    EXPECT_GT(house.SpecificLoss[0], 0);
    EXPECT_EQ(house.SpecificLoss[3], 0);
    float ratio = 0;
    const int category = house.GetEnergyCategory(options, project.get(), ratio);
    EXPECT_LE(GetCategoryOfRatio(8, ratio), 3) << ratio;
    EXPECT_EQ(category, 4);
    XmlDocument doc;
    doc.Create(QStringLiteral("P"));
    XmlNode root = doc.DocumentElement();
    house.WriteXML(root, QString(), options);
    const XmlNode epbd = root.ChildElement(QStringLiteral("Kalvend32Building")).ChildElement(QStringLiteral("EPBD"));
    EXPECT_EQ(house.PrimerEnergy[0], 0);
    EXPECT_EQ(epbd.ChildElement(QStringLiteral("CategoryLetter")).Text(), QStringLiteral("-"));
    EXPECT_FALSE(epbd.ChildElement(QStringLiteral("CalculatedPrimerEnergy")));
}

// The alternative-systems study on the sample house: the heating's gas boiler
// of performance factor 1.05 (index 0) replaced by one of 1.0 gives, by the
// figures above, E = 0.99 (1.012 q + q_f,v) + 1.48 x 2.3 for heating instead
// of 0.99 x 1.05 (...) with the same need q, beside the unchanged hot water's
// 0.99 x 1.05 x 25 + 0.4 x 2.3; every figure of the alternative follows from
// the unit's calculation with it.
TEST_F(SampleUnitTest, AnAlternativeBoilerIsEvaluatedOnACopyOfTheUnit)
{
    ASSERT_TRUE(m_folder.isValid());
    InstallBuiltinClimate(QFileInfo(QStringLiteral(KV_CLIMATE_ARCHIVE)).absolutePath());
    TProjektOptions options(CurrentProjektOptionsDefaults());
    options.SetEnergySourcePrice(EnergySource::Gas, 20);
    Building house(&options);
    const std::unique_ptr<TDataModuleForm> opened = OpenSample(house, options);
    ASSERT_NE(opened, nullptr);
    TETZone &unit = *ETZoneRecord(house, 0);
    ClimateContext &climate = ProgramClimate();
    const TENISO52010ZoneClimate zoneClimate(climate.Sun(), &options);
    TUnitCalcInputs inputs;
    inputs.Project = opened.get();
    inputs.Options = &options;
    inputs.Climate = &zoneClimate;
    inputs.Calculator = &climate.Sun();
    TZoneCalcContext context;
    ASSERT_TRUE(unit.Calculate(house, inputs, context));
    const float need = unit.Variants[0].CalcZones[0].Results[0].SeasonQ / 102;
    const float e0 = unit.Variants[0].Consumption.GetTotal(0);
    const float column20 = unit.SumTable.SumColumn(0, 20);

    const ProjectContext projectContext{opened.get(), &options, nullptr};
    const TEnergyItem &boiler = static_cast<EnergyBuildingSystem &>(house.Systems[0][0]).Item();
    std::unique_ptr<TEnergyItem> better = CloneEnergyItem(boiler, projectContext);
    auto *heating = dynamic_cast<THeatingEnergyItem *>(better.get());
    ASSERT_NE(heating, nullptr);
    ASSERT_EQ(heating->Stokers.size(), 1);
    heating->Stokers[0].Ck = 1.0f;
    TAlterSystemItem item;
    item.Title = QStringLiteral("Kondenzációs kazán");
    item.ReplacedSystemsPrice = 100;
    item.NewSystemsPrice = 1300;
    item.ReplacedSystems.push_back({EnergyKind::Heating, 0, -1});
    item.NewSystems.append(std::make_unique<EnergyBuildingSystem>(std::move(better), projectContext));
    item.Evaluate(house, unit, inputs, context);

    EXPECT_EQ(item.EnrenRef, 95);
    EXPECT_EQ(item.ECO2Ref, 25);
    const float qfv = GetSystemLossFit(1, 3, 0, 102);
    EXPECT_NEAR(item.Enren, 0.99f * (1.012f * need + qfv) + 1.48f * 2.3f + 0.99f * 1.05f * 25 + 0.4f * 2.3f, 1e-2);
    EXPECT_NEAR(item.EnergySavings, column20 - item.Enren, 1e-4);
    EXPECT_NEAR(column20, e0, 1e-3);
    EXPECT_GT(item.EnergySavings, 0);
    EXPECT_GT(item.CO2Savings, 0);
    EXPECT_NEAR(item.CO2Savings,
                (item.CurrentConsumption.GetCO2Emission(&options) - item.NewConsumption.GetCO2Emission(&options)) * 1e-6,
                1e-6);
    // Less gas at 20 Ft/kWh: a saving, and the extra investment of 1200
    // thousand Ft pays back over it.
    ASSERT_GT(item.EnergyPriceSavings, 0);
    EXPECT_NEAR(item.EnergyPriceSavings,
                (item.CurrentConsumption.GetCost(&options) - item.NewConsumption.GetCost(&options)) * 0.001f, 1e-3);
    EXPECT_NEAR(item.PaybackTime, 1200 / item.EnergyPriceSavings, 1e-3);
    // The unit itself and the building's systems are as they were.
    EXPECT_FLOAT_EQ(unit.Variants[0].Consumption.GetTotal(0), e0);
    EXPECT_EQ(house.GetSystemCount(0), 2);

    // The study goes into the unit's record and back, with the new system.
    TAlterSystems study;
    study.Flags = 0x7;
    study.Evaluation = QStringLiteral("A napenergia hasznosítása javasolt.");
    study.Items.push_back(item);
    study.StoreTo(unit);
    TAlterSystems back;
    back.LoadFrom(unit, projectContext);
    EXPECT_EQ(back.Flags, 0x7);
    EXPECT_EQ(back.Evaluation, study.Evaluation);
    ASSERT_EQ(back.Items.size(), 1u);
    EXPECT_EQ(back.Items[0].Title, item.Title);
    EXPECT_EQ(back.Items[0].ReplacedSystems, item.ReplacedSystems);
    EXPECT_FLOAT_EQ(back.Items[0].Enren, item.Enren);
    EXPECT_FLOAT_EQ(back.Items[0].PaybackTime, item.PaybackTime);
    EXPECT_FLOAT_EQ(back.Items[0].NewConsumption.GetTotal(0), item.NewConsumption.GetTotal(0));
    ASSERT_EQ(back.Items[0].NewSystems.size(), 1);
    EXPECT_EQ(back.Items[0].NewSystems[0].Kind(), EnergyKind::Heating);
    EXPECT_EQ(back.Items[0].NewSystems[0].Stored(), item.NewSystems[0].Stored());
    // The unit's stored record is byte for byte what the study writes.
    MyMemoryStream again;
    back.WriteToStream(again);
    EXPECT_EQ(again.Data(), *unit.AlterSystems);
}

// The warnings page of the older rules on the sample house (a dwelling of
// 102 m2 without a reduced hot-water area): the hot-water line, and at 400
// kg/m2 the wall-mass line of a light building only.
TEST_F(SampleUnitTest, TheWarningsPageNamesWhatTheBuildingLacks)
{
    ASSERT_TRUE(m_folder.isValid());
    InstallBuiltinClimate(QFileInfo(QStringLiteral(KV_CLIMATE_ARCHIVE)).absolutePath());
    TestLanguages languages;
    languages.Add(QStringLiteral("Magyar"), true, true,
                  {{"IDS_HMVREDUCEDAREAWARNING", "\\pard HMV\\par "}, {"IDS_WALLMASSWARNING", "\\pard Mass %.0f %s\\par "}});
    languages.Install();
    TProjektOptions options(CurrentProjektOptionsDefaults());
    Building house(&options);
    const std::unique_ptr<TDataModuleForm> opened = OpenSample(house, options);
    ASSERT_NE(opened, nullptr);
    const ProjectContext context{opened.get(), &options, nullptr};
    ASSERT_EQ(house.BuildingType, 0);
    house.ReducedHMVArea = 0;
    house.SpecificHeatingMass = 400;
    house.WallMassMode = 1;
    QString rtf = WriteBuildingWarnings(house, {}, context);
    EXPECT_TRUE(rtf.contains(QStringLiteral("HMV"))) << rtf.toStdString();
    EXPECT_FALSE(rtf.contains(QStringLiteral("Mass")));
    EXPECT_TRUE(rtf.endsWith(QLatin1Char('}')));
    house.WallMassMode = 0;
    house.ReducedHMVArea = 40;
    rtf = WriteBuildingWarnings(house, {}, context);
    EXPECT_FALSE(rtf.contains(QStringLiteral("HMV")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("Mass 400 <400"))) << rtf.toStdString();
}

// The bundled sample is a complete example under the 2023 rules: the wizard's
// checks find nothing to say, the calculation has no problem and no gap in
// its requirement, the systems' own loss rows all have published tables (or
// are given), and the only missing tables are those of the reference
// systems, which the rules fix whatever the house's systems are: the
// reference gas boiler's and the reference hot-water heater's.
TEST_F(SampleUnitTest, TheSampleCertifiesCleanUnderThe2023Rules)
{
    ASSERT_TRUE(m_folder.isValid());
    InstallBuiltinClimate(QFileInfo(QStringLiteral(KV_CLIMATE_ARCHIVE)).absolutePath());
    TProjektOptions options(CurrentProjektOptionsDefaults());
    ASSERT_TRUE(options.IsNewEPBDNorm());
    Building house(&options);
    const std::unique_ptr<TDataModuleForm> opened = OpenSample(house, options);
    ASSERT_NE(opened, nullptr);
    TETZone &unit = *ETZoneRecord(house, 0);
    const ProjectContext context{opened.get(), &options, nullptr};

    TUnitCalculationRun run;
    ASSERT_TRUE(RunUnitCalculation(unit, house, context, run));
    EXPECT_TRUE(run.Problems.empty());
    EXPECT_EQ(UnitCalculationProblemLines(unit, house, context, run), QStringList());
    EXPECT_TRUE(unit.HasRequirement());
    EXPECT_TRUE(unit.Variants[0].RequirementGaps.empty());

    // The wizard's checks page, with the document's own checks (symbol,
    // photos, renovation documents): nothing.
    const QString checks = CheckCertificate(unit, house, true, {opened.get(), &options, nullptr, QDate()});
    EXPECT_TRUE(checks.isEmpty()) << checks.toStdString();
    EXPECT_GE(unit.Symbol, 0);

    // Each variant has the heating and the hot-water system; their own rows
    // are complete and published, and each gap is exactly its reference
    // system's.
    const BuildingEnergyView view(house, &options);
    for (int v = 0; v < 3; ++v) {
        const TETZoneVariant &variant = unit.Variants[size_t(v)];
        ASSERT_EQ(variant.SystemIndices.size(), 2u) << v;
        QStringList names;
        for (const TETZoneVariant::ReferenceGap &gap : variant.ReferenceGaps)
            names << gap.System;
        EXPECT_EQ(names, (QStringList{QStringLiteral("Gázkazán"), QStringLiteral("Használati melegvíz")})) << v;
        for (qsizetype k = 0; k < house.Systems[v].size(); ++k) {
            const TEnergyItem &system = static_cast<EnergyBuildingSystem &>(house.Systems[v][k]).Item();
            std::unique_ptr<TEnergyItem> reference = CloneEnergyItem(system, context);
            reference->SetReferenceSystem(view);
            QStringList own, referenceTables;
            if (const auto *heating = dynamic_cast<const THeatingEnergyItem *>(&system)) {
                own = heating->MissingLossTables();
                referenceTables = static_cast<THeatingEnergyItem &>(*reference).MissingLossTables();
                EXPECT_TRUE(heating->qfvType >= 0 && heating->qftType >= 0) << v;
                EXPECT_TRUE(heating->UserFlags & THeatingEnergyItem::UserEfsz) << v;
                for (int i = 0; i < THeatingEnergyItem::RegulationPartCount(heating->SystemType); ++i)
                    EXPECT_GE(heating->RegPartTypes[size_t(i)], 0) << v << ": regulation part " << i;
            } else if (const auto *water = dynamic_cast<const TWaterHeatingEnergyItem *>(&system)) {
                own = water->MissingLossTables();
                referenceTables = static_cast<TWaterHeatingEnergyItem &>(*reference).MissingLossTables();
                EXPECT_TRUE(water->qfvType >= 0 && water->qftType >= 0 && water->EcType >= 0) << v;
            } else {
                ADD_FAILURE() << "a system of another kind: " << system.Name.toStdString();
                continue;
            }
            EXPECT_TRUE(own.isEmpty()) << system.Name.toStdString() << ": " << own.join(u',').toStdString();
            ASSERT_FALSE(referenceTables.isEmpty());
            const auto gap = std::find_if(variant.ReferenceGaps.begin(), variant.ReferenceGaps.end(),
                                          [&](const TETZoneVariant::ReferenceGap &g) { return g.System == system.Name; });
            ASSERT_NE(gap, variant.ReferenceGaps.end()) << system.Name.toStdString();
            EXPECT_EQ(gap->Tables, referenceTables.join(QStringLiteral("; "))) << v;
        }
    }

    // The album holds the cover, the facade, a heat emitter, an opening and
    // the heat generator, each a picture beside the project.
    QList<qint16> categories;
    for (const TPhotoAlbumItem &photo : std::as_const(house.PhotoAlbum)) {
        categories << photo.Category;
        const QString path = ResolveProjectFilePath(photo.FileName, m_folder.path());
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
    }
    EXPECT_EQ(categories, (QList<qint16>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(house.RenoDocs.isEmpty());
}

// The sample's boiler with its distribution row and the second regulation
// factor unchosen, as its dialog would refuse it ("Nincs megadva minden
// veszteség"): the unit gives it no consumption, names the boiler and both
// choices, and has no class; the upload is refused with the same line. With
// the choices back the boiler counts again and the unit is class B.
TEST_F(SampleUnitTest, AUnitWithASystemItsDialogRefusesGivesItNoConsumptionAndNoClass)
{
    ASSERT_TRUE(m_folder.isValid());
    ASSERT_TRUE(SelectEnglishUserInterface(true));
    InstallBuiltinClimate(QFileInfo(QStringLiteral(KV_CLIMATE_ARCHIVE)).absolutePath());
    TProjektOptions options(CurrentProjektOptionsDefaults());
    Building house(&options);
    const std::unique_ptr<TDataModuleForm> opened = OpenSample(house, options);
    ASSERT_NE(opened, nullptr);
    TETZone &unit = *ETZoneRecord(house, 0);
    auto *boiler = dynamic_cast<THeatingEnergyItem *>(UnitSystemAt(house, 0, 0));
    ASSERT_NE(boiler, nullptr);
    ASSERT_EQ(boiler->Name, QStringLiteral("Gázkazán"));
    ASSERT_TRUE(boiler->MissingChoices().empty());
    ClimateContext &climate = ProgramClimate();
    const TENISO52010ZoneClimate zoneClimate(climate.Sun(), &options);
    TUnitCalcInputs inputs;
    inputs.Project = opened.get();
    inputs.Options = &options;
    inputs.Climate = &zoneClimate;
    inputs.Calculator = &climate.Sun();
    TZoneCalcContext context;
    ASSERT_TRUE(unit.Calculate(house, inputs, context, nullptr));
    const float complete = unit.Variants[0].Consumption.GetTotal(0);
    const float boilerShare = boiler->EnergyConsumptions.GetTotal(0);
    ASSERT_GT(boilerShare, 0);
    ASSERT_TRUE(unit.HasClass(0));

    const qint16 qfvType = boiler->qfvType;
    const qint16 secondFactor = boiler->RegPartTypes[1];
    boiler->qfvType = -1;
    boiler->UserFlags &= ~THeatingEnergyItem::UserQfv;
    boiler->RegPartTypes[1] = -1;
    const std::vector<TSystemChoiceGap> choices = boiler->MissingChoices();
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_TRUE(boiler->LacksLossChoice());
    ASSERT_TRUE(unit.Calculate(house, inputs, context, nullptr));

    // No consumption from the boiler, in the system and in the unit's sum.
    EXPECT_EQ(boiler->EnergyConsumptions.GetTotal(0), 0.0f);
    EXPECT_LT(unit.Variants[0].Consumption.GetTotal(0), complete - 1);
    ASSERT_EQ(unit.Variants[0].IncompleteSystems.size(), 1u);
    // A copy: the upload below works the unit out again.
    const TETZoneVariant::SystemGap gap = unit.Variants[0].IncompleteSystems[0];
    EXPECT_EQ(gap.System, QStringLiteral("Gázkazán"));
    EXPECT_TRUE(gap.Choices.contains(QStringLiteral("distribution pipe loss (q f,v)"))) << gap.Choices.toStdString();
    EXPECT_TRUE(gap.Choices.contains(QStringLiteral("Regulation factor 2"))) << gap.Choices.toStdString();

    // The unit: its requirement stands (a dwelling's), but no class.
    EXPECT_TRUE(unit.HasRequirement());
    EXPECT_FALSE(unit.HasClass(0));
    TListHeaderFormatCol classColumn;
    classColumn.ID = 1;
    QString text;
    ASSERT_TRUE(unit.GetIndicatorText(classColumn, text, 0));
    EXPECT_TRUE(text.isEmpty()) << text.toStdString();

    // The unit dialog's and the certificate's lines name the system and the
    // choices; the result line carries no class.
    const QStringList lines = UnitRequirementGapLines(unit);
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\"Gázkazán\""))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(gap.Choices)) << lines[0].toStdString();
    TUnitCalculationRun run;
    run.Complete = true;
    run.HasRooms = true;
    run.HasCalcZones = true;
    EXPECT_TRUE(UnitCalculationProblemLines(unit, house, {opened.get(), &options, nullptr}, run).contains(lines[0]));
    // Neither the document's result line nor the indicator list gives the
    // present state a figure: what is left without the boiler (the hot
    // water's share) is no E_P of the unit. The line names the boiler and
    // its choices instead.
    const QString partial = UserFloatToStrF(unit.Variants[0].Consumption.GetTotal(0), ffFixed, 15, 2);
    const QStringList results = UnitResultLines(unit, house);
    ASSERT_FALSE(results.isEmpty());
    EXPECT_FALSE(results[0].contains(partial)) << results[0].toStdString();
    EXPECT_TRUE(results[0].contains(QStringLiteral("\"Gázkazán\"")) && results[0].contains(gap.Choices))
        << results[0].toStdString();
    EXPECT_TRUE(results[0].startsWith(Languages().TextOrKey(QStringLiteral("IDS_ETZONAVARITITLE+0"))))
        << results[0].toStdString();
    EXPECT_FALSE(unit.HasFigures(0));
    for (qint16 id : {10, 11, 12, 13}) {
        TListHeaderFormatCol figure;
        figure.ID = id;
        ASSERT_TRUE(unit.GetIndicatorText(figure, text, 0)) << id;
        EXPECT_EQ(text, QStringLiteral("-")) << id;
    }
    // The systems' grading leaves out the heating (and the ventilation
    // graded with it); the hot water stays.
    std::array<float, 6> actual{}, base{};
    const qint32 graded = unit.SystemsQualification(house, 0, actual, base);
    EXPECT_FALSE(graded & (1 << EnergyKind::Heating));
    EXPECT_TRUE(graded & (1 << EnergyKind::WaterHeating));

    // The registry upload is refused with that line, and no file is left.
    const QString file = m_folder.filePath(QStringLiteral("upload.xml"));
    QString error;
    QStringList warnings;
    EXPECT_FALSE(WriteUnitUploadFile(unit, house, opened.get(), context, UnitUploadInputs{}, file, &error, &warnings));
    EXPECT_TRUE(error.contains(QStringLiteral("Gázkazán")) && error.contains(gap.Choices)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));

    // Chosen again, the boiler counts and the unit has its class back.
    boiler->qfvType = qfvType;
    boiler->RegPartTypes[1] = secondFactor;
    ASSERT_TRUE(unit.Calculate(house, inputs, context, nullptr));
    EXPECT_TRUE(unit.Variants[0].IncompleteSystems.empty());
    EXPECT_NEAR(unit.Variants[0].Consumption.GetTotal(0), complete, 0.01);
    EXPECT_TRUE(unit.HasClass(0));
    EXPECT_EQ(GetEnergyClassText(unit.GetRequirementRatio(0, true)), QStringLiteral("B"));

    // A renovation variant whose system lacks a choice keeps the upload
    // refused as well: the file would carry that variant's figures.
    unit.Variants[1].IncompleteSystems.push_back({QStringLiteral("Felújított kazán"), gap.Choices, EnergyKind::Heating});
    error.clear();
    EXPECT_FALSE(WriteUnitUploadFile(unit, house, opened.get(), context, UnitUploadInputs{}, file, &error, &warnings));
    EXPECT_TRUE(error.contains(QStringLiteral("Felújított kazán"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
}
