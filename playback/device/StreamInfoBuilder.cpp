/*
 * Copies fields at fixed offsets out of a raw stream header into the blocks a decoder port is
 * opened with. Both block readers check the pointers and the header length before they zero and
 * fill the output, so a false leaves it untouched.
 */
#include "playback/device/StreamInfoBuilder.h"

#include <algorithm>
#include <cstring>

namespace {

int32_t word(const unsigned char* header, int at)
{
    int32_t v;
    // memcpy, since the header need not be aligned for an int32_t.
    std::memcpy(&v, header + at, sizeof(v));
    return v;
}

bool whole(const unsigned char* header, int len)
{
    // The full length covers the offsets read below, the furthest being the word at 844, so the
    // readers need no checks of their own.
    return header && len >= StreamInfoBuilder::kHeaderSize;
}

} // namespace

bool StreamInfoBuilder::video(const unsigned char* header, int len, VideoStreamInfo* out)
{
    if (!whole(header, len) || !out)
        return false;
    std::memset(out, 0, sizeof(*out));
    std::memcpy(out->codec, header + 36, sizeof(out->codec));
    out->headerWord292 = word(header, 292);
    out->headerWord296 = word(header, 296);
    out->headerWord304 = word(header, 304);
    // Unsigned, so that a recorder's huge word wraps instead of overflowing.
    out->headerWord304x4 = int32_t(uint32_t(out->headerWord304) * 4u);
    out->headerWord308 = word(header, 308);
    // The count is the recorder's: it never copies past the field.
    const int count = std::clamp(word(header, 568), 0, int(sizeof(out->extra)));
    // A stated 300 copies 256 bytes, a negative count none.
    std::memcpy(out->extra, header + 312, size_t(count));
    out->extradataCount = count;
    return true;
}

bool StreamInfoBuilder::audio(const unsigned char* header, int len, AudioStreamInfo* out)
{
    if (!whole(header, len) || !out)
        return false;
    std::memset(out, 0, sizeof(*out));
    std::memcpy(out->codec, header + 572, sizeof(out->codec));
    out->sampleRate = word(header, 828);
    out->bitsPerSample = word(header, 832);
    out->channels = word(header, 836);
    out->headerWord844 = word(header, 844);
    out->headerWord840 = word(header, 840);
    return true;
}

bool StreamInfoBuilder::hasAudio(const unsigned char* header, int len)
{
    if (!whole(header, len))
        return false;
    uint16_t present;
    std::memcpy(&present, header + 34, sizeof(present));
    return present != 0;
}
