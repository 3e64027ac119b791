// The simulated recorder's recordings through the VX_* calls alone: the
// record searches and the replays with their controls and faults.
#include "tests/support/SimRecorderSession.h"
#include "tests/support/Yesterday.h"
#include "vexanet.h"
#include "vexanet_sim.h"

#include <QDate>
#include <QDateTime>
#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

// Yesterday's spans of channel 1 (channel 1 has sound), today's of channel 2.
const char* kSpans = R"("recordings": {"segments": [
    {"channel": 1, "daysBack": 1, "start": "08:00:00", "end": "08:10:00", "type": "A"},
    {"channel": 1, "daysBack": 1, "start": "08:20:00", "end": "08:20:04", "type": "B"},
    {"channel": 1, "daysBack": 1, "start": "08:30:00", "end": "08:30:02", "type": "A"},
    {"channel": 1, "daysBack": 1, "start": "23:00:00", "end": "24:00:00", "type": "D"},
    {"channel": 2, "daysBack": 0, "start": "00:00:00", "end": "24:00:00", "type": "A"}]})";

// Turns a time of day into milliseconds since midnight, the scale of the frame timestamps:
// 08:00:04 gives (480 * 60 + 4) * 1000 = 28804000. Even 24:00:00 gives 86400000, which fits an
// int.
int msOf(int h, int m, int s)
{
    return ((h * 60 + m) * 60 + s) * 1000;
}

// One callback call, kept for later checks. len is the full length of the data, while head holds
// at most four bytes of it.
struct Packet {
    int handle;
    int type;
    int len;
    uint32_t flag;
    double ms;
    void* user;
    QByteArray head; // the first bytes
};

// What the replay data callback receives.
class Replayed {
public:
    // Static because the library takes a plain function; the recorder object comes back through
    // info->user, which useProfile() registered as &m_data. Packets are appended in the order of
    // the calls, and the tests rely on that order to tell which header a frame follows.
    static int onData(int handle, int type, const unsigned char* data, int len, RealFrameInfo* info)
    {
        auto* self = static_cast<Replayed*>(info->user);
        // Raised for as long as the callback runs, so that a test can check that none is still
        // under way once a stop or logout has returned.
        ++self->inside;
        {
            // Copies the bytes, so the record does not depend on the library's buffer after the
            // call. It is done before the lock is taken, to keep the lock short.
            const QByteArray head(reinterpret_cast<const char*>(data), qMin(len, 4));
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->m_packets.push_back({handle, type, len, info->frameFlag, info->timestamp, info->user, head});
        }
        --self->inside;
        return 0;
    }
    // Hands out a copy taken under the lock, in order of arrival; a negative type takes every
    // packet. Two calls may differ while a replay runs, so a test that compares packets with each
    // other works on one copy.
    std::vector<Packet> packets(int type = -1) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Packet> out;
        for (const Packet& p : m_packets)
            if (type < 0 || p.type == type)
                out.push_back(p);
        return out;
    }
    int count(int type) const { return int(packets(type).size()); }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_packets.clear();
    }

    // Atomic and outside the mutex, so a test can read it even while a callback is waiting for the
    // lock.
    std::atomic<int> inside{0};

private:
    // Mutable so that the const readers can lock it too.
    mutable std::mutex m_mutex; // guards m_packets
    std::vector<Packet> m_packets;
};

// Gives the simulator's view of the login's replay. A failed query is marked by channel -1 instead
// of an error, so look at channel where "no state" must be told apart from "ended".
VXSIM_REPLAY_STATE replayState(int login)
{
    VXSIM_REPLAY_STATE s{};
    if (vxsim_replay_state(login, &s) != 0)
        s.channel = -1;
    return s;
}

} // namespace

// Each test loads a recorder profile, logs in, calls a VX_* function and then compares three
// things: the return code, the reply event and the packets in m_data. Before a request it takes a
// mark in m_events, so that replyOf() looks only at events from there on. Replies and packets
// arrive asynchronously, hence the waits. The simulator's vxsim_* calls show the state on the
// recorder's side.
class TestVexanetReplay : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void monthMapMarksTheRecordedDays();
    void dayAnswers_data();
    void dayAnswers();
    void todayIsRecordedUpToNow();
    void fileListComesInPages();
    void searchesNeedThePlaybackRight_data();
    void searchesNeedThePlaybackRight();
    void badSearchesAreRefused();

    void replayStartsAtTheKeyFrameBeforeTheTime();
    void replaySkipsGapsAndMaskedSpans_data();
    void replaySkipsGapsAndMaskedSpans();
    void controlsOfAReplay();
    void speedsPaceTheReplay();
    void stopAndLogoutEndAtOnce();
    void oneReplayPerLoginAndALimit();
    void replayWaitsForItsLogin();
    void replayFaults_data();
    void replayFaults();

private:
    void useProfile(const QByteArray& json);
    int loginOk(const char* user = "admin", const char* password = nullptr);
    QByteArray replyOf(int login, int code, size_t from, int* type = nullptr);
    int open(int login, int channel, const QString& day, int h, int m, int s, int mask = 0x17CD);

    // Declared before m_session, which keeps a reference to it: members are built in this order
    // and destroyed in reverse.
    Events m_events;
    SimRecorderSession m_session{m_events};
    // The library holds a pointer to this as the callback's user value, so it has to outlive the
    // session that a test starts.
    Replayed m_data;
};

