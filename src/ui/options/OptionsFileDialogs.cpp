/*
 * Asks the desktop for files, a font or a web page, through an installed hook where there is one
 * and through Qt's own dialogs and services otherwise. The hooks are kept in the program state,
 * and each call looks them up anew, so a replacement takes effect with the next call.
 */
#include "OptionsFileDialogs.h"

#include "core/ProgramState.h"
#include "widgets/toolkit/ToolkitClasses.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QUrl>

namespace {

// A type of its own, which names the hooks' slot in the program state.
struct OptionsDesktopHooksSlot {
    OptionsDesktopHooks Value;
};

OptionsDesktopHooks &InstalledHooks()
{
    return Program().Slot<OptionsDesktopHooksSlot>().Value;
}

std::optional<QStringList> RunOptionsFileDialog(QWidget *owner, const OptionsFileRequest &r)
{
    QFileDialog dialog(owner, r.Title);
    dialog.setObjectName(r.Save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(r.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(r.Save ? QFileDialog::AnyFile
                              : (r.Multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
    // The dialog does not ask about an existing file, so a path returned for saving may name one.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = NameFiltersFromToolkit(r.Filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(r.DefaultExt);
    if (!r.FileName.isEmpty()) {
        const QFileInfo info(r.FileName);
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles();
}

} // namespace

OptionsDesktopHooks SetOptionsDesktopHooks(OptionsDesktopHooks hooks)
{
    // The moved-from hooks are overwritten by the next line; the caller can restore the old ones
    // by installing the returned set.
    OptionsDesktopHooks previous = std::move(InstalledHooks());
    InstalledHooks() = std::move(hooks);
    return previous;
}

std::optional<QStringList> ChooseOptionsFiles(QWidget *owner, const OptionsFileRequest &request)
{
    const auto &hook = InstalledHooks().ChooseFiles;
    std::optional<QStringList> files = hook ? hook(owner, request) : RunOptionsFileDialog(owner, request);
    // A hook may return an empty list; it counts as cancelled, so ChooseOptionsFile can take the
    // first entry without checking.
    if (files && files->isEmpty())
        return std::nullopt;
    return files;
}

std::optional<QString> ChooseOptionsFile(QWidget *owner, const OptionsFileRequest &request)
{
    OptionsFileRequest single = request;
    single.Multiple = false;
    const std::optional<QStringList> files = ChooseOptionsFiles(owner, single);
    if (!files)
        return std::nullopt;
    return files->first();
}

std::optional<QFont> ChooseOptionsFont(QWidget *owner, const QFont &initial)
{
    if (const auto &hook = InstalledHooks().ChooseFont)
        return hook(owner, initial);
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, owner);
    if (!ok)
        return std::nullopt;
    return font;
}

void OpenOptionsWebPage(const QString &address)
{
    if (const auto &hook = InstalledHooks().OpenWebPage) {
        hook(address);
        return;
    }
    QDesktopServices::openUrl(QUrl(address));
}
