#include "DataModuleForm.h"
#include "RecordCheck.h"

#include "ContainerFileIO.h"
#include "ContainerHooks.h"

#include "core/DBItem.h"
#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/RecordView.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "platform/CodePage.h"
#include "platform/OpenedFolder.h"
#include "platform/SafeFile.h"
#include "core/ProgramState.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SessionText(const char *key)
{
    return Languages().GetLanguageText(QString::fromLatin1(key));
}

QString ErrorText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

qint32 TopLevel(qint32 group)
{
    return group == NoID ? 0 : group;
}

// The whole content of a stream, whatever its position.
QByteArray StreamContent(TStream &stream)
{
    if (auto *memory = dynamic_cast<TMemoryStream *>(&stream))
        return memory->Data();
    const qint64 pos = stream.Position();
    QByteArray bytes(stream.Size(), Qt::Uninitialized);
    stream.Seek(0);
    stream.ReadBuffer(bytes.data(), bytes.size());
    stream.Seek(pos);
    return bytes;
}

enum class LockResult { Taken, HeldElsewhere, Unavailable };

// The name of a file in its folder.
QString EntryName(const QString &fileName)
{
    return QFileInfo(fileName).fileName();
}

// A lock file beside the container tells a second instance that the file is
// in use. A lock left by a process that no longer runs is taken over. The
// lock names its file through the folder, which must outlive it.
LockResult TryLock(const OpenedFolder &folder, const QString &name, std::unique_ptr<QLockFile> &lock)
{
    auto candidate = std::make_unique<QLockFile>(folder.EntryPath(name + QStringLiteral(".lock")));
    candidate->setStaleLockTime(0); // stale only when its process is gone
    if (candidate->tryLock(0)) {
        lock = std::move(candidate);
        return LockResult::Taken;
    }
    return candidate->error() == QLockFile::LockFailedError ? LockResult::HeldElsewhere : LockResult::Unavailable;
}

// The place this program may not write that keeps the container from being
// saved: the file itself, its folder (the working copy, the lock and the
// backup go there, and a save's new file), or the folder of a link's target
// (where a save through the link writes). Empty when every one may be
// written. The file and its folder are asked about in the opened folder.
QString UnwritablePlace(const OpenedFolder &opened, const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!IsWritablePlace(fileName, opened.EntryPath(info.fileName())))
        return fileName;
    const QString folder = info.absolutePath();
    if (!IsWritablePlace(folder, opened.EntryPath(QString())))
        return folder;
    if (opened.IsLink(info.fileName())) {
        const QString target = QFileInfo(opened.EntryPath(info.fileName())).canonicalFilePath();
        const QString targetFolder = target.isEmpty() ? QString() : QFileInfo(target).absolutePath();
        if (!targetFolder.isEmpty() && targetFolder != folder && !IsWritablePlace(targetFolder))
            return targetFolder;
    }
    return QString();
}

bool SameFile(const QString &a, const QString &b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// The live entries of an image's current table with their bytes, in table
// order; false when the table cannot be read whole.
bool CurrentState(const QByteArray &image, std::vector<TProjektDBTableItem> &live)
{
    if (image.size() < ContainerHeaderSize)
        return false;
    TableReadProblem problem;
    std::vector<TProjektDBTableItem> table = ReadTable(image, PeekInt32(image, ContainerMagicSize), problem);
    if (problem.Damaged)
        return false;
    live.clear();
    for (TProjektDBTableItem &e : table) {
        if (!e.IsDeleted())
            live.push_back(std::move(e));
    }
    return true;
}

// True when two images hold the same entries with the same bytes, however
// their journals differ.
bool SameState(const QByteArray &a, const std::vector<TProjektDBTableItem> &ta, const QByteArray &b,
               const std::vector<TProjektDBTableItem> &tb)
{
    if (ta.size() != tb.size())
        return false;
    for (size_t i = 0; i < ta.size(); ++i) {
        const TProjektDBTableItem &x = ta[i];
        const TProjektDBTableItem &y = tb[i];
        if (CompareKeys(x, y) != 0 || x.ID != y.ID || std::max(x.Length, 0) != std::max(y.Length, 0))
            return false;
        if (x.Length > 0 && std::memcmp(a.constData() + x.Offset, b.constData() + y.Offset, size_t(x.Length)) != 0)
            return false;
    }
    return true;
}

void RemoveWorkingCopy(const OpenedFolder &folder, const QString &name)
{
    folder.Remove(name);
    folder.Remove(name + QStringLiteral(".bak"));
}

// Removes, unless dismissed, the regular file a creation wrote under a name
// that was free when it began. A link or anything else there is not the
// creation's.
class FailedCreation {
public:
    FailedCreation(const OpenedFolder *folder, QString name) : m_folder(folder), m_name(std::move(name)) {}
    ~FailedCreation()
    {
        struct stat st {};
        if (m_folder && m_folder->Stat(m_name, st) && S_ISREG(st.st_mode))
            m_folder->Remove(m_name);
    }
    FailedCreation(const FailedCreation &) = delete;
    FailedCreation &operator=(const FailedCreation &) = delete;
    void Dismiss() { m_folder = nullptr; }

private:
    const OpenedFolder *m_folder;
    QString m_name;
};

struct HandedFolderSlot {
    std::shared_ptr<const OpenedFolder> Folder;
};

HandedFolderSlot &HandedFolder()
{
    static HandedFolderSlot slot;
    return slot;
}

} // namespace

QString SplitFirstPathPart(QString &path, QChar separator)
{
    const qsizetype at = path.indexOf(separator);
    if (at < 0) {
        QString part = path;
        path.clear();
        return part;
    }
    QString part = path.left(at);
    path.remove(0, at + 1);
    return part;
}

// ---------------------------------------------------------------------------
// Opening and closing

ScopedContainerFolder::ScopedContainerFolder(std::shared_ptr<const OpenedFolder> folder)
    : m_previous(std::move(HandedFolder().Folder))
{
    HandedFolder().Folder = std::move(folder);
}

ScopedContainerFolder::~ScopedContainerFolder()
{
    HandedFolder().Folder = std::move(m_previous);
}

std::shared_ptr<const OpenedFolder> HandedContainerFolder(const QString &fileName)
{
    const std::shared_ptr<const OpenedFolder> &folder = HandedFolder().Folder;
    return folder && folder->Path() == QFileInfo(fileName).absolutePath() ? folder : nullptr;
}

TDataModuleForm::TDataModuleForm(const QString &folder, const QString &fileName, bool create, qint16 kind)
    : m_fileName(folder + fileName), m_kind(kind)
{
    if (ContainerMagic(kind).isEmpty())
        throw Exception(ErrorText("IDS_PROJEKTTYPEERROR"));
    Open(create);
}

namespace {

struct EndedSessionState {
    EndedSessionChoice Current = EndedSessionChoice::Ask;
    EndedSessionOutcome Last;
};

EndedSessionState &EndedSessionChoices()
{
    return Program().Slot<EndedSessionState>();
}

} // namespace

ScopedEndedSessionChoice::ScopedEndedSessionChoice(EndedSessionChoice choice)
    : m_previous(EndedSessionChoices().Current)
{
    EndedSessionChoices().Current = choice;
}

ScopedEndedSessionChoice::~ScopedEndedSessionChoice()
{
    EndedSessionChoices().Current = m_previous;
}

const EndedSessionOutcome &LastEndedSessionOutcome()
{
    return EndedSessionChoices().Last;
}

