#include "core/Exception.h"

#include "core/Languages.h"

namespace {

// The word before one part of the place; English when no language has it, so
// that the place never shows a key.
QString PlaceWord(const char *key, const char *english)
{
    const QString text = Languages().GetLanguageText(QLatin1String(key));
    return text.isEmpty() ? QLatin1String(english) : text;
}

} // namespace

QString Exception::Place() const
{
    QStringList parts;
    if (!m_file.isEmpty())
        parts.append(PlaceWord("IDS_ERRORPLACEFILE", "file") + QLatin1Char(' ') + m_file);
    if (!m_record.isEmpty())
        parts.append(PlaceWord("IDS_ERRORPLACERECORD", "record") + QLatin1Char(' ') + m_record);
    if (m_offset >= 0)
        parts.append(PlaceWord("IDS_ERRORPLACEOFFSET", "offset") + QLatin1Char(' ') + QString::number(m_offset));
    return parts.join(QStringLiteral(", "));
}

void Exception::Update()
{
    m_text = HasPlace() ? m_message + QLatin1Char('\n') + Place() : m_message;
    m_utf8 = m_text.toUtf8();
}
