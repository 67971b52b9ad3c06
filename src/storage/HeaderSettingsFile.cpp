/*
 * Carries string values between the registry subkeys of "Headers" and an INI text, both held in
 * between as a list of named sections with their entries. Saving collects the registry's values
 * first, merges them over what the file already holds and then writes the file anew as a whole.
 * Loading parses the file first and then fills one subkey per section. Names are compared without
 * regard to case in both directions, so an entry is found again whatever its spelling.
 */
#include "HeaderSettingsFile.h"
#include "platform/SafeFile.h"

#include "core/Languages.h"
#include "platform/Registry.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <vector>

namespace {

const QString HeadersKey = QStringLiteral("Headers");

struct HdrEntry {
    QString Name;
    QString Value;
};
struct HdrSection {
    QString Name;
    std::vector<HdrEntry> Entries;
};

bool HdrSameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Finds the section or appends an empty one. The reference points into the vector, so it must not
// be used after a later call that appends a section.
HdrSection &HdrSectionOf(std::vector<HdrSection> &sections, const QString &name)
{
    for (HdrSection &s : sections)
        if (HdrSameName(s.Name, name))
            return s;
    sections.push_back({name, {}});
    return sections.back();
}

// An entry that exists keeps its place and spelling and takes the new value, so of two lines with
// the same name in a section the last one counts.
void HdrSet(HdrSection &section, const QString &name, const QString &value)
{
    for (HdrEntry &e : section.Entries)
        if (HdrSameName(e.Name, name)) {
            e.Value = value;
            return;
        }
    section.Entries.push_back({name, value});
}

QString HdrFileError(const char *key, const QString &fileName, const QString &reason)
{
    return Languages().TextOrKey(QLatin1String(key)) + fileName + QStringLiteral(": ") + reason;
}

// An INI text: "[section]" lines and "name=value" lines; blank lines and
// lines before the first section are passed over.
bool ReadHdrFile(const QString &fileName, std::vector<HdrSection> &sections, QString *error)
{
    QByteArray bytes;
    if (QString reason; !ReadRegularFile(fileName, bytes, &reason)) {
        if (error)
            *error = HdrFileError("IDS_FILEOPENERROR", fileName, reason);
        return false;
    }
    const QString text = QString::fromUtf8(bytes);
    // Points into sections. The vector grows only at a header line, where this pointer is set
    // anew, so it stays valid for the value lines in between.
    HdrSection *current = nullptr;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // The split leaves the carriage return of a CRLF line in place, and since values are not
        // trimmed it would end up in the value.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')))
            continue;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            current = &HdrSectionOf(sections, trimmed.mid(1, trimmed.size() - 2));
            continue;
        }
        // Searched in the untrimmed line, so that the value keeps its spaces. The first equals
        // sign divides: " Width = a=b" gives the name "Width" and the value " a=b". A line without
        // the sign or with nothing before it is skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!current || eq <= 0)
            continue;
        HdrSet(*current, line.left(eq).trimmed(), line.mid(eq + 1));
    }
    return true;
}

bool WriteHdrFile(const QString &fileName, const std::vector<HdrSection> &sections, QString *error)
{
    QString text;
    for (const HdrSection &s : sections) {
        text += QLatin1Char('[') + s.Name + QStringLiteral("]\r\n");
        for (const HdrEntry &e : s.Entries)
            text += e.Name + QLatin1Char('=') + e.Value + QStringLiteral("\r\n");
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves an existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = HdrFileError("IDS_FILECREATEERROR", fileName, file.errorString());
        return false;
    }
    return true;
}

// The second key is opened relative to the first, which is why the loops below start from a new
// TRegistry for each subkey.
bool OpenHeadersKey(TRegistry &registry, bool canCreate)
{
    return OpenProductRegistryKey(registry) && registry.OpenKey(HeadersKey, canCreate);
}

} // namespace

bool SaveHeaderSettingsFile(const QString &fileName, QString *error)
{
    QStringList formats;
    {
        TRegistry registry;
        if (!OpenHeadersKey(registry, true))
            return true;
        formats = registry.GetKeyNames();
    }
    std::vector<HdrSection> stored;
    for (const QString &format : formats) {
        TRegistry registry;
        if (!OpenHeadersKey(registry, true) || !registry.OpenKey(format, false))
            continue;
        HdrSection section{format, {}};
        // A value that ReadString returns nothing for is left out, and a subkey that yields no
        // entry gets no section.
        for (const QString &name : registry.GetValueNames())
            if (const auto value = registry.ReadString(name))
                section.Entries.push_back({name, *value});
        if (!section.Entries.empty())
            stored.push_back(std::move(section));
    }
    if (stored.empty())
        return true;
    std::vector<HdrSection> sections;
    // A file that does not exist is an empty start, but one that cannot be read ends the save, as
    // writing would drop its entries.
    if (QFile::exists(fileName) && !ReadHdrFile(fileName, sections, error))
        return false;
    // With A=1 and B=2 in the file and a=5 in the registry under the same section, the file ends
    // up with A=5 and B=2.
    for (const HdrSection &s : stored) {
        HdrSection &target = HdrSectionOf(sections, s.Name);
        for (const HdrEntry &e : s.Entries)
            HdrSet(target, e.Name, e.Value);
    }
    return WriteHdrFile(fileName, sections, error);
}

bool LoadHeaderSettingsFile(const QString &fileName, QString *error)
{
    std::vector<HdrSection> sections;
    if (!ReadHdrFile(fileName, sections, error))
        return false;
    // Key and value names are matched without regard to case, as the
    // registry that the layouts were first kept in does.
    const auto existing = [](const QStringList &names, const QString &name) {
        for (const QString &n : names)
            if (HdrSameName(n, name))
                return n;
        return name;
    };
    for (const HdrSection &s : sections) {
        TRegistry registry;
        if (!OpenHeadersKey(registry, true))
            continue;
        const QString key = existing(registry.GetKeyNames(), s.Name);
        if (!registry.OpenKey(key, true))
            continue;
        // Listed once before the writes, which is enough because the parser has already merged
        // names that differ only in case.
        const QStringList values = registry.GetValueNames();
        for (const HdrEntry &e : s.Entries)
            registry.WriteString(existing(values, e.Name), e.Value);
        // The results of the single writes are not looked at; closing the key decides. The first
        // failure ends the load, and sections handled before it stay written.
        if (!registry.CloseKey()) {
            if (error)
                *error = registry.LastError();
            return false;
        }
    }
    return true;
}

void DeleteHeaderSettings()
{
    TRegistry registry;
    if (OpenProductRegistryKey(registry))
        registry.DeleteKey(HeadersKey);
}
