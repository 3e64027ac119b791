// The statuses and replies of the device library, collected from its
// threads, for the tests that use the VX_* calls alone.
#ifndef VXEVENTS_H
#define VXEVENTS_H

#include "vexanet.h"

#include <QByteArray>
#include <QList>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct Event {
    bool reply = false;
    int handle = 0;
    int code = 0; // status code, or the reply's type word
    bool hasText = false;
    QByteArray text;
    std::thread::id thread;
};

// Collects statuses and replies from the library's threads.
class Events {
public:
    static inline Events* current = nullptr;

    static int onStatus(int handle, int status, const void* data, void*)
    {
        Event e;
        e.handle = handle;
        e.code = status;
        e.hasText = data != nullptr;
        e.text = data ? QByteArray(static_cast<const char*>(data)) : QByteArray();
        current->push(e);
        return 0;
    }
    static int onReply(int handle, int type, const char* text, void*)
    {
        Event e;
        e.reply = true;
        e.handle = handle;
        e.code = type;
        e.hasText = text != nullptr;
        e.text = text ? QByteArray(text) : QByteArray();
        current->push(e);
        return 0;
    }

    void push(Event e)
    {
        e.thread = std::this_thread::get_id();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(e);
        m_changed.notify_all();
    }
    size_t mark()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events.size();
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }
    // The first event at or after index from that satisfies pred.
    bool waitFor(const std::function<bool(const Event&)>& pred, Event* out = nullptr,
                 size_t from = 0, int ms = 5000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        size_t seen = from;
        auto found = [&] {
            for (; seen < m_events.size(); ++seen)
                if (pred(m_events[seen])) {
                    if (out)
                        *out = m_events[seen];
                    return true;
                }
            return false;
        };
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms), found);
    }
    std::vector<Event> all()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    QList<int> statuses(int handle)
    {
        QList<int> out;
        for (const Event& e : all())
            if (!e.reply && e.handle == handle)
                out.push_back(e.code);
        return out;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Event> m_events;
};

#endif // VXEVENTS_H
