#pragma once

#include "core/DBItem.h"
#include "core/ItemContainer.h"
#include "storage/ContainerFormat.h"
#include "storage/TreeView.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <set>
#include <vector>

class JournalFile;
class OpenedFolder;
class QLockFile;
struct ReplaceRules;

// What an opening does with the working copy that an ended session (a
// killed or crashed one) left with changes the file lacks: ask the user, or,
// where nobody can answer (automation), what the request said.
enum class EndedSessionChoice {
    Ask,     // the recovery question
    Recover, // go on from the working copy's state
    Discard, // remove it, open the saved file
    Keep,    // open the saved file, leave the working copy for a later opening
};

// Sets the choice for the openings made while it lives.
class ScopedEndedSessionChoice {
public:
    explicit ScopedEndedSessionChoice(EndedSessionChoice choice);
    ~ScopedEndedSessionChoice();
    ScopedEndedSessionChoice(const ScopedEndedSessionChoice &) = delete;
    ScopedEndedSessionChoice &operator=(const ScopedEndedSessionChoice &) = delete;

private:
    EndedSessionChoice m_previous;
};

// While it lives, an opening of a container whose file lies in the folder
// (by the folder's path as opened) uses this folder, opened and checked by
// the caller, instead of opening the folder by its name once more: every
// file of the container (the file, its working copy, lock and backup) then
// goes into the folder that was checked.
class ScopedContainerFolder {
public:
    explicit ScopedContainerFolder(std::shared_ptr<const OpenedFolder> folder);
    ~ScopedContainerFolder();
    ScopedContainerFolder(const ScopedContainerFolder &) = delete;
    ScopedContainerFolder &operator=(const ScopedContainerFolder &) = delete;

private:
    std::shared_ptr<const OpenedFolder> m_previous;
};
// The folder an opening of the file would use now by ScopedContainerFolder;
// null when none is handed over for the file's folder.
std::shared_ptr<const OpenedFolder> HandedContainerFolder(const QString &fileName);

// One working copy of an ended session that an opening met, and what became
// of it.
struct EndedSessionCopy {
    enum class Fate {
        Kept,       // left for a later opening
        Recovered,  // this session goes on from it
        Discarded,  // removed, as asked
        NothingNew, // removed: it held nothing the saved file lacks
    };
    QString Name;
    QDateTime Modified;
    // The saved file was written after the copy's last change, and the copy
    // does not go on from the file as it is now: its state is older than the
    // saved work, and it is never recovered over it.
    bool OlderThanFile = false;
    Fate Done = Fate::Kept;
};

// The working copies of ended sessions that the last opening met and what
// became of them; WorkingCopy is the newest with changes, empty when it met
// none.
struct EndedSessionOutcome {
    QString WorkingCopy;
    EndedSessionChoice Done = EndedSessionChoice::Ask;
    // When the saved file was last written.
    QDateTime FileModified;
    // Those with changes newest first, then those removed with nothing new.
    std::vector<EndedSessionCopy> Copies;
    // Temporaries of replacements that the end of a program cut off, removed.
    QStringList RemovedTemporaries;
};
const EndedSessionOutcome &LastEndedSessionOutcome();

// The date of a working copy or file as the messages show it.
QString EndedSessionDate(const QDateTime &time);
// A copy as the recovery question and the automation replies list it: its
// name, its date and, for one older than the saved file, the file's date.
QString EndedSessionCopyLine(const EndedSessionCopy &copy, const QDateTime &fileModified);
// What the automation replies say of the copies the last opening met: one
// line for each copy kept, discarded or removed with nothing new, newest
// first; the copy recovered, as asked, goes without a note.
QStringList EndedSessionCopyNotes(const EndedSessionOutcome &met);

// The open item container: a project, the material database or the structure
// database. The whole file is held in memory (the image) and only ever grows
// at its end between saves: new data and a complete new item table per
// committed change session. Beside the file a working copy mirrors the image
// after every change, so the file itself changes only when the user saves.
// Despite its name it is a plain class with no window.
class TDataModuleForm : public ItemContainer {
public:
    // Opens folder + fileName as the kind (ContainerKind), creating it first
    // when create is true. Raises when the file cannot be opened or the working
    // copy cannot be made. A file of another kind, a damaged item table, a
    // file another instance holds, and a file or folder this program may not
    // write (IsWritablePlace; it then has no working copy) open read-only,
    // with a message. When a session that ended without closing the file
    // (the program was killed) left working copies with changes, the user is
    // asked whether to go on from the newest (all are listed, newest first,
    // with their dates); one older than the saved file is never offered, and
    // Recover of it raises before anything is open. Working copies with
    // nothing new and the temporaries of cut-off replacements are removed.
    TDataModuleForm(const QString &folder, const QString &fileName, bool create, qint16 kind);
    // Saves when modified, then removes the working copy (kept when that
    // save failed, so nothing is lost).
    ~TDataModuleForm() override;
    TDataModuleForm(const TDataModuleForm &) = delete;
    TDataModuleForm &operator=(const TDataModuleForm &) = delete;

