/*
 * Logs in to the recorder at the default address, opens one live stream and copies what its
 * callbacks deliver into the caller's CapturedStream, then separates the video configuration and
 * the bare frames. The callbacks and the waiting capture meet in one Session on capture's stack,
 * whose condition variable reports the login's outcome and the last wanted frame. The stream is
 * opened only after a successful login, and the parts are read only from a complete capture.
 */
#include "SimulatorCapture.h"

#include "coravel_defaults.h"
#include "vexanet.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

namespace {

constexpr int kRecorderPort = 555;
constexpr auto kTimeout = std::chrono::seconds(20);

struct Session {
    std::mutex mutex; // guards all below
    std::condition_variable changed;
    int loginStatus = 0;
    int wanted = 0;
    // Null until the login has succeeded and again after the stream stops; onData drops whatever
    // comes while it is null.
    CapturedStream* out = nullptr;
    bool started = false;
};

int onStatus(int, int status, const void*, void* user)
{
    auto* s = static_cast<Session*>(user);
    std::lock_guard<std::mutex> lock(s->mutex);
    // The first status after "connecting" is the outcome of the login.
    if (s->loginStatus == 0 && status != VX_STATUS_CONNECTING)
        s->loginStatus = status;
    s->changed.notify_all();
    return 0;
}

int onData(int, int type, const unsigned char* data, int len, RealFrameInfo* info)
{
    auto* s = static_cast<Session*>(info->user);
    std::lock_guard<std::mutex> lock(s->mutex);
    if (!s->out || len <= 0)
        return 0;
    if (type == VX_DATA_HEADER) {
        s->out->header.assign(data, data + len);
    } else if (type == VX_DATA_VIDEO && int(s->out->delivered.size()) < s->wanted) {
        const bool key = info->frameFlag == VX_FRAME_KEY;
        // Frames before the first key frame build on pictures the capture does not have, so they
        // are dropped.
        if (!s->started && !key)
            return 0;
        s->started = true;
        s->out->delivered.emplace_back(data, data + len);
        s->out->key.push_back(key);
        if (int(s->out->delivered.size()) == s->wanted)
            s->changed.notify_all();
    }
    return 0;
}

} // namespace

// Needs a header of full size, which capture checks before it calls. Frames are appended to
// elementary, so it should start empty.
void SimulatorCapture::readParts(CapturedStream* out)
{
    EncodedStream& e = out->elementary;
    const unsigned char* v = out->header.data() + VX_HEADER_VIDEO_PART;
    int32_t configLen = 0;
    std::memcpy(&e.width, v + 4, 4);
    std::memcpy(&e.height, v + 8, 4);
    std::memcpy(&configLen, v + 16, 4);
    if (configLen > 0 && configLen <= VX_VIDEO_CONFIG_MAX)
        e.config.assign(v + 20, v + 20 + configLen);
    for (size_t i = 0; i < out->delivered.size(); ++i) {
        EncodedFrame f;
        f.data = out->delivered[i];
        uint32_t marker = 0;
        // A frame no longer than a trailer is left whole: cutting it would leave no picture data,
        // and the subtraction could wrap.
        if (f.data.size() > sizeof(VX_FRAME_TRAILER))
            std::memcpy(&marker, f.data.data() + f.data.size() - sizeof(VX_FRAME_TRAILER), 4);
        if (marker == VX_TRAILER_MARKER)
            f.data.resize(f.data.size() - sizeof(VX_FRAME_TRAILER));
        f.key = out->key[i];
        e.frames.push_back(std::move(f));
    }
}

bool SimulatorCapture::capture(int stream, int frames, CapturedStream* out)
{
    Session s;
    VX_Init();
    VX_SetStatusCallback(onStatus, &s);
    const int login = VX_Login(CORAVEL_DEFAULT_RECORDER_IP, kRecorderPort, "admin",
                               CORAVEL_DEFAULT_PASSWORD, 0);
    bool ok = false;
    if (login > 0) {
        std::unique_lock<std::mutex> lock(s.mutex);
        ok = s.changed.wait_for(lock, kTimeout, [&] { return s.loginStatus != 0; })
            && s.loginStatus == VX_STATUS_LOGIN_OK;
    }
    if (ok) {
        {
            // Set before the stream opens, so that the header and the first frames find their
            // target. The lock ends with the block because onData needs it, perhaps while
            // VX_RealPlayEx still runs.
            std::lock_guard<std::mutex> lock(s.mutex);
            s.out = out;
            s.wanted = frames;
        }
        RealPlayRequest request{554, 1, VX_SELECTOR(stream, 0), &s};
        const std::string url = std::string("vxp://") + CORAVEL_DEFAULT_RECORDER_IP;
        const int live = VX_RealPlayEx(login, url.c_str(), "admin", CORAVEL_DEFAULT_PASSWORD,
                                       onData, &request);
        if (live > 0) {
            std::unique_lock<std::mutex> lock(s.mutex);
            ok = s.changed.wait_for(lock, kTimeout,
                                    [&] { return int(out->delivered.size()) >= frames; })
                && out->header.size() == VX_STREAM_HEADER_SIZE;
        } else {
            ok = false;
        }
        if (live > 0)
            VX_StopRealPlay(live);
        // A callback that comes late finds no target and leaves out alone, which readParts then
        // uses without the lock.
        std::lock_guard<std::mutex> lock(s.mutex);
        s.out = nullptr;
    }
    if (login > 0)
        VX_Logout(login);
    VX_SetStatusCallback(nullptr, nullptr);
    VX_Cleanup();
    if (ok)
        readParts(out);
    return ok;
}
