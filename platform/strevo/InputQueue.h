// The bounded input queue of a port: access units and sound blocks in
// arrival order, with the re-open commands of later stream headers between
// them. Input copies into reusable packet buffers that the decoder borrows,
// so a warm queue allocates nothing.
#ifndef STREVO_INPUTQUEUE_H
#define STREVO_INPUTQUEUE_H

#include "FfmpegHandles.h"
#include "StreamPart.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace strevo {

// One reusable input buffer. Free for new input when no item holds it and
// the decoder has dropped its references (reference count back to 1).
struct PacketSlot {
    BufferPtr buffer;
    bool busy = false;
};

struct QueueItem {
    enum Kind : uint8_t { Video, Audio, OpenVideo, OpenAudio };
    Kind kind = Video;
    PacketSlot* slot = nullptr; // data items
    int len = 0;
    int flag = 0;
    int64_t stamp = 0;
    CodecContextPtr codec; // open commands
    StreamFormat format;   // open commands
};

class InputQueue {
public:
    using Clock = std::chrono::steady_clock;

    // Input is taken once a part is open, until close(); pop() waits while
    // running, and returns false once stopped.
    void pushOpen(int kind, CodecContextPtr codec, const StreamFormat& format, int depth);
    int pushData(int kind, const unsigned char* data, int len, int flag, int64_t stamp);
    bool pop(QueueItem* out);
    void release(PacketSlot* slot);

    void start();
    bool isRunning();
    // Ends input and wakes the decoder; pending data stays until dropData().
    void stop();
    // Pending data is dropped; open commands stay for the next start.
    void dropData();
    // Waits until the time or a stop; false when stopped.
    bool sleepUntil(Clock::time_point when);

private:
    PacketSlot* reserveSlot(int len);
    void append(QueueItem&& item);
    QueueItem take();

    std::mutex m_mutex; // guards every member below and PacketSlot::busy
    std::condition_variable m_wake;
    std::vector<QueueItem> m_ring; // circular, grows only when commands overflow it
    size_t m_head = 0;
    size_t m_size = 0;
    std::vector<std::unique_ptr<PacketSlot>> m_slots;
    int m_depth[2] = {0, 0};
    int m_queued[2] = {0, 0};
    bool m_partOpen[2] = {false, false};
    bool m_accepting = false;
    bool m_running = false;
};

} // namespace strevo

#endif
