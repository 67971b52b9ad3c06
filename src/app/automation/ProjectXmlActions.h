#pragma once

#include <QString>

class AutomationHost;

// The file menu's "XML Export..." and "XML Import...", shown while a project
// is open. Errors and what the file could not carry are shown in message
// boxes over the host's window.

// Asks for the file, then ExportProjectXMLTo.
void XMLExportActionExecute(AutomationHost &host);
// Writes the open project to the file; refuses the project's own file. True
// when written.
bool ExportProjectXMLTo(AutomationHost &host, const QString &fileName);

// Asks for the file, then ImportProjectXMLFrom.
void XMLImportActionExecute(AutomationHost &host);
// Merges the file into the open project and refreshes the windows. True when
// merged.
bool ImportProjectXMLFrom(AutomationHost &host, const QString &fileName);