void TDataModuleForm::Open(bool create)
{
    m_onceMarks.clear();
    EndedSessionChoices().Last = EndedSessionOutcome();
    ForgetUnreadDataNotices();
    // The folder is opened once: the file, its lock, working copy and backup
    // all go into this folder, whatever its name leads to later. One the
    // caller opened and checked for the file is taken as it is.
    const QString own = EntryName(m_fileName);
    const QString folderPath = QFileInfo(m_fileName).absolutePath();
    if (std::shared_ptr<const OpenedFolder> handed = HandedContainerFolder(m_fileName)) {
        m_folder = std::move(handed);
    } else {
        const OpenedFolder::Opening opening = OpenedFolder::Open(folderPath, OpenedFolder::Links::Any);
        if (!opening.Folder)
            throw Exception(ErrorText(create ? "IDS_FILECREATEERROR" : "IDS_FILEOPENERROR") + m_fileName +
                            QStringLiteral(": ") + opening.Reason);
        m_folder = opening.Folder;
    }
    m_workingFolder = m_folder;
    m_lockFolder = m_folder;
    m_throughLink = m_folder->IsLink(own);
    const LockResult lock = TryLock(*m_folder, own, m_lock);
    const bool heldElsewhere = lock == LockResult::HeldElsewhere;
    // A creation under a free name that fails leaves nothing behind, so that
    // the next one of the name works: the file it wrote goes again (the lock
    // goes with the container, a working copy not made removes itself).
    FailedCreation failed(create && !heldElsewhere && !m_folder->Exists(own) ? m_folder.get() : nullptr, own);
    // Never create over a file that another instance has open.
    if (create && !heldElsewhere)
        CreateNewFile();

    // A name that is no regular file is refused at once, and a file is read
    // only up to the cap.
    QByteArray bytes;
    if (QString reason; !ReadRegularFile(m_folder->EntryPath(own), bytes, &reason))
        throw Exception(ErrorText("IDS_FILEOPENERROR") + m_fileName + QStringLiteral(": ") + reason);

    // A file or folder this program may not write opens read-only, with no
    // working copy (there is no change to keep) and without holding the
    // file's lock: another instance that may write it is not held up.
    const QString unwritable = create ? QString() : UnwritablePlace(*m_folder, m_fileName);
    if (!unwritable.isEmpty())
        m_lock.reset();

    // Only the instance that holds the file can tell the working copies of
    // ended sessions: any other one running has opened it read-only, and
    // its working copy is locked. Where nothing may be written they stay
    // as they are.
    QString workingCopy;
    if (!create && lock == LockResult::Taken && unwritable.isEmpty() && HasContainerMagic(bytes, m_kind))
        workingCopy = TakeOverEndedSession(bytes);
    const bool recovered = !workingCopy.isEmpty();
    // The working copy made here is written on through the descriptor it
    // was made by: nothing renamed over its name is ever written.
    int made = -1;
    if (!recovered && unwritable.isEmpty()) {
        const QString name = FirstFreeFileName(*m_folder, own + QStringLiteral(".tmp"));
        workingCopy = m_fileName + name.mid(own.size());
        QString why;
        made = CreateFileWith(*m_folder, name, bytes, &why);
        if (made < 0)
            throw Exception(ErrorText("IDS_FILECREATEERROR") + workingCopy + QStringLiteral(": ") + why);
    }
    m_workingCopy = workingCopy;
    m_image = std::move(bytes);
    m_checksums.Forget();
    m_workingCopySynced = m_image.size();
    if (!m_workingCopy.isEmpty()) {
        QString why;
        if (!OpenJournal(&why, made))
            qWarning().noquote() << "working copy" << m_workingCopy << ":" << why;
    }

    if (heldElsewhere) {
        const QString text = ErrorText("IDS_CONTAINERLOCKED") + m_fileName;
        SetReadOnly(ReadOnlyReason::Locked, text);
        ShowMessageBox(nullptr, text, MB_ICONEXCLAMATION, QString());
    }
    if (!unwritable.isEmpty()) {
        QString text = ErrorText("IDS_CONTAINERNOTWRITABLE") + m_fileName;
        if (unwritable != m_fileName)
            text += QLatin1Char('\n') + ErrorText("IDS_FOLDERNOTWRITABLE") + unwritable;
        SetReadOnly(ReadOnlyReason::NotWritable, text);
        ShowMessageBox(nullptr, text, MB_ICONEXCLAMATION, QString());
    }

    if (!HasContainerMagic(m_image, m_kind)) {
        ShowMessageBox(nullptr, ErrorText("IDS_PROJEKTTYPEERROR"), MB_ICONEXCLAMATION, QString());
        // Nothing of a foreign file may be written over it.
        SetReadOnly(ReadOnlyReason::WrongKind, QString());
        m_table.clear();
        m_nextID = 1;
        m_changed = false;
        failed.Dismiss();
        return;
    }

    const qint32 offset = m_image.size() >= ContainerHeaderSize ? PeekInt32(m_image, ContainerMagicSize) : -1;
    ReadTableAt(offset, true);
    m_session.TableOffset = offset;
    if (!m_readOnly || m_readOnlyReason != ReadOnlyReason::Damaged) {
        CheckTable(offset);
        // A project's records are checked by the opening of the project,
        // the databases' here, as whole as a project's: a damaged record is
        // told now, not first when an item reads it.
        if (m_kind != ContainerKind::Project)
            CheckAndMarkContainerRecords(*this);
    } else if (m_table.empty() && offset != ContainerHeaderSize && m_image.size() > ContainerHeaderSize
               && m_image.at(ContainerHeaderSize) == TableBlockMarker) {
        // The header's offset leads nowhere; a saved file holds its table
        // right after the header, and what it lists is shown, read-only.
        TableReadProblem problem;
        std::vector<TProjektDBTableItem> table = ReadTable(m_image, ContainerHeaderSize, problem);
        if (!problem.Damaged && CheckTableWhole(m_image, ContainerHeaderSize, table, KindsOfTable()).isEmpty()) {
            m_table = std::move(table);
            m_tableDamage += QStringLiteral("\nthe table after the header was read instead");
            qWarning().noquote() << m_fileName << ":" << "the table after the header was read instead";
        }
    }

    m_nextID = 1;
    for (const TProjektDBTableItem &e : m_table)
        m_nextID = std::max(m_nextID, e.ID + 1);
    // What was taken over from an ended session is not in the file yet.
    m_changed = recovered;
    failed.Dismiss();
}

