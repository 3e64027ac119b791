/*
 * Tracks one absence at a time by a deadline that only moves later while the absence lasts, and
 * tells the caller of just the changes: from answering to away, and back.
 */
#include "RecorderAbsence.h"

namespace vexanet {

bool RecorderAbsence::goAway(Clock::time_point now, int downMs)
{
    // A restart while it restarts already only makes it longer.
    const Clock::time_point until = now + std::chrono::milliseconds(downMs);
    if (until > m_awayUntil || !m_counts.away)
        m_awayUntil = until;
    if (m_counts.away)
        return false;
    m_counts.away = true;
    ++m_counts.restarts;
    m_counts.lastAway = now;
    return true;
}

bool RecorderAbsence::comeBack(Clock::time_point now)
{
    // The timer of a restart that was made longer meanwhile comes too early and changes nothing.
    if (!m_counts.away || now < m_awayUntil)
        return false;
    m_counts.away = false;
    ++m_counts.returns;
    m_counts.lastReturn = now;
    return true;
}

} // namespace vexanet
