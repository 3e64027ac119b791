// The recorder's record searches by month and day and its replays: the
// VX_QueryRecord*, VX_PlayBack* calls. The answers come from the
// Recordings domain, the replays run in ReplayTable. (The file list, 1021,
// is a command code of the table.)
#include "Recorder.h"

#include "CallbackRegistry.h"
#include "ReplayTable.h"
#include "domains/Accounts.h"
#include "domains/Channels.h"
#include "domains/RecordSearch.h"
#include "domains/Recordings.h"

#include <cstring>

namespace vexanet {

namespace {

const int kMonthMap = 3016;
const int kTimeTextMax = 32;

} // namespace

// Gives the result code itself, 0 when the login's user may play back, so callers put it into the
// reply unchanged. Both queries and the replay opening call it while they hold m_mutex.
int Recorder::recordRight(const Session& s) const
{
    return m_model.accounts().hasRemoteRight(s.user, kRightPlayback) ? 0 : VX_RESULT_NO_RIGHT;
}

// A replay's own thread asks this through Setup::loginPhase, so it takes m_mutex itself and must
// not be called with that lock held. A handle no longer in m_sessions counts as ended, the same as
// a session marked Ended.
ReplaySession::LoginPhase Recorder::loginPhase(int loginHandle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sessions.find(loginHandle);
    if (it == m_sessions.end())
        return ReplaySession::LoginPhase::Ended;
    switch (it->second.state) {
    case LoginState::Connecting:
        return ReplaySession::LoginPhase::Connecting;
    case LoginState::Online:
        return ReplaySession::LoginPhase::Online;
    case LoginState::Away:
        return ReplaySession::LoginPhase::Away;
    case LoginState::Ended:
        break;
    }
    return ReplaySession::LoginPhase::Ended;
}

// Returns a copy made under the lock, so the next query can overwrite m_lastQuery while the caller
// still reads its own.
RecordQueryNote Recorder::lastRecordQuery()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastQuery;
}

// Bad input or a login that is not online gives -1, with no reply and no note of the query. Past
// those checks a reply is posted in either case: a missing right is noted too and goes out as the
// result with an empty body.
int Recorder::queryRecordMonth(int loginHandle, int channelNo, const char* yyyyMM, const CallGate& gate)
{
    Reply reply{kMonthMap, 0, std::string()};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const Session* s = onlineSession(loginHandle);
        const Recordings& recordings = m_model.recordings();
        int year, month;
        if (!s || channelNo < 1 || channelNo > recordings.channelCount()
            || !RecordSearch::parseMonth(yyyyMM, &year, &month))
            return -1;
        m_lastQuery = RecordQueryNote{1, loginHandle, channelNo, yyyyMM};
        reply.result = recordRight(*s);
        // Callers count channels from 1 and the recordings from 0, so channel 1 asks for index 0.
        if (reply.result == 0)
            reply.body = recordings.monthMap(channelNo - 1, year, month);
    }
    const int result = reply.result;
    postReplies(loginHandle, {reply}, gate);
    return result;
}

int Recorder::queryRecordDay(int loginHandle, int channelNo, const char* yyyyMMdd, const CallGate& gate)
{
    Reply reply{0, 0, std::string()};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const Session* s = onlineSession(loginHandle);
        const Recordings& recordings = m_model.recordings();
        QDate day;
        if (!s || channelNo < 1 || channelNo > recordings.channelCount() || !RecordSearch::parseDay(yyyyMMdd, &day))
            return -1;
        m_lastQuery = RecordQueryNote{2, loginHandle, channelNo, yyyyMMdd};
        // The reply code depends on the profile, so it is read here and not fixed as for the
        // month. It is set before the right is checked, so a refusal arrives under the same code
        // as an answer would.
        reply.code = recordings.dayReply();
        reply.result = recordRight(*s);
        if (reply.result == 0)
            reply.body = recordings.dayAnswer(channelNo - 1, day);
    }
    const int result = reply.result;
    postReplies(loginHandle, {reply}, gate);
    return result;
}

