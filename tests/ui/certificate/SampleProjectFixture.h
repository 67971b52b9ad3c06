#pragma once

#include "app/starterdb/StarterDatabases.h"
#include "climate/ClimateContext.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyItem.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/RoomItemCalculate.h"
#include "model/rooms/RoomRegistration.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"
#include "platform/Registry.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

#include <gtest/gtest.h>

// The bundled sample project (one house of six rooms, one certification
// unit of the whole house) built into a project file in the test's folder,
// with the program's language files and the built-in climate, under the
// default rules. Its unit calculates to 47.9 kWh/m2a of heating need, 94.94
// kWh/m2a of primary energy against 0.8 x 95, class "B".
class SampleProjectFixture : public ::testing::Test {
protected:
    // Without the climate the unit's calculation has no solar gains (the
    // climate folder is then the test's own, which holds no archive).
    explicit SampleProjectFixture(bool withClimate = true)
    {
        // The settings the dialogs save go to the test's own folder.
        QStandardPaths::setTestModeEnabled(true);
        TRegistry::SetBaseFolder(settingsFolder.path());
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
                                          : folder.path());
        // The program's own language files, so that the dialogs show its texts.
        Languages().ClearLanguages();
        Languages().RestrictPlainFiles = false;
        Languages().ScanLanguageFiles(QStringLiteral(KV_RESOURCES "/languages/*.xm?"));
        Languages().RestrictPlainFiles = true;
        Languages().SelectLanguage(QStringLiteral("Magyar"));
        Languages().SelectSecondLanguage(QStringLiteral("Magyar"));
        options = TProjektOptions(CurrentProjektOptionsDefaults());
        Program().ProjektOptions = &options;
        Program().ProgramOptions = &programOptions;
    }
    ~SampleProjectFixture() override
    {
        TRegistry::SetBaseFolder(QString());
        Program().Project = nullptr;
        Program().ProjektOptions = nullptr;
        Program().ProgramOptions = nullptr;
        BuildingSystemHooks() = {};
        BuildingColumnHooks() = {};
    }

    // Builds the sample and opens it as the program's project; the house is
    // loaded (not calculated).
    bool OpenSample()
    {
        const StarterBuildResult built = BuildContainerFromXml(QStringLiteral(KV_RESOURCES "/../samples/Minta.xml"),
                                                               folder.filePath(QStringLiteral("Minta.kxp")),
                                                               ContainerKind::Project, PrepareStarterItem);
        EXPECT_TRUE(built.Ok) << built.Problems.join(QLatin1Char('\n')).toStdString();
        if (!built.Ok)
            return false;
        project = std::make_unique<TDataModuleForm>(folder.path() + QLatin1Char('/'), QStringLiteral("Minta.kxp"),
                                                    false, ContainerKind::Project);
        Program().Project = project.get();
        QList<Reference> buildings;
        project->ListItems(ItemCode::Building, buildings);
        if (buildings.size() != 1 || !project->FindItem(ItemCode::Building, buildings[0].GroupID, buildings[0].Name))
            return false;
        houseRef = buildings[0];
        house = std::make_unique<Building>(&options);
        house->SetNameAndID(houseRef.Name, houseRef.ID);
        house->SetPath(QString(), houseRef.GroupID);
        return house->LoadFromRecord(*project);
    }
    ProjectContext Context() { return {project.get(), &options, &programOptions}; }

    template <class T>
    static T *Named(QWidget &form, const char *name)
    {
        T *control = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static QRadioButton *RadioItem(QWidget &form, const char *group, int index)
    {
        const QList<QRadioButton *> items =
            Named<QGroupBox>(form, group)->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
        return index < items.size() ? items[index] : nullptr;
    }
    // Whether a text shown holds a language key instead of its text.
    static bool ShowsKey(const QString &text)
    {
        return text.contains(QStringLiteral("IDS_")) || text.contains(QStringLiteral("ID_"));
    }
    // The texts of a list's rows, each row's cells joined by "|".
    static QStringList Rows(QWidget &form, const char *list)
    {
        QStringList rows;
        QTreeWidget *view = Named<QTreeWidget>(form, list);
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < view->columnCount(); ++c)
                cells << view->topLevelItem(i)->text(c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    QTemporaryDir settingsFolder;
    ScopedProgramState m_state;
    ScriptedPrompts prompts;
    QTemporaryDir folder;
    TProjektOptions options;
    TProgramOptions programOptions;
    std::unique_ptr<TDataModuleForm> project;
    std::unique_ptr<Building> house;
    Reference houseRef;
};
