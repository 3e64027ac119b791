// The library's event thread: statuses, replies and log lines, each at its
// time and in the order they were posted.
#ifndef VEXANET_DISPATCHER_H
#define VEXANET_DISPATCHER_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace vexanet {

// Opened when the library call that posted an event returns: the program
// must hold the handle a call returned before the first callback about it.
using CallGate = std::shared_ptr<std::atomic<bool>>;

class Dispatcher {
public:
    using Action = std::function<void()>;
    using Clock = std::chrono::steady_clock;

    Dispatcher();
    ~Dispatcher();

    // Drops what is still queued and joins the thread.
    void stop();
    void post(int delayMs, Action action, CallGate gate = CallGate());
    void postAt(Clock::time_point due, Action action, CallGate gate = CallGate());

private:
    struct Item {
        Clock::time_point due;
        uint64_t seq;
        CallGate gate;
        Action action;
    };
    struct Later {
        bool operator()(const Item& a, const Item& b) const
        {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };

    void run();

    std::mutex m_mutex; // guards m_queue, m_seq and m_stopping
    std::condition_variable m_wake;
    std::priority_queue<Item, std::vector<Item>, Later> m_queue;
    uint64_t m_seq = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace vexanet

#endif
