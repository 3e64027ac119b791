/*
 * Delivers the library's events to the host's callbacks without holding the lock, yet lets a
 * setter wait until the old callback has returned. Each delivery copies its slot in enter, calls
 * the copy and ends in leave, which wakes waiting setters. A count of running calls per slot, set
 * against the calling thread's own count, tells a setter whether other threads are still inside.
 */
#include "CallbackRegistry.h"

namespace vexanet {

namespace {
// How many calls of each Kind this thread is inside right now; the size must match KindCount.
thread_local int t_inside[4] = {0, 0, 0, 0};
thread_local bool t_libraryThread = false;
} // namespace

CallbackRegistry& CallbackRegistry::instance()
{
    static CallbackRegistry registry;
    return registry;
}

void CallbackRegistry::markLibraryThread()
{
    t_libraryThread = true;
}

bool CallbackRegistry::onLibraryThread()
{
    return t_libraryThread;
}

void CallbackRegistry::set(Kind kind, void* fn, void* user)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Both fields change under one lock, so enter cannot pair a new function with an old user
    // value. With one call running, a setter on another thread waits (1 > 0), while the callback
    // itself passes at once (1 <= 1).
    m_slots[kind].fn = fn;
    m_slots[kind].user = user;
    // A callback that unregisters itself cannot wait for its own return.
    m_idle.wait(lock, [&] { return m_slots[kind].running <= t_inside[kind]; });
}

void CallbackRegistry::setStatus(VX_StatusCallback cb, void* user)
{
    set(Status, reinterpret_cast<void*>(cb), user);
}

void CallbackRegistry::setReply(VX_AuxResponseCallback cb, void* user)
{
    set(Reply, reinterpret_cast<void*>(cb), user);
}

void CallbackRegistry::setReplay(VX_DataCallback cb, void* user)
{
    set(Replay, reinterpret_cast<void*>(cb), user);
}

void CallbackRegistry::setLog(VX_LogCallback cb, int level)
{
    {
        // The lock ends with this block because set takes the same mutex, which is not recursive.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_logLevel = level;
    }
    set(Log, reinterpret_cast<void*>(cb), nullptr);
}

void CallbackRegistry::clearDeviceCallbacks()
{
    set(Status, nullptr, nullptr);
    set(Reply, nullptr, nullptr);
    set(Replay, nullptr, nullptr);
}

bool CallbackRegistry::enter(Kind kind, Slot* out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_slots[kind].fn)
        return false;
    *out = m_slots[kind];
    // Counted in the same locked step that copies the slot, so a setter cannot miss a call that is
    // about to start.
    ++m_slots[kind].running;
    ++t_inside[kind];
    return true;
}

void CallbackRegistry::leave(Kind kind)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_slots[kind].running;
    --t_inside[kind];
    // Setters of different kinds share m_idle, so all are woken and each checks its own slot.
    m_idle.notify_all();
}

void CallbackRegistry::status(int loginHandle, int status, const void* data)
{
    Slot slot;
    if (!enter(Status, &slot))
        return;
    reinterpret_cast<VX_StatusCallback>(slot.fn)(loginHandle, status, data, slot.user);
    leave(Status);
}

void CallbackRegistry::reply(int loginHandle, int type, const char* text)
{
    Slot slot;
    if (!enter(Reply, &slot))
        return;
    reinterpret_cast<VX_AuxResponseCallback>(slot.fn)(loginHandle, type, text, slot.user);
    leave(Reply);
}

void CallbackRegistry::replay(int loginHandle, int type, const unsigned char* data, int len,
                              RealFrameInfo* info)
{
    Slot slot;
    if (!enter(Replay, &slot))
        return;
    // Written into the caller's structure, so info must not be null once a callback is set.
    info->user = slot.user;
    reinterpret_cast<VX_DataCallback>(slot.fn)(loginHandle, type, data, len, info);
    leave(Replay);
}

void CallbackRegistry::log(int level, const char* text)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (level > m_logLevel)
            return;
    }
    Slot slot;
    if (!enter(Log, &slot))
        return;
    reinterpret_cast<VX_LogCallback>(slot.fn)(level, text);
    leave(Log);
}

} // namespace vexanet