QString EndedSessionDate(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString EndedSessionCopyLine(const EndedSessionCopy &copy, const QDateTime &fileModified)
{
    QString line = copy.Name + QStringLiteral(" (") + EndedSessionDate(copy.Modified) + QLatin1Char(')');
    if (copy.OlderThanFile)
        line += QLatin1Char(' ') + SafeFormat(ErrorText("IDS_WORKINGCOPYOLDERTHANFILE"), {EndedSessionDate(fileModified)});
    return line;
}

QStringList EndedSessionCopyNotes(const EndedSessionOutcome &met)
{
    QStringList notes;
    for (const EndedSessionCopy &copy : met.Copies) {
        const char *key = nullptr;
        switch (copy.Done) {
        case EndedSessionCopy::Fate::Kept: key = "IDS_SERVERWORKINGCOPYKEPT"; break;
        case EndedSessionCopy::Fate::Discarded: key = "IDS_SERVERWORKINGCOPYDISCARDED"; break;
        case EndedSessionCopy::Fate::NothingNew: key = "IDS_SERVERWORKINGCOPYNOTHINGNEW"; break;
        case EndedSessionCopy::Fate::Recovered: break;
        }
        if (key)
            notes << Languages().TextOrKey(QString::fromLatin1(key)) + EndedSessionCopyLine(copy, met.FileModified);
    }
    return notes;
}

namespace {

// True when the working copy goes on from the file as it stands: a copy
// starts as the file's bytes and only grows at its end, rewriting no more
// than the header's table offset, until a save puts the saved file's bytes
// in its place.
bool GoesOnFromFile(const QByteArray &copy, const QByteArray &file)
{
    if (file.size() < ContainerHeaderSize || copy.size() < file.size())
        return false;
    return std::memcmp(copy.constData(), file.constData(), ContainerMagicSize) == 0
           && std::memcmp(copy.constData() + ContainerHeaderSize, file.constData() + ContainerHeaderSize,
                          size_t(file.size() - ContainerHeaderSize))
                  == 0;
}

// The name after the container's own name of a temporary that a replacement
// writes beside its target ("<name>.XXXXXX" or "<name>.tmpN.XXXXXX", six
// letters); target gets the replacement's target after the container's
// name ("" or ".tmpN").
bool IsReplacementTemporary(QStringView rest, QString &target)
{
    if (rest.size() < 7 || rest.at(rest.size() - 7) != QLatin1Char('.'))
        return false;
    for (const QChar c : rest.right(6))
        if (!(c >= QLatin1Char('A') && c <= QLatin1Char('Z')) && !(c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            return false;
    const QStringView head = rest.left(rest.size() - 7);
    if (!head.isEmpty()) {
        if (!head.startsWith(QLatin1String(".tmp")))
            return false;
        const QStringView number = head.mid(4);
        if (!std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); }))
            return false;
    }
    target = head.toString();
    return true;
}

// The first bytes of a container of the kind that a write cut off before
// its table: its magic (or the start of it), and no table that reads.
bool IsCutOffImage(const QByteArray &bytes, qint16 kind)
{
    const QByteArray magic = ContainerMagic(kind);
    const bool startsRight = bytes.size() < magic.size() ? magic.startsWith(bytes) : bytes.startsWith(magic);
    std::vector<TProjektDBTableItem> unused;
    return startsRight && !CurrentState(bytes, unused);
}

QByteArray EndedSessionFileBytes(const QString &name, bool *ok)
{
    QFile f(name);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? f.readAll() : QByteArray();
}

} // namespace

QString TDataModuleForm::TakeOverEndedSession(QByteArray &bytes)
{
    const QString own = EntryName(m_fileName);
    const OpenedFolder &folder = *m_folder;
    EndedSessionOutcome &outcome = EndedSessionChoices().Last;
    outcome.FileModified = QFileInfo(folder.EntryPath(own)).lastModified();
    std::vector<TProjektDBTableItem> fileState;
    const bool fileReadable = CurrentState(bytes, fileState);
    struct Ended {
        QString Name;
        QByteArray Bytes;
        std::vector<TProjektDBTableItem> State;
        QDateTime Modified;
        bool Older = false;
    };
    std::vector<Ended> withChanges;
    std::vector<Ended> nothingNew;
    QStringList temporaries;
    const QStringList names =
        QDir(folder.EntryPath(QString())).entryList({own + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QString &entry : names) {
        const QStringView rest = QStringView(entry).mid(own.size());
        if (QString target; IsReplacementTemporary(rest, target)) {
            temporaries << entry;
            continue;
        }
        if (!rest.startsWith(QLatin1String(".tmp")))
            continue;
        const QStringView number = rest.mid(4);
        if (!std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); }))
            continue;
        const QString name = m_fileName + rest.toString();
        const QString path = folder.EntryPath(entry);
        if (!IsWorkingCopyAbandoned(path))
            continue; // a running instance's
        bool read = false;
        QByteArray b = EndedSessionFileBytes(path, &read);
        if (!read)
            continue;
        const QDateTime modified = QFileInfo(path).lastModified();
        std::vector<TProjektDBTableItem> state;
        if (!HasContainerMagic(b, m_kind) || !CurrentState(b, state)) {
            // An opening that ended while it copied the file leaves a part
            // of the file; anything else that is not a readable container of
            // this kind is left as it is.
            if (bytes.startsWith(b)) {
                qInfo().noquote() << "removed the cut-off working copy of an ended session:" << name;
                RemoveWorkingCopy(folder, entry);
                nothingNew.push_back({name, QByteArray(), {}, modified, false});
            }
            continue;
        }
        if (fileReadable && SameState(b, state, bytes, fileState)) {
            qInfo().noquote() << "removed the working copy of an ended session with nothing new:" << name;
            RemoveWorkingCopy(folder, entry);
            nothingNew.push_back({name, std::move(b), std::move(state), modified, false});
            continue;
        }
        // The saved file was written after the copy's last change and holds
        // another state than the one the copy went on from.
        const bool older = !GoesOnFromFile(b, bytes) && outcome.FileModified >= modified;
        withChanges.push_back({name, std::move(b), std::move(state), modified, older});
    }

    // A replacement cut off by the program's end leaves its temporary beside
    // the target. It is removed when it holds nothing that the file or a
    // working copy lacks: the first bytes of an image, or a whole image of a
    // state one of them holds. The temporary of a running instance's working
    // copy is left alone.
    for (const QString &entry : temporaries) {
        QString target;
        IsReplacementTemporary(QStringView(entry).mid(own.size()), target);
        const QString copy = own + target;
        if (!target.isEmpty() && folder.Exists(copy) && !IsWorkingCopyAbandoned(folder.EntryPath(copy)))
            continue;
        const QString name = m_fileName + entry.mid(own.size());
        bool read = false;
        const QByteArray b = EndedSessionFileBytes(folder.EntryPath(entry), &read);
        if (!read)
            continue;
        bool held = IsCutOffImage(b, m_kind);
        std::vector<TProjektDBTableItem> state;
        if (!held && HasContainerMagic(b, m_kind) && CurrentState(b, state)) {
            held = fileReadable && SameState(b, state, bytes, fileState);
            for (const std::vector<Ended> *list : {&withChanges, &nothingNew})
                for (const Ended &e : *list)
                    held = held || (!e.Bytes.isEmpty() && SameState(b, state, e.Bytes, e.State));
        }
        if (!held)
            continue;
        qInfo().noquote() << "removed the temporary of a replacement that ended unfinished:" << name;
        if (folder.Remove(entry))
            outcome.RemovedTemporaries << name;
    }

    const auto byDate = [](const Ended &a, const Ended &b) { return a.Modified > b.Modified; };
    std::sort(withChanges.begin(), withChanges.end(), byDate);
    std::sort(nothingNew.begin(), nothingNew.end(), byDate);
    for (const Ended &e : withChanges)
        outcome.Copies.push_back({e.Name, e.Modified, e.Older, EndedSessionCopy::Fate::Kept});
    for (const Ended &e : nothingNew)
        outcome.Copies.push_back({e.Name, e.Modified, false, EndedSessionCopy::Fate::NothingNew});
    if (withChanges.empty())
        return QString();

    // Every copy with changes is listed, newest first; only the newest is
    // offered to go on from, and only when the saved file is not newer.
    // Older copies are never removed unasked.
    Ended &newest = withChanges.front();
    outcome.WorkingCopy = newest.Name;
    QString list;
    for (size_t i = 0; i < withChanges.size(); ++i)
        list += QLatin1Char('\n') + EndedSessionCopyLine(outcome.Copies[i], outcome.FileModified);
    const EndedSessionChoice choice = EndedSessionChoices().Current;
    int answer = IDCANCEL;
    if (choice == EndedSessionChoice::Recover) {
        // Where a request said what to do, nobody is asked; a state older
        // than the saved work is never put over it, and nothing opens.
        if (newest.Older)
            throw Exception(SafeFormat(ErrorText("IDS_RECOVEROLDERREFUSED"),
                                       {newest.Name, EndedSessionDate(newest.Modified),
                                        EndedSessionDate(outcome.FileModified)}));
        answer = IDYES;
    } else if (choice == EndedSessionChoice::Discard) {
        answer = IDNO;
    } else if (choice == EndedSessionChoice::Keep) {
        answer = IDCANCEL;
    } else if (!newest.Older) {
        answer = ShowMessageBox(nullptr, ErrorText("IDS_RECOVERWORKINGCOPY") + list, MB_YESNOCANCEL | MB_ICONQUESTION,
                                QString());
    } else {
        // Nothing to go on from: the user may let them go or keep them.
        const int remove = ShowMessageBox(
            nullptr, SafeFormat(ErrorText("IDS_WORKINGCOPIESOLDER"), {EndedSessionDate(outcome.FileModified)}) + list,
            MB_YESNO | MB_ICONQUESTION, QString());
        answer = remove == IDYES ? IDNO : IDCANCEL;
    }
    if (answer == IDYES) {
        outcome.Done = EndedSessionChoice::Recover;
        outcome.Copies.front().Done = EndedSessionCopy::Fate::Recovered;
        bytes = std::move(newest.Bytes);
        return newest.Name; // it goes on as this session's working copy
    }
    if (answer == IDNO) {
        outcome.Done = EndedSessionChoice::Discard;
        for (size_t i = 0; i < withChanges.size(); ++i) {
            qInfo().noquote() << "removed the working copy of an ended session, as asked:" << withChanges[i].Name;
            RemoveWorkingCopy(folder, own + withChanges[i].Name.mid(m_fileName.size()));
            outcome.Copies[i].Done = EndedSessionCopy::Fate::Discarded;
        }
    } else {
        // Otherwise (nobody to answer) they stay for a later opening.
        outcome.Done = EndedSessionChoice::Keep;
    }
    return QString();
}

