// Writes the seed corpora of the fuzz targets from what the simulated
// recorder sends: its replies, status texts, stream headers and frame
// trailers, with and without its faults.
//
//   fuzz_capture_corpus CORPUS_DIR   (tests/fuzz/corpus)
#include "device/DeviceEventInfo.h"
#include "ptz/PtzCommands.h"

#include "coravel_defaults.h"
#include "vexanet.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// The same number can occur under two kinds, so a search has to compare kind and code together.
struct Event {
    int kind; // 0 status, 1 reply, 2 stream data
    int code; // status, reply type word or data type
    QByteArray data;
};

// Everything the library's threads deliver, in order.
class Inbox {
public:
    // The library's callbacks are plain functions, so they reach the inbox through this one
    // instance. All sessions share it and events are never removed, which keeps an index from
    // mark() valid for the whole run.
    static Inbox& instance()
    {
        static Inbox inbox;
        return inbox;
    }
    void push(const Event& e)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(e);
        m_changed.notify_all();
    }
    // The first event of the kind and code after index from.
    bool waitFor(int kind, int code, size_t from, Event* out, int count = 1)
    {
        // Returns false after five seconds without a match, and writes to out only on success.
        // With count 3 it is the third match at or after from that ends the wait.
        std::unique_lock<std::mutex> lock(m_mutex);
        // The list is searched again from the start index on each wake-up and once before
        // sleeping, so an event that came in before the wait is found as well.
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] {
            int seen = 0;
            for (size_t i = from; i < m_events.size(); ++i) {
                if (m_events[i].kind == kind && m_events[i].code == code && ++seen == count) {
                    *out = m_events[i];
                    return true;
                }
            }
            return false;
        });
    }
    // Hands out a copy, so the caller can walk it without the lock while callbacks go on adding.
    // An index past the end gives an empty list.
    std::vector<Event> since(size_t from)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::vector<Event>(m_events.begin() + long(std::min(from, m_events.size())),
                                  m_events.end());
    }
    // Take the mark before the call that causes the event. Taken afterwards, it could lie behind
    // an answer that came quickly, and the wait would miss it.
    size_t mark()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events.size();
    }

private:
    std::mutex m_mutex; // guards m_events
    std::condition_variable m_changed;
    std::vector<Event> m_events;
};

int onStatus(int, int status, const void* data, void*)
{
    // The data of VX_STATUS_BLOCK is not read as text; its event is recorded with an empty array,
    // as is one with null data.
    const bool text = data && status != VX_STATUS_BLOCK;
    Inbox::instance().push({0, status, text ? QByteArray(static_cast<const char*>(data)) : QByteArray()});
    return 0;
}

int onReply(int, int type, const char* text, void*)
{
    // The type word is stored as received; reply() and replies() reduce it with replyCode() before
    // comparing it with the command.
    Inbox::instance().push({1, type, text ? QByteArray(text) : QByteArray()});
    return 0;
}

int onData(int, int type, const unsigned char* data, int len, RealFrameInfo*)
{
    // The length is passed on because stream data can contain zero bytes, and the array holds its
    // own copy once the callback has returned.
    Inbox::instance().push({2, type, QByteArray(reinterpret_cast<const char*>(data), len)});
    return 0;
}

// The corpus directory; main sets it before the first session, since a session's constructor
// already saves seeds.
QString g_root;

