/*
 * Registers one function per import kind, so that the shell can start an import without knowing
 * the forms. Each function builds its form on the stack from the current project context, loads
 * the input and shows the dialog only if the loading succeeded. The context and the folder are
 * asked for when an import runs, not when the functions are installed.
 */
#include "ImportWizards.h"

#include "ArchLineReadForm.h"
#include "ConvertSaldrinForm.h"
#include "gbXMLReadForm.h"

#include "import/cad/CADImportState.h"
#include "import/wizard/WizardHooks.h"
#include "core/ProgramState.h"
#include "storage/ProjectContext.h"

#include <QWidget>

void InstallImportWizards(std::function<QString(QObject *owner)> databaseFolder)
{
    // Each wizard lives on the stack of one import: whatever happens inside,
    // it is closed and destroyed when the import ends.
    SetCADImportWizard([databaseFolder](QObject *owner, const QString &fileName) {
        TArchLineReadForm wizard(qobject_cast<QWidget *>(owner), CurrentProjectContext(),
                                 databaseFolder ? databaseFolder(owner) : QString());
        // True only when the file was loaded and the dialog then ended without Accepted; a failed
        // load and an accepted import both give false.
        return wizard.LoadFile(fileName) && wizard.RunPlaced() != QDialog::Accepted;
    });
    SetSpreadsheetImportWizard([databaseFolder](QObject *owner, TExcelApp &app, const QString &fullName, int workbook) {
        TArchLineReadForm wizard(qobject_cast<QWidget *>(owner), CurrentProjectContext(),
                                 databaseFolder ? databaseFolder(owner) : QString());
        return wizard.ReadProjectElements(app, fullName, workbook) && wizard.RunPlaced() != QDialog::Accepted;
    });
    SetgbXMLImportWizard([databaseFolder](QObject *owner, const QString &fileName) {
        TgbXMLReadForm wizard(qobject_cast<QWidget *>(owner), CurrentProjectContext(),
                              databaseFolder ? databaseFolder(owner) : QString());
        return wizard.LoadFile(fileName) && wizard.RunPlaced() != QDialog::Accepted;
    });
    SetSaldrinImportWizard([databaseFolder](QObject *owner, const QString &fileName) {
        // An owner that is no widget casts to null, and a missing callback gives an empty folder.
        TConvertSaldrinForm wizard(qobject_cast<QWidget *>(owner), CurrentProjectContext(), Program().ProjektOptions,
                                   databaseFolder ? databaseFolder(owner) : QString(), fileName);
        if (wizard.LoadFile())
            wizard.RunPlaced();
    });
}
