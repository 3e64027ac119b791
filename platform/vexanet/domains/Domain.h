// What every part of the simulated recorder shares: the request as a domain
// sees it, the replies it answers with, and the base of the domains.
#ifndef VEXANET_DOMAIN_H
#define VEXANET_DOMAIN_H

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace vexanet {

// Remote rights of an account (positions of its RemoteAuthority text).
enum Right {
    kNoRight = 0,
    kRightSystemConfig = 1,
    kRightPlayback = 6,
    kRightPreview = 7,
    kRightPtz = 8,
};

// The library call that carried a request.
enum class Call { Get = 1, Request = 2, Set = 3, FullRecovery = 4, Text = 5 };

struct Request {
    int loginHandle = 0;
    Call call = Call::Get;
    int code = 0;
    std::string body;
    std::string user;                  // the login's account
    std::set<std::string> onlineUsers; // accounts logged in right now
};

struct Reply {
    Reply(int code, int result, std::string body, int laterMs = 0,
          std::function<bool()> stillWanted = nullptr)
        : code(code), result(result), body(std::move(body)), laterMs(laterMs),
          stillWanted(std::move(stillWanted))
    {
    }
    int code;
    int result;
    std::string body;
    int laterMs; // on top of the reply delay
    // Asked under the recorder's lock when the reply is due; false drops it
    // (a search hit of a sweep that has ended).
    std::function<bool()> stillWanted;
};

// The replies one request gets, in the order they are sent. A request that
// a domain accepts without adding any gets one reply with an empty body.
class Replies {
public:
    explicit Replies(int code) : m_code(code) {}
    // A reply of the request's own code.
    void add(std::string body = std::string())
    {
        m_replies.push_back({m_code, 0, std::move(body)});
    }
    // A reply that goes laterMs after the others would, if still wanted then.
    void addLater(std::string body, int laterMs, std::function<bool()> stillWanted)
    {
        m_replies.push_back({m_code, 0, std::move(body), laterMs, std::move(stillWanted)});
    }
    // This request is answered by nothing at all (a search that found none).
    void none() { m_none = true; }

    // For the recorder, once the domain has answered with result.
    void finish(int result);
    std::vector<Reply>& list() { return m_replies; }

private:
    int m_code;
    bool m_none = false;
    std::vector<Reply> m_replies;
};

inline void Replies::finish(int result)
{
    // A refusal always gets a reply, carrying the refusal's result.
    if (m_replies.empty() && (result < 0 || !m_none))
        m_replies.push_back({m_code, result, std::string()});
    if (result < 0)
        for (Reply& r : m_replies)
            r.result = result;
}

// What a recovery of the recorder's settings takes back to the profile's
// state: a full one everything, a simple one all but the network and the
// cloud password.
enum class Recovery { Simple, Full };

// One part of the recorder: owns its state, reads the bodies of the writes
// that change it and writes the bodies of the replies that show it. No lock
// of its own: the recorder calls every domain under its lock.
class Domain {
public:
    virtual ~Domain() = default;
    // Back to the profile's state, as far as the recovery reaches.
    virtual void restore(Recovery) {}
};

} // namespace vexanet

#endif