// QtTest runs this before every test function and every data row. The event recorder is put in
// place first, so it is ready when the session starts.
void TestVexanetReplay::init()
{
    Events::current = &m_events;
    useProfile("{" + QByteArray(kFastDelays) + ", " + kSpans + "}");
}

// Ends the session before emptying the recorders, so that whatever arrives during the shutdown is
// dropped as well and the next test starts with none of it.
void TestVexanetReplay::cleanup()
{
    m_session.end();
    m_events.clear();
    m_data.clear();
}

// A test may call this again to replace the profile loaded by init(). The data callback is
// registered after the session has taken the profile, each time. A failed QVERIFY here leaves only
// this helper; the calling test goes on, already marked as failed.
void TestVexanetReplay::useProfile(const QByteArray& json)
{
    QVERIFY(m_session.useProfile(json));
    VX_SetReplayDataCallback(Replayed::onData, &m_data);
}

int TestVexanetReplay::loginOk(const char* user, const char* password)
{
    return m_session.loginOk(user, password);
}

// Waits for a reply to this login with this code, starting at the mark from, and returns its text.
// The match ignores the result packed into the code, so failures are found too; *type receives the
// raw value for VX_REPLY_RESULT. On a time-out *type stays as it was and the text is "no reply",
// which is neither XML nor empty, so both kinds of caller notice it.
QByteArray TestVexanetReplay::replyOf(int login, int code, size_t from, int* type)
{
    Event e;
    if (!m_events.waitFor([&](const Event& x) { return x.reply && x.handle == login && VX_REPLY_CODE(x.code) == code; },
                          &e, from))
        return "no reply";
    if (type)
        *type = e.code;
    return e.text;
}

// Joins the day and the time to the 14-digit text the library takes: "20240115" with 8, 0, 5
// becomes "20240115080005". Returns the library's code unchanged, since several tests expect a
// refusal.
int TestVexanetReplay::open(int login, int channel, const QString& day, int h, int m, int s, int mask)
{
    const QByteArray text = day.toLatin1() + QString::asprintf("%02d%02d%02d", h, m, s).toLatin1();
    return VX_PlayBackByTime(login, channel, text.constData(), mask);
}

void TestVexanetReplay::monthMapMarksTheRecordedDays()
{
    // The default schedule: every channel has recordings on most of the last
    // week, never on every day, and channels differ.
    useProfile("{" + QByteArray(kFastDelays) + "}");
    const int h = loginOk();
    QVERIFY(h > 0);
    const QDate today = QDate::currentDate();
    const QByteArray month = today.toString(QStringLiteral("yyyyMM")).toLatin1();
    QSet<QByteArray> days;
    for (int channel = 1; channel <= 4; ++channel) {
        // Marked before the query, so a reply to the previous channel's query cannot be taken for
        // this one's.
        const size_t from = m_events.mark();
        QCOMPARE(VX_QueryRecordMonth(h, channel, month.constData()), 0);
        QDomDocument doc;
        QVERIFY(doc.setContent(replyOf(h, 3016, from)));
        const QDomElement root = doc.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("RESPONSE_PARAM"));
        QCOMPARE(root.attribute("Time"), QString::fromLatin1(month));
        QCOMPARE(root.attribute("ChannelId").toInt(), channel);
        const QString data = root.attribute("RecordData");
        // One character for each day of the month, the first day at index 0.
        QCOMPARE(data.size(), today.daysInMonth());
        QVERIFY(data.count('1') >= 1);
        // Index today.day() is tomorrow: on the 10th, mid(10) starts at the 11th. On the last day
        // of the month it is empty and the count is 0.
        QVERIFY(data.mid(today.day()).count('1') == 0); // nothing after today
        // A set keeps equal maps once, so more than one entry proves that the channels differ.
        days.insert(data.toLatin1());
    }
    // Whole-week view: every channel gets recordings on several days, and
    // not every channel on the same days.
    QVERIFY(days.size() > 1 || today.day() < 3);
    // The simulator keeps the last query it received, which is the one for channel 4, the last
    // turn of the loop.
    VXSIM_RECORD_QUERY q{};
    QCOMPARE(vxsim_last_record_query(&q), 0);
    QCOMPARE(q.kind, 1);
    QCOMPARE(q.loginHandle, h);
    QCOMPARE(q.channel, 4);
    QCOMPARE(QByteArray(q.text), month);
}

void TestVexanetReplay::dayAnswers_data()
{
    QTest::addColumn<int>("dayReply");
    QTest::newRow("slices (3017)") << 3017;
    QTest::newRow("minutes (3001)") << 3001;
}

