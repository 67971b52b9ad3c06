// A benchmark measures the program's code as the program runs it: under the
// heap policy that the program's run sets before anything else.
#include "platform/HeapPolicy.h"

namespace {

const bool heapPolicySet = (SetProgramHeapPolicy(), true);

} // namespace
