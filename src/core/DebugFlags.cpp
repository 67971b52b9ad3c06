#include "DebugFlags.h"

namespace {
DebugHooks &Hooks()
{
    static DebugHooks hooks;
    return hooks;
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

DebugHooks SetDebugHooks(DebugHooks hooks)
{
    DebugHooks previous = std::move(Hooks());
    Hooks() = std::move(hooks);
    return previous;
}
