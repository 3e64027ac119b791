/*
 * Carries out the calls of a program against a simulated recorder: logins, commands, live streams
 * and the saving of them. A call finds its login and changes the model under m_mutex, then
 * releases the lock and posts replies, statuses and log lines to the dispatcher, which runs them
 * after their delays. The posted tasks look the login up again, or test its shared flag, so that a
 * login gone meanwhile hears nothing. The program's callbacks are called without m_mutex held,
 * since it is not recursive and they may call back in here. Live streams are kept by handle in
 * m_streams and are started and stopped outside the lock.
 */
#include "Recorder.h"

#include "CallbackRegistry.h"
#include "DownloadSession.h"
#include "LiveStream.h"
#include "LocalDisk.h"
#include "ReplayTable.h"
#include "ReplyFaults.h"
#include "domains/Accounts.h"
#include "domains/Channels.h"
#include "domains/Network.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace vexanet {

namespace {

// Never reused within the process, across VX_Init and VX_Cleanup.
std::atomic<int> s_nextLive{1};
// The login handle of the stray-reply fault: one that is never given out.
const int kStrayHandle = INT_MAX - 15;

} // namespace

// m_profile, m_mutex and m_model are initialised from m_state, so m_state has to be declared
// before them. The mutex is the one in the shared state, not one of the recorder's own.
Recorder::Recorder(std::shared_ptr<RecorderState> state, const std::vector<std::string>& warnings)
    : m_state(std::move(state)), m_profile(m_state->profile), m_mutex(m_state->mutex),
      m_model(m_state->model), m_dispatcher(std::make_shared<Dispatcher>()),
      m_replays(std::make_unique<ReplayTable>(m_profile.recordings.maxReplays))
{
    // One disk for every file, those still written since an earlier start too.
    LocalDisk::instance().setRate(m_profile.faults.writeBytesPerSecond);
    // Also on stderr: the program's own log callback may drop every line.
    for (const std::string& w : warnings) {
        std::fprintf(stderr, "vexanet: profile: %s\n", w.c_str());
        log(1, "profile: " + w);
    }
    // The tasks hold a bare this and lock m_mutex themselves, so they must not run once the
    // recorder is gone.
    for (const SimScheduleEntry& e : m_profile.schedule) {
        m_dispatcher->post(e.atMs, [this, e] {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // The schedule counts channels from 1, the model from 0.
                m_model.channels().setCameraUp(e.channel - 1, e.online);
            }
            log(2, "channel " + std::to_string(e.channel) + (e.online ? " online" : " offline"));
            broadcastStates();
        });
    }
    if (m_profile.faults.restarts)
        scheduleRestart(std::chrono::steady_clock::now()
                        + std::chrono::milliseconds(m_profile.faults.restart.afterMs));
}

Recorder::~Recorder()
{
    shutdown();
}

// The dispatcher is stopped first, then the streams, replays and downloads. The streams are
// swapped out of the map under the lock and stopped without it, so nobody waits for m_mutex
// meanwhile, and a second call finds no streams left to stop.
void Recorder::shutdown()
{
    m_dispatcher->stop();
    std::map<int, std::shared_ptr<LiveStream>> streams;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        streams.swap(m_streams);
        for (auto& s : m_sessions) {
            // These flags are shared with streams and late statuses, which can outlive the
            // session: alive goes to the stream's setup, known is tested before a late status is
            // told.
            s.second.alive->store(false);
            s.second.known->store(false);
        }
    }
    for (auto& s : streams)
        s.second->stop();
    m_replays->stopAll();
    stopDownloads(0);
}

void Recorder::log(int level, const std::string& text)
{
    // The text is captured by value and this is not captured, so the task depends on neither the
    // caller's string nor the recorder.
    m_dispatcher->post(0, [level, text] { CallbackRegistry::instance().log(level, text.c_str()); });
}

void Recorder::setStartupOption(int option)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_startupOption = option;
}

// Call it with m_mutex held, and use the pointer only while it stays held: it points into
// m_sessions. Null for an unknown handle and also for a login that exists but is not online.
Recorder::Session* Recorder::onlineSession(int loginHandle)
{
    auto it = m_sessions.find(loginHandle);
    if (it == m_sessions.end() || it->second.state != LoginState::Online)
        return nullptr;
    return &it->second;
}

bool Recorder::mayUse(const Session& s, int right) const
{
    return right == kNoRight || m_model.accounts().hasRemoteRight(s.user, right);
}

void Recorder::postStatus(int delayMs, int loginHandle, int status, const char* text,
                          const CallGate& gate)
{
    // Keeps a null text apart from an empty one through the copy; the copy is needed because the
    // caller's buffer may be gone when the delay is over.
    const bool hasText = text != nullptr;
    std::string copy = hasText ? text : "";
    m_dispatcher->post(
        delayMs,
        [this, loginHandle, status, hasText, copy] {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Nothing more about a login once it was logged out.
                if (!m_sessions.count(loginHandle))
                    return;
            }
            CallbackRegistry::instance().status(loginHandle, status, hasText ? copy.c_str() : nullptr);
        },
        gate);
}

