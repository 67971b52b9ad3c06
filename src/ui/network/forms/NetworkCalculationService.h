#pragma once

#include "app/startup/ShellServices.h"

#include <memory>

class QWidget;
class TDataModuleForm;
class TMainForm;
class TNetwork;
struct HydraulicCalcContext;

// The network calculation the main window runs: the first network of the
// project's network list with its stored settings (until the network setup
// dialog chooses one). Null, with the reason shown, when the project lists
// no network or its list cannot be read.
std::unique_ptr<NetworkCalculation> SetupFirstProjectNetwork(QWidget *owner, TDataModuleForm &project);
// The network setup dialog on the project; after OK the network it showed
// last, with the settings it stored. Null when cancelled.
std::unique_ptr<NetworkCalculation> SetupProjectNetwork(QWidget *owner, TDataModuleForm &project);

// The network-table command: the chooser of the calculated network and its
// secondary networks, then the result table of the one chosen.
void OpenNetworkTableCommand(TMainForm &mainForm);
// The graph command: the chooser of the calculated network, its secondary
// networks and the side, then the graph window of the tree chosen.
void OpenNetworkGraphCommand(TMainForm &mainForm);
// The regulating-valves table of the calculated network; afterwards the
// network is recalculated (unless suspended), stored and shown anew.
void OpenNetworkValvesCommand(TMainForm &mainForm);
// The optimiser wizard on the calculated network; when it optimised, the
// network's results are stored; the actions and every child window are
// brought up to date either way.
void OpenNetworkOptimiseCommand(TMainForm &mainForm);

// The main window's calculated network with its calculation's context, and
// the calculation that stores its results; all null when none is open.
struct CalculatedNetworkAccess {
    TNetwork *Network = nullptr;
    HydraulicCalcContext *Context = nullptr;
    NetworkCalculation *Calculation = nullptr;
};
CalculatedNetworkAccess CalculatedNetworkOf(TMainForm &mainForm);
