#pragma once

#include <QMap>
#include <QString>

// The sections and "key=value" lines of an INI file's text, as the profile
// functions read them: sections and keys compared without letter case (both
// held in lower case here), blanks around keys and values dropped, lines that
// start with ';' or '#' and lines without a key ignored, and the first of two
// equal keys in a section counting.
using IniSections = QMap<QString, QMap<QString, QString>>;
IniSections ParseIniText(const QString &text);

// The value of a key, the default when the section or the key is missing.
QString IniValue(const IniSections &sections, const QString &section, const QString &key, const QString &def = {});
