// Whether the recorder answers: it goes away while it restarts (the
// restart fault, the full recovery) and is back once its time away is
// over. The recorder's lock guards it.
#ifndef VEXANET_RECORDERABSENCE_H
#define VEXANET_RECORDERABSENCE_H

#include <chrono>

namespace vexanet {

class RecorderAbsence {
public:
    using Clock = std::chrono::steady_clock;
    struct Counts {
        bool away = false;
        int restarts = 0; // times it went away
        int returns = 0;  // times it came back
        Clock::time_point lastAway;
        Clock::time_point lastReturn;
    };

    // Away until downMs from now at least; true when it answered until now.
    bool goAway(Clock::time_point now, int downMs);
    // Back once its time away is over; true when it came back now.
    bool comeBack(Clock::time_point now);
    bool away() const { return m_counts.away; }
    const Counts& counts() const { return m_counts; }

private:
    Counts m_counts;
    Clock::time_point m_awayUntil;
};

} // namespace vexanet

#endif
