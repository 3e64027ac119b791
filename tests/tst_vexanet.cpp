// The device library as the program meets it: only the VX_* calls, with the
// simulated recorder behind them.
#include "vexanet.h"
#include "vexanet_sim.h"

#include "coravel_defaults.h"
#include "tests/support/SimRecorderSession.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A copy of what one callback received, so the tests can read it after the callback has returned.
struct Packet {
    int type;
    QByteArray data;
    uint32_t flag;
    double ms;
    void* user;
};

// One live stream's data, as the program's data callback sees it.
class Capture {
public:
    // Static because the library takes a plain function; the Capture comes back through
    // info->user, where startStream put it. The inside counter goes up first and down last, after
    // the optional delay, so zero means that no callback of this capture is running.
    static int onData(int handle, int type, const unsigned char* data, int len, RealFrameInfo* info)
    {
        Capture* c = static_cast<Capture*>(info->user);
        c->inside++;
        Packet p{type, QByteArray(reinterpret_cast<const char*>(data), len), info->frameFlag,
                 info->timestamp, info->user};
        {
            // The lock covers just the bookkeeping. Notifying and sleeping happen outside it, so a
            // slow callback does not hold up a test that is waiting for or copying packets.
            std::lock_guard<std::mutex> lock(c->m_mutex);
            c->handleSeen = handle;
            // Becomes true at the first packet that finds opened set and then stays true. It shows
            // that a packet came in after the start call had returned.
            c->returnedBeforeFirst = c->returnedBeforeFirst || c->opened.load();
            c->m_packets.push_back(p);
        }
        c->m_changed.notify_all();
        if (c->delayMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(c->delayMs));
        c->inside--;
        return 0;
    }
    // Waits until at least n packets of the type have arrived, and returns false if they have not
    // within ms milliseconds. Packets that came before the call count as well.
    bool waitCount(int type, int n, int ms = 8000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return count(type) >= n; });
    }
    // Takes no lock itself: waitCount calls it while holding m_mutex, and a std::mutex must not be
    // locked twice by the same thread.
    int count(int type) const
    {
        int n = 0;
        for (const Packet& p : m_packets)
            n += p.type == type;
        return n;
    }
    // Returns a copy, so a test can walk through the packets while the stream goes on adding more.
    std::vector<Packet> packets()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_packets;
    }
    int total()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(m_packets.size());
    }

    // These two are atomic because one thread changes them while another reads them without the
    // mutex.
    std::atomic<bool> opened{false};
    std::atomic<int> inside{0};
    // Set before the stream starts, since the callback reads it without a lock.
    int delayMs = 0;
    int handleSeen = 0;
    bool returnedBeforeFirst = false;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Packet> m_packets;
};

// Channels count from 1 here and from 0 in the selector, so channel 3 is sent as 2. Stream 0 is
// the main stream and 1 the sub stream. The result is 0 when the start is refused. The capture
// must outlive the stream, which holds a bare pointer to it.
int startStream(int login, int channel, int stream, Capture* c)
{
    RealPlayRequest req{554, 1, VX_SELECTOR(stream, channel - 1), c};
    int h = VX_RealPlayEx(login, "vxp://x", "admin", kPassword, Capture::onData, &req);
    // Set after the call has returned, which is what the callback's returnedBeforeFirst flag
    // relies on.
    c->opened = true;
    return h;
}

// Decodes the video packets of a capture with FFmpeg's H.264 decoder.
struct Decoded {
    int width = 0;
    int height = 0;
    int pictures = 0;
    QByteArray y, u, v; // the last picture's planes, tightly packed
};

// Feeds the packets in order and keeps the planes of the last picture. The first video packet
// should be a key frame, as the decoder starts out empty. It is not drained at the end, so
// pictures counts what it gave out while packets were going in.
Decoded decode(const std::vector<Packet>& packets)
{
    Decoded out;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    avcodec_open2(ctx, codec, nullptr);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    for (const Packet& p : packets) {
        if (p.type != VX_DATA_VIDEO)
            continue;
        // Each video packet ends in a trailer that belongs to the library's format and not to the
        // H.264 data, so it is cut off.
        QByteArray au = p.data.left(p.data.size() - int(sizeof(VX_FRAME_TRAILER)));
        // av_new_packet allocates the padding FFmpeg's decoders require behind the data; pointing
        // the packet at the byte array would not give them that.
        av_new_packet(pkt, au.size());
        memcpy(pkt->data, au.constData(), au.size());
        avcodec_send_packet(ctx, pkt);
        av_packet_unref(pkt);
        // One packet can yield no picture or several, so the decoder is asked until it has none
        // left.
        while (avcodec_receive_frame(ctx, frame) == 0) {
            out.width = frame->width;
            out.height = frame->height;
            out.pictures++;
            out.y.clear();
            out.u.clear();
            out.v.clear();
            // Copied row by row because linesize can be larger than the width. Without the
            // padding, pixel (x, y) is simply at y * width + x.
            for (int r = 0; r < frame->height; ++r)
                out.y.append(reinterpret_cast<const char*>(frame->data[0] + r * frame->linesize[0]), frame->width);
            // The chroma planes have half the width and half the height of the luma plane.
            for (int r = 0; r < frame->height / 2; ++r) {
                out.u.append(reinterpret_cast<const char*>(frame->data[1] + r * frame->linesize[1]), frame->width / 2);
                out.v.append(reinterpret_cast<const char*>(frame->data[2] + r * frame->linesize[2]), frame->width / 2);
            }
        }
    }
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    return out;
}

// The trailer is the last sizeof(t) bytes of the packet, so the packet must be at least that long.
// It is copied out because its place in the buffer need not be aligned.
VX_FRAME_TRAILER trailerOf(const Packet& p)
{
    VX_FRAME_TRAILER t;
    memcpy(&t, p.data.constData() + p.data.size() - sizeof(t), sizeof(t));
    return t;
}

// Reads a value at a byte offset by copying, which works at unaligned places too. The caller makes
// sure that at + sizeof(T) lies within the block.
template <typename T>
T field(const QByteArray& block, int at)
{
    T v;
    memcpy(&v, block.constData() + at, sizeof(T));
    return v;
}

// Several replies hold more than one top-level element, such as LANConfig followed by
// NetworkLanMode, which is not a valid XML document. The added root makes them parse, and its
// children are the reply's elements.
QDomElement wrapped(const QByteArray& body, QDomDocument* doc)
{
    doc->setContent(QByteArray("<MESSAGE_BODY>") + body + "</MESSAGE_BODY>");
    return doc->documentElement();
}

} // namespace

