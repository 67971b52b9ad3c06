#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMdiArea;
class TMainForm;

// The main window's menu and toolbar commands. Each subsystem registers its
// rows from its registration function; the main window makes one action per
// row, named after the row, and places the actions in its menus and toolbar
// by name. A row registered again under the same name replaces the first in
// its place.

// What a command's state follows.
struct CommandState {
    bool ProjectOpen = false;     // a project is open
    bool NetworkMode = false;     // the hydraulic network is calculated
    bool ProjectModified = false; // the open project has unsaved changes
    bool PrintableWindow = false; // a list or network window is open to print
    bool WindowsShown = false;    // a window of the work area is shown
};

struct MainCommand {
    QString Name;
    QString Caption;
    QString Hint; // the status tip, and the tool tip when not empty
    // An index of the image list; -1 for none, or one of the standard icons.
    int Icon = -1;
    static constexpr int NewIcon = -2;
    static constexpr int OpenIcon = -3;
    static constexpr int SaveIcon = -4;
    QKeySequence Shortcut;
    bool Checkable = false;
    bool InitiallyVisible = true;
    // Runs the command; an empty handler does nothing.
    std::function<void(TMainForm &mainForm)> Execute;
    // Sets the action's visibility and enabled state whenever the main
    // window's state changes; empty leaves both as they are.
    std::function<void(QAction &action, const CommandState &state)> Update;
};

void RegisterCommand(MainCommand command);
// A subsystem that goes away takes its rows with it.
void UnregisterCommand(const QString &name);
// In registration order.
const std::vector<MainCommand> &MainCommands();
const MainCommand *FindMainCommand(const QString &name);

// The rows of the main window's own subsystems. RegisterMainCommands calls
// them all; it may be called again.
void RegisterProjectCommands();
void RegisterListCommands();
void RegisterToolCommands();
void RegisterNetworkCommands();
void RegisterWindowCommands();
// The windows shown, side by side in a grid that fits the work area (the
// arrangement "Egymás mellé", and the place of a new window that has no
// free one).
void TileWindowsInside(QMdiArea &area);
void RegisterMainCommands();

// A row with its caption, hint and icon, the texts as UTF-8.
MainCommand CommandRow(const char *name, const char *caption, const char *hint = "", int icon = -1);
// A row the main window holds but never shows; it does nothing.
MainCommand SilentCommandRow(const char *name, const char *caption);
// A handler that runs the command another subsystem registered under the
// name with RegisterShellCommand, or says that it is not available.
std::function<void(TMainForm &mainForm)> ShellCommandHandler(const QString &name);
