// What every stream of a simulated camera is made of, live or replayed: the
// stream header that opens it and the sound that goes with its pictures.
#ifndef VEXANET_STREAMMATERIAL_H
#define VEXANET_STREAMMATERIAL_H

#include "EncodedLoop.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vexanet {

// The 1360-byte header of a stream of channel (1-based) and stream (0 main,
// 1 sub) made of loop. badHeader "lengths" puts impossible lengths inside,
// "short" cuts the header to 600 bytes.
std::vector<uint8_t> streamHeader(const EncodedLoop& loop, int channel, int stream, bool audio,
                                  const std::string& badHeader);

// Four seconds of the channel's tone, as A-law.
std::vector<uint8_t> toneLoop(int channel);

// Random bytes over frame, from the generator state random (xorshift).
void garble(std::vector<uint8_t>& frame, size_t len, uint32_t& random);

} // namespace vexanet

#endif
