/*
 * Connects the playback side to the vexanet device library and the strevo decoder. Stream data
 * arrives in static callbacks, is matched to a device through m_routes and goes by way of onData
 * into a decoder port, which the stream's header opens. Decoded frames come back through DecDataCB
 * and reach the device's renderer or the audio player, while status and reply texts are posted to
 * Global's task. The callbacks may run beside the calls that open and close streams, so the order
 * in which flags, routes and ports change matters throughout.
 */
#include "playback/device/VexanetImpl.h"

#include "common/AppSettings.h"
#include "common/DebugLog.h"
#include "device/AudioPlayer.h"
#include "playback/device/Global.h"
#include "playback/device/StreamInfoBuilder.h"
#include "playback/device/VexanetTask.h"

#include "strevo.h"
#include "vexanet.h"

#include <QLoggingCategory>

#include <chrono>
#include <cstdio>
#include <thread>

// The category starts at info level, so the qCDebug traces below stay silent until logging rules
// enable them.
Q_LOGGING_CATEGORY(lcPlaybackData, "korvana.playback.data", QtInfoMsg)

namespace {

std::shared_ptr<VexanetImpl> g_impl; // read with std::atomic_load from library threads
// While this is null, video goes to SV_InputVideoData; a function set here is called in its place.
std::atomic<VexanetImpl::VideoInput> g_videoInput{nullptr};
// Takes over the waiting in pause50ms when set; it gets the milliseconds as its argument.
std::atomic<VexanetImpl::Pause> g_pause{nullptr};

constexpr int kStatusBlock = 23;
constexpr int kHeaderTypeA = 2;
constexpr int kHeaderTypeB = 3;
constexpr int kReplayVideoBuffers = 50;
constexpr int kLiveVideoBuffers = 25;
constexpr int kAudioBuffers = 20;
// With 50 ms between attempts, a replay frame can hold its callback for 299 pauses, about 15
// seconds, before it is given up.
constexpr int kReplayVideoAttempts = 300;
constexpr int kLiveVideoAttempts = 3;
constexpr int kReplayAudioAttempts = 3;
constexpr int kCloudPort = 80;
constexpr int kTaskNone = 1;
constexpr int kTaskLocalRecords = 2;

const char* const kTag = "VexanetImpl";

// The mapped command of VX_PlayBackControlEx for each replay command.
int mappedCommand(int cmd)
{
    // The two control calls number their commands differently: just the Recorder branch of
    // ControlReplay maps through here, a Direct device gets cmd as it is. An unlisted command
    // passes unchanged.
    switch (cmd) {
    case VexanetImpl::kPause: return 2;
    case VexanetImpl::kResume: return 1;
    case VexanetImpl::kFast: return 4;
    case VexanetImpl::kSlow: return 5;
    case VexanetImpl::kSeek: return 6;
    case VexanetImpl::kSingleFrame: return 7;
    case VexanetImpl::kStop: return 3;
    default: return cmd;
    }
}

bool hasAddress(const PlayerDevice& dev)
{
    return dev.block.address[0] != 0;
}

} // namespace

// The two kinds of stream a data callback serves.
struct VexanetImpl::Stream {
    // open and port point at the device members for one kind of stream, so that onData and its
    // helpers run the same code on the live or the replay state.
    bool replay;
    int64_t key; // login id (replay) or live handle
    const char* traceText;
    std::atomic<bool> PlayerDevice::*open;
    std::atomic<int64_t> PlayerDevice::*port;
    int videoBuffers;
};

VexanetImpl::VexanetImpl(AudioPlayer* playbackAudio) : m_audio(playbackAudio) {}

VexanetImpl::~VexanetImpl() = default;

std::shared_ptr<VexanetImpl> VexanetImpl::instance()
{
    // The caller gets its own reference, so a setInstance on another thread cannot destroy the
    // object while it is in use.
    return std::atomic_load(&g_impl);
}

void VexanetImpl::setInstance(std::shared_ptr<VexanetImpl> impl)
{
    std::atomic_store(&g_impl, std::move(impl));
}

void VexanetImpl::setVideoInput(VideoInput input)
{
    g_videoInput = input;
}

void VexanetImpl::setPause(Pause pause)
{
    g_pause = pause;
}

