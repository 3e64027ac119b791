// The recorder's replays: at most one per login, a limit across all of
// them, and the controls of each.
#ifndef VEXANET_REPLAYTABLE_H
#define VEXANET_REPLAYTABLE_H

#include "ReplaySession.h"

#include <map>
#include <memory>
#include <mutex>

namespace vexanet {

class ReplayTable {
public:
    explicit ReplayTable(int maxReplays) : m_max(maxReplays) {}
    ~ReplayTable();

    // 0 started; -1 a replay runs on the login already; -14 the limit.
    int open(ReplaySession::Setup setup);
    // The control of VX_PlayBackControlEx for the login's replay (3 stops
    // it and returns once nothing of it runs); -1 without one.
    int control(int loginHandle, int channelNo, int command, int value, const char* seekText);
    // Ends the replay of a login / every replay; nothing of them runs after.
    void stopLogin(int loginHandle);
    // The login's connection is lost: its replay ends with a failure reply.
    void loseLogin(int loginHandle);
    void stopAll();
    bool state(int loginHandle, ReplaySession::State* out) const;

private:
    // The login's replay, taken out of the table with take.
    std::shared_ptr<ReplaySession> sessionOf(int loginHandle, bool take);

    mutable std::mutex m_mutex; // guards m_sessions
    // The ended replay of a login stays until the next one or the logout,
    // for the test hook.
    std::map<int, std::shared_ptr<ReplaySession>> m_sessions;
    const int m_max;
};

} // namespace vexanet

#endif
