// A lost login through the VX_* calls alone: the recorder ends it or goes
// away as it restarts, the library tries again and comes back on the same
// handle; live streams, recordings, replays and downloads across it.
#include "tests/support/FfprobeCheck.h"
#include "tests/support/Mp4ReadBack.h"
#include "tests/support/SimRecorderPhase.h"
#include "tests/support/SimRecorderSession.h"
#include "tests/support/Yesterday.h"
#include "vexanet.h"
#include "vexanet_sim.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The delays of kFastDelays, with the reconnect period and the full
// recovery's time away of a test.
QByteArray profile(const QByteArray& keys, int reconnectMs, int fullRecoveryDownMs = 50)
{
    return "{" + keys + (keys.isEmpty() ? "" : ", ")
        + QStringLiteral(R"("delays": {"status": 1, "login": 5, "connectFail": 30, "reply": 1,
                            "streamStart": 5, "reconnectMs": %1, "fullRecoveryDownMs": %2}})")
              .arg(reconnectMs)
              .arg(fullRecoveryDownMs)
              .toLatin1();
}

struct Packet {
    int type;
    uint32_t flag;
    Clock::time_point at;
};

// One live stream's data (or a replay's), as the program's callback sees it.
class Capture {
public:
    static int onData(int handle, int type, const unsigned char*, int, RealFrameInfo* info)
    {
        auto* c = static_cast<Capture*>(info->user);
        std::lock_guard<std::mutex> lock(c->m_mutex);
        c->m_handles.push_back(handle);
        c->m_packets.push_back(Packet{type, info->frameFlag, Clock::now()});
        return 0;
    }
    std::vector<Packet> packets() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_packets;
    }
    int count(int type) const
    {
        int n = 0;
        for (const Packet& p : packets())
            n += p.type == type;
        return n;
    }
    bool waitCount(int type, int n, int ms = 8000) const
    {
        return QTest::qWaitFor([&] { return count(type) >= n; }, ms);
    }
    // A key frame among the packets from index from on.
    bool waitKeyFrame(size_t from, int ms = 8000) const
    {
        return QTest::qWaitFor(
            [&] {
                const std::vector<Packet> all = packets();
                return std::any_of(all.begin() + std::min(from, all.size()), all.end(), [](const Packet& p) {
                    return p.type == VX_DATA_VIDEO && p.flag == VX_FRAME_KEY;
                });
            },
            ms);
    }
    bool onlyHandle(int handle) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::all_of(m_handles.begin(), m_handles.end(), [handle](int h) { return h == handle; });
    }

private:
    mutable std::mutex m_mutex; // guards m_packets, m_handles
    std::vector<Packet> m_packets;
    std::vector<int> m_handles;
};

int startStream(int login, int channel, Capture* c)
{
    RealPlayRequest req{554, 1, VX_SELECTOR(1, channel - 1), c};
    return VX_RealPlayEx(login, "vxp://x", "admin", kPassword, Capture::onData, &req);
}

long long usOf(Clock::time_point at)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch()).count();
}

// The lines of the library's log up to a level, from its threads, while
// the object lives (across VX_Init: a profile's warnings come at once).
class LibraryLog {
public:
    explicit LibraryLog(int level)
    {
        s_current = this;
        VX_SetLogCallback(&LibraryLog::onLine, level);
    }
    ~LibraryLog()
    {
        VX_SetLogCallback(nullptr, 0);
        s_current = nullptr;
    }
    LibraryLog(const LibraryLog&) = delete;
    LibraryLog& operator=(const LibraryLog&) = delete;

    int count(const QString& line) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines.count(line);
    }

private:
    static void onLine(int, const char* text)
    {
        if (!s_current || !text)
            return;
        std::lock_guard<std::mutex> lock(s_current->m_mutex);
        s_current->m_lines << QString::fromUtf8(text);
    }

    static LibraryLog* s_current;
    mutable std::mutex m_mutex; // guards m_lines
    QStringList m_lines;
};
LibraryLog* LibraryLog::s_current = nullptr;

} // namespace

