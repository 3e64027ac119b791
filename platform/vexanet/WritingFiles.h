// Every file writer of the library, from its start until its thread has
// ended: an owner may let go of a writer that still writes what it
// queued, and the process may wait for them before it quits.
#ifndef VEXANET_WRITINGFILES_H
#define VEXANET_WRITINGFILES_H

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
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

    void add(std::shared_ptr<QueuedSaver> writer);
    // The writer's own last step, on its thread.
    void retire(const QueuedSaver* writer);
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
    // The writers whose threads have ended, to be joined outside the lock.
    std::vector<std::shared_ptr<QueuedSaver>> takeRetired();

    std::mutex m_mutex; // guards the two lists and m_atOnce
    std::condition_variable m_changed;
    std::vector<std::shared_ptr<QueuedSaver>> m_writing;
    std::vector<std::shared_ptr<QueuedSaver>> m_retired;
    bool m_atOnce = false;
};

} // namespace vexanet

#endif
