#pragma once

#include <QString>

#include <functional>

class QObject;

// Installs the gbXML, the CAD and the Saldrin import wizards as the wizards
// the shell's import commands run. databaseFolder gives, for the owner the
// command passes (the main window), the folder of the mapping and rules files.
void InstallImportWizards(std::function<QString(QObject *owner)> databaseFolder);
