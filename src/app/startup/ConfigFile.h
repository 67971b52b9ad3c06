#pragma once

#include "platform/IniText.h"

#include <QString>

// The optional configuration file beside the program: INI sections in square
// brackets, then "key=value" lines. It is only ever read. Values are taken as
// they stand (a "Path" keeps its final separator), so a folder and a file name
// run together without one in between.
class TConfigFile {
public:
    // Reads the file; a file that cannot be read holds no values.
    explicit TConfigFile(const QString &fileName);

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    bool HasValue(const QString &section, const QString &key) const;

private:
    // Sections and keys compare without letter case, as INI files do.
    IniSections m_values;
};

// The value of a key, or the default when there is no file or the file lacks
// the key.
QString ReadConfigValue(const TConfigFile *file, const QString &section, const QString &key,
                        const QString &defaultValue);
