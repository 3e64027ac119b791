// A StreamSaver on a writer thread of its own, fed through a queue: the
// thread that hands it frames never waits for the disk. A frame's data is
// shared with whoever made it (the stream's loop, its sound), not copied.
// The queue holds 10 s of pictures; a disk slower than the stream fills it,
// and what then happens is the owner's choice: the file ends as a failed
// write does (a live recording, which cannot wait), or the giver waits for
// room (a download, which follows the disk's pace).
#ifndef VEXANET_QUEUEDSAVER_H
#define VEXANET_QUEUEDSAVER_H

#include "EncodedLoop.h"
#include "StreamSaver.h"
#include "WritePace.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace vexanet {

class QueuedSaver {
public:
    using Format = std::shared_ptr<const EncodedLoop>;
    // What a frame's data lives in, kept until the frame is written.
    using Keep = std::shared_ptr<const void>;
    enum class WhenFull { Fail, Wait };
    enum class Failure { Write, QueueFull };

    struct Setup {
        std::unique_ptr<StreamSaver> saver; // its file made already
        // The stream's format when it is known: the file's header is then
        // written at once, else at the first picture.
        Format format;
        WhenFull whenFull = WhenFull::Fail;
        int bytesPerSecond = 0; // the slow-disk fault; 0: none
        // The file ended by itself; told once, on the writer thread, after
        // the file was cut back, unless close() was asked for before.
        std::function<void(Failure)> failed;
    };

    explicit QueuedSaver(Setup setup);
    ~QueuedSaver();
    QueuedSaver(const QueuedSaver&) = delete;
    QueuedSaver& operator=(const QueuedSaver&) = delete;

    // False when the frame is not taken: the file ended (a failed write, a
    // full queue), or the queue was cut short or closed. Waits only for
    // room, and only with WhenFull::Wait.
    bool video(Keep keep, const uint8_t* data, int len, bool key, int64_t ms, Format format);
    bool audio(Keep keep, const uint8_t* data, int len, int64_t ms);
    // The current file ends here once it holds a picture, and the next key
    // frame opens the next; a file that does not end whole ends it all.
    void endFile();
    // The file ended by itself.
    bool ended() const;
    // Until every frame given is written; false when the file ended or the
    // queue was cut short.
    bool waitWritten();
    // What is queued is dropped, nothing more is taken and every wait ends;
    // close() then ends the file with what was written.
    void cutShort();
    // Writes what is still queued and ends the file; true when it is whole.
    // Nothing is told through failed once it was called.
    bool close();

private:
    struct Frame {
        enum Kind { Video, Audio, EndFile };
        Kind kind = Video;
        Keep keep;
        Format format;
        const uint8_t* data = nullptr;
        int len = 0;
        bool key = false;
        int64_t ms = 0;
    };

    bool push(Frame frame);
    void run();
    bool write(const Frame& frame);
    // The slow disk: false when the file ended meanwhile.
    bool pace(size_t bytes);
    void end(bool written);

    Setup m_setup;
    WritePace m_pace; // the writer thread's own
    mutable std::mutex m_mutex; // guards the queue and the flags below
    std::condition_variable m_wake;
    std::deque<Frame> m_queue;
    int m_pictures = 0;   // in the queue
    bool m_busy = false;  // the writer holds a frame it took
    bool m_failed = false;
    Failure m_failure = Failure::Write;
    bool m_cutShort = false;
    bool m_closing = false;
    bool m_whole = false; // the writer's result, read once it ended
    std::thread m_thread;
};

} // namespace vexanet

#endif
