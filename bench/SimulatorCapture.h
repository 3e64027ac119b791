// Frames of the simulated recorder's live streams, taken through the VX_*
// calls as the client receives them.
#ifndef SIMULATORCAPTURE_H
#define SIMULATORCAPTURE_H

#include "StreamFixture.h"

#include <cstdint>
#include <vector>

struct CapturedStream {
    std::vector<uint8_t> header;                // the 1360-byte stream header
    std::vector<std::vector<uint8_t>> delivered; // frames as delivered, trailers included
    std::vector<bool> key;
    EncodedStream elementary;                    // the same frames without trailers
};

class SimulatorCapture {
public:
    // Logs in to the simulated recorder and takes `frames` video frames of
    // channel 1's stream (0 main, 1 sub), from a key frame on. False when
    // the recorder does not answer.
    static bool capture(int stream, int frames, CapturedStream* out);
    // Fills out->elementary from its header and delivered frames.
    static void readParts(CapturedStream* out);
};

#endif
