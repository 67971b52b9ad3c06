/*
 * Forwards each debug call to its hook in the program state's one DebugHooks slot; without a hook,
 * flags read false and lines are dropped.
 */
#include "DebugFlags.h"

#include "ProgramState.h"

namespace {
DebugHooks &Hooks()
{
    return Program().Slot<DebugHooks>();
}
} // namespace

bool IsDebugFlagSet(const QString &flag)
{
    return Hooks().IsFlagSet ? Hooks().IsFlagSet(flag) : false;
}

void WriteDebugLog(const QString &line, const QString &category)
{
    if (Hooks().WriteLog)
        Hooks().WriteLog(line, category);
}

void LogCalculationTime(const QString &text, bool restart)
{
    if (Hooks().LogElapsed)
        Hooks().LogElapsed(text, restart);
}

DebugHooks SetDebugHooks(DebugHooks hooks)
{
    // Taken out first, because the assignment below overwrites the slot.
    DebugHooks previous = std::move(Hooks());
    Hooks() = std::move(hooks);
    return previous;
}