class TestVexanet : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loginReportsStatusesOnLibraryThread();
    void failedLogins_data();
    void failedLogins();
    void repliesCarryCodeAndBody_data();
    void repliesCarryCodeAndBody();
    void writesChangeWhatIsRead();
    void accountWithoutRightGetsMinus12();
    void liveStreamHeaderThenFrames();
    void liveStreamDecodesToTheChannelsPicture_data();
    void liveStreamDecodesToTheChannelsPicture();
    void picturesOfTheProfile_data();
    void picturesOfTheProfile();
    void forceKeyFrameMakesNextFrameKey();
    void saveWritesPlayableMp4();
    void noCallbackAfterStopUnregisterOrCleanup();
    void initAndCleanupRepeat();
    void relativeProfileOutlivesAFolderChange();
    void channelScheduleAndDroppedLogin();
    void replyFaults();
    void streamFaults();

private:
    void useProfile(const QByteArray& json);
    int loginOk(const char* user = "admin", const char* password = nullptr);
    QByteArray ask(int login, int code);

    // Declared before m_session, which is built with a reference to it and has to be destroyed
    // first.
    Events m_events;
    SimRecorderSession m_session{m_events};
};

// Runs before each test function and each data row. A test that needs another profile loads it
// itself, which replaces this one.
void TestVexanet::init()
{
    Events::current = &m_events;
    // A camera on each of the 16 channels, as the channel tests read them.
    useProfile(R"({"channels": 16, )" + QByteArray(kFastDelays) + "}");
}

// The session ends before the events are cleared, so what it still reports while ending does not
// reach the next test.
void TestVexanet::cleanup()
{
    m_session.end();
    m_events.clear();
}

// A failing QVERIFY in here leaves this helper only. The test is marked as failed, but its body
// goes on.
void TestVexanet::useProfile(const QByteArray& json)
{
    QVERIFY(m_session.useProfile(json));
}

int TestVexanet::loginOk(const char* user, const char* password)
{
    return m_session.loginOk(user, password);
}

QByteArray TestVexanet::ask(int login, int code)
{
    return m_session.ask(login, code);
}

// Checks the exact order of the statuses of a good login, and that they come from another thread
// than the test's. Status 50 carries the channel count as text, 51 one character per channel, here
// sixteen ones.
void TestVexanet::loginReportsStatusesOnLibraryThread()
{
    int h = loginOk();
    QVERIFY(h > 0);
    QCOMPARE(m_events.statuses(h), (QList<int>{1, 4, 50, 51}));
    for (const Event& e : m_events.all()) {
        QVERIFY(e.thread != std::this_thread::get_id());
        if (e.code == 50)
            QCOMPARE(e.text, QByteArray("16"));
        if (e.code == 51)
            QCOMPARE(e.text, QByteArray(16, '1'));
    }
    // A second login gets a handle of its own, and so does one after a new init.
    int h2 = loginOk();
    QVERIFY(h2 > 0 && h2 != h);
    useProfile("{" + QByteArray(kFastDelays) + "}");
    int h3 = VX_Login(kAddress, kPort, "admin", kPassword, 0);
    // Handles go on rising across the new init, so a handle from before cannot be mistaken for a
    // later login.
    QVERIFY(h3 > h2);
    QCOMPARE(VX_Logout(h3), 0);
    // The first logout used the handle up, so the second one is refused.
    QCOMPARE(VX_Logout(h3), -1);
}

// The last code in each list is the one the test waits for, so it has to be the final status of
// that failure.
void TestVexanet::failedLogins_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("wrong password") << QByteArray(kAddress) << kPort << QByteArray("wrong")
                                    << QList<int>{1, 5, 31};
    QTest::newRow("other address") << QByteArray("10.9.8.7") << kPort << QByteArray(kPassword)
                                   << QList<int>{1, 3};
    QTest::newRow("other port") << QByteArray(kAddress) << 8000 << QByteArray(kPassword)
                                << QList<int>{1, 2};
}

void TestVexanet::failedLogins()
{
    QFETCH(QByteArray, address);
    QFETCH(int, port);
    QFETCH(QByteArray, password);
    QFETCH(QList<int>, expected);
    int h = VX_Login(address, port, "admin", password, 0);
    // Even a login that is going to fail gets a handle; the failure itself arrives later as a
    // status.
    QVERIFY(h > 0);
    const int last = expected.back();
    QVERIFY(m_events.waitFor([&](const Event& e) { return e.handle == h && e.code == last; }));
    // Leaves time for a surplus status after the last expected one, which the exact comparison
    // below would then catch.
    QTest::qWait(30);
    QCOMPARE(m_events.statuses(h), expected);
    // No request passes on a failed login; logging out still works.
    QCOMPARE(VX_GetConfig(h, 2005, 0, "", 0, nullptr), -1);
    QCOMPARE(VX_Logout(h), 0);
}

void TestVexanet::repliesCarryCodeAndBody_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("capabilities") << 1020;
    QTest::newRow("LAN") << 2005;
    QTest::newRow("accounts") << 2510;
    QTest::newRow("channels") << 3803;
    QTest::newRow("unknown code") << 4242;
}

