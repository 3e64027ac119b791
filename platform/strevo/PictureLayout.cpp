/*
 * Converts between FFmpeg frames, whose rows may be padded, and the packed picture that is
 * delivered. pack() and unpack() work out the same plane offsets that pictureSize() adds up, and
 * LayoutBufferPool repeats them, so a change to the layout has to reach all of these. Odd sizes
 * lose a chroma column or row in pack(), which unpack() fills in again.
 */
#include "PictureLayout.h"

#include "strevo.h"

#include <cstring>

namespace strevo {

namespace {

void copyPlane(uint8_t* dst, int dstWidth, const uint8_t* src, int srcStride, int width, int rows)
{
    if (width <= 0)
        return;
    // With equal strides the rows lie back to back and one copy does. This relies on width being
    // equal to dstWidth, as pack() passes it.
    if (srcStride == dstWidth) {
        std::memcpy(dst, src, static_cast<size_t>(width) * rows);
        return;
    }
    for (int y = 0; y < rows; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * dstWidth, src + static_cast<ptrdiff_t>(y) * srcStride, width);
}

// Spreads a (w/2 x h/2) plane over a (ceil(w/2) x ceil(h/2)) one.
void widenPlane(uint8_t* dst, int dstStride, const uint8_t* src, int srcWidth, int srcRows,
                int dstWidth, int dstRows)
{
    for (int y = 0; y < dstRows; ++y) {
        uint8_t* out = dst + static_cast<ptrdiff_t>(y) * dstStride;
        // A picture one pixel wide or high has no chroma samples to repeat, so it gets 128, which
        // is neutral.
        if (srcWidth == 0 || srcRows == 0) {
            std::memset(out, 128, dstWidth);
            continue;
        }
        // For a height of 5, 2 chroma rows come in and 3 go out: row 2 repeats row 1.
        const int sy = y < srcRows ? y : srcRows - 1;
        const uint8_t* in = src + static_cast<size_t>(sy) * srcWidth;
        std::memcpy(out, in, srcWidth);
        for (int x = srcWidth; x < dstWidth; ++x)
            out[x] = in[srcWidth - 1];
    }
}

} // namespace

bool PictureLayout::validSize(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxDimension && height <= kMaxDimension;
}

size_t PictureLayout::pictureSize(int width, int height)
{
    if (!validSize(width, height))
        return 0;
    // A 5 x 5 picture has 25 luma bytes and 2 * 2 in each chroma plane, 33 bytes after the block.
    const size_t luma = static_cast<size_t>(width) * height;
    const size_t chroma = static_cast<size_t>(width / 2) * (height / 2);
    return SV_PICTURE_PREFIX + luma + 2 * chroma;
}

// Needs a size that passes validSize(), as nothing is checked here.
void PictureLayout::pack(const AVFrame* frame, uint32_t frameNo, uint8_t* dst)
{
    const int w = frame->width;
    const int h = frame->height;
    SV_PICTURE_BLOCK block{SV_PICTURE_MAGIC, w, h, frameNo};
    std::memcpy(dst, &block, sizeof block);
    uint8_t* y = dst + SV_PICTURE_PREFIX;
    uint8_t* v = y + static_cast<size_t>(w) * h;
    uint8_t* u = v + static_cast<size_t>(w / 2) * (h / 2);
    copyPlane(y, w, frame->data[0], frame->linesize[0], w, h);
    copyPlane(v, w / 2, frame->data[2], frame->linesize[2], w / 2, h / 2);
    copyPlane(u, w / 2, frame->data[1], frame->linesize[1], w / 2, h / 2);
}

FramePtr PictureLayout::newFrame(int format, int width, int height)
{
    FramePtr frame(av_frame_alloc());
    if (!frame)
        return nullptr;
    frame->format = format;
    frame->width = width;
    frame->height = height;
    // Alignment 0 lets FFmpeg choose, so linesize may exceed the width and rows must be stepped by
    // it.
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    return frame;
}

FramePtr PictureLayout::unpack(const uint8_t* picture, int width, int height)
{
    if (!validSize(width, height))
        return nullptr;
    FramePtr frame = newFrame(AV_PIX_FMT_YUV420P, width, height);
    if (!frame)
        return nullptr;
    const int cw = width / 2;
    const int ch = height / 2;
    // The block is skipped unread: the width and height passed in decide where the planes lie.
    const uint8_t* y = picture + SV_PICTURE_PREFIX;
    const uint8_t* v = y + static_cast<size_t>(width) * height;
    const uint8_t* u = v + static_cast<size_t>(cw) * ch;
    for (int row = 0; row < height; ++row)
        std::memcpy(frame->data[0] + static_cast<ptrdiff_t>(row) * frame->linesize[0],
                    y + static_cast<size_t>(row) * width, width);
    const int fullCw = (width + 1) / 2;
    const int fullCh = (height + 1) / 2;
    widenPlane(frame->data[1], frame->linesize[1], u, cw, ch, fullCw, fullCh);
    widenPlane(frame->data[2], frame->linesize[2], v, cw, ch, fullCw, fullCh);
    return frame;
}

} // namespace strevo
