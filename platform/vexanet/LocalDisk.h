// The disk every file of the library goes to, as the profile's slow-disk
// fault and the tests' hold make it. It is one disk: the files written at
// once share its rate, each write of n bytes taking n / rate seconds after
// those asked for before it; a write given up gives back what it did not
// use, to itself and to those after it. Held, it takes nothing until
// released.
#ifndef VEXANET_LOCALDISK_H
#define VEXANET_LOCALDISK_H

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>

namespace vexanet {

class LocalDisk {
public:
    using Clock = std::chrono::steady_clock;

    // Time as the disk sees it; tests turn it by hand.
    class Time {
    public:
        virtual ~Time() = default;
        virtual Clock::time_point now() = 0;
        // Until due, or until the condition is notified.
        virtual void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                               Clock::time_point due) = 0;
    };

    // The process's one disk.
    static LocalDisk& instance();

    // time: null for the steady clock; borrowed, it outlives the disk.
    explicit LocalDisk(Time* time = nullptr);
    LocalDisk(const LocalDisk&) = delete;
    LocalDisk& operator=(const LocalDisk&) = delete;

    // 0 or less: as fast as the kernel takes it.
    void setRate(int bytesPerSecond);
    void hold(bool held);
    // Returns once the disk took that many bytes; false when given up
    // meanwhile: giveUp() turned true (it is asked under the disk's lock,
    // so it reads nothing but atomics), and wake() made it look.
    bool take(size_t bytes, const std::function<bool()>& giveUp);
    // Every take looks at its giveUp() again.
    void wake();
    // Tests: the hand-turned time moved on.
    void timeMoved() { wake(); }
    // Tests: the takes under way, held or waiting for their time.
    int takesUnderWay();

private:
    // A write's share of the disk's time, from the end of the one before.
    struct Booking {
        Clock::duration takes;
        Clock::time_point done;
    };

    Clock::time_point now();
    void waitUntil(std::unique_lock<std::mutex>& lock, Clock::time_point due);
    // Under m_mutex: the share of a write given up that it did not use
    // goes to the bookings after it and to the next write.
    void giveBack(std::list<Booking>::iterator booking);

    Time* m_time;
    std::mutex m_mutex; // guards the members below
    std::condition_variable m_wake;
    int m_rate = 0;
    bool m_held = false;
    Clock::time_point m_free;    // done with every write given so far
    std::list<Booking> m_booked; // the writes that wait for their time, in order
    int m_underWay = 0;
};

} // namespace vexanet

#endif
