/*
 * Draws the test picture frame by frame, encodes it with libx264 and returns the packets in memory
 * with their key flags, largest size and parameter sets. encode() sets up the codec, then draws
 * and sends each picture and lets receivePackets() append what comes out to the loop. Once the
 * encoder is flushed and the packet count is right, splitNals() cuts up the first packet to find
 * the header.
 */
#include "LoopEncoder.h"

#include "FfmpegHolders.h"
#include "TestPicture.h"
#include "vexanet_sim.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace vexanet {

namespace {

// Start of the NAL unit after the start code at p, its type, and where the
// next start code begins.
struct Nal {
    size_t begin; // of the start code
    // The last unit ends at the size of the data.
    size_t end;
    int type;
};

// Cuts a byte stream with start codes into units, skipping whatever precedes the first one. For 00
// 00 00 01 67 AA 00 00 01 68 it gives {0, 6, 7} and {6, 10, 8}: 0x67 & 0x1F is 7 and 0x68 & 0x1F
// is 8.
std::vector<Nal> splitNals(const uint8_t* d, size_t n)
{
    std::vector<Nal> out;
    size_t i = 0;
    auto startCode = [&](size_t at, size_t* len) {
        if (at + 3 <= n && d[at] == 0 && d[at + 1] == 0 && d[at + 2] == 1) {
            *len = 3;
            return true;
        }
        if (at + 4 <= n && d[at] == 0 && d[at + 1] == 0 && d[at + 2] == 0 && d[at + 3] == 1) {
            *len = 4;
            return true;
        }
        return false;
    };
    size_t len = 0;
    while (i < n && !startCode(i, &len))
        ++i;
    while (i < n) {
        size_t begin = i;
        // Worked out before the scan below, which overwrites len with the length of the next start
        // code.
        size_t payload = i + len;
        size_t j = payload;
        while (j < n && !startCode(j, &len))
            ++j;
        // A start code at the very end has no header byte to read, so it gives no unit.
        if (payload < n)
            out.push_back(Nal{begin, j, d[payload] & 0x1F});
        i = j;
    }
    return out;
}

bool receivePackets(AVCodecContext* ctx, AVPacket* pkt, EncodedLoop* loop)
{
    for (;;) {
        int r = avcodec_receive_packet(ctx, pkt);
        // EAGAIN means that the encoder wants another picture first, EOF that it is drained after
        // the flush; neither is a failure.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return true;
        if (r < 0)
            return false;
        // The bytes are copied because the packet gives up its data at the unref below.
        loop->frames.emplace_back(pkt->data, pkt->data + pkt->size);
        loop->key.push_back((pkt->flags & AV_PKT_FLAG_KEY) != 0);
        if (static_cast<size_t>(pkt->size) > loop->largestFrame)
            loop->largestFrame = pkt->size;
        av_packet_unref(pkt);
    }
}

} // namespace

std::shared_ptr<EncodedLoop> LoopEncoder::encode(int channel, int stream, SimPictures pictures,
                                                 const std::function<bool()>& abort,
                                                 std::string* error)
{
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) {
        *error = "no H.264 encoder";
        return nullptr;
    }
    auto loop = std::make_shared<EncodedLoop>();
    loop->width = stream == 0 ? VXSIM_MAIN_WIDTH : VXSIM_SUB_WIDTH;
    loop->height = stream == 0 ? VXSIM_MAIN_HEIGHT : VXSIM_SUB_HEIGHT;

    CodecContextPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx) {
        *error = "out of memory";
        return nullptr;
    }
    ctx->width = loop->width;
    ctx->height = loop->height;
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->time_base = AVRational{1, VXSIM_FPS};
    ctx->framerate = AVRational{VXSIM_FPS, 1};
    ctx->gop_size = VXSIM_KEY_INTERVAL;
    ctx->keyint_min = VXSIM_KEY_INTERVAL;
    // Without B-frames the packets come out in picture order, so frames[n] is picture n.
    ctx->max_b_frames = 0;
    // One thread each: many loops may be encoded at once, and x264's own
    // threads would only add memory.
    ctx->thread_count = 1;
    av_opt_set(ctx->priv_data, "tune", "zerolatency", 0);
    if (pictures == SimPictures::Textured) {
        // A camera's stream: CABAC and a bit rate held by a one-second buffer.
        const int64_t rate = 1000LL
            * (stream == 0 ? VXSIM_TEXTURED_MAIN_KBITS : VXSIM_TEXTURED_SUB_KBITS);
        ctx->bit_rate = rate;
        ctx->rc_max_rate = rate;
        // Counted in bits, so a buffer as large as the rate holds one second: 2000 kbit/s would
        // make both 2000000.
        ctx->rc_buffer_size = int(rate);
        av_opt_set(ctx->priv_data, "preset", "veryfast", 0);
    } else {
        av_opt_set(ctx->priv_data, "preset", "ultrafast", 0);
        av_opt_set(ctx->priv_data, "crf", "26", 0);
    }
    av_opt_set(ctx->priv_data, "forced-idr", "1", 0);
    av_opt_set(ctx->priv_data, "x264-params", "scenecut=0:log=-1", 0);
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0) {
        *error = "H.264 encoder does not open";
        return nullptr;
    }

    FramePtr frame(av_frame_alloc());
    PacketPtr pkt(av_packet_alloc());
    if (!frame || !pkt) {
        *error = "out of memory";
        return nullptr;
    }
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = loop->width;
    frame->height = loop->height;
    if (av_frame_get_buffer(frame.get(), 32) < 0) {
        *error = "out of memory";
        return nullptr;
    }
    TestPicture picture(channel, stream, loop->width, loop->height,
                        pictures == SimPictures::Textured);
    for (int n = 0; n < VXSIM_LOOP_FRAMES; ++n) {
        // An abort leaves error untouched, unlike the failures.
        if (abort())
            return nullptr;
        // The encoder may still hold a reference to the buffer of the last picture; the frame then
        // gets a new one instead of being drawn over.
        if (av_frame_make_writable(frame.get()) < 0) {
            *error = "out of memory";
            return nullptr;
        }
        picture.draw(n, frame->data[0], frame->linesize[0], frame->data[1], frame->linesize[1],
                     frame->data[2], frame->linesize[2]);
        frame->pts = n;
        frame->pict_type = n % VXSIM_KEY_INTERVAL == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        if (avcodec_send_frame(ctx.get(), frame.get()) < 0
            || !receivePackets(ctx.get(), pkt.get(), loop.get())) {
            *error = "H.264 encoding failed";
            return nullptr;
        }
    }
    // The null frame ends the input and lets out what the encoder still holds. The count is
    // compared before key[0] is read, so an empty result is not indexed.
    if (avcodec_send_frame(ctx.get(), nullptr) < 0 || !receivePackets(ctx.get(), pkt.get(), loop.get())
        || loop->frames.size() != VXSIM_LOOP_FRAMES || !loop->key[0]) {
        *error = "H.264 encoder gave an unexpected stream";
        return nullptr;
    }

    // The header carries the parameter sets of the first key frame.
    const std::vector<uint8_t>& first = loop->frames[0];
    // No global header was asked for, so the sequence (7) and picture (8) parameter sets lie in
    // the first packet. They are copied with their start codes, since begin points at those.
    for (const Nal& nal : splitNals(first.data(), first.size()))
        if (nal.type == 7 || nal.type == 8)
            loop->config.insert(loop->config.end(), first.begin() + nal.begin,
                                first.begin() + nal.end);
    if (loop->config.empty()) {
        *error = "H.264 encoder gave no parameter sets";
        return nullptr;
    }
    return loop;
}

} // namespace vexanet
