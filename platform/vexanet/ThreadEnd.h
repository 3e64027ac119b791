// The end of a stream's own thread: joined, unless the caller is that
// thread (its last owner let go of it from a callback), which then ends on
// its own once the callback returns.
#ifndef VEXANET_THREADEND_H
#define VEXANET_THREADEND_H

#include <thread>

namespace vexanet {

inline void endThread(std::thread& thread)
{
    if (!thread.joinable())
        return;
    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();
    else
        thread.join();
}

} // namespace vexanet

#endif
