#include "SimProfile.h"

#include "coravel_defaults.h"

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
 *                 "enabled": true}]       (default: admin, default password)
 *   "maxUsers": 16
 *   "capabilities": "GB28181_NVR,Multiple_IP,..."   reply 1020's text
 *   "schedule": [{"atMs": 500, "channel": 3, "online": false}]
 *                               channel state changes after VX_Init
 *   "delays": {"status": 10, "login": 30, "connectFail": 500,
 *              "reply": 5, "streamStart": 20,      milliseconds
 *              "replyByCode": {"3000": 300}}       a code's own reply delay
 *   "faults": {
 *     "refuseLogin": true       VX_Login returns 0
 *     "dropAfterMs": 2000       the recorder ends each login after that
 *     "dropStatus": 57          57 (login ended) or 2 (connection lost)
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
 *   }
 *   The LAN's keys ("lanCameras", "channelProtocols", "lanSearch"): SimLan.cpp.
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
    SimAccount admin;
    admin.user = "admin";
    admin.password = CORAVEL_DEFAULT_PASSWORD;
    p.accounts.push_back(admin);
    // Everything the program reads from it, except the one token that
    // switches its PTZ lists off again.
    p.capabilities = "GB28181_NVR,GB28181_ALARM_INPUT,Multiple_IP,stream_on_vxp,"
                     "AgingData_Reset,DateFormat_V2,Ptz_Orbit_Locus_Locate,AlarmRecType_Set";
    return p;
}

SimProfile SimProfile::load(std::vector<std::string>* warnings)
{
    SimProfile p = defaults();
    const char* path = std::getenv("VEXANET_SIM_PROFILE");
    if (!path || !*path)
        return p;
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        warn(warnings, "profile not readable, defaults used");
        return p;
    }
    // A profile is a few lines; anything far larger is not one.
    QByteArray data = file.read(1 << 20);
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
            if (acc.user.empty()) {
                warn(warnings, "account without user ignored");
                continue;
            }
            accounts.push_back(acc);
        }
    }
    maxUsers = boundedInt(o, "maxUsers", maxUsers, 1, 64);
    if (o.contains("capabilities"))
        capabilities = o.value("capabilities").toString().toStdString();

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

    const QJsonObject d = o.value("delays").toObject();
    const int maxDelay = 60000;
    delays.status = boundedInt(d, "status", delays.status, 0, maxDelay);
    delays.login = boundedInt(d, "login", delays.login, 0, maxDelay);
    delays.connectFail = boundedInt(d, "connectFail", delays.connectFail, 0, maxDelay);
    delays.reply = boundedInt(d, "reply", delays.reply, 0, maxDelay);
    delays.streamStart = boundedInt(d, "streamStart", delays.streamStart, 0, maxDelay);
    delays.replyByCode = codeMap(d.value("replyByCode"), 0, maxDelay, "delays.replyByCode", warnings);

    const QJsonObject f = o.value("faults").toObject();
    faults.refuseLogin = f.value("refuseLogin").toBool(false);
    faults.dropAfterMs = boundedInt(f, "dropAfterMs", 0, 0, 24 * 3600 * 1000);
    faults.dropStatus = f.value("dropStatus").toInt(57) == 2 ? 2 : 57;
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
    faults.garbageEvery = boundedInt(f, "garbageFrames", 0, 0, 1 << 30);
    faults.refuseLiveStarts = boundedInt(f, "refuseLiveStarts", 0, 0, 1 << 30);
    faults.refusedCalls = codeSet(f.value("refusedCalls"));
    faults.failedReplies = codeSet(f.value("failedReplies"));
    faults.lostReplies = codeSet(f.value("lostReplies"));
    faults.junkHits = f.value("junkHits").toBool(false);
    lan.read(o, warnings);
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
