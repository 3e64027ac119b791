// One camera stream, encoded once: a loop of H.264 access units.
#ifndef VEXANET_ENCODEDLOOP_H
#define VEXANET_ENCODEDLOOP_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexanet {

struct EncodedLoop {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> config;              // Annex B SPS and PPS
    std::vector<std::vector<uint8_t>> frames; // Annex B access units
    std::vector<bool> key;
    size_t largestFrame = 0;

    // The first key frame at or after frameNo, wrapping round.
    int nextKeyFrame(int frameNo) const
    {
        int n = static_cast<int>(frames.size());
        for (int i = 0; i < n; ++i) {
            int at = (frameNo + i) % n;
            if (key[at])
                return at;
        }
        return 0;
    }
};

} // namespace vexanet

#endif
