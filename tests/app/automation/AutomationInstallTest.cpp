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
    // Kept so that the end of the test can put the environment back, as it is shared by the whole
    // process.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("runtime"))));
    // Set before the socket name is asked for and before the engine starts, so that server and
    // client work with the same runtime folder inside the test's own directory.
    qputenv("XDG_RUNTIME_DIR", Path(QStringLiteral("runtime")).toUtf8());
    const QString socket = DdeServer::DefaultSocketName(QStringLiteral("Kalvend32"));

    InstallAutomation();
    EXPECT_TRUE(FindShellCommand(QStringLiteral("XMLExportAction")));
    EXPECT_TRUE(FindShellCommand(QStringLiteral("XMLImportAction")));
    // ASSERT, because the calls below need the function to be set.
    ASSERT_TRUE(CurrentShellServices().CreateDdeEngine);
    {
        TMainForm form;
        CurrentShellServices().CreateDdeEngine(form);
        // Asking a second time for the same window must not add another engine. The engine is a
        // child object of the form and so is destroyed with it at the end of this block.
        CurrentShellServices().CreateDdeEngine(form);
        EXPECT_EQ(form.findChildren<QObject *>(QStringLiteral("DDEEngine")).size(), 1);
        DdeClient client;
        ASSERT_TRUE(client.Connect(socket, QStringLiteral("Kalvend32"), QStringLiteral("KalvendEngine")));
        // The window has no project open.
        EXPECT_EQ(client.Execute("<DDE><Command>GetRooms</Command></DDE>"), DdeAck::NotProcessed);
        // After a refused command the status item reads "ExecuteError".
        EXPECT_EQ(client.Request(QStringLiteral("Status")), QByteArray("ExecuteError"));
        EXPECT_EQ(client.Execute("<DDE><Command>GetDBItems</Command><Data>Radiator</Data></DDE>"),
                  DdeAck::NotProcessed);
    }
    DdeClient after;
    // A new client tries the same socket name once the form is gone, and nobody may answer.
    EXPECT_FALSE(after.Connect(socket, QStringLiteral("Kalvend32"), QStringLiteral("KalvendEngine")));

    // The services are global, so the installed ones are taken out again before the next test.
    SetShellServices({});
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime);
}

#include "devicedb/items/DeviceDBCatalogue.h"
#include "storage/DeviceDBStore.h"

TEST_F(AutomationInstallTest, DdeGetDBItemsAnswersFromTheDeviceDatabase)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("runtime"))));
    qputenv("XDG_RUNTIME_DIR", Path(QStringLiteral("runtime")).toUtf8());
    // Path with an empty name gives the test folder with its closing slash, the form in which the
    // store takes its folder.
    auto store = std::make_shared<TDeviceDataModuleForm>(nullptr, Path(QString()), QStringLiteral("Kalvend32.kxd"));
    ASSERT_TRUE(LoadCatalogueSources(*store, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")}).Ok());
    // The program shares ownership of the store. It is filled and set before the engine is created
    // and the first command arrives.
    Program().DeviceDatabase = store;

    InstallAutomation();
    {
        TMainForm form;
        CurrentShellServices().CreateDdeEngine(form);
        DdeClient client;
        ASSERT_TRUE(client.Connect(DdeServer::DefaultSocketName(QStringLiteral("Kalvend32")), QStringLiteral("Kalvend32"),
                                   QStringLiteral("KalvendEngine")));
        EXPECT_EQ(client.Execute("<DDE><Command>GetDBItems</Command><Data>Valve</Data></DDE>"), DdeAck::Ack);
        // A query takes two steps: Execute runs the command and only acknowledges it, then the
        // "Result" item delivers its answer.
        const std::optional<QByteArray> result = client.Request(QStringLiteral("Result"));
        ASSERT_TRUE(result);
        EXPECT_TRUE(QString::fromUtf8(*result).contains(QString::fromUtf8("ItemName=\"Gömbcsap, teljes átömlésű\"")))
            << result->toStdString();
        EXPECT_EQ(client.Execute("<DDE><Command>GetDBItems</Command><Data>Tank</Data></DDE>"), DdeAck::Ack);
        // The same item now holds the answer to the latest command, the tanks in place of the
        // valves.
        const std::optional<QByteArray> tanks = client.Request(QStringLiteral("Result"));
        ASSERT_TRUE(tanks);
        EXPECT_TRUE(QString::fromUtf8(*tanks).contains(QString::fromUtf8("ItemName=\"Zárt tágulási tartály\"")))
            << tanks->toStdString();
        // No list of resistances in the store.
        EXPECT_EQ(client.Execute("<DDE><Command>GetDBItems</Command><Data>Resist</Data></DDE>"), DdeAck::NotProcessed);
    }
    SetShellServices({});
    // An empty saved value is treated as a variable that was not set, so it is removed instead of
    // being set to an empty text.
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime);
}
