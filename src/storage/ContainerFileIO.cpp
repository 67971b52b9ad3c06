#include "ContainerFileIO.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "platform/OpenedFolder.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct FileWriteFaultSlot {
    FileWriteFault Value;
};

FileWriteFault &Fault()
{
    return Program().Slot<FileWriteFaultSlot>().Value;
}

struct FileStepHookSlot {
    FileStepHook Value;
};

FileStepHook &StepHook()
{
    return Program().Slot<FileStepHookSlot>().Value;
}

QString Text(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

// Windows could leave a deleted or renamed file in place for a moment; wait
// a little before calling it a failure.
template <typename Done>
bool WaitFor(Done done)
{
    for (int check = 0; check < 10; ++check) {
        if (done())
            return true;
        QThread::msleep(10);
    }
    return done();
}

struct WritableCheckSlot {
    WritableCheck Value;
};

WritableCheck &Writable()
{
    return Program().Slot<WritableCheckSlot>().Value;
}

} // namespace

WritableCheck SetWritableCheck(WritableCheck check)
{
    WritableCheck previous = std::move(Writable());
    Writable() = std::move(check);
    return previous;
}

bool IsWritablePlace(const QString &path)
{
    return IsWritablePlace(path, path);
}

bool IsWritablePlace(const QString &path, const QString &accessPath)
{
    if (Writable())
        return Writable()(path);
    // With the effective user, as the writes are made.
    return ::faccessat(AT_FDCWD, QFile::encodeName(accessPath).constData(), W_OK, AT_EACCESS) == 0;
}

FileWriteFault SetFileWriteFault(FileWriteFault fault)
{
    FileWriteFault previous = std::move(Fault());
    Fault() = std::move(fault);
    return previous;
}

bool FileWriteFails(const QString &fileName)
{
    return Fault() && Fault()(fileName);
}

bool DeleteFileWaiting(const QString &name)
{
    QFile::remove(name);
    if (WaitFor([&] { return !QFileInfo::exists(name); }))
        return true;
    ShowMessageBox(nullptr, name + QString::fromUtf8(" file nem törölhető!"), 0, QString());
    return false;
}

bool DeleteFileWaiting(const OpenedFolder &folder, const QString &name)
{
    folder.Remove(name);
    if (WaitFor([&] { return !folder.Exists(name); }))
        return true;
    ShowMessageBox(nullptr, folder.FilePath(name) + QString::fromUtf8(" file nem törölhető!"), 0, QString());
    return false;
}

bool RenameFileWaiting(const QString &oldName, const QString &newName)
{
    QFile::rename(oldName, newName);
    if (WaitFor([&] { return QFileInfo::exists(newName); }))
        return true;
    ShowMessageBox(nullptr, oldName + QStringLiteral(" -> ") + newName + QString::fromUtf8(" file átnevezése sikertelen!"),
                   0, QString());
    return false;
}

QString FirstFreeFileName(const QString &name)
{
    if (!QFileInfo::exists(name))
        return name;
    for (int i = 1;; ++i) {
        const QString candidate = name + QString::number(i);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString FirstFreeFileName(const OpenedFolder &folder, const QString &name)
{
    if (!folder.Exists(name))
        return name;
    for (int i = 1;; ++i) {
        const QString candidate = name + QString::number(i);
        if (!folder.Exists(candidate))
            return candidate;
    }
}

namespace {

// Copies what is left to read of one descriptor to the other; 0, or the
// errno of the call that failed.
int CopyDescriptor(int from, int to)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return w < 0 ? errno : ENOSPC;
            done += w;
        }
    }
}

// The old file's second name: a hard link where the file system has them, a
// copy elsewhere. False when neither could be made. A name reached through
// a symbolic link is replaced at the link's target, so the backup is made of
// the target: a hard link of the target's file (a copy when the link's
// folder is on another file system) beside the link. A link of the link
// itself would be one more name of whatever the link points at, the new file
// after the replacement. A backup name that is itself a link is removed,
// not followed. The backup is of the very file old describes: a name that
// holds another entry by then (renamed over it meanwhile) gives none.
bool MakeBackup(const OpenedFolder &fileFolder, const QString &name, const struct stat &old,
                const OpenedFolder &backupFolder, const QString &backupName)
{
    if (backupFolder.Exists(backupName) && !DeleteFileWaiting(backupFolder, backupName))
        return false;
    if (fileFolder.Link(name, backupFolder, backupName, nullptr)) {
        if (backupFolder.Holds(backupName, old))
            return true;
        backupFolder.Remove(backupName);
        return false;
    }
    const int from = fileFolder.OpenFile(name, O_RDONLY, nullptr);
    struct stat opened {};
    if (from < 0 || ::fstat(from, &opened) != 0 || opened.st_dev != old.st_dev || opened.st_ino != old.st_ino) {
        if (from >= 0)
            ::close(from);
        return false;
    }
    const int to = backupFolder.CreateFile(backupName, old.st_mode & 07777, nullptr);
    struct stat made {};
    const bool copied = to >= 0 && ::fstat(to, &made) == 0 && CopyDescriptor(from, to) == 0;
    ::close(from);
    // Still open, so that its number is not another file's yet.
    if (!copied && to >= 0 && backupFolder.Holds(backupName, made))
        backupFolder.Remove(backupName);
    if (to >= 0)
        ::close(to);
    return copied;
}

