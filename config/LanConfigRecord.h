#ifndef LANCONFIGRECORD_H
#define LANCONFIGRECORD_H

#include <cstdint>

// One LAN interface of the recorder as the network page keeps it (replies
// 2005, writes 2025): zero-terminated texts of at most 255 bytes.
struct LanConfigRecord {
    int32_t dhcp = 0; // 1 on
    char ipAddress[256] = {};
    char netmask[256] = {};
    char gateway[256] = {};
    char macAddress[256] = {}; // as received, never edited
    int32_t mtu = 0;           // first LAN only
    int32_t conflictSelfAda = 0;
};

#endif // LANCONFIGRECORD_H
