#pragma once

#include <QMainWindow>
#include <QStatusBar>
#include <QString>
#include <QWidget>

// Says in the main window's status bar what a command did (wrote a file,
// filled the clipboard); the text stays until the next one. A window outside
// a main window shows nothing.
inline void ShowStatusText(QWidget *from, const QString &text)
{
    QWidget *top = from ? from->window() : nullptr;
    if (auto *main = qobject_cast<QMainWindow *>(top))
        main->statusBar()->showMessage(text);
}
