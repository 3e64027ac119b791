#include "SimProfile.h"

#include "coravel_defaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdlib>

/*
 * Profile format (JSON object; every key optional):
 *   "address": "192.168.1.88"   the one address the recorder answers at
 *   "port": 555                 its login port
 *   "channels": 16              1 to 128
 *   "online": [1, 2, 5]         channels online (default all)
 *   "audio": [1, 3]             channels with sound (default the odd ones)
 *   "channelNames": ["Gate", "", "Yard"]   by channel, UTF-8
 *   "accounts": [{"user": "admin", "password": "...", "email": "",
 *                 "localRights": "111111111", "remoteRights": "1111111111",
 *                 "enabled": true, "localLogin": false}]
 *                               (default: admin, default password)
 *   "maxUsers": 16
 *   "freeSlots": false          list unused account places as "Default"
 *   "keepState": true           settings outlive VX_Cleanup (same profile text)
 *   "capabilities": "GB28181_NVR,Multiple_IP,..."   reply 1020's text
 *   "cloudPassword": "Cloud2468"   the cloud password (2515); "" for none
 *   "systemInfo": {"model": "...", "serialNumber": "...",
 *                  "softwareVersion": "...", "hardwareVersion": "..."}
 *                               reply 3000 (each key optional)
 *   "schedule": [{"atMs": 500, "channel": 3, "online": false}]
 *                               channel state changes after VX_Init
 *   "disks": [{"name": "sata-1", "total": 953869, "used": 1024, "status": 0}]
 *                               disk bays in DevIndex order, sizes in MB;
 *                               total 0 is an empty slot
 *   "storagePolicy": 0          0 overwrite when full, 1 stop recording
 *   "clock": {"timezone": 13, "format": 0, "time": "2026-03-05 07:08:09"}
 *                               zone 0..33, date format 0..3, the time it
 *                               starts at (default the machine's)
 *   "delays": {"status": 10, "login": 30, "connectFail": 500,
 *              "reply": 5, "streamStart": 20,      milliseconds
 *              "replyByCode": {"3000": 300},       a code's own reply delay
 *              "reconnectMs": 5000,     a lost login tried again after that
 *              "fullRecoveryDownMs": 3000}   the full recovery's restart
 *   "pictures": "plain" | "textured"   the cameras' pictures (see
 *                               vexanet_sim.h)
 *   "faults": {
 *     "refuseLogin": true       VX_Login returns 0
 *     "dropAfterMs": 2000       the recorder ends each login after that
 *                               long online (it reconnects)
 *     "dropStatus": 57          57 (login ended) or 2 (connection lost)
 *     "restart": {"afterMs": 5000, "downMs": 3000, "everyMs": 0}
 *                               the recorder restarts: away after afterMs,
 *                               back downMs later, again every everyMs
 *                               (above downMs, else only once)
 *     "trailerGap": {"startFrame": 25, "frames": 200}   A != B there
 *     "malformedReplies": true | [2005, 3803]   bodies cut and broken
 *     "oversizedReplies": true | [...]          values padded to 4 KiB,
 *                                               1000 extra elements
 *     "strayReplies": true | [...]   each reply also sent for a login
 *                                    handle that was never given out
 *     "slowReplyMs": 3000       replies delayed by that much
 *     "replyResults": {"2025": -12}   the result of a code, from the call
 *                               and in its reply; the request is not applied
 *     "badHeader": "lengths" | "short"   impossible lengths inside the
 *                                        header / a header of 600 bytes
 *     "garbageFrames": 50       every 50th video frame holds random bytes
 *     "refuseLiveStarts": 1     the first live start of each channel fails
 *                               (VX_RealPlayEx returns 0)
 *     "channels": [2, 5]        the stream faults (trailerGap, badHeader,
 *                               garbageFrames, refuseLiveStarts) only on
 *                               these channels
 *     "refusedCalls": [3804]    the call returns -1, nothing changes, no reply
 *     "failedReplies": [3809]   accepted, nothing changes, the reply says -1
 *     "lostReplies": [3810]     applied, but no reply comes
 *     "junkHits": true          the LAN search also sends broken hits
 *     "formatFails": true | [1] the format of these disks (DevIndex) fails
 *     "replayStallMs": 3000     replays stop sending frames after that long
 *     "replayErrorMs": 3000     replays end with reply 3010 and -1 after that
 *     "downloadStall": {"atPercent": 40, "downloads": 1}
 *                               the first downloads stop there, silent
 *     "downloadResults": [-14, -15, -16, -3], "downloadResultAt": 20
 *                               the next downloads end with reply 3013 and
 *                               each result in turn at that percentage
 *     "downloadTimestamp": "missing" or {"shiftMs": -90000}
 *                               status 55 without its Timestamp, or shifted
 *     "writeBytesPerSecond": 4000   the disk takes at most that many bytes
 *                               a second, shared by every file written at
 *                               once (recordings, downloads), as a slow
 *                               disk does
 *   }
 *   The LAN's keys ("lanCameras", "channelProtocols", "lanSearch"): SimLan.cpp.
 *   The channels' encoding ("streamCaps", "bestParameters"): SimStreams.cpp.
 *   "recordings": {...}         see RecordingProfile.cpp
 */

