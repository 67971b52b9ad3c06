#include "ProgramState.h"

#include <atomic>

namespace {

ProgramState *g_current = nullptr;

} // namespace

ProgramState::ProgramState() = default;

std::size_t ProgramState::NewSlotIndex()
{
    static std::atomic<std::size_t> next{0};
    return next++;
}
ProgramState::~ProgramState() = default;

ProgramState &Program()
{
    if (g_current)
        return *g_current;
    // Never destroyed, so that nothing torn down at exit finds it gone.
    static ProgramState *process = new ProgramState;
    return *process;
}

ProgramStateScope::ProgramStateScope(ProgramState &state) : m_previous(g_current)
{
    g_current = &state;
}

ProgramStateScope::~ProgramStateScope()
{
    g_current = m_previous;
}
