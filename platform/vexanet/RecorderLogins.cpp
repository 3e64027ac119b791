// The recorder's logins: VX_Login and VX_Logout, the statuses of a login's
// outcome, and what follows when a login is lost (the drop fault, the
// recorder's restarts): the library keeps the login with its handle and
// tries again every reconnectMs until the recorder accepts it (status 4,
// then 50 and 51, on the same handle), refuses its password (5 and 31,
// then it stays ended) or the program logs out.
#include "Recorder.h"

#include "CallbackRegistry.h"
#include "LiveStream.h"
#include "ReplayTable.h"
#include "domains/Accounts.h"
#include "domains/Network.h"

namespace vexanet {

namespace {

// Never reused within the process, across VX_Init and VX_Cleanup.
std::atomic<int> s_nextLogin{1};

std::string loginName(int handle)
{
    return "login " + std::to_string(handle);
}

} // namespace

// Returns 0 for a call it does not take, else a handle at once; the outcome follows as statuses
// from the dispatcher. The session is stored before anything is posted, since the tasks look it up
// by its handle.
int Recorder::login(const char* address, int port, const char* user, const char* password,
                    const CallGate& gate)
{
    if (!address || !user || !password || m_profile.faults.refuseLogin)
        return 0;
    const int handle = s_nextLogin.fetch_add(1);
    ++m_logins;
    bool here, portOk, accepted;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Session s;
        s.user = user;
        s.password = password;
        s.address = address;
        m_sessions[handle] = s;
        // While it restarts the recorder answers nowhere.
        here = m_model.network().answersAt(address) && !m_absence.away();
        portOk = port == m_profile.port;
        // Settled now and handed to loginOutcome, so a password changed while the login connects
        // does not alter it; whether the recorder is away is tested again there.
        accepted = m_model.accounts().checkLogin(user, password) != nullptr;
    }
    log(2, loginName(handle) + ": connecting to " + address);
    const SimDelays& d = m_profile.delays;
    postStatus(d.status, handle, VX_STATUS_CONNECTING, nullptr, gate);
    if (!here || !portOk) {
        // Nobody answers at another address; the recorder refuses other ports.
        const int status = here ? VX_STATUS_CONNECT_FAILED : VX_STATUS_CONNECT_TIMEOUT;
        // With a status delay of 100 ms and a login delay of 50 the outcome waits 100, so it is
        // not due before the connecting status. Ended here means that no reconnect follows.
        m_dispatcher->post(
            std::max(d.status, here ? d.login : d.connectFail),
            [this, handle, status] {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    auto it = m_sessions.find(handle);
                    if (it == m_sessions.end())
                        return;
                    it->second.state = LoginState::Ended;
                }
                CallbackRegistry::instance().status(handle, status, nullptr);
            },
            gate);
        return handle;
    }
    m_dispatcher->post(
        std::max(d.status, d.login), [this, handle, accepted] { loginOutcome(handle, accepted); },
        gate);
    if (accepted)
        postChannelStatuses(std::max(d.status, d.login), handle, gate);
    return handle;
}

void Recorder::loginOutcome(int handle, bool accepted)
{
    bool gone = false;
    unsigned epoch = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_sessions.find(handle);
        if (it == m_sessions.end() || it->second.state != LoginState::Connecting)
            return;
        // The recorder went away while the login connected.
        gone = m_absence.away();
        // A login that was not online yet gets no reconnects: it is Ended even when the recorder
        // is only restarting and the password is right.
        it->second.state = accepted && !gone ? LoginState::Online : LoginState::Ended;
        epoch = it->second.epoch;
    }
    if (gone) {
        log(1, loginName(handle) + ": the recorder went away");
        CallbackRegistry::instance().status(handle, VX_STATUS_CONNECT_FAILED, nullptr);
        return;
    }
    log(2, loginName(handle) + (accepted ? ": online" : ": refused"));
    if (!accepted) {
        CallbackRegistry::instance().status(handle, VX_STATUS_WRONG_PASSWORD, nullptr);
        postStatus(0, handle, VX_STATUS_REFUSED, nullptr);
        return;
    }
    comeOnline(handle, epoch);
}

