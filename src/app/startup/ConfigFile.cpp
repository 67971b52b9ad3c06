#include "ConfigFile.h"

#include <QFile>
#include <QStringDecoder>

TConfigFile::TConfigFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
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
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        // The first of two equal keys counts, as the INI reader did.
        QMap<QString, QString> &keys = m_values[section];
        if (!keys.contains(key))
            keys.insert(key, line.mid(eq + 1).trimmed());
    }
}

bool TConfigFile::HasValue(const QString &section, const QString &key) const
{
    const auto s = m_values.constFind(section.toLower());
    return s != m_values.cend() && s->contains(key.toLower());
}

QString TConfigFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const auto s = m_values.constFind(section.toLower());
    if (s == m_values.cend())
        return defaultValue;
    const auto k = s->constFind(key.toLower());
    return k == s->cend() ? defaultValue : *k;
}

QString ReadConfigValue(const TConfigFile *file, const QString &section, const QString &key,
                        const QString &defaultValue)
{
    return file ? file->ReadString(section, key, defaultValue) : defaultValue;
}