// Creates the target's directory when needed and replaces a file of the same name, so a second run
// overwrites the seeds. A file that cannot be opened ends the program with status 1.
void save(const char* target, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(g_root + "/" + target);
    QFile f(g_root + "/" + target + "/" + name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
    f.write(bytes);
}

// One login against a profile; the statuses of the login, the replies
// asked for, the PTZ answers and a little of two streams.
class Session {
public:
    // Writes the profile, points the environment at it and only then starts the library and
    // registers the callbacks, so that they are in place when the login begins to deliver events.
    // A failed login ends the program.
    Session(const QByteArray& profile, const QString& tag) : m_tag(tag)
    {
        QFile f(m_dir.filePath("profile.json"));
        if (!f.open(QIODevice::WriteOnly) || f.write(profile) != profile.size())
            std::exit(1);
        // Closing flushes the profile to disk before its path is published.
        f.close();
        qputenv("VEXANET_SIM_PROFILE", f.fileName().toLocal8Bit());
        VX_Init();
        VX_SetStatusCallback(&onStatus, nullptr);
        VX_SetAuxResponseCallback(&onReply, nullptr);
        // Events of earlier sessions are still in the inbox; without this mark an old
        // VX_STATUS_LOGIN_OK would pass for this login.
        const size_t from = Inbox::instance().mark();
        m_handle = VX_Login(CORAVEL_DEFAULT_RECORDER_IP, 555, "admin", CORAVEL_DEFAULT_PASSWORD, 0);
        Event e;
        if (m_handle <= 0 || !Inbox::instance().waitFor(0, VX_STATUS_LOGIN_OK, from, &e)) {
            std::fprintf(stderr, "login failed\n");
            std::exit(1);
        }
        // Both channel statuses are optional: if one does not arrive in time, no seed is written
        // for it and the session goes on.
        if (Inbox::instance().waitFor(0, VX_STATUS_CHANNEL_COUNT, from, &e))
            save("channel_status", "status-50-" + m_tag, e.data);
        if (Inbox::instance().waitFor(0, VX_STATUS_CHANNEL_STATES, from, &e))
            save("channel_status", "status-51-" + m_tag, e.data);
    }
    // The destructor's body runs before the members are destroyed, so the library is shut down
    // before m_dir deletes the profile.
    ~Session() { VX_Cleanup(); }

    // Asks for a configuration and returns the first reply whose reduced type equals the command.
    // If none comes, it reports that and returns an empty array, so the caller's seed file is
    // empty and the run continues.
    QByteArray reply(int command)
    {
        const size_t from = Inbox::instance().mark();
        int result = 0;
        VX_GetConfig(m_handle, command, 0, "", 0, &result);
        for (int i = 0; i < 100; ++i) {
            for (const Event& e : Inbox::instance().since(from)) {
                if (e.kind == 1 && replyCode(e.code) == command)
                    return e.data;
            }
            Event ignored;
            Inbox::instance().waitFor(1, -1, from, &ignored);
        }
        std::fprintf(stderr, "no reply %d\n", command);
        return QByteArray();
    }

    // The first count replies of a get call (the search's hits).
    std::vector<QByteArray> replies(int command, int count)
    {
        const size_t from = Inbox::instance().mark();
        int result = 0;
        VX_GetConfig(m_handle, command, 0, "", 0, &result);
        Event e;
        // The wait only sets how long to collect. After a timeout the replies that did arrive are
        // returned, and any beyond count that came in by then are included.
        Inbox::instance().waitFor(1, command, from, &e, count);
        std::vector<QByteArray> out;
        for (const Event& x : Inbox::instance().since(from))
            if (x.kind == 1 && replyCode(x.code) == command)
                out.push_back(x.data);
        return out;
    }

    // The reply to a set call.
    QByteArray set(int command, const QByteArray& body)
    {
        const size_t from = Inbox::instance().mark();
        VX_SetConfig(m_handle, command, 0, body.constData(), body.size());
        Event e;
        // No reply within five seconds gives an empty array, without a message.
        return Inbox::instance().waitFor(1, command, from, &e) ? e.data : QByteArray();
    }

    QByteArray ptz(const QByteArray& command)
    {
        const size_t from = Inbox::instance().mark();
        // The command is addressed by a channel line put in front of it, the element that
        // SentTexts::commands() strips off again.
        const QByteArray text = "<channelid>0</channelid>\n" + command;
        Event e;
        // A non-zero result means that the command was not accepted, so there is no answer to wait
        // for. A refused command and a missing answer both give an empty array.
        if (VX_TextCommand(m_handle, text.constData()) != 0
            || !Inbox::instance().waitFor(0, VX_STATUS_PTZ_ANSWER, from, &e))
            return QByteArray();
        return e.data;
    }

    // The answer to a record search: kind 1 month, 2 day, 3 the file list.
    QByteArray search(int kind, int channel, const QByteArray& text)
    {
        // The three kinds differ only in the call that starts them; from here on the answer is
        // picked up the same way. Kind 3 does not use the channel argument, as its request text
        // holds the conditions.
        const size_t from = Inbox::instance().mark();
        int rc = -1;
        if (kind == 1)
            rc = VX_QueryRecordMonth(m_handle, channel, text.constData());
        else if (kind == 2)
            rc = VX_QueryRecordDay(m_handle, channel, text.constData());
        else
            rc = VX_Request(m_handle, 1021, 0, text.constData());
        if (rc != 0) {
            std::fprintf(stderr, "record search %d failed\n", kind);
            std::exit(1);
        }
        for (int i = 0; i < 100; ++i) {
            for (const Event& e : Inbox::instance().since(from)) {
                // The first reply after the mark is taken, whatever its type, so no other request
                // may be pending when a search starts.
                if (e.kind == 1)
                    return e.data;
            }
            Event ignored;
            Inbox::instance().waitFor(1, -1, from, &ignored);
        }
        std::fprintf(stderr, "no answer to record search %d\n", kind);
        return QByteArray();
    }

    // The header and the first frames of a stream of channel 1.
    std::vector<Event> stream(int stream, int frames)
    {
        const size_t from = Inbox::instance().mark();
        RealPlayRequest req{554, 1, VX_SELECTOR(stream, 0), nullptr};
        const int h = VX_RealPlayEx(m_handle, "vxp://" CORAVEL_DEFAULT_RECORDER_IP, "admin",
                                    CORAVEL_DEFAULT_PASSWORD, &onData, &req);
        Event e;
        // Ends once the given number of video events has arrived, or after five seconds with
        // fewer.
        Inbox::instance().waitFor(2, VX_DATA_VIDEO, from, &e, frames);
        VX_StopRealPlay(h);
        // Everything since the mark is returned: the header, the video, perhaps more frames than
        // asked for, and statuses that came in between. Callers therefore filter by kind and code.
        return Inbox::instance().since(from);
    }

private:
    QTemporaryDir m_dir;
    QString m_tag;
    int m_handle = 0;
};

// Low byte first: 48 becomes 0x30 0x00 and 300 becomes 0x2C 0x01. Bits above the lowest sixteen
// are dropped.
QByteArray le16(int v)
{
    QByteArray b(2, 0);
    b[0] = char(v & 0xFF);
    b[1] = char((v >> 8) & 0xFF);
    return b;
}

// Frame trailer seeds: the kind byte, then each frame's last 48 bytes with
// a 40 ms clock step.
QByteArray trailerRun(const std::vector<Event>& events, int kind)
{
    QByteArray run(1, char(kind));
    for (const Event& e : events) {
        if (e.kind != 2 || e.code != VX_DATA_VIDEO)
            continue;
        // A frame shorter than 48 bytes is taken whole, which is why its size is written in front.
        // A full entry is 2 + 1 + 48 = 51 bytes, so 30 such frames make a run of 1531 bytes with
        // the kind byte.
        const QByteArray tail = e.data.right(48);
        run += le16(tail.size()) + char(4) + tail;
    }
    return run;
}

// Stream 0 is saved under "-main" and stream 1 under "-sub", each with its first header and one
// run of trailers.
void captureStreams(Session& s, const QString& tag)
{
    for (int stream = 0; stream < 2; ++stream) {
        const std::vector<Event> events = s.stream(stream, 30);
        const QString name = tag + (stream ? "-sub" : "-main");
        for (const Event& e : events) {
            if (e.kind == 2 && e.code == VX_DATA_HEADER) {
                save("stream_header", "header-" + name, e.data);
                // One header per stream is enough; a later one would overwrite it under the same
                // name.
                break;
            }
        }
        save("frame_trailer", "frames-" + name, trailerRun(events, 1));
    }
}

// The record searches' answers of channel 1 and 2 on days of the default
// schedule, into the corpora of their readers.
void saveSearches(Session& s, const char* suffix, bool minutes)
{
    // The date is read once, so all searches agree even if midnight passes during the run. The
    // requests depend on the day on which the corpus is written.
    const QDate today = QDate::currentDate();
    const QByteArray month = today.toString("yyyyMM").toLatin1();
    save("month_map", QStringLiteral("reply-3016") + suffix, s.search(1, 1, month));
    for (int back : {0, 1}) {
        const QByteArray day = today.addDays(-back).toString("yyyyMMdd").toLatin1();
        const QString name = QString("-%1%2").arg(back ? "yesterday" : "today").arg(suffix);
        // Today is asked of channel 2 and yesterday of channel 1. The name joins the parts: with
        // the suffix "-malformed", yesterday's slices go to "reply-3017-yesterday-malformed".
        save(minutes ? "day_minutes" : "time_slices", QString(minutes ? "reply-3001" : "reply-3017") + name,
             s.search(2, 2 - back, day));
        // The minute form is saved for the day searches alone; the file lists are taken only in
        // the other sessions.
        if (minutes)
            continue;
        for (int page : {0, 1}) {
            // The search spans the whole day, and two pages are asked for, counted from 0.
            const QByteArray body = "<REQUEST_PARAM\nRecordMode=\"ALL\"\nStartTime=\"" + day
                                    + " 00:00:00\"\nEndTime=\"" + day + " 23:59:59\"\nMediaType=\"AUDIOVIDEO\"\n"
                                    "StreamIndex=\"0\"\nMinSize=\"-1\"\nMaxSize=\"-1\"\nPage=\""
                                    + QByteArray::number(page) + "\"\n/>";
            save("record_files", QString("reply-1021-page%1").arg(page) + name, s.search(3, 1, body));
        }
    }
}

// A fragment and not a complete JSON object: each profile ends in a comma and a space before it
// and adds the closing brace after it.
const char kDelays[] = R"("delays": {"status": 1, "login": 5, "connectFail": 30, "reply": 1, "streamStart": 5})";

// The replies the readers take, each into its target's corpus; returns the
// channel list.
QByteArray saveReplies(Session& s, const char* suffix)
{
    save("capabilities", QStringLiteral("reply-1020") + suffix, s.reply(1020));
    // Two targets read this reply, so it is requested once and saved to both.
    const QByteArray lan = s.reply(2005);
    save("lan_config", QStringLiteral("reply-2005") + suffix, lan);
    save("network_page", QStringLiteral("reply-2005") + suffix, lan);
    // The GB28181 seeds start with their channel count.
    save("gb28181_config", QStringLiteral("reply-2015") + suffix, char(8) + s.reply(2015));
    save("cloud_password", QStringLiteral("reply-2515") + suffix, s.reply(2515));
    save("system_info", QStringLiteral("reply-3000") + suffix, s.reply(3000));
    save("account_list", QStringLiteral("reply-2510") + suffix, s.reply(2510));
    const QByteArray list = s.reply(3803);
    save("channel_list", QStringLiteral("reply-3803") + suffix, list);
    save("general_config", QStringLiteral("reply-2500") + suffix, s.reply(2500));
    save("time_config", QStringLiteral("reply-2505") + suffix, s.reply(2505));
    save("reboot_schedule", QStringLiteral("reply-3020") + suffix, s.reply(3020));
    save("disk_list", QStringLiteral("reply-3500") + suffix, s.reply(3500));
    save("storage_policy", QStringLiteral("reply-3502") + suffix, s.reply(3502));
    // Channel 1 reports sound and best parameters in the first profile.
    for (int ch : {0, 1})
        save("stream_caps", QStringLiteral("reply-2561-channel%1").arg(ch + 1) + suffix,
             s.set(2561, "<REQUEST_PARAM\r\nChannelId=\"" + QByteArray::number(ch) + "\"\r\n/>"));
    // One channel and then all of them, with 0xff as the channel number; the two answers get
    // separate names.
    save("osd_reply", QStringLiteral("reply-2550") + suffix, s.set(2550, "<REQUEST_PARAM\r\nChannelId=\"3\"\r\n/>"));
    save("osd_reply", QStringLiteral("reply-2550-all") + suffix, s.set(2550, "<REQUEST_PARAM\r\nChannelId=\"0xff\"\r\n/>"));
    save("stream_encode", QStringLiteral("reply-2560") + suffix, s.set(2560, "<REQUEST_PARAM\r\nChannelId=\"0\"\r\n/>"));
    save("stream_encode", QStringLiteral("reply-2560-all") + suffix,
         s.set(2560, "<REQUEST_PARAM\r\nChannelId=\"0xff\"\r\n/>"));
    return list;
}

} // namespace

