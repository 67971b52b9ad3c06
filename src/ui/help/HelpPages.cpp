/*
 * Finds the help page for a context number: THelpMap parses the map file and picks an entry, and
 * the free functions choose the help folder, the language subfolder and a file that exists on
 * disk. A page string from the map may still carry its section after a "#"; HelpPageFile strips it
 * before looking on disk, and HelpPageSection hands it to the caller. The folder override lives in
 * a slot of the program state, so setting it changes what later HelpFolder calls return.
 */
#include "HelpPages.h"

#include "core/Languages.h"
#include "core/ProgramFilesFolder.h"
#include "core/ProgramState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace {

struct HelpFolderOverrideSlot {
    QString Value;
};

constexpr char HungarianHelp[] = "hu";

} // namespace

bool THelpMap::Load(const QString &fileName, QString *error)
{
    // Old entries go first, so a file that can't be opened leaves an empty map and not a stale
    // one.
    m_entries.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = fileName + QStringLiteral(": ") + file.errorString();
        return false;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    int lineNumber = 0;
    while (!in.atEnd()) {
        ++lineNumber;
        QString line = in.readLine();
        // A comment starts with "#" at the line's start or after white
        // space; a "#" inside a page names its section.
        static const QRegularExpression comment(QStringLiteral("(^|\\s)#.*$"));
        // "12 a.html#top # note" becomes "12 a.html#top": the first "#" follows a letter and
        // stays.
        line.remove(comment);
        const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        bool ok = false;
        HelpMapEntry entry;
        entry.Context = words[0].toInt(&ok);
        if (!ok || words.size() < 2 || words.size() > 3) {
            if (error)
                *error = QStringLiteral("%1, line %2: %3").arg(fileName).arg(lineNumber).arg(line.trimmed());
            // One bad line rejects the whole map, also the entries read before it.
            m_entries.clear();
            return false;
        }
        entry.Page = words[1];
        if (words.size() == 3)
            entry.WindowClass = words[2];
        m_entries.append(entry);
    }
    return true;
}

QString THelpMap::PageFor(qint32 context, const QStringList &windowClasses) const
{
    QString general;
    for (const HelpMapEntry &entry : m_entries) {
        if (entry.Context != context)
            continue;
        if (entry.WindowClass.isEmpty()) {
            // The first entry without a class wins, but the search goes on, since a later entry
            // with a matching class beats it.
            if (general.isEmpty())
                general = entry.Page;
        } else if (windowClasses.contains(entry.WindowClass)) {
            return entry.Page;
        }
    }
    return general;
}

QString HelpPageName(const QString &mapPage)
{
    return mapPage.section(QLatin1Char('#'), 0, 0);
}

QString HelpPageSection(const QString &mapPage)
{
    return mapPage.section(QLatin1Char('#'), 1);
}

QStringList HelpFolderCandidates()
{
    const QString &override = Program().Slot<HelpFolderOverrideSlot>().Value;
    if (!override.isEmpty())
        return {QDir::cleanPath(override)};
    // Where the program's other installed files are: beside it in a build,
    // in the prefix's share folder once installed.
    return {QDir::cleanPath(ProgramFilesFolder() + QStringLiteral("help"))};
}

QString HelpFolder()
{
    for (const QString &candidate : HelpFolderCandidates())
        if (QFileInfo(candidate).isDir())
            return candidate;
    return QString();
}

void SetHelpFolderOverride(const QString &folder)
{
    Program().Slot<HelpFolderOverrideSlot>().Value = folder;
}

QString HelpLanguageCode(const TLanguage *language)
{
    // By the language's Windows number, which the language files carry.
    if (language && language->Number == QLatin1String("1033"))
        return QStringLiteral("en");
    return QString::fromLatin1(HungarianHelp);
}

QString HelpPageFile(const QString &helpFolder, const QString &page, const QString &languageCode)
{
    if (helpFolder.isEmpty() || page.isEmpty())
        return QString();
    // When languageCode is already "hu", the second round only repeats the first test.
    for (const QString &code : {languageCode, QString::fromLatin1(HungarianHelp)}) {
        const QString file = helpFolder + QLatin1Char('/') + code + QLatin1Char('/') + HelpPageName(page);
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}
