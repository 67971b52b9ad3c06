/*
 * Loads an INI file once in the constructor and answers lookups from memory, with the caller's
 * default standing in for whatever is missing.
 */
#include "ConfigFile.h"

#include "platform/IniText.h"

#include <QFile>
#include <QStringDecoder>

TConfigFile::TConfigFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // One invalid UTF-8 sequence makes the whole file be read as Latin-1 instead; a lone byte 0xE1
    // then becomes "á".
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    m_values = ParseIniText(text);
}

// True for a key whose value is empty too: only its presence counts.
bool TConfigFile::HasValue(const QString &section, const QString &key) const
{
    const auto s = m_values.constFind(section.toLower());
    return s != m_values.cend() && s->contains(key.toLower());
}

QString TConfigFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return IniValue(m_values, section, key, defaultValue);
}

QString ReadConfigValue(const TConfigFile *file, const QString &section, const QString &key,
                        const QString &defaultValue)
{
    return file ? file->ReadString(section, key, defaultValue) : defaultValue;
}
