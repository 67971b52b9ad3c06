/*
 * Turns INI text into nested maps with lower-case names in one pass, and looks values up by
 * lowering the asked names the same way.
 */
#include "IniText.h"

#include <QStringList>

IniSections ParseIniText(const QString &text)
{
    IniSections sections;
    QString section;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // No "=" gives -1 and a line starting with "=" gives 0, so a stored key is never empty.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        // Keys above the first heading land under the empty section name; a repeated heading adds
        // to its earlier section.
        QMap<QString, QString> &keys = sections[section];
        if (!keys.contains(key))
            keys.insert(key, line.mid(eq + 1).trimmed());
    }
    return sections;
}

QString IniValue(const IniSections &sections, const QString &section, const QString &key, const QString &def)
{
    const auto s = sections.constFind(section.toLower());
    if (s == sections.cend())
        return def;
    const auto k = s->constFind(key.toLower());
    return k == s->cend() ? def : *k;
}
