#include "WritingFiles.h"

#include "QueuedSaver.h"

#include <algorithm>

namespace vexanet {

WritingFiles& WritingFiles::instance()
{
    static WritingFiles files;
    return files;
}

WritingFiles::~WritingFiles()
{
    finish(Clock::now(), nullptr);
}

std::vector<std::shared_ptr<QueuedSaver>> WritingFiles::takeRetired()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::move(m_retired);
}

void WritingFiles::add(std::shared_ptr<QueuedSaver> writer)
{
    takeRetired(); // joined here, not under the lock
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writing.push_back(std::move(writer));
}

void WritingFiles::retire(const QueuedSaver* writer)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = std::find_if(m_writing.begin(), m_writing.end(),
                               [writer](const std::shared_ptr<QueuedSaver>& w) { return w.get() == writer; });
        if (it != m_writing.end()) {
            // Its own thread cannot join itself: the next caller does.
            m_retired.push_back(std::move(*it));
            m_writing.erase(it);
        }
    }
    m_changed.notify_all();
}

int WritingFiles::count()
{
    takeRetired();
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_writing.size());
}

void WritingFiles::cutAtOnce()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_atOnce = true;
    m_changed.notify_all();
}

int WritingFiles::finish(Clock::time_point until, const std::function<void(const std::string&, bool)>& cut)
{
    std::vector<std::shared_ptr<QueuedSaver>> late;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_until(lock, until, [this] { return m_writing.empty() || m_atOnce; });
        late = m_writing;
    }
    for (const std::shared_ptr<QueuedSaver>& w : late)
        w->cutNow();
    {
        // Prompt: a cut writer writes nothing more.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] {
            return std::none_of(late.begin(), late.end(), [this](const std::shared_ptr<QueuedSaver>& w) {
                return std::find(m_writing.begin(), m_writing.end(), w) != m_writing.end();
            });
        });
    }
    int n = 0;
    for (const std::shared_ptr<QueuedSaver>& w : late) {
        const FrameSaver::Cut c = w->cut();
        if (c.path.empty())
            continue;
        ++n;
        if (cut)
            cut(c.path, c.removed);
    }
    late.clear();
    takeRetired();
    return n;
}

} // namespace vexanet
