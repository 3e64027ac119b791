/*
 * Feeds literal reply texts to the static parsers of DeviceReplyParser and compares what they
 * return and what they write into the caller's structure. The tests come mostly as pairs: a _data
 * function fills a table of named rows, and Qt Test runs the function of the same name once per
 * row, where QFETCH reads the columns back by name and type. A column renamed or retyped in one
 * half must be changed in the other. channelStates has no table; its calls run in order on one
 * record, and later checks depend on what earlier calls stored.
 */
#include "app/DeviceReplyParser.h"
#include "device/DeviceRecord.h"

#include <QtTest>

class TestReplyParsers : public QObject {
    Q_OBJECT
private slots:
    void capabilities_data();
    void capabilities();
    void lanConfig_data();
    void lanConfig();
    void channelCount_data();
    void channelCount();
    void liveHandle_data();
    void liveHandle();
    void saveEnd_data();
    void saveEnd();
    void channelStates();
};

void TestReplyParsers::capabilities_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("flags"); // letters of the flags set
    // g gb28181Nvr, a alarmInGb28181, m multipleIp, v useVxp, r agingDataReset,
    // d dateFormatV2, o ptzOrbitLocusLocate, i iotPtzControl
    QTest::newRow("all") << QByteArray("<RESPONSE_PARAM SystemConfigString=\"GB28181_NVR;"
                                       "GB28181_ALARM_INPUT;Multiple_IP;stream_on_vxp;"
                                       "AgingData_Reset;DateFormat_V2;Ptz_Orbit_Locus_Locate;"
                                       "iot_ptz_control\"/>")
                         << true << "gamvrdoi";
    // The token alone is read but sets nothing; in the row before, it stands beside GB28181_NVR
    // and both g and a are set.
    QTest::newRow("alarm needs gb28181")
        << QByteArray("<RESPONSE_PARAM SystemConfigString=\"GB28181_ALARM_INPUT\"/>") << true << "";
    // Tokens are found anywhere inside the attribute, so splitting it at the semicolons and
    // comparing whole names would fail here.
    QTest::newRow("substrings") << QByteArray("<RESPONSE_PARAM SystemConfigString=\"xMultiple_IPx\"/>")
                                << true << "m";
    QTest::newRow("no attribute") << QByteArray("<RESPONSE_PARAM Other=\"Multiple_IP\"/>") << true
                                  << "";
    // The byte e9 followed by a quote is not valid UTF-8, yet the text must be read and the
    // attribute after it still found.
    QTest::newRow("latin-1 bytes")
        << QByteArray("<RESPONSE_PARAM Name=\"caf\xe9\" SystemConfigString=\"DateFormat_V2\"/>")
        << true << "d";
    QTest::newRow("other root") << QByteArray("<RESPONSE SystemConfigString=\"Multiple_IP\"/>")
                                << false << "";
    // The token is there but the quote and the tag never close, so the text is refused and no flag
    // may be left set.
    QTest::newRow("malformed") << QByteArray("<RESPONSE_PARAM SystemConfigString=\"Multiple_IP")
                               << false << "";
    QTest::newRow("empty") << QByteArray("") << false << "";
}

void TestReplyParsers::capabilities()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, read);
    QFETCH(QString, flags);
    CapabilityFlags caps;
    // Set beforehand so that a parse returning early without touching the structure leaves an m
    // behind and fails the rows that expect none, refused ones included.
    caps.multipleIp = true; // cleared by every parse
    QCOMPARE(DeviceReplyParser::parseCapabilities(xml.constData(), &caps), read);
    // Letters are appended in a fixed order, so the flags column has to list them the same way:
    // "gamvrdoi" matches, the same letters shuffled would not.
    QString seen;
    if (caps.gb28181Nvr)
        seen += 'g';
    if (caps.alarmInGb28181)
        seen += 'a';
    if (caps.multipleIp)
        seen += 'm';
    if (caps.useVxp)
        seen += 'v';
    if (caps.agingDataReset)
        seen += 'r';
    if (caps.dateFormatV2)
        seen += 'd';
    if (caps.ptzOrbitLocusLocate)
        seen += 'o';
    if (caps.iotPtzControl)
        seen += 'i';
    QCOMPARE(seen, flags);
    QVERIFY(!DeviceReplyParser::parseCapabilities(nullptr, &caps));
}

