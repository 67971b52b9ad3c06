// The commands of the hydraulic network: the calculation switch, automatic
// recalculation and the views and tools of a calculated network, which the
// network subsystem registers with RegisterShellCommand.

#include "MainCommands.h"
#include "MainForm.h"

#include <QAction>
#include <QSignalBlocker>

namespace {

// Shared by the network views and the recalculation switch: outside network mode they disappear
// instead of being greyed. Visibility is set first because Qt also disables an action that it
// hides.
void ShownInNetworkMode(QAction &action, const CommandState &state)
{
    action.setVisible(state.NetworkMode);
    action.setEnabled(state.ProjectOpen && state.NetworkMode);
}

// Registers one view command that the main window does not carry out itself. The name is the key
// under which the network subsystem registers its handler with RegisterShellCommand, so both sides
// must spell it alike.
void RegisterNetworkView(const char *name, const char *caption, const char *hint, int icon)
{
    MainCommand row = CommandRow(name, caption, hint, icon);
    row.Execute = ShellCommandHandler(row.Name);
    row.Update = ShownInNetworkMode;
    // The row is moved from here, so the handler has to take row.Name before this line.
    RegisterCommand(std::move(row));
}

} // namespace

// One row variable serves several commands. Each assignment from CommandRow replaces the whole
// row, so a shortcut, a check mark or an Update function set for one command does not carry over
// to the next.
void RegisterNetworkCommands()
{
    RegisterNetworkView("NetworkGraf", "Hálózati ábra...", "A számított hálózat ábrája", 26);
    RegisterNetworkView("NetworkTable", "Hálózati táblázat...", "A számított hálózat táblázata", 27);
    RegisterNetworkView("Tanks", "Tágulási tartályok...", "A hálózat tágulási tartályai", 28);
    RegisterNetworkView("dpAction", "Nyomáskülönbség két pont között...", "", 29);
    RegisterNetworkView("NetworkValvesAction", "Szabályozószelepek méretezése...", "", 30);

    MainCommand row = CommandRow("OptimiseNetworkAction", "Hálózat optimalizálása...");
    row.Execute = ShellCommandHandler(row.Name);
    // Only the enabled state is touched, so unlike the views this command is not hidden by leaving
    // network mode.
    row.Update = [](QAction &a, const CommandState &s) { a.setEnabled(s.ProjectOpen && s.NetworkMode); };
    RegisterCommand(std::move(row));

    row = CommandRow("CalculateAction", "Hálózatszámítás", "Hálózatszámítás be és ki", 31);
    row.Checkable = true;
    row.Execute = [](TMainForm &m) { m.CalculateActionExecute(); };
    row.Update = [](QAction &a, const CommandState &s) {
        a.setEnabled(s.ProjectOpen);
        // The check mark follows the program's real mode, also after a click whose mode change did
        // not take place. Signals are blocked so that setting it here does not look like a user's
        // toggle; the enabled state is set before the block.
        const QSignalBlocker block(&a);
        a.setChecked(s.NetworkMode);
    };
    RegisterCommand(std::move(row));

    // In network mode the list windows, with their undo, are hidden; the
    // network's own Szerkesztés menu undoes and redoes its steps.
    row = CommandRow("NetworkUndoAction", "Visszavonás");
    row.Shortcut = QKeySequence(Qt::CTRL | Qt::Key_Z);
    row.InitiallyVisible = false;
    row.Execute = [](TMainForm &m) { m.NetworkUndoExecute(); };
    // Qt disables a hidden action, so Ctrl+Z reaches this command only in network mode and is
    // otherwise free for the list windows' undo.
    row.Update = [](QAction &a, const CommandState &s) { a.setVisible(s.NetworkMode); };
    RegisterCommand(std::move(row));
    row = CommandRow("NetworkRedoAction", "Mégis");
    row.Shortcut = QKeySequence(Qt::CTRL | Qt::Key_Y);
    row.InitiallyVisible = false;
    row.Execute = [](TMainForm &m) { m.NetworkRedoExecute(); };
    row.Update = [](QAction &a, const CommandState &s) { a.setVisible(s.NetworkMode); };
    RegisterCommand(std::move(row));

    row = CommandRow("RecalcEnabled", "Automatikus újraszámolás", "Benyomva a hálózat nem számol újra magától", 32);
    row.Checkable = true;
    row.Execute = [](TMainForm &m) { m.RecalcEnabledExecute(); };
    // This Update leaves the check mark alone: the action itself holds the state, which the graph
    // windows' recalculation callback reads with isChecked.
    row.Update = ShownInNetworkMode;
    RegisterCommand(std::move(row));
}