// Asks for one code per row and checks the reply's code and handle before looking into the body,
// whose form depends on the code.
void TestVexanet::repliesCarryCodeAndBody()
{
    QFETCH(int, code);
    int h = loginOk();
    QVERIFY(h > 0);
    QByteArray body = ask(h, code);
    Event e;
    QVERIFY(m_events.waitFor([&](const Event& x) { return x.reply; }, &e));
    QCOMPARE(e.code, code); // result 0: the type word is the bare code
    QCOMPARE(e.handle, h);
    QDomDocument doc;
    switch (code) {
    case 1020: {
        QVERIFY(doc.setContent(body));
        QCOMPARE(doc.documentElement().tagName(), QString("RESPONSE_PARAM"));
        QString caps = doc.documentElement().attribute("SystemConfigString");
        // These names are looked up as parts of one long attribute. The check after the loop makes
        // sure that a capability the recorder lacks is not announced.
        for (const char* token : {"GB28181_NVR", "GB28181_ALARM_INPUT", "Multiple_IP", "stream_on_vxp",
                                  "AgingData_Reset", "DateFormat_V2", "Ptz_Orbit_Locus_Locate"})
            QVERIFY2(caps.contains(token), token);
        QVERIFY(!caps.contains("iot_ptz_control"));
        break;
    }
    case 2005: {
        QDomElement root = wrapped(body, &doc);
        QDomElement lan = root.firstChildElement("LANConfig");
        QCOMPARE(lan.attribute("IPAddress"), QString(kAddress));
        for (const char* a : {"DHCP", "Netmask", "Gateway", "MacAddress", "DNS1", "DNS2", "Login",
                              "CloundID", "MTU", "ConflictSelfAda"})
            QVERIFY2(lan.hasAttribute(a), a);
        QCOMPARE(lan.attribute("MTU"), QString("1500"));
        QVERIFY(root.firstChildElement("NetworkLanMode").hasAttribute("DefaultGateWayIndex"));
        QDomElement lan2 = root.firstChildElement("LAN1Config");
        QVERIFY(!lan2.attribute("IPAddress").isEmpty());
        QVERIFY(lan2.attribute("IPAddress") != lan.attribute("IPAddress"));
        // Compares the raw text as well: one attribute per line with CRLF between them, a layout
        // that the XML parser would not tell from another.
        QVERIFY(body.startsWith("<LANConfig\r\nDHCP=\""));
        break;
    }
    case 2510: {
        QVERIFY(doc.setContent(body));
        QDomElement root = doc.documentElement();
        QCOMPARE(root.attribute("MaxUserNum"), QString("16"));
        QDomElement acc = root.firstChildElement();
        QCOMPARE(acc.attribute("Username"), QString("admin"));
        QCOMPARE(acc.attribute("Password"), QString(kPassword));
        QCOMPARE(acc.attribute("Status"), QString("1"));
        QCOMPARE(acc.attribute("LoginStat"), QString("2")); // logged in, remotely
        // The two lists differ in length: ten flags for remote rights, nine for local ones.
        QCOMPARE(acc.attribute("RemoteAuthority"), QString("1111111111"));
        QCOMPARE(acc.attribute("LocalAuthority"), QString("111111111"));
        QVERIFY(acc.hasAttribute("Email"));
        QVERIFY(!acc.hasChildNodes());
        break;
    }
    case 3803: {
        QDomElement root = wrapped(body, &doc);
        int n = 0;
        // The channels must come in order and be numbered from 1 in the reply, whereas the
        // requests that change a channel count from 0.
        for (QDomElement c = root.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            QCOMPARE(c.tagName(), QString("ChannelInfo"));
            ++n;
            QCOMPARE(c.attribute("ChannelId"), QString::number(n));
            QCOMPARE(c.attribute("Status"), QString("2"));
            // Odd channels hold VXP cameras by default, even ones ONVIF cameras.
            QCOMPARE(c.attribute("Protocol"), QString(n % 2 ? "VXP" : "ONVIF"));
            QVERIFY(!c.attribute("IpAddr").isEmpty());
            for (const char* a : {"ChannnelName", "Username", "Password", "CtrlPort"})
                QVERIFY2(c.hasAttribute(a), a);
        }
        QCOMPARE(n, 16);
        break;
    }
    default:
        // An unknown code still gets a reply with result 0; its body is empty.
        QCOMPARE(body, QByteArray());
        QVERIFY(e.hasText);
    }
}

// Changes accounts, network, channels and presets in turn, and reads each back through the call
// the program would use. The steps build on one another, since the recorder keeps its changes for
// the length of the test.
void TestVexanet::writesChangeWhatIsRead()
{
    useProfile(R"({"channels": 16, "channelNames": ["", "Gate"], )" + QByteArray(kFastDelays) + "}");
    int h = loginOk();
    QVERIFY(h > 0);
    QDomDocument doc;

    // Channel names travel as hex of their GBK bytes.
    QDomElement ch2 = wrapped(ask(h, 3803), &doc).firstChildElement().nextSiblingElement();
    // "Gate" in hex, byte by byte: G is 47, a is 61, t is 74 and e is 65.
    QCOMPARE(ch2.attribute("ChannnelName"), QString("47617465"));

    // An account added by 2530 is listed by the next 2510, and may log in.
    QByteArray add = "<UserConfig>\r\n<Account\r\nOperationType=\"1\"\r\nUsername=\"guard\"\r\n"
                     "Password=\"abc123\"\r\nStatus=\"1\"\r\nLoginStat=\"2\"\r\nEmail=\"\"\r\n"
                     "LocalAuthority=\"000000000\"\r\nRemoteAuthority=\"000000000\"\r\n/>\r\n</UserConfig>";
    QCOMPARE(VX_SetConfig(h, 2530, 0, add.constData(), add.size()), 0);
    // The reply marks the write as finished before the list is read.
    QVERIFY(m_events.waitFor([](const Event& e) { return e.reply && e.code == 2530; }));
    QVERIFY(ask(h, 2510).contains("Username=\"guard\""));
    QVERIFY(loginOk("guard", "abc123") > 0);
    // Adding it again is refused: by the call itself, and in the reply.
    QCOMPARE(VX_SetConfig(h, 2530, 0, add.constData(), add.size()), -1);
    // VX_REPLY_TYPE packs the request code and the result into one number, so this matches just
    // the refused reply and not the earlier successful one.
    QVERIFY(m_events.waitFor([](const Event& e) { return e.reply && e.code == VX_REPLY_TYPE(2530, -1); }));

    // A new DNS server is what the next 2005 shows.
    QByteArray lan = "<LANConfig\r\nDHCP=\"0\"\r\nIPAddress=\"" + QByteArray(kAddress)
                     + "\"\r\nNetmask=\"255.255.255.0\"\r\nGateway=\"192.168.1.1\"\r\nDNS1=\"192.168.1.53\"\r\n"
                       "MTU=\"1400\"\r\n/>\r\n<NetworkLanMode\r\nMode=\"1\"\r\nDefaultGateWayIndex=\"0\"\r\n/>";
    QCOMPARE(VX_SetConfig(h, 2025, 0, lan.constData(), lan.size()), 0);
    QDomElement root = wrapped(ask(h, 2005), &doc);
    QCOMPARE(root.firstChildElement("LANConfig").attribute("DNS1"), QString("192.168.1.53"));
    QCOMPARE(root.firstChildElement("LANConfig").attribute("MTU"), QString("1400"));
    QCOMPARE(root.firstChildElement("NetworkLanMode").attribute("Mode"), QString("1"));

    // Deleting channel 3 (0-based 2 in the request) empties it and reports the states again.
    QByteArray del = "<REQUEST_PARAM \nChannelId=\"2\"\n/>";
    QCOMPARE(VX_SetConfig(h, 3805, 0, del.constData(), del.size()), 0);
    // The third character stands for channel 3. Comparing the text keeps the status 51 of the
    // login, with its sixteen ones, from ending the wait.
    QVERIFY(m_events.waitFor([h](const Event& e) {
        return !e.reply && e.handle == h && e.code == 51 && e.text == "1101111111111111";
    }));
    QDomElement ch3 = wrapped(ask(h, 3803), &doc).firstChildElement().nextSiblingElement().nextSiblingElement();
    QCOMPARE(ch3.attribute("IpAddr"), QString());
    QCOMPARE(ch3.attribute("Status"), QString("0"));
    // And adding a camera of the LAN with its login puts it back online.
    QByteArray addCam = "<ChannelInfo\nChannelId=\"2\"\nProtocol=\"VXP\"\nIPAddress=\"192.168.1.103\"\n"
                        "CtrlPort=\"8091\"\nUsername=\"admin\"\nPassword=\"" + QByteArray(kPassword) + "\"\n/>\n";
    // The login already reported sixteen ones, so the search starts at this mark; from the
    // beginning it would find that old event at once.
    const size_t beforeAdd = m_events.mark();
    QCOMPARE(VX_SetConfig(h, 3804, 0, addCam.constData(), addCam.size()), 0);
    QVERIFY(m_events.waitFor([h](const Event& e) {
        return !e.reply && e.handle == h && e.code == 51 && e.text == QByteArray(16, '1');
    }, nullptr, beforeAdd));

    // PTZ: a preset set on channel 2 is listed there, answered as status 21.
    QCOMPARE(VX_TextCommand(h, "<channelid>1</channelid>\n<xml><cmd>setpreset</cmd>\n\t\t\t<preset>7</preset>\n\t\t\t<flag>1</flag></xml>"), 0);
    QCOMPARE(VX_TextCommand(h, "<channelid>1</channelid>\n<xml>\n<cmd>GetPresetList</cmd>\n</xml>"), 0);
    Event e;
    QVERIFY(m_events.waitFor([](const Event& x) { return !x.reply && x.code == 21; }, &e));
    QList<QByteArray> lines = e.text.split('\n');
    QCOMPARE(lines.size(), 3);
    // The first number is the count and the presets follow: 1, 2 and 3 were there already, 7 is
    // the one just set, which makes 4.
    QCOMPARE(lines[1], QByteArray("4^1^2^3^7^"));
}

