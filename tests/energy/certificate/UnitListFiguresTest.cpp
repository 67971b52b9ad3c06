// The buildings list under the 2023 rules: the primary energy, its
// requirement, the value the class is taken against and the class of the
// sample house are its certification unit's, as the certificate computes
// them, and filling the row changes nothing of the project.

#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/certificate/CertificateRun.h"
#include "energy/certificate/ETZone.h"
#include "energy/certificate/EnergyClass.h"
#include "energy/certificate/UnitListFigures.h"

#include "app/starterdb/StarterDatabases.h"
#include "climate/ClimateContext.h"
#include "climate/ENISO52010.h"
#include "core/ItemKinds.h"
#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyItem.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/RoomItemCalculate.h"
#include "model/rooms/RoomRegistration.h"
#include "reports/columns/CellFormat.h"
#include "reports/columns/ColumnFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"
#include "model/buildings/RoomReadCountingProject.h"
#include "support/OlderRulesSystems.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

class UnitListFiguresTest : public ::testing::Test {
protected:
    explicit UnitListFiguresTest(bool withClimate = true)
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
        InstallBuiltinClimate(withClimate ? QFileInfo(QStringLiteral(KV_CLIMATE_ARCHIVE)).absolutePath()
                                          : m_noClimate.path());
        LoadFromResource(m_layout, QStringLiteral("BuildingItemsTitle"));
    }
    ~UnitListFiguresTest() override
    {
        Program().Project = nullptr;
        Program().ProjektOptions = nullptr;
        BuildingSystemHooks() = {};
        BuildingColumnHooks() = {};
    }
    // The sample built into a project, its house loaded as the list loads
    // it (not calculated).
    bool OpenSample(bool countingReads = false)
    {
        const StarterBuildResult built = BuildContainerFromXml(QStringLiteral(KV_RESOURCES "/../samples/Minta.xml"),
                                                               m_folder.filePath(QStringLiteral("Minta.kxp")),
                                                               ContainerKind::Project, PrepareStarterItem);
        EXPECT_TRUE(built.Ok) << built.Problems.join(QLatin1Char('\n')).toStdString();
        if (countingReads) {
            auto counting = std::make_unique<RoomReadCountingProject>(
                m_folder.path() + QLatin1Char('/'), QStringLiteral("Minta.kxp"), false, ContainerKind::Project);
            counted = counting.get();
            project = std::move(counting);
        } else {
            project = std::make_unique<TDataModuleForm>(m_folder.path() + QLatin1Char('/'),
                                                        QStringLiteral("Minta.kxp"), false, ContainerKind::Project);
        }
        Program().Project = project.get();
        QList<Reference> buildings;
        project->ListItems(ItemCode::Building, buildings);
        if (buildings.size() != 1 || !project->FindItem(ItemCode::Building, buildings[0].GroupID, buildings[0].Name))
            return false;
        house = std::make_unique<Building>(&options);
        house->SetNameAndID(buildings[0].Name, buildings[0].ID);
        house->SetPath(QString(), buildings[0].GroupID);
        return house->LoadFromRecord(*project);
    }
    const TListHeaderFormatCol &Column(qint16 id) const
    {
        const TListHeaderFormatCol *column = m_layout.GetColumn(m_layout.PositionOf(id));
        EXPECT_NE(column, nullptr) << id;
        static const TListHeaderFormatCol none;
        return column ? *column : none;
    }
    ProjectContext Context() { return {project.get(), &options, nullptr}; }

    ScopedProgramState m_state;
    ScriptedPrompts prompts;
    QTemporaryDir m_folder;
    QTemporaryDir m_noClimate;
    TListHeaderFormat m_layout;
    TProjektOptions options{CurrentProjektOptionsDefaults()};
    std::unique_ptr<TDataModuleForm> project;
    RoomReadCountingProject *counted = nullptr;
    std::unique_ptr<Building> house;
};

} // namespace

