/*
 * Keeps the hooks, the nesting depth and the cancel flag in one program-state slot. The outermost
 * scope clears the flag and calls Begin, and its destructor calls End; inner scopes only change
 * the depth. Once Pump has returned false, PumpEvents answers false without calling it again until
 * an outermost scope opens or closes.
 */
#include "CalculationPump.h"

#include "ProgramState.h"

namespace {

struct CalculationPumpState {
    CalculationPumpHooks Hooks;
    int Depth = 0;
    bool Cancelled = false;
};

CalculationPumpState &PumpState()
{
    return Program().Slot<CalculationPumpState>();
}

} // namespace

CalculationPumpHooks SetCalculationPumpHooks(CalculationPumpHooks hooks)
{
    CalculationPumpHooks previous = std::move(PumpState().Hooks);
    PumpState().Hooks = std::move(hooks);
    return previous;
}

bool PumpEvents()
{
    CalculationPumpState &state = PumpState();
    if (state.Cancelled)
        return false;
    if (state.Hooks.Pump && !state.Hooks.Pump())
        state.Cancelled = true;
    return !state.Cancelled;
}

CalculationPumpScope::CalculationPumpScope(const QString &caption)
{
    CalculationPumpState &state = PumpState();
    if (state.Depth++ == 0) {
        state.Cancelled = false;
        if (state.Hooks.Begin)
            state.Hooks.Begin(caption);
    }
}

CalculationPumpScope::~CalculationPumpScope()
{
    CalculationPumpState &state = PumpState();
    if (--state.Depth == 0) {
        if (state.Hooks.End)
            state.Hooks.End();
        state.Cancelled = false;
    }
}
