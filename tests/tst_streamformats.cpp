// The stream formats without any widget: the capability (2561) and encode
// (2560) requests and readers, and the encode write (2565) byte for byte.
#include "config/StreamFormatXml.h"

#include <QtTest>

#include <memory>

namespace {

const QString kItem = QStringLiteral("1920*1080,H264,0,4096,1024,8192,25,1,30,0,1");

// The filled slots of a table as "slot:resolution/format/stream/..." lines.
QStringList slotsOf(const CapabilityTable& t)
{
    QStringList out;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i])
            continue;
        const CapabilityEntry& e = *t[i];
        out << QStringLiteral("%1:%2/%3/%4/%5/%6/%7/%8/%9/%10/%11/%12")
                   .arg(i)
                   .arg(QString::fromLatin1(e.resolution), QString::fromLatin1(e.encodeFormat))
                   .arg(e.stream)
                   .arg(e.defaultBitRate)
                   .arg(e.minBitRate)
                   .arg(e.maxBitRate)
                   .arg(e.defaultFrameRate)
                   .arg(e.minFrameRate)
                   .arg(e.maxFrameRate)
                   .arg(e.spare)
                   .arg(e.isDefault);
    }
    return out;
}

QString stepsOf(const CapabilityReply& r)
{
    QStringList out;
    for (const CapabilityReplyStep& s : r.steps)
        out << QStringLiteral("%1@%2=%3")
                   .arg(s.kind == CapabilityReplyStep::VideoCap ? "video" : "best")
                   .arg(s.channel ? QString::number(*s.channel) : QStringLiteral("?"))
                   .arg(s.capList);
    return QStringLiteral("%1 %2").arg(r.result).arg(out.join(' '));
}

QString recordText(const ChannelEncodeRecord& r)
{
    return QStringLiteral("%1 lock %2 | %3 %4 %5 %6 %7 %8 | %9 %10 %11 %12 %13 %14")
        .arg(r.channelIndex)
        .arg(r.lockPara)
        .arg(r.mainResolution, r.mainEncodeFormat, r.mainBitRateControl)
        .arg(r.mainInitquant)
        .arg(r.mainBitRate)
        .arg(r.mainFrameRate)
        .arg(r.subResolution, r.subEncodeFormat, r.subBitRateControl)
        .arg(r.subInitquant)
        .arg(r.subBitRate)
        .arg(r.subFrameRate);
}

EncodeStreamValues values(const char* res, const char* fmt, const char* ctl, const char* iq, const char* br,
                          const char* fr)
{
    return {res, fmt, ctl, iq, br, fr};
}

} // namespace

class TestStreamFormats : public QObject {
    Q_OBJECT
private slots:
    void requests();
    void capabilityListSlots_data();
    void capabilityListSlots();
    void capabilityReplySteps_data();
    void capabilityReplySteps();
    void bestParameterItems();
    void encodeReplyFillsRecordsUpToAnUnknownChannel_data();
    void encodeReplyFillsRecordsUpToAnUnknownChannel();
    void writeBodies();
};

void TestStreamFormats::requests()
{
    QCOMPARE(StreamFormatXml::capabilityRequest(0), QByteArray("<REQUEST_PARAM\r\nChannelId=\"0\"\r\n/>"));
    QCOMPARE(StreamFormatXml::encodeRequest(254), QByteArray("<REQUEST_PARAM\r\nChannelId=\"254\"\r\n/>"));
    QCOMPARE(StreamFormatXml::encodeRequest(255), QByteArray("<REQUEST_PARAM\r\nChannelId=\"0xff\"\r\n/>"));
}

