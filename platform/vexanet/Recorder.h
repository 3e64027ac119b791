// The simulated recorder behind the VX_* calls: logins, requests, live
// streams. One instance between VX_Init and VX_Cleanup.
#ifndef VEXANET_RECORDER_H
#define VEXANET_RECORDER_H

#include "CameraPtz.h"
#include "Dispatcher.h"
#include "Journal.h"
#include "RecorderAbsence.h"
#include "ReplaySession.h"
#include "SimProfile.h"
#include "domains/Domain.h"
#include "domains/RecorderModel.h"
#include "vexanet.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vexanet {

class DownloadSession;
class LiveStream;
class ReplayTable;
struct ChannelState;

// The recorder itself, apart from the library that reaches it: its profile
// and its settings. A profile that asks for it (keepState) keeps it across
// VX_Cleanup and VX_Init, as a real recorder keeps its settings while the
// program shuts the library down and starts it again.
struct RecorderState {
    RecorderState(SimProfile p, std::string text)
        : profile(std::move(p)), profileText(std::move(text)), model(profile)
    {
    }
    const SimProfile profile;
    const std::string profileText; // what the profile file held
    // Guards model and, for the recorder of the moment, its sessions: one
    // lock whichever recorder reaches the state.
    std::mutex mutex;
    RecorderModel model;
};

// The last record search the recorder was asked (the test hook).
struct RecordQueryNote {
    int kind = 0; // 1 month, 2 day
    int loginHandle = 0;
    int channel = 0;
    std::string text;
};

class Recorder {
public:
    Recorder(std::shared_ptr<RecorderState> state, const std::vector<std::string>& warnings);
    ~Recorder();

    // Ends every thread; no callback runs once it returns.
    void shutdown();

    void setStartupOption(int option);
    // Logins, their reconnects and the recorder's restarts (RecorderLogins.cpp).
    int login(const char* address, int port, const char* user, const char* password,
              const CallGate& gate);
    int logout(int loginHandle);
    RecorderAbsence::Counts phase();
    // Requests by command code. body is what the call carried (null for a
    // get call without a text); len its bytes.
    int command(Call call, int loginHandle, int code, const char* body, size_t len,
                const CallGate& gate);
    // Once accepted the recorder restarts: every login ends (status 57)
    // and reconnects.
    int fullRecovery(int loginHandle, const CallGate& gate);
    int textCommand(int loginHandle, const char* text, const CallGate& gate);
    const Journal& journal() const { return m_journal; }
    // Where channel index's camera points: false for an unknown channel.
    bool ptzPosition(int channelIndex, PtzPosition* out);
    int realPlay(int loginHandle, VX_DataCallback cb, const RealPlayRequest* request,
                 const CallGate& gate);
    int stopRealPlay(int realHandle);
    int forceKeyFrame(int loginHandle, int stream, int channelIndex);
    int startSaving(int realHandle, const char* folder, int maxSeconds, int maxMegabytes);
    int stopSaving(int realHandle);

    // Record searches by month and day, and replays (RecorderRecordings.cpp).
    int queryRecordMonth(int loginHandle, int channelNo, const char* yyyyMM, const CallGate& gate);
    int queryRecordDay(int loginHandle, int channelNo, const char* yyyyMMdd, const CallGate& gate);
    int playBackByTime(int loginHandle, int channelNo, const char* start, int mask,
                       const CallGate& gate);
    int playBackControl(int loginHandle, int channelNo, int command, int value, intptr_t value2);
    bool replayState(int loginHandle, ReplaySession::State* out) const;
    // Downloads by time into a file (RecorderDownloads.cpp).
    int downloadByTime(int loginHandle, int channelNo, const char* start, const char* end,
                       const char* path, const CallGate& gate);
    int stopDownload(int loginHandle, int channelNo);
    RecordQueryNote lastRecordQuery();
    int loginCount() const { return m_logins.load(); }

private:
    // Away: lost after it was online, tried again until it is back, refused
    // (then Ended) or logged out. Ended: for good until the logout.
    enum class LoginState { Connecting, Online, Away, Ended };
    struct Session {
        std::string user;
        std::string password; // for the reconnects
        std::string address;
        LoginState state = LoginState::Connecting;
        // Counts the losses: a timer or an attempt of an earlier online
        // period finds another epoch and does nothing.
        unsigned epoch = 0;
        // True while online; the login's live streams pause without it.
        std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(false);
        // True until the logout: for what a writer tells after that.
        std::shared_ptr<std::atomic<bool>> known = std::make_shared<std::atomic<bool>>(true);
    };
    struct Lost {
        int handle;
        unsigned epoch;
    };
    // Callers hold m_mutex for these four. A replay or download is taken
    // while the login connects or is online, never while it is away.
    static bool takesRecordings(const Session& s)
    {
        return s.state == LoginState::Connecting || s.state == LoginState::Online;
    }
    Session* onlineSession(int loginHandle);
    bool mayUse(const Session& s, int right) const;
    Request requestOf(Call call, int loginHandle, const Session& s, int code) const;

