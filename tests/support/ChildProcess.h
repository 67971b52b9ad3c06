#pragma once

#include <sys/types.h>
#include <sys/wait.h>

#include <functional>

namespace testsupport {

// Waits for a forked child's end, at most the time given, without sleeping:
// its wait status, or -1 when it still runs then (it is killed and reaped).
int WaitForChildEnd(pid_t child, int milliseconds);

// Forks a child that becomes the user and group given, with no other groups,
// and ends with what body returns (125 when it could not become the user).
// Meant for a test that runs as root; the child runs only system calls.
// The parent gets the child's id, -1 when it cannot fork.
pid_t ForkAsUser(uid_t uid, gid_t gid, const std::function<int()> &body);

// Runs the thread's event loop until the child has ended, at most the time
// given, without sleeping: its wait status, or -1 when it still runs then
// (it is killed and reaped).
int PumpUntilChildEnds(pid_t child, int milliseconds);

// In a child: connects a stream socket to the address (sockaddr of the
// size), writes the bytes and reads what comes until the other end closes,
// into the buffer (at most its size). The count read, -1 when the
// connection could not be made.
long ExchangeOverSocket(int domain, const void *address, unsigned addressSize, const char *bytes, long size,
                        char *buffer, long capacity);

} // namespace testsupport
