// The VX_* entry points: each finds the recorder of the current VX_Init and
// hands the call on. Callbacks of a call are held back until it returned.
#include "vexanet.h"
#include "vexanet_sim.h"

#include "CallbackRegistry.h"
#include "LocalDisk.h"
#include "Recorder.h"
#include "WritingFiles.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>

using vexanet::Call;
using vexanet::CallbackRegistry;
using vexanet::Recorder;

// copyEntry hands a journal entry's call number on unconverted, so the two sets of values must
// agree; a change to one of them alone stops the build here.
static_assert(int(Call::Get) == VXSIM_CALL_GET && int(Call::Request) == VXSIM_CALL_REQUEST
                  && int(Call::Set) == VXSIM_CALL_SET
                  && int(Call::FullRecovery) == VXSIM_CALL_FULL_RECOVERY
                  && int(Call::Text) == VXSIM_CALL_TEXT,
              "the journal's calls are the header's");

namespace {

// Where both mutexes are needed, g_initMutex is taken first. This one is held only while the
// pointer is copied or exchanged, never during a call into the recorder.
std::mutex g_mutex; // guards g_recorder
std::shared_ptr<Recorder> g_recorder;
std::mutex g_initMutex; // serialises VX_Init and VX_Cleanup, guards g_kept
// The state a keepState profile left at the last VX_Cleanup.
std::shared_ptr<vexanet::RecorderState> g_kept;

// The copy keeps the recorder alive for the rest of the caller's work, even if VX_Cleanup takes it
// out of g_recorder meanwhile. Null before VX_Init and after VX_Cleanup, so each caller must check
// it.
std::shared_ptr<Recorder> current()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_recorder;
}

// Opens its gate when the API call that made it returns.
class ReturnGate {
public:
    // The flag is shared, so whoever was given the gate can still read it after this object is
    // gone. It goes from false to true once and never back.
    ReturnGate() : gate(std::make_shared<std::atomic<bool>>(false)) {}
    ~ReturnGate() { gate->store(true); }
    vexanet::CallGate gate;
};

// Larger bodies are no request of this program.
const int kMaxBody = 1 << 20;

// The entry's fields, and as much of its body as fits (always terminated).
void copyEntry(const vexanet::JournalEntry& e, VXSIM_REQUEST* out, char* body, int bodySize)
{
    // Either target may be null. bodyLength is the full length, not the copied one: a body of 10
    // bytes into a buffer of 8 gives 7 bytes and a terminator, with bodyLength 10, which tells the
    // caller that it was cut.
    if (out) {
        out->seq = e.seq;
        out->loginHandle = e.loginHandle;
        out->call = e.call;
        out->code = e.code;
        out->result = e.result;
        out->timeUs = e.timeUs;
        out->hasBody = e.hasBody ? 1 : 0;
        out->bodyLength = int(e.body.size());
    }
    if (body && bodySize > 0) {
        const size_t n = std::min(e.body.size(), size_t(bodySize - 1));
        std::memcpy(body, e.body.data(), n);
        body[n] = '\0';
    }
}

} // namespace

