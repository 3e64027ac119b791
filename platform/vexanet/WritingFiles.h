// Every file writer of the library, from its start until its thread has
// ended: an owner may let go of a writer that still writes what it
// queued, and the process may wait for them before it quits. It owns the
// writers' threads, so that each one is joined here, whoever still holds
// its writer: at the process's exit too, drained before or not.
#ifndef VEXANET_WRITINGFILES_H
#define VEXANET_WRITINGFILES_H

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vexanet {

class QueuedSaver;

class WritingFiles {
public:
    using Clock = std::chrono::steady_clock;

    static WritingFiles& instance();
    WritingFiles() = default;
    // What still writes is cut, and every writer thread joined.
    ~WritingFiles();
    WritingFiles(const WritingFiles&) = delete;
    WritingFiles& operator=(const WritingFiles&) = delete;

    // Runs body on the writer's own thread, kept here until it has ended.
    void start(std::shared_ptr<QueuedSaver> writer, std::function<void()> body);
    // The files still being written.
    int count();
    // Waits for them until `until` or cutAtOnce(); each one still written
    // then is cut back to what reached the disk whole, and cut is told its
    // path and whether it was removed (on the caller's thread). Returns how
    // many were cut or removed.
    int finish(Clock::time_point until, const std::function<void(const std::string& path, bool removed)>& cut);
    // A finish() under way waits no more, nor does any later one.
    void cutAtOnce();

private:
    struct Writer {
        std::shared_ptr<QueuedSaver> saver;
        std::thread thread;
    };

    // The writer's own last step, on its thread: nothing here is touched
    // by it after.
    void retire(const QueuedSaver* writer);
    bool writing(const QueuedSaver* writer) const; // under m_mutex
    // Joins the writers whose threads have ended, outside the lock.
    void joinRetired();

    std::mutex m_mutex; // guards the two lists and m_atOnce
    std::condition_variable m_changed; // notified under m_mutex
    std::vector<Writer> m_writing;
    std::vector<Writer> m_retired; // ended, to be joined
    bool m_atOnce = false;
};

} // namespace vexanet

#endif
