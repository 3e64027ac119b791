// Reply 2015 (GB28181 registration and channel IDs) through
// Gb28181ConfigFormat, for a channel count from the first byte; what it
// read goes back out in the page's write.
#include "FuzzCheck.h"

#include "config/Gb28181ConfigFormat.h"
#include "config/Utf8Field.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int count = data[0] % 130;
    const std::string text = fuzzText(data + 1, size - 1);
    const Gb28181Reply r = Gb28181ConfigFormat::read(text.c_str(), count);
    FUZZ_CHECK(r.valid || !r.hasConfig);
    FUZZ_CHECK(!r.hasConfig ? r.channelIds.isEmpty() : r.channelIds.size() == count);
    std::vector<SipChannelEntry> entries(size_t(r.channelIds.size()));
    for (int i = 0; i < r.channelIds.size(); ++i) {
        entries[size_t(i)].channel = i + 1;
        copyUtf8Field(entries[size_t(i)].sipId, r.channelIds[i]);
        FUZZ_CHECK(strnlen(entries[size_t(i)].sipId, 32) < 32);
    }
    const QByteArray out = Gb28181ConfigFormat::body(r.settings, entries);
    // One element, whatever the recorder sent.
    FUZZ_CHECK(out.startsWith("<GB28181Config\r\n") && out.endsWith("\r\n\r\n/>"));
    FUZZ_CHECK(out.count('<') == 1 && out.count('"') == 2 * (12 + int(entries.size())));
    return 0;
}
