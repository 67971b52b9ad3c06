#pragma once

#include "core/DBItem.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TDataModuleForm;
class TMainForm;
class TProgramOptions;
class TProjektData;
class TProjektOptions;

// A calculated hydraulic network as the main window holds it in network mode.
// The network subsystem gives it; the main window drives the calculation and
// its views through it.
class NetworkCalculation {
public:
    virtual ~NetworkCalculation() = default;
    // Builds the network's graph; false when it cannot be calculated.
    virtual bool Prepare() = 0;
    virtual bool Calculate() = 0;
    // Writes the results into the project; false, with the reason shown,
    // when they could not be stored.
    virtual bool StoreResults() = 0;
    // Opens the views of a calculated network: the graph of the supply and
    // of the return part and the result table.
    virtual void OpenViews(TMainForm &mainForm) = 0;
    // Empties the program-wide network graph before the network is freed.
    virtual void ClearGraph() = 0;
    // After an undo or redo in network mode: builds and calculates the
    // network again from what the project then holds (its stored results
    // are those of that state, so nothing is written) and puts its open
    // views back in their places. False when it could not be calculated.
    virtual bool Rebuild() { return false; }
};

// The result of a tool dialog: OK, and whether it already stored changes
// through an apply button.
struct ToolDialogResult {
    bool Ok = false;
    bool Applied = false;
};

// What the main window calls in other subsystems. Each is installed by its
// subsystem (most from the program's start-up); one that is not installed
// does nothing, and a command that needs it says that it is not available.
struct ShellServices {
    // Opens an error window for the project.
    std::function<void(TMainForm &mainForm, TDataModuleForm &project)> OpenErrorWindow;

    // The project's dialogs: true on OK. The options dialog reports whether
    // settings of the room calculation changed.
    std::function<bool(QWidget *owner, TProjektData &data)> ProjektDataDialog;
    std::function<bool(QWidget *owner, TProjektOptions &options, bool &designDataChanged)> ProjektOptionsDialog;
    std::function<bool(QWidget *owner, TProgramOptions &options)> ProgramOptionsDialog;
    // The print dialog of a kind's items in a container.
    std::function<void(QWidget *owner, TDataModuleForm &container, int kind)> PrintingDialog;

    // The calculations a project's settings feed.
    std::function<void()> ClearSolarCaches;
    std::function<void()> RecalculateAllRooms;
    std::function<void(const QList<Reference> *buildings)> RecalculateBuildings;
    // Imports the macros of a macro file into the open project.
    std::function<void(const QString &fileName)> ImportMacros;

    // The network setup dialog; null when cancelled.
    std::function<std::unique_ptr<NetworkCalculation>(QWidget *owner)> SetupNetwork;

    // The automation servers and the online services at start-up.
    std::function<void(TMainForm &mainForm, quint16 port)> StartTcpServer;
    std::function<void(TMainForm &mainForm)> CreateDdeEngine;
    std::function<void(TMainForm &mainForm)> RunOnlineServices;
    // The program-wide selection set of the device choosers: made (from the
    // last set file) once the device database is open, and stored as the
    // last set file and freed before the database at the end.
    std::function<void()> OpenDeviceSet;
    std::function<void()> CloseDeviceSet;
    // The CAD import wizard for a file: shown when it accepts the file.
    std::function<void(TMainForm &mainForm, const QString &fileName)> ImportCadProject;
};
ShellServices SetShellServices(ShellServices services);
const ShellServices &CurrentShellServices();

// The dialogs of the bulk-change tools and the other commands of the main
// window that other subsystems build, registered by action name.
using ToolDialog = std::function<ToolDialogResult(QWidget *owner)>;
void RegisterToolDialog(const QString &actionName, ToolDialog dialog);
const ToolDialog *FindToolDialog(const QString &actionName);

using ShellCommand = std::function<void(TMainForm &mainForm)>;
void RegisterShellCommand(const QString &actionName, ShellCommand command);
const ShellCommand *FindShellCommand(const QString &actionName);
