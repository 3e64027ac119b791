// A FrameSaver on a writer thread of its own, fed through a queue: the
// thread that hands it frames never waits for the disk, and neither does
// the one that ends the file. A frame's data is shared with whoever made it
// (the stream's loop, its sound), not copied.
//
// The queue holds 10 s of pictures; a disk slower than the stream fills it,
// and what then happens is the owner's choice: the file ends as a failed
// write does (a live recording, which cannot wait), what is queued still
// written; or the giver waits for room (a download, which follows the
// disk's pace).
//
// Every writer is kept by WritingFiles from its start until its thread has
// ended, so that its owner may let go of it while it still writes.
#ifndef VEXANET_QUEUEDSAVER_H
#define VEXANET_QUEUEDSAVER_H

#include "EncodedLoop.h"
#include "FrameSaver.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vexanet {

class LocalDisk;

class QueuedSaver {
public:
    using Clock = std::chrono::steady_clock;
    using Format = std::shared_ptr<const EncodedLoop>;
    // What a frame's data lives in, kept until the frame is written.
    using Keep = std::shared_ptr<const void>;
    enum class WhenFull { Fail, Wait };
    enum class Failure { Write, QueueFull };
    // The file is closed: whole, or cut back to what reached the disk whole.
    using Done = std::function<void(bool whole)>;

    struct Setup {
        std::unique_ptr<FrameSaver> saver; // its file made already
        // The stream's format when it is known: the file's header is then
        // written at once, else at the first picture.
        Format format;
        WhenFull whenFull = WhenFull::Fail;
        LocalDisk* disk = nullptr; // what the writes wait for; null: nothing
        // The file ended by itself before finish() was asked: told once,
        // from the thread that found it (the giver's at once for a full
        // queue, the writer's after the cut back for a failed write). A
        // failure after finish() is finish's result instead.
        std::function<void(Failure)> failed;
    };

    // Its writer thread runs once it returns.
    static std::shared_ptr<QueuedSaver> start(Setup setup);
    ~QueuedSaver();
    QueuedSaver(const QueuedSaver&) = delete;
    QueuedSaver& operator=(const QueuedSaver&) = delete;

    // False when the frame is not taken: the file ended (a failed write, a
    // full queue), it was cut short, or its end was asked. Waits only for
    // room, and only with WhenFull::Wait. mark: the giver's own number of
    // the picture, which writtenMark() tells back once it is written.
    bool video(Keep keep, const uint8_t* data, int len, bool key, int64_t ms, Format format, int64_t mark = 0);
    bool audio(Keep keep, const uint8_t* data, int len, int64_t ms);
    // The current file ends here once it holds a picture, and the next key
    // frame opens the next; a file that does not end whole ends it all.
    void endFile();
    // The file ended by itself.
    bool ended() const;
    // Until the queue has room for a picture, or until `until`; false when
    // it has none then, or takes nothing more.
    bool waitForRoom(Clock::time_point until);
    // Until every frame given is written, or until `until`; true when it is.
    bool waitWritten(Clock::time_point until);
    // The mark of the last picture written; -1 before the first.
    int64_t writtenMark() const { return m_writtenMark.load(); }
    // Nothing more is taken and what is queued is dropped; with giveUpWrite
    // the write under way is given up too, so that the file ends at once
    // with what reached the disk whole.
    void cutShort(bool giveUpWrite);
    // What is queued is written, then the file ends; done(whole) is called
    // once, when it is closed, on the writer's thread (on the caller's when
    // that has ended already). False when the file had ended by itself and
    // that was told through failed: done is not called then.
    bool finish(Done done = nullptr);
    // finish(), and back once the file is closed: true when it is whole.
    bool close();

    // The process quits: the write under way is given up, nothing more is
    // written, and the file ends with what reached the disk whole.
    void cutNow();
    // After cutNow(), once the writer ended: the file it cut or removed; an
    // empty path when there was none or it had written everything.
    FrameSaver::Cut cut() const;
    // Its writer thread has ended.
    bool done() const;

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
        int64_t mark = 0;
    };

    explicit QueuedSaver(Setup setup);
    bool push(Frame frame);
    bool takes() const; // under m_mutex
    bool full() const;  // under m_mutex
    void run();
    bool next(Frame* frame);
    bool write(const Frame& frame);
    // The slow or held disk: false when the write is given up.
    bool pace(size_t bytes);
    void giveUp();
    void end(bool written);

    Setup m_setup;
    std::atomic<bool> m_givenUp{false}; // the write under way is given up
    std::atomic<int64_t> m_writtenMark{-1};
    mutable std::mutex m_mutex; // guards the queue and the flags below
    std::condition_variable m_wake;
    std::deque<Frame> m_queue;
    int m_pictures = 0;   // in the queue
    bool m_busy = false;  // the writer holds a frame it took
    bool m_failed = false;
    bool m_told = false;  // the failure went to failed
    bool m_finishing = false;
    Done m_done;
    bool m_cutShort = false;
    bool m_cutNow = false;
    bool m_ended = false; // the writer thread is through
    bool m_whole = false;
    FrameSaver::Cut m_cut;
    std::thread m_thread;
};

} // namespace vexanet

#endif
