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
// ended, so that its owner may let go of it while it still writes; its
// thread is WritingFiles'.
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
#include <optional>
#include <string>

namespace vexanet {

class LocalDisk;

class QueuedSaver {
public:
    using Clock = std::chrono::steady_clock;
    using WallClock = FrameSaver::WallClock;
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
        // The wall clock that stamps each frame as it is given, which names
        // the files by their first pictures; null: the system's.
        std::function<WallClock::time_point()> wallClock;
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
    // The file ended by itself: a write failed or the queue was full.
    bool failedByItself() const;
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
    // After cutNow(), once the file is closed: the file it cut or removed;
    // an empty path when there was none or it had written everything.
    FrameSaver::Cut cut() const;
    // The file is closed and nothing more is written: the writer is through
    // (its thread ends right after).
    bool fileClosed() const;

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
        WallClock::time_point given; // when it was handed over
    };

    // The writer's life. It only moves down this list; it fails by itself
    // only while it takes frames or finishes, and a failure stays what it
    // is (a cut after it changes nothing told).
    enum class Life {
        Taking,     // takes frames
        Finishing,  // its end asked: what is queued is written, then the file closed
        CutShort,   // cutShort(): the queue dropped, nothing more written
        Cut,        // cutNow(): the quit's cut
        Failed,     // ended by itself, untold: finish()'s result, or nobody listens
        FailedTold, // ended by itself and told through failed: finish() is refused
    };

    explicit QueuedSaver(Setup setup);
    bool push(Frame frame);
    static int stepOf(Life life);
    // Under m_mutex:
    void moveTo(Life life);
    bool takes() const;
    bool full() const;
    bool cutOff() const; // nothing more is written
    void run();
    bool next(Frame* frame);
    bool write(const Frame& frame);
    // The slow or held disk: false when the write is given up.
    bool pace(size_t bytes);
    // Nothing more is taken and what is queued goes; with giveUpWrite the
    // write under way is given up.
    void stopTaking(Life life, bool giveUpWrite);
    void end(bool written);

    Setup m_setup;
    // The write under way is given up: read under the disk's lock, so an
    // atomic of its own.
    std::atomic<bool> m_givenUp{false};
    std::atomic<int64_t> m_writtenMark{-1};
    mutable std::mutex m_mutex; // guards the members below
    std::condition_variable m_wake; // notified under m_mutex
    Life m_life = Life::Taking;
    std::deque<Frame> m_queue;
    int m_pictures = 0;  // in the queue
    bool m_busy = false; // the writer holds a frame it took
    std::optional<Done> m_done; // set once finish() is asked
    std::optional<bool> m_whole; // set once the file is closed: whether it is whole
    FrameSaver::Cut m_cut;
};

} // namespace vexanet

#endif
