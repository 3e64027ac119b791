/*
 * Keeps a list of due times and fires their timers as its own time is moved on. A timer enters
 * through schedule and leaves through cancel or advance. Each round of advance takes the earliest
 * entry, by time and then by seq, and sets m_now to it before firing.
 */
#include "common/ManualTimerClock.h"

#include "common/SeamTimer.h"

#include <algorithm>

namespace {
ManualTimerClock* g_clock = nullptr;
}

ManualTimerClock::ManualTimerClock()
{
    g_clock = this;
}

ManualTimerClock::~ManualTimerClock()
{
    // Timers still listed must forget this clock, or their later stop would reach a destroyed
    // object.
    for (const Due& d : m_due)
        d.timer->m_clock = nullptr;
    if (g_clock == this)
        g_clock = nullptr;
}

ManualTimerClock* ManualTimerClock::current()
{
    return g_clock;
}

void ManualTimerClock::schedule(SeamTimer* timer, qint64 ms)
{
    cancel(timer);
    m_due.push_back({m_now + std::max<qint64>(ms, 0), m_seq++, timer});
}

void ManualTimerClock::cancel(const SeamTimer* timer)
{
    m_due.erase(std::remove_if(m_due.begin(), m_due.end(),
                               [timer](const Due& d) { return d.timer == timer; }),
                m_due.end());
}

bool ManualTimerClock::isScheduled(const SeamTimer* timer) const
{
    return std::any_of(m_due.begin(), m_due.end(), [timer](const Due& d) { return d.timer == timer; });
}

void ManualTimerClock::advance(qint64 ms)
{
    const qint64 target = m_now + std::max<qint64>(ms, 0);
    for (;;) {
        // Searched anew each round, since a slot may have changed the list. A repeating 100 ms
        // timer under advance(250) fires at 100 and 200, and m_now ends at 250.
        auto next = std::min_element(m_due.begin(), m_due.end(), [](const Due& a, const Due& b) {
            return a.at != b.at ? a.at < b.at : a.seq < b.seq;
        });
        if (next == m_due.end() || next->at > target)
            break;
        SeamTimer* timer = next->timer;
        m_now = next->at;
        m_due.erase(next);
        // Rescheduled before it fires, so that its slot may stop or restart it.
        if (timer->isSingleShot())
            timer->m_clock = nullptr;
        else
            m_due.push_back({m_now + std::max(timer->interval(), 1), m_seq++, timer});
        timer->fire();
    }
    m_now = target;
}