// The viewer's ten remote flags are all zero. A refused request tells so twice, by the call's
// return value and again in the reply, and must leave the recorder's settings alone.
void TestVexanet::accountWithoutRightGetsMinus12()
{
    useProfile(R"({"accounts": [{"user": "admin", "password": "p1"},
                                {"user": "viewer", "password": "p2", "remoteRights": "0000000000"}], )"
               + QByteArray(kFastDelays) + "}");
    int h = loginOk("viewer", "p2");
    QVERIFY(h > 0);
    QCOMPARE(VX_GetConfig(h, 2510, 0, "", 0, nullptr), VX_RESULT_NO_RIGHT);
    Event e;
    QVERIFY(m_events.waitFor([](const Event& x) { return x.reply; }, &e));
    QCOMPARE(VX_REPLY_CODE(e.code), 2510);
    QCOMPARE(VX_REPLY_RESULT(e.code), VX_RESULT_NO_RIGHT);
    // Builds the packed type word from its parts, to check that packing agrees with the two macros
    // that took it apart above.
    QCOMPARE(e.code, VX_REPLY_TYPE(2510, -12));
    QByteArray body = "<LANConfig\r\nDNS1=\"1.2.3.4\"\r\n/>";
    QCOMPARE(VX_SetConfig(h, 2025, 0, body.constData(), body.size()), VX_RESULT_NO_RIGHT);
    QVERIFY(m_events.waitFor([](const Event& x) { return x.reply && x.code == VX_REPLY_TYPE(2025, -12); }));
    // The reply to 2025 has arrived, so a change that slipped through would be visible by now.
    QVERIFY(!ask(h, 2005).contains("1.2.3.4"));
    QCOMPARE(VX_TextCommand(h, "<xml><cmd>stop</cmd></xml>"), VX_RESULT_NO_RIGHT);
    Capture c;
    // A live start has no room for an error code in its result, so the missing right shows as
    // handle 0.
    QCOMPARE(startStream(h, 1, 1, &c), 0);
    // Reads that need no right still pass.
    QVERIFY(ask(h, 3803).contains("ChannelInfo"));
}

// Checks one stream packet by packet: the header block first, then video at a steady pace with
// audio between. The stream is stopped before the packets are copied, so the list is final.
void TestVexanet::liveStreamHeaderThenFrames()
{
    int h = loginOk();
    Capture c;
    int live = startStream(h, 1, 1, &c); // channel 1 has sound
    QVERIFY(live > 0);
    QVERIFY(c.waitCount(VX_DATA_VIDEO, 6));
    QVERIFY(c.waitCount(VX_DATA_AUDIO, 3));
    QCOMPARE(VX_StopRealPlay(live), 0);
    std::vector<Packet> p = c.packets();
    QVERIFY(c.returnedBeforeFirst);
    QCOMPARE(c.handleSeen, live);

    QCOMPARE(p[0].type, VX_DATA_HEADER);
    const QByteArray& head = p[0].data;
    QCOMPARE(head.size(), VX_STREAM_HEADER_SIZE);
    QCOMPARE(field<uint16_t>(head, VX_HEADER_VIDEO_PRESENT), uint16_t(1));
    QCOMPARE(field<uint16_t>(head, VX_HEADER_AUDIO_PRESENT), uint16_t(1));
    // The video part of the header holds the codec at offset 0, the width at 4, the height at 8,
    // the frame rate at 12 and the length of the decoder configuration at 16. The configuration
    // bytes begin at 20, with a start code.
    QCOMPARE(field<uint32_t>(head, VX_HEADER_VIDEO_PART), VX_CODEC_H264);
    QCOMPARE(field<int32_t>(head, VX_HEADER_VIDEO_PART + 4), VXSIM_SUB_WIDTH);
    QCOMPARE(field<int32_t>(head, VX_HEADER_VIDEO_PART + 8), VXSIM_SUB_HEIGHT);
    QCOMPARE(field<int32_t>(head, VX_HEADER_VIDEO_PART + 12), 25);
    int config = field<int32_t>(head, VX_HEADER_VIDEO_PART + 16);
    QVERIFY(config > 8 && config <= VX_VIDEO_CONFIG_MAX);
    QCOMPARE(head.mid(VX_HEADER_VIDEO_PART + 20, 4), QByteArray("\0\0\0\1", 4));
    QCOMPARE(field<uint32_t>(head, VX_HEADER_AUDIO_PART), VX_CODEC_ALAW);
    QCOMPARE(field<int32_t>(head, VX_HEADER_AUDIO_RATE), 8000);
    QCOMPARE(field<int32_t>(head, VX_HEADER_AUDIO_BITS), 16);
    QCOMPARE(field<int32_t>(head, VX_HEADER_AUDIO_CHANNELS), 1);

    // Begins one frame before zero, so the first frame is expected at 0 ms, the next at 40 and
    // then 80. That step matches the 25 frames per second of the header.
    double lastMs = -40;
    int videos = 0;
    for (const Packet& pk : p) {
        QCOMPARE(pk.user, static_cast<void*>(&c));
        if (pk.type == VX_DATA_AUDIO)
            QCOMPARE(pk.data.size(), VXSIM_AUDIO_PACKET);
        if (pk.type != VX_DATA_VIDEO)
            continue;
        VX_FRAME_TRAILER t = trailerOf(pk);
        QCOMPARE(t.marker, VX_TRAILER_MARKER);
        // The two sequence numbers agree in an undisturbed stream; the trailer gap in streamFaults
        // makes them differ.
        QCOMPARE(t.sequenceA, t.sequenceB);
        QCOMPARE(pk.ms, lastMs + 40);
        lastMs = pk.ms;
        // Frame 0 is a key frame, and so is each one whose index is a multiple of the interval;
        // those between are P frames.
        QCOMPARE(pk.flag, videos % VXSIM_KEY_INTERVAL == 0 ? uint32_t(VX_FRAME_KEY) : uint32_t(VX_FRAME_P));
        QVERIFY(pk.data.startsWith(QByteArray("\0\0\0\1", 4)));
        ++videos;
    }

    // A channel without sound announces none and sends none.
    Capture quiet;
    int live2 = startStream(h, 2, 1, &quiet);
    QVERIFY(quiet.waitCount(VX_DATA_VIDEO, 3));
    VX_StopRealPlay(live2);
    QCOMPARE(field<uint16_t>(quiet.packets()[0].data, VX_HEADER_AUDIO_PRESENT), uint16_t(0));
    QCOMPARE(quiet.count(VX_DATA_AUDIO), 0);

    // Bad selectors and handles fail at once.
    Capture none;
    // Three ways to be refused: a channel past the sixteenth, a stream number above 1, and a login
    // handle that was not given out. The stop at the end fails because that stream has ended
    // already.
    QCOMPARE(startStream(h, 17, 0, &none), 0);
    QCOMPARE(startStream(h, 1, 2, &none), 0);
    QCOMPARE(startStream(h + 1000, 1, 0, &none), 0);
    QCOMPARE(VX_StopRealPlay(live), -1);
}

