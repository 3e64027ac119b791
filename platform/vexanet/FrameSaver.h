// What a queued writer writes frames into: a stream's MP4 files
// (StreamSaver), or a stand-in of the tests.
#ifndef VEXANET_FRAMESAVER_H
#define VEXANET_FRAMESAVER_H

#include "EncodedLoop.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vexanet {

class FrameSaver {
public:
    // Asked before each write of that many bytes; false: the write fails.
    using WriteGate = std::function<bool(size_t bytes)>;
    using WallClock = std::chrono::system_clock;

    virtual ~FrameSaver() = default;

    virtual void setWriteGate(WriteGate gate) = 0;
    // False once writing failed: the file is then closed, cut back to what
    // reached the disk whole, and nothing more is written.
    virtual bool writeHeader(const EncodedLoop& format) = 0;
    // given: when the frame was handed over, by the wall clock; a file that
    // a picture opens is named by it.
    virtual bool video(const uint8_t* data, int len, bool key, int64_t ms, const EncodedLoop& format,
                       WallClock::time_point given) = 0;
    virtual bool audio(const uint8_t* data, int len, int64_t ms) = 0;
    // Ends the file: true when it is whole.
    virtual bool close() = 0;
    // Ends the file as a failed write does.
    virtual void abandon() = 0;
    // The current file holds a picture.
    virtual bool holdsPictures() const = 0;
    // The file that did not end whole, whichever write failed or was given
    // up (its header, a fragment, the close's): cut back to what reached
    // the disk whole, or removed (gone) when nothing of it was whole; an
    // empty path when every file ended whole.
    struct Cut {
        std::string path;
        bool removed = false;
    };
    virtual Cut cut() const = 0;
};

} // namespace vexanet

#endif