int VexanetImpl::init()
{
    // Cleared before the callback is registered, since data arriving while the flag is set is
    // dropped.
    m_closing = false;
    VX_SetReplayDataCallback(&VexanetImpl::ReplayData_CB, this);
    if (std::shared_ptr<Global> global = Global::instance())
        global->postTaskCommand(kTaskNone, nullptr, 0, 0);
    return 0;
}

// The flag comes first: a data callback already running sees it at its next
// check, and the unregistration waits for it to return.
int VexanetImpl::uninit()
{
    m_closing = true;
    VX_SetReplayDataCallback(nullptr, this);
    // No picture reaches a cell once this returns.
    while (m_decoding.load() != 0)
        std::this_thread::yield();
    return 0;
}

int VexanetImpl::statusCallback(int loginId, int status, const void* data, void*)
{
    if (m_closing)
        return 0;
    std::shared_ptr<Global> global = Global::instance();
    if (!global)
        return 0;
    // Status 23 carries a binary block, not a text.
    const char* text = status == kStatusBlock ? nullptr : static_cast<const char*>(data);
    global->task()->postStatusEvent(loginId, status, text);
    return 0;
}

int VexanetImpl::auxResponseCallback(int loginId, int type, const char* text, void*)
{
    if (m_closing)
        return 0;
    if (std::shared_ptr<Global> global = Global::instance())
        global->task()->postAuxResponse(loginId, type, text);
    return 0;
}

void VexanetImpl::statusEntry(int loginHandle, int status, const void* data, void* user)
{
    statusCallback(loginHandle, status, data, user);
}

void VexanetImpl::replyEntry(int loginHandle, int type, const char* text, void* user)
{
    auxResponseCallback(loginHandle, type, text, user);
}

// ---- logins ----

int VexanetImpl::deviceLogin(PlayerDevicePtr dev)
{
    if (!dev)
        return -1;
    int result;
    switch (dev->kind) {
    case PlayerDevice::Recorder:
        // Only a Recorder must have an address; a Direct device enters at the next label and
        // passes its block as it stands.
        if (!hasAddress(*dev))
            return -1;
        [[fallthrough]];
    case PlayerDevice::Direct:
        result = VX_Login(dev->block.address, dev->block.loginPort, dev->block.user, dev->block.password, 0);
        // Only a handle counts: a refusal or an error leaves the device out.
        if (result > 0) {
            // The id is stored before the route is laid, so whoever finds the device through the
            // route already sees its login.
            dev->loginId = result;
            m_routes.setLogin(result, dev);
        }
        return result;
    case PlayerDevice::Cloud: {
        const QByteArray host = AppSettings::cloudHost().toUtf8();
        result = VX_CloudLogin(dev->cloudUser.c_str(), dev->cloudPassword.c_str(), host.constData(),
                               kCloudPort, "", "");
        // A cloud login gets no route, and a failure resets loginId to 0, where the branch above
        // leaves the old value.
        dev->loginId = result > 0 ? result : 0;
        return result;
    }
    default:
        return -1;
    }
}

int VexanetImpl::deviceLogout(PlayerDevicePtr dev)
{
    if (!dev)
        return -1;
    // Stays -1 for a kind without a logout call. The clean-up below runs for such a kind too, and
    // whatever the library answered.
    int result = -1;
    if (dev->kind == PlayerDevice::Direct || dev->kind == PlayerDevice::Recorder)
        result = VX_Logout(int(dev->loginId.load()));
    else if (dev->kind == PlayerDevice::Cloud)
        result = VX_CloudLogout();
    // The login took its streams with it: nothing of them is left here.
    if (dev->streamHandle == 0)
        releaseReplay(*dev);
    else if (dev->streamHandle > 0)
        releaseLive(*dev);
    // releaseReplay and this call both look up routes by loginId, so it may be zeroed only after
    // them.
    m_routes.eraseLogin(dev->loginId, dev.get());
    dev->loginId = 0;
    return result;
}

void VexanetImpl::attachLogin(int loginId, PlayerDevicePtr dev)
{
    if (!dev || loginId <= 0)
        return;
    // No VX_Login is made: the id comes from a login that exists already, and sharedLogin records
    // that.
    dev->loginId = loginId;
    dev->sharedLogin = true;
    m_routes.setLogin(loginId, dev);
}

