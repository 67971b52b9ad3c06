#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// What the options dialogs ask of the desktop: a file to open or to save
// (several to open, for the macro files), a font, and a web page opened with
// the desktop's default program. Each goes through a hook that tests replace,
// so no test waits on a window.
struct OptionsFileRequest {
    bool Save = false;
    bool Multiple = false;
    QString Title;
    // The toolkit's form: "Description|*.ext|All|*.*".
    QString Filter;
    QString DefaultExt;
    QString FileName;
};

struct OptionsDesktopHooks {
    // The chosen files, none when cancelled.
    std::function<std::optional<QStringList>(QWidget *owner, const OptionsFileRequest &request)> ChooseFiles;
    std::function<std::optional<QFont>(QWidget *owner, const QFont &initial)> ChooseFont;
    std::function<void(const QString &address)> OpenWebPage;
};
// Installs hooks (an empty one keeps the desktop's own); returns the previous.
OptionsDesktopHooks SetOptionsDesktopHooks(OptionsDesktopHooks hooks);

std::optional<QStringList> ChooseOptionsFiles(QWidget *owner, const OptionsFileRequest &request);
// One file, none when cancelled.
std::optional<QString> ChooseOptionsFile(QWidget *owner, const OptionsFileRequest &request);
std::optional<QFont> ChooseOptionsFont(QWidget *owner, const QFont &initial);
void OpenOptionsWebPage(const QString &address);
