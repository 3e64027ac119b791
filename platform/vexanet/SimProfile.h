// The simulated recorder's profile: what it is and which faults it injects.
#ifndef VEXANET_SIMPROFILE_H
#define VEXANET_SIMPROFILE_H

#include "SimLan.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vexanet {

struct SimAccount {
    std::string user;
    std::string password;
    std::string email;
    std::string localRights = "111111111";   // one '0'/'1' per local right
    std::string remoteRights = "1111111111"; // one '0'/'1' per remote right
    bool enabled = true;
};

struct SimScheduleEntry {
    int atMs = 0; // after VX_Init
    int channel = 1;
    bool online = true;
};

// A set of reply codes a fault applies to; "all" covers every code.
struct CodeSet {
    bool all = false;
    std::set<int> codes;
    bool contains(int code) const { return all || codes.count(code) != 0; }
    bool empty() const { return !all && codes.empty(); }
};

struct SimFaults {
    bool refuseLogin = false;
    int dropAfterMs = 0; // 0: never
    int dropStatus = 57;
    int trailerGapStart = -1; // frame number of each stream; -1: no gap
    int trailerGapFrames = 0;
    CodeSet malformed;
    CodeSet oversized;
    CodeSet stray;
    int slowReplyMs = 0;
    // Command code to the result the recorder answers it with (-128..127),
    // both from the call and in the reply; nothing of the request is applied.
    std::map<int, int> replyResults;
    std::string badHeader; // "", "lengths" or "short"
    int garbageEvery = 0;  // every Nth video frame carries garbage; 0: none
    int refuseLiveStarts = 0; // the first N live starts of each channel fail
    // Channels (1-based) whose streams carry the stream faults above
    // (trailer gap, bad header, garbage, refused starts); empty: every
    // channel.
    std::set<int> streamChannels;
    // Requests of these codes: the call returns -1 at once, nothing changes
    // and no reply comes (refusedCalls); the call is accepted but nothing
    // changes and the reply carries -1 (failedReplies); the request is
    // applied and no reply comes (lostReplies).
    CodeSet refusedCalls;
    CodeSet failedReplies;
    CodeSet lostReplies;
    bool junkHits = false; // the LAN search also sends hits the program must drop

    bool streamFaultsOn(int channel) const
    {
        return streamChannels.empty() || streamChannels.count(channel) != 0;
    }
    // The same faults without the stream faults.
    SimFaults withoutStreamFaults() const;
};

struct SimDelays {
    int status = 10;       // first status after VX_Login
    int login = 30;        // outcome of a login at the right address
    int connectFail = 500; // outcome of a login at another address
    int reply = 5;
    std::map<int, int> replyByCode; // command code to its own reply delay
    int streamStart = 20;  // stream header after the opening call

    int replyFor(int code) const
    {
        auto it = replyByCode.find(code);
        return it == replyByCode.end() ? reply : it->second;
    }
};

struct SimProfile {
    std::string address;
    int port = 555;
    int channels = 16;
    std::vector<bool> online; // index channel - 1
    std::vector<bool> audio;
    std::vector<std::string> channelNames; // UTF-8, empty: no name
    std::vector<SimAccount> accounts;
    int maxUsers = 16;
    std::string capabilities;
    std::vector<SimScheduleEntry> schedule;
    SimDelays delays;
    SimFaults faults;
    SimLan lan;

    // The defaults, then the JSON file named by VEXANET_SIM_PROFILE when set.
    // Problems with the file go to warnings; what could be read is kept.
    static SimProfile load(std::vector<std::string>* warnings);
    static SimProfile defaults();
    void readJson(const std::string& text, std::vector<std::string>* warnings);
};

} // namespace vexanet

#endif
