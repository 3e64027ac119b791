/*
 * Makes each writer wait as long as a disk of the set rate would need. take() books a write a span
 * of time behind the earlier ones and sleeps until that span ends or its giveUp() turns true;
 * m_free is where the last span ends. A change of rate or hold wakes the sleepers, which go
 * through take()'s loop again.
 */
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

int LocalDisk::takesUnderWay()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_underWay;
}

// With three writes of one second each booked at 0, done at 1, 2 and 3, giving up the second at
// 0.5 returns its whole second, so the third is done at 2; at 1.5 it returns half a second, and
// the third is done at 2.5.
void LocalDisk::giveBack(std::list<Booking>::iterator booking)
{
    // What it would have taken from now on, or all of it when it had not
    // begun yet.
    const Clock::time_point begins = booking->done - booking->takes;
    const Clock::duration unused = booking->done - std::max(now(), begins);
    if (unused > Clock::duration::zero()) {
        for (auto later = std::next(booking); later != m_booked.end(); ++later)
            later->done -= unused;
        m_free -= unused;
    }
    m_booked.erase(booking);
}

bool LocalDisk::take(size_t bytes, const std::function<bool()>& giveUp)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_underWay;
    std::list<Booking>::iterator booking = m_booked.end();
    auto leave = [&](bool taken) {
        if (booking != m_booked.end()) {
            if (taken)
                m_booked.erase(booking);
            else
                giveBack(booking);
        }
        --m_underWay;
        return taken;
    };
    for (;;) {
        if (giveUp && giveUp()) {
            const bool shifted = booking != m_booked.end() && std::next(booking) != m_booked.end();
            // They sleep until their old times, so they must be woken; the lock is still held, so
            // they see the new times only after giveBack() has set them.
            if (shifted)
                m_wake.notify_all(); // those after it are done sooner
            return leave(false);
        }
        if (m_held) {
            // A write booked before the hold waits here too, but its time runs on, so it may be
            // done as soon as the disk is released.
            m_wake.wait(lock);
            continue;
        }
        if (booking == m_booked.end()) {
            if (m_rate <= 0)
                return leave(true);
            // After what the other files asked for before: one disk, one rate.
            const auto takes = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(double(bytes) / double(m_rate)));
            // After an idle spell m_free lies in the past; starting from now keeps that spell from
            // being used up as credit.
            m_free = std::max(m_free, now()) + takes;
            booking = m_booked.insert(m_booked.end(), Booking{takes, m_free});
        }
        if (now() >= booking->done)
            return leave(true);
        waitUntil(lock, booking->done);
    }
}

} // namespace vexanet