void TestVexanet::liveStreamDecodesToTheChannelsPicture_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("stream");
    QTest::newRow("channel 3 sub") << 3 << 1;
    QTest::newRow("channel 12 main") << 12 << 0;
}

void TestVexanet::liveStreamDecodesToTheChannelsPicture()
{
    QFETCH(int, channel);
    QFETCH(int, stream);
    int h = loginOk();
    Capture c;
    int live = startStream(h, channel, stream, &c);
    // Given more time than the default 8 seconds, as one of the rows streams the larger main
    // picture.
    QVERIFY(c.waitCount(VX_DATA_VIDEO, 4, 20000));
    VX_StopRealPlay(live);
    Decoded d = decode(c.packets());
    // One picture fewer than the packets waited for is enough, since the decoder is not drained.
    QVERIFY(d.pictures >= 3);
    QCOMPARE(d.width, stream == 0 ? VXSIM_MAIN_WIDTH : VXSIM_SUB_WIDTH);
    QCOMPARE(d.height, stream == 0 ? VXSIM_MAIN_HEIGHT : VXSIM_SUB_HEIGHT);
    int x, y, w, hh, cy, cu, cv;
    vxsim_patch_rect(stream, &x, &y, &w, &hh);
    vxsim_patch_yuv(channel, stream, &cy, &cu, &cv);
    // The middle of the patch, well away from its edges, where coding would blur the colours. The
    // chroma planes are half as large, so the same point lies at px / 2, py / 2 there. The
    // tolerance of 4 allows for lossy coding.
    int px = x + w / 2, py = y + hh / 2;
    QVERIFY(qAbs(uchar(d.y[py * d.width + px]) - cy) <= 4);
    QVERIFY(qAbs(uchar(d.u[(py / 2) * (d.width / 2) + px / 2]) - cu) <= 4);
    QVERIFY(qAbs(uchar(d.v[(py / 2) * (d.width / 2) + px / 2]) - cv) <= 4);
    // Outside the patch, the background.
    QVERIFY(qAbs(uchar(d.y[(y + hh + 8) * d.width + px]) - 48) <= 4);
    // The digits are white in the centre of the picture: some bright pixels there.
    int bright = 0;
    // Counts bright pixels along the middle row. More than a twentieth of the width must be
    // bright, which a plain background at 48 cannot reach.
    for (int col = 0; col < d.width; ++col)
        bright += uchar(d.y[(d.height / 2) * d.width + col]) > 200;
    QVERIFY(bright > d.width / 20);
}

namespace {

// Luma of a band of the sub stream's background, right of the patch and
// above the digits.
std::vector<int> backgroundBand(const Decoded& d)
{
    std::vector<int> out;
    for (int y = 68; y < 76; ++y)
        for (int x = 80; x < 340; ++x)
            out.push_back(uchar(d.y[y * d.width + x]));
    return out;
}

// The standard deviation: 0 for a flat band, larger the more texture there is. The list must not
// be empty, as its size is the divisor.
double spread(const std::vector<int>& v)
{
    double mean = 0, square = 0;
    for (int x : v)
        mean += x;
    mean /= double(v.size());
    for (int x : v)
        square += (x - mean) * (x - mean);
    return std::sqrt(square / double(v.size()));
}

} // namespace

void TestVexanet::picturesOfTheProfile_data()
{
    QTest::addColumn<QByteArray>("pictures");
    QTest::addColumn<int>("stream");
    QTest::addColumn<int>("minKbits");
    QTest::addColumn<int>("maxKbits");
    QTest::addColumn<bool>("textured");
    QTest::newRow("default: nearly still, a few kbit/s") << QByteArray() << 1 << 0 << 100 << false;
    QTest::newRow("unknown kind: plain") << QByteArray(R"("pictures": "noisy", )") << 1 << 0 << 100 << false;
    // The limits are 60 and 150 percent of the nominal rate. Multiplying before dividing matters
    // with whole numbers, since 6 / 10 alone would be 0.
    QTest::newRow("textured sub") << QByteArray(R"("pictures": "textured", )") << 1
                                  << VXSIM_TEXTURED_SUB_KBITS * 6 / 10 << VXSIM_TEXTURED_SUB_KBITS * 3 / 2
                                  << true;
    QTest::newRow("textured main") << QByteArray(R"("pictures": "textured", )") << 0
                                   << VXSIM_TEXTURED_MAIN_KBITS * 6 / 10 << VXSIM_TEXTURED_MAIN_KBITS * 3 / 2
                                   << true;
}

