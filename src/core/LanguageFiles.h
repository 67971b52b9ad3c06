#pragma once

#include "Languages.h"

#include <QString>

class XmlDocument;

// The language files: one language per file in the folder "languages" beside
// the program. The last four characters of a name, in any letter case, tell
// the kind: ".XML" plain XML, ".XMC" the same XML compressed with
// Compressing, ".XMD" the binary form of BDSMemoryStream.

// The pattern of the language folder beside the program, for
// TKVLanguages::ScanLanguageFiles.
QString LanguageFilePattern();

// Reads a ".XMD" file into the language; false for other names and when the
// file cannot be read or is damaged.
bool LoadBinaryLanguageFile(const QString &fileName, TLanguage &language);

// Parses a ".XML" or ".XMC" file into the document; compressed tells which it
// was. False for other names and when the file cannot be read or parsed; the
// reason goes to error.
bool LoadLanguageFile(XmlDocument &document, const QString &fileName, bool &compressed,
                      QString *error = nullptr);

// A language in its binary file form, and back; false when it cannot be
// written (a text too long for the form) or read.
bool WriteBinaryLanguageFile(const QString &fileName, const TLanguage &language, QString *error = nullptr);
