// Status 55 of a download (its position and time stamp) through DownloadProgress.
#include "FuzzCheck.h"

#include "playback/DownloadProgress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    DownloadProgress p;
    p.stamp = 7;
    if (!DownloadProgress::read(text.c_str(), &p)) {
        FUZZ_CHECK(p.stamp == 7 && p.position.isEmpty());
        return 0;
    }
    FUZZ_CHECK(p.hasStamp || (!p.stampValid && p.stamp == 0));
    FUZZ_CHECK(p.stampValid || p.stamp == 0);
    return 0;
}