// Two seconds of a stream: its bit rate, and whether the background is
// textured and moves; the patch keeps the channel's colour either way.
void TestVexanet::picturesOfTheProfile()
{
    QFETCH(QByteArray, pictures);
    QFETCH(int, stream);
    QFETCH(int, minKbits);
    QFETCH(int, maxKbits);
    QFETCH(bool, textured);
    useProfile("{" + pictures + QByteArray(kFastDelays) + "}");
    const int h = loginOk();
    Capture c;
    const int live = startStream(h, 5, stream, &c);
    // Two seconds of video counted in frames, so the result does not depend on how fast they are
    // delivered. The long limit in the wait leaves time for encoding them.
    constexpr int kFrames = 2 * VXSIM_FPS;
    QVERIFY(c.waitCount(VX_DATA_VIDEO, kFrames, 60000));
    VX_StopRealPlay(live);
    std::vector<Packet> video;
    // More frames can arrive between the wait and the stop. Cutting the list at kFrames keeps the
    // division by two seconds right.
    for (const Packet& p : c.packets())
        if (p.type == VX_DATA_VIDEO && int(video.size()) < kFrames)
            video.push_back(p);
    double bytes = 0;
    for (const Packet& p : video)
        bytes += p.data.size() - int(sizeof(VX_FRAME_TRAILER));
    // Bytes to kilobits, then per second: 25000 bytes are 200 kbit, which over 2 seconds makes 100
    // kbit/s.
    const double kbits = bytes * 8 / 1000 / 2.0;
    QVERIFY2(kbits >= minKbits && kbits <= maxKbits, qPrintable(QString::number(kbits)));

    // The first two frames are enough for an early picture, as the stream opens with a key frame.
    // The second decode runs through the whole list and ends at its last picture.
    const Decoded first = decode({video.begin(), video.begin() + 2});
    const Decoded later = decode(video);
    QCOMPARE(later.width, stream == 0 ? VXSIM_MAIN_WIDTH : VXSIM_SUB_WIDTH);
    int x, y, w, hh, cy, cu, cv;
    vxsim_patch_rect(stream, &x, &y, &w, &hh);
    vxsim_patch_yuv(5, stream, &cy, &cu, &cv);
    QVERIFY(qAbs(uchar(later.y[(y + hh / 2) * later.width + x + w / 2]) - cy) <= 4);
    if (stream != 1)
        return; // the band is the sub stream's
    const std::vector<int> a = backgroundBand(first);
    const std::vector<int> b = backgroundBand(later);
    double moved = 0;
    // The mean change per pixel between the early and the late picture; both bands have the same
    // size, so one index serves for both.
    for (size_t i = 0; i < a.size(); ++i)
        moved += std::abs(a[i] - b[i]);
    moved /= double(a.size());
    // Comparing a condition with the flag tests both directions: a textured background must vary
    // and move, a plain one must do neither.
    QCOMPARE(spread(b) > 10, textured);
    QCOMPARE(moved > 8, textured);
}

void TestVexanet::forceKeyFrameMakesNextFrameKey()
{
    int h = loginOk();
    Capture c;
    int live = startStream(h, 4, 1, &c);
    QVERIFY(c.waitCount(VX_DATA_VIDEO, 4));
    // Frames up to this index were sent before the request, so the forced key frame is looked for
    // from here on.
    const int before = c.count(VX_DATA_VIDEO);
    // The 3 is channel 4 counted from 0. For the same reason the 16 in the last check means a
    // seventeenth channel and is refused.
    QCOMPARE(VX_ForceKeyFrame(h, 1, 3, 0), 0);
    // Three more frames must have arrived, since the check below reads the flags at before, before
    // + 1 and before + 2.
    QVERIFY(c.waitCount(VX_DATA_VIDEO, before + 3));
    VX_StopRealPlay(live);
    std::vector<Packet> p = c.packets();
    std::vector<uint32_t> flags;
    for (const Packet& pk : p)
        if (pk.type == VX_DATA_VIDEO)
            flags.push_back(pk.flag);
    // Frames in flight may still be P frames; the regular key frame is 2 s away.
    QVERIFY(flags[before] == VX_FRAME_KEY || flags[before + 1] == VX_FRAME_KEY
            || flags[before + 2] == VX_FRAME_KEY);
    Decoded d = decode(p);
    // Each video packet has to give a picture, so the inserted key frame did not break the chain
    // of frames around it.
    QCOMPARE(d.pictures, int(flags.size()));
    QCOMPARE(VX_ForceKeyFrame(h, 1, 16, 0), -1);
}

