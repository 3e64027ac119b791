#ifndef CHANNELENCODERECORD_H
#define CHANNELENCODERECORD_H

#include <cstdint>

// What the client knows of one channel's encoding (its last encode reply),
// and whether the next write copies to it.
struct ChannelEncodeRecord {
    int32_t channelIndex = 0; // 0-based; the map key and the wire ChannelId
    int32_t lockPara = 0;     // 0 "Enable", 1 "Disable"
    char mainResolution[16] = {};
    char mainEncodeFormat[16] = {};
    char mainBitRateControl[16] = {};
    int32_t mainInitquant = 0;
    int32_t mainBitRate = 0; // kbps
    int32_t mainFrameRate = 0;
    char subResolution[16] = {};
    char subEncodeFormat[16] = {};
    char subBitRateControl[16] = {};
    int32_t subInitquant = 0;
    int32_t subBitRate = 0;
    int32_t subFrameRate = 0;
    int32_t copyLock = 0;   // ticked in the chooser's lock copy
    int32_t copyEncode = 0; // ticked in the chooser's stream copy
};

#endif // CHANNELENCODERECORD_H
