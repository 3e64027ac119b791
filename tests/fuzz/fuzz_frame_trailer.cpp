// The trailers of live video frames through LiveControl::checkFrameTrailer,
// which follows the sequence numbers and asks for a key frame after a long
// gap. The input is a run of frames, each as a two-byte length (little
// endian), one byte of clock advance (tens of milliseconds) and the frame's
// bytes; the first byte picks the record's kind.
#include "FuzzCheck.h"

#include "device/DeviceRecord.h"
#include "device/LiveControl.h"

#include <algorithm>
#include <memory>

namespace {

uint64_t g_now = 0;
int g_keyFrames = 0;

uint64_t fakeClock()
{
    return g_now;
}

int countKeyFrame(int, int, int)
{
    ++g_keyFrames;
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    LiveControl::setClock(&fakeClock);
    LiveControl::setKeyFrameRequest(&countKeyFrame);
    g_now = 1000;
    g_keyFrames = 0;
    auto dev = std::make_unique<DeviceRecord>();
    dev->kind = data[0] & 3;
    dev->channelNumber = 1;

    int frames = 0;
    size_t at = 1;
    while (size - at >= 3) {
        const size_t len = std::min<size_t>(size_t(data[at] | data[at + 1] << 8), size - at - 3);
        g_now += uint64_t(data[at + 2]) * 10;
        at += 3;
        // A copy of exactly the frame, so that a read outside it is seen.
        std::unique_ptr<unsigned char[]> frame(new unsigned char[len ? len : 1]);
        std::memcpy(frame.get(), data + at, len);
        FUZZ_CHECK(LiveControl::checkFrameTrailer(frame.get(), int(len), 0, dev.get()) == 0);
        at += len;
        ++frames;
    }
    FUZZ_CHECK(g_keyFrames <= frames);
    FUZZ_CHECK(LiveControl::checkFrameTrailer(data, int(size), 0, nullptr) == -1);
    return 0;
}
