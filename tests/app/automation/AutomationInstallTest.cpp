// The automation installed into the shell: the main window's DDE engine,
// which lives as long as the window, and the file menu's commands.

#include "AutomationTestSupport.h"

#include "app/automation/AutomationInstall.h"
#include "app/startup/MainForm.h"
#include "app/startup/ShellServices.h"
#include "platform/DdeClient.h"

#include <QDir>

namespace {

using AutomationInstallTest = AutomationTest;

} // namespace

TEST_F(AutomationInstallTest, MainWindowServesDdeWhileItLives)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("runtime"))));
    qputenv("XDG_RUNTIME_DIR", Path(QStringLiteral("runtime")).toUtf8());
    const QString socket = DdeServer::DefaultSocketName(QStringLiteral("Kalvend32"));

    InstallAutomation();
    EXPECT_TRUE(FindShellCommand(QStringLiteral("XMLExportAction")));
    EXPECT_TRUE(FindShellCommand(QStringLiteral("XMLImportAction")));
    ASSERT_TRUE(CurrentShellServices().CreateDdeEngine);
    {
        TMainForm form;
        CurrentShellServices().CreateDdeEngine(form);
        CurrentShellServices().CreateDdeEngine(form);
        EXPECT_EQ(form.findChildren<QObject *>(QStringLiteral("DDEEngine")).size(), 1);
        DdeClient client;
        ASSERT_TRUE(client.Connect(socket, QStringLiteral("Kalvend32"), QStringLiteral("KalvendEngine")));
        // The window has no project open.
        EXPECT_EQ(client.Execute("<DDE><Command>GetRooms</Command></DDE>"), DdeAck::NotProcessed);
        EXPECT_EQ(client.Request(QStringLiteral("Status")), QByteArray("ExecuteError"));
        EXPECT_EQ(client.Execute("<DDE><Command>GetDBItems</Command><Data>Radiator</Data></DDE>"),
                  DdeAck::NotProcessed);
    }
    DdeClient after;
    EXPECT_FALSE(after.Connect(socket, QStringLiteral("Kalvend32"), QStringLiteral("KalvendEngine")));

    SetShellServices({});
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime);
}
