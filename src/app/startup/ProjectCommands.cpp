// The File menu: the project commands, printing and the recent projects.

#include "MainCommands.h"
#include "MainForm.h"

#include "core/Languages.h"

#include <QAction>

namespace {

// Hides the command while no project is open, where other commands here are only greyed.
void VisibleWithProject(QAction &action, const CommandState &state)
{
    action.setVisible(state.ProjectOpen);
}

} // namespace

// Registers the rows one after another through a single variable. Each command begins with a fresh
// row, so one that sets no Update, such as opening a project, has no state rule here and inherits
// none from the row before.
void RegisterProjectCommands()
{
    MainCommand row = CommandRow("NewProjekt", "Ú&j projekt...", "Új projekt létrehozása", MainCommand::NewIcon);
    row.Shortcut = QKeySequence(QStringLiteral("Ctrl+N"));
    row.Execute = [](TMainForm &m) { m.NewProjektExecute(); };
    RegisterCommand(std::move(row));

    row = CommandRow("OpenProjekt", "&Megnyitás...", "Projekt megnyitása", MainCommand::OpenIcon);
    row.Shortcut = QKeySequence(QStringLiteral("Ctrl+O"));
    row.Execute = [](TMainForm &m) { m.OpenProjektExecute(); };
    RegisterCommand(std::move(row));

    row = CommandRow("SaveProjekt", "Menté&s", "A projekt mentése", MainCommand::SaveIcon);
    row.Shortcut = QKeySequence(QStringLiteral("Ctrl+S"));
    row.Execute = [](TMainForm &m) { m.SaveProjektExecute(); };
    // Needs unsaved changes as well as an open project, so the command turns grey again once the
    // project is no longer modified.
    row.Update = [](QAction &a, const CommandState &s) { a.setEnabled(s.ProjectOpen && s.ProjectModified); };
    RegisterCommand(std::move(row));

    row = CommandRow("SaveAsProjekt", "Mentés m&ásként...", "A projekt mentése más néven");
    row.Execute = [](TMainForm &m) { m.SaveAsProjektExecute(); };
    row.Update = VisibleWithProject;
    RegisterCommand(std::move(row));

    // Without a key of its own: Ctrl+W closes the window in front.
    row = CommandRow("CloseProjekt", "&Bezárás", "A projekt bezárása");
    row.Execute = [](TMainForm &m) { m.CloseProjektExecute(); };
    row.Update = [](QAction &a, const CommandState &s) { a.setEnabled(s.ProjectOpen); };
    RegisterCommand(std::move(row));

    row = CommandRow("ProjektData", "Projekt &adatok...", "A projekt adatai");
    row.Execute = [](TMainForm &m) { m.ProjektDataExecute(); };
    // The menu entry is the action's only place in the menu; in network mode
    // it stays in view, greyed.
    row.Update = [](QAction &a, const CommandState &s) {
        a.setVisible(s.ProjectOpen);
        a.setEnabled(s.ProjectOpen && !s.NetworkMode);
    };
    RegisterCommand(std::move(row));

    row = CommandRow("DeleteProjekt", "Projekt &törlése...", "Projektfájl törlése");
    row.Execute = [](TMainForm &m) { m.DeleteProjektExecute(); };
    // The reverse of the other project commands: deleting a project file is offered only while no
    // project is open.
    row.Update = [](QAction &a, const CommandState &s) { a.setVisible(!s.ProjectOpen); };
    RegisterCommand(std::move(row));

    // The XML exchange belongs to the automation, which registers the
    // commands themselves.
    row = CommandRow("XMLExportAction", "XML Export...", "A projekt mentése XML fájlba");
    // The handler is made from the action's name, under which the owning subsystem registers the
    // command, so renaming the row cuts the link to it.
    row.Execute = ShellCommandHandler(row.Name);
    row.Update = VisibleWithProject;
    RegisterCommand(std::move(row));

    row = CommandRow("XMLImportAction", "XML Import...", "XML fájl betöltése a projektbe");
    row.Execute = ShellCommandHandler(row.Name);
    row.Update = VisibleWithProject;
    RegisterCommand(std::move(row));

    row = CommandRow("EQXMLImport", "EQ XML Import...");
    row.Execute = ShellCommandHandler(row.Name);
    // Hidden in every state: the command stays registered under its name but does not show in the
    // menu.
    row.Update = [](QAction &a, const CommandState &) { a.setVisible(false); };
    RegisterCommand(std::move(row));

    row = CommandRow("Printing", "&Nyomtatás...", "Az aktív lista nyomtatása", 24);
    row.Shortcut = QKeySequence(QStringLiteral("Ctrl+P"));
    row.Execute = [](TMainForm &m) { m.PrintingExecute(); };
    // Printing prints a window: without one the command is greyed and says
    // why.
    row.Update = [](QAction &a, const CommandState &s) {
        a.setEnabled(s.PrintableWindow);
        // The tooltip doubles as the record of what is shown now. Whatever differs from the reason
        // must be the command's own hint and is saved in kvHint.
        const QString why = Tr(QStringLiteral("IDS_PRINTNEEDSWINDOW"));
        // The command's own hint, as the window's language gives it.
        if (a.toolTip() != why)
            a.setProperty("kvHint", a.toolTip());
        // With no window, the first update saves the hint and shows the reason. A second update
        // finds the reason already there and leaves kvHint alone; without that check the reason
        // would overwrite the hint. Once a window can be printed, the saved hint comes back.
        const QString tip = s.PrintableWindow ? a.property("kvHint").toString() : why;
        a.setToolTip(tip);
        a.setStatusTip(tip);
    };
    RegisterCommand(std::move(row));

    // Three commands of the material list that differ only in name, caption and hint; their
    // handlers come from the subsystem that registers these names.
    for (const auto &[name, caption, hint] :
         {std::tuple{"UsedMaterialsPrintAction", "Nyomtatás...", "Anyagkimutatás nyomtatása"},
          std::tuple{"UsedMaterialsExportAction", "Export a vágólapra...", "Anyagkimutatás a vágólapra"},
          std::tuple{"UsedMaterialsExportToFileAction", "Export költségvetéshez...",
                     "Anyagkimutatás a költségvetési programnak"}}) {
        row = CommandRow(name, caption, hint);
        row.Execute = ShellCommandHandler(row.Name);
        row.Update = [](QAction &a, const CommandState &s) { a.setEnabled(s.ProjectOpen); };
        RegisterCommand(std::move(row));
    }

    row = CommandRow("ETAction", "Energetikai tanúsítvány...", "Az energetikai tanúsítvány adatai", 25);
    row.Execute = ShellCommandHandler(row.Name);
    // Kept in view in every state and only greyed without a project.
    row.Update = [](QAction &a, const CommandState &s) {
        a.setVisible(true);
        a.setEnabled(s.ProjectOpen);
    };
    RegisterCommand(std::move(row));

    row = CommandRow("CreateReportAction", "Egyedi riportok...", "Egyedi riport vezérlőfájl alapján");
    row.Execute = ShellCommandHandler(row.Name);
    RegisterCommand(std::move(row));

    // The names count from 1, giving LastProjektAction1 up to RecentProjectCount. The main window
    // finds the entries by these names, so the pattern must match wherever they are looked up.
    for (int i = 1; i <= TMainForm::RecentProjectCount; ++i) {
        // These rows get no caption here, so they start from an empty command instead of
        // CommandRow; this also clears what the previous command left behind.
        row = MainCommand();
        row.Name = QStringLiteral("LastProjektAction%1").arg(i);
        row.InitiallyVisible = false;
        // The name is captured by value because the row is moved away on the next line and reused
        // in the next round. On execution it finds the action again, which tells the shared
        // handler which recent project was chosen.
        row.Execute = [name = row.Name](TMainForm &m) { m.LastProjektActionExecute(m.Action(name)); };
        RegisterCommand(std::move(row));
    }

    row = CommandRow("ExitApplication", "&Kilépés", "Kilépés a programból");
    row.Shortcut = QKeySequence(QStringLiteral("Ctrl+Q"));
    row.Execute = [](TMainForm &m) { m.ExitApplicationExecute(); };
    RegisterCommand(std::move(row));
}
