// The texts of status 50 (channel count), 51 (channel states), 60 (the
// live handle whose recording failed) and 61 (a recording's handle and the
// result of its close) through DeviceReplyParser's readers.
#include "FuzzCheck.h"

#include "app/DeviceReplyParser.h"
#include "device/DeviceRecord.h"

#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    constexpr int kMax = int(sizeof(DeviceRecord::channelStates)) - 1;

    const int count = DeviceReplyParser::parseChannelCount(text.c_str(), kMax);
    FUZZ_CHECK(count >= 0 && count <= kMax);

    // A handle is only ever the whole text, in its one decimal form.
    const int handle = DeviceReplyParser::parseLiveHandle(text.c_str());
    FUZZ_CHECK(handle >= 0);
    FUZZ_CHECK(handle == 0 || std::to_string(handle) == text.c_str());

    // A close is the handle's one form, a blank, then 0 or -1, nothing more.
    int saved = 0, result = 7;
    if (DeviceReplyParser::parseSaveEnd(text.c_str(), &saved, &result)) {
        FUZZ_CHECK(saved > 0 && (result == 0 || result == -1));
        FUZZ_CHECK(std::to_string(saved) + ' ' + std::to_string(result) == text.c_str());
    }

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