void TestReplyParsers::lanConfig_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QByteArray>("netmask");
    QTest::addColumn<QByteArray>("gateway");
    QTest::addColumn<QByteArray>("dns2");
    QTest::newRow("full") << QByteArray("<LANConfig\r\nNetmask=\"255.255.0.0\"\r\nGateway=\"10.0.0.1\""
                                        "\r\nMacAddress=\"aa\"\r\nDNS1=\"1.1.1.1\"\r\nDNS2=\"9.9.9.9\""
                                        "\r\n/>\r\n<LAN1Config\r\nNetmask=\"255.0.0.0\"\r\n/>")
                          << true << QByteArray("255.255.0.0") << QByteArray("10.0.0.1")
                          << QByteArray("9.9.9.9");
    // Once the element is found, absent attributes empty their fields instead of leaving "old" in
    // them.
    QTest::newRow("missing attributes empty")
        << QByteArray("<LANConfig Netmask=\"255.255.255.0\"/>") << true << QByteArray("255.255.255.0")
        << QByteArray() << QByteArray();
    // Elements are not merged: g1 from the first does not survive the second, which has no
    // Gateway.
    QTest::newRow("last element wins")
        << QByteArray("<LANConfig Netmask=\"1\" Gateway=\"g1\"/><LANConfig Netmask=\"2\"/>") << true
        << QByteArray("2") << QByteArray() << QByteArray();
    QTest::newRow("oversized cut") << QByteArray("<LANConfig Netmask=\"" + QByteArray(600, 'n') + "\"/>")
                                   << true << QByteArray(255, 'n') << QByteArray() << QByteArray();
    // True means the text could be read, not that a LANConfig was in it; the record then stays as
    // it was.
    QTest::newRow("no element keeps record") << QByteArray("<Other/>") << true << QByteArray("old")
                                             << QByteArray("old") << QByteArray("old");
    // The Netmask value is complete, but the element is not, so nothing of it may reach the
    // record.
    QTest::newRow("malformed keeps record") << QByteArray("<LANConfig Netmask=\"1\"") << false
                                            << QByteArray("old") << QByteArray("old")
                                            << QByteArray("old");
}

void TestReplyParsers::lanConfig()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, read);
    QFETCH(QByteArray, netmask);
    QFETCH(QByteArray, gateway);
    QFETCH(QByteArray, dns2);
    DeviceRecord rec;
    // A known old value tells a field that was kept from one that was emptied.
    copyField(rec.netmask, "old");
    copyField(rec.gateway, "old");
    copyField(rec.dns2, "old");
    QCOMPARE(DeviceReplyParser::parseLanConfig(xml.constData(), &rec), read);
    QCOMPARE(QByteArray(rec.netmask), netmask);
    QCOMPARE(QByteArray(rec.gateway), gateway);
    QCOMPARE(QByteArray(rec.dns2), dns2);
    QVERIFY(!DeviceReplyParser::parseLanConfig(nullptr, &rec));
}

void TestReplyParsers::channelCount_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("plain") << QByteArray("16") << 16;
    // Blanks and line ends around the number are accepted here, unlike in a live handle.
    QTest::newRow("blanks") << QByteArray(" 8\r\n") << 8;
    // The limit passed by the test is 128 and is itself allowed; 129 gives 0 and is not cut down
    // to 128.
    QTest::newRow("limit") << QByteArray("128") << 128;
    QTest::newRow("above") << QByteArray("129") << 0;
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("negative") << QByteArray("-4") << 0;
    QTest::newRow("not a number") << QByteArray("4x") << 0;
    QTest::newRow("overflow") << QByteArray("99999999999") << 0;
    QTest::newRow("empty") << QByteArray("") << 0;
}

void TestReplyParsers::channelCount()
{
    QFETCH(QByteArray, text);
    QFETCH(int, count);
    QCOMPARE(DeviceReplyParser::parseChannelCount(text.constData(), 128), count);
    QCOMPARE(DeviceReplyParser::parseChannelCount(nullptr, 128), 0);
}

// A handle is plain digits from 1 to 2147483647 without a leading zero; 0 is the answer for
// everything else, so it can never be a valid handle.
void TestReplyParsers::liveHandle_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("handle");
    QTest::newRow("plain") << QByteArray("17") << 17;
    QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
    // One more than a 32-bit int holds; it must be refused, not wrapped to a negative handle.
    QTest::newRow("overflow") << QByteArray("2147483648") << 0;
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("leading zero") << QByteArray("017") << 0;
    QTest::newRow("sign") << QByteArray("+17") << 0;
    QTest::newRow("negative") << QByteArray("-17") << 0;
    QTest::newRow("blank") << QByteArray(" 17") << 0;
    QTest::newRow("line end") << QByteArray("17\n") << 0;
    QTest::newRow("trailing text") << QByteArray("17x") << 0;
    QTest::newRow("empty") << QByteArray("") << 0;
}

