// The main window's "Eszközadatbázis..." command opens the device-database
// window on the program's store.

#include "ShellTestSupport.h"

#include "app/startup/MainForm.h"
#include "main/ProgramHooks.h"
#include "ui/devicedb/DeviceDatabaseForm.h"
#include "storage/DeviceDBStore.h"
#include "devicedb/core/DeviceDBSet.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "platform/Registry.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"
#include "app/dialogs/AboutForm.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The tests build a real main window on prepared databases, trigger DatabaseAction and look into
// the window it opens. That window is modal, so trigger() returns only after it has closed. The
// checks are therefore queued beforehand with a zero timer, run inside the window's own event loop
// and hand their findings back through captured locals. The hooks and the databases are set up
// before FormCreate.
class DatabaseCommandTest : public ShellTest {
protected:
    ~DatabaseCommandTest() override { m_form.reset(); }
    std::unique_ptr<TMainForm> m_form;
};

TEST_F(DatabaseCommandTest, TheDatabaseMenuOpensTheDeviceDatabaseWindow)
{
    InstallProgramHooks();
    PrepareDatabases();
    m_form = std::make_unique<TMainForm>();
    ASSERT_TRUE(m_form->FormCreate({}));
    ASSERT_NE(Program().DeviceDatabase, nullptr);
    QAction *action = m_form->Action(QStringLiteral("DatabaseAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isVisible()); // no project open

    QString path;
    // Neither -1 nor the empty path can pass the checks at the end, so a window that never opened
    // is noticed there as well.
    int types = -1;
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<TDeviceDatabaseForm *>(QApplication::activeModalWidget());
        if (!window) {
            ADD_FAILURE() << "no device-database window";
            return;
        }
        path = window->DatabasePath->text();
        types = window->TreeView->topLevelItemCount();
        EXPECT_TRUE(window->CodeChecking->isHidden()) << "no service mode";
        // This ends the modal loop; without it trigger() would not return.
        window->reject();
    });
    action->trigger();
    EXPECT_EQ(types, 14);
    EXPECT_FALSE(path.isEmpty());
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();
}

TEST_F(DatabaseCommandTest, WithAProjectOpenTheWindowOpensAndTheChoosersSetFollowsTheStore)
{
    InstallProgramHooks();
    PrepareDatabases();
    m_form = std::make_unique<TMainForm>();
    ASSERT_TRUE(m_form->FormCreate({}));
    m_form->OpenProjectFile(MakeProject(QStringLiteral("Nyitott.kxp")), false);
    ASSERT_TRUE(m_form->ProjectOpen);
    QAction *action = m_form->Action(QStringLiteral("DatabaseAction"));
    ASSERT_TRUE(action->isVisible());
    ASSERT_TRUE(action->isEnabled());

    // The program-wide set is there from the main window's start.
    DeviceDBSet *set = emitterforms::ChooserDeviceSet();
    ASSERT_NE(set, nullptr);
    // The set starts without tubes, so a count above zero later can only come from the reload.
    ASSERT_EQ(set->GetHierarchy(DeviceDBType::Tube)->Count(), 0);
    int refills = 0;
    const int listener = emitterforms::AddChooserSetListener([&] { ++refills; });

    // Switched on in the About box before the window is opened.
    ServiceMode() = true;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<TDeviceDatabaseForm *>(QApplication::activeModalWidget());
        if (!window) {
            ADD_FAILURE() << "no device-database window";
            return;
        }
        opened = true;
        EXPECT_FALSE(window->CodeChecking->isHidden()) << "service mode";
        EXPECT_FALSE(window->SecurityCode->isHidden()) << "service mode";
        // What the window's load command does to the store.
        const CatalogueLoadResult loaded = LoadCatalogueSources(
            *Program().DeviceDatabase, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
        EXPECT_TRUE(loaded.Ok());
        window->reject();
    });
    action->trigger();
    // The flag outlives the window, and the test above expects the code checking to be hidden, so
    // it is put back.
    ServiceMode() = false;
    // The listener refers to the local refills, so it has to be removed before this test ends.
    emitterforms::RemoveChooserSetListener(listener);
    EXPECT_TRUE(opened);
    // The same set, reloaded from the store, and the choosers told.
    EXPECT_EQ(emitterforms::ChooserDeviceSet(), set);
    EXPECT_GT(set->GetHierarchy(DeviceDBType::Tube)->Count(), 0);
    // Exactly one call is expected for one opening of the window, however many items were loaded.
    EXPECT_EQ(refills, 1);

    // At the end the set's file is remembered as the last one.
    const QString setFile = DataPath(QStringLiteral("valasztek.set"));
    set->SaveToFile(setFile);
    set->SetEnabled(false);
    // Destroying the main window stands for the program's end. LastSetFile is read only after it,
    // and the fixture's destructor then finds nothing left to destroy.
    m_form.reset();
    TRegistry reg;
    ASSERT_TRUE(OpenProductRegistryKey(reg));
    // A value that is absent reads as an empty string and so fails the comparison.
    EXPECT_EQ(reg.ReadString(QStringLiteral("LastSetFile")).value_or(QString()), setFile);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();
}

} // namespace
