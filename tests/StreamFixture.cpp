/*
 * Builds test input by driving libavcodec directly: painted frames go through libx264 into an
 * EncodedStream, which can then be joined into one byte stream, described by a stream header or
 * decoded back into reference pictures. The header and trailer writers place their fields by the
 * offsets and the structure from vexanet.h. The encoders throw when their codec does not open, so
 * a test stops there instead of running on an empty stream.
 */
#include "StreamFixture.h"

#include "FfmpegHandles.h"
#include "vexanet.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace {

using strevo::CodecContextPtr;
using strevo::FramePtr;
using strevo::PacketPtr;

void paint(AVFrame* f, int index)
{
    const int w = f->width;
    const int h = f->height;
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(f->format));
    const int sx = d->log2_chroma_w;
    const int sy = d->log2_chroma_h;
    // Negating before and after the shift rounds the chroma size up: a width of 5 with a shift of
    // 1 gives 3, not 2, so the last odd column is painted too.
    const int cw = -((-w) >> sx);
    const int ch = -((-h) >> sy);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool block = x >= TestPicture::x0(w) && x < TestPicture::x1(w)
                && y >= TestPicture::y0(h) && y < TestPicture::y1(h);
            // The bar fills the bottom four rows and steps four pixels a frame, wrapping at the
            // width: at width 64, frame 17 starts it at 68 % 64 = 4.
            const bool bar = y >= h - 4 && x >= (index * 4) % w && x < (index * 4) % w + 4;
            f->data[0][y * f->linesize[0] + x] =
                bar ? 235 : block ? TestPicture::kBlockY : TestPicture::kBackY;
        }
    }
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
            // Each chroma sample is tested at the luma position it covers, so the coloured block
            // lines up with the luma block in every subsampling the format descriptor reports.
            const int lx = x << sx;
            const int ly = y << sy;
            const bool block = lx >= TestPicture::x0(w) && lx < TestPicture::x1(w)
                && ly >= TestPicture::y0(h) && ly < TestPicture::y1(h);
            f->data[1][y * f->linesize[1] + x] = block ? TestPicture::kBlockU : TestPicture::kBackU;
            f->data[2][y * f->linesize[2] + x] = block ? TestPicture::kBlockV : TestPicture::kBackV;
        }
    }
}

// Texture and noise that pan by two pixels a frame, with a slow colour drift.
void paintMoving(AVFrame* f, int index)
{
    const int w = f->width;
    const int h = f->height;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int sx = x + index * 2;
            // The noise is computed from the shifted column, so it pans with the texture instead
            // of flickering in place. The products wrap in unsigned arithmetic, and the same index
            // gives the same picture on each run.
            uint32_t n = uint32_t(sx) * 2654435761u ^ uint32_t(y) * 40503u;
            n ^= n >> 13;
            // The largest sum is 16 + 120 + 63 + 15 = 214, so the cast to eight bits does not
            // wrap.
            f->data[0][y * f->linesize[0] + x] =
                uint8_t(16 + ((sx / 8 + y / 8) % 2) * 120 + (sx + y) % 64 + (n & 15));
        }
    }
    // The chroma planes are taken as half size both ways, so this painter needs a 4:2:0 format;
    // paint() reads the shifts from the format instead.
    for (int y = 0; y < (h + 1) / 2; ++y) {
        for (int x = 0; x < (w + 1) / 2; ++x) {
            f->data[1][y * f->linesize[1] + x] = uint8_t(96 + (x + index) % 64);
            f->data[2][y * f->linesize[2] + x] = uint8_t(96 + (y + index / 2) % 64);
        }
    }
}

// Writes in the host's byte order and without a bounds check; the caller keeps offset + 4 within
// the vector.
void putI32(std::vector<uint8_t>& h, int offset, int32_t v)
{
    std::memcpy(h.data() + offset, &v, sizeof v);
}

} // namespace

