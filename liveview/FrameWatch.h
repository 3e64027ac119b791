#ifndef FRAMEWATCH_H
#define FRAMEWATCH_H

#include <QtGlobal>

#include <functional>

// The silence watch of a renderer: after how long without a drawn picture
// the waiting animation shows, and when the time-out is reported (once per
// silence). The clock is replaceable, so that silences can be tried
// without waiting for them.
class FrameWatch {
public:
    // Milliseconds since the epoch.
    using Clock = std::function<qint64()>;
    static qint64 systemClock();

    FrameWatch(qint64 animationAfterMs, qint64 timeoutAfterMs);

    void setClock(Clock clock);
    qint64 now() const { return m_clock(); }

    // A picture was drawn at now.
    void pictureDrawn(qint64 now) { m_lastFrameTime = now; }
    // A new start: the silence counts from nothing.
    void reset() { m_lastFrameTime = 0; }
    qint64 lastFrameTime() const { return m_lastFrameTime; }

    // A paint without a picture at now: whether the animation should start
    // (it is not shown yet and the silence is long enough, or nothing was
    // ever drawn), and whether the time-out is due (after which the watch
    // waits for the next picture before it reports again).
    bool animationDue(qint64 now, bool animationShown) const;
    bool takeTimeout(qint64 now);

private:
    qint64 m_animationAfterMs;
    qint64 m_timeoutAfterMs;
    qint64 m_lastFrameTime = 0; // 0: none since the start, or after a time-out
    Clock m_clock;
};

#endif // FRAMEWATCH_H
