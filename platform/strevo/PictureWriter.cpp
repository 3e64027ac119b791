/*
 * Turns delivered pictures into RGB bytes or capture files. toRgb24() and both encoders go through
 * convert(), which unpacks the picture into a frame and has swscale change its format; raw
 * captures skip this and are written as given. write() settles the name first, then encodes
 * entirely in memory and only then creates the file, so a failed encoding leaves no file behind.
 */
#include "PictureWriter.h"

#include "ExclusiveFile.h"
#include "FfmpegHandles.h"
#include "PictureLayout.h"
#include "StrevoLog.h"
#include "strevo.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace strevo {

namespace {

// Converts into a frame of its own: swscale may touch a few bytes past a
// row's end, which a caller's exact-size buffer cannot take. fullRange asks
// for JPEG's full-range YUV in the YUV420P layout.
FramePtr convert(const uint8_t* picture, int width, int height, AVPixelFormat format,
                 bool fullRange = false)
{
    // unpack() refuses invalid sizes, and the encoders below rely on that as their size check.
    FramePtr src = PictureLayout::unpack(picture, width, height);
    if (!src)
        return nullptr;
    FramePtr dst = PictureLayout::newFrame(format, width, height);
    if (!dst)
        return nullptr;
    SwsPtr sws(sws_getContext(width, height, AV_PIX_FMT_YUV420P, width, height, format,
                              SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
    if (!sws)
        return nullptr;
    if (fullRange) {
        // The same coefficients on both sides leave only the range to change: the source is
        // limited (0) and the target full (1), so luma 16 maps to 0 and 235 to 255. Contrast and
        // saturation of 1 << 16 are 1.0 in fixed point.
        const int* coefficients = sws_getCoefficients(SWS_CS_ITU601);
        sws_setColorspaceDetails(sws.get(), coefficients, 0, coefficients, 1, 0, 1 << 16, 1 << 16);
    }
    sws_scale(sws.get(), src->data, src->linesize, 0, height, dst->data, dst->linesize);
    return dst;
}

// Made exclusively under a free name; nothing is left when a write fails.
bool writeNew(const PictureWriter::Target& target, const uint8_t* data, size_t size, std::string* written)
{
    platformfiles::ExclusiveFile file = platformfiles::ExclusiveFile::createFree(target.stem, target.extension);
    // Once a file is open, written names it even if the write fails, so that write() can log it.
    if (!file.isOpen())
        return false;
    *written = file.path();
    if (!file.writeAll(data, size) || file.removed()) {
        file.remove();
        return false;
    }
    return file.closeWhole();
}

// Low byte first, as BMP wants it whatever the machine's own order: 0x1234 becomes 34 12.
void putU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    putU16(out, static_cast<uint16_t>(v));
    putU16(out, static_cast<uint16_t>(v >> 16));
}

// 24-bit bottom-up BMP with the 40-byte info header.
bool encodeBmp(const uint8_t* picture, int width, int height, std::vector<uint8_t>* out)
{
    FramePtr bgr = convert(picture, width, height, AV_PIX_FMT_BGR24);
    if (!bgr)
        return false;
    // BMP rows are padded to a multiple of 4: a width of 5 gives 15 bytes, and (15 + 3) & ~3 is
    // 16. The largest size, 16384 x 16384, makes 49152 * 16384 = 805306368 bytes, which still fits
    // 32 bits.
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
    const uint32_t offset = 14 + 40;
    out->clear();
    out->reserve(offset + imageBytes);
    out->push_back('B');
    out->push_back('M');
    putU32(*out, offset + imageBytes);
    putU32(*out, 0);
    putU32(*out, offset);
    putU32(*out, 40);
    putU32(*out, static_cast<uint32_t>(width));
    putU32(*out, static_cast<uint32_t>(height));
    putU16(*out, 1);
    putU16(*out, 24);
    putU32(*out, 0); // no compression
    putU32(*out, imageBytes);
    putU32(*out, 2835); // 72 dpi
    putU32(*out, 2835);
    putU32(*out, 0);
    putU32(*out, 0);
    // The positive height in the header says that the bottom row comes first.
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* row = bgr->data[0] + static_cast<ptrdiff_t>(y) * bgr->linesize[0];
        out->insert(out->end(), row, row + static_cast<size_t>(width) * 3);
        out->resize(out->size() + (rowBytes - static_cast<uint32_t>(width) * 3), 0);
    }
    return true;
}

bool encodeJpeg(const uint8_t* picture, int width, int height, std::vector<uint8_t>* out)
{
    FramePtr yuvj = convert(picture, width, height, AV_PIX_FMT_YUV420P, true);
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!yuvj || !codec)
        return false;
    CodecContextPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx)
        return false;
    ctx->width = width;
    ctx->height = height;
    ctx->pix_fmt = AV_PIX_FMT_YUVJ420P;
    // The encoder does not open without a time base, though a single picture makes no use of it.
    ctx->time_base = AVRational{1, 25};
    // A fixed quantizer of 2, in FFmpeg's lambda units, takes the place of a bit rate target; the
    // frame below carries the same value.
    ctx->flags |= AV_CODEC_FLAG_QSCALE;
    ctx->global_quality = FF_QP2LAMBDA * 2;
    ctx->thread_count = 1;
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0)
        return false;
    // Only a new label: convert() was asked for full-range samples, and both formats share one
    // plane layout.
    yuvj->format = AV_PIX_FMT_YUVJ420P;
    yuvj->color_range = AVCOL_RANGE_JPEG;
    yuvj->pts = 0;
    yuvj->quality = ctx->global_quality;
    // The null frame ends the input, so the encoder gives out what it still holds before the
    // packet is fetched.
    if (avcodec_send_frame(ctx.get(), yuvj.get()) < 0 || avcodec_send_frame(ctx.get(), nullptr) < 0)
        return false;
    PacketPtr packet(av_packet_alloc());
    if (!packet || avcodec_receive_packet(ctx.get(), packet.get()) < 0)
        return false;
    out->assign(packet->data, packet->data + packet->size);
    return true;
}

