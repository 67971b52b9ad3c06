/*
 * Runs child processes for tests and waits for them with a time limit. Both waits use a pidfd,
 * which becomes readable when the child ends, so poll or Qt's event loop can watch it; waitpid
 * then collects the status. PumpUntilChildEnds keeps the parent's event loop running, so a server
 * in the parent can answer a child that talks to it through ExchangeOverSocket.
 */
#include "support/ChildProcess.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <grp.h>
#include <sys/socket.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

int WaitForChildEnd(pid_t child, int milliseconds)
{
    const int fd = int(::syscall(SYS_pidfd_open, child, 0));
    if (fd < 0)
        return -1;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, milliseconds);
    ::close(fd);
    int status = -1;
    if (ready == 1 && ::waitpid(child, &status, 0) == child)
        return status;
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -1;
}

pid_t ForkAsUser(uid_t uid, gid_t gid, const std::function<int()> &body)
{
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    // The order matters: once the user ID is no longer root's, the process may not change its
    // groups any more. _exit skips the exit handlers and buffers inherited from the parent.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0)
        ::_exit(125);
    ::_exit(body());
}

int PumpUntilChildEnds(pid_t child, int milliseconds)
{
    const int fd = int(::syscall(SYS_pidfd_open, child, 0));
    int status = -1;
    if (fd >= 0) {
        QEventLoop loop;
        QSocketNotifier ended(qintptr(fd), QSocketNotifier::Read);
        QObject::connect(&ended, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) == 0)
            loop.exec();
        // The loop also ends when the timer fires, so the descriptor is asked again whether the
        // child has really ended.
        const bool done = ::poll(&p, 1, 0) == 1;
        ::close(fd);
        if (done && ::waitpid(child, &status, 0) == child)
            return status;
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -1;
}

long ExchangeOverSocket(int domain, const void *address, unsigned addressSize, const char *bytes, long size,
                        char *buffer, long capacity)
{
    const int s = ::socket(domain, SOCK_STREAM, 0);
    if (s < 0 || ::connect(s, static_cast<const sockaddr *>(address), socklen_t(addressSize)) != 0)
        return -1;
    for (long sent = 0; sent < size;) {
        // A peer that closes first must not end the child with SIGPIPE.
        const long n = long(::send(s, bytes + sent, size_t(size - sent), MSG_NOSIGNAL));
        if (n <= 0)
            break;
        sent += n;
    }
    long got = 0;
    // A stream may deliver the reply in pieces, so reading goes on until the peer closes, an error
    // occurs or the buffer is full.
    while (got < capacity) {
        const long n = long(::read(s, buffer + got, size_t(capacity - got)));
        if (n <= 0)
            break;
        got += n;
    }
    ::close(s);
    return got;
}

} // namespace testsupport
