// The decoded picture as the decode callback delivers it: the 16-byte
// SV_PICTURE_BLOCK, the Y plane, then the V plane, then the U plane; the
// quarter planes are (width / 2) x (height / 2), the integer halves.
#ifndef STREVO_PICTURELAYOUT_H
#define STREVO_PICTURELAYOUT_H

#include "FfmpegHandles.h"

#include <cstddef>
#include <cstdint>

namespace strevo {

class PictureLayout {
public:
    static constexpr int kMaxDimension = 16384;

    static bool validSize(int width, int height);
    // Bytes of a delivered picture, block included; 0 for an invalid size.
    static size_t pictureSize(int width, int height);
    // Writes block and planes of a YUV 4:2:0 planar frame into dst, which
    // holds pictureSize(frame->width, frame->height) bytes.
    static void pack(const AVFrame* frame, uint32_t frameNo, uint8_t* dst);
    // Fills a YUV420P frame (allocated here) from a delivered picture; the
    // chroma column or row that odd sizes lack repeats its neighbour.
    static FramePtr unpack(const uint8_t* picture, int width, int height);
    // A frame with buffers of that format and size, or null.
    static FramePtr newFrame(int format, int width, int height);
};

} // namespace strevo

#endif
