#pragma once

#include "app/dialogs/KVDialog.h"
#include "hydraulics/network/HydraulicSizing.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class HydraulicCalcContext;
class QCloseEvent;
class THydraulic;
class TNetwork;
namespace Ui {
class TNetworkOptimiseForm;
}

// The optimiser's choices, kept for the rest of the program run (never on
// disk): the next opening of the wizard shows them again.
struct NetworkOptimiseSettings {
    // 0 from the connection points toward the consumers, 1 the other way,
    // 2 and 3 the same followed by a pass back.
    int Direction = 0;
    float SpeedFactor = 1.5f;
    float PressureFactor = 3.0f;
    bool StepBacksAllowed = false;

    OptimiserFactors Factors() const { return {SpeedFactor, PressureFactor}; }
};
// The settings of the running program.
NetworkOptimiseSettings &CurrentNetworkOptimiseSettings();

// The network optimiser wizard over a calculated network: the first page
// takes the direction, how far the speed and specific-pressure-loss limits
// may be exceeded and whether size step-backs may stay; "Optimalizálás"
// runs the size reduction once, and the second page lists the sections it
// changed.
//
// While the reduction runs the window keeps repainting and only "Kilép"
// answers: it stops the run, puts every pipe size back as it was before,
// recalculates the network and closes the wizard. Nothing else (the
// optimise button, the page fields, Help, closing the window) can start or
// disturb the run meanwhile.
class TNetworkOptimiseForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 283;

    TNetworkOptimiseForm(QWidget *owner, TNetwork &network, HydraulicCalcContext &context);
    ~TNetworkOptimiseForm() override;

    // Set once the optimisation ran to its end; the caller then stores the
    // network's results.
    bool OptimisationDone = false;

    void NextButtonClick();
    void ListHeader1Click();
    void HelpButtonClick();
    void FillSections();

    // True while the size reduction runs.
    bool Running() const { return m_running; }
    // True when the last run was stopped by "Kilép".
    bool RunCancelled() const { return m_cancelled; }
    // The selected direction, -1 when none is checked.
    int DirectionIndex() const;

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The pipe size of every element the optimiser may change.
    std::vector<std::pair<THydraulic *, QString>> TakeSizes() const;
    void SetPageEnabled(bool enabled);
    bool RunOptimisation(const NetworkOptimiseSettings &settings);

    std::unique_ptr<Ui::TNetworkOptimiseForm> m_ui;
    TNetwork &m_network;
    HydraulicCalcContext &m_context;
    bool m_running = false;
    bool m_cancelRequested = false;
    bool m_cancelled = false;
};

// Runs the wizard modally with its placement; true when it optimised the
// network.
bool RunNetworkOptimiseForm(QWidget *owner, TNetwork &network, HydraulicCalcContext &context);