// Sends count painted frames through the encoder one at a time and collects what comes out after
// each. Frame times count in units of 1/25 second.
EncodedStream StreamFixture::encodeH264(int width, int height, int count, bool outOfBandConfig,
                                        AVPixelFormat format, int gop, bool moving)
{
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        throw std::runtime_error("libx264 missing");
    CodecContextPtr ctx(avcodec_alloc_context3(codec));
    ctx->width = width;
    ctx->height = height;
    ctx->pix_fmt = format;
    ctx->time_base = AVRational{1, 25};
    ctx->framerate = AVRational{25, 1};
    ctx->gop_size = gop;
    // Without B-frames the packets leave in display order, so frames[i] holds picture i.
    ctx->max_b_frames = 0;
    ctx->thread_count = 1;
    // With this flag x264 puts the parameter sets into extradata instead of the key frames. It has
    // to be set before avcodec_open2, which fills extradata.
    if (outOfBandConfig)
        ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(ctx->priv_data, "preset", "veryfast", 0);
    av_opt_set(ctx->priv_data, "tune", "zerolatency", 0);
    av_opt_set(ctx->priv_data, "crf", moving ? "23" : "16", 0);
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0)
        throw std::runtime_error("libx264 did not open");

    EncodedStream stream;
    stream.width = width;
    stream.height = height;
    if (outOfBandConfig)
        stream.config.assign(ctx->extradata, ctx->extradata + ctx->extradata_size);

    FramePtr frame(av_frame_alloc());
    frame->format = format;
    frame->width = width;
    frame->height = height;
    av_frame_get_buffer(frame.get(), 0);
    PacketPtr packet(av_packet_alloc());
    // Empties the encoder until it wants more input or has ended. The bytes are copied out because
    // the packet is reused for the next receive.
    auto drain = [&] {
        while (avcodec_receive_packet(ctx.get(), packet.get()) == 0) {
            EncodedFrame out;
            out.data.assign(packet->data, packet->data + packet->size);
            out.key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
            stream.frames.push_back(std::move(out));
            av_packet_unref(packet.get());
        }
    };
    for (int i = 0; i < count; ++i) {
        // The encoder may still hold a reference to the previous picture's buffer; this gives the
        // frame a buffer of its own before it is painted over.
        av_frame_make_writable(frame.get());
        if (moving)
            paintMoving(frame.get(), i);
        else
            paint(frame.get(), i);
        frame->pts = i;
        avcodec_send_frame(ctx.get(), frame.get());
        drain();
    }
    // A null frame ends the input, so that packets still held back come out in the last drain.
    avcodec_send_frame(ctx.get(), nullptr);
    drain();
    return stream;
}

// Starts from zeros, so a part left out has its present flag and all its fields at zero. The audio
// fields are written only for a non-zero audioCodec.
std::vector<uint8_t> StreamFixture::streamHeader(const EncodedStream* video, uint32_t audioCodec,
                                                 int sampleRate, int channels)
{
    std::vector<uint8_t> h(VX_STREAM_HEADER_SIZE, 0);
    if (video) {
        const uint16_t present = 1;
        std::memcpy(h.data() + VX_HEADER_VIDEO_PRESENT, &present, 2);
        const int v = VX_HEADER_VIDEO_PART;
        putI32(h, v, static_cast<int32_t>(VX_CODEC_H264));
        putI32(h, v + 4, video->width);
        putI32(h, v + 8, video->height);
        putI32(h, v + 12, 25);
        // A longer config is cut to the space the header has for it, and the length written is the
        // cut one.
        const int n = static_cast<int>(std::min<size_t>(video->config.size(), VX_VIDEO_CONFIG_MAX));
        putI32(h, v + 16, n);
        if (n > 0)
            std::memcpy(h.data() + v + 20, video->config.data(), n);
    }
    if (audioCodec) {
        const uint16_t present = 1;
        std::memcpy(h.data() + VX_HEADER_AUDIO_PRESENT, &present, 2);
        const int a = VX_HEADER_AUDIO_PART;
        putI32(h, a, static_cast<int32_t>(audioCodec));
        putI32(h, a + 4, 160);
        putI32(h, VX_HEADER_AUDIO_RATE, sampleRate);
        putI32(h, VX_HEADER_AUDIO_BITS, 16);
        putI32(h, VX_HEADER_AUDIO_CHANNELS, channels);
    }
    return h;
}