QString LinkRefusedText()
{
    return QStringLiteral("the name is a symbolic link, which is not written through");
}

// Where a name that is a link leads, as the user's saves follow it: the
// last of its chain of links, resolved from the folder where it stands.
QString LinkChainEnd(const OpenedFolder &folder, const QString &name)
{
    const QString real = folder.RealPath();
    QFileInfo at((real.isEmpty() ? folder.Path() : real) + QLatin1Char('/') + name);
    for (int depth = 0; depth < 128 && at.isSymLink(); ++depth)
        at.setFile(at.symLinkTarget());
    return at.isSymLink() ? QString() : at.absoluteFilePath();
}

// A new file written through its descriptor: each write is one call of the
// system's, and the reason of the first that fails is kept, so that a full
// disk is said as such. While FileWriteFails answers true for the file, its
// writes and its flush fail as on a full disk.
class DescriptorWriter : public QIODevice {
public:
    DescriptorWriter(int fd, QString shown) : m_fd(fd), m_shown(std::move(shown))
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    ~DescriptorWriter() override { Close(); }
    DescriptorWriter(const DescriptorWriter &) = delete;
    DescriptorWriter &operator=(const DescriptorWriter &) = delete;

    bool isSequential() const override { return true; }
    // Puts what was written on the disk.
    bool Sync()
    {
        if (FileWriteFails(m_shown))
            return Failed(ENOSPC);
        return ::fsync(m_fd) == 0 || Failed(errno);
    }
    bool Failed(int code)
    {
        if (m_failure == 0)
            m_failure = code;
        return false;
    }
    // Why the file did not take its bytes: the system's reason, a full disk
    // said as such.
    QString FailureText() const { return m_failure ? SystemErrorText(m_failure) : errorString(); }
    // The descriptor, left open, for the caller to keep.
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (FileWriteFails(m_shown)) {
            Failed(ENOSPC);
            return -1;
        }
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                Failed(n < 0 ? errno : ENOSPC);
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int m_fd = -1;
    QString m_shown;
    int m_failure = 0;
};

// Puts the written temporary under the name, and only it: what holds the
// name afterwards is checked to be the very file written (made), so that an
// entry renamed over the temporary meanwhile never stays under the name. A
// name that held a file (old, which the caller holds open, so that no other
// entry has its number) has the two exchanged in one step, so that the old
// file is still there to be put back; the temporary's name then holds the
// old file, and is removed. False with the reason when the file
// is not in place. The name then holds the old file again where the file
// system can swap two names, and the entry that took the temporary's place
// is back under the temporary's name. Where that cannot be (the file system
// cannot swap names, or the temporary's name was taken once more), the
// name is freed of what holds it, moved back to the temporary's name or
// aside to a free one beside it, and the reason says when the old file is
// gone from the name.
bool PutInPlace(const OpenedFolder &folder, const QString &temporary, const QString &name, const QString &shown,
                const struct stat &made, const struct stat *old, bool keepNewcomer, const QString &backup,
                QString &why)
{
    const auto failed = [&why](int code) {
        why = SystemErrorText(code);
        return false;
    };
    bool exchanged = false;
    if (old) {
        exchanged = folder.Exchange(temporary, name, nullptr);
        // Where the file system cannot swap names, or the old file has gone
        // meanwhile, the temporary is renamed over the name.
        if (!exchanged && errno != EINVAL && errno != ENOENT)
            return failed(errno);
    }
    if (!exchanged && !folder.Rename(temporary, name, keepNewcomer && !old, nullptr))
        return failed(errno);
    if (folder.Holds(name, made)) {
        if (exchanged && folder.Holds(temporary, *old))
            folder.Remove(temporary);
        return true;
    }
    // Another entry took the temporary's place before the name was given:
    // the name goes back to what it held, or is freed of what is not the
    // program's.
    why = Text("IDS_WRITETEMPORARYTAKEN") + folder.FilePath(temporary);
    if (exchanged)
        ReachFileStep(shown, FileStep::TemporaryTaken);
    const bool restored = exchanged && folder.Exchange(temporary, name, nullptr) && folder.Holds(name, *old);
    const bool undone = restored || (!exchanged && folder.Rename(name, temporary, true, nullptr));
    if (!undone)
        folder.MoveAside(name);
    if (!restored && old) {
        why += QLatin1Char('\n');
        why += backup.isEmpty() ? Text("IDS_WRITEOLDFILEGONE") : Text("IDS_WRITEOLDFILEINBACKUP") + backup;
    }
    return false;
}

} // namespace

