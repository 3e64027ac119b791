#ifndef DEVICEREQUESTS_H
#define DEVICEREQUESTS_H

#include <functional>

// The recorder's requests by command code and the short pauses the GUI
// thread takes between them. Every caller of the live side, the channel
// window and the configuration window goes through here; no caller waits for
// the reply, which arrives as a reply event. Tests replace the calls (to see
// every request in order, or to answer with a result of their own) and the
// pause (so that none sleeps). GUI thread only.
class DeviceRequests {
public:
    // The library's get call: the code only, with an empty text and a zeroed
    // result.
    static int getConfig(int loginHandle, int command);
    // The library's request call with a text body.
    static int request(int loginHandle, int command, const char* body);
    // The library's set call with an XML body of len bytes.
    static int setConfig(int loginHandle, int command, const char* xml, int len);
    // The library's full recovery of the recorder.
    static int fullRecovery(int loginHandle);
    // Blocks the GUI thread for ms milliseconds.
    static void pause(int ms);

    // What the four calls reach: the device library, unless a test puts its
    // own in (a subclass reaches the library through these base methods).
    class Calls {
    public:
        virtual ~Calls();
        virtual int getConfig(int loginHandle, int command);
        virtual int request(int loginHandle, int command, const char* body);
        virtual int setConfig(int loginHandle, int command, const char* xml, int len);
        virtual int fullRecovery(int loginHandle);
    };
    // Not owned; null puts the library back.
    static void setCalls(Calls* calls);

    using PauseHook = std::function<void(int ms)>;
    // An empty hook restores the real pause.
    static void setPauseHook(PauseHook hook);
};

#endif // DEVICEREQUESTS_H