// Appends the trailer's bytes as they lie in memory to a copy of the frame; the input stays
// unchanged.
std::vector<uint8_t> StreamFixture::withTrailer(const std::vector<uint8_t>& frame, uint32_t frameNo,
                                                uint32_t sequenceA, uint32_t sequenceB)
{
    std::vector<uint8_t> out = frame;
    const VX_FRAME_TRAILER t{VX_TRAILER_MARKER, frameNo, sequenceA, sequenceB};
    const auto* p = reinterpret_cast<const uint8_t*>(&t);
    out.insert(out.end(), p, p + sizeof t);
    return out;
}

std::vector<uint8_t> StreamFixture::encodeAlaw(const std::vector<int16_t>& samples)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_ALAW);
    CodecContextPtr ctx(avcodec_alloc_context3(codec));
    ctx->sample_rate = 8000;
    ctx->sample_fmt = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&ctx->ch_layout, 1);
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0)
        throw std::runtime_error("pcm_alaw did not open");
    FramePtr frame(av_frame_alloc());
    frame->format = AV_SAMPLE_FMT_S16;
    // All samples go in as a single frame, which PCM encoders accept at any length. A-law makes
    // one byte of each 16-bit sample, so 160 samples give 160 bytes.
    frame->nb_samples = static_cast<int>(samples.size());
    frame->sample_rate = 8000;
    av_channel_layout_default(&frame->ch_layout, 1);
    av_frame_get_buffer(frame.get(), 0);
    std::memcpy(frame->data[0], samples.data(), samples.size() * 2);
    PacketPtr packet(av_packet_alloc());
    std::vector<uint8_t> out;
    avcodec_send_frame(ctx.get(), frame.get());
    while (avcodec_receive_packet(ctx.get(), packet.get()) == 0) {
        out.insert(out.end(), packet->data, packet->data + packet->size);
        av_packet_unref(packet.get());
    }
    return out;
}

std::vector<uint8_t> StreamFixture::elementaryStream(const EncodedStream& stream, int repeat)
{
    std::vector<uint8_t> out;
    for (int r = 0; r < repeat; ++r) {
        // The parameter sets are repeated before each pass, so every repetition can be decoded on
        // its own. When config is empty, the key frames carry them already.
        if (!stream.config.empty())
            out.insert(out.end(), stream.config.begin(), stream.config.end());
        for (const auto& f : stream.frames)
            out.insert(out.end(), f.data.begin(), f.data.end());
    }
    return out;
}

// The config of the stream is not fed to the decoder, so the frames must carry their parameter
// sets themselves, as they do with outOfBandConfig off.
std::vector<std::vector<uint8_t>> StreamFixture::decodePlanes(const EncodedStream& stream)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    CodecContextPtr ctx(avcodec_alloc_context3(codec));
    ctx->thread_count = 1;
    avcodec_open2(ctx.get(), codec, nullptr);
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    std::vector<std::vector<uint8_t>> out;
    auto take = [&] {
        while (avcodec_receive_frame(ctx.get(), frame.get()) == 0) {
            const int w = frame->width;
            const int h = frame->height;
            std::vector<uint8_t> pic;
            // Plane 2 (V) comes before plane 1 (U), the order that deliveredSample() reads.
            for (int plane : {0, 2, 1}) {
                const int pw = plane ? w / 2 : w;
                const int ph = plane ? h / 2 : h;
                for (int y = 0; y < ph; ++y) {
                    // Rows are copied one by one because linesize may be wider than the picture;
                    // the padding must not get into the output.
                    const uint8_t* row = frame->data[plane] + y * frame->linesize[plane];
                    pic.insert(pic.end(), row, row + pw);
                }
            }
            out.push_back(std::move(pic));
            av_frame_unref(frame.get());
        }
    };
    for (const auto& f : stream.frames) {
        // av_new_packet also allocates the zeroed padding behind the data that the decoder may
        // read past the end.
        av_new_packet(packet.get(), int(f.data.size()));
        std::memcpy(packet->data, f.data.data(), f.data.size());
        avcodec_send_packet(ctx.get(), packet.get());
        av_packet_unref(packet.get());
        take();
    }
    // A null packet flushes the decoder, which can hold pictures back; without it the last ones
    // would be missing.
    avcodec_send_packet(ctx.get(), nullptr);
    take();
    return out;
}
