#include "common/HeapRelease.h"

#include <cstdlib> // defines __GLIBC__ on glibc

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr int kThreshold = 128 * 1024; // glibc's own starting value
// A trim shrinks only the main arena's top: every thread arena keeps its
// tail resident, and each login's new threads push more of them up. A few
// arenas are enough for the decoders.
constexpr int kArenaMax = 8;

} // namespace

void fixHeapThresholds()
{
#ifdef __GLIBC__
    // Setting them stops glibc from raising them on its own.
    mallopt(M_TRIM_THRESHOLD, kThreshold);
    mallopt(M_MMAP_THRESHOLD, kThreshold);
    mallopt(M_ARENA_MAX, kArenaMax);
#endif
}

void releaseFreedHeap()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
