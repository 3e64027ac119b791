#ifndef STREAMINFOBUILDER_H
#define STREAMINFOBUILDER_H

#include "playback/device/StreamInfo.h"

// Reads a stream header as the device library delivers it (1360 bytes).
// A shorter block is refused before anything of it is read.
class StreamInfoBuilder {
public:
    static constexpr int kHeaderSize = 1360;

    static bool video(const unsigned char* header, int len, VideoStreamInfo* out);
    static bool audio(const unsigned char* header, int len, AudioStreamInfo* out);
    // The header's audio-present word (+34) is not zero.
    static bool hasAudio(const unsigned char* header, int len);
};

#endif // STREAMINFOBUILDER_H
