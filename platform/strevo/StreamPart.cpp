#include "StreamPart.h"

#include "LayoutBufferPool.h"
#include "StrevoLog.h"
#include "strevo.h"
#include "vexanet.h"

#include <cstring>

namespace strevo {

namespace {

int32_t readI32(const unsigned char* p)
{
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint32_t readU32(const unsigned char* p)
{
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The replay side hands over its own blocks, which carry the first 32 bytes
// of the header part (codec and sizes) at +4 and the audio values at +36.
constexpr int kReplayVideoInfoSize = 316;
constexpr int kReplayAudioInfoSize = 56;

constexpr int kMaxDimension = 16384;
constexpr int kMaxSampleRate = 192000;
constexpr int kMaxChannels = 8;

int parseVideo(const unsigned char* part, int len, StreamFormat* out)
{
    const unsigned char* base;
    if (len == VX_HEADER_VIDEO_PART_SIZE)
        base = part;
    else if (len == kReplayVideoInfoSize)
        base = part + 4;
    else
        return SV_ERR_ARG;

    out->codec = readU32(base);
    out->width = readI32(base + 4);
    out->height = readI32(base + 8);
    if (out->codec != VX_CODEC_H264)
        return SV_ERR_CODEC;
    // Sizes are informative only: the decoder takes them from the stream.
    if (out->width < 0 || out->width > kMaxDimension || out->height < 0
        || out->height > kMaxDimension) {
        out->width = 0;
        out->height = 0;
    }
    out->config.clear();
    if (len == VX_HEADER_VIDEO_PART_SIZE) {
        const int32_t configLen = readI32(part + 16);
        if (configLen < 0 || configLen > VX_VIDEO_CONFIG_MAX)
            return SV_ERR_CODEC;
        out->config.assign(part + 20, part + 20 + configLen);
    }
    // The short form carries no usable configuration; the parameter sets
    // then come in band with the key frames.
    return SV_OK;
}

int parseAudio(const unsigned char* part, int len, StreamFormat* out)
{
    if (len == VX_HEADER_AUDIO_PART_SIZE) {
        out->codec = readU32(part);
        out->sampleRate = readI32(part + 256);
        out->channels = readI32(part + 264);
    } else if (len == kReplayAudioInfoSize) {
        out->codec = readU32(part + 4);
        out->sampleRate = readI32(part + 36);
        out->channels = readI32(part + 44);
    } else {
        return SV_ERR_ARG;
    }
    if (out->codec != VX_CODEC_ALAW && out->codec != VX_CODEC_PCM16)
        return SV_ERR_CODEC;
    if (out->sampleRate <= 0 || out->sampleRate > kMaxSampleRate || out->channels <= 0
        || out->channels > kMaxChannels)
        return SV_ERR_CODEC;
    return SV_OK;
}

} // namespace

int StreamPart::parse(const unsigned char* part, int len, int kind, StreamFormat* out)
{
    if (!part || !out)
        return SV_ERR_ARG;
    if (kind == SV_STREAM_VIDEO)
        return parseVideo(part, len, out);
    if (kind == SV_STREAM_AUDIO)
        return parseAudio(part, len, out);
    return SV_ERR_ARG;
}

CodecContextPtr StreamPart::openDecoder(const StreamFormat& format, int kind,
                                        LayoutBufferPool* pictures)
{
    AVCodecID id = AV_CODEC_ID_NONE;
    if (kind == SV_STREAM_VIDEO && format.codec == VX_CODEC_H264)
        id = AV_CODEC_ID_H264;
    else if (kind == SV_STREAM_AUDIO && format.codec == VX_CODEC_ALAW)
        id = AV_CODEC_ID_PCM_ALAW;
    else if (kind == SV_STREAM_AUDIO && format.codec == VX_CODEC_PCM16)
        id = AV_CODEC_ID_PCM_S16LE;
    const AVCodec* codec = avcodec_find_decoder(id);
    if (!codec) {
        StrevoLog::write(1, "no decoder for codec 0x%08x", format.codec);
        return nullptr;
    }
    CodecContextPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx)
        return nullptr;
    // One thread per port: with tens of ports open, slice or frame threads
    // inside each decoder would only add contention. No frame threading
    // either: the custom buffer callback runs on the port's own thread.
    ctx->thread_count = 1;
    ctx->thread_type = 0;
    if (kind == SV_STREAM_VIDEO) {
        if (pictures) {
            ctx->opaque = pictures;
            ctx->get_buffer2 = &LayoutBufferPool::getBuffer;
        }
        if (format.width > 0 && format.height > 0) {
            ctx->width = format.width;
            ctx->height = format.height;
        }
        if (!format.config.empty()) {
            const size_t n = format.config.size();
            ctx->extradata = static_cast<uint8_t*>(av_mallocz(n + AV_INPUT_BUFFER_PADDING_SIZE));
            if (!ctx->extradata)
                return nullptr;
            std::memcpy(ctx->extradata, format.config.data(), n);
            ctx->extradata_size = static_cast<int>(n);
        }
    } else {
        ctx->sample_rate = format.sampleRate;
        av_channel_layout_default(&ctx->ch_layout, format.channels);
    }
    const int rc = avcodec_open2(ctx.get(), codec, nullptr);
    if (rc < 0) {
        StrevoLog::write(1, "opening the %s decoder failed (%d)", codec->name, rc);
        return nullptr;
    }
    return ctx;
}

} // namespace strevo
