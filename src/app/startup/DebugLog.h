#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include "core/TextHelpers.h"

class QWidget;
class TDebugForm;

// The debug flags and the debug log of the main window. The flags are one
// text, pairs of a name, "=" and "1" or "0" separated by ";", kept under the
// product key as "DebugFlags"; a flag is set exactly when its value is "1".
// Lines go to the debug window and, while it is open, to the log file.
class TDebugLog {
public:
    TDebugLog() = default;
    ~TDebugLog();
    TDebugLog(const TDebugLog &) = delete;
    TDebugLog &operator=(const TDebugLog &) = delete;

    QString DebugFlags;
    QString DebugLogFile;
    // Null unless flags were set at start-up; null again once the user closed
    // the window, for the rest of the run.
    QPointer<TDebugForm> DebugWindow;

    // Reads "DebugFlags" and "DebugLogFile" from the product key.
    void ReadFromRegistry();
    // Makes the log file anew, empty, when one is named.
    void CreateLogFile();
    // Creates and shows the debug window when flags are set.
    void OpenWindow(QWidget *owner);

    // While a flags text is in use, a name that is not in it is added unset,
    // so that the user can switch it on in the window.
    bool IsDebugFlagSet(const QString &name);
    // Never raises: a log file that cannot be written stops the file part of
    // the log with one message, and the window keeps the lines.
    void WriteDebugLog(const QString &text, const QString &category);
    void ShowDebugMessage(const QString &text, const QString &category);
    // Stores the text in memory and, when the product key opens, in the
    // registry; the window's list is not refilled here.
    void SetDebugFlags(const QString &text);
    // A timing line: the seconds since the previous call, into the window
    // only, while "Time" is set. restart forgets the previous call.
    void LogElapsedTime(const QString &text, bool restart);

    // Routes the model's IsDebugFlagSet and WriteDebugLog here.
    void InstallHooks();
    bool FileLoggingStopped() const { return m_fileStopped; }

    // Walks the items of a flags text: name and value of each, both trimmed.
    template <typename F>
    static void ForEachItem(QString text, F f);

private:
    void AppendToFile(const QString &text);

    // The window stays until the log ends, also once the user closed it.
    QPointer<TDebugForm> m_window;
    bool m_hooksInstalled = false;
    bool m_fileStopped = false;
    QElapsedTimer m_clock;
    qint64 m_lastTicks = 0;
};

template <typename F>
void TDebugLog::ForEachItem(QString text, F f)
{
    while (!text.isEmpty()) {
        QString item = CutAtDelimiter(text, QStringLiteral(";"));
        QString name = CutAtDelimiter(item, QStringLiteral("=")).trimmed();
        f(name, item.trimmed());
    }
}
