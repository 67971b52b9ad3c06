#pragma once

// The main window's bill-of-materials commands: print, copy to the
// clipboard and export for the cost-estimate program. Each builds the bill
// of the calculated network in network mode, of the whole project
// otherwise, for its one action.
void RegisterUsedMaterialCommands();
