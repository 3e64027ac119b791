#ifndef DEVICEREQUESTS_H
#define DEVICEREQUESTS_H

#include <functional>

// The control's requests by command code and the short pauses it makes
// between them on the GUI thread. Both go through hooks, so that tests see
// every request in order and never sleep. GUI thread only.
class DeviceRequests {
public:
    // VX_GetConfig through the device layer; the answer arrives as a reply.
    static int getConfig(int loginHandle, int command);
    // Blocks the GUI thread for ms milliseconds.
    static void pause(int ms);

    using GetConfigHook = std::function<int(int loginHandle, int command)>;
    using PauseHook = std::function<void(int ms)>;
    // An empty hook restores the real call.
    static void setGetConfigHook(GetConfigHook hook);
    static void setPauseHook(PauseHook hook);
};

#endif // DEVICEREQUESTS_H
