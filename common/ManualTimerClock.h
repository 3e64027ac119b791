#ifndef MANUALTIMERCLOCK_H
#define MANUALTIMERCLOCK_H

#include <QtGlobal>

#include <vector>

class SeamTimer;

// The time of the SeamTimers started while it is installed, moved on by
// hand: advance fires every timer that falls due on the way, in the order
// of their times, so that a test sees a 13-second search end at once and
// exactly when it should. One at a time; GUI thread only.
class ManualTimerClock {
public:
    ManualTimerClock();
    ~ManualTimerClock();
    ManualTimerClock(const ManualTimerClock&) = delete;
    ManualTimerClock& operator=(const ManualTimerClock&) = delete;

    // The installed clock, or null.
    static ManualTimerClock* current();

    // Milliseconds since the clock was made.
    qint64 now() const { return m_now; }
    void advance(qint64 ms);

private:
    friend class SeamTimer;
    void schedule(SeamTimer* timer, qint64 ms);
    void cancel(const SeamTimer* timer);
    bool isScheduled(const SeamTimer* timer) const;

    struct Due {
        qint64 at;
        quint64 seq; // timers due at the same time fire in the order they were set
        SeamTimer* timer;
    };
    std::vector<Due> m_due;
    qint64 m_now = 0;
    quint64 m_seq = 0;
};

#endif // MANUALTIMERCLOCK_H