class TestVexanetReconnect : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lostLoginComesBackOnItsHandle_data();
    void lostLoginComesBackOnItsHandle();
    void recordingNotClosedWholeAtTheLossEnds();
    void replayAndDownloadEndAsFailedAndStartAgain();
    void refusedPasswordAfterTheReturnStopsTheAttempts();
    void logoutDuringTheOutageEndsEverything();
    void restartNotLongerThanItsTimeAwayHappensOnce_data();
    void restartNotLongerThanItsTimeAwayHappensOnce();

private:
    bool waitForStatus(int login, int status, size_t from, int ms = 10000, Event* out = nullptr);
    bool waitForReply(int login, int code, size_t from, Event* out, int ms = 10000);
    QString statusText(int login);
    // The time of the last download position told on the login since from.
    int lastToldMs(int login, size_t from);

    Events m_events;
    SimRecorderSession m_session{m_events};
};

// The loops of channel 1 encoded once, so that the timed restarts meet
// streams that start at once.
void TestVexanetReconnect::initTestCase()
{
    Events::current = &m_events;
    QVERIFY(m_session.useProfile("{" + QByteArray(kFastDelays) + "}"));
    const int h = m_session.loginOk();
    QVERIFY(h > 0);
    for (int stream : {0, 1}) {
        Capture c;
        RealPlayRequest req{554, 1, VX_SELECTOR(stream, 0), &c};
        const int live = VX_RealPlayEx(h, "vxp://x", "admin", kPassword, Capture::onData, &req);
        QVERIFY(live > 0);
        QVERIFY(c.waitCount(VX_DATA_VIDEO, 1, 60000));
        VX_StopRealPlay(live);
    }
    m_session.end();
}

void TestVexanetReconnect::init()
{
    Events::current = &m_events;
}

void TestVexanetReconnect::cleanup()
{
    m_session.end();
    m_events.clear();
}

bool TestVexanetReconnect::waitForStatus(int login, int status, size_t from, int ms, Event* out)
{
    return m_events.waitFor([&](const Event& e) { return !e.reply && e.handle == login && e.code == status; },
                            out, from, ms);
}

bool TestVexanetReconnect::waitForReply(int login, int code, size_t from, Event* out, int ms)
{
    return m_events.waitFor(
        [&](const Event& e) { return e.reply && e.handle == login && VX_REPLY_CODE(e.code) == code; }, out,
        from, ms);
}

int TestVexanetReconnect::lastToldMs(int login, size_t from)
{
    const QRegularExpression stamp(QStringLiteral("Timestamp=\"(\\d+)\""));
    int ms = -1;
    const std::vector<Event> all = m_events.all();
    for (size_t i = from; i < all.size(); ++i)
        if (!all[i].reply && all[i].handle == login && all[i].code == VX_STATUS_DOWNLOAD_POS)
            ms = stamp.match(QString::fromLatin1(all[i].text)).captured(1).toInt();
    return ms;
}

// The login's own statuses; a recording's close (61) comes whenever its
// file is written and is read apart.
QString TestVexanetReconnect::statusText(int login)
{
    QStringList codes;
    for (int code : m_events.statuses(login))
        if (code != VX_STATUS_SAVE_ENDED)
            codes << QString::number(code);
    return codes.join(',');
}

void TestVexanetReconnect::lostLoginComesBackOnItsHandle_data()
{
    QTest::addColumn<QByteArray>("faults");
    QTest::addColumn<int>("reconnectMs");
    QTest::addColumn<int>("lossStatus");
    QTest::addColumn<bool>("recorderAway");
    QTest::addColumn<int>("cycles");
    QTest::newRow("login ended") << QByteArray(R"({"dropAfterMs": 1500})") << 300 << 57 << false << 1;
    QTest::newRow("connection lost") << QByteArray(R"({"dropAfterMs": 1500, "dropStatus": 2})") << 300 << 2
                                     << false << 1;
    QTest::newRow("recorder restarts") << QByteArray(R"({"restart": {"afterMs": 1500, "downMs": 1000}})") << 200
                                       << 57 << true << 1;
    QTest::newRow("recorder restarts, connection lost")
        << QByteArray(R"({"restart": {"afterMs": 1500, "downMs": 1000}, "dropStatus": 2})") << 200 << 2 << true
        << 1;
    QTest::newRow("recorder restarts every 3 s")
        << QByteArray(R"({"restart": {"afterMs": 1500, "downMs": 800, "everyMs": 3000}})") << 200 << 57 << true
        << 2;
}