    // Compacts the image and replaces the container file by it, keeping the
    // old file as ".bak". False, with a message, when it could not be written;
    // the container then stays modified and keeps its working copy.
    bool Save(bool force = false);
    // Compacts and writes to another file, which becomes the container file.
    bool SaveAs(const QString &fileName);
    // Forgets the changes so that closing writes nothing.
    void DiscardChanges();
    // Writes the image as it stands to fileName and opens that as a new
    // container of the same kind.
    std::unique_ptr<TDataModuleForm> CopyTo(const QString &fileName);
    // Creates or replaces fileName with the whole image; false (with the
    // reason in error) when it could not be written.
    bool WriteImageToFile(const QString &fileName, QString *error = nullptr);
    QString GetFileName(bool nameOnly) const;
    // The folder of the file, opened once at the opening (or by SaveAs):
    // the file, its backup, lock and working copy are made there, whatever
    // becomes of the folder's name meanwhile. A name at the file's place
    // that was no link at the opening is never written through once it is
    // one.
    const std::shared_ptr<const OpenedFolder> &Folder() const { return m_folder; }
    bool IsModified() const { return m_changed || !m_undo.isEmpty(); }
    // A read-only container refuses every change and never writes its file.
    bool IsReadOnly() const { return m_readOnly; }
    // What an edit or a save of a read-only container is refused with: the
    // file, and why it is read-only.
    QString ReadOnlyText() const;

    // A record that its kind could not take as whole (storage/RecordCheck.h):
    // the container turns read-only, so that nothing is written over what it
    // could not read, and reading the entry raises with the message rather
    // than hand its kind an empty or partly read record.
    void MarkRecordDamaged(qint16 type, qint32 group, const QString &name, const QString &message);
    bool HasDamagedRecords() const { return !m_damagedRecords.empty(); }
    // The damage a database's opening told, as its boxes said it; empty when
    // none. Automation tells it to the first command that reads the file.
    const QStringList &DamageNotices() const { return m_damageNotices; }
    void AddDamageNotice(const QString &text) { m_damageNotices.append(text); }
    // How many records have been read from the container so far.
    quint64 RecordReads() const { return m_reads; }
    // Records that hold data this version does not read (a newer program's
    // chunks): the container turns read-only, so that no save drops or
    // moves what it could not read; text says so, and an edit refused
    // gives it as the reason.
    void MarkUnreadData(const QString &text);
    // The message of the current entry when it is marked damaged, else empty.
    QString CurrentRecordDamage() const override;
    // What the check of the item table found wrong; empty when it is sound.
    const QString &TableDamage() const { return m_tableDamage; }

    // Finding entries; each sets the current position.
    bool FindItem(qint16 type, qint32 group, const QString &name);
    bool FindFirstInGroup(qint16 type, qint32 group);
    bool FindNextInGroup();
    void PushPosition() { m_saved = m_current; }
    void PopPosition();

    // The current entry. Without one the names are empty and the numbers 0.
    QString CurrentItemName() const;
    bool CurrentEntryPlace(qint16 &type, qint32 &group, qint32 &id) const override;
    qint32 CurrentItemID() const;
    void GetCurrentItemID(qint32 &id) const { id = CurrentItemID(); }
    qint32 CurrentItemGroup() const;
    // Overwrite the current entry's field without a change session; the change
    // reaches the file with the next commit or save.
    void SetCurrentItemName(const QString &name);
    void SetCurrentItemGroup(qint32 group);
    void ReadCurrentItem(TStream &stream) override;
    void WriteCurrentItem(TStream &stream) override;
    void BeforeModify() override {}
    void NoOperation() override {}
    void MarkCurrentChanged() override;
    QString SourceFileName() const override { return m_fileName; }
    bool HoldsDatabase() const override { return m_kind != ContainerKind::Project; }

    // Changing entries.
    qint32 CreateItem(qint16 type, qint32 group, const QString &name);
    bool DeleteItem(qint16 type, qint32 group, const QString &name);
    bool RenameItem(qint16 type, qint32 group, const QString &oldName, const QString &newName);
    bool MoveItem(qint16 type, qint32 oldGroup, const QString &name, qint32 newGroup);

    // Lists, in table order.
    void ListItems(qint16 type, QList<Reference> &list) const;
    void ListItemsInGroup(qint16 type, qint32 group, QList<Reference> &list) const;
    // The name of the item of that type and ID (of several rows, the last one
    // in table order); empty when there is none.
    QString NameOfID(qint16 type, qint32 id) const;

