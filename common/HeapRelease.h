// Memory the program frees in bulk (a login's tiles, GL contexts and
// decoders: hundreds of MB) goes back to the system. glibc's malloc keeps
// freed memory in its arenas and raises its trim and mmap thresholds as
// large blocks come and go, so each of the many arenas of the decoder
// threads kept megabytes at its top, and the process grew with every login.
#ifndef HEAPRELEASE_H
#define HEAPRELEASE_H

// At process start: fixed thresholds, so that large blocks stay mapped
// apart and an arena's free top above 128 KiB is given back.
void fixHeapThresholds();

// After a bulk release: hands back what malloc holds free.
void releaseFreedHeap();

#endif // HEAPRELEASE_H