void TDataModuleForm::CreateNewFile()
{
    // A file that cannot be written fails the creation. The file replaced
    // first (one that was there) keeps its backup; the creation's own first
    // image needs none.
    ReplaceRules rules = FileRules();
    auto writeFile = [this, &rules] {
        QString error;
        if (!ReplaceFileContents(*m_folder, EntryName(m_fileName), m_image, rules, &error))
            throw Exception(ErrorText("IDS_FILECREATEERROR") + m_fileName + QStringLiteral(": ") + error);
        rules.BackupName.clear();
    };
    m_changed = true;
    std::vector<TProjektDBTableItem> table;
    QByteArray image = BuildCompactImage(m_kind, m_image, m_table, table, true);
    AdoptCompact(std::move(image), std::move(table));
    writeFile();
    if (m_kind != ContainerKind::Project)
        return;
    try {
        const ProjectRecordWriters &writers = CurrentProjectRecordWriters();
        PutEntry(TProjektDBTableItem{'A', ItemCode::ProjektData, 0, CurrentVersionText(), 0, 0, 0});
        if (writers.StoreNewProjektData)
            writers.StoreNewProjektData(*this);
        PutEntry(TProjektDBTableItem{'A', 1, 0, QString(), 0, 0, 0});
        if (writers.StoreNewProjektOptions)
            writers.StoreNewProjektOptions(*this);
    } catch (const Exception &e) {
        // The file stands as an empty project; say why its records are missing.
        ShowMessageBox(nullptr, e.Message(), MB_ICONEXCLAMATION, QString());
    }
    m_changed = true;
    image = BuildCompactImage(m_kind, m_image, m_table, table, true);
    AdoptCompact(std::move(image), std::move(table));
    writeFile();
}

TDataModuleForm::~TDataModuleForm()
{
    bool saved = true;
    if (IsModified() && !m_readOnly) {
        try {
            saved = Save(false);
        } catch (const Exception &e) {
            ShowMessageBox(nullptr, e.Message(), MB_ICONSTOP, QString());
            saved = false;
        } catch (...) {
            saved = false;
        }
    }
    if (!m_workingCopy.isEmpty()) {
        if (!saved) {
            // The working copy is now the only place that holds the changes.
            ShowMessageBox(nullptr, ErrorText("IDS_WORKINGCOPYKEPT") + m_workingCopy, MB_ICONSTOP, QString());
        } else {
            if (m_journal)
                m_journal->Close();
            const QString working = EntryName(m_workingCopy);
            if (m_workingFolder->Exists(working))
                DeleteFileWaiting(*m_workingFolder, working);
            const QString backup = working + QStringLiteral(".bak");
            if (m_workingFolder->Exists(backup))
                DeleteFileWaiting(*m_workingFolder, backup);
        }
    }
}

void TDataModuleForm::SetReadOnly(ReadOnlyReason reason, const QString &detail)
{
    if (!m_readOnly) {
        m_readOnly = true;
        m_readOnlyReason = reason;
    }
    if (reason == ReadOnlyReason::Damaged && m_damageReason.isEmpty())
        m_damageReason = detail;
    else if (reason != ReadOnlyReason::Damaged && m_readOnlyText.isEmpty())
        m_readOnlyText = detail;
    if (!detail.isEmpty())
        qWarning().noquote() << m_fileName << ":" << detail;
}

namespace {

QString DamageKey(qint16 type, qint32 group, const QString &name)
{
    return QString::number(type) + QLatin1Char('/') + QString::number(TopLevel(group)) + QLatin1Char('/') + name;
}

} // namespace

void TDataModuleForm::MarkRecordDamaged(qint16 type, qint32 group, const QString &name, const QString &message)
{
    m_damagedRecords[DamageKey(type, group, name)] = message;
    SetReadOnly(ReadOnlyReason::Damaged, message);
}

void TDataModuleForm::MarkUnreadData(const QString &text)
{
    SetReadOnly(ReadOnlyReason::UnreadData, text);
}

QString TDataModuleForm::CurrentRecordDamage() const
{
    const TProjektDBTableItem *e = CurrentEntry();
    if (!e || m_damagedRecords.empty())
        return QString();
    const auto it = m_damagedRecords.find(DamageKey(e->Type, e->GroupID, e->Name));
    return it == m_damagedRecords.end() ? QString() : it->second;
}

void TDataModuleForm::CheckWritable() const
{
    // A damaged file says what was found, so that the user learns why.
    if (m_readOnly)
        throw Exception(ReadOnlyText());
}

QString TDataModuleForm::ReadOnlyText() const
{
    // A damaged file says what was found, so that the user learns why; one
    // read-only for another reason says that reason.
    const QString &why = m_damageReason.isEmpty() ? m_readOnlyText : m_damageReason;
    return ErrorText("IDS_CONTAINERREADONLY") + m_fileName + (why.isEmpty() ? QString() : QLatin1Char('\n') + why);
}

QString TDataModuleForm::GetFileName(bool nameOnly) const
{
    return nameOnly ? QFileInfo(m_fileName).fileName() : m_fileName;
}

void TDataModuleForm::DiscardChanges()
{
    m_changed = false;
    m_undo.clear();
}

// ---------------------------------------------------------------------------
// Saving

bool TDataModuleForm::BuildCompact(QByteArray &image, std::vector<TProjektDBTableItem> &table)
{
    try {
        image = BuildCompactImage(m_kind, m_image, m_table, table, true);
        return true;
    } catch (const Exception &e) {
        ReportSaveFailure(m_fileName, e.Message());
        return false;
    }
}

