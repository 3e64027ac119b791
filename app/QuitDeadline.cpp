/*
 * Keeps the quit's start in one atomic, set by the first begin(), from whichever thread, and works
 * out from it what is left for the wait.
 */
#include "app/QuitDeadline.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace {

// Sees the window's close before the window's own handler, whose pauses
// then count.
class CloseWatch : public QObject {
public:
    CloseWatch(QuitDeadline& deadline, QObject* parent) : QObject(parent), m_deadline(deadline) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            m_deadline.begin();
        // The event goes on to the window, which closes as usual.
        return false;
    }

private:
    QuitDeadline& m_deadline;
};

} // namespace

QuitDeadline::QuitDeadline(Now now) : m_now(std::move(now)) {}

bool QuitDeadline::begin()
{
    Clock::rep expected = kNotBegun;
    // Succeeds only from kNotBegun, so a later call cannot move the start.
    return m_begin.compare_exchange_strong(expected, m_now().time_since_epoch().count());
}

bool QuitDeadline::begun() const
{
    return m_begin.load() != kNotBegun;
}

void QuitDeadline::beginAtClose(QWidget* window)
{
    window->installEventFilter(new CloseWatch(*this, window));
}

int QuitDeadline::waitMs()
{
    begin();
    const Clock::time_point begun{Clock::duration(m_begin.load())};
    // Begun 10 s ago: 30000 - 500 - 10000 leaves 19500 ms. After 29.5 s it would turn negative.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(begun + kWhole - kCutAndExit - m_now());
    return int(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}
