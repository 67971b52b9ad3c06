/*
 * Answers boxes in place of a user while a request runs, and adds database damage to what was
 * collected. The collecting service registers itself when built and puts its predecessor back when
 * destroyed, so nested ones must end in reverse order. The notices compare each database's
 * identity and read counter before and after the request; the same database with a different
 * counter was read.
 */
#include "AutomationPrompts.h"

#include "core/DebugFlags.h"
#include "core/ProgramState.h"
#include "storage/DataModuleForm.h"
#include "storage/DeviceDBStore.h"

#include <algorithm>

CollectingPromptService::CollectingPromptService(QString category)
    : m_category(std::move(category)), m_previous(SetPromptService(this))
{
}

CollectingPromptService::~CollectingPromptService()
{
    SetPromptService(m_previous);
}

// The low four bits hold the button style and the mask drops the icon: MB_ICONEXCLAMATION | MB_OK
// gives IDOK, while a Yes/No/Cancel box falls to the default, IDCANCEL.
int CollectingPromptService::UnattendedAnswer(int flags)
{
    switch (flags & 0x0F) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDCANCEL;
    }
}

int CollectingPromptService::MessageBox(QObject *, const QString &text, int flags, const QString &caption)
{
    if (m_tally.Add(QString(), text, text) >= 0)
        Messages << text;
    const int answer = UnattendedAnswer(flags);
    WriteDebugLog(QStringLiteral("Message (answered %1): ").arg(answer) +
                      (caption.isEmpty() ? QString() : caption + QStringLiteral(": ")) + text,
                  m_category);
    return answer;
}

void CollectingPromptService::Clear()
{
    Messages.clear();
    m_tally.Clear();
}

namespace {

// Owner keeps the database open as long as Notices may be read, and its void type lets three
// different database classes share one array.
struct OpenDatabase {
    std::shared_ptr<const void> Owner;
    quint64 Reads = 0;
    const QStringList *Notices = nullptr;
};

template <class Database>
OpenDatabase Of(const std::shared_ptr<Database> &database)
{
    if (!database)
        return {};
    return {database, database->RecordReads(), &database->DamageNotices()};
}

// The order is the index into m_open and m_reads, so it must be the same in Start and
// TellWhatWasRead.
std::array<OpenDatabase, 3> OpenDatabases()
{
    const ProgramState &program = Program();
    return {Of(program.MaterialDatabase), Of(program.PanelDatabase), Of(program.DeviceDatabase)};
}

} // namespace

void DatabaseDamageNotices::Start()
{
    const std::array<OpenDatabase, Databases> open = OpenDatabases();
    for (std::size_t i = 0; i < Databases; ++i) {
        m_open[i] = open[i].Owner.get();
        m_reads[i] = open[i].Reads;
    }
}

void DatabaseDamageNotices::TellWhatWasRead()
{
    // Entries of closed databases go first; a later opening is a new owner and is told again.
    std::erase_if(m_told, [](const std::weak_ptr<const void> &told) { return told.expired(); });
    for (std::size_t i = 0; const OpenDatabase &database : OpenDatabases()) {
        // A database opened meanwhile told its opening in the request's
        // prompts already.
        const bool read = database.Owner && database.Owner.get() == m_open[i] && database.Reads != m_reads[i];
        // Advanced before either continue, or the next database would be compared with the wrong
        // saved values.
        ++i;
        if (!read || database.Notices->isEmpty())
            continue;
        // When neither orders before the other, both share one owner; this compares them without
        // locking the weak pointer.
        const bool told = std::any_of(m_told.begin(), m_told.end(), [&](const std::weak_ptr<const void> &t) {
            return !t.owner_before(database.Owner) && !database.Owner.owner_before(t);
        });
        if (told)
            continue;
        m_told.push_back(database.Owner);
        for (const QString &text : *database.Notices)
            ShowMessageBox(nullptr, text, MB_ICONEXCLAMATION | MB_OK, QString());
    }
}
