/*
 * Runs the callback with the mutex released, while a running flag and the runner's thread id let
 * set() wait for it.
 */
#include "CallbackGate.h"

namespace strevo {

void CallbackGate::set(SV_DecodeCallback cb, void* user)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cb = cb;
    m_user = user;
    // Inside the callback this wait would never end, because m_running clears only after the
    // callback returns.
    if (m_runner != std::this_thread::get_id())
        m_idle.wait(lock, [this] { return !m_running; });
}

void CallbackGate::invoke(int port, const unsigned char* data, int len, DecodeFrameInfo* info)
{
    SV_DecodeCallback cb;
    void* user;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_cb)
            return;
        // Copied under the lock, so the callback can run unlocked and call set() itself.
        cb = m_cb;
        user = m_user;
        m_running = true;
        m_runner = std::this_thread::get_id();
    }
    cb(port, data, len, info, user);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = false;
        m_runner = std::thread::id();
        m_idle.notify_all();
    }
}

} // namespace strevo
