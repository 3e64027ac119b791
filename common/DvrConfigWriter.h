#ifndef DVRCONFIGWRITER_H
#define DVRCONFIGWRITER_H

// The one path that writes a configuration body to the recorder by command
// code. The pages report the outcome at once; the recorder's reply, if any,
// arrives as a reply event.
class DvrConfigWriter {
public:
    // How a body reaches the recorder: (login handle, command, xml, bytes).
    using Sender = int (*)(int loginHandle, int command, const char* xml, int len);

    static DvrConfigWriter* instance();

    // 0 on success, -1 for a negative handle or no body, else the library's
    // result. The body is never logged: it may carry passwords.
    int setVXLocDVRConfig(int loginHandle, int command, const char* xml);

    // Tests replace the sender; null restores the device layer's.
    static void setSender(Sender sender);

private:
    DvrConfigWriter() = default;
};

#endif // DVRCONFIGWRITER_H
