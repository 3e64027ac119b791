// The simulated recorder's channel encoding through the VX_* calls only:
// each channel reports its own capabilities, a write within them is what
// the next read gives, and a write outside them changes nothing.
#include "vexanet.h"
#include "vexanet_sim.h"

#include "tests/support/SimRecorderSession.h"

#include <QDomDocument>
#include <QtTest>

namespace {

// Channel ids on the wire count from 0 while the profile's channels count from 1:
// channelRequest("1") asks about the profile's channel 2.
QByteArray channelRequest(const QByteArray& id)
{
    return "<REQUEST_PARAM\r\nChannelId=\"" + id + "\"\r\n/>";
}

// Channel 2 has a camera of its own; channel 3 also gives best parameters.
const char* kProfile = R"("keepState": false, "channels": 4, "audio": [1],
    "streamCaps": [{"channels": [2], "stream": "main", "resolution": "2560*1440", "format": "H265",
                    "bitRate": [1024, 8192, 6144], "frameRate": [1, 30, 20], "default": true},
                   {"channels": [2], "stream": "sub", "resolution": "640*360", "format": "H264",
                    "bitRate": [128, 1024, 384], "frameRate": [1, 15, 10]}],
    "bestParameters": [3])";

// The EncodeConfig attributes of a 2560 reply, "channel/stream" to "name=value ...".
QMap<QString, QString> encodings(const QByteArray& reply)
{
    // A reply may hold several Encode elements side by side, and XML allows one root, hence the M
    // wrapped around it. The empty text of a failed call gives an empty map, so a lookup in it
    // yields an empty string.
    QDomDocument doc;
    doc.setContent("<M>" + reply + "</M>");
    QMap<QString, QString> out;
    for (QDomElement e = doc.documentElement().firstChildElement("Encode"); !e.isNull();
         e = e.nextSiblingElement("Encode")) {
        const QString ch = e.attribute("ChannelId");
        out.insert(ch + "/lock", e.attribute("LockPara"));
        for (QDomElement c = e.firstChildElement("EncodeConfig"); !c.isNull(); c = c.nextSiblingElement()) {
            QStringList values;
            for (const char* a : {"Resolution", "EncodeFormat", "BitRateControl", "Initquant", "BitRate", "FrameRate"})
                values << c.attribute(a);
            // The values are joined in the order stream() takes them, so what was written can be
            // compared with what is read as one string, such as kMain.
            out.insert(ch + "/" + c.attribute("Stream"), values.join(' '));
        }
    }
    return out;
}

QByteArray stream(int n, const char* values)
{
    // Takes exactly six values parted by single spaces. split() keeps empty parts, so a leading
    // space sends an empty resolution and leaves the other five in their places; fewer than six
    // would index past the list.
    const QList<QByteArray> v = QByteArray(values).split(' ');
    return "<EncodeConfig\r\nStream=\"" + QByteArray::number(n) + "\"\r\nResolution=\"" + v[0] + "\"\r\nEncodeFormat=\""
           + v[1] + "\"\r\nBitRateControl=\"" + v[2] + "\"\r\nInitquant=\"" + v[3] + "\"\r\nBitRate=\"" + v[4]
           + "\"\r\nFrameRate=\"" + v[5] + "\"\r\n/>";
}

// The lock is a plain int and goes out unchecked, so that a row can send one the recorder refuses.
QByteArray block(int channel, int lock, const char* main, const char* sub)
{
    return "<Encode\r\nChannelId=\"" + QByteArray::number(channel) + "\"\r\nLockPara=\"" + QByteArray::number(lock)
           + "\"\r\n>\r\n" + stream(1, main) + "\r\n" + stream(2, sub) + "\r\n</Encode>";
}

QByteArray body(const QList<QByteArray>& blocks, int count = -1)
{
    // Without a count the number of blocks is sent; an explicit one lets a row claim 1 while
    // sending two.
    QByteArray b = "ChannelCount=" + QByteArray::number(count < 0 ? blocks.size() : count);
    for (const QByteArray& x : blocks)
        b += "\r\n" + x;
    return b + "\r\n";
}

const char* kMain = "1920*1080 H264 VBR 30 2048 20";
const char* kSub = "352*288 H264 CVBR 60 128 5";

} // namespace

// QtTest runs init() and cleanup() around each test function, and around each row of a data-driven
// one, so every row has its own login.
class TestVexanetStreams : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void eachChannelReportsItsCapabilities();
    void writeIsReadBack();
    void writesOutsideTheCapabilitiesChangeNothing_data();
    void writesOutsideTheCapabilitiesChangeNothing();

