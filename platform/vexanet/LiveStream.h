// One live stream of a channel: its own thread sends the stream header, then
// a video frame (and a sound packet) every 40 ms to the program's callback.
// While its login is away the stream waits with its handle; once the login
// is back it sends the header again and goes on from a key frame.
#ifndef VEXANET_LIVESTREAM_H
#define VEXANET_LIVESTREAM_H

#include "Dispatcher.h"
#include "EncodedLoop.h"
#include "QueuedSaver.h"
#include "StreamSaver.h"
#include "SimProfile.h"
#include "vexanet.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vexanet {


class LiveStream : public std::enable_shared_from_this<LiveStream> {
public:
    using Logger = std::function<void(int level, const std::string& text)>;
    struct Setup {
        int handle = 0;
        int loginHandle = 0;
        int channel = 1; // 1-based
        int stream = 0;  // 0 main, 1 sub
        bool audio = false;
        VX_DataCallback callback = nullptr;
        void* user = nullptr;
        SimFaults faults;
        SimPictures pictures = SimPictures::Plain;
        int startDelayMs = 0;
        std::shared_ptr<std::atomic<bool>> channelOnline;
        std::shared_ptr<std::atomic<bool>> loginAlive;
        CallGate gate; // the opening call has returned
        Logger log;
        // A recording ended by itself (status 60); one whose stop was asked
        // has its file closed (status 61, with 0 when it is whole). Both are
        // told from a writer's thread, maybe after the stream is gone.
        std::function<void()> saveFailed;
        std::function<void(int result)> saveEnded;
    };

    explicit LiveStream(Setup setup);
    ~LiveStream();

    int handle() const { return m_setup.handle; }
    int loginHandle() const { return m_setup.loginHandle; }
    int channel() const { return m_setup.channel; }
    int stream() const { return m_setup.stream; }

    void start();
    // Once it returns no callback of this stream runs or follows, unless it
    // is called from the stream's own callback, which then is the last.
    void stop();
    void forceKeyFrame() { m_forceKey = true; }
    int startSaving(const std::string& folder, int maxSeconds, int maxMegabytes);
    // The recording ends at once; its writer writes what it queued and
    // closes the file after (status 61). -1 when none runs or it had ended
    // by itself.
    int stopSaving();

private:
    void run();
    void play();
    bool sleepUntil(std::chrono::steady_clock::time_point due);
    bool stopping() const;
    void deliver(int type, const uint8_t* data, int len, uint32_t flag, double ms);
    // Hands a frame to the recording's writer, if one runs; never waits for
    // the disk. The loop's frame is shared with it, unless garbled holds
    // the frame as it went out.
    void saveVideo(const uint8_t* garbled, const std::vector<uint8_t>& frame, bool key, int64_t ms,
                   const std::shared_ptr<const EncodedLoop>& loop);
    // The packet at `at` of the sound loop, which the writer holds on to
    // until it is written.
    void saveAudio(const std::shared_ptr<const std::vector<uint8_t>>& sound, size_t at, int64_t ms);
    // No recording runs, or its writer ended by itself and goes: true, with
    // the stream's format when it is known.
    bool makeWayForRecording(std::shared_ptr<const EncodedLoop>* format);
    QueuedSaver::Setup writerSetup(std::unique_ptr<StreamSaver> saver, std::shared_ptr<const EncodedLoop> format) const;
    // The recording's writer, if one runs, taken under the lock; used
    // without it, so that the lock stays a leaf.
    std::shared_ptr<QueuedSaver> writer();
    // A recording's current file ends, once it holds a picture; the next
    // key frame opens the next. A file that does not end whole ends the
    // recording.
    void closeSavedFile();

    Setup m_setup;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_forceKey{false};
    std::mutex m_wakeMutex; // guards nothing but the wait for m_wake
    std::condition_variable m_wake;
    std::mutex m_saverMutex; // guards m_writer and m_format
    // The recording's writer; one that ended by itself stays until the
    // recording's stop or the next start.
    std::shared_ptr<QueuedSaver> m_writer;
    std::shared_ptr<const EncodedLoop> m_format; // once the stream header went out
};

} // namespace vexanet

#endif