// The recorder can answer the same day query in two forms, and the profile's dayReply picks which.
// Both rows use the same four spans, so the expected slices and minutes describe the same
// recordings.
void TestVexanetReplay::dayAnswers()
{
    QFETCH(int, dayReply);
    QByteArray spans = kSpans;
    // Adds the setting as the first member of the existing "recordings" object, leaving the
    // segments as they are.
    spans.replace("\"recordings\": {", "\"recordings\": {\"dayReply\": " + QByteArray::number(dayReply) + ", ");
    useProfile("{" + QByteArray(kFastDelays) + ", " + spans + "}");
    const int h = loginOk();
    const size_t from = m_events.mark();
    QCOMPARE(VX_QueryRecordDay(h, 1, yesterday().toLatin1().constData()), 0);
    int type = 0;
    QDomDocument doc;
    QVERIFY(doc.setContent(replyOf(h, dayReply, from, &type)));
    QCOMPARE(type, dayReply);
    const QDomElement root = doc.documentElement();
    QCOMPARE(root.attribute("ChannelId"), QStringLiteral("1"));
    QCOMPARE(root.attribute("Time"), yesterday());
    if (dayReply == 3017) {
        // The slices keep the seconds of each span, and the end of the day is written as 240000,
        // not 000000.
        QCOMPARE(root.attribute("TimeSliceInfo"),
                 QStringLiteral("080000-081000-A,082000-082004-B,083000-083002-A,230000-240000-D"));
        return;
    }
    const QString stream = root.attribute("Stream");
    // One character per minute of the day, 24 * 60 = 1440, so the index is hour * 60 + minute.
    QCOMPARE(stream.size(), 1440);
    // 08:00 is minute 480, and ten minutes fill 480 to 489; the end minute, 490, is no longer
    // marked.
    QCOMPARE(stream.mid(480, 10), QString(10, 'A'));
    // C fills the minutes without a recording.
    QCOMPARE(stream.mid(490, 10), QString(10, 'C'));
    QCOMPARE(stream.mid(500, 2), QStringLiteral("BC")); // a span of seconds marks its first minute
    QCOMPARE(stream.mid(510, 2), QStringLiteral("AC"));
    QCOMPARE(stream.mid(1380), QString(60, 'D'));
    // The four spans cover 10 + 1 + 1 + 60 = 72 minutes, which leaves 1368 unmarked. This catches
    // a stray mark that the spot checks above would miss.
    QCOMPARE(stream.count('C'), 1440 - 10 - 1 - 1 - 60);
}

// Channel 2's span for today runs to 24:00 in the profile, but the answer has to stop at the
// current time.
void TestVexanetReplay::todayIsRecordedUpToNow()
{
    const int h = loginOk();
    const size_t from = m_events.mark();
    const QByteArray today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
    const QTime before = QTime::currentTime();
    QCOMPARE(VX_QueryRecordDay(h, 2, today.constData()), 0);
    QDomDocument doc;
    QVERIFY(doc.setContent(replyOf(h, 3017, from)));
    const QString slices = doc.documentElement().attribute("TimeSliceInfo");
    // Expects one slice such as 000000-143015-A; a comma would mean a second one.
    QVERIFY2(slices.startsWith("000000-") && slices.endsWith("-A") && !slices.contains(','), qPrintable(slices));
    // Skips the seven characters of "000000-" to reach the end time.
    const QTime end = QTime::fromString(slices.mid(7, 6), QStringLiteral("HHmmss"));
    QVERIFY(end.isValid());
    // The clock was read before the query, so the slice may end slightly later; two seconds allow
    // for that and for rounding.
    QVERIFY(qAbs(end.secsTo(before)) <= 2);
}

void TestVexanetReplay::fileListComesInPages()
{
    // The default schedule's days hold eight spans: one full page, then the
    // empty last page.
    useProfile("{" + QByteArray(kFastDelays) + ", \"recordings\": {\"segments\": [{\"channel\": 1, \"start\": "
               "\"00:00:00\", \"end\": \"00:30:00\"}, {\"channel\": 1, \"start\": \"01:00:00\", \"end\": "
               "\"01:00:30\", \"type\": \"J\"}]}}");
    const int h = loginOk();
    // Asks for one page of yesterday's files and returns the reply's XML. A refused request gives
    // an empty array, which does not parse, so the caller's setContent() check fails.
    auto page = [&](int n) {
        const QByteArray body = "<REQUEST_PARAM\nRecordMode=\"ALL\"\nStartTime=\"" + yesterday().toLatin1()
                                + " 00:00:00\"\nEndTime=\"" + yesterday().toLatin1()
                                + " 23:59:59\"\nMediaType=\"AUDIOVIDEO\"\nStreamIndex=\"0\"\nMinSize=\"-1\"\n"
                                  "MaxSize=\"-1\"\nPage=\"" + QByteArray::number(n) + "\"\n/>";
        const size_t from = m_events.mark();
        return VX_Request(h, 1021, 0, body.constData()) == 0 ? replyOf(h, 1021, from) : QByteArray();
    };
    QDomDocument doc;
    QVERIFY(doc.setContent(page(0)));
    const QDomElement first = doc.documentElement();
    QCOMPARE(first.tagName(), QStringLiteral("RESPONSE_PARAM"));
    QCOMPARE(first.attribute("FileCount"), QStringLiteral("2"));
    const QDomElement a = first.firstChildElement();
    // The path is made of the day, the start, the end and the type. This segment gives no type in
    // the profile and is listed as A.
    QCOMPARE(a.attribute("FilePath"), "/mnt/disk1/record/" + yesterday() + "/000000-003000-A.mp4");
    // The duration is in seconds: 00:00:00 to 00:30:00 is 1800.
    QCOMPARE(a.attribute("FileDuration"), QStringLiteral("1800"));
    const QDomElement b = a.nextSiblingElement();
    QVERIFY(b.attribute("FilePath").endsWith("/010000-010030-J.mp4"));
    QCOMPARE(b.attribute("FileDuration"), QStringLiteral("30"));
    QVERIFY(b.nextSiblingElement().isNull());
    QDomDocument lastDoc;
    QVERIFY(lastDoc.setContent(page(1)));
    const QDomElement last = lastDoc.documentElement();
    QCOMPARE(last.tagName(), QStringLiteral("RESPONSE_PARAM"));
    // A page past the last file is still a valid answer with its root element, only without
    // children. That is how a reader of the list knows where to stop.
    QVERIFY(last.firstChildElement().isNull());
    // A body that is no file query is refused.
    const size_t from = m_events.mark();
    // The refusal shows twice: as the return value and as the result inside a reply event.
    QCOMPARE(VX_Request(h, 1021, 0, "<OTHER/>"), -1);
    int type = 0;
    replyOf(h, 1021, from, &type);
    QCOMPARE(VX_REPLY_RESULT(type), -1);
}

