#pragma once

class QString;
class TMainForm;

// The gbXML import command: the file question, then the gbXML wizard that
// the wizards' library installs, inside one change session of the open
// project that closes on every path.
void InstallgbXMLImportCommands();

// Runs the wizard for the file in its change session and refreshes the
// windows; false when no wizard is installed or no project is open.
bool RungbXMLImport(TMainForm &mainForm, const QString &fileName);
