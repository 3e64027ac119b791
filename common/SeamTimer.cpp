/*
 * Starts either the real QTimer or an entry in the current manual clock, marked by a set m_clock;
 * both ways end in fire, which emits timeout.
 */
#include "common/SeamTimer.h"

#include "common/ManualTimerClock.h"

SeamTimer::SeamTimer(QObject* parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &SeamTimer::fire);
}

SeamTimer::~SeamTimer()
{
    stop();
}

void SeamTimer::start(int ms)
{
    // Ends an earlier start on either side first, since the current clock may have changed since
    // then.
    stop();
    m_interval = ms;
    if (ManualTimerClock* clock = ManualTimerClock::current()) {
        m_clock = clock;
        clock->schedule(this, ms);
        return;
    }
    m_timer.setSingleShot(m_singleShot);
    m_timer.start(ms);
}

void SeamTimer::stop()
{
    m_timer.stop();
    if (m_clock)
        m_clock->cancel(this);
    m_clock = nullptr;
}

bool SeamTimer::isActive() const
{
    return m_clock ? m_clock->isScheduled(this) : m_timer.isActive();
}

void SeamTimer::fire()
{
    emit timeout();
}