void VexanetImpl::detachLogin(PlayerDevicePtr dev)
{
    if (!dev)
        return;
    // Undoes attachLogin without a VX_Logout, so the login itself goes on; streams and ports are
    // not released here either.
    m_routes.eraseLogin(dev->loginId, dev.get());
    dev->loginId = 0;
    dev->sharedLogin = false;
}

PlayerDevicePtr VexanetImpl::findByLoginId(int loginId) const
{
    return m_routes.login(loginId);
}

PlayerDevicePtr VexanetImpl::findByRenderIndex(int renderIndex) const
{
    return m_routes.cell(renderIndex);
}

// ---- replays ----

int VexanetImpl::openReplay(int renderIndex, PlayerDevicePtr dev, const char* text)
{
    if (!dev || (dev->kind != PlayerDevice::Direct && dev->kind != PlayerDevice::Recorder))
        return -1;
    dev->firstFrame = false;
    // Read once, so that laying the route, the library call and taking the route back all use the
    // same id.
    const int64_t login = dev->loginId;
    // The replay's first data may come before the call's result is back:
    // the route is laid first and taken back on a refusal.
    m_routes.openReplay(login, renderIndex, dev);
    // Has to be set before the library call: onData drops replay data while the flag is false, and
    // that would include the header that opens the port.
    dev->replayOpen = true;
    // text goes to a different call for each kind. The Recorder call counts channels from 1, so
    // channelIndex 0 asks for channel 1, and it also takes the record-type mask.
    const int result = dev->kind == PlayerDevice::Direct
                           ? VX_PlayBackByName(int(login), text)
                           : VX_PlayBackByTime(int(login), dev->channelIndex + 1, text, dev->filters.mask());
    if (result != 0) {
        dev->replayOpen = false;
        m_routes.closeReplay(login, dev.get());
        return result;
    }
    // streamHandle tells what is open: 0 is a replay, a number above 0 a live handle, below 0
    // nothing. deviceLogout, closeReplay and stopRealPlay choose their way by it.
    dev->streamHandle = 0;
    return 0;
}

void VexanetImpl::releasePort(std::atomic<int64_t>& port)
{
    // The exchange gives the port to one caller: a second release, or one running at the same
    // time, gets -1 and leaves, so the port is not freed twice here. It also shows inputVideo at
    // its next attempt that the port is gone.
    const int64_t p = port.exchange(-1);
    if (p < 0)
        return;
    SV_Stop(int(p));
    SV_FreePort(int(p));
    m_routes.erasePort(p);
}

int VexanetImpl::closeReplay(int, PlayerDevicePtr dev)
{
    if (!dev)
        return -1;
    if (dev->streamHandle < 0)
        return 0;
    // Closed before the stop: a data callback waiting for room in the
    // decoder gives up at its next check instead of holding the stop.
    dev->replayOpen = false;
    const int result = ControlReplay(dev, kStop, 0);
    // A failed stop still leaves nothing behind: the replay is over for us.
    releaseReplay(*dev);
    return result;
}

void VexanetImpl::releaseReplay(PlayerDevice& dev)
{
    // Flag, then route, then port: new data is turned away before the port it would have gone to
    // is stopped and freed.
    dev.replayOpen = false;
    m_routes.closeReplay(dev.loginId, &dev);
    releasePort(dev.replayPort);
    dev.firstFrame = false;
    dev.streamHandle = -1;
}

void VexanetImpl::releaseLive(PlayerDevice& dev)
{
    // The route is looked up by the live handle, so streamHandle is reset only at the end.
    m_routes.closeLive(dev.streamHandle, &dev);
    releasePort(dev.livePort);
    dev.stopAudio();
    dev.liveStreamOpen = false;
    dev.firstFrame = false;
    dev.streamHandle = -1;
}

