// Owning holders of FFmpeg's C handles, so that no error path leaks one.
#ifndef STREVO_FFMPEGHANDLES_H
#define STREVO_FFMPEGHANDLES_H

#include "FfmpegOwners.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libswscale/swscale.h>
}

namespace strevo {

using ffmpegowners::CodecContextPtr;
using ffmpegowners::FramePtr;
using ffmpegowners::PacketPtr;

struct SwsFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct BufferUnref {
    void operator()(AVBufferRef* b) const { av_buffer_unref(&b); }
};

using SwsPtr = std::unique_ptr<SwsContext, SwsFree>;
using BufferPtr = std::unique_ptr<AVBufferRef, BufferUnref>;

} // namespace strevo

#endif
