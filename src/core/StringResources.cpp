/*
 * Finds a text by its number by asking one source after another and stopping at the first that has
 * the id. Registered texts and the contents of template files are kept in slots of the program
 * state, whereas the built-in table and the resource registration are static and shared by the
 * whole process. Template files are read when first asked for, and both file sources go through
 * the same cache function. Changing the user's folder discards only what was read from that
 * folder.
 */
#include "StringResources.h"

#include "ProgramState.h"

#include <QDir>
#include <QFile>

#include <map>
#include <optional>

namespace {

const std::map<int, const char *> &Table()
{
    // Clipboard formats: the one-item forms and the export forms of each kind.
    static const std::map<int, const char *> table{
        {480, "Rich Text Format"},
        {482, "Material 3.0"},
        {483, "Material Export 3.0"},
        {484, "Panel 3.0"},
        {485, "Panel Export 3.0"},
        {486, "Room 6.0"},
        {487, "Room Export 6.0"},
        {488, "Building 6.0"},
        {489, "Building Export 6.0"},
        {490, "OneTubeRound 6.0"},
        {491, "OneTubeRound Export 6.0"},
        {492, "FloorHeatRound 6.0"},
        {493, "FloorHeatRound Export 6.0"},
        {494, "Macro Export 3.0"},
        {495, "ConnectionMacro Export 3.0"},
        {496, "TubeCoolingMacro Export 3.0"},
        {497, "Consumer 3.0"},
        {498, "Consumer Export 3.0"},
        {499, "HeatChanger 3.0"},
        {500, "HeatChanger Export 3.0"},
        {501, "Section 3.0"},
        {502, "Section Export 3.0"},
        {503, "Point 3.0"},
        {504, "Point Export 3.0"},
        {505, "PressureLimiter 3.0"},
        {506, "PressureLimiter Export 3.0"},
        {507, "PressureDifference 3.0"},
        {508, "PressureDifference Export 3.0"},
        {509, "RoomMacro Export 3.0"},
    };
    return table;
}

struct RegisteredStringResources {
    std::map<int, QString> Texts;
};

// Hands out the map itself, so an assignment through the reference changes the program state.
std::map<int, QString> &Registered()
{
    return Program().Slot<RegisteredStringResources>().Texts;
}

// The user's folder and the template files read in this run (a file read
// once is not read again; nullopt marks one that is not there).
struct TemplateFiles {
    QString UserFolder;
    std::map<int, std::optional<QString>> User;
    std::map<int, std::optional<QString>> Packed;
};

TemplateFiles &Files()
{
    return Program().Slot<TemplateFiles>();
}

std::optional<QString> ReadTemplateFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return TemplateFileText(file.readAll());
}

// The key is the id alone, not the path, so a cache must be cleared when its folder changes. The
// returned reference points into the map: later insertions leave it valid, but clearing the map
// does not.
const std::optional<QString> &Cached(std::map<int, std::optional<QString>> &cache, int id, const QString &path)
{
    const auto found = cache.find(id);
    if (found != cache.end())
        return found->second;
    return cache[id] = ReadTemplateFile(path);
}

} // namespace

// Resources of a static library are registered by hand, outside any
// namespace.
static void InitStringTemplateResources()
{
    // The initialiser of a local static runs once per process, however many program states ask for
    // texts.
    static const bool registered = [] {
        Q_INIT_RESOURCE(StringTemplates);
        return true;
    }();
    (void)registered;
}

QString TemplateFileText(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    // A byte-order mark some editors write is no part of the template.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Only one final break is brought to CR LF: "a\n" and "a\r\n" both become "a\r\n". Inner
    // breaks stay as they are, and a text without a final break gets none.
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        text += QStringLiteral("\r\n");
    }
    return text;
}

void RegisterStringResource(int id, const QString &text)
{
    Registered()[id] = text;
}


void SetUserTemplateFolder(const QString &folder)
{
    TemplateFiles &files = Files();
    files.UserFolder = folder;
    // Entries found or missed in the previous folder must not answer for the new one. Setting the
    // same folder again also makes its files be read anew.
    files.User.clear();
}

QString UserTemplateFolder()
{
    return Files().UserFolder;
}

QString StringResource(int id)
{
    const auto registered = Registered().find(id);
    // Presence decides here, not content: a registered empty text is returned and ends the search.
    if (registered != Registered().end())
        return registered->second;
    TemplateFiles &files = Files();
    const QString name = QString::number(id) + QStringLiteral(".rtf");
    // The test asks whether the file could be read, so an empty user file also wins over the later
    // sources.
    if (!files.UserFolder.isEmpty())
        if (const std::optional<QString> &user = Cached(files.User, id, QDir(files.UserFolder).filePath(name)))
            return *user;
    // This has to precede the first look under ":/strings/", because a miss there would be cached
    // and the packed template would stay unfound.
    InitStringTemplateResources();
    if (const std::optional<QString> &packed = Cached(files.Packed, id, QStringLiteral(":/strings/") + name))
        return *packed;
    const auto it = Table().find(id);
    return it == Table().end() ? QString() : QString::fromUtf8(it->second);
}
