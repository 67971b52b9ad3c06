#include "core/ProgramState.h"
#pragma once

#include <memory>

class TDataModuleForm;
class TProjektData;
class TProjektOptions;

// The open project's data and options, owned here for the main window from
// opening to closing; the storage layer's Program().ProjektOptions answers
// with the same object. Null while no project is open. The options stay one
// object from the opening to the closing: windows and calculations keep a
// pointer to it, and what changes them is read into it.
TProjektData *CurrentProjektData();
void ReplaceCurrentProjektData(std::unique_ptr<TProjektData> data);
// Installs the options of a project being opened, or none at its closing.
void ReplaceCurrentProjektOptions(std::unique_ptr<TProjektOptions> options);
// Reads the open project's options again (after an undo, a redo, a
// conversion, a cancelled options dialog) into the object already installed,
// so that whoever holds it (the network calculation and its views, the list
// windows' items) reads the restored values; without one a new object is
// installed.
void ReloadCurrentProjektOptions(TDataModuleForm &project);
