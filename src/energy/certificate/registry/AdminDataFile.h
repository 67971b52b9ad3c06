#pragma once

#include <QString>

class Building;

// The administrative data of a building in a file of their own: the root
// "Kalvend32Project" with the full "EQAdmin" element. The dialogs' save and
// load commands call these after their own steps (checking the form, the
// note, the file dialog).

// Writes the file. False, after telling the user, for the project file's
// extension or a file that cannot be written.
bool SaveAdminDataFile(const Building &building, const QString &fileName);

// Reads the first "EQAdmin" element of the file that reads whole into the
// building and gives true; the fill step then shows it. An element with a
// bad value is reported, naming the file and the element, leaves the
// building as it was, and the file is searched on. A file that cannot be
// read as XML is reported (IDS_XMLPARSERERROR+15); a file without the
// element changes nothing and says nothing.
bool LoadAdminDataFile(Building &building, const QString &fileName);