namespace vexanet {

namespace {

void warn(std::vector<std::string>* warnings, const std::string& text)
{
    if (warnings)
        warnings->push_back(text);
}

std::vector<bool> channelList(const QJsonValue& value, int channels, bool* ok)
{
    std::vector<bool> out(channels, false);
    *ok = value.isArray();
    for (const QJsonValue& v : value.toArray()) {
        int ch = v.toInt(0);
        if (ch >= 1 && ch <= channels)
            out[ch - 1] = true;
        else
            *ok = false;
    }
    return out;
}

CodeSet codeSet(const QJsonValue& value)
{
    CodeSet set;
    if (value.isBool()) {
        set.all = value.toBool();
    } else if (value.isArray()) {
        for (const QJsonValue& v : value.toArray())
            set.codes.insert(v.toInt(-1));
    }
    return set;
}

int boundedInt(const QJsonObject& o, const char* key, int fallback, int lo, int hi)
{
    if (!o.contains(key))
        return fallback;
    return std::clamp(o.value(key).toInt(fallback), lo, hi);
}

void readDownloadFaults(const QJsonObject& f, SimFaults* faults, std::vector<std::string>* warnings)
{
    const QJsonObject stall = f.value("downloadStall").toObject();
    faults->stallDownloads = boundedInt(stall, "downloads", 0, 0, 1 << 20);
    faults->stallPercent = boundedInt(stall, "atPercent", 40, 0, 99);
    for (const QJsonValue& v : f.value("downloadResults").toArray()) {
        const int r = v.toInt(0);
        if (r < -128 || r > 127 || r == 0)
            warn(warnings, "faults.downloadResults: a result out of -128..127 or 0 ignored");
        else
            faults->downloadResults.push_back(r);
    }
    faults->downloadResultPercent = boundedInt(f, "downloadResultAt", 20, 0, 99);
    const QJsonValue stamp = f.value("downloadTimestamp");
    if (stamp.isString() && stamp.toString() == QLatin1String("missing"))
        faults->downloadNoTimestamp = true;
    else if (stamp.isObject())
        faults->downloadTimestampShiftMs = boundedInt(stamp.toObject(), "shiftMs", 0, -24 * 3600 * 1000, 24 * 3600 * 1000);
    else if (!stamp.isUndefined())
        warn(warnings, "faults.downloadTimestamp: neither \"missing\" nor an object, ignored");
}

void readRestart(const QJsonObject& f, SimFaults* faults, std::vector<std::string>* warnings)
{
    if (!f.contains("restart"))
        return;
    if (!f.value("restart").isObject()) {
        warn(warnings, "faults.restart: not an object, ignored");
        return;
    }
    const QJsonObject r = f.value("restart").toObject();
    const int day = 24 * 3600 * 1000;
    SimRestart& restart = faults->restart;
    restart.afterMs = boundedInt(r, "afterMs", restart.afterMs, 0, day);
    restart.downMs = boundedInt(r, "downMs", restart.downMs, 1, day);
    restart.everyMs = boundedInt(r, "everyMs", restart.everyMs, 0, day);
    if (restart.everyMs > 0 && restart.everyMs <= restart.downMs) {
        // It would never be back.
        warn(warnings, "faults.restart: everyMs not above downMs, it restarts once");
        restart.everyMs = 0;
    }
    faults->restarts = true;
}

// {"code": value, ...} with codes of 1..0xFFFFFF and bounded values.
std::map<int, int> codeMap(const QJsonValue& value, int lo, int hi, const char* what,
                           std::vector<std::string>* warnings)
{
    std::map<int, int> out;
    const QJsonObject o = value.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool ok = false;
        const int code = it.key().toInt(&ok);
        if (!ok || code <= 0 || code > 0xFFFFFF || !it.value().isDouble()) {
            warn(warnings, std::string(what) + ": entry \"" + it.key().toStdString() + "\" ignored");
            continue;
        }
        out[code] = std::clamp(it.value().toInt(), lo, hi);
    }
    return out;
}

std::vector<SimDisk> diskList(const QJsonValue& value, std::vector<std::string>* warnings)
{
    std::vector<SimDisk> out;
    for (const QJsonValue& v : value.toArray()) {
        if (out.size() == 16) {
            warn(warnings, "disks: more than 16 ignored");
            break;
        }
        const QJsonObject d = v.toObject();
        SimDisk disk;
        disk.name = d.value("name").toString().left(63).toStdString();
        disk.totalMb = boundedInt(d, "total", 0, 0, 0x7fffffff);
        disk.usedMb = std::min(boundedInt(d, "used", 0, 0, 0x7fffffff), disk.totalMb);
        disk.status = boundedInt(d, "status", 0, 0, 8);
        if (disk.name.empty())
            warn(warnings, "disks: a disk without name");
        out.push_back(disk);
    }
    return out;
}

SimClock clockOf(const QJsonObject& c, SimClock clock, std::vector<std::string>* warnings)
{
    clock.timezone = boundedInt(c, "timezone", clock.timezone, 0, 33);
    clock.format = boundedInt(c, "format", clock.format, 0, 3);
    if (c.contains("time")) {
        const QString time = c.value("time").toString();
        if (QDateTime::fromString(time, "yyyy-MM-dd HH:mm:ss").isValid())
            clock.time = time.toStdString();
        else
            warn(warnings, "clock.time: not yyyy-MM-dd HH:mm:ss, the machine's time used");
    }
    return clock;
}

// The folder current at the library's first start. A relative profile name
// is taken from there, so that the process reads one profile for its whole
// life, also after the program makes another folder current (the playback
// window makes the application folder current).
const QString& startFolder()
{
    static const QString folder = QDir::currentPath();
    return folder;
}

} // namespace

