#pragma once

#include <QString>

#include <functional>

// The debug flags and the debug log belong to the main window, which keeps the
// flags in its settings and shows the log in its debug window. The model asks
// through these two calls; until the window installs its answers every flag is
// off and every log line goes nowhere.
bool IsDebugFlagSet(const QString &flag);
void WriteDebugLog(const QString &line, const QString &category);
// A timing mark of the calculations: the window writes the text with the
// seconds since the previous mark while the flag "Time" is on; restart
// forgets the previous mark.
void LogCalculationTime(const QString &text, bool restart = false);

struct DebugHooks {
    std::function<bool(const QString &flag)> IsFlagSet{};
    std::function<void(const QString &line, const QString &category)> WriteLog{};
    std::function<void(const QString &text, bool restart)> LogElapsed{};
};

// Installs the window's answers (empty members restore the defaults) and
// returns the previous ones.
DebugHooks SetDebugHooks(DebugHooks hooks);
