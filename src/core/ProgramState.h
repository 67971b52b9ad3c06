#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class TDataModuleForm;
class TDeviceDataModuleForm;
class TProgramOptions;
class TProjektOptions;

// Everything the running program holds once: the open project and its
// options, the program options, the databases, and in its slots the languages
// (Languages()), the item dictionary (ItemDictionary()), the tree snapshots
// (StreamSave()), the room export's pending writers and the services the
// upper layers install.
// main() owns the running program's state; a test gets a fresh one with
// ScopedProgramState. Calculations do not read it: whoever calls them passes
// the options and containers they use.
class ProgramState {
public:
    ProgramState();
    ~ProgramState();
    ProgramState(const ProgramState &) = delete;
    ProgramState &operator=(const ProgramState &) = delete;

    // The open project, held by the main window; null while none is open.
    TDataModuleForm *Project = nullptr;
    // The open project's options, owned with the project data by the
    // application; null while no project is open.
    TProjektOptions *ProjektOptions = nullptr;
    // The program options, owned by the main window from start-up on; null
    // in tests and tools that run without them.
    TProgramOptions *ProgramOptions = nullptr;
    // The databases of the installation, opened by the main window at
    // start-up and closed with it; null while not open. Shared pointers, so
    // that the core needs no more than their names.
    std::shared_ptr<TDataModuleForm> MaterialDatabase;
    std::shared_ptr<TDataModuleForm> PanelDatabase;
    std::shared_ptr<TDeviceDataModuleForm> DeviceDatabase;
    // Windows are converted to the glass-factor form as their data is read.
    bool GlassFactorConversion = false;

    // The one object of type T this state holds, made empty on first use.
    // Layers keep what they install here under a type of their own (a
    // structure of hooks, or a holder struct in their source file), so the
    // core need not know their types.
    template <class T>
    T &Slot()
    {
        // Each type's slot has a number of its own, so that a look-up is an
        // index: the languages are asked for once per stored text.
        const std::size_t index = SlotIndex<T>();
        if (index < m_slots.size() && m_slots[index]) [[likely]]
            return *static_cast<T *>(m_slots[index].get());
        return MakeSlot<T>(index);
    }

private:
    // Apart from the look-up above, which then stays small enough to inline.
    template <class T>
    [[gnu::noinline]] T &MakeSlot(std::size_t index)
    {
        // T's constructor may ask for other slots, which may grow the list.
        std::shared_ptr<void> made = std::make_shared<T>();
        if (index >= m_slots.size())
            m_slots.resize(index + 1);
        if (!m_slots[index])
            m_slots[index] = std::move(made);
        return *static_cast<T *>(m_slots[index].get());
    }

    static std::size_t NewSlotIndex();
    template <class T>
    static std::size_t SlotIndex()
    {
        static const std::size_t index = NewSlotIndex();
        return index;
    }

    std::vector<std::shared_ptr<void>> m_slots;
};

namespace ProgramStateDetail {
// The state a ProgramStateScope made current; null outside every scope.
extern ProgramState *Current;
// The state that lives as long as the process, made on first use; it
// becomes current when none is.
ProgramState &ProcessState();
} // namespace ProgramStateDetail

// The running program's state: the one made current by a ProgramStateScope,
// or, before any is, one that lives as long as the process. Inline, since
// the calculations ask for it element by element.
inline ProgramState &Program()
{
    if (ProgramStateDetail::Current) [[likely]]
        return *ProgramStateDetail::Current;
    return ProgramStateDetail::ProcessState();
}

// Makes a state the program's for its own lifetime and restores the previous
// one afterwards.
class ProgramStateScope {
public:
    explicit ProgramStateScope(ProgramState &state);
    ~ProgramStateScope();
    ProgramStateScope(const ProgramStateScope &) = delete;
    ProgramStateScope &operator=(const ProgramStateScope &) = delete;

private:
    ProgramState *m_previous;
};

// A fresh, empty program state for the lifetime of one test; what the test
// installed goes away with it.
class ScopedProgramState {
public:
    ScopedProgramState() : m_scope(m_state) {}
    ProgramState &State() { return m_state; }

private:
    ProgramState m_state;
    ProgramStateScope m_scope;
};
