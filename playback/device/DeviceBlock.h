#ifndef DEVICEBLOCK_H
#define DEVICEBLOCK_H

#include <cstdint>

// The connection data of a playback device, zero-filled when made. The
// texts are zero-terminated; every write into them is bounded (copyField).
struct DeviceBlock {
    char serial[160];
    int32_t channelMark1;      // 1 for a recorder channel
    char user[40];             // VX_Login's user and password
    char password[40];
    char connection1[64];      // copied from a recorder to its channels
    char connection2[64];
    int32_t channelMark2;
    int32_t mediaPort;         // RealPlayRequest's first field
    int32_t channelMark3;
    int32_t loginPort;         // VX_Login's port
    int32_t connectionValue;   // copied to channels
    char address[64];
};

#endif // DEVICEBLOCK_H
