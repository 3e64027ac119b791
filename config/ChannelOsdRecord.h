#ifndef CHANNELOSDRECORD_H
#define CHANNELOSDRECORD_H

#include <cstdint>

// The on-screen display of one recorder channel as the Preview page keeps
// it, filled from the recorder's OSD reply. Zero-filled it holds no values
// of the recorder: filled tells, so that such a record is never written
// back (it would switch the display off and move both overlays).
struct ChannelOsdRecord {
    int32_t channelId;
    int32_t enable;
    int32_t transparency;
    int32_t timePosX;
    int32_t timePosY;
    char timeFormat[128];
    int32_t titlePosX;
    int32_t titlePosY;
    int32_t weekDisplayEn;
    char osdTitle[512];        // hexadecimal text as received
    char defaultOsdTitle[512];
    int32_t copyTitle;         // chooser mode 1
    int32_t copyAll;           // chooser mode 2
    int32_t filled;            // 1 once a reply filled it
};

#endif // CHANNELOSDRECORD_H
