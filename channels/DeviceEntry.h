#ifndef DEVICEENTRY_H
#define DEVICEENTRY_H

#include <cstdint>
#include <cstring>

// One channel's camera login as the add request (3804) carries it. Plain
// and zero-filled when made; texts are zero-terminated 8-bit text.
struct DeviceEntry {
    int32_t channelId; // the 0-based row the write requests carry; the channel list's own (1-based) in entries made from it
    uint32_t protocol; // 0 VXP, 1 ONVIF
    int32_t port;
    char ipAddress[16];
    char username[32];
    char password[128];
    char deviceName[256]; // as the LAN search reported it; never sent

    static DeviceEntry zeroed()
    {
        DeviceEntry e;
        std::memset(&e, 0, sizeof(e));
        return e;
    }
};

#endif // DEVICEENTRY_H