// Each session lives in a block of its own, so its destructor shuts the library down before the
// next one sets another profile and starts it again.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);

    {
        // Names in GBK, some channels offline, one without a camera.
        Session s(QByteArray("{\"channels\": 8, \"online\": [1, 2, 3, 5], \"audio\": [1],"
                             " \"channelNames\": [\"Gate\", \"\", \"\xe5\xa4\xa7\xe9\x97\xa8\","
                             " \"\xe5\x90\x8e\xe9\x99\xa2 Yard 2\"], \"bestParameters\": [1], ")
                      + kDelays + "}",
                  "plain");
        const QByteArray list = saveReplies(s, "");
        // The names of the list, for the name decoders.
        int n = 0;
        // The marker's spelling has to match the reply exactly. Going on from at + 1 is enough,
        // because the marker cannot overlap itself.
        for (int at = list.indexOf("ChannnelName=\""); at >= 0;
             at = list.indexOf("ChannnelName=\"", at + 1)) {
            // The marker is 14 characters long, so this is the first character of the value: with
            // the marker at 100, the value starts at 114 and runs to the next quote.
            const int start = at + 14;
            const QByteArray hex = list.mid(start, list.indexOf('"', start) - start);
            // Channels without a name are passed over before n is raised, so the seed numbers have
            // no gaps.
            if (hex.isEmpty())
                continue;
            ++n;
            save("hex_name", QString("name-%1").arg(n), char(0xFF) + hex);
            save("hex_name", QString("name-%1-cut").arg(n), char(5) + hex);
            // The hex_name seeds hold the digits as text behind one leading byte; this one holds
            // the bytes that the digits stand for.
            save("gbk_name", QString("name-%1").arg(n), QByteArray::fromHex(hex));
        }
        save("ptz_answer", "preset-list", s.ptz(PtzCommands::query(PtzCommands::GetPresetList)));
        // The answers to these two commands are dropped, but ptz() waits for each before the next
        // goes out, so the watch-guard query follows a guard that has been set.
        s.ptz(PtzCommands::setPreset("Gate west"));
        s.ptz(PtzCommands::setWatchGuard("2"));
        save("ptz_answer", "watch-guard", s.ptz(PtzCommands::query(PtzCommands::GetWatchGuard)));
        save("ptz_answer", "locus-list", s.ptz(PtzCommands::query(PtzCommands::GetLocusList)));
        save("ptz_answer", "orbit-list", s.ptz(PtzCommands::query(PtzCommands::GetOrbitList)));
        save("ptz_answer", "locate-cfg", s.ptz(PtzCommands::query(PtzCommands::GetLocateCfg)));
        captureStreams(s, "plain");
        saveSearches(s, "", false);
    }
    {
        // The flag passed to saveSearches has to agree with dayReply in the profile, since it
        // alone chooses the folder and the name of the day answers.
        Session s(QByteArray("{\"channels\": 4, \"recordings\": {\"dayReply\": 3001}, ") + kDelays + "}", "minutes");
        saveSearches(s, "", true);
    }
    {
        // Accounts as a recorder lists them: logged in here and over the
        // network, values to escape, the unused places as "Default".
        Session s(QByteArray("{\"accounts\": [{\"user\": \"admin\", \"password\": \"" CORAVEL_DEFAULT_PASSWORD
                             "\"}, {\"user\": \"guard\", \"password\": \"g1\", \"email\": \"a&b<c>@x.cn\","
                             " \"localRights\": \"101\", \"remoteRights\": \"0101010101\", \"localLogin\": true},"
                             " {\"user\": \"\xe5\xa4\xa7\xe9\x97\xa8\", \"password\": \"x\", \"enabled\": false}],"
                             " \"maxUsers\": 6, \"freeSlots\": true, ")
                      + kDelays + "}",
                  "accounts");
        save("account_list", "reply-2510-accounts", s.reply(2510));
    }
    {
        // The faults: malformed replies, frames with differing sequences, a
        // header with impossible lengths.
        Session s(QByteArray("{\"channels\": 4, \"faults\": {\"malformedReplies\": true,"
                             " \"trailerGap\": {\"startFrame\": 2, \"frames\": 20},"
                             " \"badHeader\": \"lengths\"}, ")
                      + kDelays + "}",
                  "faults");
        // The suffix keeps these seeds beside the well-formed ones instead of overwriting them.
        saveReplies(s, "-malformed");
        saveSearches(s, "-malformed", false);
        captureStreams(s, "faults");
    }
    {
        Session s(QByteArray("{\"channels\": 64, \"faults\": {\"badHeader\": \"short\"}, ") + kDelays + "}",
                  "64");
        // Only the header is wanted from this stream, so three frames are enough and no trailer
        // run is saved.
        const std::vector<Event> events = s.stream(0, 3);
        for (const Event& e : events) {
            if (e.kind == 2 && e.code == VX_DATA_HEADER) {
                save("stream_header", "header-short", e.data);
                break;
            }
        }
    }
    {
        // The LAN search's hits, junk among them, and the replies to
        // address changes, one accepted and one refused.
        Session s(QByteArray("{\"channels\": 2, \"faults\": {\"junkHits\": true},"
                             " \"lanSearch\": {\"firstHitMs\": 1, \"hitIntervalMs\": 1}, ")
                      + kDelays + "}",
                  "lan");
        int n = 0;
        // Waits for the eleventh hit. The numbers are padded to two digits, hit-01 and so on, so
        // the files sort in order.
        for (const QByteArray& hit : s.replies(3801, 11))
            save("search_hit", QString("hit-%1").arg(++n, 2, 10, QLatin1Char('0')), hit);
        const QByteArray change = "<REQUEST_PARAM \nProtocol=\"VXP\"\nIPAddressOld=\"192.168.1.9\"\n"
                                  "IPAddressNew=\"192.168.1.60\"\nUsername=\"admin\"\nPassword=\"x\"\n"
                                  "Netmask=\"255.255.255.0\"\nGateway=\"192.168.1.1\"\n/>";
        save("address_change", "reply-3809", s.set(3809, change));
        QByteArray refused = change;
        // Asks for the address that the recorder itself has, which makes this the refused case.
        refused.replace("192.168.1.60", CORAVEL_DEFAULT_RECORDER_IP);
        save("address_change", "reply-3809-refused", s.set(3809, refused));
        QByteArray batch = change;
        // The old address now ends in 60, like the new one. The next replacement therefore matches
        // the attribute name as well, so that only the new address changes, to 61.
        batch.replace("<REQUEST_PARAM \n", "<ChannelInfo\n").replace("192.168.1.9", "192.168.1.60");
        batch.replace("IPAddressNew=\"192.168.1.60\"", "IPAddressNew=\"192.168.1.61\"");
        QByteArray second = change;
        second.replace("<REQUEST_PARAM \n", "<ChannelInfo\n").replace("192.168.1.9", "192.168.1.10");
        // Two changes in one request: the first goes from 60 to 61, the second from 10 to 60, the
        // address that the first gives up.
        save("address_change", "reply-3810", s.set(3810, batch + "\n" + second + "\n"));
    }
    std::printf("corpus written to %s\n", qPrintable(g_root));
    return 0;
}
