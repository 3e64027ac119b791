// Qt's PulseAudio engine, a static object of its plugin, disconnects and
// frees its server connection at process exit without the lock of the
// threaded event loop that serves the connection, while that loop's thread
// still runs. When a message or timer of the server (a sink changing state
// as any stream starts or ends) is handled at that moment, libpulse aborts
// or crashes the exiting process.
//
// The executable defines these calls (exported, see CMakeLists.txt), so
// the plugin's references bind here. Disconnecting and releasing a
// connection take the loop's lock around libpulse's own call when they come
// from outside the loop's thread; the loop of a connection is learned from
// the calls that make the loop's interface and the connection. The lock is
// recursive, so a caller that holds it already is fine.
#include <dlfcn.h>

#include <mutex>

extern "C" {
struct pa_threaded_mainloop;
struct pa_mainloop_api;
struct pa_context;
}

namespace {

template <typename Fn>
Fn pulseCall(const char* name)
{
    // The plugin loads libpulse locally, out of reach of RTLD_NEXT.
    void* library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_NOLOAD);
    void* call = library ? dlsym(library, name) : nullptr;
    if (library)
        dlclose(library);
    return reinterpret_cast<Fn>(call);
}

// Few loops and connections live at once: Qt makes one of each.
template <typename Key>
class LoopTable {
public:
    void put(const Key* key, pa_threaded_mainloop* loop)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Entry* free = nullptr;
        for (Entry& e : m_entries) {
            if (e.key == key) {
                // A key made again at an old one's address; without a
                // threaded loop there is nothing to lock.
                e = loop ? Entry{key, loop} : Entry{};
                return;
            }
            if (!e.key && !free)
                free = &e;
        }
        if (free && loop)
            *free = {key, loop};
    }
    pa_threaded_mainloop* find(const Key* key)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Entry& e : m_entries)
            if (e.key == key)
                return e.loop;
        return nullptr;
    }
    void dropLoop(const pa_threaded_mainloop* loop)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Entry& e : m_entries)
            if (e.loop == loop)
                e = {};
    }

private:
    struct Entry {
        const Key* key = nullptr;
        pa_threaded_mainloop* loop = nullptr;
    };
    std::mutex m_mutex;
    Entry m_entries[16];
};

LoopTable<pa_mainloop_api>& apiLoops()
{
    static LoopTable<pa_mainloop_api> table;
    return table;
}

LoopTable<pa_context>& contextLoops()
{
    static LoopTable<pa_context> table;
    return table;
}

// Runs a call on a connection under its loop's lock, unless on that loop.
template <typename Call>
void underLoopLock(pa_context* c, Call call)
{
    using InThread = int (*)(pa_threaded_mainloop*);
    using Lock = void (*)(pa_threaded_mainloop*);
    static const auto inThread = pulseCall<InThread>("pa_threaded_mainloop_in_thread");
    static const auto lock = pulseCall<Lock>("pa_threaded_mainloop_lock");
    static const auto unlock = pulseCall<Lock>("pa_threaded_mainloop_unlock");
    pa_threaded_mainloop* loop = contextLoops().find(c);
    const bool take = loop && inThread && lock && unlock && !inThread(loop);
    if (take)
        lock(loop);
    call();
    if (take)
        unlock(loop);
}

} // namespace

extern "C" {

pa_mainloop_api* pa_threaded_mainloop_get_api(pa_threaded_mainloop* m)
{
    using Fn = pa_mainloop_api* (*)(pa_threaded_mainloop*);
    static const auto real = pulseCall<Fn>("pa_threaded_mainloop_get_api");
    pa_mainloop_api* api = real ? real(m) : nullptr;
    if (api)
        apiLoops().put(api, m);
    return api;
}

void pa_threaded_mainloop_free(pa_threaded_mainloop* m)
{
    using Fn = void (*)(pa_threaded_mainloop*);
    static const auto real = pulseCall<Fn>("pa_threaded_mainloop_free");
    apiLoops().dropLoop(m);
    contextLoops().dropLoop(m);
    if (real)
        real(m);
}

pa_context* pa_context_new(pa_mainloop_api* api, const char* name)
{
    using Fn = pa_context* (*)(pa_mainloop_api*, const char*);
    static const auto real = pulseCall<Fn>("pa_context_new");
    pa_context* c = real ? real(api, name) : nullptr;
    if (c)
        contextLoops().put(c, apiLoops().find(api));
    return c;
}

void pa_context_disconnect(pa_context* c)
{
    using Fn = void (*)(pa_context*);
    static const auto real = pulseCall<Fn>("pa_context_disconnect");
    if (real)
        underLoopLock(c, [c] { real(c); });
}

void pa_context_unref(pa_context* c)
{
    using Fn = void (*)(pa_context*);
    static const auto real = pulseCall<Fn>("pa_context_unref");
    if (real)
        underLoopLock(c, [c] { real(c); });
}

} // extern "C"
