#include "ProgramState.h"

#include <atomic>

ProgramState *ProgramStateDetail::Current = nullptr;

ProgramState::ProgramState() = default;

std::size_t ProgramState::NewSlotIndex()
{
    static std::atomic<std::size_t> next{0};
    return next++;
}
ProgramState::~ProgramState() = default;

ProgramState &ProgramStateDetail::ProcessState()
{
    // Never destroyed, so that nothing torn down at exit finds it gone.
    static ProgramState *process = new ProgramState;
    // Current until a scope makes another state current; a scope restores
    // it as the state before, which is what Program() gave without it.
    Current = process;
    return *process;
}

ProgramStateScope::ProgramStateScope(ProgramState &state) : m_previous(ProgramStateDetail::Current)
{
    ProgramStateDetail::Current = &state;
}

ProgramStateScope::~ProgramStateScope()
{
    ProgramStateDetail::Current = m_previous;
}
