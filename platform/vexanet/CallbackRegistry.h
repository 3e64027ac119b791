// The callbacks the program registered, process-wide: the log callback is
// set before VX_Init and the others may be set again after each VX_Init.
#ifndef VEXANET_CALLBACKREGISTRY_H
#define VEXANET_CALLBACKREGISTRY_H

#include "vexanet.h"

#include <condition_variable>
#include <mutex>

namespace vexanet {

class CallbackRegistry {
public:
    static CallbackRegistry& instance();

    // Each setter returns once no call of the previous callback runs, unless
    // it is called from inside that callback.
    void setStatus(VX_StatusCallback cb, void* user);
    void setReply(VX_AuxResponseCallback cb, void* user);
    void setReplay(VX_DataCallback cb, void* user);
    void setLog(VX_LogCallback cb, int level);
    void clearDeviceCallbacks();

    // Calls the registered callback, if any, with no lock held.
    void status(int loginHandle, int status, const void* data);
    void reply(int loginHandle, int type, const char* text);
    void log(int level, const char* text);
    // The replay callback's user value goes into info->user.
    void replay(int loginHandle, int type, const unsigned char* data, int len, RealFrameInfo* info);

    // Marks the calling thread as one of the library's own.
    static void markLibraryThread();
    static bool onLibraryThread();

private:
    enum Kind { Status, Reply, Replay, Log, KindCount };
    struct Slot {
        void* fn = nullptr;
        void* user = nullptr;
        int running = 0;
    };

    void set(Kind kind, void* fn, void* user);
    // Takes the slot's callback for one call; false when none is set.
    bool enter(Kind kind, Slot* out);
    void leave(Kind kind);

    std::mutex m_mutex; // guards m_slots and m_logLevel
    std::condition_variable m_idle;
    Slot m_slots[KindCount];
    int m_logLevel = 0;
};

} // namespace vexanet

#endif
