#include "device/LiveControl.h"

#include "common/DebugLog.h"
#include "device/AudioPlayer.h"
#include "device/DeviceRecord.h"
#include "device/FrameSink.h"

#include "strevo.h"
#include "vexanet.h"

#include <QLoggingCategory>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

std::mutex LiveControl::s_renderersLocks[LiveControl::kRendererLockStripes];

// The login call, a port the decoder could not give and a refused stream
// header: a developer's trace, not a line of the debug log.
Q_LOGGING_CATEGORY(lcLiveControl, "korvana.live", QtInfoMsg)

namespace {

// The live sound output of the one LiveControl, for the decoder threads.
std::atomic<AudioPlayer*> g_liveAudio{nullptr};
std::atomic<LiveControl::Clock> g_clock{nullptr};
std::atomic<LiveControl::KeyFrameRequest> g_keyFrameRequest{nullptr};

constexpr int kLiveSoundIdentity = 1;
constexpr int kPathMax = 1023;
constexpr uint64_t kKeyFrameGapMs = 5000;

StreamSlot* slotOf(DeviceRecord* dev, int stream)
{
    if (!dev || stream < 0 || stream > 1)
        return nullptr;
    return &dev->streamSlots[stream];
}

// Counts a data callback as inside its slot while it may use the port.
class FeederGuard {
public:
    explicit FeederGuard(StreamSlot& slot) : m_slot(slot) { ++m_slot.feeders; }
    ~FeederGuard() { --m_slot.feeders; }
    FeederGuard(const FeederGuard&) = delete;
    FeederGuard& operator=(const FeederGuard&) = delete;

private:
    StreamSlot& m_slot;
};

// The first data of a stream may come before the GUI thread stored the
// handle VX_RealPlayEx returned; wait for that store rather than drop the
// stream header. Bounded, so a stray handle never holds the thread long.
StreamSlot* slotForHandle(DeviceRecord* dev, int realHandle)
{
    if (realHandle <= 0)
        return nullptr;
    for (int spin = 0; spin < 5000; ++spin) {
        const bool starting = dev->streamSlots[0].starting || dev->streamSlots[1].starting;
        for (StreamSlot& slot : dev->streamSlots) {
            if (slot.realHandle == realHandle)
                return &slot;
        }
        if (!starting)
            return nullptr;
        if (spin < 100)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return nullptr;
}

void waitForFeeders(StreamSlot& slot)
{
    for (int spin = 0; slot.feeders.load() != 0; ++spin) {
        if (spin < 1000)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

int requestKeyFrame(DeviceRecord* dev)
{
    const int stream = dev->streamSlots[0].playerPort <= 0 ? 1 : 0;
    if (LiveControl::KeyFrameRequest request = g_keyFrameRequest.load())
        return request(dev->loginHandle, stream, dev->channelNumber - 1);
    return VX_ForceKeyFrame(dev->loginHandle, stream, dev->channelNumber - 1, 0);
}

uint64_t systemMilliseconds()
{
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

LiveControl::LiveControl()
    : m_audio(std::make_unique<AudioPlayer>(nullptr))
{
    m_audio->setIdentity(kLiveSoundIdentity);
    g_liveAudio = m_audio.get();
}

// The decoder threads must have ended (DeviceManager shuts the libraries
// down first), since they reach the sound output.
LiveControl::~LiveControl()
{
    AudioPlayer* mine = m_audio.get();
    g_liveAudio.compare_exchange_strong(mine, nullptr);
}

std::mutex& LiveControl::renderersLock(const StreamSlot& slot)
{
    // StreamSlot is far larger than the stripe count, so neighbouring slots
    // get different stripes.
    const auto at = reinterpret_cast<std::uintptr_t>(&slot) / sizeof(StreamSlot);
    return s_renderersLocks[at % kRendererLockStripes];
}

void LiveControl::setClock(Clock clock)
{
    g_clock = clock;
}

void LiveControl::setKeyFrameRequest(KeyFrameRequest request)
{
    g_keyFrameRequest = request;
}

uint64_t LiveControl::now()
{
    Clock clock = g_clock.load();
    return clock ? clock() : systemMilliseconds();
}

int LiveControl::login(DeviceRecord* dev)
{
    if (!dev)
        return -1;
    const int handle = VX_Login(dev->address, dev->devicePort, dev->user, dev->password, 0);
    dev->loginHandle = handle;
    qCDebug(lcLiveControl, "VX_Login ip=%s port=%d user=%s handle=%d", dev->address, dev->devicePort,
            dev->user, handle);
    return 0;
}

int LiveControl::logout(DeviceRecord* dev)
{
    if (!dev)
        return -1;
    if (dev->loginHandle >= 1) {
        VX_Logout(dev->loginHandle);
        dev->loginHandle = 0;
    }
    return 0;
}

// False when the decoder cannot open the announced video part: the header
// is then refused and nothing of the stream reaches the port.
bool LiveControl::openPlayer(DeviceRecord* dev, StreamSlot& slot, int port)
{
    const StreamHeader& header = slot.header;
    if (header.videoPresent()
        && SV_OpenStream(port, header.videoPart(), StreamHeader::kVideoPartSize, SV_STREAM_VIDEO, 40) != 0)
        return false;
    // Sound the decoder cannot take leaves the stream without sound.
    if (header.audioPresent()
        && SV_OpenStream(port, header.audioPart(), StreamHeader::kAudioPartSize, SV_STREAM_AUDIO, 40) == 0) {
        dev->audioSampleRate = header.sampleRate();
        dev->audioBits = header.bitsPerSample();
        dev->audioChannels = header.channels();
        dev->hasAudio = 1;
    }
    SV_SetDecodeCallback(port, &LiveControl::onDecodedFrame, dev);
    SV_Play(port, 0);
    slot.playerRunning = 1;
    return true;
}

// A header that is cut short or that the decoder refuses: the stream's data
// are dropped until a header that opens comes.
void LiveControl::refuseHeader(StreamSlot& slot, int port, int len)
{
    slot.headerValid = 0;
    if (slot.playerRunning.exchange(0) && port > 0)
        SV_Stop(port);
    qCDebug(lcLiveControl, "stream header refused: %d bytes, port %d", len, port);
}

// Closes the slot's player, and with stopLive its live stream as well.
// Delivery into the port ends first (the live stream stopped, the data
// callbacks that still saw the handle or the port waited for), then the
// port is freed.
void LiveControl::shutSlot(StreamSlot& slot, bool stopLive)
{
    const int handle = stopLive ? slot.realHandle.exchange(0) : 0;
    const int port = slot.playerPort.exchange(0);
    waitForFeeders(slot);
    if (handle > 0)
        VX_StopRealPlay(handle);
    if (port > 0) {
        SV_SetDecodeCallback(port, nullptr, nullptr);
        SV_Stop(port);
        SV_FreePort(port);
    }
    slot.playerRunning = 0;
}

int LiveControl::startRealPlay(DeviceRecord* dev, FrameSink* renderer, int stream)
{
    StreamSlot* slot = slotOf(dev, stream);
    if (!slot || !renderer)
        return -1;

    if (slot->playerPort <= 0) {
        const int port = SV_GetPort();
        if (port < 1)
            qCDebug(lcLiveControl, "SV_GetPort return error code=%d,", port);
        slot->playerPort = port;
    }
    slot->inUse = 1;
    // Listed before the stream starts, so that its first data is kept.
    {
        std::lock_guard<std::mutex> lock(renderersLock(*slot));
        if (!slot->renderers.contains(renderer))
            slot->renderers.append(renderer);
    }
    if (slot->realHandle > 0)
        return 0; // running; a closed player re-opens from the saved header

    char url[96];
    int selector;
    if (dev->kind == 1 && dev->channelNumber > 0) {
        selector = VX_SELECTOR(stream, dev->channelNumber - 1);
        snprintf(url, sizeof(url), "vxp://%s", dev->address);
    } else {
        selector = stream;
        snprintf(url, sizeof(url), dev->useVxp ? "vxp://%s" : "%s", dev->address);
    }
    RealPlayRequest request;
    request.rtspPort = dev->rtspPort;
    request.mode = 1;
    request.channelSelector = selector;
    request.user = dev;

    slot->headerValid = 0;
    slot->starting = 1;
    const int handle = VX_RealPlayEx(dev->loginHandle, url, dev->user, dev->password,
                                     &LiveControl::onRealData, &request);
    slot->realHandle = handle > 0 ? handle : 0;
    slot->starting = 0;
    debugLog(0, "VX_RealPlayEx login=%d url=%s user=%s stream=%d result=%d",
             dev->loginHandle.load(), url, dev->user, stream, handle);
    if (handle > 0)
        return 0;

    // Failed: leave nothing behind that looks like a started stream.
    bool empty;
    {
        std::lock_guard<std::mutex> lock(renderersLock(*slot));
        slot->renderers.removeAll(renderer);
        empty = slot->renderers.isEmpty();
    }
    if (empty) {
        shutSlot(*slot, false);
        slot->inUse = 0;
    }
    return -1;
}

int LiveControl::stopRealPlay(DeviceRecord* dev, FrameSink* renderer, int stream)
{
    StreamSlot* slot = slotOf(dev, stream);
    if (!slot)
        return -1;
    bool empty;
    {
        std::lock_guard<std::mutex> lock(renderersLock(*slot));
        // A renderer that is not listed (its start failed, or it stopped
        // already) has no part in the slot: another tile may play from it.
        if (!slot->renderers.removeAll(renderer))
            return 0;
        empty = slot->renderers.isEmpty();
    }
    slot->inUse = 0;
    if (empty)
        shutSlot(*slot, true);
    else
        shutSlot(*slot, false);
    return 0;
}

int LiveControl::switchStream(DeviceRecord* dev, FrameSink* renderer, int stream)
{
    if (!slotOf(dev, stream) || !renderer)
        return -1;
    StreamSlot& other = dev->streamSlots[stream == 1 ? 0 : 1];
    {
        std::lock_guard<std::mutex> lock(renderersLock(other));
        other.renderers.removeAll(renderer);
    }
    shutSlot(other, true);
    other.inUse = 0;
    return startRealPlay(dev, renderer, stream);
}

int LiveControl::moveRender(DeviceRecord* dev, FrameSink* from, FrameSink* to, int stream)
{
    StreamSlot* slot = slotOf(dev, stream);
    if (!slot || !from || !to)
        return -1;
    std::lock_guard<std::mutex> lock(renderersLock(*slot));
    slot->renderers.removeAll(from);
    if (!slot->renderers.contains(to))
        slot->renderers.append(to);
    return 0;
}

int LiveControl::startRecord(DeviceRecord* dev, int stream, const char* path)
{
    StreamSlot* slot = slotOf(dev, stream);
    if (!slot || !path)
        return -1;
    // A cut path would name another folder.
    if (strnlen(path, kPathMax + 1) > size_t(kPathMax))
        return -1;
    const int rc = VX_StartSaveRealData(slot->realHandle, path, 1800, 6000);
    if (rc == 0) {
        slot->recording = 1;
        copyField(slot->recordFolder, path);
    }
    return rc;
}

int LiveControl::stopRecord(DeviceRecord* dev, int stream)
{
    StreamSlot* slot = slotOf(dev, stream);
    if (!slot)
        return -1;
    const int rc = VX_StopSaveRealData(slot->realHandle);
    slot->recording = 0;
    return rc;
}

DeviceRecord* LiveControl::endFailedRecording(const QList<DeviceRecord*>& records, int realHandle, int* stream)
{
    if (realHandle <= 0)
        return nullptr;
    for (DeviceRecord* dev : records) {
        for (int s = 0; dev && s < 2; ++s) {
            StreamSlot& slot = dev->streamSlots[s];
            if (slot.realHandle != realHandle || !slot.recording)
                continue;
            slot.recording = 0;
            if (stream)
                *stream = s;
            return dev;
        }
    }
    return nullptr;
}

int LiveControl::capturePicture(DeviceRecord* dev, int stream, int pictureType, const char* path)
{
    StreamSlot* slot = slotOf(dev, stream);
    if (!slot || !path)
        return -1;
    int format;
    switch (pictureType) {
    case 0:
        format = SV_CAPTURE_JPEG;
        break;
    case 1:
        format = SV_CAPTURE_BMP;
        break;
    case 2:
        format = SV_CAPTURE_RAW;
        break;
    default:
        return -1;
    }
    return SV_CapturePicture(slot->playerPort, path, format);
}

int LiveControl::forceKeyFrame(DeviceRecord* dev)
{
    if (!dev)
        return -1;
    return requestKeyFrame(dev);
}

int LiveControl::setAudioFormat(DeviceRecord* dev)
{
    if (!dev)
        return -1;
    if (dev->audioSampleRate != 0)
        m_audio->setFormat(dev->audioSampleRate, dev->audioBits, dev->audioChannels);
    return 0;
}

void LiveControl::startSound()
{
    emit m_audio->startPlay(kLiveSoundIdentity);
}

void LiveControl::stopSound()
{
    m_audio->stop(kLiveSoundIdentity);
}

int LiveControl::onRealData(int realHandle, int dataType, const unsigned char* data, int len,
                            RealFrameInfo* info)
{
    DeviceRecord* dev = info ? static_cast<DeviceRecord*>(info->user) : nullptr;
    if (!dev)
        return -1;
    StreamSlot* slot = slotForHandle(dev, realHandle);
    if (!slot)
        return -2;

    FeederGuard inside(*slot);
    // A stop that began before the guard counted this call has taken the
    // handle or the port away: nothing more reaches the player.
    if (slot->realHandle != realHandle)
        return -2;
    {
        std::lock_guard<std::mutex> lock(renderersLock(*slot));
        if (slot->renderers.isEmpty())
            return -3;
    }

    if (dataType == VX_DATA_HEADER) {
        if (!data || len <= 0)
            return 0;
        const int port = slot->playerPort;
        if (!slot->header.assign(data, size_t(len))) {
            refuseHeader(*slot, port, len);
            return 0;
        }
        slot->headerValid = 1;
        if (port > 0 && !openPlayer(dev, *slot, port))
            refuseHeader(*slot, port, len);
        return 0;
    }
    if (dataType != VX_DATA_VIDEO && dataType != VX_DATA_AUDIO)
        return 0;
    if (!data || len <= 0)
        return 0;

    if (dataType == VX_DATA_VIDEO)
        checkFrameTrailer(data, len, info->frameFlag, dev);

    const int port = slot->playerPort;
    if (port <= 0)
        return 0;
    if (!slot->playerRunning) {
        // Taken again after a stop that left the stream running.
        if (!slot->headerValid)
            return 0;
        if (!openPlayer(dev, *slot, port)) {
            refuseHeader(*slot, port, StreamHeader::kSize);
            return 0;
        }
    }

    const int64_t stamp = int64_t(info->timestamp);
    if (dataType == VX_DATA_VIDEO) {
        const int rc = SV_InputVideoData(port, data, len, int(info->frameFlag), stamp);
        if (rc != 0)
            debugLog(0, "SV_InputVideoData return error code=%d==lPlayPort=%d,", rc, port);
    } else if (slot->soundOn) {
        const int rc = SV_InputAudioData(port, data, len, stamp);
        if (rc != 0)
            debugLog(0, "SV_InputAudioData return error code=%d,", rc);
    }
    return 0;
}

void LiveControl::onDecodedFrame(int port, const unsigned char* data, int len,
                                 DecodeFrameInfo* info, void* user)
{
    auto* dev = static_cast<DeviceRecord*>(user);
    if (!dev || !info || !data || len <= 0)
        return;
    if (info->nIsVideo == 0) {
        if (AudioPlayer* audio = g_liveAudio.load())
            audio->write(kLiveSoundIdentity, reinterpret_cast<const char*>(data), len);
        return;
    }
    for (StreamSlot& slot : dev->streamSlots) {
        if (slot.playerPort != port)
            continue;
        std::lock_guard<std::mutex> lock(renderersLock(slot));
        for (FrameSink* renderer : qAsConst(slot.renderers))
            renderer->inputFrame(data, len, info->width, info->height);
        return;
    }
}

int LiveControl::checkFrameTrailer(const unsigned char* frame, int len, unsigned frameFlag,
                                   DeviceRecord* dev)
{
    (void)frameFlag;
    if (!dev)
        return -1;
    if (!frame || len <= 16)
        return 0;
    uint32_t trailer[4];
    std::memcpy(trailer, frame + len - 16, sizeof(trailer));
    if (trailer[0] != VX_TRAILER_MARKER)
        return 0;
    const uint32_t a = trailer[2];
    const uint32_t b = trailer[3];
    if (a == b) {
        dev->lastSequence = b;
        dev->lastSequenceCopy = b;
        return 0;
    }
    const uint64_t t = now();
    if (!dev->gapClockStarted) {
        dev->lastGapTick = t;
        dev->gapClockStarted = 1;
    }
    if (b == dev->lastSequence)
        return 0;
    const uint64_t last = dev->lastGapTick;
    if (t > last && t - last > kKeyFrameGapMs && dev->kind == 1)
        requestKeyFrame(dev);
    dev->lastGapTick = t;
    return 0;
}
