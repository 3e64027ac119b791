/*
 * Gives each writer a thread that runs its body and then, through retire(), moves its own entry
 * from m_writing to m_retired, where a later start(), count() or finish() joins it. finish() waits
 * for the list to empty, cuts the writers still in it and waits again until those have retired.
 * One mutex guards both lists; the joins run outside it, so that other writers can retire
 * meanwhile.
 */
#include "WritingFiles.h"

#include "QueuedSaver.h"
#include "ThreadEnd.h"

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

void WritingFiles::joinRetired()
{
    std::vector<Writer> retired;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        retired = std::move(m_retired);
        m_retired.clear();
    }
    // Its thread first: the writer must outlive it.
    for (Writer& w : retired)
        endThread(w.thread);
}

void WritingFiles::start(std::shared_ptr<QueuedSaver> writer, std::function<void()> body)
{
    joinRetired();
    // Held until the thread is listed: it may retire at once.
    std::lock_guard<std::mutex> lock(m_mutex);
    // Serves retire() as a key to find the entry: the entry's shared_ptr keeps the writer alive
    // until its thread is joined.
    const QueuedSaver* raw = writer.get();
    Writer w;
    w.saver = std::move(writer);
    w.thread = std::thread([this, raw, body = std::move(body)] {
        body();
        retire(raw);
    });
    m_writing.push_back(std::move(w));
}

void WritingFiles::retire(const QueuedSaver* writer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = std::find_if(m_writing.begin(), m_writing.end(),
                           [writer](const Writer& w) { return w.saver.get() == writer; });
    if (it != m_writing.end()) {
        // Its own thread cannot join itself: the next caller does.
        m_retired.push_back(std::move(*it));
        m_writing.erase(it);
    }
    // Under the lock: a finish() that sees it gone may end this object.
    m_changed.notify_all();
}

bool WritingFiles::writing(const QueuedSaver* writer) const
{
    return std::any_of(m_writing.begin(), m_writing.end(), [writer](const Writer& w) { return w.saver.get() == writer; });
}

int WritingFiles::count()
{
    joinRetired();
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
        // The condition is tested before any waiting, so a deadline already past, as the
        // destructor gives, or m_atOnce set earlier returns at once.
        m_changed.wait_until(lock, until, [this] { return m_writing.empty() || m_atOnce; });
        for (const Writer& w : m_writing)
            late.push_back(w.saver);
    }
    // Called without the lock, which the writer's thread needs to retire. The copies in late keep
    // the writers alive for cut() below, even when another caller joins and drops their entries.
    for (const std::shared_ptr<QueuedSaver>& w : late)
        w->cutNow();
    {
        // Prompt: a cut writer writes nothing more.
        std::unique_lock<std::mutex> lock(m_mutex);
        // Has no deadline, and waits for the writers in late alone: one started meanwhile does not
        // hold it up.
        m_changed.wait(lock, [&] {
            return std::none_of(late.begin(), late.end(),
                                [this](const std::shared_ptr<QueuedSaver>& w) { return writing(w.get()); });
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
    joinRetired();
    return n;
}

} // namespace vexanet
