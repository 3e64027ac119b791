#ifndef CAPABILITYENTRY_H
#define CAPABILITYENTRY_H

#include <cstdint>

// One combination of resolution, encode format and stream that a channel
// can encode, with its limits: one item of the recorder's VideoCap list.
struct CapabilityEntry {
    char resolution[64] = {};   // as the recorder names it, at most 63 bytes
    char encodeFormat[64] = {};
    int32_t stream = 0;         // 0 main, 1 sub; other values belong to no stream
    int32_t defaultBitRate = 0; // kbps
    int32_t minBitRate = 0;
    int32_t maxBitRate = 0;
    int32_t defaultFrameRate = 0;
    int32_t minFrameRate = 0;
    int32_t maxFrameRate = 0;
    int32_t spare = 0;
    int32_t isDefault = 0;      // 1: the stream's default combination
};

#endif // CAPABILITYENTRY_H