// Gives a function that may be called after the recorder is gone: it holds the dispatcher weakly
// and tests the shared known flag instead of reaching for m_sessions. The flag is read when the
// status is delivered, not when it is posted, so a login forgotten in between is not told.
std::function<void(int, const std::string&)> Recorder::lateStatus(int loginHandle, const Session& s) const
{
    std::weak_ptr<Dispatcher> events = m_dispatcher;
    std::shared_ptr<std::atomic<bool>> known = s.known;
    return [events, known, loginHandle](int status, const std::string& text) {
        if (auto d = events.lock())
            d->post(0, [known, loginHandle, status, text] {
                if (known->load())
                    CallbackRegistry::instance().status(loginHandle, status, text.c_str());
            });
    };
}

void Recorder::postChannelStatuses(int delayMs, int loginHandle, const CallGate& gate)
{
    m_dispatcher->post(
        delayMs,
        [this, loginHandle] {
            std::string count, states;
            {
                // Read at delivery, so the program gets the states as they are after the delay.
                // Count and states are taken under one lock and therefore belong together.
                std::lock_guard<std::mutex> lock(m_mutex);
                if (!onlineSession(loginHandle))
                    return;
                count = std::to_string(m_model.channels().count());
                states = m_model.channels().states();
            }
            CallbackRegistry::instance().status(loginHandle, VX_STATUS_CHANNEL_COUNT, count.c_str());
            CallbackRegistry::instance().status(loginHandle, VX_STATUS_CHANNEL_STATES, states.c_str());
        },
        gate);
}

// Takes m_mutex itself, so callers must have released it. Logins that are online now all get the
// same snapshot of the states.
void Recorder::broadcastStates()
{
    std::vector<int> handles;
    std::string states;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the lowest bit counts here: options 1 and 3 turn the broadcast on, 0 and 2 leave it
        // off.
        if (!(m_startupOption & 1))
            return;
        states = m_model.channels().states();
        for (const auto& s : m_sessions)
            if (s.second.state == LoginState::Online)
                handles.push_back(s.first);
    }
    for (int h : handles)
        postStatus(0, h, VX_STATUS_CHANNEL_STATES, states.c_str());
}

// Posts each reply with its own delay and applies the profile's reply faults by code. Call it
// without m_mutex.
void Recorder::postReplies(int loginHandle, std::vector<Reply> replies, const CallGate& gate)
{
    const SimFaults& f = m_profile.faults;
    for (Reply& r : replies) {
        // Only the answer is lost: the command has been carried out by now.
        if (f.lostReplies.contains(r.code))
            continue;
        // The three parts add up: a reply delay of 50, a slow reply of 200 and 30 later make 280
        // ms.
        const int delay = m_profile.delays.replyFor(r.code) + f.slowReplyMs + r.laterMs;
        if (f.malformed.contains(r.code))
            r.body = malformedBody(r.body);
        // Comes after the malformed step, so a code in both lists gets its malformed body
        // enlarged.
        if (f.oversized.contains(r.code))
            r.body = oversizedBody(r.body);
        const int type = VX_REPLY_TYPE(r.code, r.result);
        const bool stray = f.stray.contains(r.code);
        m_dispatcher->post(
            delay,
            [this, loginHandle, type, body = std::move(r.body), stray,
             wanted = std::move(r.stillWanted)] {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    // wanted() runs with m_mutex held, so it must not lock it again.
                    if (!m_sessions.count(loginHandle) || (wanted && !wanted()))
                        return;
                }
                CallbackRegistry::instance().reply(loginHandle, type, body.c_str());
                if (stray)
                    CallbackRegistry::instance().reply(kStrayHandle, type, body.c_str());
            },
            gate);
    }
}

// Call it with m_mutex held, as it walks m_sessions. The online users include the caller's own.
Request Recorder::requestOf(Call call, int loginHandle, const Session& s, int code) const
{
    Request r;
    r.loginHandle = loginHandle;
    r.call = call;
    r.code = code;
    r.user = s.user;
    for (const auto& other : m_sessions)
        if (other.second.state == LoginState::Online)
            r.onlineUsers.insert(other.second.user);
    return r;
}