int VexanetImpl::ControlReplay(PlayerDevicePtr dev, int cmd, intptr_t value)
{
    if (!dev)
        return -1;
    if (cmd == kPause || cmd == kStop)
        dev->firstFrame = false;
    int result;
    const int login = int(dev->loginId.load());
    if (dev->kind == PlayerDevice::Direct) {
        result = VX_PlayBackControl(login, cmd, int(value));
    } else if (dev->kind == PlayerDevice::Recorder) {
        const bool seek = cmd == kSeek;
        // A seek passes its position uncast in the last argument and 0 in the int one; other
        // commands do the reverse. A seek thus goes out as command 6 with the position last.
        result = VX_PlayBackControlEx(login, dev->channelIndex + 1, mappedCommand(cmd), seek ? 0 : int(value),
                                      seek ? value : 0);
    } else {
        result = -1;
    }
    debugLog(0, "ControlReplay ret=%d", result);
    return result;
}

// ---- live streams ----

int VexanetImpl::startRealPlay(int renderIndex, PlayerDevicePtr dev)
{
    if (!dev)
        return -1;
    RealPlayRequest request{};
    request.rtspPort = dev->block.mediaPort;
    request.mode = 1;
    // RealData_CB gets this object back as frame->user; without it the data is ignored.
    request.user = this;
    int handle;
    // Raised before the library call, so that RealData_CB waits for a handle that has no route yet
    // instead of dropping its first data. Each way out of the function has to lower it again, or
    // later data of unknown handles would wait as well.
    ++m_liveStarting;
    if (dev->kind == PlayerDevice::Direct) {
        dev->firstFrame = false;
        request.channelSelector = dev->streamIndex;
        handle = VX_RealPlay(int(dev->loginId.load()), &VexanetImpl::RealData_CB, &request);
    } else if (dev->kind == PlayerDevice::Recorder) {
        dev->firstFrame = false;
        // The channel goes in counted from 0 here, combined with the selector constant; the replay
        // and query calls add 1 instead.
        request.channelSelector = VX_SELECT_NVR_CHANNEL | dev->channelIndex;
        char url[96];
        std::snprintf(url, sizeof(url), "vxp://%s", dev->block.address);
        handle = VX_RealPlayEx(int(dev->loginId.load()), url, dev->block.user, dev->block.password,
                               &VexanetImpl::RealData_CB, &request);
    } else {
        // The cloud call is given no data callback, so nothing has to wait for a route. Its result
        // is returned as it is, without setting a handle or the open flag.
        --m_liveStarting;
        if (dev->kind == PlayerDevice::Cloud)
            return VX_CloudRealPlay(dev->id.c_str(), dev->streamIndex, dev->streamOption);
        return -1;
    }
    if (handle > 0) {
        // Flag and handle come before the route: a RealData_CB that is waiting goes on as soon as
        // the route exists, and inputVideo drops frames while the flag is false.
        dev->liveStreamOpen = true;
        dev->streamHandle = handle;
        m_routes.openLive(handle, renderIndex, dev);
    }
    --m_liveStarting;
    // For Direct and Recorder devices a refusal by the library comes back as 0, not as the
    // library's own number.
    return handle > 0 ? handle : 0;
}

int VexanetImpl::stopRealPlay(PlayerDevicePtr dev)
{
    if (!dev)
        return -1;
    const int64_t handle = dev->streamHandle;
    if (handle < 0)
        return 0;
    int result;
    if (dev->kind == PlayerDevice::Direct || dev->kind == PlayerDevice::Recorder)
        result = VX_StopRealPlay(int(handle));
    else if (dev->kind == PlayerDevice::Cloud)
        result = VX_CloudStopRealPlay(dev->id.c_str());
    else
        return -1;
    // Unlike closeReplay, a refused stop keeps the handle, route and port, so the call can be
    // repeated.
    if (result != 0)
        return result;
    releaseLive(*dev);
    return 0;
}

// ---- requests ----

int VexanetImpl::queryDay(PlayerDevicePtr channel)
{
    // The request travels on the parent device's login, so a channel without a parent cannot be
    // asked.
    if (!channel || !channel->parentDevice)
        return -1;
    return VX_QueryRecordDay(int(channel->parentDevice->loginId.load()), channel->channelIndex + 1,
                             channel->queryDayText.c_str());
}

int VexanetImpl::queryMonth(PlayerDevicePtr channel, const char* yyyyMM)
{
    if (!channel || !channel->parentDevice)
        return -1;
    return VX_QueryRecordMonth(int(channel->parentDevice->loginId.load()), channel->channelIndex + 1, yyyyMM);
}

