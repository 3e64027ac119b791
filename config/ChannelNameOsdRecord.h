#ifndef CHANNELNAMEOSDRECORD_H
#define CHANNELNAMEOSDRECORD_H

#include <cstdint>

// The on-screen display of one recorder channel as the channel name dialog
// keeps it: the values that go back unchanged with a new title. filled as in
// ChannelOsdRecord.
struct ChannelNameOsdRecord {
    int32_t channelId;
    int32_t enable;
    int32_t transparency;
    int32_t timePosX;
    int32_t timePosY;
    char timeFormat[128];
    int32_t titlePosX;
    int32_t titlePosY;
    char osdTitle[512];        // hexadecimal text as received
    char defaultOsdTitle[256];
    int32_t copyTitle;         // chooser mode 5
    int32_t filled;            // 1 once a reply filled it
};

#endif // CHANNELNAMEOSDRECORD_H