private:
    // The call's result and the reply's text (empty when the call failed).
    QPair<int, QByteArray> set(int code, const QByteArray& body);

    // Must stay above m_session, which is built on a reference to it: members are constructed in
    // the order of their declaration and destroyed in reverse.
    Events m_events;
    SimRecorderSession m_session{m_events};
    int m_login = 0;
};

void TestVexanetStreams::init()
{
    Events::current = &m_events;
    // kProfile has no outer braces; it becomes a JSON object only here, joined to the delays.
    QVERIFY(m_session.useProfile("{" + QByteArray(kFastDelays) + ", " + kProfile + "}"));
    m_login = m_session.loginOk();
    QVERIFY(m_login > 0);
}

void TestVexanetStreams::cleanup()
{
    // The session ends before the events are cleared, so that nothing reported while it ends is
    // carried into the next row.
    m_session.end();
    m_events.clear();
}

QPair<int, QByteArray> TestVexanetStreams::set(int code, const QByteArray& body)
{
    // The mark is taken before the call: a reply that comes before the wait begins still counts,
    // and an older reply with the same code does not.
    const size_t from = m_events.mark();
    const int result = VX_SetConfig(m_login, code, 0, body.constData(), body.size());
    Event e;
    // The first half of the pair is what VX_SetConfig returned, whether or not a reply came. The
    // text "no reply" makes a failed check on the contents say why.
    if (!m_events.waitFor([code](const Event& x) { return x.reply && VX_REPLY_CODE(x.code) == code; }, &e, from))
        return {result, "no reply"};
    return {result, result < 0 ? QByteArray() : e.text};
}

void TestVexanetStreams::eachChannelReportsItsCapabilities()
{
    // The channel comes as text before the lists; channel 1 has sound.
    const QByteArray first = set(2561, channelRequest("0")).second;
    QVERIFY2(first.startsWith("<ChannelInfo>ChannelId=\"0\";<VideoCap"), first.constData());
    QVERIFY(first.contains("1920*1080,H265,0,4096,1024,8192,25,1,25,0,1;"));
    QVERIFY(first.contains("<AudioCap") && !first.contains("VideoBestParameter"));

    const QByteArray own = set(2561, channelRequest("1")).second;
    // The profile gives least, greatest, default; the reply gives default, least, greatest. So
    // bitRate [1024, 8192, 6144] becomes 6144,1024,8192 and frameRate [1, 30, 20] becomes 20,1,30.
    // The third field is 0 for main and 1 for sub, and the last is 1 only for the entry marked as
    // default.
    QVERIFY2(own.contains("CapList=\"2560*1440,H265,0,6144,1024,8192,20,1,30,0,1;640*360,H264,1,384,128,1024,10,1,15,0,0\""),
             own.constData());
    QVERIFY(!own.contains("AudioCap"));
    const QByteArray best = set(2561, channelRequest("2")).second;
    QVERIFY2(best.contains("<VideoBestParameter\r\nCapList=\"0,H265,1920*1080,VBR,25,4096,25;1,H264,704*576,VBR,25,512,15\""),
             best.constData());

    // A channel the recorder lacks, and the all-channels form, which only
    // the encoding knows.
    QCOMPARE(set(2561, channelRequest("4")).first, -1);
    QCOMPARE(set(2561, channelRequest("0xff")).first, -1);
}