QString SystemErrorText(int code)
{
    if (code == ENOSPC || code == EDQUOT)
        return Text("IDS_DISKFULL");
    return QString::fromLocal8Bit(std::strerror(code));
}

QString SystemError()
{
    return SystemErrorText(errno);
}

ReplaceOutcome ReplaceFileIn(const OpenedFolder &folder, const QString &name,
                             const std::function<bool(QIODevice &file)> &write, const ReplaceRules &rules,
                             QString *error, int *descriptor)
{
    // The name the hooks and messages know the file by.
    const QString shown = folder.FilePath(name);
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return ReplaceOutcome::Failed;
    };
    struct stat st {};
    const bool there = folder.Stat(name, st);
    // A name reached through a link is replaced at the link's target, in the
    // target's folder; the backup stays beside the link.
    const OpenedFolder *target = &folder;
    QString targetName = name;
    std::shared_ptr<const OpenedFolder> linked;
    if (there && S_ISLNK(st.st_mode)) {
        if (rules.RefuseLink)
            return ReplaceOutcome::RefusedLink;
        const QString end = LinkChainEnd(folder, name);
        if (end.isEmpty())
            return fail(SystemErrorText(ELOOP));
        const QFileInfo info(end);
        OpenedFolder::Opening opening = OpenedFolder::Open(info.absolutePath(), OpenedFolder::Links::Any);
        if (!opening.Folder)
            return fail(info.absolutePath() + QStringLiteral(": ") + opening.Reason);
        linked = std::move(opening.Folder);
        target = linked.get();
        targetName = info.fileName();
    }
    // The old file is held open until the replacement is over: taken from
    // its name meanwhile, it keeps the number of its inode, so no entry made
    // since is taken for it by the number.
    struct stat old {};
    const int held = target->HoldEntry(targetName, old);
    if (held < 0 && errno != ENOENT)
        return fail(SystemError());
    const auto release = qScopeGuard([held] {
        if (held >= 0)
            ::close(held);
    });
    const bool existed = held >= 0;
    if (existed && S_ISDIR(old.st_mode))
        return fail(SystemErrorText(EISDIR));
    // A file or folder there that may not be written is not replaced.
    if (!IsWritablePlace(target->Path(), target->EntryPath(QString())))
        return fail(target->Path() + QStringLiteral(": ") + SystemErrorText(EACCES));
    if (existed && !IsWritablePlace(shown, target->EntryPath(targetName)))
        return fail(SystemErrorText(EACCES));

    QString temporary;
    // Until its permissions are the old file's, nobody else reads it.
    const int fd = target->CreateTemporary(targetName, existed ? 0600 : 0666, temporary, nullptr);
    if (fd < 0)
        return fail(SystemErrorText(errno));
    DescriptorWriter file(fd, shown);
    // The file written, told from any other by its inode while the
    // descriptor holds it.
    struct stat made {};
    ::fstat(fd, &made);
    // What was made goes again; an entry renamed over the temporary is not
    // the program's to remove.
    const auto removeMade = [&] {
        if (target->Holds(temporary, made))
            target->Remove(temporary);
    };
    const auto drop = [&](const QString &reason) {
        removeMade();
        return fail(reason);
    };
    const int permissions = rules.Permissions >= 0 ? rules.Permissions : existed ? int(old.st_mode & 07777) : -1;
    if (permissions >= 0 && ::fchmod(fd, mode_t(permissions)) != 0)
        return drop(SystemError());
    if (!write(file))
        return drop(file.FailureText());
    ReachFileStep(shown, FileStep::NewFileWritten);
    if (!file.Sync())
        return drop(file.FailureText());
    ReachFileStep(shown, FileStep::NewFileFlushed);
    // The new bytes are safe beside the old file. The old one keeps its name
    // until the new one takes it in one step; its backup is a second name.
    const bool backedUp = !rules.BackupName.isEmpty() && existed &&
                          MakeBackup(*target, targetName, old, folder, rules.BackupName);
    if (!rules.BackupName.isEmpty() && existed && !backedUp) {
        ShowMessageBox(nullptr,
                       shown + QStringLiteral(" -> ") + folder.FilePath(rules.BackupName)
                           + QString::fromUtf8(" file átnevezése sikertelen!"),
                       0, QString());
    }
    ReachFileStep(shown, FileStep::BackupMade);
    // A link put in the file's place meanwhile is not replaced.
    if (rules.RefuseLink && folder.IsLink(name)) {
        removeMade();
        return ReplaceOutcome::RefusedLink;
    }
    QString why;
    if (!PutInPlace(*target, temporary, targetName, shown, made, existed ? &old : nullptr, rules.KeepNewcomer,
                    backedUp ? folder.FilePath(rules.BackupName) : QString(), why))
        return drop(why);
    ReachFileStep(shown, FileStep::Replaced);
    // The rename lasts across a power failure.
    target->Sync();
    if (descriptor)
        *descriptor = file.Release();
    return ReplaceOutcome::Done;
}