void TDataModuleForm::AdoptCompact(QByteArray image, std::vector<TProjektDBTableItem> table)
{
    // Keep the current and the remembered position on their entries.
    auto keyAt = [this](qsizetype i) -> const TProjektDBTableItem * {
        return i >= 0 && i < qsizetype(m_table.size()) ? &m_table[size_t(i)] : nullptr;
    };
    const TProjektDBTableItem *current = keyAt(m_current);
    const TProjektDBTableItem *saved = keyAt(m_saved);
    TProjektDBTableItem currentKey = current ? *current : TProjektDBTableItem();
    TProjektDBTableItem savedKey = saved ? *saved : TProjektDBTableItem();
    const bool hadCurrent = current && !current->IsDeleted();
    const bool hadSaved = saved && !saved->IsDeleted();

    m_image = std::move(image);
    m_checksums.Forget();
    m_table = std::move(table);
    m_current = hadCurrent ? FindKey(currentKey.Type, currentKey.GroupID, currentKey.Name) : -1;
    m_saved = hadSaved ? FindKey(savedKey.Type, savedKey.GroupID, savedKey.Name) : -1;
    m_session.TableOffset = ContainerHeaderSize;
    m_changed = false;
    m_undo.clear();
    m_redo.clear();
    if (!NetworkMode())
        m_sessionOpen = false;
    if (!m_workingCopy.isEmpty()) {
        QString error;
        if (ReplaceTarget(m_workingCopy, &error))
            m_workingCopyFailing = false;
        else
            ReportWorkingCopyFailure(error);
    }
}

bool TDataModuleForm::ReplaceTarget(const QString &target, QString *error)
{
    const bool working = target == m_workingCopy;
    // The old working copy is let go; its backup name keeps it.
    if (working && m_journal)
        m_journal->Close();
    ReplaceRules rules = working ? ReplaceRules() : FileRules();
    rules.BackupName = EntryName(target) + QStringLiteral(".bak");
    rules.RefuseLink = working || rules.RefuseLink;
    int written = -1;
    const bool ok = ReplaceFileContents(working ? *m_workingFolder : *m_folder, EntryName(target), m_image, rules,
                                        error, working ? &written : nullptr);
    if (working) {
        m_workingCopySynced = ok && OpenJournal(error, written) ? m_image.size() : -1;
        m_workingCopyHeaderStale = false;
        return m_workingCopySynced >= 0;
    }
    return ok;
}

bool TDataModuleForm::OpenJournal(QString *error, int written)
{
    if (!m_journal)
        m_journal = std::make_unique<JournalFile>();
    if (written >= 0) {
        m_journal->Adopt(written, m_workingCopy);
        return true;
    }
    return m_journal->Open(*m_workingFolder, EntryName(m_workingCopy), m_image.size(), error);
}

void TDataModuleForm::ReportSaveFailure(const QString &fileName, const QString &error)
{
    ShowMessageBox(nullptr, ErrorText("IDS_SAVEERROR") + fileName + QStringLiteral("\n") + error, MB_ICONSTOP,
                   QString());
}

void TDataModuleForm::ReportWorkingCopyFailure(const QString &error)
{
    // Once per run of failures: the changes are still in memory and in the
    // container file's last save, and the next save says so again if needed.
    if (m_workingCopyFailing)
        return;
    m_workingCopyFailing = true;
    ShowMessageBox(nullptr, ErrorText("IDS_WORKINGCOPYERROR") + m_workingCopy + QStringLiteral("\n") + error,
                   MB_ICONEXCLAMATION, QString());
}

bool TDataModuleForm::Save(bool force)
{
    if (m_readOnly) {
        ShowMessageBox(nullptr, ReadOnlyText(), MB_ICONEXCLAMATION, QString());
        return false;
    }
    QString error;
    if (!IsModified()) {
        if (ReplaceFileContents(*m_folder, EntryName(m_fileName), m_image, FileRules(), &error))
            return true;
        ReportSaveFailure(m_fileName, error);
        return false;
    }
    // The compact image replaces the file first; only once it is safely there
    // does the container give up its history and working copy.
    QByteArray image;
    std::vector<TProjektDBTableItem> table;
    if (!BuildCompact(image, table))
        return false;
    if (!ReplaceFileContents(*m_folder, EntryName(m_fileName), image, FileRules(), &error)) {
        ReportSaveFailure(m_fileName, error);
        return false;
    }
    AdoptCompact(std::move(image), std::move(table));
    return true;
}

ReplaceRules TDataModuleForm::FileRules() const
{
    ReplaceRules rules;
    rules.BackupName = EntryName(m_fileName) + QStringLiteral(".bak");
    // Saved through the link it was opened by; never through one put in its
    // place since.
    rules.RefuseLink = !m_throughLink;
    return rules;
}

bool TDataModuleForm::SaveAs(const QString &fileName)
{
    if (m_readOnly) {
        ShowMessageBox(nullptr, ReadOnlyText(), MB_ICONEXCLAMATION, QString());
        return false;
    }
    // Only a regular file is written over (after links): never a FIFO, a
    // device or a folder.
    if (QString reason; !IsRegularOrAbsent(fileName, &reason)) {
        ShowMessageBox(nullptr, ErrorText("IDS_FILECREATEERROR") + fileName + QStringLiteral(": ") + reason,
                       MB_ICONEXCLAMATION, QString());
        return false;
    }
    // The new file's folder is opened once, as the opening does.
    const QString name = EntryName(fileName);
    const OpenedFolder::Opening opening =
        OpenedFolder::Open(QFileInfo(fileName).absolutePath(), OpenedFolder::Links::Any);
    if (!opening.Folder) {
        ReportSaveFailure(fileName, opening.Reason);
        return false;
    }
    const std::shared_ptr<const OpenedFolder> folder = opening.Folder;
    std::unique_ptr<QLockFile> newLock;
    const bool sameFile = SameFile(fileName, m_fileName);
    if (!sameFile && TryLock(*folder, name, newLock) == LockResult::HeldElsewhere) {
        ShowMessageBox(nullptr, ErrorText("IDS_CONTAINERLOCKED") + fileName, MB_ICONEXCLAMATION, QString());
        return false;
    }
    if (const auto &renew = CurrentProjectRecordWriters().RenewOptionsBeforeSaveAs)
        renew(*this);
    QString error;
    // A name the user chose that is a link is saved through, as before.
    const bool throughLink = folder->IsLink(name);
    if (IsModified()) {
        QByteArray image;
        std::vector<TProjektDBTableItem> table;
        if (!BuildCompact(image, table))
            return false;
        if (!ReplaceFileContents(*folder, name, image, ReplaceRules(), &error)) {
            ReportSaveFailure(fileName, error);
            return false;
        }
        AdoptCompact(std::move(image), std::move(table));
    } else if (!ReplaceFileContents(*folder, name, m_image, ReplaceRules(), &error)) {
        ReportSaveFailure(fileName, error);
        return false;
    }
    m_fileName = fileName;
    m_folder = folder;
    m_throughLink = throughLink;
    if (!sameFile) {
        // The old lock goes while its folder is still held.
        m_lock = std::move(newLock);
        m_lockFolder = folder;
    }
    return true;
}

bool TDataModuleForm::WriteImageToFile(const QString &fileName, QString *error)
{
    return ReplaceFileContents(fileName, m_image, QString(), error);
}

