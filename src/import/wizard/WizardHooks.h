#pragma once

#include <QString>

#include <functional>

class QObject;

// The gbXML import wizard for a file: it creates the wizard, lets it read
// the file and, when that succeeds, shows it modally between restoring and
// storing its placement. The wizards' library installs it; the shell's
// import command calls it inside its change session. True when the user
// cancelled the wizard: the caller then takes back what it wrote.
using gbXMLImportWizard = std::function<bool(QObject *owner, const QString &fileName)>;
void SetgbXMLImportWizard(gbXMLImportWizard wizard);
const gbXMLImportWizard &CurrentgbXMLImportWizard();

// The Saldrin import wizard for a project file: it checks the file, then
// shows the wizard modally between restoring and storing its placement. The
// wizards' library installs it; the shell's import command calls it.
using SaldrinImportWizard = std::function<void(QObject *owner, const QString &fileName)>;
void SetSaldrinImportWizard(SaldrinImportWizard wizard);
const SaldrinImportWizard &CurrentSaldrinImportWizard();
