#include "SafeFile.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<qint64> Cap{DefaultFileSizeCap};

void SetReason(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
}

QString ErrnoText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QString KindText(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("is a directory, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("is a FIFO (named pipe), not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("is a socket, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("is a device, not a file");
    return QStringLiteral("is not a regular file");
}

QString TooLargeText(qint64 cap)
{
    return QStringLiteral("is larger than %1 MB, the largest file the program reads (setting MaxFileSizeMB)")
        .arg((cap + 1024 * 1024 - 1) / (1024 * 1024));
}

// Opens without blocking and checks the kind on the open descriptor, so that
// nothing can be swapped in between the check and the read.
int OpenRegularDescriptor(const QString &fileName, QString *reason, qint64 *size)
{
    const QByteArray path = QFile::encodeName(fileName);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        SetReason(reason, ErrnoText(errno));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        SetReason(reason, ErrnoText(errno));
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        SetReason(reason, KindText(st.st_mode));
        ::close(fd);
        return -1;
    }
    // A regular file reads as it always does.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (size)
        *size = qint64(st.st_size);
    return fd;
}

} // namespace

qint64 FileSizeCap()
{
    return Cap.load();
}

void SetFileSizeCap(qint64 bytes)
{
    Cap.store(bytes > 0 ? bytes : DefaultFileSizeCap);
}

// The program's built-in resources are no names from outside.
static bool SafeFileIsResourceName(const QString &fileName)
{
    return fileName.startsWith(QLatin1Char(':')) || fileName.startsWith(QLatin1String("qrc:"));
}

bool OpenRegularFile(QFile &file, const QString &fileName, QString *reason)
{
    if (SafeFileIsResourceName(fileName)) {
        file.setFileName(fileName);
        if (file.open(QIODevice::ReadOnly))
            return true;
        SetReason(reason, file.errorString());
        return false;
    }
    const int fd = OpenRegularDescriptor(fileName, reason, nullptr);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        SetReason(reason, file.errorString());
        ::close(fd);
        return false;
    }
    return true;
}

bool ReadRegularFile(const QString &fileName, QByteArray &bytes, QString *reason, qint64 cap)
{
    if (cap < 0)
        cap = FileSizeCap();
    if (SafeFileIsResourceName(fileName)) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            SetReason(reason, file.errorString());
            return false;
        }
        bytes = file.readAll();
        return true;
    }
    qint64 size = 0;
    const int fd = OpenRegularDescriptor(fileName, reason, &size);
    if (fd < 0)
        return false;
    if (size > cap) {
        ::close(fd);
        SetReason(reason, TooLargeText(cap));
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        SetReason(reason, file.errorString());
        ::close(fd);
        return false;
    }
    // The buffer starts at the size the file has now, one byte over so that
    // the end shows at once, and grows only while a growing file still
    // delivers: such a file is still held to the cap. Asking for the cap at
    // once would reserve the whole cap for every file read.
    bytes = QByteArray(qMin(size, cap) + 1, Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > cap)
                break;
            bytes.resize(qMin(cap + 1, 2 * got));
        }
        const qint64 n = file.read(bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            SetReason(reason, file.errorString());
            bytes.clear();
            return false;
        }
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    if (bytes.size() > cap) {
        SetReason(reason, TooLargeText(cap));
        bytes.clear();
        return false;
    }
    return true;
}

bool IsRegularOrAbsent(const QString &fileName, QString *reason)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct stat st {};
    // Nothing that stands there (or a name that cannot hold a file at all,
    // which the writer will report): nothing to block on.
    if (::stat(path.constData(), &st) != 0)
        return true;
    if (S_ISREG(st.st_mode))
        return true;
    SetReason(reason, KindText(st.st_mode));
    return false;
}
