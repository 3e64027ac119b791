// Picture buffers in the delivered layout, handed to the H.264 decoder as
// its frame buffers where the stream's size allows: the decoder then writes
// the planes where the callback reads them, and no copy is needed.
#ifndef STREVO_LAYOUTBUFFERPOOL_H
#define STREVO_LAYOUTBUFFERPOOL_H

#include "FfmpegHandles.h"

#include <cstddef>

namespace strevo {

class LayoutBufferPool {
public:
    LayoutBufferPool() = default;
    ~LayoutBufferPool();
    LayoutBufferPool(const LayoutBufferPool&) = delete;
    LayoutBufferPool& operator=(const LayoutBufferPool&) = delete;

    // The decoder's get_buffer2, with the pool as the context's opaque.
    // Sizes whose rows the decoder cannot take unpadded, or pictures that
    // are cropped from a larger coded size, get FFmpeg's own buffers.
    static int getBuffer(AVCodecContext* ctx, AVFrame* frame, int flags);
    // True when the frame lies in the delivered layout with room for the
    // block before its Y plane.
    static bool holdsLayout(const AVFrame* frame);

private:
    AVBufferPool* m_pool = nullptr; // used by the decoding thread only
    size_t m_size = 0;
};

} // namespace strevo

#endif
