/*
 * Sets two glibc allocator thresholds; call it before large allocations.
 */
#include "HeapPolicy.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void SetProgramHeapPolicy()
{
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}