// Runs one command on the model and returns its result, or -1 when the login is not online or the
// code is outside 1 to 0xFFFFFF. A refused command is journalled too.
int Recorder::command(Call call, int loginHandle, int code, const char* body, size_t len,
                      const CallGate& gate)
{
    std::vector<Reply> replies;
    int result = -1;
    bool statesChanged = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Session* s = onlineSession(loginHandle);
        if (s && code > 0 && code <= 0xFFFFFF) {
            Request r = requestOf(call, loginHandle, *s, code);
            if (body)
                r.body.assign(body, len);
            // Taken before the command runs, under the same lock, so that a difference afterwards
            // comes from this command and not from another thread's.
            const std::string before = m_model.channels().states();
            const int revision = m_model.channels().revision();
            result = m_model.handle(r, &replies);
            // Every change of the channels is reported, also one that
            // leaves each channel's state as it was.
            statesChanged = m_model.channels().states() != before
                || m_model.channels().revision() != revision;
        }
    }
    m_journal.record(loginHandle, static_cast<int>(call), code, body, len, result);
    // Outside the lock: the replies' tasks and broadcastStates() lock m_mutex themselves. The
    // replies are posted before the new states.
    postReplies(loginHandle, std::move(replies), gate);
    if (statesChanged)
        broadcastStates();
    return result;
}

int Recorder::fullRecovery(int loginHandle, const CallGate& gate)
{
    int result = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (Session* s = onlineSession(loginHandle))
            result = m_model.fullRecovery(requestOf(Call::FullRecovery, loginHandle, *s, 0));
    }
    m_journal.record(loginHandle, static_cast<int>(Call::FullRecovery), 0, nullptr, 0, result);
    // The recorder restarts with its factory settings: every login ends,
    // and reconnects once it is back.
    if (result >= 0)
        goAway(m_profile.delays.fullRecoveryDownMs, VX_STATUS_LOGIN_ENDED, "ended by the full recovery",
               m_profile.delays.reply, gate);
    return result;
}

int Recorder::textCommand(int loginHandle, const char* text, const CallGate& gate)
{
    if (!text)
        return -1;
    // Reads at most 4096 bytes, so a text without a terminator is cut there.
    std::string command(text, strnlen(text, 4096));
    std::string answer;
    int result = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Session* s = onlineSession(loginHandle);
        if (!s) {
            result = -1;
        } else if (!mayUse(*s, kRightPtz)) {
            result = VX_RESULT_NO_RIGHT;
        } else {
            // Stays 0 when the text names no channel.
            int channelIndex = 0;
            const char* open = "<channelid>";
            size_t at = command.find(open);
            if (at != std::string::npos) {
                long n = std::strtol(command.c_str() + at + std::strlen(open), nullptr, 10);
                // "<channelid>3" gives 3, "<channelid>-2" gives -1, and a tag without digits gives
                // 0, as strtol does.
                channelIndex = n < 0 || n > INT_MAX ? -1 : static_cast<int>(n);
            }
            result = m_model.channels().ptzCommand(channelIndex, command, &answer);
        }
    }
    m_journal.record(loginHandle, static_cast<int>(Call::Text), 0, command.data(), command.size(),
                     result);
    if (!answer.empty())
        postStatus(m_profile.delays.reply, loginHandle, VX_STATUS_PTZ_ANSWER, answer.c_str(), gate);
    return result;
}

// Needs no login. On false, *out is left as it was.
bool Recorder::ptzPosition(int channelIndex, PtzPosition* out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (channelIndex < 0 || channelIndex >= m_model.channels().count())
        return false;
    *out = m_model.channels().channel(channelIndex).ptz.position();
    return true;
}

// Returns the handle of the new stream, or 0 when it is refused; handles start at 1, so 0 cannot
// be mistaken for one.
int Recorder::realPlay(int loginHandle, VX_DataCallback cb, const RealPlayRequest* request,
                       const CallGate& gate)
{
    if (!cb || !request)
        return 0;
    std::shared_ptr<LiveStream> stream;
    int refused = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Session* s = onlineSession(loginHandle);
        if (!s || !mayUse(*s, kRightPreview))
            return 0;
        int selector = request->channelSelector;
        int streamNo, channelIndex;
        // With the flag, the low byte is the channel index and the next byte the stream: 0x0102
        // beside the flag is stream 1 of index 2, which is channel 3 in logs and streams.
        if (selector & VX_SELECT_NVR_CHANNEL) {
            streamNo = (selector >> 8) & 0xFF;
            channelIndex = selector & 0xFF;
        } else {
            streamNo = selector; // a plain device has one channel
            channelIndex = 0;
        }
        if ((streamNo != 0 && streamNo != 1) || channelIndex >= m_model.channels().count())
            return 0;
        ChannelState& ch = m_model.channels().channel(channelIndex);
        if (!ch.online->load())
            return 0;
        if (refusesStart(ch, channelIndex + 1)) {
            refused = channelIndex + 1;
        } else {
            stream = makeStream(loginHandle, *s, ch, channelIndex, streamNo, cb, request->user, gate);
            // Entered before it is started, so shutdown() and forceKeyFrame() can reach it from
            // here on.
            m_streams[stream->handle()] = stream;
        }
    }
    if (!stream) {
        log(2, "live start of channel " + std::to_string(refused) + " refused (profile fault)");
        return 0;
    }
    stream->start();
    log(2, "live " + std::to_string(stream->handle()) + ": channel " + std::to_string(stream->channel())
               + (stream->stream() ? " sub" : " main") + " stream");
    return stream->handle();
}

