/*
 * Ties the automation to the shell and the main window. InstallAutomation stores callbacks that
 * run later, once there is a window to hand them. Service tables are fetched, changed in a few
 * fields and set back, so entries made by others survive. The host adapter looks up the program
 * state or asks the window on each call and keeps no project pointer, so a project opened or
 * closed between two calls is seen by the next one.
 */
#include "AutomationInstall.h"

#include "AutomationFiles.h"
#include "DDEEngine.h"
#include "NetworkListXml.h"
#include "ProjectItemKinds.h"
#include "ProjectXml.h"
#include "ProjectXmlActions.h"
#include "TcpCommandServer.h"
#include "TcpServerInstall.h"
#include "gbXMLServerImport.h"

#include "app/QtPromptService.h"
#include "app/catalogue/ChildWinForm.h"
#include "app/checker/GlobalMessages.h"
#include "app/startup/MainForm.h"
#include "app/startup/ProjectObjects.h"
#include "app/startup/ShellServices.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "devicedb/core/DeviceDBItem.h"
#include "devicedb/items/DeviceDBServer.h"
#include "storage/ContainerHooks.h"
#include "storage/ProjektOptions.h"

#include <QObject>

#include <memory>

namespace {

// Holds the window's DDE engine; a child of the window, so the engine ends
// with it.
class DdeEngineHolder : public QObject {
public:
    explicit DdeEngineHolder(TMainForm &mainForm)
        : QObject(&mainForm), m_host(mainForm), m_engine(std::make_unique<TDDEEngine>(m_host))
    {
        // The name by which the factory in InstallAutomation recognises that a window already has
        // its engine.
        setObjectName(QStringLiteral("DDEEngine"));
        // The result is not needed here: when listening fails, Start itself tells the user, and
        // the holder stays without a serving engine.
        m_engine->Start();
    }
    ~DdeEngineHolder() override { m_engine.reset(); }

private:
    // Has to stand before m_engine: members are built in this order and destroyed in reverse, and
    // the engine refers to this host for its whole life.
    MainFormAutomationHost m_host;
    std::unique_ptr<TDDEEngine> m_engine;
};

} // namespace

TDataModuleForm *MainFormAutomationHost::Project()
{
    return Program().Project;
}

TProjektData *MainFormAutomationHost::ProjektData()
{
    // Data and options both depend on the project pointer, which keeps the host's promise that
    // without an open project all three are null.
    return Program().Project ? CurrentProjektData() : nullptr;
}

TProjektOptions *MainFormAutomationHost::ProjektOptions()
{
    return Program().Project ? Program().ProjektOptions : nullptr;
}

bool MainFormAutomationHost::OpenProjectFile(const QString &fileName, bool create)
{
    // Opening makes a working copy and a lock beside the file: a client's
    // name of a file that is no project is refused before, and the open
    // project stays.
    if (!create)
        CheckProjectFileKind(fileName);
    return m_form.OpenProjectFile(fileName, create);
}

bool MainFormAutomationHost::QueryCloseProject()
{
    return m_form.QueryCloseProject();
}

bool MainFormAutomationHost::IsMainWindowActive()
{
    return m_form.IsMainWindowActive();
}

bool MainFormAutomationHost::CanAskUser()
{
    return QtPromptService::HasDisplay();
}

void MainFormAutomationHost::ProjectItemsChanged()
{
    int count = 0;
    // The table of kinds drives the loop, so a kind added there is covered here too; one whose
    // factory type is None has nothing to invalidate.
    const ProjectItemKind *kinds = ProjectItemKinds(&count);
    for (int k = 0; k < count; ++k)
        if (kinds[k].FactoryType != FactoryType::None)
            GlobalMessages().InvalidateType(kinds[k].FactoryType);
    // An import brings groups as well as items: the open lists' trees are
    // filled anew, each keeping its group while it is there.
    for (QWidget *w : m_form.ChildWindows())
        if (auto *list = qobject_cast<TChildWinForm *>(w))
            list->RefillTree();
    m_form.RefreshChildWindows();
}

bool MainFormAutomationHost::WriteDeviceItems(int deviceType, XmlNode parent)
{
    // A missing database gives the same false as an unknown type, which the DDE command GetDBItems
    // turns into an execute error.
    if (!Program().DeviceDatabase)
        return false;
    return WriteDeviceDBItems(*Program().DeviceDatabase, deviceType, parent, false);
}

QWidget *MainFormAutomationHost::Window()
{
    return &m_form;
}

void InstallDeviceDBServerServices()
{
    TcpServerServices services = CurrentTcpServerServices();
    // The device store is asked for inside the callback, so at each command and not once at
    // installation.
    services.WriteDBItems = [](int type, XmlNode command) {
        return WriteDeviceDBItems(ProgramDeviceStore(), type, command, true);
    };
    services.WriteRadiatorSubtypes = WriteRadiatorSubtypesXml;
    services.SelectRadiatorSize = SelectRadiatorSizeXml;
    SetTcpServerServices(std::move(services));
}

void InstallAutomation()
{
    ShellServices services = CurrentShellServices();
    services.CreateDdeEngine = [](TMainForm &mainForm) {
        // Looking first makes a repeated call for the same window harmless. The new holder's
        // pointer is not kept because the window, as its parent, deletes it.
        if (!mainForm.findChild<DdeEngineHolder *>(QStringLiteral("DDEEngine"), Qt::FindDirectChildrenOnly))
            new DdeEngineHolder(mainForm);
    };
    SetShellServices(std::move(services));
    SetProjectNetworkXml(&ProjectNetworkListXml());
    InstallDeviceDBServerServices();
    InstallgbXMLServerServices();
    InstallTcpCommandServer();
    // The host holds no more than a reference to the window, so each menu command makes its own
    // and drops it when done.
    RegisterShellCommand(QStringLiteral("XMLExportAction"), [](TMainForm &mainForm) {
        MainFormAutomationHost host(mainForm);
        XMLExportActionExecute(host);
    });
    RegisterShellCommand(QStringLiteral("XMLImportAction"), [](TMainForm &mainForm) {
        MainFormAutomationHost host(mainForm);
        XMLImportActionExecute(host);
    });
}
