/*
 * Sets up the sample project on which the optimiser tests run. The constructor registers the item
 * kinds, builds a project container from Minta.xml, then loads and calculates its single building.
 * The other methods read from that open project. The program-wide project, options and hooks are
 * shared state, so two samples must not be alive at once: the first to go clears them for both.
 */
#include "OptimiserSample.h"

#include "app/starterdb/StarterDatabases.h"
#include "climate/ClimateContext.h"
#include "core/ItemKinds.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyItem.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/RoomItemCalculate.h"
#include "model/rooms/RoomRegistration.h"
#include "storage/ProjektData.h"

#include <QFileInfo>

OptimiserSampleProject::OptimiserSampleProject(qint16 norm) : Options(CurrentProjektOptionsDefaults())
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
    InstallBuiltinClimate(QFileInfo(QStringLiteral(KV_CLIMATE_ARCHIVE)).absolutePath());
    // A negative norm keeps the one from the default options.
    if (norm >= 0)
        Options.Energetic.EPBDCalculationNorm = norm;
    Program().ProjektOptions = &Options;
    const StarterBuildResult built =
        BuildContainerFromXml(QStringLiteral(KV_RESOURCES "/../samples/Minta.xml"),
                              m_folder.filePath(QStringLiteral("Minta.kxp")), ContainerKind::Project, PrepareStarterItem);
    if (!built.Ok)
        return;
    auto project = std::make_unique<TDataModuleForm>(m_folder.path() + QLatin1Char('/'), QStringLiteral("Minta.kxp"),
                                                     false, ContainerKind::Project);
    Program().Project = project.get();
    QList<Reference> buildings;
    project->ListItems(ItemCode::Building, buildings);
    // FindItem also selects the record that LoadFromRecord reads further down, so the two calls
    // belong together.
    if (buildings.size() != 1 || !project->FindItem(ItemCode::Building, buildings[0].GroupID, buildings[0].Name))
        return;
    House = Building(&Options);
    House.SetNameAndID(buildings[0].Name, buildings[0].ID);
    House.SetPath(House.GetPath(), buildings[0].GroupID);
    if (!House.LoadFromRecord(*project) || !House.Calculate({project.get(), &Options, nullptr}, true, true))
        return;
    m_climate = std::make_unique<TENISO52010ZoneClimate>(ProgramClimate().Sun(), &Options);
    // Done last, so m_project stays null after an early return. The move keeps the object's
    // address, and Program().Project remains valid.
    m_project = std::move(project);
}

// The program-wide pointers lead to members of this object and must be cleared before those are
// destroyed.
OptimiserSampleProject::~OptimiserSampleProject()
{
    Program().Project = nullptr;
    Program().ProjektOptions = nullptr;
    BuildingSystemHooks() = {};
    BuildingColumnHooks() = {};
}

OptimiserCalcEnvironment OptimiserSampleProject::Environment() const
{
    OptimiserCalcEnvironment env;
    // The environment holds plain pointers into this sample and must not outlive it.
    env.Context = ProjectContext{m_project.get(), &Options, nullptr};
    env.Climate = m_climate.get();
    env.Calculator = &ProgramClimate().Sun();
    return env;
}

// Needs a sample that loaded successfully. The first panel of that name in any group is taken;
// without a match the result is a panel with only the options set.
Panel OptimiserSampleProject::LoadPanel(const QString &name)
{
    Panel panel(&Options);
    QList<Reference> panels;
    m_project->ListItems(ItemCode::Panel, panels);
    for (const Reference &r : panels)
        if (r.Name == name && m_project->FindItem(ItemCode::Panel, r.GroupID, r.Name)) {
            panel.SetNameAndID(r.Name, r.ID);
            panel.LoadFromRecord(*m_project);
            break;
        }
    return panel;
}