void TestStreamFormats::capabilityListSlots_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("filled");
    const QString slot0 = QStringLiteral("0:1920*1080/H264/0/4096/1024/8192/25/1/30/0/1");
    QTest::newRow("complete, empty, three fields") << kItem + ";;a,b,c" << QStringList{slot0};
    QTest::newRow("empty items keep the places")
        << ";" + kItem << QStringList{QStringLiteral("1:1920*1080/H264/0/4096/1024/8192/25/1/30/0/1")};
    QTest::newRow("ten fields skipped, twelve used")
        << "a,b,0,1,2,3,4,5,6,7;" + kItem + ",extra" << QStringList{QStringLiteral("1:1920*1080/H264/0/4096/1024/8192/25/1/30/0/1")};
    QTest::newRow("numbers as the recorder writes them")
        << QStringLiteral("704*576,H265, 1,+512,-3,2048x,,abc, 7 ,0,9") << QStringList{QStringLiteral("0:704*576/H265/1/512/-3/2048/0/0/7/0/9")};
    QTest::newRow("huge number held") << QStringLiteral("r,f,0,99999999999999,0,0,0,0,0,0,0")
                                      << QStringList{QStringLiteral("0:r/f/0/1000000000/0/0/0/0/0/0/0")};
    QTest::newRow("long texts cut to 63")
        << QString(70, 'r') + "," + QString(64, 'f') + ",0,0,0,0,0,0,0,0,0"
        << QStringList{QStringLiteral("0:%1/%2/0/0/0/0/0/0/0/0/0").arg(QString(63, 'r'), QString(63, 'f'))};
    QTest::newRow("empty") << QString() << QStringList();
    QStringList seventy;
    QStringList filled;
    for (int i = 0; i < 70; ++i) {
        seventy << QStringLiteral("r%1,f,0,0,0,0,0,0,0,0,0").arg(i);
        if (i < 64)
            filled << QStringLiteral("%1:r%1/f/0/0/0/0/0/0/0/0/0").arg(i);
    }
    QTest::newRow("seventy items") << seventy.join(QLatin1Char(';')) << filled;
}

void TestStreamFormats::capabilityListSlots()
{
    QFETCH(QString, list);
    QFETCH(QStringList, filled);
    QCOMPARE(slotsOf(StreamFormatXml::capabilityList(list)), filled);
}

void TestStreamFormats::capabilityReplySteps_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("steps");
    QTest::newRow("channel text first")
        << QByteArray("<ChannelInfo>ChannelId=\"3\";<VideoCap CapList=\"a\"/><AudioCap CapList=\"x\"/>"
                      "<VideoBestParameter CapList=\"b\"/></ChannelInfo>")
        << "0 video@3=a best@3=b";
    QTest::newRow("no channel text") << QByteArray("<ChannelInfo><VideoCap CapList=\"a\"/></ChannelInfo>") << "0 video@?=a";
    QTest::newRow("channel text after the list")
        << QByteArray("<ChannelInfo><VideoCap CapList=\"a\"/>ChannelId=\"2\";<VideoCap/></ChannelInfo>")
        << "0 video@?=a video@2=";
    QTest::newRow("blanks round the number") << QByteArray("<ChannelInfo>Ch=Id= 12 ;<VideoCap/></ChannelInfo>") << "0 video@12=";
    QTest::newRow("an = at the start only") << QByteArray("<ChannelInfo>=5<VideoCap/></ChannelInfo>") << "0 video@0=";
    QTest::newRow("no number") << QByteArray("<ChannelInfo>ChannelId=\"x\";<VideoCap/></ChannelInfo>") << "0 video@0=";
    QTest::newRow("Latin-1 as it comes")
        << QByteArray("<ChannelInfo>1<VideoCap CapList=\"\xe9\"/></ChannelInfo>") << QString::fromUtf8("0 video@1=\xc3\xa9");
    QTest::newRow("another root") << QByteArray("<Channel><VideoCap CapList=\"a\"/></Channel>") << "-1 ";
    QTest::newRow("no child") << QByteArray("<ChannelInfo/>") << "-2 ";
    QTest::newRow("not XML") << QByteArray("<ChannelInfo><VideoCap") << "-1 ";
    QTest::newRow("empty") << QByteArray("") << "-1 ";
}

