/*
 * Produces the raw bytes of a simulated stream: its opening header, its looped tone and, for the
 * garbage fault, random frame contents. The header is a zeroed block into which fields are copied
 * at fixed offsets, with the header faults applied last. The functions share no state; the random
 * generator's state belongs to the caller.
 */
#include "StreamMaterial.h"

#include "Alaw.h"
#include "vexanet.h"
#include "vexanet_sim.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vexanet {

namespace {

const uint32_t kHeaderMagic = 0x48535856u; // "VXSH"
const size_t kShortHeader = 600;

// Copies in the machine's byte order and works at unaligned offsets. Nothing checks the bounds: at
// plus the size of T must fit in the block.
template <typename T>
void put(std::vector<uint8_t>& block, size_t at, T value)
{
    std::memcpy(block.data() + at, &value, sizeof(T));
}

} // namespace

std::vector<uint8_t> streamHeader(const EncodedLoop& loop, int channel, int stream, bool audio,
                                  const std::string& badHeader)
{
    std::vector<uint8_t> h(VX_STREAM_HEADER_SIZE, 0);
    put<uint32_t>(h, 0, kHeaderMagic);
    put<uint32_t>(h, 4, VX_STREAM_HEADER_SIZE);
    put<uint32_t>(h, 8, channel);
    put<uint32_t>(h, 12, stream);
    put<uint16_t>(h, VX_HEADER_VIDEO_PRESENT, 1);
    put<uint16_t>(h, VX_HEADER_AUDIO_PRESENT, audio ? 1 : 0);
    const size_t v = VX_HEADER_VIDEO_PART;
    // Bounds both the stored length and the copy below, so a longer config is cut, not written
    // past its field.
    int configLen = static_cast<int>(std::min<size_t>(loop.config.size(), VX_VIDEO_CONFIG_MAX));
    put<uint32_t>(h, v, VX_CODEC_H264);
    put<int32_t>(h, v + 4, loop.width);
    put<int32_t>(h, v + 8, loop.height);
    put<int32_t>(h, v + 12, VXSIM_FPS);
    put<int32_t>(h, v + 16, configLen);
    std::memcpy(h.data() + v + 20, loop.config.data(), configLen);
    if (audio) {
        const size_t a = VX_HEADER_AUDIO_PART;
        put<uint32_t>(h, a, VX_CODEC_ALAW);
        put<int32_t>(h, a + 4, VXSIM_AUDIO_PACKET);
        put<int32_t>(h, VX_HEADER_AUDIO_RATE, VXSIM_AUDIO_RATE);
        put<int32_t>(h, VX_HEADER_AUDIO_BITS, 16); // the decoded sample
        put<int32_t>(h, VX_HEADER_AUDIO_CHANNELS, 1);
    }
    // Runs after the regular fields so that the bad values overwrite them; the audio length is
    // spoiled even in a stream without audio.
    if (badHeader == "lengths") {
        put<int32_t>(h, v + 16, 100000);
        put<int32_t>(h, VX_HEADER_AUDIO_PART + 4, -1);
    } else if (badHeader == "short") {
        // The size field at offset 4 still states the full length.
        h.resize(kShortHeader);
    }
    return h;
}

std::vector<uint8_t> toneLoop(int channel)
{
    const int samples = VXSIM_AUDIO_RATE * VXSIM_LOOP_FRAMES / VXSIM_FPS;
    std::vector<uint8_t> out(samples);
    const double step = 2.0 * M_PI * vxsim_tone_hz(channel) / VXSIM_AUDIO_RATE;
    for (int i = 0; i < samples; ++i) {
        // Sounds for the first fifth of each second, then stays silent for the rest.
        bool sounding = i % VXSIM_AUDIO_RATE < VXSIM_AUDIO_RATE / 5;
        double s = sounding ? 8000.0 * std::sin(step * i) : 0.0;
        out[i] = alawFromLinear(static_cast<int16_t>(s));
    }
    return out;
}

void garble(std::vector<uint8_t>& frame, size_t len, uint32_t& random)
{
    // Stops at the shorter of len and the frame, whose size never changes.
    for (size_t i = 0; i < len && i < frame.size(); ++i) {
        // The state must not be 0, or it stays 0 and writes only zeros. From 1 it becomes 0x42021,
        // so the first byte is 0x21.
        random ^= random << 13;
        random ^= random >> 17;
        random ^= random << 5;
        frame[i] = static_cast<uint8_t>(random);
    }
}

} // namespace vexanet