    // Groups and tree views.
    qint32 GetOrCreateGroupPath(qint16 groupType, QString path, QChar separator);
    bool DeleteGroup(qint16 groupType, qint16 itemType, qint32 groupID, const QString &groupName, qint32 parentID);
    bool DeleteGroup(qint16 groupType, qint16 itemType, const TreeView &view, TreeNodeHandle groupNode);
    QString GetGroupPath(qint16 type, qint32 group, const QString &separator, bool translate) const;
    void GetGroupPathParts(qint16 type, qint32 group, QString &whole, QString &upper) const;
    int FillGroupTree(const QString &rootText, qint16 groupType, TreeView &view, bool clear) const;
    void AddItemsToTree(qint16 itemType, TreeView &view, int rootIndex) const;
    static TreeNodeHandle FindTreeNode(const TreeView &view, TreeNodeHandle node, qint32 data, TreeNodeHandle hint);

    // One-time steps of the open project (a migration of older items): true
    // the first time a key is marked, false after that.
    // A mark made inside a change session goes when the session is
    // aborted, as what was done under it does.
    bool MarkOnce(const QString &key)
    {
        if (!m_onceMarks.insert(key).second)
            return false;
        if (m_sessionOpen)
            m_sessionMarks.push_back(key);
        return true;
    }

    // Change sessions, undo and redo.
    void BeginSession(const QString &name);
    void EndSession();
    // Ends the open session and throws its changes away: the entries return
    // to the last committed table, and no undo step is recorded.
    void AbortSession();
    // Gives the open session the name its undo step shows; nothing without
    // an open session.
    void NameOpenSession(const QString &name);
    // Undo and redo are refused while a session is open and, for every
    // caller but the calculated network's own commands, in network mode: the
    // network builds its calculation again from what the container then
    // holds, which no other caller does.
    enum class UndoCaller { Lists, Network };
    bool Undo(UndoCaller caller = UndoCaller::Lists);
    bool Redo(UndoCaller caller = UndoCaller::Lists);
    bool UndoCaption(QString &name, UndoCaller caller = UndoCaller::Lists) const;
    bool RedoCaption(QString &name, UndoCaller caller = UndoCaller::Lists) const;

    // The entries as they stand, taken before a step that writes several
    // records, so that a step failing part of the way goes back to it inside
    // an open session as well: what it wrote stays in the image unreferenced,
    // and the session keeps what came before the mark.
    struct TableMark {
        std::vector<TProjektDBTableItem> Table;
        qsizetype Current = -1;
        qsizetype Saved = -1;
        bool Changed = false;
    };
    TableMark MarkTable() const;
    void ReturnToMark(TableMark mark);
    // Rewrites the journal so that it holds only the tables undo can still
    // reach and the data they use. Runs by itself when the history grows long.
    void Pack();

    // The state, for the callers that inspect it (tests, tools).
    const QByteArray &Image() const { return m_image; }
    const std::vector<TProjektDBTableItem> &Table() const { return m_table; }
    const QList<TProjektSessionItem> &UndoList() const { return m_undo; }
    const QList<TProjektSessionItem> &RedoList() const { return m_redo; }
    const TProjektSessionItem &CurrentSession() const { return m_session; }
    bool SessionOpen() const { return m_sessionOpen; }
    bool Changed() const { return m_changed; }
    qint32 NextID() const { return m_nextID; }
    qint32 DroppedSessions() const { return m_droppedSessions; }
    qint16 Kind() const { return m_kind; }
    const QString &WorkingCopyName() const { return m_workingCopy; }
    // The current entry, or null.
    const TProjektDBTableItem *CurrentEntry() const;
    // Asks early for the record of the entry after the current one, which a
    // load in table order reads next: its first kilobyte, the rest being
    // read on in order. Nothing when there is none.
    void PrefetchNextRecord() const;

    // Undo keeps at most this many sessions before it packs down to the newest
    // KeptSessions.
    static constexpr int MaxSessions = 40;
    static constexpr int KeptSessions = 11;

private:
    enum class ReadOnlyReason { None, WrongKind, Damaged, Locked, NotWritable, UnreadData };

    void Open(bool create);
    QString TakeOverEndedSession(QByteArray &bytes);
    void CreateNewFile();
    void CheckWritable() const;
    void SetReadOnly(ReadOnlyReason reason, const QString &detail);

