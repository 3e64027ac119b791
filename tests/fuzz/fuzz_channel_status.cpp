// The texts of status 50 (channel count) and 51 (channel states) through
// DeviceReplyParser's readers.
#include "FuzzCheck.h"

#include "app/DeviceReplyParser.h"
#include "device/DeviceRecord.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    constexpr int kMax = int(sizeof(DeviceRecord::channelStates)) - 1;

    const int count = DeviceReplyParser::parseChannelCount(text.c_str(), kMax);
    FUZZ_CHECK(count >= 0 && count <= kMax);

    auto rec = std::make_unique<DeviceRecord>();
    DeviceReplyParser::parseChannelStates(text.c_str(), rec.get());
    FUZZ_CHECK(strnlen(rec->channelStates, sizeof(rec->channelStates))
               < sizeof(rec->channelStates));
    // The same text again changes nothing.
    FUZZ_CHECK(!DeviceReplyParser::parseChannelStates(text.c_str(), rec.get()));
    for (int channel = 0; channel <= kMax + 1; ++channel) {
        const int state = DeviceReplyParser::channelState(*rec, channel);
        FUZZ_CHECK(state >= 0 && state <= 9);
    }
    return 0;
}
