#include "LocalDisk.h"

#include <algorithm>

namespace vexanet {

LocalDisk& LocalDisk::instance()
{
    static LocalDisk disk;
    return disk;
}

LocalDisk::LocalDisk(Time* time) : m_time(time) {}

void LocalDisk::setRate(int bytesPerSecond)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_rate = std::max(0, bytesPerSecond);
    }
    m_wake.notify_all();
}

void LocalDisk::hold(bool held)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = held;
    }
    m_wake.notify_all();
}

void LocalDisk::wake()
{
    // Taken, so that a take between its look and its wait hears it.
    { std::lock_guard<std::mutex> lock(m_mutex); }
    m_wake.notify_all();
}

LocalDisk::Clock::time_point LocalDisk::now()
{
    return m_time ? m_time->now() : Clock::now();
}

void LocalDisk::waitUntil(std::unique_lock<std::mutex>& lock, Clock::time_point due)
{
    if (m_time)
        m_time->waitUntil(lock, m_wake, due);
    else
        m_wake.wait_until(lock, due);
}

bool LocalDisk::take(size_t bytes, const std::function<bool()>& giveUp)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    bool booked = false;
    Clock::time_point done;
    for (;;) {
        if (giveUp && giveUp())
            return false;
        if (m_held) {
            m_wake.wait(lock);
            continue;
        }
        if (!booked) {
            if (m_rate <= 0)
                return true;
            // After what the other files asked for before: one disk, one rate.
            const auto takes = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(double(bytes) / double(m_rate)));
            done = m_free = std::max(m_free, now()) + takes;
            booked = true;
        }
        if (now() >= done)
            return true;
        waitUntil(lock, done);
    }
}

} // namespace vexanet
