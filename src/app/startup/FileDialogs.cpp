/*
 * Runs a file dialog through a replaceable runner, or Qt's own when none is installed, and
 * finishes the answer alike for both: the extension is added, the file's existence is checked
 * where asked for, and only then does FileName change.
 */
#include "FileDialogs.h"

#include "core/ProgramState.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

struct FileDialogRunnerSlot {
    FileDialogRunner Value;
};

FileDialogRunner &Runner()
{
    return Program().Slot<FileDialogRunnerSlot>().Value;
}

std::optional<QString> RunQtDialog(QWidget *owner, const TFileDialog &d)
{
    QFileDialog dialog(owner, d.Title);
    dialog.setObjectName(d.DialogKind == TFileDialog::Open ? QStringLiteral("OpenDialog")
                                                           : QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(d.DialogKind == TFileDialog::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(d.DialogKind == TFileDialog::Open && d.FileMustExist ? QFileDialog::ExistingFile
                                                                              : QFileDialog::AnyFile);
    if (!d.OverwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString filter = QtFileFilter(d.Filter);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(d.DefaultExt);
    if (!d.FileName.isEmpty()) {
        // A carried name such as "C:/work/house.kxp" opens the folder "C:/work" with "house.kxp"
        // selected.
        const QFileInfo info(d.FileName);
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace

bool TFileDialog::Execute(QWidget *owner)
{
    const std::optional<QString> chosen = Runner() ? Runner()(owner, *this) : RunQtDialog(owner, *this);
    if (!chosen)
        return false;
    QString name = *chosen;
    // "house" with DefaultExt "kxp" becomes "house.kxp", while "house.v2" has a suffix and stays.
    // The existence check follows, so it tests the completed name.
    if (!DefaultExt.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + DefaultExt;
    if (FileMustExist && !QFileInfo::exists(name))
        return false;
    FileName = name;
    return true;
}

FileDialogRunner SetFileDialogRunner(FileDialogRunner runner)
{
    // The previous runner is moved out first and returned, so a caller can put it back; installing
    // an empty one brings back Qt's dialog.
    FileDialogRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}
