#pragma once

#include <QString>

#include <functional>

// A long calculation on the user-interface thread keeps the window alive
// through this one hook. Between its steps it calls PumpEvents(): the
// application lets the windows repaint and the Cancel button of its progress
// window answer (every other window stays locked while it is shown), and the
// answer tells the calculation whether the user asked it to stop. Without
// installed hooks (tests, tools) a calculation runs straight through.
struct CalculationPumpHooks {
    // Shows the progress window with the caption.
    std::function<void(const QString &caption)> Begin;
    // Lets the window system run; false once Cancel has been pressed.
    std::function<bool()> Pump;
    // Closes the progress window.
    std::function<void()> End;
};
// Installs the application's hooks (empty ones restore running straight
// through) and returns the previous ones.
CalculationPumpHooks SetCalculationPumpHooks(CalculationPumpHooks hooks);

// True to go on; false once the user has cancelled the calculation that the
// innermost open scope belongs to (and until that scope closes).
bool PumpEvents();

// A calculation's progress window for the object's lifetime. Scopes nest: a
// calculation that runs others (the optimiser recalculating its network) opens
// the one window, and a cancel stops them all.
class CalculationPumpScope {
public:
    explicit CalculationPumpScope(const QString &caption);
    ~CalculationPumpScope();
    CalculationPumpScope(const CalculationPumpScope &) = delete;
    CalculationPumpScope &operator=(const CalculationPumpScope &) = delete;
};