const char* extension(int format)
{
    switch (format) {
    case SV_CAPTURE_JPEG: return ".jpg";
    case SV_CAPTURE_BMP: return ".bmp";
    default: return ".yuv";
    }
}

} // namespace

// A failure inside convert(), even for lack of memory, also comes back as SV_ERR_ARG.
int PictureWriter::toRgb24(const uint8_t* picture, int width, int height, uint8_t* rgb)
{
    if (!picture || !rgb || !PictureLayout::validSize(width, height))
        return SV_ERR_ARG;
    FramePtr frame = convert(picture, width, height, AV_PIX_FMT_RGB24);
    if (!frame)
        return SV_ERR_ARG;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::memcpy(rgb + y * rowBytes, frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0],
                    rowBytes);
    return SV_OK;
}

// path must not be empty, since back() is called on it; write() checks this beforehand.
PictureWriter::Target PictureWriter::targetPath(const std::string& path, int format, const timespec& now)
{
    std::error_code ec;
    const bool folder = path.back() == '/' || std::filesystem::is_directory(path, ec);
    if (!folder) {
        const size_t slash = path.rfind('/');
        const size_t dot = path.rfind('.');
        const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
        // A dot counts only within the name and past its first character: /a.b/cap and /a/.cap
        // have no extension, while /a/cap.jpg splits into /a/cap and .jpg. The path's own
        // extension stays even when format is a different one.
        if (dot == std::string::npos || dot <= nameAt)
            return Target{path, std::string()};
        return Target{path.substr(0, dot), path.substr(dot)};
    }
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    char name[64];
    std::snprintf(name, sizeof name, "%04d%02d%02d%02d%02d%02d_%03ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<long>(now.tv_nsec / 1000000));
    std::string stem = path;
    if (stem.back() != '/')
        stem += '/';
    return Target{stem + name, extension(format)};
}

int PictureWriter::write(const uint8_t* picture, size_t size, int width, int height, const char* path,
                         int format)
{
    if (!path || !*path || !picture)
        return SV_ERR_ARG;
    if (format != SV_CAPTURE_RAW && format != SV_CAPTURE_JPEG && format != SV_CAPTURE_BMP)
        return SV_ERR_ARG;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const Target target = targetPath(path, format, now);
    // A file path joins back to path itself, so this is the folder case, where missing folders are
    // made. An error is not reported here: creating the file then fails and is.
    if (target.stem + target.extension != path) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(target.stem).parent_path(), ec);
    }

    std::vector<uint8_t> encoded;
    const uint8_t* data = picture;
    size_t length = size;
    // size counts for raw captures alone; the encoders go by width and height, so picture must
    // hold all the planes of that size.
    if (format != SV_CAPTURE_RAW) {
        const bool ok = format == SV_CAPTURE_JPEG ? encodeJpeg(picture, width, height, &encoded)
                                                  : encodeBmp(picture, width, height, &encoded);
        if (!ok) {
            StrevoLog::write(1, "encoding a %dx%d capture failed", width, height);
            return SV_ERR_FILE;
        }
        data = encoded.data();
        length = encoded.size();
    }
    std::string written;
    if (!writeNew(target, data, length, &written)) {
        StrevoLog::write(1, "writing the capture %s failed", written.empty() ? path : written.c_str());
        return SV_ERR_FILE;
    }
    return SV_OK;
}

} // namespace strevo
