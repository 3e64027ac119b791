// One port: a video and a sound decoder behind a bounded input queue, run by
// a decoding thread of its own between play() and stop().
#ifndef STREVO_DECODERPORT_H
#define STREVO_DECODERPORT_H

#include "CallbackGate.h"
#include "FfmpegHandles.h"
#include "InputQueue.h"
#include "LayoutBufferPool.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace strevo {

class DecoderPort : public std::enable_shared_from_this<DecoderPort> {
public:
    explicit DecoderPort(int number);
    ~DecoderPort();
    DecoderPort(const DecoderPort&) = delete;
    DecoderPort& operator=(const DecoderPort&) = delete;

    int openStream(const unsigned char* part, int len, int kind, int depth);
    int setCallback(SV_DecodeCallback cb, void* user);
    int play();
    // Returns once the decoding thread has ended; from inside the port's own
    // callback it only ends the thread after that call.
    int stop();
    int inputVideo(const unsigned char* data, int len, int flag, int64_t stamp);
    int inputAudio(const unsigned char* data, int len, int64_t stamp);
    int setSpeed(int flag);
    int capture(const char* path, int format);

private:
    void run(std::shared_ptr<DecoderPort> self);
    bool onOwnThread() const;
    void applyOpen(QueueItem& item);
    void decode(AVCodecContext* codec, const QueueItem& item);
    void deliverPicture(AVFrame* frame);
    void deliverSound(const AVFrame* frame);
    const AVFrame* toPlanar420(const AVFrame* frame);
    bool pace(int64_t stamp);

    const int m_number;
    // First, so that it goes last: decoders and held pictures point into it.
    LayoutBufferPool m_layoutPool;
    InputQueue m_queue;
    CallbackGate m_callback;
    std::atomic<int> m_speed{1};

    std::mutex m_controlMutex; // guards m_thread (start, join)
    std::thread m_thread;
    std::atomic<std::thread::id> m_threadId{};

    // Decoder state: touched by the decoding thread, or by others only while
    // no thread runs.
    CodecContextPtr m_video;
    CodecContextPtr m_audio;
    FramePtr m_frame;
    PacketPtr m_packet;
    SwsPtr m_sws;
    FramePtr m_scratch; // pictures of other pixel formats, converted
    std::vector<uint8_t> m_sound;
    uint32_t m_frameNo = 0;
    unsigned m_decodeErrors = 0;
    bool m_paceStarted = false;
    int64_t m_paceStamp = 0;
    std::chrono::steady_clock::time_point m_paceBase;

    FramePtr m_retired; // the picture m_latest held before, released outside the lock

    // guards the latest picture (m_latest*, m_picture while written) against captures
    std::mutex m_pictureMutex;
    std::vector<uint8_t> m_picture; // the output buffer of pictures that are copied
    FramePtr m_latest;              // a picture decoded in place, held for captures
    const uint8_t* m_latestData = nullptr; // into m_picture or m_latest
    size_t m_latestSize = 0;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
};

} // namespace strevo

#endif
