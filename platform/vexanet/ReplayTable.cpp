/*
 * Keeps sessions in a map keyed by login handle and passes calls on to them. The mutex covers
 * lookups and changes of the map; starting, stopping and controlling a session happen after it is
 * released, on a shared_ptr copy that keeps the session alive even if another thread drops its
 * entry. A stopped or lost session can stay in the map, so its state can still be read.
 */
#include "ReplayTable.h"

#include "vexanet.h"

#include <vector>

namespace vexanet {

namespace {
const int kStop = 3;
} // namespace

ReplayTable::~ReplayTable()
{
    stopAll();
}

int ReplayTable::open(ReplaySession::Setup setup)
{
    std::shared_ptr<ReplaySession> ended;
    std::shared_ptr<ReplaySession> session;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_sessions.find(setup.loginHandle);
        if (it != m_sessions.end()) {
            if (it->second->running())
                return -1;
            ended = it->second;
            m_sessions.erase(it);
        }
        // The login's own ended session is already erased, and other ended ones don't count: with
        // m_max 2, one running and three ended entries still leave a place.
        int running = 0;
        for (const auto& s : m_sessions)
            running += s.second->running() ? 1 : 0;
        if (running >= m_max)
            return VX_RESULT_CONNECTION_LIMIT;
        // setup is moved from on the next line, so the key is read first.
        const int login = setup.loginHandle;
        session = std::make_shared<ReplaySession>(std::move(setup));
        m_sessions[login] = session;
    }
    // Its thread has ended or is on its way out.
    if (ended)
        ended->stop();
    session->start();
    return 0;
}

int ReplayTable::control(int loginHandle, int channelNo, int command, int value, const char* seekText)
{
    std::shared_ptr<ReplaySession> session;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_sessions.find(loginHandle);
        if (it == m_sessions.end() || it->second->channel() != channelNo)
            return -1;
        session = it->second;
    }
    // Stop leaves the entry in the map, unlike stopLogin, which takes it out.
    if (command == kStop) {
        session->stop();
        return 0;
    }
    return session->control(command, value, seekText);
}

std::shared_ptr<ReplaySession> ReplayTable::sessionOf(int loginHandle, bool take)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sessions.find(loginHandle);
    if (it == m_sessions.end())
        return nullptr;
    std::shared_ptr<ReplaySession> session = it->second;
    if (take)
        m_sessions.erase(it);
    return session;
}

void ReplayTable::stopLogin(int loginHandle)
{
    if (std::shared_ptr<ReplaySession> session = sessionOf(loginHandle, true))
        session->stop();
}

void ReplayTable::loseLogin(int loginHandle)
{
    if (std::shared_ptr<ReplaySession> session = sessionOf(loginHandle, false))
        session->lose();
}

void ReplayTable::stopAll()
{
    std::map<int, std::shared_ptr<ReplaySession>> sessions;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The stops run on the local map, without the lock, so other calls on the table needn't
        // wait for them.
        sessions.swap(m_sessions);
    }
    for (auto& s : sessions)
        s.second->stop();
}

bool ReplayTable::state(int loginHandle, ReplaySession::State* out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sessions.find(loginHandle);
    if (it == m_sessions.end())
        return false;
    *out = it->second->state();
    return true;
}

} // namespace vexanet
