// The simulated recorder's profile: what it is and which faults it injects.
#ifndef VEXANET_SIMPROFILE_H
#define VEXANET_SIMPROFILE_H

#include "SimLan.h"
#include "SimStreams.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class QJsonObject;

namespace vexanet {

struct SimAccount {
    std::string user;
    std::string password;
    std::string email;
    std::string localRights = "111111111";   // one '0'/'1' per local right
    std::string remoteRights = "1111111111"; // one '0'/'1' per remote right
    bool enabled = true;
    bool localLogin = false; // logged in at the recorder's own screen
};

// One disk bay of the recorder; a total of 0 is an empty slot.
struct SimDisk {
    std::string name; // its DevName
    int totalMb = 0;
    int usedMb = 0;
    int status = 0; // 0 normal .. 8, as the recorder reports it
};

// The recorder's clock at start: its zone (0..33), date format (0..3) and,
// when time is given ("yyyy-MM-dd HH:mm:ss"), the time it starts at; it
// runs on from there as the machine's clock does.
struct SimClock {
    int timezone = 13;
    int format = 0;
    std::string time;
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

// The recorder restarts: it goes away afterMs after VX_Init, refuses every
// connection for downMs and comes back with its settings; everyMs above
// downMs repeats it, counted from one going-away to the next.
struct SimRestart {
    int afterMs = 5000;
    int downMs = 3000;
    int everyMs = 0;
};

struct SimFaults {
    bool refuseLogin = false;
    int dropAfterMs = 0; // 0: never; each login that long after it came online
    int dropStatus = 57;
    bool restarts = false; // the restart fault below is on
    SimRestart restart;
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
    int replayStallMs = 0; // replays stop sending that long after they start; 0: never
    int replayErrorMs = 0; // replays end with 3010 and -1 that long after they start
    // The first stallDownloads downloads stop at that percentage of their
    // span and report nothing more.
    int stallDownloads = 0;
    int stallPercent = 40;
    // The downloads after those end, one result each in turn, with reply
    // 3013 at that percentage.
    std::vector<int> downloadResults;
    int downloadResultPercent = 20;
    bool downloadNoTimestamp = false; // status 55 without its Timestamp
    int downloadTimestampShiftMs = 0;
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
    // Disk indexes (DevIndex) whose format ends in failure.
    CodeSet formatFails;
    // Every file the library writes (recordings, downloads) takes at most
    // that many bytes a second, as a slow disk would; 0: as fast as it can.
    int writeBytesPerSecond = 0;

    bool streamFaultsOn(int channel) const
    {
        return streamChannels.empty() || streamChannels.count(channel) != 0;
    }
    // The same faults without the stream faults.
    SimFaults withoutStreamFaults() const;
};

// The cameras' pictures: the test picture of vexanet_sim.h, nearly still
// and cheap to decode (the default), or the same on a textured scene that
// pans, with sensor noise, at the bit rates of real cameras.
enum class SimPictures { Plain, Textured };

// One recorded span of a channel's day; the defaults are made by
// RecordingSchedule.
struct SimSegment {
    int channel = 0;   // 1-based; 0: every channel
    int daysBack = -1; // 0 today, 1 yesterday, ...; -1: every day
    int startMs = 0;   // after local midnight
    int endMs = 0;     // at most 24 h
    char type = 'A';   // record letter
};

struct SimRecordings {
    int days = 7;         // days back that hold recordings, today included
    int dayReply = 3017;  // the answer to a day query: 3017 slices or 3001 minutes
    int maxReplays = 16;  // replays at once; one more gets -14
    int stream = 1;       // the pictures replays show: 0 main, 1 sub stream
    int maxDownloads = 4; // downloads at once; one more gets reply 3013 -14
    int downloadSpeed = 60; // recorded seconds a download writes per second
    bool custom = false;  // segments given: they replace the defaults
    std::vector<SimSegment> segments;

    // The "recordings" object of a profile (RecordingProfile.cpp).
    void read(const QJsonObject& o, int channels, std::vector<std::string>* warnings);
};

struct SimDelays {
    int status = 10;       // first status after VX_Login
    int login = 30;        // outcome of a login at the right address
    int connectFail = 500; // outcome of a login at another address
    int reply = 5;
    std::map<int, int> replyByCode; // command code to its own reply delay
    int streamStart = 20;  // stream header after the opening call
    // A lost login is tried again that long after the loss and after each
    // failed attempt.
    int reconnectMs = 5000;
    // The full recovery restarts the recorder: away that long.
    int fullRecoveryDownMs = 3000;

    int replyFor(int code) const
    {
        auto it = replyByCode.find(code);
        return it == replyByCode.end() ? reply : it->second;
    }
};

// What the recorder tells about itself in reply 3000.
struct SimSystemInfo {
    std::string model;
    std::string serialNumber;
    std::string softwareVersion;
    std::string hardwareVersion;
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
    // The account list also names each unused account place, as an account
    // whose values are "Default".
    bool freeSlots = false;
    // The recorder's settings outlive VX_Cleanup, as a recorder keeps its
    // own while the client's library restarts: the next VX_Init with the
    // same profile text finds them as they were left.
    bool keepState = true;
    std::string capabilities;
    std::string cloudPassword; // empty: none set
    SimSystemInfo systemInfo;
    std::vector<SimScheduleEntry> schedule;
    std::vector<SimDisk> disks;
    int storagePolicy = 0; // 0 overwrite the oldest, 1 stop recording
    SimClock clock;
    SimDelays delays;
    SimFaults faults;
    SimPictures pictures = SimPictures::Plain;
    SimLan lan;
    SimStreams streams;
    SimRecordings recordings;

    // The defaults, then the JSON file named by VEXANET_SIM_PROFILE when set
    // (a relative name from the folder current at the first load, which is
    // the library's first VX_Init). Problems with the file go to warnings;
    // what could be read is kept.
    // text, when given, receives what the file held (empty without one).
    static SimProfile load(std::vector<std::string>* warnings, std::string* text = nullptr);
    static SimProfile defaults();
    void readJson(const std::string& text, std::vector<std::string>* warnings);
};

} // namespace vexanet

#endif
