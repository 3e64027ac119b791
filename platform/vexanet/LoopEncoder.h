// Encodes the simulated picture of one channel and stream with libx264.
#ifndef VEXANET_LOOPENCODER_H
#define VEXANET_LOOPENCODER_H

#include "EncodedLoop.h"
#include "SimProfile.h"

#include <functional>
#include <memory>
#include <string>

namespace vexanet {

class LoopEncoder {
public:
    // Null when the encoder fails (error says why) or abort() turned true.
    static std::shared_ptr<EncodedLoop> encode(int channel, int stream, SimPictures pictures,
                                               const std::function<bool()>& abort,
                                               std::string* error);
};

} // namespace vexanet

#endif