// The four columns show what the certificate wizard computes for the unit:
// the house calculated over its rooms, then its unit.
TEST_F(UnitListFiguresTest, TheListShowsTheUnitsFiguresAsTheCertificateComputesThem)
{
    ASSERT_TRUE(options.IsNewEPBDNorm());
    ASSERT_TRUE(OpenSample());
    ASSERT_EQ(house->ETZones.size(), 1);

    // The certificate's own way, on a building of its own.
    Building certified(*house);
    ASSERT_TRUE(certified.Calculate(Context(), true, true));
    TETZone &unit = *ETZoneRecord(certified, 0);
    TUnitCalculationRun run;
    ASSERT_TRUE(RunUnitCalculation(unit, certified, Context(), run));
    ASSERT_TRUE(unit.HasRequirement());
    const float primary = unit.Variants[0].Consumption.GetTotal(0);
    const float ratio = unit.GetRequirementRatio(0, true);
    ASSERT_GT(primary, 0);
    ASSERT_GT(unit.PrimerEnergyLimit, 0);

    const qint64 imageBefore = project->Image().size();
    EXPECT_EQ(house->GetColumnText(Column(15), Context()), FormatValue(Column(15), primary));
    EXPECT_EQ(house->GetColumnText(Column(16), Context()), FormatValue(Column(16), unit.PrimerEnergyLimit));
    EXPECT_EQ(house->GetColumnText(Column(43), Context()),
              FormatValue(Column(43), RequirementLevelFactor * unit.PrimerEnergyLimit));
    EXPECT_EQ(house->GetColumnText(Column(17), Context()),
              GetEnergyClassText(ratio) + QStringLiteral(" (") + QString::number(double(ratio * 100), 'f', 1) +
                  QStringLiteral("%)"));
    // The sample's figures: 0.8 x 95 = 76 is what the class is taken against.
    EXPECT_EQ(unit.PrimerEnergyLimit, 95.0f);
    EXPECT_EQ(house->GetColumnText(Column(43), Context()), FormatValue(Column(43), 76.0f));
    // Filling the row wrote nothing into the project.
    EXPECT_EQ(project->Image().size(), imageBefore);
    EXPECT_FALSE(project->IsModified());
}

// The row of the buildings list takes its four unit columns from one
// calculation of the building, also while the project has changes not yet
// committed (when no figures are kept between calls): the row reads the
// rooms as often as one of its cells does.
TEST_F(UnitListFiguresTest, TheRowsUnitColumnsShareOneCalculation)
{
    ASSERT_TRUE(OpenSample(true));
    ASSERT_EQ(house->ETZones.size(), 1);
    Program().ProjektOptions = &options;
    TListHeaderFormat units;
    for (const qint16 id : {qint16(0), qint16(15), qint16(16), qint16(43), qint16(17)})
        units.AddColumn(Column(id));
    QStringList alone;
    for (const qint16 id : {qint16(15), qint16(16), qint16(43), qint16(17)})
        alone << house->GetColumnText(Column(id), Context());
    QList<Reference> rooms;
    project->ListItems(ItemCode::Room, rooms);
    ASSERT_GT(rooms.size(), 1);

    project->BeginSession(QStringLiteral("edit"));
    counted->ResetCounts();
    EXPECT_EQ(house->GetColumnText(Column(15), Context()), alone.first());
    const int oneCell = counted->RoomReads;
    EXPECT_GE(oneCell, rooms.size());
    counted->ResetCounts();
    TListItem row;
    house->FillListItem(row, &units);
    EXPECT_EQ(counted->RoomReads, oneCell);
    EXPECT_EQ(row.SubItems, alone);
    EXPECT_FALSE(alone.first().isEmpty());
    project->AbortSession();
}

// A building the project does not hold (a new one, without ID), a project
// that is not open and a building without units give empty cells; the
// older rules keep the building's own values.
TEST_F(UnitListFiguresTest, WithoutAUnitOrAProjectTheCellsStayEmpty)
{
    ASSERT_TRUE(OpenSample());
    Building none(&options);
    EXPECT_EQ(none.GetColumnText(Column(15), Context()), QString());
    EXPECT_TRUE(CalculateUnitListFigures(*house, {nullptr, &options, nullptr}).empty());
    Building noUnits(*house);
    noUnits.ETZones.clear();
    EXPECT_TRUE(CalculateUnitListFigures(noUnits, Context()).empty());
    EXPECT_EQ(noUnits.GetColumnText(Column(17), Context()), QString());

    TProjektOptions older = options;
    older.Energetic.EPBDCalculationNorm = 4;
    SetSystemsToOlderRules(*house);
    house->PrimerEnergy = {180.5f, 200, 150, 100};
    EXPECT_EQ(house->GetColumnText(Column(15), {project.get(), &older, nullptr}), FormatValue(Column(15), 180.5f));
}