SimProfile SimProfile::defaults()
{
    SimProfile p;
    p.address = CORAVEL_DEFAULT_RECORDER_IP;
    p.online.assign(p.channels, true);
    p.audio.assign(p.channels, false);
    for (int i = 0; i < p.channels; i += 2)
        p.audio[i] = true;
    p.channelNames.assign(p.channels, std::string());
    // Two free channels to try adding on; a profile that gives "channels"
    // gets a camera on each.
    p.lan.freeFrom = p.channels - 2;
    SimAccount admin;
    admin.user = "admin";
    admin.password = CORAVEL_DEFAULT_PASSWORD;
    p.accounts.push_back(admin);
    // Everything the program reads from it, except the one token that
    // switches its PTZ lists off again.
    // Two disks and an empty bay.
    p.disks = {{"sata-1", 1907729, 523001, 1}, {"sata-2", 953869, 953869, 0}, {"sata-3", 0, 0, 0}};
    p.capabilities = "GB28181_NVR,GB28181_ALARM_INPUT,Multiple_IP,stream_on_vxp,"
                     "AgingData_Reset,DateFormat_V2,Ptz_Orbit_Locus_Locate,AlarmRecType_Set";
    p.cloudPassword = "Cloud2468";
    p.systemInfo.model = "CRV-NVR";
    p.systemInfo.serialNumber = "CRV20250211000016";
    p.systemInfo.softwareVersion = "V3.0.1 build 250211";
    p.systemInfo.hardwareVersion = "V1.2";
    return p;
}

SimProfile SimProfile::load(std::vector<std::string>* warnings, std::string* text)
{
    SimProfile p = defaults();
    // Taken at the first start, a profile named or not.
    const QString& folder = startFolder();
    const char* path = std::getenv("VEXANET_SIM_PROFILE");
    if (!path || !*path)
        return p;
    QFile file(QDir(folder).absoluteFilePath(QString::fromLocal8Bit(path)));
    if (!file.open(QIODevice::ReadOnly)) {
        warn(warnings, "profile not readable, defaults used");
        return p;
    }
    // A profile is a few lines; anything far larger is not one.
    QByteArray data = file.read(1 << 20);
    if (text)
        *text = data.toStdString();
    p.readJson(data.toStdString(), warnings);
    return p;
}