void TestVexanetReplay::searchesNeedThePlaybackRight_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("month") << 1;
    QTest::newRow("day") << 2;
    QTest::newRow("files") << 3;
    QTest::newRow("replay") << 4;
}

// Runs each of the four entry points as a guest whose remoteRights string has one 0 in it, and
// expects the same refusal from all: -12 from the call and -12 in the reply.
void TestVexanetReplay::searchesNeedThePlaybackRight()
{
    QFETCH(int, kind);
    useProfile("{" + QByteArray(kFastDelays) + R"(, "accounts": [{"user": "admin", "password": ")" + kPassword
               + R"("}, {"user": "guest", "password": "guest1", "remoteRights": "1111101111"}]})");
    const int h = loginOk("guest", "guest1");
    QVERIFY(h > 0);
    const size_t from = m_events.mark();
    const QByteArray day = yesterday().toLatin1();
    int rc = 0, code = 0;
    switch (kind) {
    // The month query takes six digits, so the day is cut off: 20240115 becomes 202401.
    case 1: rc = VX_QueryRecordMonth(h, 1, day.left(6).constData()); code = 3016; break;
    case 2: rc = VX_QueryRecordDay(h, 1, day.constData()); code = 3017; break;
    case 3: rc = VX_Request(h, 1021, 0, "<REQUEST_PARAM StartTime=\"20240101 00:00:00\"/>"); code = 1021; break;
    default: rc = open(h, 1, yesterday(), 8, 0, 0); code = 3002; break;
    }
    QCOMPARE(rc, -12);
    int type = 0;
    // An empty text means that the reply came without a body; had none come, this would be "no
    // reply".
    QCOMPARE(replyOf(h, code, from, &type), QByteArray());
    QCOMPARE(VX_REPLY_RESULT(type), -12);
    // Gives a replay that started in spite of the refusal time to send its header, which would
    // come first.
    QTest::qWait(100);
    QCOMPARE(m_data.count(VX_DATA_HEADER), 0);
}

// Each call is wrong in one respect only, so that a check which goes missing is not hidden by
// another: channels 0 and 17, a day of seven digits, month 13, hour 25, a null text, an unknown
// login.
void TestVexanetReplay::badSearchesAreRefused()
{
    const int h = loginOk();
    const QByteArray day = yesterday().toLatin1();
    QCOMPARE(VX_QueryRecordDay(h, 0, day.constData()), -1);
    QCOMPARE(VX_QueryRecordDay(h, 17, day.constData()), -1);
    QCOMPARE(VX_QueryRecordDay(h, 1, "2024011"), -1);
    QCOMPARE(VX_QueryRecordDay(h, 1, "20241301"), -1);
    QCOMPARE(VX_QueryRecordDay(h, 1, nullptr), -1);
    QCOMPARE(VX_QueryRecordMonth(h, 1, "202413"), -1);
    QCOMPARE(VX_QueryRecordMonth(h + 1000, 1, "202401"), -1);
    QCOMPARE(VX_PlayBackByTime(h, 1, "20240101250000", 1), -1);
    QCOMPARE(VX_PlayBackByTime(h, 1, nullptr, 1), -1);
    QCOMPARE(VX_PlayBackByTime(h + 1000, 1, "20240101080000", 1), -1);
    QCOMPARE(VX_PlayBackControlEx(h, 1, 2, 0, 0), -1); // no replay
}