bool ReplaceFileContents(const OpenedFolder &folder, const QString &name, const QByteArray &data,
                         const ReplaceRules &rules, QString *error, int *descriptor)
{
    // The image goes to the file in one write, not through a buffer.
    const auto write = [&data](QIODevice &file) { return file.write(data) == data.size(); };
    const ReplaceOutcome outcome = ReplaceFileIn(folder, name, write, rules, error, descriptor);
    if (outcome == ReplaceOutcome::RefusedLink && error)
        *error = LinkRefusedText();
    return outcome == ReplaceOutcome::Done;
}

bool ReplaceFileContents(const QString &fileName, const QByteArray &data, const QString &backupName, QString *error)
{
    const QFileInfo info(fileName);
    const OpenedFolder::Opening opening = OpenedFolder::Open(info.absolutePath(), OpenedFolder::Links::Any);
    if (!opening.Folder) {
        if (error)
            *error = opening.Reason;
        return false;
    }
    ReplaceRules rules;
    if (!backupName.isEmpty()) {
        // The backup goes beside the file.
        if (QFileInfo(backupName).absolutePath() != info.absolutePath()) {
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(EXDEV));
            return false;
        }
        rules.BackupName = QFileInfo(backupName).fileName();
    }
    return ReplaceFileContents(*opening.Folder, info.fileName(), data, rules, error);
}

int CreateFileWith(const OpenedFolder &folder, const QString &name, const QByteArray &bytes, QString *error)
{
    const int fd = folder.CreateFile(name, 0666, nullptr);
    if (fd < 0) {
        if (error)
            *error = SystemErrorText(errno);
        return -1;
    }
    DescriptorWriter file(fd, folder.FilePath(name));
    struct stat made {};
    ::fstat(fd, &made);
    if (file.write(bytes) == bytes.size())
        return file.Release();
    if (error)
        *error = file.FailureText();
    // Removed while it is still open, so that its number is not another
    // file's yet.
    if (folder.Holds(name, made))
        folder.Remove(name);
    return -1;
}

bool JournalFile::Open(const OpenedFolder &folder, const QString &name, qint64 expectedSize, QString *error)
{
    Close();
    const int fd = folder.OpenFile(name, O_WRONLY, nullptr);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        if (error)
            *error = SystemError();
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    if (info.st_size < expectedSize) {
        ::close(fd);
        if (error)
            *error = QStringLiteral("the file is shorter than expected");
        return false;
    }
    Adopt(fd, folder.FilePath(name));
    return true;
}

void JournalFile::Adopt(int fd, const QString &fileName)
{
    Close();
    // The lock goes with the open file, and with the process when it dies.
    ::flock(fd, LOCK_EX | LOCK_NB);
    m_fd = fd;
    m_fileName = fileName;
}

bool IsWorkingCopyAbandoned(const QString &fileName)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

void JournalFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool JournalFile::WriteAt(qint64 pos, const char *data, qint64 size, QString *error)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(m_fd, data, size_t(size), off_t(pos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (error)
                *error = SystemErrorText(n < 0 ? errno : ENOSPC);
            return false;
        }
        data += n;
        pos += n;
        size -= n;
    }
    return true;
}

bool JournalFile::Flush(QString *error)
{
    if (::fdatasync(m_fd) == 0)
        return true;
    if (error)
        *error = SystemError();
    return false;
}

FileStepHook SetFileStepHook(FileStepHook hook)
{
    FileStepHook previous = std::move(StepHook());
    StepHook() = std::move(hook);
    return previous;
}

void ReachFileStep(const QString &fileName, FileStep step)
{
    if (StepHook())
        StepHook()(fileName, step);
}