int VexanetImpl::queryLocalRecords(PlayerDevicePtr dev)
{
    if (!dev)
        return -1;
    // Only posts the command, and 0 is returned even when there is no Global to post it to.
    if (std::shared_ptr<Global> global = Global::instance())
        global->postTaskCommand(kTaskLocalRecords, dev->id.c_str(), 0, 0);
    return 0;
}

int VexanetImpl::sendXmlCommand(PlayerDevicePtr dev, int cmd, const char* xml)
{
    if (!dev)
        return -1;
    return VX_Request(int(dev->loginId.load()), cmd, 0, xml ? xml : "");
}

int VexanetImpl::GetRecordTimeFromFile(const char* path)
{
    return path ? VX_GetRecordTimeFromFile(path) : -1;
}

int VexanetImpl::savePicture(int width, int height, const char* yuv, unsigned char* rgb, int bits)
{
    return SV_YuvToRgb24(width, height, reinterpret_cast<const unsigned char*>(yuv), rgb, bits);
}

// ---- data ----

void VexanetImpl::pause50ms()
{
    constexpr int kPauseMs = 50;
    if (const Pause pause = g_pause.load())
        pause(kPauseMs);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
}

void VexanetImpl::trace(const PlayerDevice& dev, const char* format, int a, int b)
{
    char text[256];
    // The format has to take a string and then two ints, in this order; text beyond 255 characters
    // is cut off.
    std::snprintf(text, sizeof(text), format, dev.id.c_str(), a, b);
    qCDebug(lcPlaybackData, "start-%s:%s", kTag, text);
    qCDebug(lcPlaybackData, "end-%s", kTag);
}

int VexanetImpl::RealData_CB(int handle, int dataType, const unsigned char* data, int len, RealFrameInfo* frame)
{
    auto* self = frame ? static_cast<VexanetImpl*>(frame->user) : nullptr;
    if (!self || self->m_closing)
        return 0;
    // The first data may come before startRealPlay stored the handle.
    for (int spin = 0; !self->m_routes.hasLive(handle) && self->m_liveStarting > 0 && spin < 500; ++spin)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Reached at once for a known handle, otherwise after up to 500 waits of 1 ms, or sooner once
    // no live start is under way. Data of a handle that still has no route is dropped.
    if (!self->m_routes.hasLive(handle))
        return 0;
    static const Stream live{false, 0, "RealData_CB: devId=%s, dataType=%d, len=%d",
                             &PlayerDevice::liveStreamOpen, &PlayerDevice::livePort, kLiveVideoBuffers};
    // A copy, because the static description is shared between callbacks that may run at once and
    // the key belongs to this one.
    Stream s = live;
    s.key = handle;
    return self->onData(s, dataType, data, len, frame);
}

int VexanetImpl::ReplayData_CB(int loginId, int dataType, const unsigned char* data, int len,
                               RealFrameInfo* frame)
{
    auto* self = frame ? static_cast<VexanetImpl*>(frame->user) : nullptr;
    // Data of a login without a replay (a download's) is not the layer's.
    if (!self || self->m_closing || !self->m_routes.hasReplay(loginId))
        return 0;
    static const Stream replay{true, 0, "ReplayData_CB: devId=%s, dataType=%d, len=%d",
                               &PlayerDevice::replayOpen, &PlayerDevice::replayPort, kReplayVideoBuffers};
    Stream s = replay;
    s.key = loginId;
    return self->onData(s, dataType, data, len, frame);
}

int VexanetImpl::onData(const Stream& s, int dataType, const unsigned char* data, int len, RealFrameInfo* frame)
{
    // The shared pointer keeps the device alive until this callback returns, even if its route is
    // erased meanwhile.
    PlayerDevicePtr dev = s.replay ? m_routes.replayDevice(s.key) : m_routes.liveDevice(s.key);
    if (!dev)
        return -1;
    if (dev->traceCounter != 0)
        trace(*dev, s.traceText, dataType, len);
    // Live data passes here whatever its flag says; inputVideo checks the flag for both kinds.
    if (s.replay && !((*dev).*s.open))
        return 0;
    switch (dataType) {
    case VX_DATA_VIDEO:
        return inputVideo(s, *dev, data, len, frame);
    case VX_DATA_AUDIO:
        return inputAudio(s, *dev, data, len, frame);
    case kHeaderTypeA:
        return openPort(s, *dev, data, len);
    // A replay opens its port on either header type, a live stream only on the first.
    case kHeaderTypeB:
        return s.replay ? openPort(s, *dev, data, len) : 0;
    default:
        return 0;
    }
}

