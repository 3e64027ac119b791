// The statuses and replies of the device library, collected from its
// threads, for the tests that use the VX_* calls alone.
#ifndef VXEVENTS_H
#define VXEVENTS_H

#include "vexanet.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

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

// A new recorder with the profile json, written to path, the statuses and
// replies going to Events::current; false when it could not be set up.
inline bool restartRecorder(const QString& path, const QByteArray& json)
{
    VX_Cleanup();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(json) != json.size())
        return false;
    f.close();
    qputenv("VEXANET_SIM_PROFILE", path.toLocal8Bit());
    if (VX_Init() != 0)
        return false;
    VX_SetStatusCallback(Events::onStatus, nullptr);
    VX_SetAuxResponseCallback(Events::onReply, nullptr);
    return true;
}

// A login that reached its channel states; its handle, or 0 or less.
inline int loginAndWait(Events& events, const char* address, int port, const char* user, const char* password)
{
    const int h = VX_Login(address, port, user, password, 0);
    if (h <= 0 || !events.waitFor([h](const Event& e) { return !e.reply && e.handle == h && e.code == 51; }))
        return -1;
    return h;
}

#endif // VXEVENTS_H
