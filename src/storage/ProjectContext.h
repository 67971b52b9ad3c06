#pragma once

class TDataModuleForm;
class TProgramOptions;
class TProjektOptions;

// What a calculation takes from the open project and the program. Whoever
// runs the calculation hands it over; the calculation never looks for it.
// Every member may be null: no project is open, the built-in design
// defaults, the program options' own defaults.
struct ProjectContext {
    TDataModuleForm *Project = nullptr;
    const TProjektOptions *ProjektOptions = nullptr;
    const TProgramOptions *ProgramOptions = nullptr;
};

// The running program's project and options, for the commands that start a
// calculation (a menu command, an item's copy to the clipboard, the item
// factory), never for the calculation itself.
ProjectContext CurrentProjectContext();