    // Table positions.
    qsizetype LowerBound(qint16 type, qint32 group, QStringView name) const;
    qsizetype FindKey(qint16 type, qint32 group, QStringView name) const;
    qsizetype FindTypeAndGroup(qint16 type, qint32 group) const;
    qsizetype FindType(qint16 type) const;
    qsizetype FindTypeAndID(qint16 type, qint32 id) const;
    void PutEntry(const TProjektDBTableItem &entry);
    void InsertEntry(qsizetype at, TProjektDBTableItem entry);
    // Moves the current entry to its place in table order after a key change.
    void ResortCurrent();
    void ReadTableAt(qint32 offset, bool reportDamage);
    // Checks the table read at the opening as a whole (CheckTableWhole);
    // damage makes the container read-only, with a message of what was found.
    void CheckTable(qint32 offset);
    TableKinds KindsOfTable() const;
    void LogBlock(const std::vector<TProjektDBTableItem> &records);

    // The image and its files.
    qint32 AppendToImage(const char *data, qint64 size);
    QString WriteTarget() const;
    void SyncWorkingCopy();
    bool AppendToWorkingCopy(QString *error);
    // Opens the working copy for appending: the file written has its
    // descriptor (written), or is opened by its entry.
    bool OpenJournal(QString *error, int written = -1);
    bool ReplaceTarget(const QString &target, QString *error);
    // How the file itself is replaced: with its backup, and through a link
    // only when it was opened by one.
    ReplaceRules FileRules() const;
    void ReportWorkingCopyFailure(const QString &error);
    bool BuildCompact(QByteArray &image, std::vector<TProjektDBTableItem> &table);
    void AdoptCompact(QByteArray image, std::vector<TProjektDBTableItem> table);
    void ReportSaveFailure(const QString &fileName, const QString &error);
    bool TakeLock(const QString &fileName);

    // Sessions.
    void NameSession(const QString &name);
    void CommitIfNoSession();
    void Commit();
    bool SwitchTable(QList<TProjektSessionItem> &from, QList<TProjektSessionItem> &to);
    bool NetworkMode() const;
    bool UndoRefused(const QList<TProjektSessionItem> &list, UndoCaller caller) const;

    QString m_fileName;
    // The folders of the file and of the working copy (the same until a
    // SaveAs into another folder).
    std::shared_ptr<const OpenedFolder> m_folder;
    std::shared_ptr<const OpenedFolder> m_workingFolder;
    // The file's name was a link at the opening (or SaveAs): its saves go
    // to the link's target, as the user's always did.
    bool m_throughLink = false;
    QString m_workingCopy;
    QByteArray m_image;
    std::vector<TProjektDBTableItem> m_table;
    QList<TProjektSessionItem> m_undo;
    QList<TProjektSessionItem> m_redo;
    TProjektSessionItem m_session;
    bool m_sessionOpen = false;
    bool m_changed = false;
    // m_changed as it stood when the open session began.
    bool m_changedBeforeSession = false;
    qsizetype m_current = -1;
    qsizetype m_saved = -1;
    qint16 m_kind = 0;
    qint32 m_nextID = 1;
    qint32 m_droppedSessions = 0;
    // The checksum list of the last commit, brought up to date by the next.
    RecordChecksumKeeper m_checksums;
    std::set<QString> m_onceMarks;
    std::vector<QString> m_sessionMarks;

    bool m_readOnly = false;
    std::map<QString, QString> m_damagedRecords;
    QStringList m_damageNotices;
    quint64 m_reads = 0;
    QString m_tableDamage;
    ReadOnlyReason m_readOnlyReason = ReadOnlyReason::None;
    // What made a damaged container read-only, the first damage found: an
    // edit refused says it.
    QString m_damageReason;
    // What made it read-only otherwise (another instance holds it, the file
    // or folder may not be written, data this version does not read), as
    // the opening told it: an edit refused says it where no damage does.
    QString m_readOnlyText;
    // The lock's folder outlives the lock, which names its file through it.
    std::shared_ptr<const OpenedFolder> m_lockFolder;
    std::unique_ptr<QLockFile> m_lock;
    // The working copy, open for appending from the opening to the closing
    // (and locked, so that a later opening can tell it from one left behind).
    std::unique_ptr<JournalFile> m_journal;
    // How much of the image the working copy holds as it is, and whether its
    // header's table offset is behind the image's.
    qint64 m_workingCopySynced = -1;
    bool m_workingCopyHeaderStale = false;
    bool m_workingCopyFailing = false;
    bool m_keepWorkingCopy = false;
};

// Ends the change session a command began, however the command ends.
class SessionScope {
public:
    SessionScope(TDataModuleForm &container, const QString &name) : m_container(container)
    {
        m_container.BeginSession(name);
    }
    ~SessionScope() { m_container.EndSession(); }
    SessionScope(const SessionScope &) = delete;
    SessionScope &operator=(const SessionScope &) = delete;

private:
    TDataModuleForm &m_container;
};

// The text before the first separator of the path; the path keeps what follows
// that separator. Without a separator the whole path is returned and the path
// becomes empty.
QString SplitFirstPathPart(QString &path, QChar separator);