void TestStreamFormats::capabilityReplySteps()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, steps);
    QCOMPARE(stepsOf(StreamFormatXml::readCapabilities(reply.constData())), steps);
    QCOMPARE(StreamFormatXml::readCapabilities(nullptr).result, -1);
}

void TestStreamFormats::bestParameterItems()
{
    const QList<BestParameterItem> items = StreamFormatXml::bestParameters(
        QStringLiteral("0,H265,1920*1080,VBR,25,4096,25;1,H264,704*576,CBR,50,512,15;1,a,b,c,d,e;"
                       "0,a,b,c,d,e,f,g;2,a,b,c,d,e,f;x,a,b,c,d,e,f;;"));
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0].stream, 0);
    QCOMPARE(QStringList({items[0].encodeFormat, items[0].resolution, items[0].bitRateControl, items[0].initquant,
                          items[0].bitRate, items[0].frameRate}),
             QStringList({"H265", "1920*1080", "VBR", "25", "4096", "25"}));
    QCOMPARE(items[1].stream, 1);
    QCOMPARE(items[1].resolution, QString("704*576"));
}

void TestStreamFormats::encodeReplyFillsRecordsUpToAnUnknownChannel_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("applied");
    QTest::addColumn<QStringList>("records"); // channels 0 to 2 afterwards
    const QString empty0 = "0 lock 0 |    0 0 0 |    0 0 0";
    const QString empty1 = "1 lock 0 |    0 0 0 |    0 0 0";
    const QString empty2 = "2 lock 0 |    0 0 0 |    0 0 0";
    const QByteArray two =
        "<Encode ChannelId=\"2\" LockPara=\"1\"><EncodeConfig Stream=\"1\" Resolution=\"1920*1080\" EncodeFormat=\"H265\" "
        "BitRateControl=\"VBR\" Initquant=\"50\" BitRate=\"4096\" FrameRate=\"25\"/>"
        "<EncodeConfig Stream=\"2\" Resolution=\"704*576\" EncodeFormat=\"H264\" BitRateControl=\"CBR\" Initquant=\"20\" "
        "BitRate=\"512\" FrameRate=\"15\"/></Encode>";
    const QString filled2 = "2 lock 1 | 1920*1080 H265 VBR 50 4096 25 | 704*576 H264 CBR 20 512 15";
    QTest::newRow("two channels") << two + "\r\n<Encode ChannelId=\"0\"><EncodeConfig Stream=\"2\" Resolution=\"r\"/></Encode>" << 2
                                  << QStringList{"0 lock 0 |    0 0 0 | r   0 0 0", empty1, filled2};
    QTest::newRow("stops at an unknown channel")
        << two + "<Encode ChannelId=\"7\"/><Encode ChannelId=\"0\" LockPara=\"1\"/>" << 1
        << QStringList{empty0, empty1, filled2};
    QTest::newRow("first unknown") << "<Encode ChannelId=\"9\"/>" + two << 0 << QStringList{empty0, empty1, empty2};
    QTest::newRow("other streams and children passed over")
        << QByteArray("<Other ChannelId=\"1\"/><Encode ChannelId=\"1\" LockPara=\"x\"><Other/><EncodeConfig Stream=\"3\" "
                      "Resolution=\"r\"/><EncodeConfig Stream=\"01\" Resolution=\"r\"/><EncodeConfig Stream=\"1\" "
                      "Resolution=\"12345678901234567\" EncodeFormat=\"\xe5\xa4\xa7\xe5\xa4\xa7\xe5\xa4\xa7\xe5\xa4\xa7\xe5\xa4\xa7\xe5\xa4\xa7\" "
                      "Initquant=\"-3\" BitRate=\"12x\"/></Encode>")
        << 1 << QStringList{empty0, QString::fromUtf8("1 lock 0 | 123456789012345 \xe5\xa4\xa7\xe5\xa4\xa7\xe5\xa4\xa7\xe5\xa4\xa7\xe5\xa4\xa7  -3 0 0 |    0 0 0"), empty2};
    QTest::newRow("channel all as hex reads 0")
        << QByteArray("<Encode ChannelId=\"0xff\" LockPara=\"1\"/>") << 1 << QStringList{"0 lock 1 |    0 0 0 |    0 0 0", empty1, empty2};
    QTest::newRow("not XML") << QByteArray("<Encode ChannelId=\"0\"") << 0 << QStringList{empty0, empty1, empty2};
}