void TestVexanetReplay::replayStartsAtTheKeyFrameBeforeTheTime()
{
    const int h = loginOk();
    const size_t from = m_events.mark();
    // Asks for 08:00:05, which lies between the key frames at 08:00:04 and 08:00:06; decoding can
    // begin only at the earlier one.
    QCOMPARE(open(h, 1, yesterday(), 8, 0, 5), 0);
    int type = -1;
    replyOf(h, 3002, from, &type);
    // Compares the raw value, so a failure result packed into the code would show here as well.
    QCOMPARE(type, 3002); // result 0
    QTRY_VERIFY(m_data.count(VX_DATA_VIDEO) >= 30);
    const std::vector<Packet> all = m_data.packets();
    QCOMPARE(all.front().type, VX_DATA_HEADER);
    QCOMPARE(all.front().len, VX_STREAM_HEADER_SIZE);
    for (const Packet& p : all) {
        QCOMPARE(p.handle, h);
        QCOMPARE(p.user, static_cast<void*>(&m_data));
    }
    const std::vector<Packet> video = m_data.packets(VX_DATA_VIDEO);
    QCOMPARE(video[0].ms, double(msOf(8, 0, 4))); // key frames every 2 s from the span's start
    QCOMPARE(video[0].flag, uint32_t(VX_FRAME_KEY));
    for (size_t i = 1; i < video.size(); ++i) {
        // 40 ms a frame is 25 frames a second; the steps must hold without a gap or a repeat.
        QCOMPARE(video[i].ms - video[i - 1].ms, 40.0);
        // Checks both directions: a frame on a two-second mark is a key frame and no other is.
        // Counting from midnight works because the span starts at 08:00:00, itself a multiple of
        // 2000 ms.
        QCOMPARE(video[i].flag == VX_FRAME_KEY, int(video[i].ms) % 2000 == 0);
    }
    // Channel 1 has sound: a packet after every frame at normal speed.
    QVERIFY(m_data.count(VX_DATA_AUDIO) >= int(video.size()) - 1);
    const VXSIM_REPLAY_STATE s = replayState(h);
    QCOMPARE(s.channel, 1);
    QCOMPARE(QString::fromLatin1(s.start), yesterday() + "080005");
    QCOMPARE(QString::fromLatin1(s.day), yesterday());
    QCOMPARE(s.mask, 0x17CD);
    QVERIFY(s.running);
    // At least 30 frames have come, so the position is 29 steps or more past the first: 28804000 +
    // 1160 = 28805160.
    QVERIFY(s.positionMs >= msOf(8, 0, 4) + 29 * 40);
}

// The masks differ only in 0x8, which lets the type B span at 08:20 through; without it the replay
// goes straight to 08:30.
void TestVexanetReplay::replaySkipsGapsAndMaskedSpans_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QList<int>>("runs"); // the first stamp of each run of frames, seconds after 08:00
    QTest::newRow("move and ordinary") << 0x9 << QList<int>{20 * 60 + 2, 30 * 60};
    QTest::newRow("ordinary only") << 0x1 << QList<int>{30 * 60};
}

// From 08:20:02 the replay runs to the end of each span it may show, jumps
// the gaps and the spans outside its mask, and ends with 3010 after the
// last (the alarm span at 23:00 is outside both masks).
void TestVexanetReplay::replaySkipsGapsAndMaskedSpans()
{
    QFETCH(int, mask);
    QFETCH(QList<int>, runs);
    const int h = loginOk();
    const size_t from = m_events.mark();
    QCOMPARE(open(h, 1, yesterday(), 8, 20, 2, mask), 0);
    int type = -1;
    // 3010 comes when the replay has run out of spans. Waiting for it means the packets read below
    // are the complete replay.
    QCOMPARE(replyOf(h, 3010, from, &type), QByteArray());
    QCOMPARE(type, 3010);
    const std::vector<Packet> video = m_data.packets(VX_DATA_VIDEO);
    QList<int> starts;
    for (size_t i = 0; i < video.size(); ++i) {
        // Any step other than 40 ms starts a new run. The first frame at 08:20:02 gives (30002000
        // - 28800000) / 1000 = 1202, the 20 * 60 + 2 of the data row.
        if (i == 0 || video[i].ms - video[i - 1].ms != 40.0)
            starts.append((int(video[i].ms) - msOf(8, 0, 0)) / 1000);
    }
    QCOMPARE(starts, runs);
    // A span's end is exclusive, so the last frame is stamped 08:30:01.960.
    QCOMPARE(int(video.back().ms), msOf(8, 30, 2) - 40);
    // Each run lasts two seconds, 50 frames of 40 ms: 100 for the first row and 50 for the second.
    QCOMPARE(int(video.size()), 50 * runs.size());
    QCOMPARE(replayState(h).running, 0);
    // The ended replay no longer holds the login.
    QCOMPARE(open(h, 1, yesterday(), 8, 0, 0), 0);
}

