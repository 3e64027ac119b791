/*
 * Decides from the time since the last drawn picture when the waiting animation is due and when a
 * silence counts as a time-out.
 */
#include "liveview/FrameWatch.h"

#include <QDateTime>

qint64 FrameWatch::systemClock()
{
    return QDateTime::currentMSecsSinceEpoch();
}

FrameWatch::FrameWatch(qint64 animationAfterMs, qint64 timeoutAfterMs)
    : m_animationAfterMs(animationAfterMs), m_timeoutAfterMs(timeoutAfterMs), m_clock(systemClock)
{
}

void FrameWatch::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(systemClock);
}

bool FrameWatch::animationDue(qint64 now, bool animationShown) const
{
    return !animationShown && (m_lastFrameTime == 0 || now - m_lastFrameTime > m_animationAfterMs);
}

bool FrameWatch::takeTimeout(qint64 now)
{
    // The limit itself is not enough: with 5000 set, a gap of 5000 reports nothing and 5001 does.
    if (m_lastFrameTime == 0 || now - m_lastFrameTime <= m_timeoutAfterMs)
        return false;
    m_lastFrameTime = 0; // once per silence
    return true;
}
