/*
 * Walks a path to a folder, keeps an O_PATH descriptor of it, and does the later work on entries
 * relative to that descriptor with the *at system calls. Open is the only way to an object, which
 * owns the descriptor and closes it when the last shared pointer goes. The stored path serves for
 * messages and as the fallback where /proc cannot be used. Failures travel in errno: helpers
 * restore it after any call that might change it, because the retry loops for temporary names
 * decide by EEXIST.
 */
#include "OpenedFolder.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ErrnoText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// The system's reason for the failed call, errno left as the call set it.
void SetReason(QString *reason, int code)
{
    // errno is set even when no reason is wanted, and last, since making the text may change it;
    // MoveAside passes null and still reads errno.
    if (reason)
        *reason = ErrnoText(code);
    errno = code;
}

QByteArray Encoded(const QString &name)
{
    return QFile::encodeName(name);
}

// As many links as the system itself follows on one path.
constexpr int MaxLinks = 40;

// The parts of a path, in order; empty and "." parts left out.
void PushParts(std::deque<QByteArray> &parts, const QByteArray &path)
{
    // The new parts go in front of those still waiting: with "c" left to walk, a link to "a/b"
    // makes the queue a, b, c. A ".." part is kept and opened like any other, so after a link it
    // leads to the parent of the real folder.
    std::deque<QByteArray> added;
    for (const QByteArray &part : path.split('/'))
        if (!part.isEmpty() && part != ".")
            added.push_back(part);
    parts.insert(parts.begin(), added.begin(), added.end());
}

// Paths through a descriptor need the process's own folder of descriptors;
// a system without /proc gets the names instead (and loses only the
// guarantee of calls that take whole paths).
bool DescriptorPaths()
{
    // Asked once per process; the answer then holds for every folder.
    static const bool available = ::access("/proc/self/fd", X_OK) == 0;
    return available;
}

int OpenRoot(bool absolute)
{
    // O_PATH gives a descriptor that serves as a base for *at calls and for fstat but cannot be
    // read, so no read permission on the folder is needed.
    return ::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// A temporary's name beside name: a dot and six letters after it; so many
// tries at a free one.
constexpr int TemporaryAttempts = 100;
QString TemporaryName(const QString &name)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QString candidate = name + QLatin1Char('.');
    // The size less one leaves out the string's closing null, so the index runs from 0 to 51.
    for (int i = 0; i < 6; ++i)
        candidate += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return candidate;
}

} // namespace

OpenedFolder::OpenedFolder(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}

OpenedFolder::~OpenedFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

