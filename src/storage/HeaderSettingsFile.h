#pragma once

#include <QString>

// The users' list column layouts live below the product key in "Headers", one
// subkey per list-header format holding string values. A header settings file
// (".hdr") carries them to another computer or user: an INI text, one section
// per subkey and one "name=value" line per value, in UTF-8.

// Writes every stored layout into the file. An existing file keeps its other
// entries; a value of the same section and name is replaced. With no stored
// layout nothing is written (and no file is made). False, with the reason,
// when the file could not be read or written.
bool SaveHeaderSettingsFile(const QString &fileName, QString *error = nullptr);
// Writes every value of the file's sections into the subkey of that name
// below "Headers", creating what is missing; values the file does not name
// stay. A file without sections changes nothing. False, with the reason,
// when the file could not be read.
bool LoadHeaderSettingsFile(const QString &fileName, QString *error = nullptr);
// Deletes "Headers" with every layout: the list views fall back to their
// built-in layouts.
void DeleteHeaderSettings();