int Recorder::playBackByTime(int loginHandle, int channelNo, const char* start, int mask,
                             const CallGate& gate)
{
    ReplaySession::Setup setup;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_sessions.find(loginHandle);
        const Recordings& recordings = m_model.recordings();
        // Taken while the login connects: the replay starts once it is online.
        if (it == m_sessions.end() || !takesRecordings(it->second) || channelNo < 1
            || channelNo > recordings.channelCount()
            || !RecordSearch::parseTime(start, &setup.day, &setup.startMs))
            return -1;
        // A missing right is answered as an opening reply with that result, and no replay is
        // created. The -1 above posts nothing.
        if (const int right = recordRight(it->second); right != 0) {
            postReplies(loginHandle, {Reply{VX_REPLY_REPLAY_OPENED, right, std::string()}}, gate);
            return right;
        }
        const Channels& channels = m_model.channels();
        setup.loginHandle = loginHandle;
        setup.channel = channelNo;
        setup.stream = m_profile.recordings.stream;
        setup.pictures = m_profile.pictures;
        // The recordings may cover more channels than the channel list holds, so the number is
        // checked before it is used as an index. A channel beyond the list replays without sound.
        setup.audio = channelNo <= channels.count() && channels.channel(channelNo - 1).audio;
        setup.startText = start;
        setup.mask = mask;
        // The stream faults apply to chosen channels; a replay on another channel keeps the rest
        // of the profile's faults.
        setup.faults = m_profile.faults.streamFaultsOn(channelNo) ? m_profile.faults
                                                                  : m_profile.faults.withoutStreamFaults();
        setup.schedule = recordings.schedule();
    }
    // The replay's thread calls this later, and it holds a plain pointer to the recorder, so the
    // recorder must outlive its replays. The same goes for setup.reply below.
    setup.loginPhase = [this, loginHandle] { return loginPhase(loginHandle); };
    setup.gate = gate;
    std::weak_ptr<Dispatcher> events = m_dispatcher;
    // The weak pointer keeps a replay from holding the dispatcher alive; once that is gone, its
    // log lines are dropped. The text is copied into the posted task because the replay may have
    // ended before it runs.
    setup.log = [events](int level, const std::string& text) {
        if (auto d = events.lock())
            d->post(0, [level, text] { CallbackRegistry::instance().log(level, text.c_str()); });
    };
    // An empty gate is enough here: the replay thread waits for the opening call's gate before it
    // does anything that could end in a reply.
    setup.reply = [this, loginHandle](int code, int result) {
        postReplies(loginHandle, {Reply{code, result, std::string()}}, CallGate());
    };
    // The setup is moved away here, so the lines below use the call's own arguments. Results other
    // than -1 are both returned and posted, refusals included.
    const int result = m_replays->open(std::move(setup));
    if (result == -1)
        return -1; // the login replays already
    postReplies(loginHandle, {Reply{VX_REPLY_REPLAY_OPENED, result, std::string()}}, gate);
    log(2, "replay on login " + std::to_string(loginHandle) + ": channel " + std::to_string(channelNo)
               + " from " + start + (result == 0 ? "" : " refused"));
    return result;
}

int Recorder::playBackControl(int loginHandle, int channelNo, int command, int value, intptr_t value2)
{
    // The seek's time text lives only for the call.
    char seek[kTimeTextMax + 1] = {0};
    if (command == 6) {
        const char* text = reinterpret_cast<const char*>(value2);
        if (!text)
            return -1;
        // For a seek value2 carries a pointer to text. At most 32 characters are copied into the
        // 33 zeroed bytes, so the copy stays terminated and longer text is cut.
        std::memcpy(seek, text, strnlen(text, kTimeTextMax));
    }
    return m_replays->control(loginHandle, channelNo, command, value, command == 6 ? seek : nullptr);
}

bool Recorder::replayState(int loginHandle, ReplaySession::State* out) const
{
    return m_replays->state(loginHandle, out);
}

} // namespace vexanet
