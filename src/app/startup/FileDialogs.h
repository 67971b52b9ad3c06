#pragma once

#include <QString>
#include <QStringList>

#include "platform/FileFilter.h"

#include <functional>
#include <optional>

class QWidget;

// A file dialog as the main window keeps it between uses: the file name it
// carries, its title, filter and options. Execute runs it through the
// installed runner, which tests replace, so no test waits on a dialog.
class TFileDialog {
public:
    enum Kind { Open, Save };
    explicit TFileDialog(Kind kind) : DialogKind(kind) {}

    Kind DialogKind;
    QString FileName;
    QString Title;
    // The filter in the language files' form: pairs of a description and
    // patterns, all separated by "|" ("Projekt (*.kxp)|*.kxp").
    QString Filter;
    QString DefaultExt;
    bool FileMustExist = false;
    bool OverwritePrompt = false;
    bool PathMustExist = false;

    // True when the user chose a file, which is then in FileName.
    bool Execute(QWidget *owner);
};


// Runs a dialog; none when cancelled. The default shows Qt's file dialog.
using FileDialogRunner = std::function<std::optional<QString>(QWidget *owner, const TFileDialog &dialog)>;
FileDialogRunner SetFileDialogRunner(FileDialogRunner runner);
