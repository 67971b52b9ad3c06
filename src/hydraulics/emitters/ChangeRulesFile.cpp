/*
 * Turns type-replacement rules into the lines of a text file and back. Reading decodes the bytes,
 * compares the first line with the marker and hands each further non-empty line to
 * ChangeHydraulicsItem; Format goes the other way. Save ties the two together: it reads the file
 * already there, merges the given rules into it, builds the new bytes in memory and only then
 * replaces the file. Errors travel as Exception, and the functions that know the file name add it
 * on the way out.
 */
#include "ChangeRulesFile.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "platform/CodePage.h"
#include "platform/SafeFile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

namespace ChangeRulesFile {

namespace {

QString DecodeRulesText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    // Without a mark the bytes are taken in the code page Format writes, so a saved file reads
    // back as the same text.
    return CodePage::Decode(CodePage::Ansi, bytes);
}

Exception LineError(int lineNumber, const QString &line, const QString &reason)
{
    return Exception(Tr(QStringLiteral("IDS_RULEFILEBADLINE")).arg(lineNumber).arg(line) + QLatin1Char(' ')
                     + reason);
}

} // namespace

QString Marker()
{
    return QStringLiteral("Kalvend_Change_Rules");
}

Content Parse(const QByteArray &bytes)
{
    Content content;
    // CR LF stands first among the alternatives; after a lone CR it would split twice and give an
    // empty line between, which would shift the line numbers in the messages.
    QStringList lines = DecodeRulesText(bytes).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line
    // An empty file ends here too: splitting gives one empty text, which was removed just above.
    if (lines.isEmpty() || lines.first() != Marker())
        return content;
    content.IsRulesFile = true;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.isEmpty())
            continue;
        const int lineNumber = int(i) + 1;
        if (ChangeHydraulicsItem::SeparatorCount(line) < 4)
            throw LineError(lineNumber, line, Tr(QStringLiteral("IDS_RULEFILEFEWFIELDS")));
        ChangeHydraulicsItem rule;
        try {
            rule.Parse(line);
        } catch (const Exception &e) {
            throw LineError(lineNumber, line, e.Message());
        }
        content.Rules.push_back(std::move(rule));
    }
    return content;
}

Content Read(const QString &fileName)
{
    QByteArray bytes;
    QString reason;
    if (!ReadRegularFile(fileName, bytes, &reason))
        throw Exception(Tr(QStringLiteral("IDS_RULEFILEREADERROR")) + QLatin1Char(' ') + reason).SetFile(fileName);
    try {
        return Parse(bytes);
    } catch (Exception &e) {
        // Parse sees only bytes and cannot name the file. The exception is caught by reference, so
        // the bare throw passes on the same object with the name set.
        e.SetFile(fileName);
        throw;
    }
}

QByteArray Format(const std::vector<ChangeHydraulicsItem> &rules)
{
    QByteArray bytes = CodePage::Encode(CodePage::Ansi, Marker()) + "\r\n";
    int lineNumber = 1;
    for (const ChangeHydraulicsItem &rule : rules) {
        if (rule.NewType.isEmpty())
            continue;
        ++lineNumber;
        const QString line = rule.ToLine();
        bool lossless = true;
        const QByteArray encoded = CodePage::Encode(CodePage::Ansi, line, &lossless);
        if (!lossless)
            throw LineError(lineNumber, line, Tr(QStringLiteral("IDS_RULEFILECODEPAGE")));
        bytes += encoded + "\r\n";
    }
    return bytes;
}

std::vector<ChangeHydraulicsItem> Merge(std::vector<ChangeHydraulicsItem> fileRules,
                                        const std::vector<ChangeHydraulicsItem> &rules)
{
    for (const ChangeHydraulicsItem &rule : rules) {
        if (rule.NewType.isEmpty())
            continue;
        // fileRules grows while it is searched, so a given rule can also meet one appended earlier
        // in this loop; it then replaces that rule's new texts instead of adding a line.
        auto found = std::find_if(fileRules.begin(), fileRules.end(),
                                  [&rule](const ChangeHydraulicsItem &other) { return other.Matches(rule); });
        if (found != fileRules.end()) {
            found->NewType = rule.NewType;
            found->NewSubType = rule.NewSubType;
        } else {
            fileRules.push_back(rule);
        }
    }
    return fileRules;
}

void Save(const QString &fileName, const std::vector<ChangeHydraulicsItem> &rules)
{
    std::vector<ChangeHydraulicsItem> fileRules;
    if (QFileInfo::exists(fileName)) {
        // A damaged file is not overwritten: its later rules would be lost.
        Content present = Read(fileName);
        if (present.IsRulesFile)
            fileRules = std::move(present.Rules);
    }
    // Formatted before the file is opened for writing, so a text the code page cannot hold raises
    // while the old file is still whole.
    QByteArray bytes;
    try {
        bytes = Format(Merge(std::move(fileRules), rules));
    } catch (Exception &e) {
        e.SetFile(fileName);
        throw;
    }
    QString reason;
    if (!IsRegularOrAbsent(fileName, &reason))
        throw Exception(Tr(QStringLiteral("IDS_RULEFILEWRITEERROR")) + QLatin1Char(' ') + reason).SetFile(fileName);
    QSaveFile file(fileName);
    // The bytes go to a temporary file that commit() puts in place of the old one. When open or
    // write fails, commit() is not reached and the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(Tr(QStringLiteral("IDS_RULEFILEWRITEERROR")) + QLatin1Char(' ') + file.errorString())
            .SetFile(fileName);
}

} // namespace ChangeRulesFile
