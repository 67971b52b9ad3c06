// The main window's "Eszközadatbázis..." command opens the device-database
// window on the program's store.

#include "ShellTestSupport.h"

#include "app/startup/MainForm.h"
#include "main/ProgramHooks.h"
#include "devicedb/forms/DeviceDatabaseForm.h"
#include "storage/DeviceDBStore.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

namespace {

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
    int types = -1;
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<TDeviceDatabaseForm *>(QApplication::activeModalWidget());
        if (!window) {
            ADD_FAILURE() << "no device-database window";
            return;
        }
        path = window->DatabasePath->text();
        types = window->TreeView->topLevelItemCount();
        window->reject();
    });
    action->trigger();
    EXPECT_EQ(types, 14);
    EXPECT_FALSE(path.isEmpty());
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();
}

} // namespace
