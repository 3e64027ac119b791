#ifndef QUITDEADLINE_H
#define QUITDEADLINE_H

#include <atomic>
#include <chrono>
#include <functional>

class QWidget;

// The program's end takes at most kWhole, from the close of its window or
// the signal to the exit, the window's own pauses at its close included:
// the wait for the files still being written gets what is left, less what
// the cut and the exit take after it.
class QuitDeadline {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    static constexpr std::chrono::milliseconds kWhole{30000};
    // Measured at 0.04 to 0.07 s with three files cut on a slow disk.
    static constexpr std::chrono::milliseconds kCutAndExit{500};

    // now: the clock, turned by hand in tests.
    explicit QuitDeadline(Now now = &Clock::now);
    QuitDeadline(const QuitDeadline&) = delete;
    QuitDeadline& operator=(const QuitDeadline&) = delete;

    // The quit begins now; from any thread. True for the call that began
    // it, false once it had begun.
    bool begin();
    bool begun() const;
    // The close of this window begins the quit (GUI thread).
    void beginAtClose(QWidget* window);

    // What the wait for the files may take, never less than 0; the quit
    // begins now if nothing began it before.
    int waitMs();

private:
    static constexpr Clock::rep kNotBegun = Clock::rep(-1);

    Now m_now;
    std::atomic<Clock::rep> m_begin{kNotBegun}; // since the clock's epoch
};

#endif // QUITDEADLINE_H
