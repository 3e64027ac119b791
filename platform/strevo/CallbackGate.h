// The decode callback of a port, with the guarantee the caller relies on:
// once set() returns, no call of the previous callback is running.
#ifndef STREVO_CALLBACKGATE_H
#define STREVO_CALLBACKGATE_H

#include "strevo.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace strevo {

class CallbackGate {
public:
    // Waits for a running call to end, unless called from inside that call.
    void set(SV_DecodeCallback cb, void* user);
    // Calls the current callback, if any. One caller at a time (the port's
    // decoder thread).
    void invoke(int port, const unsigned char* data, int len, DecodeFrameInfo* info);

private:
    std::mutex m_mutex; // guards the members below
    std::condition_variable m_idle;
    SV_DecodeCallback m_cb = nullptr;
    void* m_user = nullptr;
    bool m_running = false;
    std::thread::id m_runner;
};

} // namespace strevo

#endif
