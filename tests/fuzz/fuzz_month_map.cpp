// Reply 3016 (the month map) through RecordReplies::readMonthMap.
#include "FuzzCheck.h"

#include "playback/device/RecordReplies.h"

// Arbitrary text goes to the month reader, which must either deliver a non-empty month and day map
// or leave all three outputs at their preset values.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    std::string month = "untouched", days = "untouched";
    int channel = -77;
    if (RecordReplies::readMonthMap(text.c_str(), &month, &channel, &days))
        FUZZ_CHECK(!month.empty() && !days.empty());
    else
        FUZZ_CHECK(month == "untouched" && days == "untouched" && channel == -77);
    return 0;
}
