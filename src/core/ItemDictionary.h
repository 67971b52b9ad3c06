#pragma once

#include "MultiLanguageString.h"

#include <QString>

#include <map>

// Translates device-database texts into the language of a document: one
// program-wide map from a Hungarian catalogue text (its key) to that text in
// other languages. Keys are compared exactly and ordered by UTF-16 code
// units. A key may also be a number pattern: the text with each number
// replaced by "#", whose item holds the same pattern in every language.
using TItemDictionary = std::map<QString, TMultiLanguageStringItem>;

// The program's dictionary (core/ProgramState.h).
TItemDictionary &ItemDictionary();

// Merges the entries of a catalogue text into ItemDictionary. Texts without
// a language of their own or with the same text in every language add
// nothing.
void AddToDictionary(const TMultiLanguageStringItem &item);
// The text in the device-database language, or the text itself.
QString TranslateText(const QString &text);

// Adds the entries of a dictionary file to the map; entries already there
// stay. A missing file adds nothing. False, with a "DBDict" debug log line,
// when the file could not be read or is not a dictionary; what was added
// before the error stays.
bool LoadDictionary(const QString &fileName, TItemDictionary &map);
// Generalises number keys of the map in place, then writes the file (UTF-8,
// one item per block). False, with a "DBDict" debug log line, when the file
// could not be written.
bool SaveDictionary(const QString &fileName, TItemDictionary &map);
// The text of the file SaveDictionary writes.
QByteArray DictionaryText(const TItemDictionary &map);
// Replaces every key that is a number pattern of all its texts.
void GeneralizeNumberKeys(TItemDictionary &map);

// The text without its trailing separators (",", " ", "%s"); tail receives
// what was cut off. A text that is only one separator keeps it.
QString SplitTrailingSeparators(const QString &text, QString &tail);
// Replaces every number of the text by "#" and lists them, joined by ";".
// False, with the text unchanged, when it already holds a "#" or no number.
bool ExtractNumbers(QString &text, QString &numbers);
// The pattern with each "#" replaced by the next number of the list.
QString InsertNumbers(const QString &pattern, const QString &numbers);
