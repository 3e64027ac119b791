/*
 * Runs posted actions one at a time on a single thread, by due time and then posting order, with
 * callers and thread sharing the queue under m_mutex.
 */
#include "Dispatcher.h"

#include "CallbackRegistry.h"

namespace vexanet {

Dispatcher::Dispatcher()
{
    m_thread = std::thread([this] { run(); });
}

Dispatcher::~Dispatcher()
{
    stop();
}

void Dispatcher::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_queue = decltype(m_queue)();
    }
    m_wake.notify_all();
    // A second call, such as the destructor's after an explicit stop(), finds the thread already
    // joined.
    if (m_thread.joinable())
        m_thread.join();
}

void Dispatcher::post(int delayMs, Action action, CallGate gate)
{
    postAt(Clock::now() + std::chrono::milliseconds(delayMs), std::move(action), std::move(gate));
}

void Dispatcher::postAt(Clock::time_point due, Action action, CallGate gate)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return;
        m_queue.push(Item{due, m_seq++, std::move(gate), std::move(action)});
    }
    // The new item may be due before the one run() is sleeping towards.
    m_wake.notify_all();
}

void Dispatcher::run()
{
    CallbackRegistry::markLibraryThread();
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        if (m_queue.empty()) {
            m_wake.wait(lock);
            continue;
        }
        const Item& head = m_queue.top();
        // A copy: a post while we wait may move the queue's items.
        const Clock::time_point due = head.due;
        if (due > Clock::now()) {
            m_wake.wait_until(lock, due);
            continue;
        }
        // A closed gate holds back everything behind it too, keeping the order; it is polled
        // because opening it signals nothing.
        if (head.gate && !head.gate->load()) {
            // The posting call is still on its way out; it returns at once.
            m_wake.wait_for(lock, std::chrono::milliseconds(1));
            continue;
        }
        // top() is const; moving the action out leaves due and seq, which pop() compares, intact.
        Action action = std::move(const_cast<Item&>(head).action);
        m_queue.pop();
        // Unlocked so that the action itself may post.
        lock.unlock();
        action();
        lock.lock();
    }
}

} // namespace vexanet
