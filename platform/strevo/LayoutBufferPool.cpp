/*
 * Lets the decoder write straight into pictures laid out for delivery: getBuffer() takes one block
 * from a pool and points the frame's planes into it as Y, V, U without row padding. Frames that do
 * not fit get FFmpeg's default buffers, so holdsLayout() has to be asked which kind a frame has.
 * The pool serves one buffer size and is replaced when that changes.
 */
#include "LayoutBufferPool.h"

#include "PictureLayout.h"
#include "strevo.h"

namespace strevo {

namespace {

// The Y plane starts this far into a buffer: aligned for the decoder's
// stores, with the block just before it.
constexpr size_t kLumaOffset = 64;

bool planar420(int format)
{
    return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P;
}

} // namespace

LayoutBufferPool::~LayoutBufferPool()
{
    // Buffers still out (a held picture) are freed when they come back.
    av_buffer_pool_uninit(&m_pool);
}

int LayoutBufferPool::getBuffer(AVCodecContext* ctx, AVFrame* frame, int flags)
{
    auto* self = static_cast<LayoutBufferPool*>(ctx->opaque);
    const int w = frame->width;
    const int h = frame->height;
    int alignedW = w;
    int alignedH = h;
    int align[AV_NUM_DATA_POINTERS] = {};
    if (planar420(frame->format) && PictureLayout::validSize(w, h) && w == ctx->width
        && h == ctx->height && w % 2 == 0 && h % 2 == 0)
        avcodec_align_dimensions2(ctx, &alignedW, &alignedH, align);
    // align stays all zero unless the test above let FFmpeg fill it, and align[0] > 0 then guards
    // the divisions. With alignments of 32, a width of 1280 fits, as 1280 and 640 are multiples,
    // while 720 leaves 16 over.
    const bool fits = self && align[0] > 0 && alignedW == w && w % align[0] == 0
        && (w / 2) % align[1] == 0 && (w / 2) % align[2] == 0;
    if (!fits)
        return avcodec_default_get_buffer2(ctx, frame, flags);

    // The decoder may read a few rows past the planes' ends.
    const size_t tail = static_cast<size_t>(alignedH - h + 4) * w + 1024;
    const size_t size = kLumaOffset + PictureLayout::pictureSize(w, h) - SV_PICTURE_PREFIX + tail;
    if (!self->m_pool || self->m_size != size) {
        // Buffers still in use outlive the old pool. A failed init leaves m_size at 0, and the
        // next call tries again.
        av_buffer_pool_uninit(&self->m_pool);
        self->m_pool = av_buffer_pool_init(size, nullptr);
        self->m_size = self->m_pool ? size : 0;
        if (!self->m_pool)
            return AVERROR(ENOMEM);
    }
    AVBufferRef* buffer = av_buffer_pool_get(self->m_pool);
    if (!buffer)
        return AVERROR(ENOMEM);
    uint8_t* y = buffer->data + kLumaOffset;
    uint8_t* v = y + static_cast<size_t>(w) * h;
    uint8_t* u = v + static_cast<size_t>(w / 2) * (h / 2);
    // The frame now owns this one reference, which covers all three planes.
    frame->buf[0] = buffer;
    frame->data[0] = y;
    frame->data[1] = u;
    frame->data[2] = v;
    frame->linesize[0] = w;
    frame->linesize[1] = w / 2;
    frame->linesize[2] = w / 2;
    frame->extended_data = frame->data;
    return 0;
}

// Goes by the geometry alone, not by who allocated the frame.
bool LayoutBufferPool::holdsLayout(const AVFrame* frame)
{
    const int w = frame->width;
    const int h = frame->height;
    if (!planar420(frame->format) || !frame->buf[0] || frame->buf[1] || !PictureLayout::validSize(w, h)
        || frame->linesize[0] != w || frame->linesize[1] != w / 2 || frame->linesize[2] != w / 2)
        return false;
    const uint8_t* begin = frame->buf[0]->data;
    const uint8_t* y = frame->data[0];
    const uint8_t* v = y + static_cast<size_t>(w) * h;
    const uint8_t* u = v + static_cast<size_t>(w / 2) * (h / 2);
    return frame->data[2] == v && frame->data[1] == u && y - SV_PICTURE_PREFIX >= begin
        && u + static_cast<size_t>(w / 2) * (h / 2) <= begin + frame->buf[0]->size;
}

} // namespace strevo
