#pragma once

// Reading the 2-D junction models of a KOBRA ".pic" file into grid models,
// so that a whole KOBRA library can become catalogue entries through the
// grid-model editor. KOBRA's hatch, material and boundary codes are
// translated through the mapping file "Kobra.ini" in the material
// database's folder. Nothing is ever written in the KOBRA format.

#include "GridModel.h"

#include <QString>

#include <vector>

// The models read from the last KOBRA file, for the whole run of the program
// (kept in the program state); emptied at the start of every import. Entry
// n - 1 is model n. The editor changes them when the user corrects one.
std::vector<TGridModel> &KobraModels();

// The problems of the last import, one "n: text" line each, n being the
// number (from 1) of the model being read; emptied at the start of every
// import.
const QString &KobraLog();
// Appends the number of the model being read (the models read so far plus
// one), ": ", the text and a line feed to the log.
void AppendKobraLog(const QString &text);

// Reads the file into KobraModels() and returns their number. Models that
// cannot be built are dropped with their reason in the log; keys the mapping
// file lacks are logged and replaced. A file that cannot be opened, or a
// line that does not read (a damaged or foreign file), raises the error
// naming the file and the line; the models completed before that line stay.
int ReadKobraFile(const QString &fileName);
// The same with the mapping file given; a missing mapping file reads as one
// without keys.
int ReadKobraFile(const QString &fileName, const QString &mapFileName);

// "Kobra.ini" in the folder of the open material database; empty when no
// material database is open.
QString KobraMapFileName();