std::unique_ptr<TDataModuleForm> TDataModuleForm::CopyTo(const QString &fileName)
{
    QString error;
    if (!WriteImageToFile(fileName, &error))
        throw Exception(ErrorText("IDS_SAVEERROR") + fileName + QStringLiteral("\n") + error);
    return std::make_unique<TDataModuleForm>(QString(), fileName, false, m_kind);
}

// ---------------------------------------------------------------------------
// The image and the working copy

QString TDataModuleForm::WriteTarget() const
{
    return m_workingCopy.isEmpty() ? m_fileName : m_workingCopy;
}

qint32 TDataModuleForm::AppendToImage(const char *data, qint64 size)
{
    const qint64 at = m_image.size();
    if (at + size > MaxContainerSize)
        throw Exception(ErrorText("IDS_CONTAINERTOOLARGE"));
    if (m_image.capacity() < at + size)
        m_image.reserve(std::max<qint64>(at + size, 2 * m_image.capacity()));
    m_image.append(data, size);
    return qint32(at);
}

void TDataModuleForm::SyncWorkingCopy()
{
    QString error;
    // A container opened read-only has no working copy to follow, and its
    // file is never written.
    if (m_readOnly && m_workingCopy.isEmpty())
        return;
    if (m_workingCopy.isEmpty()) {
        // While a new file is being made it is its own working copy.
        ReplaceRules rules = FileRules();
        rules.BackupName.clear();
        if (!ReplaceFileContents(*m_folder, EntryName(m_fileName), m_image, rules, &error))
            throw Exception(ErrorText("IDS_FILECREATEERROR") + m_fileName + QStringLiteral(": ") + error);
        return;
    }
    // The image grows only at its end, apart from the table offset in its
    // header: the working copy follows by appending, so a commit costs the
    // same however long the journal already is.
    bool ok = m_workingCopySynced >= ContainerHeaderSize && m_workingCopySynced <= m_image.size()
              && AppendToWorkingCopy(&error);
    if (!ok) {
        if (m_journal)
            m_journal->Close();
        ReplaceRules rules;
        rules.RefuseLink = true;
        int written = -1;
        ok = ReplaceFileContents(*m_workingFolder, EntryName(m_workingCopy), m_image, rules, &error, &written) &&
             OpenJournal(&error, written);
    }
    if (ok) {
        m_workingCopySynced = m_image.size();
        m_workingCopyHeaderStale = false;
        m_workingCopyFailing = false;
    } else {
        m_workingCopySynced = -1;
        ReportWorkingCopyFailure(error);
    }
}

bool TDataModuleForm::AppendToWorkingCopy(QString *error)
{
    if (FileWriteFails(m_workingCopy)) {
        *error = SystemErrorText(ENOSPC);
        return false;
    }
    if ((!m_journal || !m_journal->IsOpen()) && !OpenJournal(error))
        return false;
    // Data and table block first, then the header that names the block: a
    // working copy cut off at any point opens as the last state it names.
    const qint64 tail = m_image.size() - m_workingCopySynced;
    if (tail > 0) {
        if (!m_journal->WriteAt(m_workingCopySynced, m_image.constData() + m_workingCopySynced, tail, error))
            return false;
        ReachFileStep(m_workingCopy, FileStep::JournalAppended);
    }
    if (m_workingCopyHeaderStale) {
        if (tail > 0) {
            if (!m_journal->Flush(error))
                return false;
            ReachFileStep(m_workingCopy, FileStep::JournalFlushed);
        }
        if (!m_journal->WriteAt(ContainerMagicSize, m_image.constData() + ContainerMagicSize, 4, error))
            return false;
        ReachFileStep(m_workingCopy, FileStep::HeaderWritten);
    }
    return true;
}

// ---------------------------------------------------------------------------
// The table

qsizetype TDataModuleForm::LowerBound(qint16 type, qint32 group, QStringView name) const
{
    auto it = std::lower_bound(m_table.begin(), m_table.end(), 0, [&](const TProjektDBTableItem &e, int) {
        return CompareKeys(e.Type, e.GroupID, e.Name, type, group, name) < 0;
    });
    return it - m_table.begin();
}

qsizetype TDataModuleForm::FindKey(qint16 type, qint32 group, QStringView name) const
{
    const qsizetype i = LowerBound(type, group, name);
    if (i < qsizetype(m_table.size())) {
        const TProjektDBTableItem &e = m_table[size_t(i)];
        if (CompareKeys(e.Type, e.GroupID, e.Name, type, group, name) == 0)
            return i;
    }
    return -1;
}

qsizetype TDataModuleForm::FindTypeAndGroup(qint16 type, qint32 group) const
{
    const qsizetype i = LowerBound(type, group, QStringView());
    if (i < qsizetype(m_table.size()) && m_table[size_t(i)].Type == type && m_table[size_t(i)].GroupID == group)
        return i;
    return -1;
}

qsizetype TDataModuleForm::FindType(qint16 type) const
{
    const qsizetype i = LowerBound(type, std::numeric_limits<qint32>::min(), QStringView());
    if (i < qsizetype(m_table.size()) && m_table[size_t(i)].Type == type)
        return i;
    return -1;
}

qsizetype TDataModuleForm::FindTypeAndID(qint16 type, qint32 id) const
{
    qsizetype i = FindType(type);
    if (i < 0)
        return -1;
    for (; i < qsizetype(m_table.size()) && m_table[size_t(i)].Type == type; ++i) {
        if (m_table[size_t(i)].ID == id)
            return i;
    }
    return -1;
}

void TDataModuleForm::InsertEntry(qsizetype at, TProjektDBTableItem entry)
{
    m_table.insert(m_table.begin() + at, std::move(entry));
    if (m_current >= at)
        ++m_current;
    if (m_saved >= at)
        ++m_saved;
}

void TDataModuleForm::PutEntry(const TProjektDBTableItem &entry)
{
    const qsizetype i = FindKey(entry.Type, entry.GroupID, entry.Name);
    if (i >= 0) {
        m_table[size_t(i)] = entry;
        m_current = i;
    } else {
        const qsizetype at = LowerBound(entry.Type, entry.GroupID, entry.Name);
        InsertEntry(at, entry);
        m_current = at;
    }
    m_changed = true;
}

void TDataModuleForm::ResortCurrent()
{
    if (m_current < 0)
        return;
    const bool savedHere = m_saved == m_current;
    TProjektDBTableItem entry = std::move(m_table[size_t(m_current)]);
    const qsizetype from = m_current;
    m_table.erase(m_table.begin() + from);
    if (m_saved > from)
        --m_saved;
    // After any entry of an equal key, so that the one already there is found first.
    auto it = std::upper_bound(m_table.begin(), m_table.end(), entry,
                               [](const TProjektDBTableItem &a, const TProjektDBTableItem &b) {
                                   return CompareKeys(a, b) < 0;
                               });
    const qsizetype at = it - m_table.begin();
    m_current = -1;
    if (savedHere)
        m_saved = -1;
    InsertEntry(at, std::move(entry));
    m_current = at;
    if (savedHere)
        m_saved = at;
}

void TDataModuleForm::ReadTableAt(qint32 offset, bool reportDamage)
{
    TableReadProblem problem;
    TableBlockSink sink;
    if (IsDebugFlagSet(QStringLiteral("TableLog")))
        sink = [this](const std::vector<TProjektDBTableItem> &records) { LogBlock(records); };
    m_table = ReadTable(m_image, offset, problem, sink);
    m_current = -1;
    m_saved = -1;
    // Reading puts every record anew.
    m_changed = true;
    if (problem.Damaged) {
        SetReadOnly(ReadOnlyReason::Damaged, problem.What);
        m_tableDamage = problem.What;
        if (reportDamage)
            ShowMessageBox(nullptr, ErrorText("IDS_TABLEDAMAGED") + m_fileName + QLatin1Char('\n') + problem.What,
                           MB_ICONEXCLAMATION, QString());
    }
}

