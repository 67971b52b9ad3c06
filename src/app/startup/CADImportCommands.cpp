/*
 * Connects the shell's import commands to wizards that are installed elsewhere and looked up when
 * a command runs. A command checks for an open project and a wizard, lets the user pick a file,
 * then runs the wizard and refreshes the windows. The CAD and spreadsheet imports go through
 * RunImportSession, which holds one change session around the wizard; the Saldrin import calls its
 * wizard without one. The start-up import enters at RunCADImport and skips the dialog and the
 * refresh.
 */
#include "CADImportCommands.h"

#include "CADExchangeCommands.h"

#include "FileDialogs.h"
#include "MainForm.h"
#include "ShellServices.h"

#include "app/catalogue/ChildWinForm.h"
#include "app/catalogue/NamePrompt.h"
#include "app/checker/GlobalMessages.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "import/cad/CADImportState.h"
#include "import/cad/SpreadsheetRoomList.h"
#include "import/wizard/WizardHooks.h"
#include "platform/Spreadsheet.h"
#include "storage/DataModuleForm.h"

namespace {

// One row of the command table: the name the shell knows the command by, the language key of the
// file dialog's filter, and the language key of the text that names the change session.
struct CADImportAction {
    const char *Name;
    const char *FilterKey;
    const char *SessionKey;
};

// All three behave alike: the file's root element, not the command, decides
// the source.
constexpr CADImportAction CADImportActions[] = {
    {"ArchLineAction", "IDS_ARCHLINEPROJEKTFILTER", "IDS_SSREADARCHLINEPROJEKT"},
    {"PelsiroAction", "IDS_PELSIROPROJEKTFILTER", "IDS_SSREADPELSIROPROJEKT"},
    {"ARCADAction", "IDS_ARCADPROJEKTFILTER", "IDS_SSREADARCADPROJEKT"},
};

void RunCADImportAction(TMainForm &mainForm, const CADImportAction &action)
{
    if (!Program().Project)
        return;
    // Asked before the dialog, so the user does not choose a file that nothing can import.
    if (!CurrentCADImportWizard()) {
        ShowNotAvailable(&mainForm);
        return;
    }
    TFileDialog dialog(TFileDialog::Open);
    dialog.DefaultExt = QStringLiteral("xml");
    dialog.Filter = Languages().TextOrKey(QString::fromLatin1(action.FilterKey));
    dialog.FileMustExist = true;
    if (!dialog.Execute(&mainForm))
        return;
    RunCADImport(mainForm, dialog.FileName, QString::fromLatin1(action.SessionKey), true);
}

// The room list of a survey program in a workbook file the user picks: the
// file is read whole, so a refused one is reported before anything changes.
void RunSpreadsheetImportAction(TMainForm &mainForm)
{
    TDataModuleForm *project = Program().Project;
    if (!project)
        return;
    const SpreadsheetImportWizard &wizard = CurrentSpreadsheetImportWizard();
    if (!wizard) {
        ShowNotAvailable(&mainForm);
        return;
    }
    TFileDialog dialog(TFileDialog::Open);
    dialog.DefaultExt = QStringLiteral("xlsx");
    dialog.Filter = Languages().TextOrKey(QStringLiteral("IDS_SPREADSHEETFILTER"));
    dialog.FileMustExist = true;
    if (!dialog.Execute(&mainForm))
        return;
    TExcelApp app;
    SpreadsheetError error;
    QStringList names;
    if (!app.OpenWorkbook(dialog.FileName, &error) || app.ListWorkbooks(names) == 0) {
        ShowMessageBox(&mainForm, SpreadsheetRefusalText(dialog.FileName, error), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    // names.first() exists because an empty list was refused above. The lambda borrows app and
    // names, which live until the session has ended.
    RunImportSession(mainForm, QStringLiteral("IDS_SSREADORTHOGRAPHPROJEKT"),
                     [&] { return wizard(&mainForm, app, names.first(), 1); });
    RefreshWindowsAfterImport(mainForm);
}

// A Saldrin project: the wizard writes in change sessions of its own (the
// default building, then the import in one undo step), so the command opens
// none around it.
void RunSaldrinImportAction(TMainForm &mainForm)
{
    if (!Program().Project)
        return;
    const SaldrinImportWizard &wizard = CurrentSaldrinImportWizard();
    if (!wizard) {
        ShowNotAvailable(&mainForm);
        return;
    }
    TFileDialog dialog(TFileDialog::Open);
    dialog.DefaultExt = QStringLiteral("lpr");
    dialog.Filter = Languages().TextOrKey(QStringLiteral("IDS_SALDRINPROJEKTFILTER"));
    dialog.FileMustExist = true;
    if (!dialog.Execute(&mainForm))
        return;
    Guarded(&mainForm, [&] { wizard(&mainForm, dialog.FileName); });
    GlobalMessages().ResetCollectedFlags();
    mainForm.RefreshChildWindows();
}

} // namespace

// True means that the wizard was run, not that it imported something: a cancelled run returns true
// as well, so the start-up import shows its not-available message only when there was no project
// or no wizard.
bool RunCADImport(TMainForm &mainForm, const QString &fileName, const QString &sessionKey, bool refresh)
{
    TDataModuleForm *project = Program().Project;
    const CADImportWizard &wizard = CurrentCADImportWizard();
    if (!project || !wizard)
        return false;
    RunImportSession(mainForm, sessionKey, [&] { return wizard(&mainForm, fileName); });
    if (refresh)
        RefreshWindowsAfterImport(mainForm);
    return true;
}

// Needs an open project; the callers here have tested for one. The wizard's result is true when
// the user cancelled.
void RunImportSession(TMainForm &mainForm, const QString &sessionKey, const std::function<bool()> &wizard)
{
    TDataModuleForm &project = *Program().Project;
    // Lives to the end of the function, so the session spans the wizard and a possible abort, and
    // callers refresh the windows after it has closed.
    SessionScope session(project, Languages().TextOrKey(sessionKey));
    // Stays false when the wizard throws, so what it wrote by then is kept as an undo step instead
    // of being taken back.
    bool cancelled = false;
    Guarded(&mainForm, [&] { cancelled = wizard(); });
    // A cancelled import leaves the project as it was: the rooms, buildings
    // and structures its pages wrote are taken back.
    if (cancelled)
        project.AbortSession();
}

void RefreshWindowsAfterImport(TMainForm &mainForm)
{
    for (const int kind : {FactoryType::Panel, FactoryType::Room, FactoryType::Building})
        ResetCatalogueWindow(kind);
    GlobalMessages().ResetAll();
    mainForm.RefreshChildWindows();
}

void InstallCADImportCommands()
{
    // The lambda keeps a reference to the table row. That holds after the loop because the table
    // has static storage duration.
    for (const CADImportAction &action : CADImportActions)
        RegisterShellCommand(QString::fromLatin1(action.Name),
                             [&action](TMainForm &mainForm) { RunCADImportAction(mainForm, action); });

    RegisterShellCommand(QStringLiteral("OrthographAction"), RunSpreadsheetImportAction);
    RegisterShellCommand(QStringLiteral("ConvertSaldrin"), RunSaldrinImportAction);
    InstallCADExchangeCommands();

    // The current services are copied, changed in one member and set again, so the other services
    // stay as they were.
    ShellServices services = CurrentShellServices();
    services.ImportCadProject = [](TMainForm &mainForm, const QString &fileName) {
        if (!RunCADImport(mainForm, fileName, QStringLiteral("IDS_SSREADARCHLINEPROJEKT"), false))
            ShowNotAvailable(&mainForm);
    };
    SetShellServices(std::move(services));
}
