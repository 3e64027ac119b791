// The simulated recorder as a test of the VX_* calls meets it: the statuses
// and replies its threads deliver, a recorder of each test's own from the
// profile it writes, and a login or a request waited for.
#ifndef SIMRECORDERSESSION_H
#define SIMRECORDERSESSION_H

#include "vexanet.h"
#include "vexanet_sim.h"

#include "coravel_defaults.h"
#include "tests/support/FilesWritten.h"
#include "tests/support/SimProfileFile.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const char* kAddress = CORAVEL_DEFAULT_RECORDER_IP;
const char* kPassword = CORAVEL_DEFAULT_PASSWORD;
const int kPort = 555;
// Short delays so that no test waits long for a failure, or for the
// recorder's return after a full recovery.
const char* kFastDelays =
    R"("delays": {"status": 1, "login": 5, "connectFail": 30, "reply": 1, "streamStart": 5, "fullRecoveryDownMs": 50})";

struct Event {
    bool reply = false;
    int handle = 0;
    int code = 0; // status code, or the reply's type word
    bool hasText = false;
    QByteArray text;
    std::thread::id thread;
    std::chrono::steady_clock::time_point at; // when it arrived
};

// Collects statuses and replies from the library's threads.
class Events {
public:
    static Events* current;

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
        e.at = std::chrono::steady_clock::now();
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
    // Status 61 of that live handle (its recording's file is closed) at or
    // after index from; its result.
    bool waitSaveEnded(int live, int* result = nullptr, size_t from = 0, int ms = 10000)
    {
        const QByteArray prefix = QByteArray::number(live) + ' ';
        Event e;
        if (!waitFor([&](const Event& x) { return !x.reply && x.code == VX_STATUS_SAVE_ENDED && x.text.startsWith(prefix); },
                     &e, from, ms))
            return false;
        if (result)
            *result = e.text.mid(prefix.size()).toInt();
        return true;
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
Events* Events::current = nullptr;

// A recorder started from a profile of the test's, with the collector's
// callbacks registered.
class SimRecorderSession {
public:
    explicit SimRecorderSession(Events& events) : m_events(events) {}
    ~SimRecorderSession() { end(); }

    // The library started (VX_Init) with this JSON profile. Until end() the
    // recorder is one: a profile that keeps its state finds it again; after
    // end() a new recorder starts.
    bool useProfile(const QByteArray& json)
    {
        VX_Cleanup();
        if (!m_profile)
            m_profile = std::make_unique<SimProfileFile>();
        if (!m_profile->write(json) || VX_Init() != 0)
            return false;
        VX_SetStatusCallback(Events::onStatus, nullptr);
        VX_SetAuxResponseCallback(Events::onReply, nullptr);
        return true;
    }
    void end()
    {
        VX_Cleanup();
        m_profile.reset();
    }
    // A login that got as far as its channel states; its handle, else 0 or -1.
    int loginOk(const char* user = "admin", const char* password = nullptr)
    {
        int h = VX_Login(kAddress, kPort, user, password ? password : kPassword, 0);
        if (h <= 0)
            return h;
        if (!m_events.waitFor([h](const Event& e) { return !e.reply && e.handle == h && e.code == 51; }))
            return -1;
        return h;
    }
    // The recorder is back from its restarts at least that many times.
    static bool waitForReturn(int returns, int ms = 5000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        VXSIM_RECORDER_PHASE phase;
        while (vxsim_recorder_phase(&phase) == 0 && (phase.away || phase.returns < returns)) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return phase.returns >= returns;
    }
    // The body of the reply to a get call.
    QByteArray ask(int login, int code)
    {
        int result = 7;
        const size_t from = m_events.mark();
        if (VX_GetConfig(login, code, 0, "", 0, &result) != 0 || result != 0)
            return "call failed";
        Event e;
        if (!m_events.waitFor([&](const Event& x) { return x.reply && VX_REPLY_CODE(x.code) == code; }, &e, from))
            return "no reply";
        return e.text;
    }

private:
    Events& m_events;
    std::unique_ptr<SimProfileFile> m_profile;
};

} // namespace

#endif
