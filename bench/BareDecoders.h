// The bare anchor of the decoders' CPU: as many threads as ports, each
// decoding its own copy of a stream with plain libavcodec, woken for one
// picture at a time at the streams' rate and touching it, nothing more: no queue, no
// callback, none of the program's code. The same work as the ports do,
// with the same cold caches at every picture on a loaded machine, which a
// decoder running flat out in a process of its own does not see.
#ifndef BAREDECODERS_H
#define BAREDECODERS_H

#include "StreamFixture.h"

#include <vector>

struct BareRun {
    long pictures = 0; // 0 when no decoder opened
    double cpuSeconds = 0;
    double wallSeconds = 0;
    double secondsPerPicture() const { return pictures > 0 ? cpuSeconds / double(pictures) : 0; }
};

class BareDecoders {
public:
    // Thread i decodes streams[i % streams.size()] from its first frame on,
    // round and round, for warm-up plus seconds; only the pictures and the
    // CPU time after the warm-up count. The threads' wake-ups are spread
    // evenly over a picture's time, as streams started one after another
    // are.
    static BareRun run(const std::vector<EncodedStream>& streams, int threads, int picturesPerSecond,
                       double seconds, double warmUpSeconds = 1.0);
};

#endif // BAREDECODERS_H
