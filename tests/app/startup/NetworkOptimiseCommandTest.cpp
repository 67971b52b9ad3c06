// The main window's network optimisation command on the sample project, as
// a user runs it: only a calculated network can be optimised; the wizard
// opens on that network, and after its run the sizes it chose are what the
// project stores; leaving it without a run stores nothing.

#include "support/SampleFiles.h"
#include "SampleKindsShellTest.h"
#include "ShellTestSupport.h"

#include "app/checker/GlobalMessages.h"
#include "app/dialogs/ModalRunner.h"
#include "app/starterdb/StarterDatabases.h"
#include "app/startup/MainForm.h"
#include "main/ProgramHooks.h"
#include "core/ProgramState.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyItem.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "hydraulics/network/Network.h"
#include "hydraulics/network/NormalSection.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/RoomRegistration.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"
#include "ui/network/forms/NetworkModifyForm.h"
#include "ui/network/forms/NetworkOptimiseForm.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <map>

namespace {

class NetworkOptimiseCommandTest : public SampleKindsShellTest {
protected:

    // The sample opened in a main window; nothing calculated yet.
    std::unique_ptr<TMainForm> OpenSample()
    {
        InstallProgramHooks();
        const QString folder = PrepareDatabases();
        const QString sample = DataPath(QStringLiteral("Minta.kxp"));
        EXPECT_TRUE(BuildSampleFiles(folder + QStringLiteral("Kalvend32.kxd"), sample));
        auto form = std::make_unique<TMainForm>();
        EXPECT_TRUE(form->FormCreate({}));
        EXPECT_TRUE(form->OpenProjectFile(sample, false));
        return form;
    }
    // The stored pipe size of every section of the project, by name.
    static std::map<QString, QString> StoredSizes(TDataModuleForm &project)
    {
        std::map<QString, QString> sizes;
        QList<Reference> refs;
        project.ListItems(GraphNormalSection, refs);
        for (const Reference &ref : refs) {
            TNormalSection section;
            EXPECT_TRUE(project.FindItem(GraphNormalSection, ref.GroupID, ref.Name)) << qPrintable(ref.Name);
            section.SetNameAndID(ref.Name, ref.ID);
            EXPECT_TRUE(section.LoadFromRecord(project)) << qPrintable(ref.Name);
            sizes[ref.Name] = section.Hydraulic.Tube.Size;
        }
        return sizes;
    }
};

} // namespace

TEST_F(NetworkOptimiseCommandTest, TheWizardOptimisesTheCalculatedSampleNetworkAndTheResultsAreStored)
{
    std::unique_ptr<TMainForm> form = OpenSample();
    ASSERT_NE(Program().Project, nullptr);
    QAction *optimise = form->Action(QStringLiteral("OptimiseNetworkAction"));
    ASSERT_NE(optimise, nullptr);
    // Without a calculated network there is nothing to optimise.
    EXPECT_FALSE(optimise->isEnabled());

    int wizards = 0;
    int listed = -1;
    bool optimised = false;
    bool run = true;
    ScopedModalRunner runner([&](QDialog &dialog) {
        if (auto *setup = qobject_cast<TNetworkModifyForm *>(&dialog)) {
            setup->findChild<QPushButton *>(QStringLiteral("OK"))->click();
            return setup->result();
        }
        auto *wizard = qobject_cast<TNetworkOptimiseForm *>(&dialog);
        if (!wizard)
            return int(IDCANCEL);
        ++wizards;
        if (run) {
            wizard->findChild<QPushButton *>(QStringLiteral("NextButton"))->click();
            listed = wizard->findChild<QTreeWidget *>(QStringLiteral("SetctionsList"))->topLevelItemCount();
        }
        wizard->findChild<QPushButton *>(QStringLiteral("Button2"))->click();
        optimised = wizard->OptimisationDone;
        return wizard->result();
    });
    form->Action(QStringLiteral("CalculateAction"))->trigger();
    ASSERT_TRUE(form->NetworkMode);
    EXPECT_TRUE(optimise->isEnabled());
    TDataModuleForm &project = *Program().Project;
    const std::map<QString, QString> before = StoredSizes(project);
    ASSERT_GE(before.size(), 16u);

    // Leaving the wizard before a run stores nothing.
    run = false;
    optimise->trigger();
    EXPECT_EQ(wizards, 1);
    EXPECT_FALSE(optimised);
    EXPECT_EQ(StoredSizes(project), before);

    run = true;
    optimise->trigger();
    EXPECT_EQ(wizards, 2);
    EXPECT_TRUE(optimised);
    ASSERT_GE(listed, 0);
    // Every listed section now has a given size in the project, and only
    // they changed (the sample's branches have little pressure to spare).
    const std::map<QString, QString> after = StoredSizes(project);
    int changed = 0;
    for (const auto &[name, size] : after)
        if (size != before.at(name)) {
            ++changed;
            EXPECT_TRUE(before.at(name).isEmpty()) << name.toStdString();
            EXPECT_FALSE(size.isEmpty()) << name.toStdString();
        }
    EXPECT_EQ(changed, listed);
    ExpectOnlyTheSamplesPresettingEntry();

    form->Action(QStringLiteral("CalculateAction"))->trigger();
    EXPECT_FALSE(form->NetworkMode);
    EXPECT_FALSE(optimise->isEnabled());
    form.reset();
}
