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

// The two reply parsers the control owns. Replies are untrusted text: a
// malformed one is refused, never read past its end.
class DeviceReplyParser {
public:
    // Reply 1020: the tokens of RESPONSE_PARAM's SystemConfigString. False
    // (flags all off) for a null text, malformed XML or another root.
    static bool parseCapabilities(const char* xml, CapabilityFlags* out);
    // Reply 2005: every LANConfig element's Netmask, Gateway, MacAddress,
    // DNS1 and DNS2 into the record, each cut to its field. False for a null
    // text or malformed XML (the record is left as it was).
    static bool parseLanConfig(const char* xml, DeviceRecord* rec);
};

#endif // DEVICEREPLYPARSER_H