void SimProfile::readJson(const std::string& text, std::vector<std::string>* warnings)
{
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    if (doc.isNull() || !doc.isObject()) {
        warn(warnings, "profile is not a JSON object, defaults used");
        return;
    }
    const QJsonObject o = doc.object();

    if (o.contains("address"))
        address = o.value("address").toString().toStdString();
    port = boundedInt(o, "port", port, 1, 65535);
    if (o.contains("channels")) {
        int n = boundedInt(o, "channels", channels, 1, 128);
        if (n != o.value("channels").toInt())
            warn(warnings, "channels out of range 1..128, clamped");
        channels = n;
        lan.freeFrom = channels;
        online.assign(channels, true);
        audio.assign(channels, false);
        for (int i = 0; i < channels; i += 2)
            audio[i] = true;
    }
    bool ok = true;
    if (o.contains("online")) {
        online = channelList(o.value("online"), channels, &ok);
        if (!ok)
            warn(warnings, "online: channel numbers out of range ignored");
    }
    if (o.contains("audio")) {
        audio = channelList(o.value("audio"), channels, &ok);
        if (!ok)
            warn(warnings, "audio: channel numbers out of range ignored");
    }
    channelNames.assign(channels, std::string());
    const QJsonArray names = o.value("channelNames").toArray();
    for (int i = 0; i < names.size() && i < channels; ++i)
        channelNames[i] = names.at(i).toString().left(63).toStdString();

    if (o.contains("accounts")) {
        accounts.clear();
        for (const QJsonValue& v : o.value("accounts").toArray()) {
            const QJsonObject a = v.toObject();
            SimAccount acc;
            acc.user = a.value("user").toString().left(31).toStdString();
            acc.password = a.value("password").toString().left(31).toStdString();
            acc.email = a.value("email").toString().left(31).toStdString();
            if (a.contains("localRights"))
                acc.localRights = a.value("localRights").toString().left(31).toStdString();
            if (a.contains("remoteRights"))
                acc.remoteRights = a.value("remoteRights").toString().left(31).toStdString();
            acc.enabled = a.value("enabled").toBool(true);
            acc.localLogin = a.value("localLogin").toBool(false);
            if (acc.user.empty()) {
                warn(warnings, "account without user ignored");
                continue;
            }
            accounts.push_back(acc);
        }
    }
    maxUsers = boundedInt(o, "maxUsers", maxUsers, 1, 64);
    freeSlots = o.value("freeSlots").toBool(freeSlots);
    keepState = o.value("keepState").toBool(keepState);
    if (o.contains("capabilities"))
        capabilities = o.value("capabilities").toString().toStdString();
    if (o.contains("cloudPassword"))
        cloudPassword = o.value("cloudPassword").toString().left(31).toStdString();
    const QJsonObject info = o.value("systemInfo").toObject();
    const std::pair<const char*, std::string*> infoKeys[] = {
        {"model", &systemInfo.model},
        {"serialNumber", &systemInfo.serialNumber},
        {"softwareVersion", &systemInfo.softwareVersion},
        {"hardwareVersion", &systemInfo.hardwareVersion}};
    for (const auto& k : infoKeys)
        if (info.contains(k.first))
            *k.second = info.value(k.first).toString().left(63).toStdString();

    for (const QJsonValue& v : o.value("schedule").toArray()) {
        const QJsonObject s = v.toObject();
        SimScheduleEntry e;
        e.atMs = boundedInt(s, "atMs", 0, 0, 24 * 3600 * 1000);
        e.channel = s.value("channel").toInt(0);
        e.online = s.value("online").toBool(true);
        if (e.channel < 1 || e.channel > channels) {
            warn(warnings, "schedule: channel out of range ignored");
            continue;
        }
        schedule.push_back(e);
    }

    if (o.contains("disks"))
        disks = diskList(o.value("disks"), warnings);
    storagePolicy = boundedInt(o, "storagePolicy", storagePolicy, 0, 1);
    clock = clockOf(o.value("clock").toObject(), clock, warnings);

    const QJsonObject d = o.value("delays").toObject();
    const int maxDelay = 60000;
    delays.status = boundedInt(d, "status", delays.status, 0, maxDelay);
    delays.login = boundedInt(d, "login", delays.login, 0, maxDelay);
    delays.connectFail = boundedInt(d, "connectFail", delays.connectFail, 0, maxDelay);
    delays.reply = boundedInt(d, "reply", delays.reply, 0, maxDelay);
    delays.streamStart = boundedInt(d, "streamStart", delays.streamStart, 0, maxDelay);
    delays.replyByCode = codeMap(d.value("replyByCode"), 0, maxDelay, "delays.replyByCode", warnings);
    delays.reconnectMs = boundedInt(d, "reconnectMs", delays.reconnectMs, 10, maxDelay);
    delays.fullRecoveryDownMs = boundedInt(d, "fullRecoveryDownMs", delays.fullRecoveryDownMs, 0, maxDelay);

    if (o.contains("pictures")) {
        const QString kind = o.value("pictures").toString();
        if (kind == "textured")
            pictures = SimPictures::Textured;
        else if (kind == "plain")
            pictures = SimPictures::Plain;
        else
            warn(warnings, "pictures: unknown kind ignored");
    }

    if (o.contains("recordings"))
        recordings.read(o.value("recordings").toObject(), channels, warnings);

    const QJsonObject f = o.value("faults").toObject();
    faults.refuseLogin = f.value("refuseLogin").toBool(false);
    faults.dropAfterMs = boundedInt(f, "dropAfterMs", 0, 0, 24 * 3600 * 1000);
    faults.dropStatus = f.value("dropStatus").toInt(57) == 2 ? 2 : 57;
    readRestart(f, &faults, warnings);
    const QJsonObject gap = f.value("trailerGap").toObject();
    if (!gap.isEmpty()) {
        faults.trailerGapStart = boundedInt(gap, "startFrame", 0, 0, 1 << 30);
        faults.trailerGapFrames = boundedInt(gap, "frames", 1, 0, 1 << 30);
    }
    faults.malformed = codeSet(f.value("malformedReplies"));
    faults.oversized = codeSet(f.value("oversizedReplies"));
    faults.stray = codeSet(f.value("strayReplies"));
    faults.slowReplyMs = boundedInt(f, "slowReplyMs", 0, 0, maxDelay);
    // The result travels in the reply's top byte.
    faults.replyResults = codeMap(f.value("replyResults"), -128, 127, "faults.replyResults", warnings);
    if (f.contains("badHeader")) {
        QString kind = f.value("badHeader").toString();
        if (f.value("badHeader").isBool())
            kind = f.value("badHeader").toBool() ? "lengths" : "";
        if (kind == "lengths" || kind == "short" || kind.isEmpty())
            faults.badHeader = kind.toStdString();
        else
            warn(warnings, "badHeader: unknown kind ignored");
    }
    faults.formatFails = codeSet(f.value("formatFails"));
    faults.garbageEvery = boundedInt(f, "garbageFrames", 0, 0, 1 << 30);
    faults.refuseLiveStarts = boundedInt(f, "refuseLiveStarts", 0, 0, 1 << 30);
    faults.refusedCalls = codeSet(f.value("refusedCalls"));
    faults.failedReplies = codeSet(f.value("failedReplies"));
    faults.lostReplies = codeSet(f.value("lostReplies"));
    faults.junkHits = f.value("junkHits").toBool(false);
    lan.read(o, warnings);
    streams.read(o, channels, warnings);
    faults.replayStallMs = boundedInt(f, "replayStallMs", 0, 0, 24 * 3600 * 1000);
    faults.replayErrorMs = boundedInt(f, "replayErrorMs", 0, 0, 24 * 3600 * 1000);
    readDownloadFaults(f, &faults, warnings);
    faults.writeBytesPerSecond = boundedInt(f, "writeBytesPerSecond", 0, 0, 1 << 30);
    if (f.contains("channels")) {
        const std::vector<bool> listed = channelList(f.value("channels"), channels, &ok);
        if (!ok)
            warn(warnings, "faults.channels: channel numbers out of range ignored");
        for (int i = 0; i < channels; ++i)
            if (listed[i])
                faults.streamChannels.insert(i + 1);
        // None left (all out of range): no channel gets the stream faults.
        if (faults.streamChannels.empty())
            faults.streamChannels.insert(0);
    }
}

SimFaults SimFaults::withoutStreamFaults() const
{
    SimFaults out = *this;
    out.trailerGapStart = -1;
    out.trailerGapFrames = 0;
    out.badHeader.clear();
    out.garbageEvery = 0;
    return out;
}

} // namespace vexanet
