#pragma once

#include <QString>

#include <functional>

class QObject;

// The gbXML import wizard for a file: it creates the wizard, lets it read
// the file and, when that succeeds, shows it modally between restoring and
// storing its placement. The wizards' library installs it; the shell's
// import command calls it inside its change session.
using gbXMLImportWizard = std::function<void(QObject *owner, const QString &fileName)>;
void SetgbXMLImportWizard(gbXMLImportWizard wizard);
const gbXMLImportWizard &CurrentgbXMLImportWizard();
