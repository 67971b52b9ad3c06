// The entries the installer calls, and the silent installation from
// "Options.ini".

#include "InstallerPlugin.h"
#include "InstallerPage.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <optional>

// C linkage keeps the entry names unmangled, and default visibility exports them even when the
// library is built with hidden symbols.
#define KV_INSTALLER_EXPORT extern "C" __attribute__((visibility("default")))

// Five pointers of 8 bytes stand before GetVariable, hence 40. A build with 4-byte pointers stops
// here.
static_assert(offsetof(KvInstallerRecord, GetVariable) == 40 && offsetof(KvInstallerRecord, SetVariable) == 48,
              "the installer calls through these offsets");

namespace {

// Lives from one entry call to the next, so Page still holds the last choice and result when
// EntryPoint10 runs again. The record is not owned.
struct PluginState {
    KvInstallerRecord *Record = nullptr;
    int32_t Language = 0;
    InstallerPageState Page;
};

PluginState &State()
{
    static PluginState state;
    return state;
}

constexpr int FolderBuffer = 260;
constexpr int CaptionBuffer = 256;

// No record, no function and a null value all read as an empty text.
QString Variable(const char *name)
{
    const KvInstallerRecord *record = State().Record;
    if (!record || !record->GetVariable)
        return {};
    const char *value = record->GetVariable(name);
    return value ? QString::fromUtf8(value) : QString();
}

// The UTF-8 bytes are a temporary, so the pointer handed over is valid only during the call.
void SetVariable(const char *name, const QString &value)
{
    const KvInstallerRecord *record = State().Record;
    if (record && record->SetVariable)
        record->SetVariable(name, value.toUtf8().constData());
}

void SetVariables()
{
    const InstallerPageState &page = State().Page;
    SetVariable("<AppData>", page.DatabaseFolder);
    // For the user's own folder "<UniqueDir>" is not written at all, so it keeps the value it had.
    // Any other number counts, also one from "Options.ini" that no button stands for.
    if (page.DatabaseChoice != 0)
        SetVariable("<UniqueDir>", page.DatabaseFolder);
    SetVariable("<UserProfile>", page.SamplesFolder);
}

// An INI file read as the installer's system reads one: sections and keys
// without regard to case, the first of each that matches, values trimmed
// and out of one pair of quotes, ";" lines as comments.
class ProfileFile {
public:
    explicit ProfileFile(const QString &fileName)
    {
        QFile file(fileName);
        // A file that does not open leaves no lines, and every lookup then gives its fallback.
        if (file.open(QIODevice::ReadOnly))
            m_lines = file.readAll().split('\n');
    }

    std::optional<QByteArray> Value(const QByteArray &section, const QByteArray &key) const
    {
        bool inside = false;
        for (QByteArray line : m_lines) {
            // This also removes the carriage return of a line that ends in CR LF.
            line = line.trimmed();
            if (line.startsWith('[')) {
                const qsizetype end = line.indexOf(']');
                // Without a closing bracket the rest of the line is the name: "[Abc" reads as
                // "Abc".
                const QByteArray name = line.mid(1, end < 0 ? -1 : end - 1).trimmed();
                // The next header ends the search, even if a later section has the same name and
                // holds the key.
                if (inside)
                    return std::nullopt;
                inside = name.compare(section, Qt::CaseInsensitive) == 0;
                continue;
            }
            if (!inside || line.startsWith(';'))
                continue;
            const qsizetype equals = line.indexOf('=');
            if (equals < 0 || line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) != 0)
                continue;
            QByteArray value = line.mid(equals + 1).trimmed();
            // The length check keeps a lone quote from being taken as its own partner. Unequal
            // quotes stay in the value.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.mid(1, value.size() - 2);
            return value;
        }
        return std::nullopt;
    }

    // The number at the start of the value; a value that is no number or is
    // below zero gives 0.
    int32_t Integer(const QByteArray &section, const QByteArray &key, int32_t fallback) const
    {
        const std::optional<QByteArray> value = Value(section, key);
        if (!value)
            return fallback;
        // The fallback is for a missing key only. "12abc" gives 12, while "-3" and an empty value
        // stop at once and give 0.
        qint64 number = 0;
        for (char c : *value) {
            if (c < '0' || c > '9')
                break;
            // Limiting after each digit keeps the next multiplication by ten within 64 bits,
            // however long the number is.
            number = std::min<qint64>(number * 10 + (c - '0'), INT32_MAX);
        }
        return int32_t(number);
    }

    // A key that is present but empty counts as found and gives an empty text, not the fallback.
    QString Text(const QByteArray &section, const QByteArray &key, const QString &fallback) const
    {
        const std::optional<QByteArray> value = Value(section, key);
        return CutToBuffer(value ? QString::fromUtf8(*value) : fallback, FolderBuffer);
    }

private:
    QList<QByteArray> m_lines;
};

void RunSilently()
{
    InstallerPageState &page = State().Page;
    const QString installDir = Variable("<InstallDir>");
    // The defaults come first, so that the return below, for an install path without a slash,
    // still leaves a full answer.
    page.Result = 1;
    page.DatabaseChoice = 0;
    page.DatabaseFolder = CutToBuffer(UserDataRoot(), FolderBuffer);
    page.SamplesFolder = CutToBuffer(UserDocumentsRoot(), FolderBuffer);
    const qsizetype slash = installDir.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return;
    const QByteArray section = installDir.mid(slash + 1).toUtf8();
    const ProfileFile options(Variable("<SetupDir>") + QStringLiteral("/Options.ini"));
    // The types are read before the folders because they decide the fallback: DBDirType=1 alone
    // gives the common folder, and with DBDir=/srv/db the folder is /srv/db while the choice stays
    // 1.
    page.DatabaseChoice = options.Integer(section, "DBDirType", 0);
    if (page.DatabaseChoice == 1)
        page.DatabaseFolder = CutToBuffer(CommonDataRoot(), FolderBuffer);
    if (options.Integer(section, "DocDirType", 0) == 1)
        page.SamplesFolder = CutToBuffer(CommonDocumentsRoot(), FolderBuffer);
    page.DatabaseFolder = options.Text(section, "DBDir", page.DatabaseFolder);
    page.SamplesFolder = options.Text(section, "DocDir", page.SamplesFolder);
}

} // namespace

KV_INSTALLER_EXPORT int32_t AdvancedEntry(KvInstallerRecord *record)
{
    // A null record is accepted; the page then shows no picture and no variable is read or set.
    State().Record = record;
    return 1;
}

KV_INSTALLER_EXPORT int32_t EntryPoint1_5(int32_t, int32_t language)
{
    State().Language = language;
    return 1;
}

KV_INSTALLER_EXPORT int32_t EntryPoint10(void *window)
{
    PluginState &state = State();
    if (!window) {
        RunSilently();
    } else {
        auto *parent = static_cast<QWidget *>(window);
        // Must be set before the page is built, as its constructor takes the window title from the
        // state.
        state.Page.Caption = CutToBuffer(parent->windowTitle(), CaptionBuffer);
        const auto *picture = state.Record ? static_cast<const QImage *>(state.Record->Bitmap) : nullptr;
        InstallerPage page(state.Page, state.Language, picture, parent);
        page.exec();
    }
    // Runs after every ending, Back included, and after a silent run too.
    SetVariables();
    return state.Page.Result;
}
