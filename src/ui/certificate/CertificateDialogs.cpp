/*
 * Asks the user for the files of the certificate's dialogs, through installed functions where
 * there are some and through the program's and Qt's dialogs otherwise. Both sets of hooks live in
 * slots of the program state and are handed out by reference, so what is installed there is what
 * the choosing functions find at their next call. Names to save pass through one extension rule
 * whichever way they were obtained; names to open go back as they were chosen.
 */
#include "CertificateDialogs.h"

#include "app/startup/FileDialogs.h"
#include "core/ProgramState.h"
#include "ui/printing/PrintPreviewForm.h"

#include <QFileDialog>
#include <QFileInfo>

CertificateDialogServices &CertificateDialogHooks()
{
    return Program().Slot<CertificateDialogServices>();
}

CertificateFileDialogs &CertificateFileDialogHooks()
{
    return Program().Slot<CertificateFileDialogs>();
}

namespace {

// With "pdf", "report" becomes "report.pdf", while "report.v2" stays, since "v2" counts as a
// suffix. An empty name must stay empty, because callers read it as a cancelled dialog.
QString WithExtension(const QString &name, const QString &extension)
{
    if (name.isEmpty() || extension.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name + QLatin1Char('.') + extension;
}

} // namespace

QString ChooseCertificateSaveFile(QWidget *owner, const QString &filter, const QString &defaultExtension,
                                  bool askOverwrite, const QString &suggested)
{
    const CertificateFileDialogs &hooks = CertificateFileDialogHooks();
    QString name;
    if (hooks.Save) {
        name = hooks.Save(owner, filter, defaultExtension, askOverwrite, suggested);
    } else {
        TFileDialog dialog(TFileDialog::Save);
        dialog.FileName = suggested;
        dialog.Filter = filter;
        dialog.DefaultExt = defaultExtension;
        dialog.OverwritePrompt = askOverwrite;
        if (dialog.Execute(owner))
            name = dialog.FileName;
    }
    return WithExtension(name, defaultExtension);
}

QString ChooseCertificateDocumentFile(QWidget *owner, const QString &filter, const QString &defaultExtension,
                                      const QString &documentKind, bool askOverwrite)
{
    // The extension comes without its dot, which is added for the suggested name only.
    return ChooseCertificateSaveFile(owner, filter, defaultExtension, askOverwrite,
                                     SuggestedOutputFileName(documentKind, QLatin1Char('.') + defaultExtension));
}

QStringList ChooseCertificateOpenFiles(QWidget *owner, const QString &filter, const QString &defaultExtension,
                                       bool multiple)
{
    const CertificateFileDialogs &hooks = CertificateFileDialogHooks();
    if (hooks.Open)
        return hooks.Open(owner, filter, defaultExtension, multiple);
    QFileDialog dialog(owner, QString(), QString(), QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(defaultExtension);
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}
