/*
 * Converts single samples between 16-bit linear sound and 8-bit A-law, in which a set top bit
 * marks a positive sample.
 */
#include "Alaw.h"

namespace vexanet {

uint8_t alawFromLinear(int16_t sample)
{
    static const int segmentEnd[8] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
    // 1000 gives value 125, segment 2 and code 0x2F, sent as 0xFA; alawToLinear turns that into
    // 1008.
    int value = sample >> 3;
    int mask;
    if (value >= 0) {
        mask = 0xD5;
    } else {
        mask = 0x55;
        // Maps -1 to 0, so -4096 still fits as 4095.
        value = -value - 1;
    }
    int seg = 0;
    while (seg < 8 && value > segmentEnd[seg])
        ++seg;
    if (seg >= 8)
        return static_cast<uint8_t>(0x7F ^ mask);
    int code = seg << 4;
    code |= seg < 2 ? (value >> 1) & 0x0F : (value >> seg) & 0x0F;
    return static_cast<uint8_t>(code ^ mask);
}

int16_t alawToLinear(uint8_t code)
{
    code ^= 0x55;
    int t = (code & 0x0F) << 4;
    int seg = (code & 0x70) >> 4;
    if (seg == 0)
        t += 8;
    else if (seg == 1)
        t += 0x108;
    else
        t = (t + 0x108) << (seg - 1);
    return static_cast<int16_t>((code & 0x80) ? t : -t);
}

} // namespace vexanet
