#include "DecoderPort.h"

#include "PictureLayout.h"
#include "PictureWriter.h"
#include "StreamPart.h"
#include "StrevoLog.h"
#include "vexanet.h"

#include <cstring>

namespace strevo {

namespace {

// Pacing follows the stamps while they stay plausible; a jump (a seek, a
// new recording, a stall) starts the clock again instead of sleeping or
// bursting for long.
constexpr std::chrono::milliseconds kMaxLead(3000);
constexpr std::chrono::milliseconds kMaxLag(1000);
constexpr int64_t kMaxSpan = 24 * 3600 * 1000;

int strippedLength(const unsigned char* data, int len)
{
    if (len <= static_cast<int>(sizeof(VX_FRAME_TRAILER)))
        return len;
    uint32_t marker;
    std::memcpy(&marker, data + len - sizeof(VX_FRAME_TRAILER), sizeof marker);
    return marker == VX_TRAILER_MARKER ? len - static_cast<int>(sizeof(VX_FRAME_TRAILER)) : len;
}

int64_t frameStamp(const AVFrame* frame)
{
    return frame->pts != AV_NOPTS_VALUE ? frame->pts : frame->best_effort_timestamp;
}

} // namespace

DecoderPort::DecoderPort(int number)
    : m_number(number), m_frame(av_frame_alloc()), m_packet(av_packet_alloc()),
      m_retired(av_frame_alloc()), m_latest(av_frame_alloc())
{
}

DecoderPort::~DecoderPort()
{
    // The last reference can be the decoding thread's own, when the port was
    // freed from inside its callback; that thread is on its way out.
    if (m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        stop();
}

bool DecoderPort::onOwnThread() const
{
    return m_threadId.load() == std::this_thread::get_id();
}

int DecoderPort::openStream(const unsigned char* part, int len, int kind, int depth)
{
    StreamFormat format;
    const int rc = StreamPart::parse(part, len, kind, &format);
    if (rc != SV_OK) {
        StrevoLog::write(2, "port %d: %s part of %d bytes not understood", m_number,
                         kind == SV_STREAM_AUDIO ? "audio" : "video", len);
        return rc;
    }
    CodecContextPtr codec =
        StreamPart::openDecoder(format, kind, kind == SV_STREAM_VIDEO ? &m_layoutPool : nullptr);
    if (!codec || !m_frame || !m_packet || !m_retired || !m_latest)
        return SV_ERR_CODEC;
    // Through the queue, so that data before a new header still goes to the
    // old decoder and data after it to the new one.
    m_queue.pushOpen(kind, std::move(codec), format, depth);
    return SV_OK;
}

int DecoderPort::setCallback(SV_DecodeCallback cb, void* user)
{
    m_callback.set(cb, user);
    return SV_OK;
}

int DecoderPort::play()
{
    if (onOwnThread())
        return SV_OK;
    std::lock_guard<std::mutex> lock(m_controlMutex);
    if (m_thread.joinable()) {
        if (m_queue.isRunning())
            return SV_OK;
        m_thread.join(); // stopped from its own callback, on its way out
    }
    m_queue.start();
    m_thread = std::thread(&DecoderPort::run, this, shared_from_this());
    return SV_OK;
}

int DecoderPort::stop()
{
    if (onOwnThread()) {
        m_queue.stop();
        return SV_OK;
    }
    std::lock_guard<std::mutex> lock(m_controlMutex);
    m_queue.stop();
    if (m_thread.joinable())
        m_thread.join();
    m_queue.dropData();
    // No thread runs now: the decoder state is ours to reset.
    if (m_video)
        avcodec_flush_buffers(m_video.get());
    if (m_audio)
        avcodec_flush_buffers(m_audio.get());
    m_paceStarted = false;
    return SV_OK;
}

int DecoderPort::inputVideo(const unsigned char* data, int len, int flag, int64_t stamp)
{
    if (!data || len <= 0)
        return SV_ERR_ARG;
    // The sender's trailer is not part of the access unit.
    return m_queue.pushData(SV_STREAM_VIDEO, data, strippedLength(data, len), flag, stamp);
}

int DecoderPort::inputAudio(const unsigned char* data, int len, int64_t stamp)
{
    if (!data || len <= 0)
        return SV_ERR_ARG;
    return m_queue.pushData(SV_STREAM_AUDIO, data, len, 0, stamp);
}

int DecoderPort::setSpeed(int flag)
{
    m_speed.store(flag != 0 ? 1 : 0);
    return SV_OK;
}

int DecoderPort::capture(const char* path, int format)
{
    if (!path || !*path)
        return SV_ERR_ARG;
    std::vector<uint8_t> picture;
    int width;
    int height;
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        if (!m_latestData)
            return SV_ERR_NO_PICTURE;
        picture.assign(m_latestData, m_latestData + m_latestSize);
        width = m_pictureWidth;
        height = m_pictureHeight;
    }
    return PictureWriter::write(picture.data(), picture.size(), width, height, path, format);
}

void DecoderPort::run(std::shared_ptr<DecoderPort> self)
{
    m_threadId.store(std::this_thread::get_id());
    QueueItem item;
    while (m_queue.pop(&item)) {
        switch (item.kind) {
        case QueueItem::OpenVideo:
        case QueueItem::OpenAudio:
            applyOpen(item);
            break;
        case QueueItem::Video:
            decode(m_video.get(), item);
            m_queue.release(item.slot);
            break;
        case QueueItem::Audio:
            decode(m_audio.get(), item);
            m_queue.release(item.slot);
            break;
        }
        item.slot = nullptr;
    }
    m_threadId.store(std::thread::id());
    // self goes last: it may hold the port's final reference.
    self.reset();
}

void DecoderPort::applyOpen(QueueItem& item)
{
    if (item.kind == QueueItem::OpenVideo) {
        m_video = std::move(item.codec);
        m_paceStarted = false;
        m_decodeErrors = 0;
    } else {
        m_audio = std::move(item.codec);
    }
}

void DecoderPort::decode(AVCodecContext* codec, const QueueItem& item)
{
    if (!codec)
        return;
    const bool video = item.kind == QueueItem::Video;
    // The packet borrows the slot's buffer; the decoder takes a reference of
    // its own, so the slot is reused only once the decoder has let go.
    m_packet->buf = item.slot->buffer.get();
    m_packet->data = item.slot->buffer->data;
    m_packet->size = item.len;
    m_packet->pts = item.stamp;
    m_packet->dts = AV_NOPTS_VALUE;
    m_packet->flags = video && item.flag == VX_FRAME_KEY ? AV_PKT_FLAG_KEY : 0;
    int rc = avcodec_send_packet(codec, m_packet.get());
    bool resend = rc == AVERROR(EAGAIN);
    for (;;) {
        while (avcodec_receive_frame(codec, m_frame.get()) == 0) {
            if (video)
                deliverPicture(m_frame.get());
            else
                deliverSound(m_frame.get());
            av_frame_unref(m_frame.get());
        }
        if (!resend)
            break;
        rc = avcodec_send_packet(codec, m_packet.get());
        resend = false;
    }
    m_packet->buf = nullptr;
    m_packet->data = nullptr;
    m_packet->size = 0;
    if (rc < 0 && (m_decodeErrors++ % 250) == 0)
        StrevoLog::write(2, "port %d: %s decoding error %d (%u so far)", m_number,
                         video ? "video" : "sound", rc, m_decodeErrors);
}

const AVFrame* DecoderPort::toPlanar420(const AVFrame* frame)
{
    if (frame->format == AV_PIX_FMT_YUV420P || frame->format == AV_PIX_FMT_YUVJ420P)
        return frame;
    if (!m_scratch || m_scratch->width != frame->width || m_scratch->height != frame->height) {
        m_scratch = PictureLayout::newFrame(AV_PIX_FMT_YUV420P, frame->width, frame->height);
        if (!m_scratch)
            return nullptr;
    }
    m_sws.reset(sws_getCachedContext(m_sws.release(), frame->width, frame->height,
                                     static_cast<AVPixelFormat>(frame->format), frame->width,
                                     frame->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                     nullptr, nullptr));
    if (!m_sws)
        return nullptr;
    sws_scale(m_sws.get(), frame->data, frame->linesize, 0, frame->height, m_scratch->data,
              m_scratch->linesize);
    return m_scratch.get();
}

bool DecoderPort::pace(int64_t stamp)
{
    if (m_speed.load() != 0)
        return true;
    const auto now = std::chrono::steady_clock::now();
    int64_t delta = 0;
    if (m_paceStarted && !__builtin_sub_overflow(stamp, m_paceStamp, &delta) && delta >= 0
        && delta <= kMaxSpan) {
        const auto due = m_paceBase + std::chrono::milliseconds(delta);
        if (due - now <= kMaxLead && now - due <= kMaxLag)
            return due <= now || m_queue.sleepUntil(due);
    }
    m_paceStarted = true;
    m_paceStamp = stamp;
    m_paceBase = now;
    return true;
}

void DecoderPort::deliverPicture(AVFrame* frame)
{
    const int width = frame->width;
    const int height = frame->height;
    const size_t size = PictureLayout::pictureSize(width, height);
    if (size == 0)
        return;
    const int64_t stamp = frameStamp(frame);
    if (!pace(stamp))
        return; // stopped while waiting
    DecodeFrameInfo info{width, height, static_cast<int32_t>(stamp), 0, 0, 1};

    if (LayoutBufferPool::holdsLayout(frame)) {
        // Decoded in place: only the block is ours to write. The decoder
        // never writes a picture it has output, and the buffer stays out of
        // its pool while held here for captures.
        uint8_t* picture = frame->data[0] - SV_PICTURE_PREFIX;
        const SV_PICTURE_BLOCK block{SV_PICTURE_MAGIC, width, height, ++m_frameNo};
        std::memcpy(picture, &block, sizeof block);
        m_callback.invoke(m_number, picture, static_cast<int>(size), &info);
        {
            std::lock_guard<std::mutex> lock(m_pictureMutex);
            av_frame_move_ref(m_retired.get(), m_latest.get());
            av_frame_move_ref(m_latest.get(), frame);
            m_latestData = picture;
            m_latestSize = size;
            m_pictureWidth = width;
            m_pictureHeight = height;
        }
        av_frame_unref(m_retired.get());
        return;
    }

    const AVFrame* planar = toPlanar420(frame);
    if (!planar)
        return;
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        // Grows only when the picture size changes.
        m_picture.resize(size);
        PictureLayout::pack(planar, ++m_frameNo, m_picture.data());
        av_frame_move_ref(m_retired.get(), m_latest.get());
        m_latestData = m_picture.data();
        m_latestSize = size;
        m_pictureWidth = width;
        m_pictureHeight = height;
    }
    av_frame_unref(m_retired.get());
    // The decoding thread alone writes the buffer, so the callback reads it
    // without the lock; a capture only reads it too.
    m_callback.invoke(m_number, m_picture.data(), static_cast<int>(size), &info);
}

void DecoderPort::deliverSound(const AVFrame* frame)
{
    const int channels = frame->ch_layout.nb_channels;
    const int samples = frame->nb_samples;
    if (channels <= 0 || samples <= 0)
        return;
    const size_t bytes = static_cast<size_t>(samples) * channels * 2;
    m_sound.resize(bytes);
    if (frame->format == AV_SAMPLE_FMT_S16) {
        std::memcpy(m_sound.data(), frame->data[0], bytes);
    } else if (frame->format == AV_SAMPLE_FMT_S16P) {
        auto* out = reinterpret_cast<int16_t*>(m_sound.data());
        for (int c = 0; c < channels; ++c) {
            const auto* in = reinterpret_cast<const int16_t*>(frame->extended_data[c]);
            for (int s = 0; s < samples; ++s)
                out[s * channels + c] = in[s];
        }
    } else {
        return;
    }
    DecodeFrameInfo info{0, 0, static_cast<int32_t>(frameStamp(frame)), frame->sample_rate, channels, 0};
    m_callback.invoke(m_number, m_sound.data(), static_cast<int>(bytes), &info);
}

} // namespace strevo