int VexanetImpl::inputVideo(const Stream& s, PlayerDevice& dev, const unsigned char* data, int len,
                            RealFrameInfo* frame)
{
    if (len <= 0 || !data)
        return -1;
    if (!dev.renderer())
        return -1;
    const int attempts = s.replay ? kReplayVideoAttempts : kLiveVideoAttempts;
    const int64_t stamp = int64_t(frame->timestamp);
    int result = 0;
    int64_t port = -1;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        // Port and flags are read anew for each attempt: closeReplay or uninit may run during the
        // wait, and the port read before could be freed by then.
        port = (dev.*s.port).load();
        if (m_closing || !(dev.*s.open) || port < 0)
            return 0;
        const VideoInput input = g_videoInput.load();
        result = input ? input(int(port), data, len, int(frame->frameFlag), stamp)
                       : SV_InputVideoData(int(port), data, len, int(frame->frameFlag), stamp);
        // A full decoder holds the replay back; live data gives up on any failure.
        const bool again = s.replay ? result == SV_ERR_INPUT_FULL : result != 0;
        // Success ends here, and for a replay so does an error other than a full decoder: that
        // frame is passed over without waiting or logging.
        if (!again)
            return 0;
        // Live data waits after every failure, its last one too (about
        // 150 ms a frame); a replay only waits for its next attempt.
        if (!s.replay || attempt < attempts)
            pause50ms();
    }
    // A replay gets here only after its 300 attempts all met a full decoder; the frame is then
    // given up, and 0 is still returned to the library.
    if (s.replay)
        debugLog(0, "ReplayData_CB:Video, ret=%d,port=%lld,dwBufSize=%d,isKey=%u,timestamp=%f", result,
                 static_cast<long long>(port), len, frame->frameFlag, frame->timestamp);
    return 0;
}

int VexanetImpl::inputAudio(const Stream& s, PlayerDevice& dev, const unsigned char* data, int len,
                            RealFrameInfo* frame)
{
    if (len <= 0 || !data)
        return -1;
    const int64_t port = (dev.*s.port).load();
    const int64_t stamp = int64_t(frame->timestamp);
    // No decoder yet (its header was refused): nothing to wait for.
    if (port < 0)
        return 0;
    // Live audio gets a single try without a pause, and unlike live video it reports a failure as
    // -1.
    if (!s.replay)
        return SV_InputAudioData(int(port), data, len, stamp) == 0 ? 0 : -1;
    int result = 0;
    // Unlike replay video, any failure is tried again here, and the pause follows the last attempt
    // too: a block that is refused three times costs about 150 ms.
    for (int attempt = 0; attempt < kReplayAudioAttempts; ++attempt) {
        if (m_closing)
            return 0;
        result = SV_InputAudioData(int(port), data, len, stamp);
        if (result == 0)
            return 0;
        pause50ms();
    }
    debugLog(0, "ReplayData_CB:Audio, ret=%d,port=%lld,dwBufSize=%d,isKey=%d,timestamp=%f", result,
             static_cast<long long>(port), len, 1, frame->timestamp);
    return 0;
}