// The figures are kept while nothing changes, and worked out again once
// the building's record differs.
TEST_F(UnitListFiguresTest, TheFiguresFollowAChangedBuilding)
{
    ASSERT_TRUE(OpenSample());
    const std::vector<BuildingUnitFigures> first = CalculateUnitListFigures(*house, Context());
    ASSERT_EQ(first.size(), 1u);
    const std::vector<BuildingUnitFigures> again = CalculateUnitListFigures(*house, Context());
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].PrimaryEnergy, first[0].PrimaryEnergy);
    // A unit the user renamed (not yet stored) shows its new name.
    ETZoneRecord(*house, 0)->Name = QStringLiteral("Lakás");
    const std::vector<BuildingUnitFigures> renamed = CalculateUnitListFigures(*house, Context());
    ASSERT_EQ(renamed.size(), 1u);
    EXPECT_EQ(renamed[0].Unit, QStringLiteral("Lakás"));
    EXPECT_EQ(renamed[0].PrimaryEnergy, first[0].PrimaryEnergy);
}

class UnitListFiguresWithoutClimateTest : public UnitListFiguresTest {
protected:
    UnitListFiguresWithoutClimateTest() : UnitListFiguresTest(false) {}
};

// Without climate data the units have no figures: the cells stay empty.
// The climate's failure is told where the climate is loaded, and the list
// adds no message of its own.
TEST_F(UnitListFiguresWithoutClimateTest, TheCellsStayEmpty)
{
    ASSERT_TRUE(OpenSample());
    ASSERT_FALSE(ProgramClimate().Sun().LoadError().isEmpty());
    const qsizetype told = prompts.Messages.size();
    for (qint16 id : {15, 16, 43, 17})
        EXPECT_EQ(house->GetColumnText(Column(id), Context()), QString()) << id;
    EXPECT_EQ(prompts.Messages.size(), told);
}

// The sample's boiler without its distribution row: the unit has no E_P and
// no class in the list. The E_P cell names the boiler and the missing
// distribution loss instead of the hot water's share alone; the class cell
// is "-"; the requirement, which does not rest on the systems of a
// dwelling, stays.
TEST_F(UnitListFiguresTest, AUnitWithAnIncompleteSystemShowsNoFigureButItsGap)
{
    ASSERT_TRUE(OpenSample());
    auto *boiler = dynamic_cast<THeatingEnergyItem *>(&static_cast<EnergyBuildingSystem &>(house->Systems[0][0]).Item());
    ASSERT_NE(boiler, nullptr);
    boiler->qfvType = -1;
    boiler->UserFlags &= ~THeatingEnergyItem::UserQfv;
    ASSERT_FALSE(boiler->MissingChoicesText().isEmpty());

    Building certified(*house);
    ASSERT_TRUE(certified.Calculate(Context(), true, true));
    TETZone &unit = *ETZoneRecord(certified, 0);
    TUnitCalculationRun run;
    ASSERT_TRUE(RunUnitCalculation(unit, certified, Context(), run));
    ASSERT_FALSE(unit.HasFigures(0));
    const float partial = unit.Variants[0].Consumption.GetTotal(0);
    ASSERT_GT(partial, 1.0f);

    const std::vector<BuildingUnitFigures> figures = CalculateUnitListFigures(*house, Context());
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_FALSE(figures[0].HasPrimaryEnergy);
    EXPECT_TRUE(figures[0].Class.isEmpty());
    const QString primary = house->GetColumnText(Column(15), Context());
    EXPECT_NE(primary, FormatValue(Column(15), partial));
    EXPECT_FALSE(primary.contains(FormatValue(Column(15), partial))) << primary.toStdString();
    EXPECT_TRUE(primary.startsWith(QStringLiteral("-"))) << primary.toStdString();
    EXPECT_TRUE(primary.contains(QStringLiteral("Gázkazán"))) << primary.toStdString();
    EXPECT_TRUE(primary.contains(SystemChoiceGapName(3))) << primary.toStdString();
    EXPECT_EQ(house->GetColumnText(Column(17), Context()), QStringLiteral("-"));
    EXPECT_EQ(house->GetColumnText(Column(16), Context()), FormatValue(Column(16), unit.PrimerEnergyLimit));
}
