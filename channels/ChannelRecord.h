#ifndef CHANNELRECORD_H
#define CHANNELRECORD_H

#include <cstdint>
#include <cstring>

// One IP camera that the recorder's LAN search found. Plain and zero-filled
// before it is filled; every text is zero-terminated and cut to its field.
struct ChannelRecord {
    uint32_t protocol;      // 0 VXP, 1 any other protocol (shown and sent as ONVIF)
    char ipAddress[16];     // dotted IPv4; the key of the search list
    char macAddress[256];
    char netmask[256];
    char gateway[256];
    char dns1[256];
    char dns2[256];
    char username[32];
    char password[32];
    uint32_t vxpPort;       // control port when protocol is 0, else 0
    char serialNumber[64];
    char deviceName[256];   // local 8-bit (GBK) bytes
    char version[256];
    uint32_t onvifPort;     // control port when protocol is 1, else 0
    int32_t addState;       // 0 found, 1 handed to an add, 2 put back after its channel went

    static ChannelRecord zeroed()
    {
        ChannelRecord r;
        std::memset(&r, 0, sizeof(r));
        return r;
    }
};

#endif // CHANNELRECORD_H
