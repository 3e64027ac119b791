// What a stream header part says about a stream, and the decoder it asks for.
#ifndef STREVO_STREAMPART_H
#define STREVO_STREAMPART_H

#include "FfmpegHandles.h"

#include <cstdint>
#include <vector>

namespace strevo {

class LayoutBufferPool;

struct StreamFormat {
    uint32_t codec = 0;
    int width = 0;
    int height = 0;
    int sampleRate = 0;
    int channels = 0;
    std::vector<uint8_t> config; // H.264: Annex B SPS and PPS
};

class StreamPart {
public:
    // Reads a video part (536 bytes, or the 316-byte form of the replay
    // side) or an audio part (276 bytes, or the 56-byte form). Returns
    // SV_OK, SV_ERR_ARG for a block of no known size, SV_ERR_CODEC for a
    // codec or value it cannot decode.
    static int parse(const unsigned char* part, int len, int kind, StreamFormat* out);
    // An opened decoder for the format, or null. Video pictures go into
    // buffers of pictures when given.
    static CodecContextPtr openDecoder(const StreamFormat& format, int kind,
                                       LayoutBufferPool* pictures = nullptr);
};

} // namespace strevo

#endif
