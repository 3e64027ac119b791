// A sound server connection dropped from outside its event loop's thread,
// the way Qt's sound engine drops its own at exit, is dropped under the
// loop's lock: the loop cannot run alongside (common/PulseLoopGuard.cpp).
// The test drives libpulse itself, loaded at run time.
#include <QtTest>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <type_traits>

extern "C" {
struct pa_threaded_mainloop;
struct pa_mainloop_api;
struct pa_context;
struct pa_proplist;
// Defined by the executable (the guard); the rest come from libpulse.
pa_mainloop_api* pa_threaded_mainloop_get_api(pa_threaded_mainloop* m);
void pa_threaded_mainloop_free(pa_threaded_mainloop* m);
pa_context* pa_context_new(pa_mainloop_api* api, const char* name);
void pa_context_disconnect(pa_context* c);
void pa_context_unref(pa_context* c);
}

namespace {

enum { ContextReady = 4, ContextFailed = 5, ContextTerminated = 6 };

struct Pulse {
    pa_threaded_mainloop* (*loopNew)();
    int (*loopStart)(pa_threaded_mainloop*);
    void (*loopStop)(pa_threaded_mainloop*);
    void (*lock)(pa_threaded_mainloop*);
    void (*unlock)(pa_threaded_mainloop*);
    void (*wait)(pa_threaded_mainloop*);
    void (*signal)(pa_threaded_mainloop*, int);
    int (*connect)(pa_context*, const char*, int, const void*);
    void (*setStateCallback)(pa_context*, void (*)(pa_context*, void*), void*);
    int (*state)(const pa_context*);

    bool load()
    {
        void* lib = dlopen("libpulse.so.0", RTLD_NOW);
        if (!lib)
            return false;
        bool all = true;
        auto get = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            all = all && fn;
        };
        get(loopNew, "pa_threaded_mainloop_new");
        get(loopStart, "pa_threaded_mainloop_start");
        get(loopStop, "pa_threaded_mainloop_stop");
        get(lock, "pa_threaded_mainloop_lock");
        get(unlock, "pa_threaded_mainloop_unlock");
        get(wait, "pa_threaded_mainloop_wait");
        get(signal, "pa_threaded_mainloop_signal");
        get(connect, "pa_context_connect");
        get(setStateCallback, "pa_context_set_state_callback");
        get(state, "pa_context_get_state");
        return all;
    }
};

// What the state callback saw when the connection ended, in the thread that
// ended it: whether another thread could take the loop's lock meanwhile.
struct Watch {
    Pulse* pulse = nullptr;
    pa_threaded_mainloop* loop = nullptr;
    bool ending = false;
    std::thread other;
    std::atomic<bool> otherHasTheLock{false};
    bool otherGotTheLockMeanwhile = false;
    bool checked = false;
};

void stateChanged(pa_context* c, void* user)
{
    auto* w = static_cast<Watch*>(user);
    const int state = w->pulse->state(c);
    if (state == ContextTerminated && w->ending) {
        w->other = std::thread([w] {
            w->pulse->lock(w->loop);
            w->otherHasTheLock = true;
            w->pulse->unlock(w->loop);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        w->otherGotTheLockMeanwhile = w->otherHasTheLock;
        w->checked = true;
        return;
    }
    w->pulse->signal(w->loop, 0);
}

} // namespace

class TestPulseLoopGuard : public QObject {
    Q_OBJECT
private slots:
    void connectionDroppedOutsideTheLoopIsDroppedUnderItsLock();
};

void TestPulseLoopGuard::connectionDroppedOutsideTheLoopIsDroppedUnderItsLock()
{
    Pulse pulse{};
    if (!pulse.load())
        QSKIP("libpulse not found");
    Watch watch;
    watch.pulse = &pulse;
    watch.loop = pulse.loopNew();
    QVERIFY(watch.loop);
    pa_context* c = pa_context_new(pa_threaded_mainloop_get_api(watch.loop), "guard test");
    QVERIFY(c);
    pulse.setStateCallback(c, stateChanged, &watch);
    pulse.lock(watch.loop);
    QCOMPARE(pulse.connect(c, nullptr, 0, nullptr), 0);
    QCOMPARE(pulse.loopStart(watch.loop), 0);
    while (pulse.state(c) != ContextReady && pulse.state(c) != ContextFailed)
        pulse.wait(watch.loop);
    const bool ready = pulse.state(c) == ContextReady;
    pulse.unlock(watch.loop);
    if (!ready) {
        pulse.loopStop(watch.loop);
        pa_context_unref(c);
        pa_threaded_mainloop_free(watch.loop);
        QSKIP("no sound server: start pulseaudio -D --exit-idle-time=-1");
    }

    // As Qt's engine does at exit: no lock of its own, the loop running.
    watch.ending = true;
    pa_context_disconnect(c);
    if (watch.other.joinable())
        watch.other.join(); // its turn comes once the lock is free
    QVERIFY(watch.checked);
    QVERIFY(watch.otherHasTheLock);
    QVERIFY2(!watch.otherGotTheLockMeanwhile, "the loop could run while the connection was dropped");

    pa_context_unref(c);
    pulse.loopStop(watch.loop);
    pa_threaded_mainloop_free(watch.loop);
}

QTEST_GUILESS_MAIN(TestPulseLoopGuard)
#include "tst_pulseloopguard.moc"