    // Callers hold m_mutex for these two. refusesStart: true (and counted)
    // while the refuseLiveStarts fault still fails the channel's starts.
    bool refusesStart(ChannelState& ch, int channel);
    std::shared_ptr<LiveStream> makeStream(int loginHandle, const Session& s,
                                           const ChannelState& ch, int channelIndex, int streamNo,
                                           VX_DataCallback cb, void* user, const CallGate& gate);

    std::shared_ptr<LiveStream> findStream(int realHandle);
    void log(int level, const std::string& text);
    // A status for a login that is still known when it is due.
    void postStatus(int delayMs, int loginHandle, int status, const char* text,
                    const CallGate& gate = CallGate());
    // A status told from a thread that may outlive the recorder (a file's
    // writer): through the dispatcher while it is there, while the login is.
    std::function<void(int status, const std::string& text)> lateStatus(int loginHandle, const Session& s) const;
    void postChannelStatuses(int delayMs, int loginHandle, const CallGate& gate);
    void postReplies(int loginHandle, std::vector<Reply> replies, const CallGate& gate);
    void broadcastStates();
    void loginOutcome(int loginHandle, bool accepted);
    // Status 4 of a login that is online (again) in this epoch, and the
    // drop fault's timer for it.
    void comeOnline(int loginHandle, unsigned epoch);
    // Callers hold m_mutex: the session, online until now, is away.
    static bool markLost(Session& s);
    // After markLost: the loss reported with status, what ran on the login
    // ended, and the first attempt to reconnect.
    void reportLost(const Lost& lost, int status, int delayMs, const std::string& why,
                    const CallGate& gate = CallGate());
    void postAttempt(int delayMs, const Lost& lost);
    void attempt(const Lost& lost);
    void attemptOutcome(const Lost& lost);
    // The recorder restarts: away for downMs, every online login lost with
    // status; it comes back by itself.
    void goAway(int downMs, int status, const std::string& why, int delayMs = 0,
                const CallGate& gate = CallGate());
    void comeBack();
    void scheduleRestart(std::chrono::steady_clock::time_point at);
    // Callers hold m_mutex: 0 when the login may search and replay
    // recordings, else the no-right result.
    int recordRight(const Session& s) const;
    ReplaySession::LoginPhase loginPhase(int loginHandle);
    // Ends the downloads of a login (every one with 0); nothing of them
    // is reported after.
    void stopDownloads(int loginHandle);
    // The running downloads of a lost login end as failed.
    void loseDownloads(int loginHandle);

    const std::shared_ptr<RecorderState> m_state;
    const SimProfile& m_profile;
    Journal m_journal;
    std::mutex& m_mutex; // guards m_model, m_sessions, m_streams, m_startupOption, m_lastQuery, m_absence
    RecorderModel& m_model;
    std::map<int, Session> m_sessions;
    std::map<int, std::shared_ptr<LiveStream>> m_streams;
    int m_startupOption = 1;
    RecorderAbsence m_absence;
    // Shared with the streams' log hook, which may outlive a detached stream.
    std::shared_ptr<Dispatcher> m_dispatcher;
    std::atomic<int> m_logins{0};
    // The replays have their own lock; they post through m_dispatcher.
    std::unique_ptr<ReplayTable> m_replays;
    RecordQueryNote m_lastQuery;
    std::mutex m_downloadMutex; // guards m_downloads, m_downloadsStarted
    // By login and channel; an ended download stays until the next.
    std::map<std::pair<int, int>, std::shared_ptr<DownloadSession>> m_downloads;
    int m_downloadsStarted = 0;
};

} // namespace vexanet

#endif
