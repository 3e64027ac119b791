#ifndef PTZCONTROL_H
#define PTZCONTROL_H

#include <cstddef>
#include <functional>

struct DeviceRecord;

// Sends PTZ and other text commands to one camera.
class PtzControl {
public:
    static constexpr size_t kCommandMax = 512;

    int ptzControlEx(DeviceRecord* dev, const char* text);
    int ptzControl(DeviceRecord* dev, const char* text);

    // The command as it goes out: the channel element first for a
    // recorder's channel. -1 when it does not fit (nothing is cut), else 0.
    static int composeCommand(const DeviceRecord* dev, const char* text, char* out, size_t size);

    // How a composed command reaches the recorder: (login handle, command).
    // Tests replace it to see what is sent; an empty one restores the
    // library's. GUI thread only, like the senders.
    using Sender = std::function<int(int loginHandle, const char* command)>;
    static void setSender(Sender sender);
};

#endif // PTZCONTROL_H
