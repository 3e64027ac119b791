// What a queued writer writes frames into: a stream's MP4 files
// (StreamSaver), or a stand-in of the tests.
#ifndef VEXANET_FRAMESAVER_H
#define VEXANET_FRAMESAVER_H

#include "EncodedLoop.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vexanet {

class FrameSaver {
public:
    // Asked before each write of that many bytes; false: the write fails.
    using WriteGate = std::function<bool(size_t bytes)>;

    virtual ~FrameSaver() = default;

    virtual void setWriteGate(WriteGate gate) = 0;
    // False once writing failed: the file is then closed, cut back to what
    // reached the disk whole, and nothing more is written.
    virtual bool writeHeader(const EncodedLoop& format) = 0;
    virtual bool video(const uint8_t* data, int len, bool key, int64_t ms, const EncodedLoop& format) = 0;
    virtual bool audio(const uint8_t* data, int len, int64_t ms) = 0;
    // Ends the file: true when it is whole.
    virtual bool close() = 0;
    // Ends the file as a failed write does.
    virtual void abandon() = 0;
    // The current file holds a picture.
    virtual bool holdsPictures() const = 0;
    // The file that a failed write or abandon() cut back, or removed when
    // nothing of it was whole; an empty path when none was open.
    struct Cut {
        std::string path;
        bool removed = false;
    };
    virtual Cut cut() const = 0;
};

} // namespace vexanet

#endif