// Takes one replay through pause, single step, resume and seek, each checked against the frames
// counted before it, so the order of the steps matters.
void TestVexanetReplay::controlsOfAReplay()
{
    const int h = loginOk();
    QCOMPARE(open(h, 1, yesterday(), 8, 0, 0), 0);
    QTRY_VERIFY(m_data.count(VX_DATA_VIDEO) >= 5);

    QCOMPARE(VX_PlayBackControlEx(h, 1, 2, 0, 0), 0); // pause
    // Lets a frame that was already on its way arrive before the count is taken.
    QTest::qWait(60);
    int frames = m_data.count(VX_DATA_VIDEO);
    // At normal speed about seven frames would come in this time.
    QTest::qWait(300);
    QCOMPARE(m_data.count(VX_DATA_VIDEO), frames);
    QCOMPARE(replayState(h).paused, 1);

    QCOMPARE(VX_PlayBackControlEx(h, 1, 7, 0, 0), 0); // one frame, then paused again
    QTRY_COMPARE(m_data.count(VX_DATA_VIDEO), frames + 1);
    // Five frame times, enough to show that the step did not resume the replay.
    QTest::qWait(200);
    QCOMPARE(m_data.count(VX_DATA_VIDEO), frames + 1);
    const double stepped = m_data.packets(VX_DATA_VIDEO).back().ms;

    QCOMPARE(VX_PlayBackControlEx(h, 1, 1, 0, 0), 0); // resume
    QTRY_VERIFY(m_data.count(VX_DATA_VIDEO) > frames + 5);
    // The stepped frame has index frames, so this is the first one after it. A stamp 40 ms later
    // shows that the pause neither dropped nor repeated a frame.
    QCOMPARE(m_data.packets(VX_DATA_VIDEO)[size_t(frames + 1)].ms, stepped + 40);

    // A seek lands on the key frame at or before the time.
    const QByteArray to = (yesterday() + "080507").toLatin1();
    // The command's last argument is an integer that carries a pointer to the text, so the array
    // must live until the call returns.
    QCOMPARE(VX_PlayBackControlEx(h, 1, 6, 0, reinterpret_cast<intptr_t>(to.constData())), 0);
    // The replay was still near 08:00, so only the seek can bring it this far so soon. The key
    // frame before 08:05:07 is at 08:05:06.
    QTRY_VERIFY(m_data.packets(VX_DATA_VIDEO).back().ms >= msOf(8, 5, 6));
    bool landed = false;
    // Searches all frames, since the replay has gone on past the landing point by now.
    for (const Packet& p : m_data.packets(VX_DATA_VIDEO))
        landed = landed || (p.ms == msOf(8, 5, 6) && p.flag == VX_FRAME_KEY);
    QVERIFY(landed);
    VXSIM_REPLAY_STATE s = replayState(h);
    QCOMPARE(s.lastControl, 6);
    QCOMPARE(QByteArray(s.lastSeek), to);

    // Refused: unknown commands and speeds out of range, a bad seek text,
    // another channel than the replay's.
    QCOMPARE(VX_PlayBackControlEx(h, 1, 8, 0, 0), -1);
    QCOMPARE(VX_PlayBackControlEx(h, 1, 0, 0, 0), -1);
    QCOMPARE(VX_PlayBackControlEx(h, 1, 4, 1, 0), -1);
    QCOMPARE(VX_PlayBackControlEx(h, 1, 4, 64, 0), -1);
    QCOMPARE(VX_PlayBackControlEx(h, 1, 5, 2, 0), -1);
    QCOMPARE(VX_PlayBackControlEx(h, 1, 5, -33, 0), -1);
    QCOMPARE(VX_PlayBackControlEx(h, 1, 6, 0, 0), -1);
    QCOMPARE(VX_PlayBackControlEx(h, 1, 6, 0, reinterpret_cast<intptr_t>("2024")), -1);
    QCOMPARE(VX_PlayBackControlEx(h, 2, 2, 0, 0), -1);
    // The refused commands must leave the replay untouched: still at normal speed, and not paused
    // by the command for channel 2.
    s = replayState(h);
    QCOMPARE(s.speed, 0);
    QCOMPARE(s.paused, 0);
}