extern "C" {

int VX_Init(void)
{
    std::lock_guard<std::mutex> init(g_initMutex);
    // A second VX_Init without a VX_Cleanup between succeeds and leaves the running recorder as it
    // is; the profile is not read again.
    if (current())
        return 0;
    std::vector<std::string> warnings;
    std::string text;
    vexanet::SimProfile profile = vexanet::SimProfile::load(&warnings, &text);
    std::shared_ptr<vexanet::RecorderState> state;
    // The old state is taken up again only if the profile just loaded asks for it and its text
    // equals the one the state was made from. An edited profile therefore starts afresh.
    if (profile.keepState && g_kept && g_kept->profileText == text)
        state = g_kept;
    else
        state = std::make_shared<vexanet::RecorderState>(std::move(profile), text);
    // The same object the recorder works on, not a copy, so what the recorder changes in it is
    // still there at the next VX_Init. A profile without keepState drops whatever was kept.
    g_kept = state->profile.keepState ? state : nullptr;
    // Built before g_mutex is taken, so that other entry points are not held up; until the pointer
    // is set they find no recorder.
    auto recorder = std::make_shared<Recorder>(state, warnings);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_recorder = recorder;
    return 0;
}

int VX_Cleanup(void)
{
    // A callback cannot wait for its own thread to end.
    if (CallbackRegistry::onLibraryThread())
        return -1;
    // Held to the end, so a VX_Init on another thread waits until the old recorder has been shut
    // down.
    std::lock_guard<std::mutex> init(g_initMutex);
    std::shared_ptr<Recorder> recorder;
    {
        // Taken out under the lock but shut down after it is released: an entry point called
        // during the shutdown finds null at once instead of waiting for g_mutex.
        std::lock_guard<std::mutex> lock(g_mutex);
        recorder.swap(g_recorder);
    }
    if (recorder)
        recorder->shutdown();
    // Gives up this reference; a call still running on another thread may hold the last one.
    recorder.reset();
    // Done after the shutdown, so that callbacks are not unregistered while the recorder is still
    // ending. It is done without a recorder too.
    CallbackRegistry::instance().clearDeviceCallbacks();
    return 0;
}

// The callback setters write to the registry and not to a recorder, so they can be called before
// VX_Init.
int VX_SetLogCallback(VX_LogCallback cb, int level)
{
    CallbackRegistry::instance().setLog(cb, level);
    return 0;
}

// Unlike the callback setters this needs a recorder, so it fails before VX_Init.
int VX_SetStartupOption(int option)
{
    // Bit 0: report channel state changes after a login as status 51 again.
    auto r = current();
    if (!r)
        return -1;
    r->setStartupOption(option);
    return 0;
}

int VX_SetStatusCallback(VX_StatusCallback cb, void* user)
{
    CallbackRegistry::instance().setStatus(cb, user);
    return 0;
}

int VX_SetAuxResponseCallback(VX_AuxResponseCallback cb, void* user)
{
    CallbackRegistry::instance().setReply(cb, user);
    return 0;
}

int VX_SetReplayDataCallback(VX_DataCallback cb, void* user)
{
    CallbackRegistry::instance().setReplay(cb, user);
    return 0;
}

// Without a recorder this answers 0, where most entry points answer -1.
int VX_Login(const char* address, int port, const char* user, const char* password, int)
{
    auto r = current();
    if (!r)
        return 0;
    // Declared after r, so destroyed before it: the result is worked out, the gate opens, and only
    // then does this call let go of the recorder. The other gated calls keep the same order.
    ReturnGate g;
    return r->login(address, port, user, password, g.gate);
}

int VX_Logout(int loginHandle)
{
    auto r = current();
    return r ? r->logout(loginHandle) : -1;
}

int VX_GetConfig(int loginHandle, int command, int, const char* param, int, int* result)
{
    auto r = current();
    if (!r)
        return -1;
    // Cleared so that the caller does not read an unset value; nothing else is stored in it here.
    if (result)
        *result = 0;
    ReturnGate g;
    // The length passed by the caller is ignored: param is measured up to its terminator, or to
    // kMaxBody if none comes sooner. A null param stays null with length 0, whereas VX_Request
    // turns a null body into an empty text.
    return r->command(Call::Get, loginHandle, command, param, param ? strnlen(param, kMaxBody) : 0,
                      g.gate);
}

int VX_Request(int loginHandle, int command, int, const char* body)
{
    auto r = current();
    if (!r)
        return -1;
    ReturnGate g;
    return r->command(Call::Request, loginHandle, command, body ? body : "",
                      body ? strnlen(body, kMaxBody) : 0, g.gate);
}

int VX_SetConfig(int loginHandle, int command, int, const char* xml, int len)
{
    auto r = current();
    // A len above kMaxBody is refused, not cut as the texts of VX_GetConfig and VX_Request are.
    if (!r || !xml || len < 0 || len > kMaxBody)
        return -1;
    ReturnGate g;
    // The body ends at the first zero byte or at len, whichever comes first: len 10 over a text of
    // 6 characters sends 6. So xml needs no terminator if len is right.
    return r->command(Call::Set, loginHandle, command, xml, strnlen(xml, size_t(len)), g.gate);
}

int VX_FullRecovery(int loginHandle)
{
    auto r = current();
    if (!r)
        return -1;
    ReturnGate g;
    return r->fullRecovery(loginHandle, g.gate);
}

int VX_TextCommand(int loginHandle, const char* text)
{
    auto r = current();
    if (!r)
        return -1;
    ReturnGate g;
    return r->textCommand(loginHandle, text, g.gate);
}

int VX_RealPlayEx(int loginHandle, const char*, const char*, const char*, VX_DataCallback cb,
                  RealPlayRequest* request)
{
    // The address, user and password are those of the login already.
    auto r = current();
    if (!r)
        return 0;
    ReturnGate g;
    return r->realPlay(loginHandle, cb, request, g.gate);
}

int VX_RealPlay(int loginHandle, VX_DataCallback cb, RealPlayRequest* request)
{
    // The three nulls are harmless, since VX_RealPlayEx ignores those arguments.
    return VX_RealPlayEx(loginHandle, nullptr, nullptr, nullptr, cb, request);
}

int VX_StopRealPlay(int realHandle)
{
    auto r = current();
    return r ? r->stopRealPlay(realHandle) : -1;
}

int VX_ForceKeyFrame(int loginHandle, int stream, int channelIndex, int)
{
    auto r = current();
    return r ? r->forceKeyFrame(loginHandle, stream, channelIndex) : -1;
}

int VX_StartSaveRealData(int realHandle, const char* folder, int maxSeconds, int maxMegabytes)
{
    auto r = current();
    return r ? r->startSaving(realHandle, folder, maxSeconds, maxMegabytes) : -1;
}

int VX_StopSaveRealData(int realHandle)
{
    auto r = current();
    return r ? r->stopSaving(realHandle) : -1;
}

int VX_QueryRecordMonth(int loginHandle, int channelNo, const char* yyyyMM)
{
    auto r = current();
    if (!r)
        return -1;
    ReturnGate g;
    return r->queryRecordMonth(loginHandle, channelNo, yyyyMM, g.gate);
}

int VX_QueryRecordDay(int loginHandle, int channelNo, const char* yyyyMMdd)
{
    auto r = current();
    if (!r)
        return -1;
    ReturnGate g;
    return r->queryRecordDay(loginHandle, channelNo, yyyyMMdd, g.gate);
}

int VX_PlayBackByTime(int loginHandle, int channelNo, const char* startTime, int recordTypeMask)
{
    auto r = current();
    if (!r)
        return -1;
    ReturnGate g;
    return r->playBackByTime(loginHandle, channelNo, startTime, recordTypeMask, g.gate);
}

int VX_PlayBackControlEx(int loginHandle, int channelNo, int command, int value, intptr_t value2)
{
    auto r = current();
    return r ? r->playBackControl(loginHandle, channelNo, command, value, value2) : -1;
}

int VX_DownloadByTime(int loginHandle, int channelNo, const char* start, const char* end,
                      const char* filePath)
{
    auto r = current();
    if (!r)
        return -1;
    ReturnGate g;
    return r->downloadByTime(loginHandle, channelNo, start, end, filePath, g.gate);
}

int VX_StopDownload(int loginHandle, int channelNo)
{
    auto r = current();
    return r ? r->stopDownload(loginHandle, channelNo) : -1;
}

int VX_GetWritingFileCount(void)
{
    // The files being written are counted for the whole process, not per recorder, so this and the
    // two calls below need no VX_Init.
    return vexanet::WritingFiles::instance().count();
}

int VX_FinishWritingFiles(int timeoutMs, VX_FileCallback cut, void* user)
{
    // The deadline is fixed once, before the work starts; a negative timeout counts as 0, a
    // deadline of now.
    const auto until = vexanet::WritingFiles::Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    // cut may be null; the files are then finished without a report. The path it gets points into
    // a string lent for the callback, so a receiver that needs it longer must copy it.
    return vexanet::WritingFiles::instance().finish(until, [cut, user](const std::string& path, bool removed) {
        if (cut)
            cut(path.c_str(), removed ? 1 : 0, user);
    });
}

void VX_CutWritingFiles(void)
{
    vexanet::WritingFiles::instance().cutAtOnce();
}

// Recordings are replayed by time only (the program replays recorder
// channels); there are no local record files and no cloud yet.
int VX_PlayBackByName(int, const char*) { return -1; }
int VX_PlayBackControl(int, int, int) { return -1; }
int VX_GetRecordTimeFromFile(const char*) { return -1; }
int VX_CloudLogin(const char*, const char*, const char*, int, const char*, const char*) { return -1; }
int VX_CloudLogout(void) { return -1; }
int VX_CloudRealPlay(const char*, int, int) { return -1; }
int VX_CloudStopRealPlay(const char*) { return -1; }

int vxsim_ptz_position(int channel, VXSIM_PTZ_POSITION* out)
{
    auto r = current();
    vexanet::PtzPosition at;
    // Channels count from 1 here and from 0 in the recorder: channel 1 asks for index 0. On
    // failure out is left untouched.
    if (!r || !out || !r->ptzPosition(channel - 1, &at))
        return -1;
    out->pan = at.pan;
    out->tilt = at.tilt;
    out->zoom = at.zoom;
    out->focus = at.focus;
    out->iris = at.iris;
    return 0;
}

long long vxsim_journal_count(void)
{
    auto r = current();
    // No recorder looks the same as an empty journal here, unlike vxsim_login_count, which answers
    // -1.
    return r ? r->journal().count() : 0;
}

int vxsim_journal_entry(long long seq, VXSIM_REQUEST* out, char* body, int bodySize)
{
    auto r = current();
    vexanet::JournalEntry e;
    if (!r || !r->journal().entry(seq, &e))
        return -1;
    copyEntry(e, out, body, bodySize);
    return 0;
}

int vxsim_last_request_body(int code, char* body, int bodySize)
{
    auto r = current();
    vexanet::JournalEntry e;
    if (!r || !r->journal().last(code, &e))
        return -1;
    copyEntry(e, nullptr, body, bodySize);
    // The full length, even when the copy was cut: 300 bytes into a buffer of 100 copy 99 and
    // return 300. A null body asks for the length alone.
    return int(e.body.size());
}

int vxsim_replay_state(int loginHandle, VXSIM_REPLAY_STATE* out)
{
    auto r = current();
    vexanet::ReplaySession::State s;
    if (!r || !out || !r->replayState(loginHandle, &s))
        return -1;
    // Cuts to the field's size and always terminates: a field of 16 takes at most 15 characters.
    auto copy = [](char* to, size_t size, const std::string& from) {
        const size_t n = std::min(size - 1, from.size());
        std::memcpy(to, from.data(), n);
        to[n] = 0;
    };
    out->channel = s.channel;
    copy(out->start, sizeof(out->start), s.startText);
    copy(out->day, sizeof(out->day), s.day);
    out->mask = s.mask;
    out->speed = s.speed;
    out->paused = s.paused ? 1 : 0;
    out->lastControl = s.lastControl;
    out->lastValue = s.lastValue;
    copy(out->lastSeek, sizeof(out->lastSeek), s.lastSeek);
    out->positionMs = s.positionMs;
    out->frames = s.frames;
    out->running = s.running ? 1 : 0;
    out->stalled = s.stalled ? 1 : 0;
    return 0;
}

int vxsim_last_record_query(VXSIM_RECORD_QUERY* out)
{
    auto r = current();
    if (!r || !out)
        return -1;
    const vexanet::RecordQueryNote q = r->lastRecordQuery();
    out->kind = q.kind;
    out->loginHandle = q.loginHandle;
    out->channel = q.channel;
    const size_t n = std::min(sizeof(out->text) - 1, q.text.size());
    std::memcpy(out->text, q.text.data(), n);
    out->text[n] = 0;
    return 0;
}

int vxsim_login_count(void)
{
    auto r = current();
    return r ? r->loginCount() : -1;
}

void vxsim_hold_disk(int held)
{
    // Acts on the one LocalDisk of the process, so it also works before VX_Init.
    vexanet::LocalDisk::instance().hold(held != 0);
}

int vxsim_recorder_phase(VXSIM_RECORDER_PHASE* out)
{
    auto r = current();
    if (!r || !out)
        return -1;
    // Read once, so that the counts and times filled in below come from the same answer.
    const vexanet::RecorderAbsence::Counts c = r->phase();
    auto us = [](int times, vexanet::RecorderAbsence::Clock::time_point at) {
        using namespace std::chrono;
        // Microseconds since the epoch of RecorderAbsence's own clock, or -1 while the event has
        // not happened. After one restart and no return yet, lastAwayUs holds a time and
        // lastReturnUs is -1.
        return times > 0 ? (long long)duration_cast<microseconds>(at.time_since_epoch()).count() : -1LL;
    };
    out->away = c.away ? 1 : 0;
    out->restarts = c.restarts;
    out->returns = c.returns;
    out->lastAwayUs = us(c.restarts, c.lastAway);
    out->lastReturnUs = us(c.returns, c.lastReturn);
    return 0;
}

} // extern "C"
