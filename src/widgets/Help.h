#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Every dialog's help button opens the page of its help context in the
// program's help file; context 0 is the file's start page.

// The application's help file name, set at start-up and again after the
// program options have changed; ShowHelp reads it at every call.
QString HelpFile();
void SetHelpFile(const QString &fileName);

// What opening the help takes.
struct THelpRequest {
    enum Kind {
        OpenFile,   // the file with the program the desktop opens its type with
        ShowContext, // the HTML Help viewer at a context number
        OldHelp,    // the older help file of the same base name
    };
    Kind Action = OpenFile;
    QString File;
    qint32 Context = 0;
    // For ShowContext: the viewer and its arguments.
    QString Program;
    QStringList Arguments;
};

// The request for a context with the help file as it stands: an existing
// file opens itself for context 0 and the viewer ("-mapid", n,
// "ms-its:<file>") otherwise; a missing file falls back to the ".hlp" of the
// same base name.
THelpRequest HelpRequestFor(qint32 context, const QString &helpFile);

// Carries a request out. The default starts the viewer with an argument
// list (never a shell) and, where no viewer can start, opens the file's start
// page instead; nothing is reported when nothing opens. Tests install their
// own. Returns the previous launcher.
using HelpLauncher = std::function<void(const THelpRequest &request)>;
HelpLauncher SetHelpLauncher(HelpLauncher launcher);

void ShowHelp(qint32 context);

// A window's own help context, for F1: the nearest window or page up from
// the focus that carries one opens its page. TKVDialog sets it for its
// dialogs; a form that shows its help otherwise may set it too.
void SetFormHelpContext(QWidget *form, qint32 context);
// The context a widget carries; false when it carries none.
bool FormHelpContext(const QWidget *form, qint32 &context);
