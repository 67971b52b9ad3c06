#include "core/ProgramState.h"
#pragma once

#include <memory>

class TProjektData;
class TProjektOptions;

// The open project's data and options, owned here for the main window from
// opening to closing; the storage layer's Program().ProjektOptions answers
// with the same object. Null while no project is open.
TProjektData *CurrentProjektData();
void ReplaceCurrentProjektData(std::unique_ptr<TProjektData> data);
void ReplaceCurrentProjektOptions(std::unique_ptr<TProjektOptions> options);
