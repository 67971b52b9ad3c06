#include "platform/HeapPolicy.h"

#include <gtest/gtest.h>

#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

#ifdef __GLIBC__
// Memory a job frees at the top of the heap stays with the program for the
// next job, and a block of a few megabytes comes from the heap, not from a
// mapping of its own that freeing gives back.
TEST(HeapPolicyTest, FreedMemoryStaysForTheNextJob)
{
    SetProgramHeapPolicy();
    // Whatever earlier work left free at the top is given back first.
    malloc_trim(0);
    const size_t mapped = mallinfo2().hblks;
    auto large = std::make_unique<char[]>(size_t(8) << 20);
    for (size_t i = 0; i < (size_t(8) << 20); i += 4096)
        large[i] = 1;
    EXPECT_EQ(mallinfo2().hblks, mapped);
    const size_t freeBefore = mallinfo2().fordblks;
    large.reset();
    // The 8 MB are free in the heap, not given back to the system.
    EXPECT_GE(mallinfo2().fordblks, freeBefore + (size_t(8) << 20));
}
#endif

} // namespace
