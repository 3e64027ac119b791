// The stream header (1360 bytes) of a live stream: taken in by
// StreamHeader::assign as the data callback does, its values read, and its
// video and audio parts opened on a decoder port (SV_OpenStream), which
// reads their codec, sizes, configuration length and sound values. The
// playback side's blocks made of it (StreamInfoBuilder) are opened alike.
#include "FuzzCheck.h"

#include "device/DeviceRecord.h"
#include "playback/device/StreamInfoBuilder.h"

#include "strevo.h"

#include <climits>

namespace {

void playbackBlocks(const uint8_t* data, size_t size)
{
    const int len = size > size_t(INT_MAX) ? INT_MAX : int(size);
    VideoStreamInfo video;
    AudioStreamInfo audio;
    const bool built = StreamInfoBuilder::video(data, len, &video);
    FUZZ_CHECK(built == (size >= size_t(StreamInfoBuilder::kHeaderSize)));
    FUZZ_CHECK(StreamInfoBuilder::audio(data, len, &audio) == built);
    if (!built)
        return;
    FUZZ_CHECK(video.extradataCount >= 0 && video.extradataCount <= int(sizeof(video.extra)));
    const int port = SV_GetPort();
    FUZZ_CHECK(port > 0);
    SV_OpenStream(port, reinterpret_cast<const unsigned char*>(&video), sizeof(video), SV_STREAM_VIDEO, 50);
    if (StreamInfoBuilder::hasAudio(data, len))
        SV_OpenStream(port, reinterpret_cast<const unsigned char*>(&audio), sizeof(audio), SV_STREAM_AUDIO, 20);
    SV_FreePort(port);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    playbackBlocks(data, size);
    StreamHeader header;
    const bool taken = header.assign(data, size);
    FUZZ_CHECK(taken == (size >= size_t(StreamHeader::kSize)));
    if (!taken)
        return 0;
    FUZZ_CHECK(std::memcmp(header.bytes, data, StreamHeader::kSize) == 0);
    header.videoPresent();
    header.audioPresent();
    header.sampleRate();
    header.bitsPerSample();
    header.channels();

    // A port of its own for every input: opened parts queue up on a port
    // until it plays.
    const int port = SV_GetPort();
    FUZZ_CHECK(port > 0);
    const int video = SV_OpenStream(port, header.videoPart(), StreamHeader::kVideoPartSize,
                                    SV_STREAM_VIDEO, 40);
    const int audio = SV_OpenStream(port, header.audioPart(), StreamHeader::kAudioPartSize,
                                    SV_STREAM_AUDIO, 40);
    FUZZ_CHECK(video <= 0 && audio <= 0);
    SV_FreePort(port);
    return 0;
}