void TestReplyParsers::liveHandle()
{
    QFETCH(QByteArray, text);
    QFETCH(int, handle);
    QCOMPARE(DeviceReplyParser::parseLiveHandle(text.constData()), handle);
    QCOMPARE(DeviceReplyParser::parseLiveHandle(nullptr), 0);
}

void TestReplyParsers::saveEnd_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("handle"); // 0: refused
    QTest::addColumn<int>("result");
    QTest::newRow("whole") << QByteArray("17 0") << 17 << 0;
    QTest::newRow("not whole") << QByteArray("17 -1") << 17 << -1;
    QTest::newRow("largest handle") << QByteArray("2147483647 0") << 2147483647 << 0;
    QTest::newRow("no result") << QByteArray("17") << 0 << 0;
    QTest::newRow("empty result") << QByteArray("17 ") << 0 << 0;
    // Only 0 and -1 are accepted as results. -12 starts like -1, so comparing just the beginning
    // would let it through.
    QTest::newRow("other result") << QByteArray("17 -12") << 0 << 0;
    QTest::newRow("two blanks") << QByteArray("17  0") << 0 << 0;
    QTest::newRow("trailing text") << QByteArray("17 0x") << 0 << 0;
    // The first part follows the live handle's rules, so a leading zero refuses the whole text.
    QTest::newRow("bad handle") << QByteArray("017 0") << 0 << 0;
    QTest::newRow("no handle") << QByteArray(" 0") << 0 << 0;
}

void TestReplyParsers::saveEnd()
{
    QFETCH(QByteArray, text);
    QFETCH(int, handle);
    QFETCH(int, result);
    // No accepted row expects handle 0 or result 7, so a parse that returns true without storing
    // both values fails. After a refusal the two are not compared.
    int h = 0, r = 7;
    QCOMPARE(DeviceReplyParser::parseSaveEnd(text.constData(), &h, &r), handle != 0);
    if (handle != 0) {
        QCOMPARE(h, handle);
        QCOMPARE(r, result);
    }
    QVERIFY(!DeviceReplyParser::parseSaveEnd(nullptr, &h, &r));
}

void TestReplyParsers::channelStates()
{
    DeviceRecord rec;
    QVERIFY(DeviceReplyParser::parseChannelStates("1207", &rec));
    // The same text again returns false: true reports that the stored states changed, not merely
    // that the text was readable.
    QVERIFY(!DeviceReplyParser::parseChannelStates("1207", &rec));
    QVERIFY(!DeviceReplyParser::parseChannelStates(nullptr, &rec));
    // Digits give their value; anything else, and channels past the text,
    // count as offline.
    QCOMPARE(DeviceReplyParser::channelState(rec, 1), 1);
    QCOMPARE(DeviceReplyParser::channelState(rec, 2), 2);
    // Channels count from 1, so channel 4 reads the fourth character of "1207".
    QCOMPARE(DeviceReplyParser::channelState(rec, 4), 7);
    QCOMPARE(DeviceReplyParser::channelState(rec, 5), 0);
    // There is no channel 0; it must give offline and not read in front of the text.
    QCOMPARE(DeviceReplyParser::channelState(rec, 0), 0);
    QVERIFY(DeviceReplyParser::parseChannelStates("1x", &rec));
    // Channel 2 was 2 under the earlier text; the x that replaced it counts as offline.
    QCOMPARE(DeviceReplyParser::channelState(rec, 2), 0);
    // A text longer than the field is cut to it.
    const QByteArray many(300, '1');
    QVERIFY(DeviceReplyParser::parseChannelStates(many.constData(), &rec));
    QCOMPARE(qstrlen(rec.channelStates), uint(sizeof(rec.channelStates) - 1));
    // Of the 300 digits, channel 128 still finds its 1, while 129 lies past the cut.
    QCOMPARE(DeviceReplyParser::channelState(rec, 128), 1);
    QCOMPARE(DeviceReplyParser::channelState(rec, 129), 0);
}

// Supplies the program's main function. The moc file included after it is needed because the
// Q_OBJECT class is defined in a source file, and it must follow the class.
QTEST_MAIN(TestReplyParsers)
#include "tst_replyparsers.moc"