// Records twice: once into a single file that FFmpeg then has to read back, and once with a limit
// that makes the recorder begin a second file.
void TestVexanet::saveWritesPlayableMp4()
{
    int h = loginOk();
    Capture c;
    int live = startStream(h, 5, 1, &c); // with sound
    QVERIFY(c.waitCount(VX_DATA_VIDEO, 2));
    QTemporaryDir folder;
    QCOMPARE(VX_StartSaveRealData(live, "/no/such/folder", 1800, 6000), -1);
    QCOMPARE(VX_StartSaveRealData(live, folder.path().toLocal8Bit(), 1800, 6000), 0);
    // A stream that is being saved takes no second recording.
    QCOMPARE(VX_StartSaveRealData(live, folder.path().toLocal8Bit(), 1800, 6000), -1);
    // The file has to start with a key frame, and asking for one keeps the recording from waiting
    // for the regular one.
    QVERIFY(VX_ForceKeyFrame(h, 1, 4, 0) == 0);
    const int start = c.count(VX_DATA_VIDEO);
    QVERIFY(c.waitCount(VX_DATA_VIDEO, start + 20));
    // Taken before the stop, so the end event is found even if it arrives before the wait begins.
    const size_t stopped = m_events.mark();
    QCOMPARE(VX_StopSaveRealData(live), 0);
    QCOMPARE(VX_StopSaveRealData(live), -1);
    VX_StopRealPlay(live);
    // A value that the check below cannot accept, so a result that was not filled in fails the
    // test.
    int result = -7;
    // The file is opened only after the recording has reported its end, because an MP4 cannot be
    // read before its index has been written.
    QVERIFY(m_events.waitSaveEnded(live, &result, stopped));
    QCOMPARE(result, 0);

    QStringList files = QDir(folder.path()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY(QRegularExpression("^\\d{14}\\.mp4$").match(files[0]).hasMatch());
    QByteArray path = folder.filePath(files[0]).toLocal8Bit();
    AVFormatContext* fmt = nullptr;
    QCOMPARE(avformat_open_input(&fmt, path.constData(), nullptr, nullptr), 0);
    QVERIFY(avformat_find_stream_info(fmt, nullptr) >= 0);
    int video = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    int audio = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    QVERIFY(video >= 0 && audio >= 0);
    AVCodecParameters* v = fmt->streams[video]->codecpar;
    QCOMPARE(v->codec_id, AV_CODEC_ID_H264);
    QCOMPARE(v->width, VXSIM_SUB_WIDTH);
    QCOMPARE(v->height, VXSIM_SUB_HEIGHT);
    QCOMPARE(fmt->streams[audio]->codecpar->sample_rate, 8000);
    AVPacket* pkt = av_packet_alloc();
    int frames = 0;
    bool firstKey = false;
    while (av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == video) {
            if (frames == 0)
                firstKey = pkt->flags & AV_PKT_FLAG_KEY;
            ++frames;
        }
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    avformat_close_input(&fmt);
    QVERIFY(firstKey);
    // Fewer than the 20 frames waited for, as those that came before the first key frame are not
    // in the file.
    QVERIFY(frames >= 15);

    // A file bounded to one second ends at the key frame after it, the next begins there.
    QTemporaryDir rolled;
    Capture r;
    live = startStream(h, 6, 1, &r);
    QVERIFY(r.waitCount(VX_DATA_VIDEO, 1));
    QCOMPARE(VX_StartSaveRealData(live, rolled.path().toLocal8Bit(), 1, 6000), 0);
    // This key frame lets the first file start early. 30 frames at 40 ms are 1.2 seconds, past the
    // limit of one second, so the next forced key frame closes that file and opens the second.
    VX_ForceKeyFrame(h, 1, 5, 0);
    QVERIFY(r.waitCount(VX_DATA_VIDEO, 30));
    VX_ForceKeyFrame(h, 1, 5, 0);
    QVERIFY(r.waitCount(VX_DATA_VIDEO, 35));
    VX_StopRealPlay(live); // ends the recording as well
    QVERIFY(m_events.waitSaveEnded(live, &result));
    QCOMPARE(result, 0);
    QCOMPARE(QDir(rolled.path()).entryList(QDir::Files).size(), 2);
}

// Covers the three ways to end callbacks. In each, a slow callback is likely to be running when
// the call is made; afterwards none may be inside, and the count must stay the same.
void TestVexanet::noCallbackAfterStopUnregisterOrCleanup()
{
    int h = loginOk();
    // Stop: a callback that takes its time is waited for.
    Capture c;
    c.delayMs = 30;
    int live = startStream(h, 6, 1, &c);
    QVERIFY(c.waitCount(VX_DATA_VIDEO, 2));
    QCOMPARE(VX_StopRealPlay(live), 0);
    // Zero right after the stop means that it waited for a callback that was still in its delay.
    QCOMPARE(c.inside.load(), 0);
    int after = c.total();
    QTest::qWait(100);
    QCOMPARE(c.total(), after);

    // Unregistering: no reply runs once the null registration returned.
    static std::atomic<int> inside{0}, calls{0};
    auto slow = [](int, int, const char*, void*) -> int {
        inside++;
        calls++;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        inside--;
        return 0;
    };
    VX_SetAuxResponseCallback(slow, nullptr);
    // Five requests at 30 ms a reply leave some still waiting while the first is being handled, so
    // unregistering has something to hold back.
    for (int i = 0; i < 5; ++i)
        VX_GetConfig(h, 3803, 0, "", 0, nullptr);
    while (calls.load() == 0)
        QTest::qWait(1);
    VX_SetAuxResponseCallback(nullptr, nullptr);
    QCOMPARE(inside.load(), 0);
    int n = calls.load();
    QTest::qWait(100);
    QCOMPARE(calls.load(), n);

    // Cleanup: streams and statuses end with it.
    Capture d;
    d.delayMs = 20;
    int live2 = startStream(h, 7, 1, &d);
    QVERIFY(live2 > 0);
    QVERIFY(d.waitCount(VX_DATA_VIDEO, 1));
    // The stream is left running on purpose: the cleanup has to end it by itself.
    QCOMPARE(VX_Cleanup(), 0);
    QCOMPARE(d.inside.load(), 0);
    int total = d.total();
    QTest::qWait(80);
    QCOMPARE(d.total(), total);
    // After a cleanup the library takes no login, and returns 0 instead of a handle.
    QCOMPARE(VX_Login(kAddress, kPort, "admin", kPassword, 0), 0);
}

// Goes round 20 times through cleanup, init, a repeated init and a login. In most rounds the next
// cleanup comes while the login may still be under way.
void TestVexanet::initAndCleanupRepeat()
{
    Capture c; // outlives its streams: each cleanup stops them
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(VX_Cleanup(), 0);
        QCOMPARE(VX_Init(), 0);
        QCOMPARE(VX_Init(), 0);
        // Registered again in each round, after the init.
        VX_SetStatusCallback(Events::onStatus, nullptr);
        int h = VX_Login(kAddress, kPort, "admin", kPassword, 0);
        QVERIFY(h > 0);
        // Rounds 0, 4, 8, 12 and 16 wait for the channel states and start a stream, so those
        // cleanups meet a live stream as well.
        if (i % 4 == 0) {
            QVERIFY(m_events.waitFor([h](const Event& e) { return e.handle == h && e.code == 51; }));
            QVERIFY(startStream(h, 1, 1, &c) > 0);
        }
    }
}

// The playback window makes the application folder current: the next
// VX_Init still reads the profile a relative name gave at the start.
void TestVexanet::relativeProfileOutlivesAFolderChange()
{
    // Ends the session that init() started, since this test sets the profile variable and calls
    // VX_Init itself.
    m_session.end();
    QTemporaryDir profileDir;
    QTemporaryDir elsewhere;
    QVERIFY(profileDir.isValid() && elsewhere.isValid());
    const QString path = profileDir.filePath(QStringLiteral("profile.json"));
    {
        // The inner block closes the file, so its content is written out before the library reads
        // it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray json = R"({"channels": 5, "keepState": false, )" + QByteArray(kFastDelays) + "}";
        QCOMPARE(file.write(json), qint64(json.size()));
    }
    const QString relative = QDir::current().relativeFilePath(path);
    QVERIFY2(QDir::isRelativePath(relative), qPrintable(relative));
    const QString before = QDir::currentPath();
    // Runs on an early return from a failed check too. Being declared after the temporary folders
    // it is run before they are removed, so the process has left the folder by then.
    const auto restore = qScopeGuard([&] {
        VX_Cleanup();
        QDir::setCurrent(before);
        qunsetenv("VEXANET_SIM_PROFILE");
    });
    qputenv("VEXANET_SIM_PROFILE", QFile::encodeName(relative));
    // Starts the library, logs in and returns the text of status 50, the channel count, which
    // shows which profile was read.
    auto channels = [this] {
        VX_Init();
        VX_SetStatusCallback(Events::onStatus, nullptr);
        const int h = loginOk();
        Event e;
        m_events.waitFor([h](const Event& x) { return !x.reply && x.handle == h && x.code == 50; }, &e);
        return e.text;
    };
    QCOMPARE(channels(), QByteArray("5"));
    // Deep enough that the relative name's ".." do not climb back to the
    // profile from there.
    const QString deep = elsewhere.path() + QStringLiteral("/d").repeated(relative.count(QLatin1String("..")) + 1);
    QVERIFY(QDir().mkpath(deep));
    QVERIFY(QDir::setCurrent(deep));
    QCOMPARE(VX_Cleanup(), 0);
    QCOMPARE(channels(), QByteArray("5"));
}

