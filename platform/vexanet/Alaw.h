// G.711 A-law, as the simulated cameras send their sound.
#ifndef VEXANET_ALAW_H
#define VEXANET_ALAW_H

#include <cstdint>

namespace vexanet {

uint8_t alawFromLinear(int16_t sample);
int16_t alawToLinear(uint8_t code);

} // namespace vexanet

#endif