// Fast 4 and above sends key frames only, at the speed times the recording's
// pace; slow sends every frame at a fraction of it. Each change of speed
// sends the header again and goes on from a key frame.
void TestVexanetReplay::speedsPaceTheReplay()
{
    const int h = loginOk();
    QCOMPARE(open(h, 1, yesterday(), 8, 0, 0), 0);
    QTRY_VERIFY(m_data.count(VX_DATA_VIDEO) >= 3);
    QCOMPARE(VX_PlayBackControlEx(h, 1, 4, 8, 0), 0);
    // The second header marks where the new speed begins; frames sent before it still belong to
    // normal speed.
    QTRY_COMPARE(m_data.count(VX_DATA_HEADER), 2);
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(1500);
    const qint64 wall = clock.elapsed();
    std::vector<Packet> video;
    int headers = 0;
    // Counts headers on the way through and keeps only the video that follows the second one.
    for (const Packet& p : m_data.packets()) {
        headers += p.type == VX_DATA_HEADER;
        if (headers == 2 && p.type == VX_DATA_VIDEO)
            video.push_back(p);
    }
    QVERIFY(video.size() > 3);
    for (size_t i = 0; i < video.size(); ++i) {
        QCOMPARE(video[i].flag, uint32_t(VX_FRAME_KEY));
        if (i > 0)
            QCOMPARE(video[i].ms - video[i - 1].ms, 2000.0);
    }
    // Recording time runs about eight times the wall clock.
    const double ratio = (video.back().ms - video.front().ms) / double(wall);
    // At eight times, a key frame comes every 250 ms, so 1500 ms hold about six steps of 2000 ms:
    // 12000 / 1500 = 8. A step lost at the edges gives about 6.7, and the wide bounds also absorb
    // a slow machine.
    QVERIFY2(ratio > 4.0 && ratio < 10.0, qPrintable(QString::number(ratio)));
    QCOMPARE(m_data.count(VX_DATA_AUDIO) > 0, true);
    const int soundBefore = m_data.count(VX_DATA_AUDIO);
    // At normal speed this would bring two or three sound packets.
    QTest::qWait(100);
    QCOMPARE(m_data.count(VX_DATA_AUDIO), soundBefore); // no sound but at normal speed

    QCOMPARE(VX_PlayBackControlEx(h, 1, 5, -4, 0), 0);
    QTRY_COMPARE(m_data.count(VX_DATA_HEADER), 3);
    QTest::qWait(800);
    // The frames after the third header: every one, 160 ms apart.
    std::vector<Packet> slow;
    headers = 0;
    for (const Packet& p : m_data.packets()) {
        headers += p.type == VX_DATA_HEADER;
        if (headers == 3 && p.type == VX_DATA_VIDEO)
            slow.push_back(p);
    }
    QVERIFY(slow.size() > 1);
    // At a quarter of the speed about five frames fit into 800 ms, against 20 at normal speed, so
    // 12 separates the two with room for delays.
    QVERIFY(slow.size() < 12);
    QCOMPARE(slow[0].flag, uint32_t(VX_FRAME_KEY));
    // Slow replay stretches only the sending; the stamps keep the recording's own 40 ms steps.
    for (size_t i = 1; i < slow.size(); ++i)
        QCOMPARE(slow[i].ms - slow[i - 1].ms, 40.0);
    QCOMPARE(replayState(h).speed, -4);
}

// Checks the three ways to end a replay: the stop command, logout and cleanup. Once the call has
// returned, no further packet of that login may arrive.
void TestVexanetReplay::stopAndLogoutEndAtOnce()
{
    const int a = loginOk();
    const int b = loginOk();
    QCOMPARE(open(a, 1, yesterday(), 8, 0, 0), 0);
    QCOMPARE(open(b, 1, yesterday(), 8, 1, 0), 0);
    QTRY_VERIFY(m_data.count(VX_DATA_VIDEO) >= 10);

    QCOMPARE(VX_PlayBackControlEx(a, 1, 3, 0, 0), 0);
    // Counts packets of every type for one login, because both replays write into the same
    // recorder.
    auto ofLogin = [this](int login) {
        int n = 0;
        for (const Packet& p : m_data.packets())
            n += p.handle == login;
        return n;
    };
    // Taken right after the call, with no time to settle, so a single packet delivered later makes
    // the comparison below fail.
    const int afterStop = ofLogin(a);
    QCOMPARE(replayState(a).running, 0);
    QCOMPARE(VX_Logout(b), 0);
    const int afterLogout = ofLogin(b);
    // Both calls have returned, so no callback may still be running; otherwise a program could
    // free its receiver too early.
    QCOMPARE(m_data.inside.load(), 0);
    QTest::qWait(200);
    QCOMPARE(ofLogin(a), afterStop);
    QCOMPARE(ofLogin(b), afterLogout);
    QCOMPARE(vxsim_replay_state(b, nullptr), -1);
    // A stopped replay ends the login's replay: the next one opens.
    QCOMPARE(open(a, 1, yesterday(), 8, 0, 0), 0);
    QTRY_VERIFY(ofLogin(a) > afterStop + 3);
    // Ends the replay just opened without a stop or logout first.
    VX_Cleanup();
    const int afterCleanup = ofLogin(a);
    QTest::qWait(100);
    QCOMPARE(ofLogin(a), afterCleanup);
}

// Two limits with different codes: a second replay on the same login gives -1, while going over
// the recorder's total, set to 1 here, gives -14.
void TestVexanetReplay::oneReplayPerLoginAndALimit()
{
    QByteArray spans = kSpans;
    spans.replace("\"recordings\": {", "\"recordings\": {\"maxReplays\": 1, ");
    useProfile("{" + QByteArray(kFastDelays) + ", " + spans + "}");
    const int a = loginOk();
    const int b = loginOk();
    QCOMPARE(open(a, 1, yesterday(), 8, 0, 0), 0);
    QCOMPARE(open(a, 1, yesterday(), 8, 0, 0), -1);
    const size_t from = m_events.mark();
    QCOMPARE(open(b, 1, yesterday(), 8, 0, 0), -14);
    int type = 0;
    replyOf(b, 3002, from, &type);
    QCOMPARE(VX_REPLY_RESULT(type), -14);
    // The refused replay must leave no state behind on the login.
    QCOMPARE(vxsim_replay_state(b, nullptr), -1);
    // Stopping a's replay gives its place back at once, so b's next attempt succeeds without a
    // wait.
    QCOMPARE(VX_PlayBackControlEx(a, 1, 3, 0, 0), 0);
    QCOMPARE(open(b, 1, yesterday(), 8, 0, 0), 0);
}

