/*
 * Holds the SIP settings and the channel IDs as one State, which read prints as the attributes of
 * a single element. A write edits a copy of that State, attribute by attribute, and the copy
 * replaces the held one only after the ranges, the ID formats and the distinctness of the channel
 * IDs have been checked.
 */
#include "Gb28181.h"

#include "BodyText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace vexanet {

namespace {

bool isSipId(const std::string& text)
{
    if (text.size() != 20)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A number attribute within its range; absent keeps the old value.
bool takeNumber(const Attributes& a, const char* name, int low, int high, int* value)
{
    if (!hasAttr(a, name))
        return true;
    // low - 1 stands for unreadable text and fails the range check that follows.
    const int v = number(attr(a, name), low - 1);
    if (v < low || v > high)
        return false;
    *value = v;
    return true;
}

// The text counterpart of takeNumber: an absent attribute passes and leaves value alone, a present
// one must satisfy valid.
bool takeText(const Attributes& a, const char* name, bool (*valid)(const std::string&),
              std::string* value)
{
    if (!hasAttr(a, name))
        return true;
    const std::string v = attr(a, name);
    if (!valid(v))
        return false;
    *value = v;
    return true;
}

bool isDomain(const std::string& t)
{
    return !t.empty() && t.size() <= 127;
}

// An empty password that is present refuses the write, and read shows one until a password has
// been entered. Leaving the attribute out keeps the current password.
bool isPassword(const std::string& t)
{
    return !t.empty() && t.size() <= 31;
}

// "ch<n>_SipDeviceID": n (0 when n is no channel number), else -1.
int channelOf(const std::string& name)
{
    static const std::string suffix = "_SipDeviceID";
    if (name.size() < 2 + suffix.size() || name.compare(0, 2, "ch") != 0
        || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return -1;
    // "ch12_SipDeviceID" leaves "12". More than four characters, or text that is no number, give
    // 0, which apply refuses, whereas -1 marks an unrelated attribute that it skips. The max keeps
    // a negative number from being taken for that -1.
    const std::string digits = name.substr(2, name.size() - 2 - suffix.size());
    return digits.size() <= 4 ? std::max(0, number(digits, 0)) : 0;
}

} // namespace

Gb28181::Gb28181(const SimProfile& profile)
    : m_profileAddress(profile.address), m_channels(profile.channels)
{
    reset();
}

void Gb28181::reset()
{
    State s;
    s.serverId = "34020000002000000001";
    s.serverDomain = "3402000000";
    s.serverIp = withHost(m_profileAddress, 200);
    s.userId = "34020000001110000001";
    for (int n = 1; n <= m_channels; ++n) {
        char id[32];
        // A 14-digit prefix and six digits of channel number make the 20 that isSipId asks for;
        // channel 3 gets 34020000001310000003.
        std::snprintf(id, sizeof(id), "34020000001310%06d", n);
        s.channelIds.push_back(id);
    }
    m_state = s;
}

void Gb28181::restore(Recovery)
{
    reset();
}

int Gb28181::read(const Request&, Replies& out)
{
    const State& s = m_state;
    ElementWriter e("GB28181Config");
    e("Enable", s.enable)("DefaultLanIndex", s.defaultLanIndex)("LocalPort", s.localPort)(
        "SipServerID", s.serverId)("SipServerDomain", s.serverDomain)("SipServerIP", s.serverIp)(
        "SipServerPort", s.serverPort)("SipUserID", s.userId)("SipUserPassword", s.userPassword)(
        "SipRegExpires", s.regExpires)("SipHeartBeatCycle", s.heartBeatCycle)(
        "SipHeartBeatTimeOutNum", s.heartBeatTimeOutNum);
    for (size_t i = 0; i < s.channelIds.size(); ++i)
        e(("ch" + std::to_string(i + 1) + "_SipDeviceID").c_str(), s.channelIds[i]);
    out.add(e.done());
    return 0;
}

bool Gb28181::apply(const Attributes& a, State* s)
{
    // The chain stops at the first bad value, with the earlier ones already stored in s, so s must
    // be a copy that the caller can drop.
    bool ok = takeNumber(a, "Enable", 0, 1, &s->enable)
        && takeNumber(a, "DefaultLanIndex", 0, 1, &s->defaultLanIndex)
        && takeNumber(a, "LocalPort", 1025, 65535, &s->localPort)
        && takeText(a, "SipServerID", isSipId, &s->serverId)
        && takeText(a, "SipServerDomain", isDomain, &s->serverDomain)
        && takeText(a, "SipServerIP", isIpv4, &s->serverIp)
        && takeNumber(a, "SipServerPort", 1, 65535, &s->serverPort)
        && takeText(a, "SipUserID", isSipId, &s->userId)
        && takeText(a, "SipUserPassword", isPassword, &s->userPassword)
        && takeNumber(a, "SipRegExpires", 100, 100000, &s->regExpires)
        && takeNumber(a, "SipHeartBeatCycle", 5, 3600, &s->heartBeatCycle)
        && takeNumber(a, "SipHeartBeatTimeOutNum", 3, 255, &s->heartBeatTimeOutNum);
    for (auto it = a.begin(); ok && it != a.end(); ++it) {
        const int n = channelOf(it->first);
        if (n < 0)
            continue;
        if (n < 1 || size_t(n) > s->channelIds.size() || !isSipId(it->second))
            return false;
        // Attribute names count channels from 1, the vector from 0.
        s->channelIds[size_t(n) - 1] = it->second;
    }
    return ok;
}

bool Gb28181::channelsDistinct(const State& s)
{
    return std::set<std::string>(s.channelIds.begin(), s.channelIds.end()).size() == s.channelIds.size();
}

int Gb28181::write(const Request& r, Replies&)
{
    std::vector<Element> els;
    if (!parseElements(r.body, &els))
        return -1;
    State next = m_state;
    bool found = false;
    for (const Element& e : els) {
        if (e.name != "GB28181Config")
            continue;
        found = true;
        if (!apply(e.attrs, &next))
            return -1;
    }
    // Distinctness is tested on the finished copy, not per attribute: a write that swaps the IDs
    // of channels 1 and 2 holds the same ID twice in between, yet is valid.
    if (!found || !channelsDistinct(next))
        return -1;
    m_state = next;
    return 0;
}

} // namespace vexanet
