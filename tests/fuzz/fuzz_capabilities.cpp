// Reply 1020 (capabilities) through DeviceReplyParser::parseCapabilities.
#include "FuzzCheck.h"

#include "app/DeviceReplyParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    CapabilityFlags caps;
    // Set beforehand so that the check after a refused reply proves the parser clears the flags:
    // left untouched, useVxp would still be true and end the run.
    caps.useVxp = true;
    const bool ok = DeviceReplyParser::parseCapabilities(text.c_str(), &caps);
    if (!ok) {
        FUZZ_CHECK(!caps.gb28181Nvr && !caps.alarmInGb28181 && !caps.multipleIp && !caps.useVxp
                   && !caps.agingDataReset && !caps.dateFormatV2 && !caps.ptzOrbitLocusLocate
                   && !caps.iotPtzControl);
    }
    // Checked for accepted and refused replies alike.
    FUZZ_CHECK(!caps.alarmInGb28181 || caps.gb28181Nvr);
    return 0;
}