void TestVexanetReplay::replayWaitsForItsLogin()
{
    const int before = vxsim_login_count();
    // Returns a handle before the login has finished, which lets a replay be opened on it early.
    const int h = VX_Login(kAddress, kPort, "admin", kPassword, 0);
    QCOMPARE(vxsim_login_count(), before + 1);
    QCOMPARE(open(h, 1, yesterday(), 8, 0, 0), 0); // still connecting
    QVERIFY(m_events.waitFor([h](const Event& e) { return !e.reply && e.handle == h && e.code == 4; }));
    QTRY_VERIFY(m_data.count(VX_DATA_VIDEO) >= 3);

    // A login that fails takes its replay with it.
    m_data.clear();
    const int bad = VX_Login(kAddress, kPort, "admin", "wrong", 0);
    // Accepted although the password is wrong, because the login's outcome is not known yet; the
    // failure arrives later as event 31.
    QCOMPARE(open(bad, 1, yesterday(), 8, 0, 0), 0);
    QVERIFY(m_events.waitFor([bad](const Event& e) { return !e.reply && e.handle == bad && e.code == 31; }));
    QTRY_COMPARE(replayState(bad).running, 0);
    int ofBad = 0;
    // The first login's replay is still running and keeps adding packets, so they are sorted out
    // by handle instead of checking that the recorder is empty.
    for (const Packet& p : m_data.packets())
        ofBad += p.handle == bad;
    QCOMPARE(ofBad, 0);
}

// Each row is a piece of JSON for the profile's "faults" object; the row's name selects the checks
// in replayFaults().
void TestVexanetReplay::replayFaults_data()
{
    QTest::addColumn<QByteArray>("faults");
    QTest::newRow("stall") << QByteArray(R"("replayStallMs": 300)");
    QTest::newRow("error") << QByteArray(R"("replayErrorMs": 300)");
    QTest::newRow("short header first") << QByteArray(R"("badHeader": "short")");
    QTest::newRow("garbage") << QByteArray(R"("garbageFrames": 5)");
}

void TestVexanetReplay::replayFaults()
{
    QFETCH(QByteArray, faults);
    useProfile("{" + QByteArray(kFastDelays) + ", " + kSpans + ", \"faults\": {" + faults + "}}");
    const int h = loginOk();
    const size_t from = m_events.mark();
    QCOMPARE(open(h, 1, yesterday(), 8, 0, 0), 0);
    // Holds for every row: the stall and the error set in at 300 ms, after about seven frames.
    QTRY_VERIFY(m_data.count(VX_DATA_VIDEO) >= 3);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    if (tag == "stall") {
        // Waits well past the 300 ms at which the stall begins, so the count taken next is final.
        QTest::qWait(500);
        const int frames = m_data.count(VX_DATA_VIDEO);
        QTest::qWait(300);
        QCOMPARE(m_data.count(VX_DATA_VIDEO), frames);
        // A stall is silent: the frames stop, but the replay still counts as running and no 3010
        // is sent.
        QCOMPARE(replayState(h).running, 1);
        // A time-out of 0 looks only at the events already received.
        QVERIFY(!m_events.waitFor([](const Event& e) { return e.reply && VX_REPLY_CODE(e.code) == 3010; },
                                  nullptr, from, 0));
    } else if (tag == "error") {
        int type = 0;
        replyOf(h, 3010, from, &type);
        QCOMPARE(VX_REPLY_RESULT(type), -1);
        // Polled, because the state may change slightly after the reply has been delivered.
        QTRY_COMPARE(replayState(h).running, 0);
    } else if (tag == "short header first") {
        // The faulty header does not replace the proper one: a 600-byte header comes first, then
        // one of full size.
        const std::vector<Packet> heads = m_data.packets(VX_DATA_HEADER);
        QCOMPARE(int(heads.size()), 2);
        QCOMPARE(heads[0].len, 600);
        QCOMPARE(heads[1].len, VX_STREAM_HEADER_SIZE);
    } else {
        // Every fifth frame is random bytes, not an access unit.
        QTRY_VERIFY(m_data.count(VX_DATA_VIDEO) >= 20);
        int garbled = 0;
        const std::vector<Packet> video = m_data.packets(VX_DATA_VIDEO);
        // Looks at exactly the first 20 frames, which hold 20 / 5 = 4 garbled ones; more may have
        // arrived by now.
        for (size_t i = 0; i < 20; ++i)
            garbled += !video[i].head.startsWith(QByteArray("\0\0\0\1", 4));
        QCOMPARE(garbled, 4);
        QCOMPARE(replayState(h).running, 1);
    }
}

// Runs the tests under a QCoreApplication, so no display is needed, yet the event loop behind
// qWait and the QTRY macros is there.
QTEST_GUILESS_MAIN(TestVexanetReplay)
#include "tst_vexanetreplay.moc"