// The statuses in order, the requests refused while the login is away and
// answered after; the live stream keeps its handle, falls silent and
// resumes with a header and a key frame; the recording closes its file at
// the loss and goes on into a new one, both playable.
void TestVexanetReconnect::lostLoginComesBackOnItsHandle()
{
    QFETCH(QByteArray, faults);
    QFETCH(int, reconnectMs);
    QFETCH(int, lossStatus);
    QFETCH(bool, recorderAway);
    QFETCH(int, cycles);
    QVERIFY(m_session.useProfile(profile(R"("faults": )" + faults, reconnectMs)));
    const int h = m_session.loginOk();
    QVERIFY(h > 0);
    Capture c;
    const int live = startStream(h, 1, &c);
    QVERIFY(live > 0);
    // Recorded from a key frame on, well before the loss: a loaded machine
    // may have sent the stream's first one before the start.
    QTemporaryDir folder;
    const size_t recorded = c.packets().size();
    QCOMPARE(VX_StartSaveRealData(live, folder.path().toLocal8Bit(), 0, 0), 0);
    QCOMPARE(VX_ForceKeyFrame(h, 1, 0, 0), 0);
    QVERIFY(c.waitKeyFrame(recorded));
    QVERIFY(c.waitCount(VX_DATA_VIDEO, 5));
    // Begun after the first key frame: no picture before the loss (the
    // next key frame is due 2 s after the start).
    Capture late;
    const int lateLive = startStream(h, 3, &late);
    QVERIFY(late.waitCount(VX_DATA_VIDEO, 2));
    QTemporaryDir lateFolder;
    QCOMPARE(VX_StartSaveRealData(lateLive, lateFolder.path().toLocal8Bit(), 0, 0), 0);

    size_t from = m_events.mark();
    Event lost;
    QVERIFY(waitForStatus(h, lossStatus, from, 10000, &lost));
    // Away: every request fails, a new live start too; the stream is kept.
    QCOMPARE(VX_GetConfig(h, 2005, 0, "", 0, nullptr), -1);
    Capture other;
    QCOMPARE(startStream(h, 2, &other), 0);
    QCOMPARE(VX_ForceKeyFrame(h, 1, 0, 0), -1);
    if (recorderAway) {
        QCOMPARE(simRecorderPhase().away, 1);
        QCOMPARE(simRecorderPhase().restarts, 1);
        // A new login fails as at an address where nobody answers.
        const int fresh = VX_Login(kAddress, kPort, "admin", kPassword, 0);
        QVERIFY(fresh > 0);
        QVERIFY(waitForStatus(fresh, VX_STATUS_CONNECT_TIMEOUT, from));
        QCOMPARE(statusText(fresh), QStringLiteral("1,3"));
        QCOMPARE(VX_Logout(fresh), 0);
    }
    Event back;
    QVERIFY(waitForStatus(h, VX_STATUS_LOGIN_OK, from, 10000, &back));
    QVERIFY(waitForStatus(h, VX_STATUS_CHANNEL_STATES, from));
    if (recorderAway) {
        const VXSIM_RECORDER_PHASE p = simRecorderPhase();
        QCOMPARE(p.away, 0);
        QCOMPARE(p.returns, 1);
        QVERIFY(p.lastAwayUs < p.lastReturnUs);
        QVERIFY(p.lastReturnUs <= usOf(back.at));
    }
    QVERIFY(m_session.ask(h, 2005).contains("LANConfig"));

    // The stream: silent while away, then the header again and a key frame.
    const int videoBefore = c.count(VX_DATA_VIDEO);
    QVERIFY(c.waitCount(VX_DATA_VIDEO, videoBefore + 10));
    const size_t stopped = m_events.mark();
    QCOMPARE(VX_StopSaveRealData(live), 0);
    QCOMPARE(VX_StopSaveRealData(lateLive), 0);
    for (int handle : {live, lateLive}) {
        int result = -7;
        QVERIFY(m_events.waitSaveEnded(handle, &result, stopped));
        QCOMPARE(result, 0);
    }
    const std::vector<Packet> packets = c.packets();
    QVERIFY(c.onlyHandle(live));
    QCOMPARE(packets.front().type, VX_DATA_HEADER);
    size_t again = 1;
    while (again < packets.size() && packets[again].type != VX_DATA_HEADER)
        ++again;
    QVERIFY2(again < packets.size(), "no header after the return");
    QVERIFY(packets[again].at >= back.at);
    for (size_t i = 0; i < again; ++i)
        QVERIFY(packets[i].type == VX_DATA_HEADER || packets[i].at < lost.at + std::chrono::milliseconds(100));
    size_t firstVideo = again + 1;
    while (firstVideo < packets.size() && packets[firstVideo].type != VX_DATA_VIDEO)
        ++firstVideo;
    QVERIFY(firstVideo < packets.size());
    QCOMPARE(packets[firstVideo].flag, uint32_t(VX_FRAME_KEY));

    // Two files, named as recordings are, both whole; the recording without
    // a picture before the loss goes on in its one file.
    const QStringList files = QDir(folder.path()).entryList({"*.mp4"}, QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 2);
    const QStringList lateFiles = QDir(lateFolder.path()).entryList({"*.mp4"}, QDir::Files);
    QCOMPARE(lateFiles.size(), 1);
    for (const QString& path : {folder.filePath(files[0]), folder.filePath(files[1]), lateFolder.filePath(lateFiles[0])}) {
        QVERIFY2(QRegularExpression("/\\d{14}(_\\d+)?\\.mp4$").match(path).hasMatch(), qPrintable(path));
        const QString why = unplayable(path);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    if (cycles > 1) {
        from = m_events.mark();
        QVERIFY(waitForStatus(h, lossStatus, from));
        QVERIFY(waitForStatus(h, VX_STATUS_CHANNEL_STATES, from));
        QCOMPARE(simRecorderPhase().returns, 2);
    }
    const QString loss = QString::number(lossStatus);
    const QString cycle = recorderAway ? "," + loss + "(,1,2)+,1,4,50,51" : "," + loss + ",1,4,50,51";
    const QString expected = QStringLiteral("^1,4,50,51(%1){%2}(,|$)").arg(cycle).arg(cycles);
    QVERIFY2(QRegularExpression(expected).match(statusText(h)).hasMatch(), qPrintable(statusText(h)));
    QCOMPARE(VX_StopRealPlay(live), 0);
    QCOMPARE(VX_StopRealPlay(lateLive), 0);
    QCOMPARE(VX_Logout(h), 0);
}

// A recording whose file is removed before its last fragment went out cannot
// close that file whole at the loss: the recording ends there as a failed
// write does (status 60), and no next file after the return hides the loss.
void TestVexanetReconnect::recordingNotClosedWholeAtTheLossEnds()
{
    QVERIFY(m_session.useProfile(profile(QByteArray(), 200)));
    const int h = m_session.loginOk();
    QVERIFY(h > 0);
    Capture c;
    const int live = startStream(h, 1, &c);
    QVERIFY(live > 0);
    QTemporaryDir folder;
    QCOMPARE(VX_StartSaveRealData(live, folder.path().toLocal8Bit(), 0, 0), 0);
    // The first key frame is in the file, its fragment not yet on the disk
    // (the next key frame, 2 s on, would write it).
    QVERIFY(c.waitCount(VX_DATA_VIDEO, 5));
    const QStringList files = QDir(folder.path()).entryList({"*.mp4"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY(QFile::remove(folder.filePath(files.first())));

    const size_t from = m_events.mark();
    QVERIFY(VX_FullRecovery(h) >= 0);
    Event failed;
    QVERIFY(waitForStatus(h, VX_STATUS_SAVE_FAILED, from, 10000, &failed));
    QCOMPARE(failed.text, QByteArray::number(live));
    Event back;
    QVERIFY(waitForStatus(h, VX_STATUS_LOGIN_OK, from, 10000, &back));
    QVERIFY(failed.at < back.at); // at the loss, not at some later write
    const int videoBefore = c.count(VX_DATA_VIDEO);
    QVERIFY(c.waitCount(VX_DATA_VIDEO, videoBefore + 10));
    QVERIFY(QDir(folder.path()).entryList({"*.mp4"}, QDir::Files).isEmpty());
    QCOMPARE(VX_StopSaveRealData(live), -1);
    QCOMPARE(VX_StopRealPlay(live), 0);
    QCOMPARE(VX_Logout(h), 0);
}

// The replay (paused) ends with reply 3010 and -1, the download with 3013
// and -1 and a whole file; neither starts while the login is away, both
// start again once it is back.
void TestVexanetReconnect::replayAndDownloadEndAsFailedAndStartAgain()
{
    QVERIFY(m_session.useProfile(profile(R"("recordings": {"downloadSpeed": 1,
        "segments": [{"start": "00:00:00", "end": "24:00:00"}]},
        "faults": {"restart": {"afterMs": 1500, "downMs": 1000}})",
                                         200)));
    Capture replayed;
    VX_SetReplayDataCallback(Capture::onData, &replayed);
    const int replay = m_session.loginOk();
    const int download = m_session.loginOk();
    QVERIFY(replay > 0 && download > 0);
    size_t from = m_events.mark();
    QCOMPARE(VX_PlayBackByTime(replay, 1, yesterdayAt("080000"), 1), 0);
    QVERIFY(replayed.waitCount(VX_DATA_VIDEO, 5));
    QCOMPARE(VX_PlayBackControlEx(replay, 1, 2, 0, 0), 0);
    QTemporaryDir dir; // of this run: a download never replaces a file
    const QString path = dir.filePath("lost.mp4");
    QCOMPARE(VX_DownloadByTime(download, 1, yesterdayAt("080000"), yesterdayAt("090000"), path.toLocal8Bit()), 0);
    QVERIFY(waitForStatus(download, VX_STATUS_DOWNLOAD_POS, from));

    Event ended;
    QVERIFY(waitForReply(replay, 3010, from, &ended));
    QCOMPARE(VX_REPLY_RESULT(ended.code), -1);
    Event lost;
    QVERIFY(waitForStatus(replay, VX_STATUS_LOGIN_ENDED, from, 0, &lost));
    QVERIFY(lost.at <= ended.at);
    QVERIFY(waitForReply(download, 3013, from, &ended));
    QCOMPARE(VX_REPLY_RESULT(ended.code), -1);
    VXSIM_REPLAY_STATE state{};
    QCOMPARE(vxsim_replay_state(replay, &state), 0);
    QCOMPARE(state.running, 0);
    const QString why = unplayable(path);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    // Closed as at its end (its index last), with every picture from its
    // start to past the last position told, none left out.
    QCOMPARE(topLevelBoxes(path).value(topLevelBoxes(path).size() - 1), QStringLiteral("mfra"));
    const int toldMs = lastToldMs(download, from) - QTime(8, 0).msecsSinceStartOfDay();
    QVERIFY(toldMs >= 0);
    const std::vector<int64_t> times = videoTimesMs(path);
    for (size_t i = 0; i < times.size(); ++i)
        QCOMPARE(times[i], int64_t(i) * (1000 / VXSIM_FPS));
    QVERIFY2(!times.empty() && times.back() >= toldMs,
             qPrintable(QString("told %1 ms, the file ends at %2 ms").arg(toldMs).arg(times.empty() ? -1 : times.back())));

    // Away: nothing starts, nothing is controlled.
    QCOMPARE(VX_PlayBackControlEx(replay, 1, 1, 0, 0), -1);
    QCOMPARE(VX_PlayBackByTime(replay, 1, yesterdayAt("080000"), 1), -1);
    const QString path2 = dir.filePath("again.mp4");
    QCOMPARE(VX_DownloadByTime(download, 1, yesterdayAt("080000"), yesterdayAt("090000"), path2.toLocal8Bit()), -1);

    // Back: both start again on their logins.
    QVERIFY(waitForStatus(replay, VX_STATUS_LOGIN_OK, from));
    QVERIFY(waitForStatus(download, VX_STATUS_LOGIN_OK, from));
    from = m_events.mark();
    const int framesBefore = replayed.count(VX_DATA_VIDEO);
    QCOMPARE(VX_PlayBackByTime(replay, 1, yesterdayAt("080000"), 1), 0);
    QVERIFY(waitForReply(replay, 3002, from, &ended));
    QCOMPARE(VX_REPLY_RESULT(ended.code), 0);
    QVERIFY(replayed.waitCount(VX_DATA_VIDEO, framesBefore + 5));
    QCOMPARE(VX_DownloadByTime(download, 1, yesterdayAt("080000"), yesterdayAt("090000"), path2.toLocal8Bit()), 0);
    QVERIFY(waitForStatus(download, VX_STATUS_DOWNLOAD_POS, from));

    // Neither download ever told of success.
    for (const Event& e : m_events.all()) {
        QVERIFY(e.reply || e.handle != download || e.code != VX_STATUS_DOWNLOAD_END);
        QVERIFY(e.reply || e.code != VX_STATUS_DOWNLOAD_POS || !e.text.contains("\"100\""));
    }
    QCOMPARE(VX_PlayBackControlEx(replay, 1, 3, 0, 0), 0);
    QCOMPARE(VX_StopDownload(download, 1), 0);
}

// The full recovery takes the accounts back: a login whose password was
// changed is refused on its return (5, 31) and tried no more; the one with
// the profile's password comes back.
void TestVexanetReconnect::refusedPasswordAfterTheReturnStopsTheAttempts()
{
    QVERIFY(m_session.useProfile(profile(R"("accounts": [{"user": "admin", "password": "p1"}])", 100, 600)));
    const int first = m_session.loginOk("admin", "p1");
    QVERIFY(first > 0);
    const QByteArray change = "<UserConfig>\r\n<Account\r\nOperationType=\"3\"\r\nUsername=\"admin\"\r\n"
                              "Password=\"p9\"\r\n/>\r\n</UserConfig>";
    QCOMPARE(VX_SetConfig(first, 2530, 0, change.constData(), change.size()), 0);
    const int changed = m_session.loginOk("admin", "p9");
    QVERIFY(changed > 0);
    Capture c;
    const int live = startStream(changed, 1, &c);
    QVERIFY(c.waitCount(VX_DATA_VIDEO, 1));

    const size_t from = m_events.mark();
    QCOMPARE(VX_FullRecovery(changed), 0);
    QVERIFY(waitForStatus(changed, VX_STATUS_REFUSED, from));
    QVERIFY(waitForStatus(first, VX_STATUS_CHANNEL_STATES, from));
    const QRegularExpression refused("^1,4,50,51,57(,1,2)+,1,5,31$");
    const QRegularExpression back("^1,4,50,51,57(,1,2)+,1,4,50,51$");
    QVERIFY2(back.match(statusText(first)).hasMatch(), qPrintable(statusText(first)));

    // No further attempt, no request; the stream stays silent on its handle.
    const int packets = int(c.packets().size());
    QTest::qWait(500);
    QVERIFY2(refused.match(statusText(changed)).hasMatch(), qPrintable(statusText(changed)));
    QCOMPARE(int(c.packets().size()), packets);
    QCOMPARE(VX_GetConfig(changed, 2005, 0, "", 0, nullptr), -1);
    QCOMPARE(VX_StopRealPlay(live), 0);
    QCOMPARE(VX_Logout(changed), 0);
}

// Logged out while the recorder is away: the stream and its recording end
// (the file before the loss whole), and nothing of the login follows, not
// after the recorder's return either.
void TestVexanetReconnect::logoutDuringTheOutageEndsEverything()
{
    QVERIFY(m_session.useProfile(profile(R"("faults": {"restart": {"afterMs": 1500, "downMs": 1000}})", 100)));
    const int h = m_session.loginOk();
    QVERIFY(h > 0);
    Capture kept, stopped;
    const int live = startStream(h, 1, &kept);
    const int other = startStream(h, 2, &stopped);
    QVERIFY(live > 0 && other > 0);
    QTemporaryDir folder;
    QCOMPARE(VX_StartSaveRealData(live, folder.path().toLocal8Bit(), 0, 0), 0);
    QVERIFY(kept.waitCount(VX_DATA_VIDEO, 5));

    const size_t from = m_events.mark();
    QVERIFY(waitForStatus(h, VX_STATUS_CONNECT_FAILED, from));
    // A stream may be stopped while away.
    QCOMPARE(VX_StopRealPlay(other), 0);
    QCOMPARE(VX_Logout(h), 0);
    const size_t after = m_events.mark();
    const int packets = int(kept.packets().size()) + int(stopped.packets().size());
    QVERIFY(m_session.waitForReturn(1));
    QTest::qWait(300); // three periods of attempts, had it stayed
    QCOMPARE(m_events.mark(), after);
    QCOMPARE(int(kept.packets().size()) + int(stopped.packets().size()), packets);
    QCOMPARE(VX_StopRealPlay(live), -1);
    QCOMPARE(VX_StopSaveRealData(live), -1);
    QVERIFY(waitFilesWritten());

    const QStringList files = QDir(folder.path()).entryList({"*.mp4"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString why = unplayable(folder.filePath(files.first()));
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

void TestVexanetReconnect::restartNotLongerThanItsTimeAwayHappensOnce_data()
{
    QTest::addColumn<int>("everyMs");
    QTest::newRow("every as long as it is away") << 400;
    QTest::newRow("every shorter than it is away") << 250;
}

// A restart every downMs or sooner would keep the recorder away for good:
// the profile says so once in the library's log, and the recorder
// restarts once, its login coming back and staying.
void TestVexanetReconnect::restartNotLongerThanItsTimeAwayHappensOnce()
{
    QFETCH(int, everyMs);
    const LibraryLog log(1);
    const QByteArray faults = QStringLiteral(R"("faults": {"restart": {"afterMs": 300, "downMs": 400, "everyMs": %1}})")
                                  .arg(everyMs)
                                  .toLatin1();
    QVERIFY(m_session.useProfile(profile(faults, 100)));
    const int h = m_session.loginOk();
    QVERIFY(h > 0);
    const size_t from = m_events.mark();
    QVERIFY(waitForStatus(h, VX_STATUS_LOGIN_ENDED, from));
    QVERIFY(waitForStatus(h, VX_STATUS_CHANNEL_STATES, from));
    QVERIFY(m_session.waitForReturn(1));
    QTest::qWait(1000); // more than two periods it asked for, had it kept them
    const VXSIM_RECORDER_PHASE p = simRecorderPhase();
    QCOMPARE(p.away, 0);
    QCOMPARE(p.restarts, 1);
    QCOMPARE(p.returns, 1);
    const QRegularExpression once("^1,4,50,51,57(,1,2)+,1,4,50,51$");
    QVERIFY2(once.match(statusText(h)).hasMatch(), qPrintable(statusText(h)));
    QCOMPARE(log.count("profile: faults.restart: everyMs not above downMs, it restarts once"), 1);
    QCOMPARE(VX_Logout(h), 0);
}

QTEST_GUILESS_MAIN(TestVexanetReconnect)
#include "tst_vexanetreconnect.moc"
