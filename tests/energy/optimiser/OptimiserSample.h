/*
 * Builds a complete project from the sample XML in a temporary folder, loads its one building,
 * calculates it and lends the result to tests. The constructor does all the work in a fixed order:
 * the settings folder, the registrations and hooks, the climate, the options, then the project
 * file, the building and its calculation. Each step that can fail returns early, and the project
 * is taken over last, so Ok() tells whether the whole chain succeeded. The global program state
 * points into this object while it lives, and the destructor takes those pointers back.
 */
#pragma once

// The bundled sample project for the optimiser's tests: its one building
// loaded and calculated, with the built-in climate under the options given.
// Header only: the window's tests use it as well.

#include "energy/optimiser/OptimiserItems.h"
#include "energy/zones/CalcZone.h"

#include "core/ProgramState.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektOptions.h"

#include <QTemporaryDir>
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
#include "platform/Registry.h"
#include "support/OlderRulesSystems.h"
#include <QFileInfo>

#include <memory>

class OptimiserSampleProject {
    // First of all: the fresh state, and the settings folder the options
    // read and the window writes, the test's own.
    ScopedProgramState m_state;
    // Stands before Options because members are initialised in declaration order, and the
    // initialiser of Options already uses this path.
    QTemporaryDir m_settings;

public:
    explicit OptimiserSampleProject(qint16 norm = -1);
    ~OptimiserSampleProject();

    // Must hold before Project(), Environment() or LoadPanel() is used, since a failed setup
    // leaves the pointer behind them null.
    bool Ok() const { return m_project != nullptr; }
    TDataModuleForm &Project() { return *m_project; }
    TProjektOptions Options;
    Building House;
    OptimiserCalcEnvironment Environment() const;
    // A structure of the project by name, loaded.
    Panel LoadPanel(const QString &name);

private:
    // Declared before the project so that it outlives it: members are destroyed in reverse order,
    // and the container file lies in this folder.
    QTemporaryDir m_folder;
    std::unique_ptr<TENISO52010ZoneClimate> m_climate;
    std::unique_ptr<TDataModuleForm> m_project;
};

// The comma expression sets the registry's base folder first and then reads the defaults, so these
// come from the test's empty folder and not from the user's settings.
inline OptimiserSampleProject::OptimiserSampleProject(qint16 norm) : Options((TRegistry::SetBaseFolder(m_settings.path()), CurrentProjektOptionsDefaults()))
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
    // The default of -1 leaves the norm of the default options; a value from 0 up replaces it
    // before anything is loaded or calculated.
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
    // The global gets the plain pointer now, ahead of the loading and calculation below. The later
    // move hands over ownership without moving the object, so the pointer stays right.
    Program().Project = project.get();
    QList<Reference> buildings;
    project->ListItems(ItemCode::Building, buildings);
    // The sample must hold exactly one building; none or several count as a failed setup. The
    // lookup also makes its record the current one for the load below.
    if (buildings.size() != 1 || !project->FindItem(ItemCode::Building, buildings[0].GroupID, buildings[0].Name))
        return;
    House = Building(&Options);
    House.SetNameAndID(buildings[0].Name, buildings[0].ID);
    House.SetPath(House.GetPath(), buildings[0].GroupID);
    if (!House.LoadFromRecord(*project))
        return;
    // Under the earlier rules the systems are set up for them, as a user
    // sets them when the project's rules change.
    if (!Options.IsNewEPBDNorm())
        SetSystemsToOlderRules(House);
    // Comes after the systems are adapted, so that the calculated figures belong to the rules in
    // force.
    if (!House.Calculate({project.get(), &Options, nullptr}, true, true))
        return;
    m_climate = std::make_unique<TENISO52010ZoneClimate>(ProgramClimate().Sun(), &Options);
    m_project = std::move(project);
}

// The body runs before the members are destroyed, so the globals let go of the project and the
// options while both still exist. The hooks and the base folder are reset too, so that the next
// test starts without them.
inline OptimiserSampleProject::~OptimiserSampleProject()
{
    Program().Project = nullptr;
    Program().ProjektOptions = nullptr;
    BuildingSystemHooks() = {};
    BuildingColumnHooks() = {};
    TRegistry::SetBaseFolder(QString());
}

// Lends pointers to members and to the program climate; the environment must not outlive this
// object.
inline OptimiserCalcEnvironment OptimiserSampleProject::Environment() const
{
    OptimiserCalcEnvironment env;
    env.Context = ProjectContext{m_project.get(), &Options, nullptr};
    env.Climate = m_climate.get();
    env.Calculator = &ProgramClimate().Sun();
    return env;
}

// Takes the first panel whose name matches exactly and can be found. With no match the caller gets
// a panel that holds nothing but the options, without any error.
inline Panel OptimiserSampleProject::LoadPanel(const QString &name)
{
    Panel panel(&Options);
    QList<Reference> panels;
    m_project->ListItems(ItemCode::Panel, panels);
    for (const Reference &r : panels)
        if (r.Name == name && m_project->FindItem(ItemCode::Panel, r.GroupID, r.Name)) {
            panel.SetNameAndID(r.Name, r.ID);
            panel.SetPath(panel.GetPath(), r.GroupID);
            panel.LoadFromRecord(*m_project);
            break;
        }
    return panel;
}