OpenedFolder::Opening OpenedFolder::Open(const QString &path, Links links)
{
    Opening opening;
    // Trailing slashes go but a lone one stays: "/srv//" becomes "/srv", and "//" becomes "/".
    QString shown = path;
    while (shown.size() > 1 && shown.endsWith(QLatin1Char('/')))
        shown.chop(1);
    const QByteArray encoded = Encoded(shown);
    // Without this an empty path would have no parts to walk and would open the current folder.
    if (encoded.isEmpty()) {
        opening.Reason = ErrnoText(ENOENT);
        return opening;
    }
    if (links == Links::Any) {
        const int fd = ::open(encoded.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            opening.Reason = ErrnoText(errno);
        else
            opening.Folder = std::shared_ptr<const OpenedFolder>(new OpenedFolder(fd, shown));
        return opening;
    }

    // One component at a time, none followed by the system: a link is read
    // from the very entry whose owner was looked at.
    const uid_t user = ::geteuid();
    // From here fd is the folder reached so far. It is replaced at each step, and the fail helper
    // closes whatever it holds at that moment.
    int fd = OpenRoot(encoded.startsWith('/'));
    std::deque<QByteArray> parts;
    PushParts(parts, encoded);
    int followed = 0;
    const auto fail = [&](const QString &why) {
        if (fd >= 0)
            ::close(fd);
        opening.Reason = why;
        return opening;
    };
    if (fd < 0)
        return fail(ErrnoText(errno));
    while (!parts.empty()) {
        const QByteArray part = parts.front();
        parts.pop_front();
        // As a folder first, so that an automounted one is mounted; what is
        // no folder is opened as itself, and what was opened is looked at.
        int next = ::openat(fd, part.constData(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC);
        if (next < 0 && errno == ENOTDIR)
            next = ::openat(fd, part.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return fail(ErrnoText(errno));
        struct stat st {};
        if (::fstat(next, &st) != 0) {
            const int code = errno;
            ::close(next);
            return fail(ErrnoText(code));
        }
        // O_PATH with O_NOFOLLOW opened the link itself, so fstat told the link's owner and not
        // its target's.
        if (S_ISLNK(st.st_mode)) {
            if (st.st_uid != user && st.st_uid != 0) {
                ::close(next);
                // In this case the reason is the link's own name, not a system text; ForeignLink
                // tells the caller which of the two it got.
                opening.ForeignLink = true;
                return fail(QFile::decodeName(part));
            }
            // Counted over the whole walk, so links that point at each other end here: 40 are
            // followed and the 41st fails.
            if (++followed > MaxLinks) {
                ::close(next);
                return fail(ErrnoText(ELOOP));
            }
            char target[PATH_MAX];
            // The empty name makes the call read the link that the descriptor holds, so swapping
            // the entry after the owner check changes nothing.
            const ssize_t n = ::readlinkat(next, "", target, sizeof target);
            const int code = errno;
            ::close(next);
            if (n < 0)
                return fail(ErrnoText(code));
            // readlinkat cuts a long target without saying so, and a full buffer may be a cut one.
            // It adds no closing null either, which is why the length is passed on below.
            if (n == ssize_t(sizeof target) || n == 0)
                return fail(ErrnoText(ENAMETOOLONG));
            const QByteArray where(target, n);
            // An absolute target starts again from "/"; a relative one goes on from fd, the folder
            // that holds the link.
            if (where.startsWith('/')) {
                ::close(fd);
                fd = OpenRoot(true);
                if (fd < 0)
                    return fail(ErrnoText(errno));
            }
            PushParts(parts, where);
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            ::close(next);
            return fail(ErrnoText(ENOTDIR));
        }
        ::close(fd);
        // The descriptor passes to fd only after the old one is closed, so one folder is held
        // between steps.
        fd = next;
    }
    // The constructor is private, so std::make_shared could not reach it.
    opening.Folder = std::shared_ptr<const OpenedFolder>(new OpenedFolder(fd, shown));
    return opening;
}

QString OpenedFolder::FilePath(const QString &name) const
{
    if (name.isEmpty())
        return m_path;
    return m_path.endsWith(QLatin1Char('/')) ? m_path + name : m_path + QLatin1Char('/') + name;
}

QString OpenedFolder::EntryPath(const QString &name) const
{
    if (!DescriptorPaths())
        return FilePath(name);
    // With descriptor 7, "a.txt" gives "/proc/self/fd/7/a.txt". Such a path means this folder only
    // inside this process and only while this object lives.
    const QString folder = QStringLiteral("/proc/self/fd/") + QString::number(m_fd);
    return name.isEmpty() ? folder : folder + QLatin1Char('/') + name;
}

QString OpenedFolder::RealPath() const
{
    // A folder that was removed has no links left; the system's name of it
    // would only be its last one with a note.
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || st.st_nlink == 0)
        return QString();
    if (!DescriptorPaths()) {
        // The name's folder as it really is, when that is this very folder.
        char *real = ::realpath(Encoded(m_path).constData(), nullptr);
        struct stat named {};
        // The name may lead to another folder by now; only a matching device and inode prove that
        // the resolved path is this one's.
        const bool same = real && ::stat(real, &named) == 0 && named.st_dev == st.st_dev && named.st_ino == st.st_ino;
        const QString path = same ? QFile::decodeName(real) : QString();
        std::free(real);
        return path;
    }
    char target[PATH_MAX];
    const ssize_t n = ::readlink(Encoded(EntryPath(QString())).constData(), target, sizeof target);
    // A full buffer may hold a cut path, and a text that does not start with "/" is no absolute
    // path; both count as unknown.
    if (n <= 0 || n == ssize_t(sizeof target) || target[0] != '/')
        return QString();
    return QFile::decodeName(QByteArray(target, n));
}

bool OpenedFolder::IsSame(const OpenedFolder &other) const
{
    struct stat a {}, b {};
    // Inode numbers are unique only within one file system, so the device must match too.
    return ::fstat(m_fd, &a) == 0 && ::fstat(other.m_fd, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool OpenedFolder::Stat(const QString &name, struct stat &st) const
{
    return ::fstatat(m_fd, Encoded(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool OpenedFolder::Exists(const QString &name) const
{
    struct stat st {};
    return Stat(name, st);
}

bool OpenedFolder::IsLink(const QString &name) const
{
    struct stat st {};
    return Stat(name, st) && S_ISLNK(st.st_mode);
}

bool OpenedFolder::Holds(const QString &name, const struct stat &file) const
{
    struct stat st {};
    return Stat(name, st) && st.st_dev == file.st_dev && st.st_ino == file.st_ino;
}

int OpenedFolder::HoldEntry(const QString &name, struct stat &st) const
{
    // O_PATH does not open the entry for reading or writing, so a FIFO or a device is held without
    // waiting or touching it.
    const int fd = ::openat(m_fd, Encoded(name).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0) {
        // close may change errno, and the caller is to see why fstat failed.
        const int code = errno;
        ::close(fd);
        errno = code;
        return -1;
    }
    return fd;
}

int OpenedFolder::CreateFile(const QString &name, mode_t mode, QString *reason) const
{
    // O_EXCL makes the check and the creation one step: an existing entry, even a dangling link,
    // fails with EEXIST. The process's umask still narrows mode.
    const int fd = ::openat(m_fd, Encoded(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            mode);
    if (fd < 0)
        SetReason(reason, errno);
    return fd;
}

int OpenedFolder::OpenFile(const QString &name, int flags, QString *reason) const
{
    // O_NONBLOCK keeps the open from waiting for a FIFO's other end, before fstat can tell that it
    // is one. A link fails with ELOOP.
    const int fd = ::openat(m_fd, Encoded(name).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetReason(reason, errno);
        return -1;
    }
    struct stat st {};
    // The code is fstat's own error, 0 for a regular file, EISDIR for a folder, and EINVAL for
    // anything else.
    const int code = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (code != 0) {
        ::close(fd);
        SetReason(reason, code);
        return -1;
    }
    // Blocking again, as a regular file's reads and writes are.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int OpenedFolder::CreateTemporary(const QString &name, mode_t mode, QString &created, QString *reason) const
{
    for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
        const QString candidate = TemporaryName(name);
        // A taken name writes its reason too, so the text counts only when -1 is returned.
        const int fd = CreateFile(candidate, mode, reason);
        if (fd >= 0) {
            created = candidate;
            return fd;
        }
        // Only a taken name is worth another try; other errors would meet the next candidate as
        // well.
        if (errno != EEXIST)
            return -1;
    }
    SetReason(reason, EEXIST);
    return -1;
}

bool OpenedFolder::Rename(const QString &from, const QString &to, bool keepExisting, QString *reason) const
{
    const QByteArray a = Encoded(from);
    const QByteArray b = Encoded(to);
    if (!keepExisting) {
        if (::renameat(m_fd, a.constData(), m_fd, b.constData()) == 0)
            return true;
        SetReason(reason, errno);
        return false;
    }
    if (::renameat2(m_fd, a.constData(), m_fd, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // A file system without it: a second name never replaces either.
    if ((errno != EINVAL && errno != ENOSYS) || ::linkat(m_fd, a.constData(), m_fd, b.constData(), 0) != 0) {
        // errno comes from renameat2 when the second way was not tried, otherwise from linkat,
        // which gives EEXIST when the new name is taken.
        SetReason(reason, errno);
        return false;
    }
    ::unlinkat(m_fd, a.constData(), 0);
    return true;
}

bool OpenedFolder::Exchange(const QString &a, const QString &b, QString *reason) const
{
    if (::renameat2(m_fd, Encoded(a).constData(), m_fd, Encoded(b).constData(), RENAME_EXCHANGE) == 0)
        return true;
    // A kernel without the call and a file system without the flag thus look the same to the
    // caller.
    SetReason(reason, errno == ENOSYS ? EINVAL : errno);
    return false;
}

bool OpenedFolder::MoveAside(const QString &name) const
{
    for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
        // keepExisting makes a taken candidate fail with EEXIST, which leads to the next random
        // name.
        if (Rename(name, TemporaryName(name), true, nullptr))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool OpenedFolder::Link(const QString &from, const OpenedFolder &into, const QString &to, QString *reason) const
{
    // Without AT_SYMLINK_FOLLOW a link gets the second name itself, not its target. Both folders
    // must lie on one file system, or the call fails with EXDEV.
    if (::linkat(m_fd, Encoded(from).constData(), into.m_fd, Encoded(to).constData(), 0) == 0)
        return true;
    SetReason(reason, errno);
    return false;
}

bool OpenedFolder::Remove(const QString &name) const
{
    // With no AT_REMOVEDIR flag a folder is refused.
    return ::unlinkat(m_fd, Encoded(name).constData(), 0) == 0;
}

void OpenedFolder::Sync() const
{
    // fsync does not work on an O_PATH descriptor, so the same folder is opened again for reading
    // through ".", which needs read permission.
    const int fd = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