// Status 4 is told without m_mutex held, so a logout or a new loss can come in between; the
// session is therefore looked up again before its streams go on and the drop timer starts.
void Recorder::comeOnline(int handle, unsigned epoch)
{
    CallbackRegistry::instance().status(handle, VX_STATUS_LOGIN_OK, nullptr);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_sessions.find(handle);
        if (it == m_sessions.end() || it->second.state != LoginState::Online || it->second.epoch != epoch)
            return;
        // Its live streams go on after status 4.
        it->second.alive->store(true);
    }
    const SimFaults& f = m_profile.faults;
    if (f.dropAfterMs <= 0)
        return;
    const int status = f.dropStatus;
    // The timer belongs to one online period. Started in epoch 0, it finds epoch 1 after a restart
    // took the login down, and does nothing; the next period starts its own, so the drop repeats.
    m_dispatcher->post(f.dropAfterMs, [this, handle, epoch, status] {
        Lost lost{handle, 0};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_sessions.find(handle);
            if (it == m_sessions.end() || it->second.epoch != epoch || !markLost(it->second))
                return;
            // Read after markLost raised it: attempt and attemptOutcome compare against the new
            // epoch.
            lost.epoch = it->second.epoch;
        }
        reportLost(lost, status, 0, "ended by the recorder");
    });
}

// Only an online login can be lost. One still connecting is ended by loginOutcome if the recorder
// is away by then, and one already away keeps its epoch, so its pending attempt stays valid.
bool Recorder::markLost(Session& s)
{
    if (s.state != LoginState::Online)
        return false;
    s.state = LoginState::Away;
    s.alive->store(false);
    ++s.epoch;
    return true;
}

void Recorder::reportLost(const Lost& lost, int status, int delayMs, const std::string& why,
                          const CallGate& gate)
{
    const int handle = lost.handle;
    log(1, loginName(handle) + ": " + why);
    postStatus(delayMs, handle, status, nullptr, gate);
    // After the status: the replays and downloads of the login end as
    // failed (their replies follow), its live streams wait.
    m_dispatcher->post(
        delayMs,
        [this, handle] {
            m_replays->loseLogin(handle);
            loseDownloads(handle);
        },
        gate);
    // Counted on top of the status delay: with delayMs 200 and reconnectMs 5000 the first attempt
    // comes after 5200 ms.
    postAttempt(delayMs + m_profile.delays.reconnectMs, lost);
}

void Recorder::postAttempt(int delayMs, const Lost& lost)
{
    m_dispatcher->post(delayMs, [this, lost] { attempt(lost); });
}

void Recorder::attempt(const Lost& lost)
{
    bool answers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_sessions.find(lost.handle);
        if (it == m_sessions.end() || it->second.state != LoginState::Away || it->second.epoch != lost.epoch)
            return;
        // This only picks how long the attempt takes; attemptOutcome asks again when it ends, and
        // the answer may differ by then.
        answers = !m_absence.away() && m_model.network().answersAt(it->second.address);
    }
    log(2, loginName(lost.handle) + ": connecting again");
    CallbackRegistry::instance().status(lost.handle, VX_STATUS_CONNECTING, nullptr);
    const SimDelays& d = m_profile.delays;
    m_dispatcher->post(answers ? d.login : d.connectFail, [this, lost] { attemptOutcome(lost); });
}