TableKinds TDataModuleForm::KindsOfTable() const
{
    const bool project = m_kind == ContainerKind::Project;
    const auto isGroupType = [project](qint16 type) {
        // The project's data and options are records of their own.
        if (project && (type == ItemCode::ProjektData || type == 1))
            return false;
        int count = 0;
        const DBItemKind *kinds = DBItemKinds(&count);
        for (int k = 0; k < count; ++k)
            if (kinds[k].GroupCode == type && kinds[k].ItemCode != type)
                return true;
        return false;
    };
    // The table check calls these after this function has returned: they
    // hold copies of what they use, never references to its locals.
    const auto groupOf = [project, isGroupType](qint16 type) -> qint16 {
        if (isGroupType(type) || (project && (type == ItemCode::ProjektData || type == 1)))
            return 0;
        const DBItemKind *kind = FindKindByItemCode(type);
        return kind && kind->GroupCode != kind->ItemCode ? kind->GroupCode : qint16(0);
    };
    TableKinds kinds;
    kinds.IsGroupType = isGroupType;
    kinds.GroupOf = groupOf;
    kinds.Project = project;
    // The kinds' types lie below 256 (the optimiser's records at 200);
    // a negative one, or one far beyond, is damage.
    kinds.IsKnownType = [](qint16 type) { return type >= 0 && type < 1024; };
    // A network's elements, of whatever kind, were each given an identifier
    // of their own.
    if (project)
        kinds.SharesIdentifiers = IsNetworkElementCode;
    return kinds;
}

void TDataModuleForm::CheckTable(qint32 offset)
{
    const TableKinds kinds = KindsOfTable();
    const QStringList found = CheckTableWhole(m_image, offset, m_table, kinds);
    if (found.isEmpty())
        return;
    m_tableDamage = found.join(QLatin1Char('\n'));
    SetReadOnly(ReadOnlyReason::Damaged, m_tableDamage);
    ShowMessageBox(nullptr, ErrorText("IDS_TABLEDAMAGED") + m_fileName + QLatin1Char('\n') + m_tableDamage,
                   MB_ICONEXCLAMATION, QString());
}

void TDataModuleForm::LogBlock(const std::vector<TProjektDBTableItem> &records)
{
    auto hex = [](qint32 v) { return QStringLiteral("%1").arg(quint32(v), 4, 16, QLatin1Char('0')).toUpper(); };
    QString text = QStringLiteral("Type\tGroupID\tID\tOffset\tLength\tName\r\n");
    for (const TProjektDBTableItem &e : records) {
        text += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\r\n")
                    .arg(e.Type)
                    .arg(e.GroupID)
                    .arg(e.ID)
                    .arg(hex(e.Offset), hex(e.Length), e.Name);
    }
    QFile log(m_folder->EntryPath(EntryName(m_fileName) + QStringLiteral(".log")));
    const QByteArray bytes = CodePage::Encode(CodePage::Ansi, text);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate) || log.write(bytes) != bytes.size())
        qWarning().noquote() << "table log" << log.fileName() << ":" << log.errorString();
}

const TProjektDBTableItem *TDataModuleForm::CurrentEntry() const
{
    return m_current >= 0 && m_current < qsizetype(m_table.size()) ? &m_table[size_t(m_current)] : nullptr;
}

void TDataModuleForm::PrefetchNextRecord() const
{
    if (m_current < 0 || m_current + 1 >= qsizetype(m_table.size()))
        return;
    const TProjektDBTableItem &next = m_table[size_t(m_current + 1)];
    if (next.Offset < 0 || next.Length <= 0 || qint64(next.Offset) + next.Length > m_image.size())
        return;
    const char *at = m_image.constData() + next.Offset;
    const qint32 length = std::min<qint32>(next.Length, 1024);
    for (qint32 k = 0; k < length; k += 64)
        __builtin_prefetch(at + k);
    __builtin_prefetch(at + length - 1);
}

// ---------------------------------------------------------------------------
// Finding entries and the current entry

bool TDataModuleForm::FindItem(qint16 type, qint32 group, const QString &name)
{
    const qint32 top = TopLevel(group);
    const QStringView key = QStringView(name).left(MaxEntryName);
    // Items are often read in table order: when the current entry sorts
    // before the key and the next one is the key, the next one is where the
    // search would end.
    const qsizetype next = m_current + 1;
    if (m_current >= 0 && next < qsizetype(m_table.size())) {
        const TProjektDBTableItem &before = m_table[size_t(m_current)];
        const TProjektDBTableItem &at = m_table[size_t(next)];
        // The next entry's key is compared for equality first, without
        // the order's unit by unit look.
        if (at.Type == type && at.GroupID == top && QStringView(at.Name) == key &&
            CompareKeys(before.Type, before.GroupID, before.Name, type, top, key) < 0) {
            m_current = next;
            return !at.IsDeleted();
        }
    }
    m_current = FindKey(type, top, key);
    return m_current >= 0 && !m_table[size_t(m_current)].IsDeleted();
}

bool TDataModuleForm::FindFirstInGroup(qint16 type, qint32 group)
{
    m_current = FindTypeAndGroup(type, TopLevel(group));
    if (m_current < 0)
        return false;
    if (m_table[size_t(m_current)].IsDeleted())
        return FindNextInGroup();
    return true;
}

bool TDataModuleForm::FindNextInGroup()
{
    if (!CurrentEntry())
        return false;
    const qint16 type = m_table[size_t(m_current)].Type;
    const qint32 group = m_table[size_t(m_current)].GroupID;
    const qsizetype n = qsizetype(m_table.size());
    qsizetype i = m_current + 1;
    auto inGroup = [&](qsizetype k) { return m_table[size_t(k)].Type == type && m_table[size_t(k)].GroupID == group; };
    while (i < n && inGroup(i) && m_table[size_t(i)].IsDeleted())
        ++i;
    if (i >= n) {
        m_current = -1;
        return false;
    }
    m_current = i;
    return inGroup(i) && !m_table[size_t(i)].IsDeleted();
}

void TDataModuleForm::PopPosition()
{
    m_current = m_saved < qsizetype(m_table.size()) ? m_saved : -1;
}

QString TDataModuleForm::CurrentItemName() const
{
    const TProjektDBTableItem *e = CurrentEntry();
    return e ? e->Name : QString();
}

qint32 TDataModuleForm::CurrentItemID() const
{
    const TProjektDBTableItem *e = CurrentEntry();
    return e ? e->ID : 0;
}

qint32 TDataModuleForm::CurrentItemGroup() const
{
    const TProjektDBTableItem *e = CurrentEntry();
    return e ? e->GroupID : 0;
}

void TDataModuleForm::SetCurrentItemName(const QString &name)
{
    if (!CurrentEntry())
        return;
    m_table[size_t(m_current)].Name = name.left(MaxEntryName);
    ResortCurrent();
}

void TDataModuleForm::SetCurrentItemGroup(qint32 group)
{
    if (!CurrentEntry())
        return;
    m_table[size_t(m_current)].GroupID = group;
    ResortCurrent();
}

bool TDataModuleForm::CurrentEntryPlace(qint16 &type, qint32 &group, qint32 &id) const
{
    const TProjektDBTableItem *entry = CurrentEntry();
    if (!entry)
        return false;
    type = entry->Type;
    group = entry->GroupID;
    id = entry->ID;
    return true;
}