// Refuses the first refuseLiveStarts starts of a channel that has stream faults: with 2, the first
// two fail and the third goes through. It changes the channel's count, so m_mutex must be held.
bool Recorder::refusesStart(ChannelState& ch, int channel)
{
    const SimFaults& f = m_profile.faults;
    if (ch.refusedStarts >= f.refuseLiveStarts || !f.streamFaultsOn(channel))
        return false;
    ++ch.refusedStarts;
    return true;
}

// Gathers what the stream needs so that it can work without the recorder: flags shared with the
// channel and the login, and callbacks that hold the dispatcher only weakly. Call it with m_mutex
// held, since s and ch belong to the guarded state.
std::shared_ptr<LiveStream> Recorder::makeStream(int loginHandle, const Session& s,
                                                 const ChannelState& ch, int channelIndex,
                                                 int streamNo, VX_DataCallback cb, void* user,
                                                 const CallGate& gate)
{
    LiveStream::Setup setup;
    setup.handle = s_nextLive.fetch_add(1);
    setup.loginHandle = loginHandle;
    setup.channel = channelIndex + 1;
    setup.stream = streamNo;
    setup.audio = ch.audio;
    setup.callback = cb;
    setup.user = user;
    // A channel without stream faults still gets the profile's other faults.
    setup.faults = m_profile.faults.streamFaultsOn(setup.channel)
                       ? m_profile.faults
                       : m_profile.faults.withoutStreamFaults();
    setup.startDelayMs = m_profile.delays.streamStart;
    setup.pictures = m_profile.pictures;
    setup.channelOnline = ch.online;
    setup.loginAlive = s.alive;
    setup.gate = gate;
    std::weak_ptr<Dispatcher> events = m_dispatcher;
    setup.log = [events](int level, const std::string& text) {
        if (auto d = events.lock())
            d->post(0, [level, text] { CallbackRegistry::instance().log(level, text.c_str()); });
    };
    auto tell = lateStatus(loginHandle, s);
    const std::string handle = std::to_string(setup.handle);
    setup.saveFailed = [tell, handle] { tell(VX_STATUS_SAVE_FAILED, handle); };
    // The status text is the handle, a space and the result, such as "12 0".
    setup.saveEnded = [tell, handle](int result) { tell(VX_STATUS_SAVE_ENDED, handle + " " + std::to_string(result)); };
    return std::make_shared<LiveStream>(std::move(setup));
}

int Recorder::stopRealPlay(int realHandle)
{
    std::shared_ptr<LiveStream> stream;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_streams.find(realHandle);
        if (it == m_streams.end())
            return -1;
        stream = it->second;
        // Erased under the lock, so of two calls for one handle only one stops the stream and the
        // other gets -1.
        m_streams.erase(it);
    }
    stream->stop();
    return 0;
}

// Returns 0 also when nobody watches that stream. The index counts from 0, the stream's channel()
// from 1.
int Recorder::forceKeyFrame(int loginHandle, int stream, int channelIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!onlineSession(loginHandle) || (stream != 0 && stream != 1) || channelIndex < 0
        || channelIndex >= m_model.channels().count())
        return -1;
    // The camera's encoder serves every viewer of that stream.
    for (auto& s : m_streams)
        if (s.second->channel() == channelIndex + 1 && s.second->stream() == stream)
            s.second->forceKeyFrame();
    return 0;
}

// The shared pointer keeps the stream alive for the caller even if stopRealPlay() removes it from
// the map meanwhile.
std::shared_ptr<LiveStream> Recorder::findStream(int realHandle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_streams.find(realHandle);
    return it == m_streams.end() ? nullptr : it->second;
}

int Recorder::startSaving(int realHandle, const char* folder, int maxSeconds, int maxMegabytes)
{
    std::shared_ptr<LiveStream> stream = findStream(realHandle);
    if (!folder || !stream)
        return -1;
    // Runs without m_mutex, so work on the folder does not hold up other calls.
    return stream->startSaving(std::string(folder, strnlen(folder, 4096)), maxSeconds, maxMegabytes);
}

// Leaves the stream in m_streams, so its handle stays valid. -1 for an unknown handle, else the
// stream's own result.
int Recorder::stopSaving(int realHandle)
{
    std::shared_ptr<LiveStream> stream = findStream(realHandle);
    return stream ? stream->stopSaving() : -1;
}

} // namespace vexanet
