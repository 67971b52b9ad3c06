#include "ContainerFileIO.h"

#include "core/Messages.h"
#include "core/ProgramState.h"
#include "platform/OpenedFolder.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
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

QString SimulatedFullDisk()
{
    return QStringLiteral("No space left on device");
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

// The old file's second name: a hard link where the file system has them, a
// copy elsewhere. False when neither could be made. A name reached through
// a symbolic link is replaced at the link's target, so the backup is made of
// the target: a hard link of the target's file (a copy when the link's
// folder is on another file system) beside the link. A link of the link
// itself would be one more name of whatever the link points at, the new file
// after the replacement. A backup name that is itself a link is removed,
// not followed.
bool MakeBackup(const OpenedFolder &fileFolder, const QString &name, const OpenedFolder &backupFolder,
                const QString &backupName)
{
    if (backupFolder.Exists(backupName) && !DeleteFileWaiting(backupFolder, backupName))
        return false;
    if (fileFolder.Link(name, backupFolder, backupName, nullptr))
        return true;
    return QFile::copy(fileFolder.EntryPath(name), backupFolder.EntryPath(backupName));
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

} // namespace

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

ReplaceOutcome ReplaceFileIn(const OpenedFolder &folder, const QString &name,
                             const std::function<bool(QFile &file)> &write, const ReplaceRules &rules,
                             QString *error)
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
            return fail(QString::fromLocal8Bit(std::strerror(ELOOP)));
        const QFileInfo info(end);
        OpenedFolder::Opening opening = OpenedFolder::Open(info.absolutePath(), OpenedFolder::Links::Any);
        if (!opening.Folder)
            return fail(info.absolutePath() + QStringLiteral(": ") + opening.Reason);
        linked = std::move(opening.Folder);
        target = linked.get();
        targetName = info.fileName();
    }
    struct stat old {};
    const bool existed = target->Stat(targetName, old);
    if (existed && S_ISDIR(old.st_mode))
        return fail(QString::fromLocal8Bit(std::strerror(EISDIR)));
    // A file or folder there that may not be written is not replaced.
    if (!IsWritablePlace(target->Path(), target->EntryPath(QString())))
        return fail(target->Path() + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EACCES)));
    if (existed && !IsWritablePlace(shown, target->EntryPath(targetName)))
        return fail(QString::fromLocal8Bit(std::strerror(EACCES)));

    QString temporary;
    QString why;
    // Until its permissions are the old file's, nobody else reads it.
    const int fd = target->CreateTemporary(targetName, existed ? 0600 : 0666, temporary, &why);
    if (fd < 0)
        return fail(why);
    QFile file;
    const auto drop = [&](const QString &reason) {
        file.close();
        target->Remove(temporary);
        return fail(reason);
    };
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        target->Remove(temporary);
        return fail(file.errorString());
    }
    const int permissions = rules.Permissions >= 0 ? rules.Permissions : existed ? int(old.st_mode & 07777) : -1;
    if (permissions >= 0 && ::fchmod(file.handle(), mode_t(permissions)) != 0)
        return drop(SystemError());
    if (!write(file))
        return drop(file.errorString());
    if (FileWriteFails(shown))
        return drop(SimulatedFullDisk());
    ReachFileStep(shown, FileStep::NewFileWritten);
    if (!file.flush() || ::fsync(file.handle()) != 0)
        return drop(file.error() != QFileDevice::NoError ? file.errorString() : SystemError());
    file.close();
    ReachFileStep(shown, FileStep::NewFileFlushed);
    // The new bytes are safe beside the old file. The old one keeps its name
    // until the rename replaces it in one step; its backup is a second name.
    if (!rules.BackupName.isEmpty() && existed && !MakeBackup(*target, targetName, folder, rules.BackupName)) {
        ShowMessageBox(nullptr,
                       shown + QStringLiteral(" -> ") + folder.FilePath(rules.BackupName)
                           + QString::fromUtf8(" file átnevezése sikertelen!"),
                       0, QString());
    }
    ReachFileStep(shown, FileStep::BackupMade);
    // A link put in the file's place meanwhile is not replaced.
    if (rules.RefuseLink && folder.IsLink(name)) {
        target->Remove(temporary);
        return ReplaceOutcome::RefusedLink;
    }
    if (!target->Rename(temporary, targetName, rules.KeepNewcomer && !existed, &why)) {
        target->Remove(temporary);
        return fail(why);
    }
    ReachFileStep(shown, FileStep::Replaced);
    // The rename lasts across a power failure.
    target->Sync();
    return ReplaceOutcome::Done;
}

bool ReplaceFileContents(const OpenedFolder &folder, const QString &name, const QByteArray &data,
                         const ReplaceRules &rules, QString *error)
{
    // The image goes to the file in one write, not through a buffer.
    const auto write = [&data](QFile &file) { return file.write(data) == data.size(); };
    const ReplaceOutcome outcome = ReplaceFileIn(folder, name, write, rules, error);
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

bool JournalFile::Open(const QString &fileName, qint64 expectedSize, QString *error)
{
    Close();
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDWR | O_CLOEXEC);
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
    // The lock goes with the open file, and with the process when it dies.
    ::flock(fd, LOCK_EX | LOCK_NB);
    m_fd = fd;
    m_fileName = fileName;
    return true;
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
                *error = n < 0 ? SystemError() : SimulatedFullDisk();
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

