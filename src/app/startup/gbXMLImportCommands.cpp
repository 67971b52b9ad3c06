/*
 * Connects the gbXML menu command to the installed import wizard: the command asks for a file,
 * then RungbXMLImport runs the wizard in an import session and refreshes the windows afterwards.
 */
#include "gbXMLImportCommands.h"

#include "CADImportCommands.h"
#include "FileDialogs.h"
#include "MainForm.h"
#include "ShellServices.h"

#include "app/catalogue/NamePrompt.h"
#include "app/checker/GlobalMessages.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "import/wizard/WizardHooks.h"
#include "storage/DataModuleForm.h"

bool RungbXMLImport(TMainForm &mainForm, const QString &fileName)
{
    TDataModuleForm *project = Program().Project;
    const gbXMLImportWizard &wizard = CurrentgbXMLImportWizard();
    // Checked again here because the function can be called directly, without the menu command's
    // own checks.
    if (!project || !wizard)
        return false;
    RunImportSession(mainForm, QStringLiteral("IDS_SSREADGBXMLPROJEKT"), [&] { return wizard(&mainForm, fileName); });
    RefreshWindowsAfterImport(mainForm);
    // True says that the wizard was run; its own result goes to RunImportSession and is not passed
    // on.
    return true;
}

void InstallgbXMLImportCommands()
{
    RegisterShellCommand(QStringLiteral("gbXMLAction"), [](TMainForm &mainForm) {
        if (!Program().Project)
            return;
        // Tested before the file dialog, so the user is not asked for a file that nothing could
        // read.
        if (!CurrentgbXMLImportWizard()) {
            ShowNotAvailable(&mainForm);
            return;
        }
        TFileDialog dialog(TFileDialog::Open);
        dialog.DefaultExt = QStringLiteral("xml");
        dialog.Filter = Languages().TextOrKey(QStringLiteral("IDS_GBXMLPROJEKTFILTER"));
        dialog.FileMustExist = true;
        if (!dialog.Execute(&mainForm))
            return;
        RungbXMLImport(mainForm, dialog.FileName);
    });
}