// The new state is set under the lock, the statuses are told after it. The stored password is
// checked against the accounts as they are now, so one changed while the login was away ends as
// refused.
void Recorder::attemptOutcome(const Lost& lost)
{
    enum class Outcome { Away, Unreachable, Refused, Accepted } outcome;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_sessions.find(lost.handle);
        if (it == m_sessions.end() || it->second.state != LoginState::Away || it->second.epoch != lost.epoch)
            return;
        Session& s = it->second;
        if (m_absence.away()) {
            outcome = Outcome::Away;
        } else if (!m_model.network().answersAt(s.address)) {
            outcome = Outcome::Unreachable; // the recorder moved to another address
        } else if (!m_model.accounts().checkLogin(s.user, s.password)) {
            outcome = Outcome::Refused;
            s.state = LoginState::Ended;
        } else {
            outcome = Outcome::Accepted;
            s.state = LoginState::Online;
        }
    }
    switch (outcome) {
    case Outcome::Away:
    case Outcome::Unreachable:
        CallbackRegistry::instance().status(
            lost.handle, outcome == Outcome::Away ? VX_STATUS_CONNECT_FAILED : VX_STATUS_CONNECT_TIMEOUT,
            nullptr);
        // The tries have no limit: they go on until the login is accepted, refused or logged out.
        postAttempt(m_profile.delays.reconnectMs, lost);
        break;
    case Outcome::Refused:
        // No further attempt: a refused password stays refused.
        log(1, loginName(lost.handle) + ": refused on reconnecting");
        CallbackRegistry::instance().status(lost.handle, VX_STATUS_WRONG_PASSWORD, nullptr);
        postStatus(0, lost.handle, VX_STATUS_REFUSED, nullptr);
        break;
    case Outcome::Accepted:
        log(2, loginName(lost.handle) + ": online again");
        // Coming back does not raise the epoch, so lost.epoch is still the session's and
        // comeOnline accepts it.
        comeOnline(lost.handle, lost.epoch);
        postChannelStatuses(0, lost.handle, CallGate());
        break;
    }
}

// The absence and the losses are set under one lock. loginOutcome and attemptOutcome test away()
// under it too, so no login can come online between the two. The reports follow once it is
// released.
void Recorder::goAway(int downMs, int status, const std::string& why, int delayMs, const CallGate& gate)
{
    std::vector<Lost> lost;
    bool wentAway;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wentAway = m_absence.goAway(RecorderAbsence::Clock::now(), downMs);
        for (auto& [handle, session] : m_sessions)
            if (markLost(session))
                lost.push_back(Lost{handle, session.epoch});
    }
    if (wentAway)
        log(1, "the recorder restarts, away for " + std::to_string(downMs) + " ms");
    // Each call has its own timer, and only one that finds the deadline passed ends the absence.
    // Away at 0 for 10000 ms and again at 4000 for 8000, the timer at 10000 does nothing and the
    // one at 12000 brings the recorder back.
    m_dispatcher->post(downMs, [this] { comeBack(); });
    for (const Lost& l : lost)
        reportLost(l, status, delayMs, why, gate);
}

void Recorder::comeBack()
{
    bool back;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        back = m_absence.comeBack(RecorderAbsence::Clock::now());
    }
    // The logins are not touched here: each finds the recorder back by its own next attempt.
    if (back)
        log(1, "the recorder is back");
}

void Recorder::scheduleRestart(std::chrono::steady_clock::time_point at)
{
    m_dispatcher->postAt(at, [this, at] {
        const SimFaults& f = m_profile.faults;
        goAway(f.restart.downMs, f.dropStatus, "lost as the recorder restarts");
        // Counted from the planned time, so a task that runs late does not shift the series; with
        // everyMs 0 it stays at one restart.
        if (f.restart.everyMs > 0)
            scheduleRestart(at + std::chrono::milliseconds(f.restart.everyMs));
    });
}

RecorderAbsence::Counts Recorder::phase()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_absence.counts();
}

// Erasing the session is what cancels its pending timers and attempts, as they look it up and find
// nothing. Its streams, replays and downloads are then stopped without m_mutex held. An unknown
// handle, or a second logout, gives -1.
int Recorder::logout(int loginHandle)
{
    std::vector<std::shared_ptr<LiveStream>> streams;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_sessions.find(loginHandle);
        if (it == m_sessions.end())
            return -1;
        // Both flags are shared, so whoever holds a copy of the pointer sees the end after the
        // session is erased.
        it->second.alive->store(false);
        it->second.known->store(false);
        m_sessions.erase(it);
        for (auto s = m_streams.begin(); s != m_streams.end();) {
            if (s->second->loginHandle() == loginHandle) {
                streams.push_back(s->second);
                s = m_streams.erase(s);
            } else {
                ++s;
            }
        }
    }
    for (auto& s : streams)
        s->stop();
    m_replays->stopLogin(loginHandle);
    stopDownloads(loginHandle);
    log(2, loginName(loginHandle) + ": logged out");
    return 0;
}

} // namespace vexanet
