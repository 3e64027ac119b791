#ifndef DVRCONFIGWRITER_H
#define DVRCONFIGWRITER_H

// The one path that writes a configuration body to the recorder by command
// code. The pages report the outcome at once; the recorder's reply, if any,
// arrives as a reply event.
class DvrConfigWriter {
public:
    static DvrConfigWriter* instance();

    // 0 on success, -1 for a negative handle or no body, else the result of
    // the library's set call (DeviceRequests). The body is never logged: it
    // may carry passwords.
    int setVXLocDVRConfig(int loginHandle, int command, const char* xml);

private:
    DvrConfigWriter() = default;
};

#endif // DVRCONFIGWRITER_H
