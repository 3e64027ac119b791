#ifndef STREAMINFO_H
#define STREAMINFO_H

#include <cstddef>
#include <cstdint>

// The blocks the playback side opens a decoder port with, made from a
// stream header (StreamInfoBuilder). The words are the header's own, copied
// from the offsets their names give.
struct VideoStreamInfo {
    int32_t reserved;           // 0
    char codec[32];             // the header's 32 bytes from +36
    int32_t headerWord292;
    int32_t headerWord296;
    int32_t headerWord304;
    int32_t headerWord304x4;    // the word at +304 times 4
    int32_t headerWord308;
    unsigned char extra[256];   // extradataCount bytes from +312, the rest zero
    int32_t extradataCount;     // the header's word at +568, within 0..256
};
static_assert(sizeof(VideoStreamInfo) == 316, "video stream info layout");
static_assert(offsetof(VideoStreamInfo, extra) == 56, "video stream info layout");
static_assert(offsetof(VideoStreamInfo, extradataCount) == 312, "video stream info layout");

struct AudioStreamInfo {
    int32_t reserved;           // 0
    char codec[32];             // the header's 32 bytes from +572
    int32_t sampleRate;         // +828
    int32_t bitsPerSample;      // +832
    int32_t channels;           // +836
    int32_t headerWord844;
    int32_t headerWord840;
};
static_assert(sizeof(AudioStreamInfo) == 56, "audio stream info layout");
static_assert(offsetof(AudioStreamInfo, sampleRate) == 36, "audio stream info layout");

#endif // STREAMINFO_H