// Follows one login through its life: channel 3 is offline from the start, channel 2 goes offline
// after 400 ms, and the login is dropped after 700 ms. The texts "1101" and "1001" have one
// character per channel.
void TestVexanet::channelScheduleAndDroppedLogin()
{
    useProfile(R"({"channels": 4, "online": [1, 2, 4], "schedule": [{"atMs": 400, "channel": 2, "online": false}],
                   "faults": {"dropAfterMs": 700}, )" + QByteArray(kFastDelays) + "}");
    int h = VX_Login(kAddress, kPort, "admin", kPassword, 0);
    Event e;
    QVERIFY(m_events.waitFor([h](const Event& x) { return x.handle == h && x.code == 51; }, &e));
    QCOMPARE(e.text, QByteArray("1101"));
    Capture c;
    int live = startStream(h, 1, 1, &c);
    QVERIFY(live > 0);
    QVERIFY(m_events.waitFor([h](const Event& x) { return x.handle == h && x.code == 51 && x.text == "1001"; }));
    Capture offline;
    // The channel has gone offline, so its stream is refused while the login still stands.
    QCOMPARE(startStream(h, 2, 1, &offline), 0);
    QVERIFY(m_events.waitFor([h](const Event& x) { return x.handle == h && x.code == 57; }));
    // The ended login sends no more data and takes no more requests.
    QTest::qWait(60);
    int total = c.total();
    QTest::qWait(100);
    QCOMPARE(c.total(), total);
    QCOMPARE(VX_GetConfig(h, 2005, 0, "", 0, nullptr), -1);
    // Requests are refused after the drop, but the stream and the login can still be closed in the
    // usual way.
    QCOMPARE(VX_StopRealPlay(live), 0);
    QCOMPARE(VX_Logout(h), 0);
}

// Goes through faulty replies one by one: one that does not parse, one that is far too long, one
// with a foreign handle, a late one, and a refused login.
void TestVexanet::replyFaults()
{
    useProfile(R"({"faults": {"malformedReplies": [2005], "oversizedReplies": [3803], "strayReplies": [1020],
                   "refuseLogin": false}, )" + QByteArray(kFastDelays) + "}");
    int h = loginOk();
    QDomDocument doc;
    QVERIFY(!doc.setContent(QByteArray("<MESSAGE_BODY>") + ask(h, 2005) + "</MESSAGE_BODY>"));
    QByteArray big = ask(h, 3803);
    QVERIFY(big.size() > 100000);
    QVERIFY(big.contains("ChannelId=\"1XXXX"));
    ask(h, 1020);
    // The reply has the right code but a handle other than the login's, so it has to be told apart
    // by the handle.
    QVERIFY(m_events.waitFor([h](const Event& x) { return x.reply && x.code == 1020 && x.handle != h; }));

    // A slow reply is not there early, and comes.
    useProfile(R"({"faults": {"slowReplyMs": 200}, )" + QByteArray(kFastDelays) + "}");
    h = loginOk();
    const size_t from = m_events.mark();
    QCOMPARE(VX_GetConfig(h, 2005, 0, "", 0, nullptr), 0);
    QTest::qWait(50);
    // A wait of 0 ms looks just at what has arrived since the mark. After 50 of the 200 ms there
    // must be no reply yet.
    QVERIFY(!m_events.waitFor([](const Event& x) { return x.reply; }, nullptr, from, 0));
    QVERIFY(m_events.waitFor([](const Event& x) { return x.reply && x.code == 2005; }, nullptr, from));

    useProfile(R"({"faults": {"refuseLogin": true}})");
    // This refusal comes from the call itself as 0, unlike a wrong password, which gives a handle
    // and then a status.
    QCOMPARE(VX_Login(kAddress, kPort, "admin", kPassword, 0), 0);
}

// Three profiles in turn: damaged frames with wrong lengths in the header, a header that is too
// short, and a refused start.
void TestVexanet::streamFaults()
{
    useProfile(R"({"faults": {"trailerGap": {"startFrame": 2, "frames": 3}, "garbageFrames": 4, "badHeader": "lengths"}, )"
               + QByteArray(kFastDelays) + "}");
    int h = loginOk();
    Capture c;
    int live = startStream(h, 1, 1, &c);
    QVERIFY(c.waitCount(VX_DATA_VIDEO, 8));
    VX_StopRealPlay(live);
    std::vector<Packet> p = c.packets();
    // The length in the header exceeds the largest configuration allowed, so a reader has to check
    // it before copying that many bytes.
    QVERIFY(field<int32_t>(p[0].data, VX_HEADER_VIDEO_PART + 16) > VX_VIDEO_CONFIG_MAX);
    std::vector<Packet> video;
    for (const Packet& pk : p)
        if (pk.type == VX_DATA_VIDEO)
            video.push_back(pk);
    for (int i = 0; i < 8; ++i) {
        VX_FRAME_TRAILER t = trailerOf(video[i]);
        QCOMPARE(t.marker, VX_TRAILER_MARKER);
        // The gap begins at frame 2 and lasts 3 frames, so the numbers differ at 2, 3 and 4 and
        // agree elsewhere among the first eight.
        QCOMPARE(t.sequenceA != t.sequenceB, i >= 2 && i < 5);
    }
    // Frame 3 (every fourth) holds no start code any more.
    QVERIFY(!video[3].data.startsWith(QByteArray("\0\0\0\1", 4)));

    useProfile(R"({"faults": {"badHeader": "short"}, )" + QByteArray(kFastDelays) + "}");
    h = loginOk();
    Capture s;
    live = startStream(h, 2, 1, &s);
    QVERIFY(s.waitCount(VX_DATA_HEADER, 1));
    VX_StopRealPlay(live);
    // Just the size is checked; reading fields at the usual offsets could run past the end of such
    // a block.
    QVERIFY(s.packets()[0].data.size() < VX_STREAM_HEADER_SIZE);

    // The first live start of channel 2 fails, whichever stream; the next
    // one and those of other channels play.
    useProfile(R"({"faults": {"refuseLiveStarts": 1, "channels": [2]}, )" + QByteArray(kFastDelays) + "}");
    h = loginOk();
    Capture r1, r2, r3;
    // The sub stream's start uses up the one refusal, so the main stream of the same channel
    // starts right after it.
    QCOMPARE(startStream(h, 2, 1, &r1), 0);
    live = startStream(h, 2, 0, &r2);
    QVERIFY(live > 0);
    QVERIFY(r2.waitCount(VX_DATA_HEADER, 1));
    VX_StopRealPlay(live);
    live = startStream(h, 1, 1, &r3);
    QVERIFY(live > 0);
    VX_StopRealPlay(live);
}

// Needs no display: the test uses no widgets, and a QCoreApplication is enough for its waits.
QTEST_GUILESS_MAIN(TestVexanet)
#include "tst_vexanet.moc"
