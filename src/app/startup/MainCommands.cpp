/*
 * Keeps the program's table of main window commands, one row per name, in a slot of the program's
 * state. Subsystems fill it through RegisterMainCommands and RegisterCommand, and readers get
 * references or pointers into the same vector rather than copies. The helpers at the end build
 * common rows and handlers.
 */
#include "MainCommands.h"

#include "MainForm.h"
#include "ShellServices.h"

#include "app/catalogue/NamePrompt.h"
#include "core/ProgramState.h"

#include <QAction>

namespace {

struct MainCommandList {
    std::vector<MainCommand> Commands;
};

std::vector<MainCommand> &Commands()
{
    return Program().Slot<MainCommandList>().Commands;
}

} // namespace

void RegisterCommand(MainCommand command)
{
    for (MainCommand &row : Commands())
        if (row.Name == command.Name) {
            row = std::move(command);
            return;
        }
    Commands().push_back(std::move(command));
}

void UnregisterCommand(const QString &name)
{
    std::erase_if(Commands(), [&name](const MainCommand &row) { return row.Name == name; });
}

const std::vector<MainCommand> &MainCommands()
{
    return Commands();
}

// The pointer leads into the vector, so do not keep it across a registration or removal, which can
// move the rows.
const MainCommand *FindMainCommand(const QString &name)
{
    for (const MainCommand &row : Commands())
        if (row.Name == name)
            return &row;
    return nullptr;
}

void RegisterMainCommands()
{
    RegisterProjectCommands();
    RegisterListCommands();
    RegisterToolCommands();
    RegisterNetworkCommands();
    RegisterWindowCommands();
}

MainCommand CommandRow(const char *name, const char *caption, const char *hint, int icon)
{
    MainCommand row;
    row.Name = QString::fromLatin1(name);
    row.Caption = QString::fromUtf8(caption);
    row.Hint = QString::fromUtf8(hint);
    row.Icon = icon;
    return row;
}

MainCommand SilentCommandRow(const char *name, const char *caption)
{
    MainCommand row = CommandRow(name, caption);
    // Hides the action again at every state update; Execute stays empty.
    row.Update = [](QAction &action, const CommandState &) { action.setVisible(false); };
    return row;
}

std::function<void(TMainForm &mainForm)> ShellCommandHandler(const QString &name)
{
    // The name is looked up at each run, not here, so the shell command may be registered after
    // this handler is made.
    return [name](TMainForm &mainForm) {
        if (const ShellCommand *command = FindShellCommand(name))
            (*command)(mainForm);
        else
            ShowNotAvailable(&mainForm);
    };
}
