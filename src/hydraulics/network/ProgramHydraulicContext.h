#pragma once

#include "HydraulicCalc.h"

// The running program's hydraulic calculation context: the open project's
// options and, while the main window holds a network calculation, its mode
// and loaded items. Only the item operations the shell calls (list rows,
// clipboard copies, dialogs, bulk changes) take it from here; they hand it to
// the calculations, which never look it up themselves.
HydraulicCalcContext &ProgramHydraulicContext();
