// Owners of FFmpeg's C handles, so that no error path leaks one.
#ifndef VEXANET_FFMPEGHOLDERS_H
#define VEXANET_FFMPEGHOLDERS_H

#include "FfmpegOwners.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace vexanet {

using ffmpegowners::CodecContextPtr;
using ffmpegowners::FramePtr;
using ffmpegowners::PacketPtr;

// An output file: closes its I/O unless that is the caller's own, then
// frees the context.
struct OutputFormatFree {
    void operator()(AVFormatContext* f) const
    {
        if (f->pb && !(f->flags & AVFMT_FLAG_CUSTOM_IO) && !(f->oformat->flags & AVFMT_NOFILE))
            avio_closep(&f->pb);
        avformat_free_context(f);
    }
};

using OutputFormatPtr = std::unique_ptr<AVFormatContext, OutputFormatFree>;

} // namespace vexanet

#endif
