#include "ContainerFileIO.h"

#include "core/Messages.h"
#include "core/ProgramState.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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
    if (Writable())
        return Writable()(path);
    // With the effective user, as the writes are made.
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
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

namespace {

// The old file's second name: a hard link where the file system has them, a
// copy elsewhere. False when neither could be made. A name reached through
// a symbolic link is replaced at the link's target, so the backup is made of
// the target: a hard link of the target's file (a copy when the link's
// folder is on another file system) beside the link. A link of the link
// itself would be one more name of whatever the link points at, the new file
// after the replacement. A backup name that is itself a link is removed,
// not followed.
bool MakeBackup(const QString &fileName, const QString &backupName)
{
    const QFileInfo backup(backupName);
    if ((backup.exists() || backup.isSymLink()) && !DeleteFileWaiting(backupName))
        return false;
    const QFileInfo file(fileName);
    const QString source = file.isSymLink() ? file.canonicalFilePath() : fileName;
    if (source.isEmpty())
        return false;
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(backupName).constData()) == 0)
        return true;
    return QFile::copy(source, backupName);
}

// Makes a rename in the folder last across a power failure; a folder that
// cannot be opened or flushed changes nothing for a running program.
void FlushFolder(const QString &fileName)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(fileName).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool ReplaceFileContents(const QString &fileName, const QByteArray &data, const QString &backupName, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // The new file is made in the folder of the name (of a link's target),
    // and a file there that may not be written is not replaced.
    {
        const QFileInfo info(fileName);
        const QString resolved = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
        const QString folder = QFileInfo(resolved.isEmpty() ? info.absoluteFilePath() : resolved).absolutePath();
        // A folder that is missing is left to the write to report.
        if (QFileInfo(folder).isDir() && !IsWritablePlace(folder))
            return fail(folder + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EACCES)));
        if (info.exists() && !IsWritablePlace(fileName))
            return fail(QString::fromLocal8Bit(std::strerror(EACCES)));
    }
    QSaveFile file(fileName);
    file.setDirectWriteFallback(false);
    // Unbuffered: the image goes to the file in one write, not through a copy.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    if (file.write(data) != data.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    if (FileWriteFails(fileName)) {
        file.cancelWriting();
        return fail(SimulatedFullDisk());
    }
    ReachFileStep(fileName, FileStep::NewFileWritten);
    if (!file.flush() || ::fdatasync(file.handle()) != 0) {
        const QString why = file.error() != QFileDevice::NoError ? file.errorString() : SystemError();
        file.cancelWriting();
        return fail(why);
    }
    ReachFileStep(fileName, FileStep::NewFileFlushed);
    // The new bytes are safe beside the old file. The old one keeps its name
    // until the rename replaces it in one step; its backup is a second name.
    if (!backupName.isEmpty() && QFileInfo::exists(fileName) && !MakeBackup(fileName, backupName)) {
        ShowMessageBox(nullptr,
                       fileName + QStringLiteral(" -> ") + backupName
                           + QString::fromUtf8(" file átnevezése sikertelen!"),
                       0, QString());
    }
    ReachFileStep(fileName, FileStep::BackupMade);
    if (!file.commit())
        return fail(file.errorString());
    ReachFileStep(fileName, FileStep::Replaced);
    FlushFolder(fileName);
    return true;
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

