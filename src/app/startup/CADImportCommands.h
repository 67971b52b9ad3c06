#pragma once

#include <functional>

class QString;
class TMainForm;

// The import commands of the CAD programs' project files (ARCHLine.XP,
// ARCAD, Pelsiro) and the start-up import of /A: each runs the CAD wizard
// that the wizard's library installs inside one change session of the open
// project, which closes on every path.
void InstallCADImportCommands();

// Runs the wizard for the file in a change session named by the key; with
// refresh the list windows and the checker follow what it wrote. False when
// no wizard is installed or no project is open.
bool RunCADImport(TMainForm &mainForm, const QString &fileName, const QString &sessionKey, bool refresh);

// Runs an import wizard in one change session of the project named by the
// key: what it writes is one undo step, also when it fails half-way, and
// nothing at all when the wizard says the user cancelled it.
void RunImportSession(TMainForm &mainForm, const QString &sessionKey, const std::function<bool()> &wizard);

// After an import: the structure, room and building list windows show their
// group trees anew (the import may have made groups), the checker forgets
// its messages and every child window is refreshed.
void RefreshWindowsAfterImport(TMainForm &mainForm);
