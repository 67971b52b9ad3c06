#pragma once

#include "core/CalculationPump.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TCalcStatusForm;
}

// The small window the cost-optimal search shows while it examines building
// variations: how many were examined, how many can be and how many are
// kept, a progress bar, and the button that asks the search to stop. It
// blocks its owner (window-modal) but is not run modally: the search keeps
// running on the user-interface thread and lets the window system run
// through the program's pump after every step, so the button answers. It
// has no close button; it goes when the search ends.
class TCalcStatusForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 188;
    // The search stops before a step once this many variations are kept.
    static constexpr int MaxStoredVariations = 5000;

    explicit TCalcStatusForm(QWidget *owner);
    ~TCalcStatusForm() override;

    bool StopRequested = false;
    int ExaminedCount = 0;

    void Button1Click() { StopRequested = true; }
    // Shows the window for that many combinations, at its stored place.
    void Start(qint64 combinations);
    // Whether the search may take its next step.
    bool MayContinue(int stored) const { return !StopRequested && stored < MaxStoredVariations; }
    // After a step: the examined count grows by examined, the labels and the
    // bar show it and the kept number, and the window system runs.
    void StepDone(int examined, int stored);
    // Stores the window's place and closes it.
    void Finish();

    // The search's loop with its window: with a single combination nothing
    // is examined and no window is shown; otherwise step is called until it
    // answers false, the stop button was pressed or the kept limit is
    // reached. step adds what it examined and sets what is kept. Returns
    // the number kept.
    using SearchStep = std::function<bool(int &examined, int &stored)>;
    static int RunSearch(QWidget *owner, qint64 combinations, const SearchStep &step);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    std::unique_ptr<Ui::TCalcStatusForm> m_ui;
    CalculationPumpHooks m_previousPump;
    bool m_finished = false;
};
