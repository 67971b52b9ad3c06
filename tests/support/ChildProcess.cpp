#include "support/ChildProcess.h"

#include <csignal>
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

} // namespace testsupport