void TestVexanetStreams::writeIsReadBack()
{
    QMap<QString, QString> all = encodings(set(2560, channelRequest("0xff")).second);
    QCOMPARE(all.value("0/1"), QString("1920*1080 H265 CBR 50 4096 25"));
    QCOMPARE(all.value("0/2"), QString("704*576 H264 CBR 50 512 15"));
    // The bit rate and frame rate are the third numbers of the profile's ranges, 6144 and 20.
    QCOMPARE(all.value("1/1"), QString("2560*1440 H265 CBR 50 6144 20"));
    QCOMPARE(all.value("1/2"), QString("640*360 H264 CBR 50 384 10")); // its first, having no default
    // Four channels with three keys each: the lock and two streams.
    QCOMPARE(all.size(), 12);

    // The edges of the ranges are taken.
    const QByteArray write = body({block(0, 1, kMain, kSub), block(3, 0, "1280*720 H264 CBR 1 4096 30", "704*576 H265 VBR 200 2048 25")});
    // Initquant is taken at 1 and at 200. The greatest frame rate depends on the entry: 1280*720
    // takes 30 here, while a row below has 1920*1080 refused at 26.
    QCOMPARE(set(2565, write).first, 0);
    const QMap<QString, QString> one = encodings(set(2560, channelRequest("0")).second);
    // QMap sorts its keys, digits before letters. The exact list also shows that asking for one
    // channel brings no other.
    QCOMPARE(one.keys(), QStringList({"0/1", "0/2", "0/lock"}));
    QCOMPARE(one.value("0/lock"), QString("1"));
    QCOMPARE(one.value("0/1"), QString(kMain));
    QCOMPARE(one.value("0/2"), QString(kSub));
    all = encodings(set(2560, channelRequest("0xff")).second);
    QCOMPARE(all.value("3/1"), QString("1280*720 H264 CBR 1 4096 30"));
    QCOMPARE(all.value("3/2"), QString("704*576 H265 VBR 200 2048 25"));
    // Channel 1 was not named in the write and keeps its values.
    QCOMPARE(all.value("1/1"), QString("2560*1440 H265 CBR 50 6144 20"));
}

void TestVexanetStreams::writesOutsideTheCapabilitiesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("write");
    QTest::newRow("resolution not offered") << body({block(0, 0, "2560*1440 H265 CBR 50 4096 25", kSub)});
    QTest::newRow("another channel's resolution") << body({block(1, 0, kMain, "640*360 H264 CBR 50 384 10")});
    QTest::newRow("empty resolution") << body({block(0, 0, " H265 CBR 50 4096 25", kSub)});
    // 704*576 in H264 is what channel 0's sub stream starts with, so only its place on the main
    // stream is wrong.
    QTest::newRow("sub resolution on the main stream") << body({block(0, 0, "704*576 H264 CBR 50 512 15", kSub)});
    QTest::newRow("bit rate below") << body({block(0, 0, "1920*1080 H264 CBR 50 1023 25", kSub)});
    QTest::newRow("bit rate above") << body({block(0, 0, kMain, "352*288 H264 CBR 50 1025 5")});
    QTest::newRow("frame rate above") << body({block(0, 0, "1920*1080 H264 CBR 50 2048 26", kSub)});
    QTest::newRow("I frame interval 0") << body({block(0, 0, "1920*1080 H264 CBR 0 2048 25", kSub)});
    QTest::newRow("I frame interval 201") << body({block(0, 0, kMain, "352*288 H264 CBR 201 128 5")});
    QTest::newRow("unknown control") << body({block(0, 0, "1920*1080 H264 ABR 50 2048 25", kSub)});
    QTest::newRow("lock 2") << body({block(0, 2, kMain, kSub)});
    // Ids run from 0 to 3. The good first block comes with lock 1 and new values, so a recorder
    // that applied blocks one by one would show it in the later read.
    QTest::newRow("no such channel") << body({block(0, 1, kMain, kSub), block(4, 0, kMain, kSub)});
    QTest::newRow("second block bad") << body({block(0, 1, kMain, kSub), block(2, 0, kMain, "352*288 H264 CBR 50 99 5")});
    QTest::newRow("count short") << body({block(0, 1, kMain, kSub), block(2, 1, kMain, kSub)}, 1);
    // Cuts the 16 characters of the count line, so that the text begins at the Encode element.
    // This fits a count of one digit.
    QTest::newRow("no count") << body({block(0, 1, kMain, kSub)}).mid(int(strlen("ChannelCount=1\r\n")));
    QTest::newRow("stream 3") << body({block(0, 1, kMain, kSub)}).replace("Stream=\"2\"", "Stream=\"3\"");
    QTest::newRow("not XML") << QByteArray("ChannelCount=1\r\n<Encode");
}

void TestVexanetStreams::writesOutsideTheCapabilitiesChangeNothing()
{
    QFETCH(QByteArray, write);
    // The replies are compared as raw text for all channels, so a change to a lock or to a channel
    // the write did not name would show too.
    const QByteArray before = set(2560, channelRequest("0xff")).second;
    QCOMPARE(set(2565, write).first, -1);
    QCOMPARE(set(2560, channelRequest("0xff")).second, before);
}

// A guiless main needs no display. The moc include after it is required because the Q_OBJECT class
// is defined in a .cpp.
QTEST_GUILESS_MAIN(TestVexanetStreams)
#include "tst_vexanetstreams.moc"
