#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class OpenedFolder;
class QIODevice;

// File replacement for the containers: the new bytes are written beside the
// old file and flushed, and only then take its place, so a write that fails
// half way (a full disk, a vanished folder) leaves the old file as it was.

// Replaces (or creates) the file by the bytes. The new bytes are written
// beside the old file and flushed to the disk; with a backup name the old file
// then gets that second name too (a hard link, or a copy where the file system
// has none); last the new file takes the name in one step (exchanged with the
// old file where there is one). So at every instant the name holds either the
// whole old file or the whole new one. What holds the name afterwards is
// checked, by its inode, to be the file written, and what is put back to be
// the old file (held open meanwhile, so that its inode's number is given to
// no entry made since): an entry that someone renamed over the new file's
// temporary meanwhile is not left under the name, the replacement fails
// (IDS_WRITETEMPORARYTAKEN, with the temporary) and the old file is put back
// (the reason says so where it could not be). A name
// that is a symbolic link keeps its link: the link's target is replaced, and
// the backup (at backupName, beside the link) is a name of the target's old
// file, never of the link nor of an entry put in the file's place. A folder
// or file that may not be written (IsWritablePlace) fails at once. A backup
// that cannot be made is reported and does not stop the write. On failure
// the old file is untouched and error holds the reason (a full disk said as
// such, SystemErrorText). The folder of the name is opened once, and every
// step happens in that folder.
bool ReplaceFileContents(const QString &fileName, const QByteArray &data, const QString &backupName,
                         QString *error);

// The same in a folder opened before: the new file is made, written, flushed
// and renamed inside that very folder (and the backup made there), whatever
// happened to the folder's name since it was opened. name is the entry's
// name in the folder; the hooks below get the folder's path and the name.
struct ReplaceRules {
    // The old file also gets this name in the folder just before the new
    // one takes its place; empty: no backup.
    QString BackupName;
    // A name that is a symbolic link is refused (ReplaceOutcome::RefusedLink)
    // rather than its target replaced; so is one that becomes a link while
    // the new file is written.
    bool RefuseLink = false;
    // A name that was free when the replacement began gets the file only
    // while it still is: whatever took it meanwhile stays.
    bool KeepNewcomer = false;
    // The new file's permissions (as chmod takes them); below 0 those of the
    // old file, or for a new name those any new file gets.
    int Permissions = -1;
};
enum class ReplaceOutcome { Done, Failed, RefusedLink };
// write gets the new file; it writes through its descriptor, one system call
// a write. With descriptor the new file stays open once it holds the name,
// and its descriptor (open for writing) is handed over: later writes reach
// that very file, whatever is renamed over its name.
ReplaceOutcome ReplaceFileIn(const OpenedFolder &folder, const QString &name,
                             const std::function<bool(QIODevice &file)> &write, const ReplaceRules &rules,
                             QString *error, int *descriptor = nullptr);
bool ReplaceFileContents(const OpenedFolder &folder, const QString &name, const QByteArray &data,
                         const ReplaceRules &rules, QString *error, int *descriptor = nullptr);

// Creates a new file in the folder (never over an entry, never through a
// link) holding the bytes, and hands over its descriptor, open for writing;
// -1 with the reason (a full disk said as such) when it cannot, and then
// nothing of it is left.
int CreateFileWith(const OpenedFolder &folder, const QString &name, const QByteArray &bytes, QString *error);

// A journal file kept open while it grows: bytes are appended at its end and
// a few bytes of its head are rewritten in place, each write one system call.
class JournalFile {
public:
    JournalFile() = default;
    ~JournalFile() { Close(); }
    JournalFile(const JournalFile &) = delete;
    JournalFile &operator=(const JournalFile &) = delete;

    // Opens an existing regular file of the folder for writing, never
    // through a link, and locks it for as long as it is open; false (with
    // the reason) when it cannot be opened or is shorter than expectedSize.
    bool Open(const OpenedFolder &folder, const QString &name, qint64 expectedSize, QString *error);
    // Takes over the descriptor of a file the program has just written
    // (ReplaceFileIn's, CreateFileWith's) and locks the file the same way.
    void Adopt(int fd, const QString &fileName);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    const QString &FileName() const { return m_fileName; }
    // Writes the bytes at the position.
    bool WriteAt(qint64 pos, const char *data, qint64 size, QString *error);
    // Waits until what was written is on the disk.
    bool Flush(QString *error);

private:
    QString m_fileName;
    int m_fd = -1;
};

// The system's text for the last failed call (errno). A full disk or quota
// (ENOSPC, EDQUOT) is said as such, in the user's language (IDS_DISKFULL).
QString SystemError();
QString SystemErrorText(int code);

// Deletes a file; when it is still there after a short wait, says so with the
// Hungarian text of the original program. True when it is gone.
bool DeleteFileWaiting(const QString &name);
// The same for an entry of an opened folder.
bool DeleteFileWaiting(const OpenedFolder &folder, const QString &name);
// Renames a file; when the new name does not appear, says so. True on success.
bool RenameFileWaiting(const QString &oldName, const QString &newName);

// True when no running program holds the file open as a JournalFile: the
// working copy of a session that ended without closing it.
bool IsWorkingCopyAbandoned(const QString &fileName);

// Whether this program may write at the path (a file, after links, or a
// folder): the system's answer for the program's user. The superuser is let
// write anywhere but on a read-only or immutable file system or file, so
// tests that run as that user answer for the system with a check of their
// own; an empty check restores the system's. Returns the previous check.
using WritableCheck = std::function<bool(const QString &path)>;
WritableCheck SetWritableCheck(WritableCheck check);
bool IsWritablePlace(const QString &path);
// The same for a path that the system is asked about by another path to the
// same place (OpenedFolder::EntryPath); the check gets path.
bool IsWritablePlace(const QString &path, const QString &accessPath);

// The first of name, name + "1", name + "2", ... that does not exist.
QString FirstFreeFileName(const QString &name);
// The same among the entries of an opened folder.
QString FirstFreeFileName(const OpenedFolder &folder, const QString &name);

// Tests stand in for a failing disk with this: while it answers true for a
// file name, every write to that file fails as a full disk would. Returns the
// previous hook.
using FileWriteFault = std::function<bool(const QString &fileName)>;
FileWriteFault SetFileWriteFault(FileWriteFault fault);
bool FileWriteFails(const QString &fileName);

// The points at which a write of a container file may be cut off by the
// program's end. Tests stop there to check what the disk then holds.
enum class FileStep {
    NewFileWritten,  // a replacement: the new bytes beside the old file
    NewFileFlushed,  // ... and on the disk
    BackupMade,      // ... the old file has its backup name too
    Replaced,        // ... the new file holds the name
    TemporaryTaken,  // ... or another entry took its temporary, and the old
                     // file stands under the temporary's name, to be put back
    JournalAppended, // a commit: data and table block at the working copy's end
    JournalFlushed,  // ... and on the disk
    HeaderWritten,   // ... the header names the new block
};
using FileStepHook = std::function<void(const QString &fileName, FileStep step)>;
FileStepHook SetFileStepHook(FileStepHook hook);
void ReachFileStep(const QString &fileName, FileStep step);