int VexanetImpl::openPort(const Stream& s, PlayerDevice& dev, const unsigned char* header, int len)
{
    // Nothing of a cut header is read.
    VideoStreamInfo video;
    if (!StreamInfoBuilder::video(header, len, &video)) {
        qCDebug(lcPlaybackData, "stream header refused: %d bytes", len);
        return -1;
    }
    std::atomic<int64_t>& held = dev.*s.port;
    int64_t port = held;
    // A port already held is used again, so a further header in the same stream reopens it instead
    // of taking a second one.
    if (port < 0) {
        port = SV_GetPort();
        if (port < 1) {
            pause50ms();
            port = SV_GetPort();
        }
        if (port < 1)
            return -1;
    }
    // A port that does not open or play is given up; the next header tries again.
    auto refuse = [&] {
        // Only a port that was already held has a route to erase. For a newly taken one held is
        // still -1, the comparison fails and the port is just freed.
        if (held.exchange(-1) == port)
            m_routes.erasePort(port);
        SV_FreePort(int(port));
        return -1;
    };
    // The block is handed over as raw bytes with its size, which is why StreamInfo.h pins its
    // layout with static asserts.
    if (SV_OpenStream(int(port), reinterpret_cast<const unsigned char*>(&video), sizeof(video), SV_STREAM_VIDEO,
                      s.videoBuffers)
        != 0)
        return refuse();
    // The result of opening the audio stream is not looked at, so the video plays on whatever it
    // is.
    if (StreamInfoBuilder::hasAudio(header, len)) {
        AudioStreamInfo audio;
        // Cannot fail here: hasAudio has just passed the same length check, so the block is filled
        // before it is used.
        StreamInfoBuilder::audio(header, len, &audio);
        SV_OpenStream(int(port), reinterpret_cast<const unsigned char*>(&audio), sizeof(audio), SV_STREAM_AUDIO,
                      kAudioBuffers);
        dev.startAudio(&audio);
    }
    // Set before SV_Play, so that the callback is in place when the first frame is decoded; this
    // comes back as its layer argument.
    SV_SetDecodeCallback(int(port), &VexanetImpl::DecDataCB, this);
    // Any speed other than 0 becomes 1 here.
    if (s.replay)
        SV_SetSpeed(int(port), dev.speed != 0 ? 1 : 0);
    if (SV_Play(int(port), 0) != 0) {
        pause50ms();
        if (SV_Play(int(port), 0) != 0)
            return refuse();
    }
    // held is stored last: inputVideo and inputAudio feed nothing while it is negative, so by the
    // time they start, decoded frames can find their device through the port's route.
    m_routes.setPort(port, dev.id);
    held = port;
    return 0;
}

void VexanetImpl::DecDataCB(int port, const unsigned char* data, int len, DecodeFrameInfo* info, void* layer)
{
    auto* self = static_cast<VexanetImpl*>(layer);
    if (!self)
        return;
    // Counted before the closing flag is read, so that uninit can wait.
    ++self->m_decoding;
    if (info && data)
        self->onDecoded(port, data, len, info);
    // Has to be reached on every path after the increment; a return in between would leave uninit
    // waiting for ever.
    --self->m_decoding;
}

void VexanetImpl::onDecoded(int port, const unsigned char* data, int len, DecodeFrameInfo* info)
{
    if (m_closing)
        return;
    // The port's route yields just an id, and the device is looked up in Global for each frame, so
    // a device that Global no longer finds gets nothing more.
    const std::string id = m_routes.portDevice(port);
    std::shared_ptr<Global> global = Global::instance();
    PlayerDevicePtr dev = id.empty() || !global ? PlayerDevicePtr() : global->findDevice(id.c_str());
    if (!dev)
        return;
    if (dev->traceCounter != 0)
        trace(*dev, "DecDataCB: devId=%s, nIsVideo=%d, len=%d", info->nIsVideo, len);
    // A live port still held while its stream counts as closed: the frame is dropped and the cloud
    // stream is stopped by device id.
    if (!dev->liveStreamOpen && dev->livePort >= 0) {
        VX_CloudStopRealPlay(dev->id.c_str());
        return;
    }
    // The same test for a replay, but the frame is merely dropped. It keeps late pictures from
    // appearing after closeReplay has cleared the flag and before the port is released.
    if (!dev->replayOpen && dev->replayPort >= 0)
        return;
    if (info->nIsVideo == 1) {
        // Progress is reported only for a frame that feedRenderer accepted, so the position does
        // not run ahead of the pictures.
        if (info->width > 0 && info->height > 0 && dev->feedRenderer(data, len, info->width, info->height))
            dev->onReplayProgress(double(info->stamp));
        return;
    }
    if (info->nIsVideo == 0 && dev->renderer()) {
        trace(*dev, "DecDataCB: devId=%s, dataType=%d, len=%d", 0, len);
        // The audio player may be null, and sound is then dropped; otherwise it is written under
        // the renderIndex of the device's cell.
        if (AudioPlayer* audio = m_audio.load())
            audio->write(dev->renderIndex, reinterpret_cast<const char*>(data), len);
    }
}
