/*
 * Keeps the functions that other subsystems lend to the main window: one set of services, and two
 * tables of tool dialogs and commands keyed by action name. All of them live in slots of the
 * program state.
 */
#include "ShellServices.h"

#include "core/ProgramState.h"

#include <QHash>

namespace {

ShellServices &Services()
{
    return Program().Slot<ShellServices>();
}

struct ShellCommandTables {
    QHash<QString, ToolDialog> Tools;
    QHash<QString, ShellCommand> Commands;
};

QHash<QString, ToolDialog> &Tools()
{
    return Program().Slot<ShellCommandTables>().Tools;
}

QHash<QString, ShellCommand> &ShellCommands()
{
    return Program().Slot<ShellCommandTables>().Commands;
}

// Registering an empty function removes the entry, so whatever the Find functions return can be
// called without a further test.
template <typename Map, typename Value>
void Put(Map &map, const QString &name, Value value)
{
    if (value)
        map.insert(name, std::move(value));
    else
        map.remove(name);
}

} // namespace

ShellServices SetShellServices(ShellServices services)
{
    ShellServices previous = std::move(Services());
    Services() = std::move(services);
    return previous;
}

const ShellServices &CurrentShellServices()
{
    return Services();
}

void RegisterToolDialog(const QString &actionName, ToolDialog dialog)
{
    Put(Tools(), actionName, std::move(dialog));
}

// Null when nothing is registered. The pointer leads into the table, so use it before the table
// changes.
const ToolDialog *FindToolDialog(const QString &actionName)
{
    const auto it = Tools().constFind(actionName);
    return it == Tools().cend() ? nullptr : &*it;
}

void RegisterShellCommand(const QString &actionName, ShellCommand command)
{
    Put(ShellCommands(), actionName, std::move(command));
}

const ShellCommand *FindShellCommand(const QString &actionName)
{
    const auto it = ShellCommands().constFind(actionName);
    return it == ShellCommands().cend() ? nullptr : &*it;
}