void TDataModuleForm::ReadCurrentItem(TStream &stream)
{
    const TProjektDBTableItem *e = CurrentEntry();
    ++m_reads;
    if (e && !m_damagedRecords.empty())
        if (const QString damage = CurrentRecordDamage(); !damage.isEmpty())
            throw Exception(RecordDamagedText(*this) + QLatin1Char('\n') + damage);
    if (!e || e->Length <= 0)
        return;
    if (e->Offset < 0 || qint64(e->Offset) + e->Length > m_image.size())
        RaiseReadError();
    // An item reading its record reads it where it lies.
    if (CurrentRecordView && CurrentRecordView->Stream == &stream && stream.Size() == 0) {
        // Copied and moved in inline, where an assignment would call out.
        CurrentRecordView->Buffer = QByteArray(m_image);
        static_cast<TMemoryStream &>(stream).SetData(
            QByteArray::fromRawData(CurrentRecordView->Buffer.constData() + e->Offset, e->Length));
        return;
    }
    stream.Write(m_image.constData() + e->Offset, e->Length);
}

void TDataModuleForm::WriteCurrentItem(TStream &stream)
{
    if (!CurrentEntry())
        return;
    CheckWritable();
    const QByteArray bytes = StreamContent(stream);
    const qint64 n = bytes.size();
    const qsizetype index = m_current;
    TProjektDBTableItem &e = m_table[size_t(index)];
    const qint32 l = e.Length;
    if (n > 0 && n == l && qint64(e.Offset) + l <= m_image.size()
        && std::memcmp(m_image.constData() + e.Offset, bytes.constData(), size_t(n)) == 0)
        return; // the same bytes: no room and no undo step
    if (n > 0) {
        NameSession(SessionText("IDS_SSMODIFY") + e.Name);
        const qint32 at = AppendToImage(bytes.constData(), n); // on failure the entry keeps its data
        e.Offset = at;
        e.Length = qint32(n);
        e.State = 'C';
        m_changed = true;
        if (m_sessionOpen)
            SyncWorkingCopy(); // otherwise the commit below writes it
        CommitIfNoSession();
    } else if (l != 0) {
        NameSession(SessionText("IDS_SSMODIFY") + e.Name);
        e.Length = 0;
        e.Offset = 0;
        e.State = 'C';
        m_changed = true;
        CommitIfNoSession();
    }
}

void TDataModuleForm::MarkCurrentChanged()
{
    if (CurrentEntry())
        m_table[size_t(m_current)].State = 'C';
}

// ---------------------------------------------------------------------------
// Changing entries

qint32 TDataModuleForm::CreateItem(qint16 type, qint32 group, const QString &name)
{
    CheckWritable();
    const qint32 id = m_nextID++;
    NameSession(SessionText("IDS_SSCREATE") + name);
    const QString cut = name.left(MaxEntryName);
    try {
        PutEntry(TProjektDBTableItem{'C', type, TopLevel(group), cut, id, 0, 0});
        CommitIfNoSession();
        m_current = FindKey(type, TopLevel(group), cut);
    } catch (...) {
        CommitIfNoSession();
        throw;
    }
    return id;
}

bool TDataModuleForm::DeleteItem(qint16 type, qint32 group, const QString &name)
{
    if (!FindItem(type, group, name))
        return true;
    CheckWritable();
    if (type == ItemCode::Building) {
        if (const BuildingContentsCheck &holds = CurrentBuildingContentsCheck()) {
            if (holds(*this, CurrentItemName(), CurrentItemID()))
                return false;
            FindItem(type, group, name);
        }
    }
    NameSession(SessionText("IDS_SSDELETEITEM") + name);
    m_table[size_t(m_current)].State = 'D';
    m_changed = true;
    CommitIfNoSession();
    return true;
}

bool TDataModuleForm::RenameItem(qint16 type, qint32 group, const QString &oldName, const QString &newName)
{
    if (newName == oldName)
        return false;
    if (newName.size() > MaxEntryName) {
        ShowMessageBox(nullptr, ErrorText("IDS_RENAMEERROR"), MB_ICONEXCLAMATION, QString());
        return false;
    }
    if (!FindItem(type, group, oldName))
        return false;
    CheckWritable();
    NameSession(SessionText("IDS_SSRENAME") + oldName + QStringLiteral(" -> ") + newName);
    TProjektDBTableItem &e = m_table[size_t(m_current)];
    e.State = 'C';
    e.Name = newName;
    const qint32 entryGroup = e.GroupID;
    m_changed = true;
    // Sorted before the commit, so that its table block is in table order.
    ResortCurrent();
    CommitIfNoSession();
    m_current = FindKey(type, entryGroup, newName);
    return true;
}

bool TDataModuleForm::MoveItem(qint16 type, qint32 oldGroup, const QString &name, qint32 newGroup)
{
    oldGroup = TopLevel(oldGroup);
    newGroup = TopLevel(newGroup);
    if (oldGroup == newGroup)
        return false;
    if (FindItem(type, newGroup, name))
        return false;
    if (!FindItem(type, oldGroup, name))
        return false;
    CheckWritable();
    // A group may not move under itself or one of its own subgroups: that
    // would cut the branch off the tree and make its parents a cycle.
    const qint32 moving = m_table[size_t(m_current)].ID;
    std::vector<qint32> seen;
    for (qint32 g = newGroup; g != 0 && g != NoID;) {
        if (g == moving)
            return false;
        if (std::find(seen.begin(), seen.end(), g) != seen.end())
            break;
        seen.push_back(g);
        const qsizetype parent = FindTypeAndID(type, g);
        if (parent < 0)
            break;
        g = m_table[size_t(parent)].GroupID;
    }
    NameSession(SessionText("IDS_SSMOVE") + name);
    m_table[size_t(m_current)].GroupID = newGroup;
    m_changed = true;
    ResortCurrent();
    CommitIfNoSession();
    m_current = FindKey(type, newGroup, QStringView(name).left(MaxEntryName));
    return true;
}

// ---------------------------------------------------------------------------
// Lists

void TDataModuleForm::ListItems(qint16 type, QList<Reference> &list) const
{
    const qsizetype first = FindType(type);
    if (first < 0)
        return;
    // The type's entries stand together: the list is given room for them
    // once, rather than growing entry by entry.
    qsizetype end = first;
    while (end < qsizetype(m_table.size()) && m_table[size_t(end)].Type == type)
        ++end;
    list.reserve(list.size() + (end - first));
    for (qsizetype i = first; i < end; ++i) {
        const TProjektDBTableItem &e = m_table[size_t(i)];
        if (!e.IsDeleted())
            list.append(Reference{quint16(e.Type), e.Name, e.GroupID, e.ID, 0});
    }
}

QString TDataModuleForm::NameOfID(qint16 type, qint32 id) const
{
    QList<Reference> items;
    ListItems(type, items);
    QString name;
    for (const Reference &r : items)
        if (r.ID == id)
            name = r.Name;
    return name;
}

void TDataModuleForm::ListItemsInGroup(qint16 type, qint32 group, QList<Reference> &list) const
{
    for (qsizetype i = FindTypeAndGroup(type, group); i >= 0 && i < qsizetype(m_table.size())
                                                      && m_table[size_t(i)].Type == type
                                                      && m_table[size_t(i)].GroupID == group;
         ++i) {
        const TProjektDBTableItem &e = m_table[size_t(i)];
        if (!e.IsDeleted())
            list.append(Reference{quint16(e.Type), e.Name, e.GroupID, e.ID, 0});
    }
}
