#pragma once

#include <sys/types.h>

namespace testsupport {

// Waits for a forked child's end, at most the time given, without sleeping:
// its wait status, or -1 when it still runs then (it is killed and reaped).
int WaitForChildEnd(pid_t child, int milliseconds);

} // namespace testsupport
