#include "CalcCollector.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "platform/CodePage.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace {

bool LessIgnoringCase(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

[[noreturn]] void FileError(const QString &fileName, const QString &detail)
{
    throw Exception(Languages().TextOrKey(QStringLiteral("IDS_FILEOPENERROR")) + fileName + QStringLiteral(": ") +
                    detail);
}

} // namespace

TCalcCollector::TCalcCollector(const QString &fileName) : m_fileName(fileName)
{
    bool utf8 = false;
    for (const QString &line : ReadLines(utf8)) {
        const qsizetype at = line.indexOf(QLatin1Char(';'));
        if (at >= 1)
            m_fileIdentifiers << line.left(at);
    }
    std::sort(m_fileIdentifiers.begin(), m_fileIdentifiers.end(), LessIgnoringCase);
}

QStringList TCalcCollector::ReadLines(bool &utf8) const
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        FileError(m_fileName, file.errorString());
    QByteArray bytes = file.readAll();
    utf8 = bytes.startsWith("\xEF\xBB\xBF");
    QString text = utf8 ? QString::fromUtf8(bytes.mid(3)) : CodePage::Decode(CodePage::Ansi, bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void TCalcCollector::Add(const QString &identifier, const QString &text)
{
    if (identifier.isEmpty() || identifier.startsWith(QLatin1Char('@')))
        return;
    if (std::binary_search(m_fileIdentifiers.begin(), m_fileIdentifiers.end(), identifier, LessIgnoringCase))
        return;
    if (m_newIdentifiers.contains(identifier))
        return;
    m_newIdentifiers << identifier;
    m_newTexts << text;
}

void TCalcCollector::WriteFile()
{
    bool utf8 = false;
    QStringList lines = ReadLines(utf8);
    for (int i = 0; i < m_newIdentifiers.size(); ++i)
        lines << m_newIdentifiers[i] + QStringLiteral(";\t") + m_newTexts[i];
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    QByteArray bytes = utf8 ? QByteArray("\xEF\xBB\xBF") + text.toUtf8() : CodePage::Encode(CodePage::Ansi, text);
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        FileError(m_fileName, file.errorString());
}
