#ifndef DEVICEREPLYPARSER_H
#define DEVICEREPLYPARSER_H

struct DeviceRecord;

// What the recorder announces in its capability reply (1020).
struct CapabilityFlags {
    bool gb28181Nvr = false;
    bool alarmInGb28181 = false;
    bool multipleIp = false;
    bool useVxp = false;
    bool agingDataReset = false;
    bool dateFormatV2 = false;
    bool ptzOrbitLocusLocate = false;
    bool iotPtzControl = false;
};

// The readers of the replies and status texts the control handles itself.
// Every text is untrusted: a malformed one is refused, never read past its
// end.
class DeviceReplyParser {
public:
    // Reply 1020: the tokens of RESPONSE_PARAM's SystemConfigString. False
    // (flags all off) for a null text, malformed XML or another root.
    static bool parseCapabilities(const char* xml, CapabilityFlags* out);
    // Reply 2005: every LANConfig element's Netmask, Gateway, MacAddress,
    // DNS1 and DNS2 into the record, each cut to its field. False for a null
    // text or malformed XML (the record is left as it was).
    static bool parseLanConfig(const char* xml, DeviceRecord* rec);

    // Status 50: the recorder's channel count, blanks around it allowed.
    // 0 for a null text, no number or a count outside 1..max.
    static int parseChannelCount(const char* text, int max);
    // Status 51: one digit per channel, cut to the record's field. True when
    // the text differs from the states the record held (which it now holds).
    static bool parseChannelStates(const char* text, DeviceRecord* rec);
    // Status 60: the live handle whose recording failed, as plain decimal
    // digits (no sign, blank or leading zero). 0 for anything else.
    static int parseLiveHandle(const char* text);
    // Status 61: "HANDLE RESULT", a live handle as parseLiveHandle reads it
    // and 0 or -1; false for anything else.
    static bool parseSaveEnd(const char* text, int* handle, int* result);
    // The state of channel 1..n from the record's states: the digit's value,
    // 0 for any other character and for channels the text does not reach.
    static int channelState(const DeviceRecord& rec, int channel);
};

#endif // DEVICEREPLYPARSER_H
