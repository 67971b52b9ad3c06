#pragma once

#include <QString>
#include <QStringList>

// File filters as the language files and forms write them, the Windows form
// "XML fájlok (*.xml)|*.xml|Minden fájl (*.*)|*.*", turned into Qt's name
// filters ("XML fájlok (*.xml)", "Minden fájl (*)"). A filter already in Qt's
// form (no "|"; entries separated by ";;") is taken as it stands. Every file
// dialog of the program goes through these, so no raw "|" form reaches one.
//
// "*.*" becomes "*": on Windows it matches every file, here only names with a
// dot in them.
QStringList NameFiltersFromToolkit(const QString &filter);

// The same joined with ";;", as QFileDialog's static functions take it.
QString QtFileFilter(const QString &filter);
