#ifndef DEVICERECORD_H
#define DEVICERECORD_H

#include <QList>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

class FrameSink;

// The stream header as the device library delivers it (1360 bytes). The
// parts are handed to the decoder unchanged.
struct StreamHeader {
    static constexpr int kSize = 1360;
    static constexpr int kVideoPartOffset = 36;
    static constexpr int kVideoPartSize = 536;
    static constexpr int kAudioPartOffset = 572;
    static constexpr int kAudioPartSize = 276;

    unsigned char bytes[kSize];

    // The header as delivered, cut to the size; a shorter one is refused
    // and leaves the old bytes alone.
    bool assign(const unsigned char* data, size_t len)
    {
        if (!data || len < sizeof(bytes))
            return false;
        std::memcpy(bytes, data, sizeof(bytes));
        return true;
    }

    uint16_t videoPresent() const { return readU16(32); }
    uint16_t audioPresent() const { return readU16(34); }
    const unsigned char* videoPart() const { return bytes + kVideoPartOffset; }
    const unsigned char* audioPart() const { return bytes + kAudioPartOffset; }
    int32_t sampleRate() const { return readI32(828); }
    int32_t bitsPerSample() const { return readI32(832); }
    int32_t channels() const { return readI32(836); }

private:
    uint16_t readU16(int at) const { uint16_t v; std::memcpy(&v, bytes + at, 2); return v; }
    int32_t readI32(int at) const { int32_t v; std::memcpy(&v, bytes + at, 4); return v; }
};
static_assert(sizeof(StreamHeader) == 1360, "stream header layout");

// One stream (main or sub) of a device. The handles, the port and the flags
// are read by library threads while the GUI thread changes them, hence the
// atomics; the renderer list is guarded by LiveControl's mutex.
struct StreamSlot {
    std::atomic<int> realHandle{0};
    QList<FrameSink*> renderers;
    std::atomic<int> playerPort{0};
    std::atomic<uint8_t> inUse{0};
    std::atomic<uint8_t> recording{0};
    std::atomic<uint8_t> soundOn{0};
    StreamHeader header{};
    std::atomic<uint8_t> playerRunning{0};

    // Delivery bookkeeping of LiveControl. feeders counts data callbacks
    // inside the part that uses the port, so that a stop can wait for them
    // before the port is freed; starting is set while the live stream is
    // being opened, so that its first data waits for the handle to be
    // stored; headerValid tells that header holds this stream's header.
    // The header is written and read only by the delivery thread.
    std::atomic<int> feeders{0};
    std::atomic<uint8_t> starting{0};
    std::atomic<uint8_t> headerValid{0};

    // The folder the library was given for the last recording started on
    // this stream, where its files are (GUI thread only).
    char recordFolder[1024] = {};
};

// One device: the recorder itself or one of its channels. Records are made
// and kept by DeviceRegistry and never freed while the process runs, so a
// pointer to one stays valid after its key was removed.
struct DeviceRecord {
    uint32_t kind = 0; // 1 recorder and recorder channels

    char mac[256];
    char netmask[256];
    char gateway[256];
    char dns1[256];
    char dns2[256];

    char address[64];
    char deviceId[32];
    char user[64];
    char password[64];
    char name[256];
    char displayName[264];

    int32_t rtspPort = 554;
    int32_t devicePort = 8091;
    int32_t channelCount = 0;
    int32_t channelNumber = 0; // 0 the recorder, 1..channelCount a channel
    char channelStates[129];
    std::atomic<int32_t> loginHandle{0};
    std::atomic<int32_t> onlineState{0}; // 0 offline, 1 online, 2 refused

    // 0 main, 1 sub. Not "slots": Qt defines that word as a macro.
    StreamSlot streamSlots[2];

    std::atomic<uint8_t> useVxp{0};
    std::atomic<uint8_t> hasAudio{0};
    std::atomic<int32_t> audioSampleRate{0};
    std::atomic<int32_t> audioBits{0};
    std::atomic<int32_t> audioChannels{0};
    int32_t accessProtocol = 0; // 1 ONVIF, 2 RTSP

    // Frame-trailer watch, written by the stream threads.
    std::atomic<uint32_t> lastSequence{0};
    std::atomic<uint32_t> lastSequenceCopy{0};
    std::atomic<uint64_t> lastGapTick{0}; // monotonic milliseconds
    std::atomic<uint8_t> gapClockStarted{0};

    // Capabilities from reply 1020, recorder record only.
    uint8_t multipleIp = 0;
    uint8_t nvrGb28181 = 0;
    uint8_t alarmInGb28181 = 0;
    uint8_t ptzOrbitLocusLocate = 0;
    uint8_t iotPtzControl = 0;
    uint8_t agingDataReset = 0;
    uint8_t dateFormatV2 = 0;

    DeviceRecord() { clearTexts(); }
    DeviceRecord(const DeviceRecord&) = delete;
    DeviceRecord& operator=(const DeviceRecord&) = delete;

    bool isRecorderKind() const { return kind == 1 || kind == 3; }
    bool isRecorder() const { return isRecorderKind() && channelNumber == 0; }
    bool isRecorderChannel() const { return isRecorderKind() && channelNumber >= 1; }

    void clearTexts()
    {
        mac[0] = netmask[0] = gateway[0] = dns1[0] = dns2[0] = 0;
        address[0] = deviceId[0] = user[0] = password[0] = name[0] = displayName[0] = 0;
        clearChannelStates();
    }
    // Every channel offline, as before the first channel states came.
    void clearChannelStates()
    {
        std::memset(channelStates, '0', sizeof(channelStates) - 1);
        channelStates[sizeof(channelStates) - 1] = 0;
    }
};

// Bounded copy into a fixed text field: always terminated, never past the end.
template <size_t N>
inline void copyField(char (&field)[N], const char* text)
{
    if (!text) {
        field[0] = 0;
        return;
    }
    size_t n = strnlen(text, N - 1);
    std::memcpy(field, text, n);
    field[n] = 0;
}

#endif // DEVICERECORD_H