void TestStreamFormats::encodeReplyFillsRecordsUpToAnUnknownChannel()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, applied);
    QFETCH(QStringList, records);
    ChannelEncodeRecord r[3];
    QMap<int, ChannelEncodeRecord*> map;
    for (int i = 0; i < 3; ++i) {
        r[i].channelIndex = i;
        map.insert(i, &r[i]);
    }
    QCOMPARE(StreamFormatXml::fillRecords(StreamFormatXml::readEncode(reply.constData()), map), applied);
    QStringList got;
    for (const ChannelEncodeRecord& x : r)
        got << recordText(x);
    QCOMPARE(got, records);
    QVERIFY(StreamFormatXml::readEncode(nullptr).isEmpty());
}

void TestStreamFormats::writeBodies()
{
    const EncodeStreamValues main = values("1920*1080", "H265", "CBR", "50", "4096", "25");
    const EncodeStreamValues sub = values("704*576", "H264", "VBR", "20", "512", "15");
    const QByteArray one = StreamFormatXml::block(3, 1, main, sub);
    QCOMPARE(StreamFormatXml::writeBody({one}),
             QByteArray("ChannelCount=1\r\n<Encode\r\nChannelId=\"3\"\r\nLockPara=\"1\"\r\n>\r\n"
                        "<EncodeConfig\r\nStream=\"1\"\r\nResolution=\"1920*1080\"\r\nEncodeFormat=\"H265\"\r\n"
                        "BitRateControl=\"CBR\"\r\nInitquant=\"50\"\r\nBitRate=\"4096\"\r\nFrameRate=\"25\"\r\n/>\r\n"
                        "<EncodeConfig\r\nStream=\"2\"\r\nResolution=\"704*576\"\r\nEncodeFormat=\"H264\"\r\n"
                        "BitRateControl=\"VBR\"\r\nInitquant=\"20\"\r\nBitRate=\"512\"\r\nFrameRate=\"15\"\r\n/>\r\n"
                        "</Encode>\r\n"));

    // A copy from a record, with a value of the recorder's that would end its attribute.
    ChannelEncodeRecord r;
    r.channelIndex = 5;
    qstrcpy(r.subResolution, "a\"b&c");
    qstrcpy(r.subEncodeFormat, "H264");
    r.subBitRate = 128;
    const QByteArray copy = StreamFormatXml::block(5, 0, main, StreamFormatXml::recordStream(r, 2));
    const QByteArray body = StreamFormatXml::writeBody({one, copy});
    QVERIFY(body.startsWith("ChannelCount=2\r\n<Encode\r\nChannelId=\"3\""));
    QVERIFY(body.endsWith("</Encode>\r\n<Encode\r\nChannelId=\"5\"\r\nLockPara=\"0\"\r\n>\r\n" + StreamFormatXml::streamElement(1, main)
                          + "\r\n<EncodeConfig\r\nStream=\"2\"\r\nResolution=\"a&quot;b&amp;c\"\r\nEncodeFormat=\"H264\"\r\n"
                            "BitRateControl=\"\"\r\nInitquant=\"0\"\r\nBitRate=\"128\"\r\nFrameRate=\"0\"\r\n/>\r\n</Encode>\r\n"));
    QVERIFY(!StreamFormatXml::isFilled(r));
}

QTEST_GUILESS_MAIN(TestStreamFormats)
#include "tst_streamformats.moc"
