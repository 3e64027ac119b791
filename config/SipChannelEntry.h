#ifndef SIPCHANNELENTRY_H
#define SIPCHANNELENTRY_H

#include <cstdint>

// One recorder channel's GB28181 SIP device ID (replies 2015, writes 2035).
struct SipChannelEntry {
    int32_t channel = 0;  // 1..count; 0 until a reply fills the entry
    char sipId[32] = {};  // at most 31 bytes; 20 characters when valid
};

#endif // SIPCHANNELENTRY_H
