// The channel window's readers of what the recorder sends, the bodies of
// its write requests and the address rules, without any window.
#include "channels/AddressChangeReader.h"
#include "channels/ChannelInfoReader.h"
#include "channels/ChannelRecord.h"
#include "channels/ChannelRequestBody.h"
#include "channels/DeviceEntry.h"
#include "channels/IpChangeRequest.h"
#include "channels/SearchHitReader.h"
#include "channels/Utf8Field.h"
#include "common/Ipv4Address.h"
#include "device/DeviceRecord.h"

#include <QDomDocument>
#include <QtTest>

namespace {

// Feeds literal texts and hand-filled structures to the static readers, body builders and address
// helpers, and compares the results byte for byte. The readers turn attribute text into records,
// and the body builders turn records into the text of a request. The address checks take dotted
// text and give numbers or yes and no. The tests share no state beyond this constant, so they can
// run in any order or alone.
const char kFullHit[] =
    "<IPCINFO\r\nProtocol=\"VXP\"\r\nIPAddress=\"192.168.1.9\"\r\nSN=\"SN-1\"\r\n"
    "OsdName=\"b4f3c3c5\"\r\nUsername=\"admin\"\r\nPassword=\"pw\"\r\nCtrlPort=\"8091\"\r\n"
    "MacAddress=\"00:1A:2B:00:00:09\"\r\nNetmask=\"255.255.255.0\"\r\nGateway=\"192.168.1.1\"\r\n"
    "DNS1=\"192.168.1.1\"\r\nDNS2=\"0.0.0.0\"\r\nIpcVer=\"V2.1.3\"\r\n/>";

} // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data fills the table for
// its namesake, which then runs once per row. Renaming one of such a pair without the other leaves
// the test without its rows.
class TestChannelReaders : public QObject {
    Q_OBJECT
private slots:
    void searchHitFillsEveryField();
    void searchHitKinds_data();
    void searchHitKinds();
    void searchHitFieldsAreCutToTheirWidth();
    void addressChangeReplies();
    void channelListReadsItsElements();
    void bodiesEscapeWhatIsTyped();
    void bodiesKeepApostropheAndBlanksDropNul();
    void bodyPastTheLimitIsRefusedWhole();
    void logLineLeavesPasswordsOut();
    void typedTextsAreCutAtACharacter();
    void dottedAddresses_data();
    void dottedAddresses();
    void subnetAndHostTests_data();
    void subnetAndHostTests();
};

void TestChannelReaders::searchHitFillsEveryField()
{
    // Not cleared with zeroed() here, so the zeros expected below in onvifPort and addState must
    // not depend on the caller clearing the record.
    ChannelRecord r;
    QCOMPARE(SearchHitReader::read(kFullHit, &r), SearchHitReader::Hit);
    QCOMPARE(r.protocol, 0u);
    QCOMPARE(QByteArray(r.ipAddress), QByteArray("192.168.1.9"));
    QCOMPARE(QByteArray(r.serialNumber), QByteArray("SN-1"));
    // OsdName travels as hex digits, two per byte: the eight digits b4f3c3c5 become four bytes,
    // with no conversion to another encoding.
    QCOMPARE(QByteArray(r.deviceName), QByteArray("\xb4\xf3\xc3\xc5")); // GBK bytes, as sent
    QCOMPARE(QByteArray(r.username), QByteArray("admin"));
    QCOMPARE(QByteArray(r.password), QByteArray("pw"));
    // There is one CtrlPort attribute but two port fields; the protocol decides which is filled,
    // and the other reads 0.
    QCOMPARE(r.vxpPort, 8091u);
    QCOMPARE(r.onvifPort, 0u);
    QCOMPARE(QByteArray(r.macAddress), QByteArray("00:1A:2B:00:00:09"));
    QCOMPARE(QByteArray(r.netmask), QByteArray("255.255.255.0"));
    QCOMPARE(QByteArray(r.gateway), QByteArray("192.168.1.1"));
    QCOMPARE(QByteArray(r.dns1), QByteArray("192.168.1.1"));
    QCOMPARE(QByteArray(r.dns2), QByteArray("0.0.0.0"));
    QCOMPARE(QByteArray(r.version), QByteArray("V2.1.3"));
    QCOMPARE(r.addState, 0);
}

void TestChannelReaders::searchHitKinds_data()
{
    QTest::addColumn<QByteArray>("xml");
    // The result is kept as an int because an enum column would need its own metatype
    // registration. Each row must stream its values in the column order and with exactly these
    // types, hence the u suffixes.
    QTest::addColumn<int>("result");
    QTest::addColumn<uint>("protocol");
    QTest::addColumn<uint>("vxpPort");
    QTest::addColumn<uint>("onvifPort");
    QTest::newRow("onvif") << QByteArray(R"(<IPCINFO Protocol="ONVIF" IPAddress="1.2.3.4" CtrlPort="80"/>)")
                           << int(SearchHitReader::Hit) << 1u << 0u << 80u;
    // The protocol name is matched by case: vxp is not VXP, so the hit counts as protocol 1 and
    // 8091 goes to onvifPort.
    QTest::newRow("lower-case vxp is onvif")
        << QByteArray(R"(<IPCINFO Protocol="vxp" IPAddress="1.2.3.4" CtrlPort="8091"/>)")
        << int(SearchHitReader::Hit) << 1u << 0u << 8091u;
    QTest::newRow("empty protocol is onvif") << QByteArray(R"(<IPCINFO Protocol="" CtrlPort="81"/>)")
                                             << int(SearchHitReader::Hit) << 1u << 0u << 81u;
    // The whole value must be a number. 80a gives 0, not 80, and the element still counts as a
    // hit.
    QTest::newRow("port not a number") << QByteArray(R"(<IPCINFO Protocol="VXP" CtrlPort="80a"/>)")
                                       << int(SearchHitReader::Hit) << 0u << 0u << 0u;
    // A negative port becomes 0 instead of wrapping round to a huge unsigned number.
    QTest::newRow("negative port") << QByteArray(R"(<IPCINFO Protocol="VXP" CtrlPort="-1"/>)")
                                   << int(SearchHitReader::Hit) << 0u << 0u << 0u;
    // A missing Protocol differs from an empty one: the empty attribute above is a hit, while none
    // at all is NoProtocol.
    QTest::newRow("no protocol") << QByteArray(R"(<IPCINFO IPAddress="1.2.3.4"/>)")
                                 << int(SearchHitReader::NoProtocol) << 0u << 0u << 0u;
    QTest::newRow("another root") << QByteArray(R"(<DEVINFO Protocol="VXP"/>)")
                                  << int(SearchHitReader::NotAHit) << 0u << 0u << 0u;
    QTest::newRow("not xml") << QByteArray("<IPCINFO Protocol=\"VXP") << int(SearchHitReader::NotAHit)
                             << 0u << 0u << 0u;
    QTest::newRow("empty") << QByteArray("") << int(SearchHitReader::NotAHit) << 0u << 0u << 0u;
}

void TestChannelReaders::searchHitKinds()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, result);
    QFETCH(uint, protocol);
    QFETCH(uint, vxpPort);
    QFETCH(uint, onvifPort);
    // Cleared first because the rows that are no hit expect zeros, whether or not the reader
    // touches the record.
    ChannelRecord r = ChannelRecord::zeroed();
    QCOMPARE(int(SearchHitReader::read(xml.constData(), &r)), result);
    QCOMPARE(r.protocol, protocol);
    QCOMPARE(r.vxpPort, vxpPort);
    QCOMPARE(r.onvifPort, onvifPort);
    // A null text is answered like an unreadable one. It comes last so that the record is compared
    // before this second read.
    QCOMPARE(int(SearchHitReader::read(nullptr, &r)), int(SearchHitReader::NotAHit));
}

void TestChannelReaders::searchHitFieldsAreCutToTheirWidth()
{
    // 600 pairs of hex digits are 1200 characters but decode to 600 bytes, and it is the decoded
    // length that has to be cut.
    const QByteArray hex = QByteArray("41").repeated(600);
    const QByteArray xml = "<IPCINFO Protocol=\"VXP\" IPAddress=\"" + QByteArray("1").repeated(40)
        + "\" Username=\"" + QByteArray("u").repeated(100) + "\" OsdName=\"" + hex + "\" IpcVer=\""
        + QByteArray("v").repeated(1000) + "\"/>";
    ChannelRecord r;
    QCOMPARE(SearchHitReader::read(xml.constData(), &r), SearchHitReader::Hit);
    // This shows two things at once: the field is filled to its last usable byte and still ends in
    // a zero. Without the terminator strnlen would return the full size, one more than expected.
    QCOMPARE(strnlen(r.ipAddress, sizeof(r.ipAddress)), sizeof(r.ipAddress) - 1);
    QCOMPARE(strnlen(r.username, sizeof(r.username)), sizeof(r.username) - 1);
    QCOMPARE(strnlen(r.deviceName, sizeof(r.deviceName)), sizeof(r.deviceName) - 1);
    QCOMPARE(strnlen(r.version, sizeof(r.version)), sizeof(r.version) - 1);
    // The text has no CtrlPort, which reads as port 0.
    QCOMPARE(r.vxpPort, 0u);
}

void TestChannelReaders::addressChangeReplies()
{
    AddressChange one;
    QVERIFY(AddressChangeReader::readSingle(
        "<REQUEST_PARAM\nIsChangIP=\"1\"\nIPAddressOld=\"1.1.1.1\"\nIPAddressNew=\"1.1.1.2\"\n"
        "Netmask=\"255.0.0.0\"\nGateway=\"1.0.0.1\"\n/>",
        &one));
    QCOMPARE(one.isChangIP, QByteArray("1"));
    QCOMPARE(one.oldAddress, QByteArray("1.1.1.1"));
    QCOMPARE(one.newAddress, QByteArray("1.1.1.2"));
    QCOMPARE(one.netmask, QByteArray("255.0.0.0"));
    QCOMPARE(one.gateway, QByteArray("1.0.0.1"));
    // The three refusals are another element name, an element that is never closed, and a null
    // text.
    QVERIFY(!AddressChangeReader::readSingle("<ChannelInfo IsChangIP=\"1\"/>", &one));
    QVERIFY(!AddressChangeReader::readSingle("<REQUEST_PARAM IsChangIP=\"1\"", &one));
    QVERIFY(!AddressChangeReader::readSingle(nullptr, &one));

    // A batch reply is a row of elements without a common root, so it is not one well-formed XML
    // document. Elements of another name are skipped, and line breaks between elements do no harm.
    const QVector<AddressChange> batch = AddressChangeReader::readBatch(
        "<REQUEST_PARAM IsChangIP=\"1\" IPAddressOld=\"a\"/>\r\n<Other IsChangIP=\"1\"/>"
        "<REQUEST_PARAM IPAddressOld=\"b\"/>");
    QCOMPARE(batch.size(), 2);
    QCOMPARE(batch[0].oldAddress, QByteArray("a"));
    QCOMPARE(batch[1].oldAddress, QByteArray("b"));
    // A missing attribute leaves its field empty; the element is still kept.
    QCOMPARE(batch[1].isChangIP, QByteArray());
    QVERIFY(AddressChangeReader::readBatch("<REQUEST_PARAM IsChangIP=\"1\"").isEmpty());
}

void TestChannelReaders::channelListReadsItsElements()
{
    // The attribute name ChannnelName has three n's in a row, and the reader looks for it spelled
    // so. Correcting it here would leave hexName empty.
    const QVector<ChannelInfoEntry> list = ChannelInfoReader::read(
        "<ChannelInfo\r\nChannelId=\"1\"\r\nIpAddr=\"1.2.3.4\"\r\nProtocol=\"RTSP\"\r\n"
        "ChannnelName=\"4761\"\r\nStatus=\"2\"\r\nUsername=\"u\"\r\nPassword=\"\xe9\"\r\nCtrlPort=\"554\"\r\n/>"
        "\r\n<Foo ChannelId=\"9\"/><ChannelInfo ChannelId=\"2\"/>");
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].ipAddr, QByteArray("1.2.3.4"));
    QCOMPARE(list[0].protocol, QByteArray("RTSP"));
    // Unlike the search hit's OsdName, the name stays in hex digits here; decoding is left to the
    // caller.
    QCOMPARE(list[0].hexName, QByteArray("4761"));
    QCOMPARE(list[0].password, QByteArray("\xe9")); // 8-bit bytes as they came
    QCOMPARE(list[0].ctrlPort, QByteArray("554"));
    QCOMPARE(list[1].channelId, QByteArray("2"));
    QCOMPARE(list[1].ipAddr, QByteArray());
    QVERIFY(ChannelInfoReader::read("<ChannelInfo ChannelId=\"1\"").isEmpty());
}

void TestChannelReaders::bodiesEscapeWhatIsTyped()
{
    DeviceEntry e = DeviceEntry::zeroed();
    e.channelId = 2;
    copyField(e.ipAddress, "192.168.1.9");
    copyField(e.username, "a&b<c>");
    // Written unescaped, the typed quote would close Password, and the rest would stand as a
    // second ChannelId of 9.
    copyField(e.password, "x\" ChannelId=\"9");
    QByteArray body;
    QVERIFY(ChannelRequestBody::add(&e, 1, &body));
    QCOMPARE(body, QByteArray("<ChannelInfo\nChannelId=\"2\"\nProtocol=\"VXP\"\nIPAddress=\"192.168.1.9\"\n"
                              "CtrlPort=\"0\"\nUsername=\"a&amp;b&lt;c&gt;\"\n"
                              "Password=\"x&quot; ChannelId=&quot;9\"\n/>\n"));
    // An XML reader gets back exactly what was typed, and one ChannelId.
    QDomDocument doc;
    QVERIFY(doc.setContent(body));
    QCOMPARE(doc.documentElement().attribute("Password"), QStringLiteral("x\" ChannelId=\"9"));
    QCOMPARE(doc.documentElement().attribute("ChannelId"), QStringLiteral("2"));
}

// The channel window's bodies leave an apostrophe and blanks as typed and
// drop a zero byte, which would end the body there.
void TestChannelReaders::bodiesKeepApostropheAndBlanksDropNul()
{
    // The zero byte sits inside the text, so the length must be passed along: sizeof counts 13
    // with the terminator, less 1 gives 12. Built from the pointer alone, the QByteArray would
    // stop after c.
    const char typed[] = "it's\ta\nb\rc\0d";
    ChannelRecord device = ChannelRecord::zeroed();
    copyField(device.ipAddress, "192.168.1.9");
    QByteArray body;
    QVERIFY(ChannelRequestBody::modifyOne(device, "192.168.1.10", QByteArray(typed, sizeof(typed) - 1), "pw",
                                          "255.255.255.0", "192.168.1.1", &body));
    // With the zero byte dropped, c and d join. The bytes are compared directly because XML lets a
    // reader turn raw tabs and line breaks in an attribute into blanks.
    QVERIFY(body.contains("\nUsername=\"it's\ta\nb\rcd\"\nPassword=\"pw\"\n"));
    QVERIFY(!body.contains('\0'));
}

void TestChannelReaders::bodyPastTheLimitIsRefusedWhole()
{
    IpChangeRequest big = IpChangeRequest::zeroed();
    // Filling all but the last byte keeps the terminator that zeroed() put there.
    std::memset(big.device.macAddress, 'm', sizeof(big.device.macAddress) - 1);
    std::memset(big.device.netmask, 'n', sizeof(big.device.netmask) - 1);
    copyField(big.newAddress, "192.168.1.50");
    QByteArray block;
    // One block is built alone to learn its size. Were the limit 1000 and a block 300 bytes, 999 /
    // 300 would give 3 blocks that fit.
    QVERIFY(ChannelRequestBody::batchModify(&big, 1, &block));
    // As many blocks as fit with the terminating zero, then one more.
    const int fit = (ChannelRequestBody::kLimit - 1) / block.size();
    const QVector<IpChangeRequest> requests(fit + 1, big);
    QByteArray fits;
    QVERIFY(ChannelRequestBody::batchModify(requests.constData(), fit, &fits));
    // Holds only if blocks are joined with nothing before, between or after them; the division
    // above relies on that too.
    QCOMPARE(fits.size(), fit * block.size());
    QByteArray body("untouched");
    QVERIFY(!ChannelRequestBody::batchModify(requests.constData(), fit + 1, &body));
    // A refused body leaves the output as it was, so a caller never sees half a batch.
    QCOMPARE(body, QByteArray("untouched"));
    QVERIFY(!ChannelRequestBody::add(nullptr, 1, &body));
    QVERIFY(!ChannelRequestBody::deleteSeveral(nullptr, 2, &body));
}

void TestChannelReaders::logLineLeavesPasswordsOut()
{
    IpChangeRequest r[2] = {IpChangeRequest::zeroed(), IpChangeRequest::zeroed()};
    copyField(r[0].device.password, "secret&1");
    copyField(r[1].device.password, "s\"2");
    // A user name that looks like a password attribute. Its quote is escaped in the body, so it
    // must neither be blanked nor hide the real password after it.
    copyField(r[1].device.username, "Password=\"x");
    QByteArray body;
    QVERIFY(ChannelRequestBody::batchModify(r, 2, &body));
    const QByteArray line = ChannelRequestBody::withoutPasswords(body);
    QVERIFY(!line.contains("secret"));
    // The password is searched for in its escaped form, since the line is made from the finished
    // body.
    QVERIFY(!line.contains("s&quot;2"));
    // Exactly two: one emptied password for each request, with the look-alike user name not
    // counted.
    QCOMPARE(line.count("Password=\"\"\n"), 2);
    QVERIFY(line.contains("Username=\"Password=&quot;x\""));
}

void TestChannelReaders::typedTextsAreCutAtACharacter()
{
    // 31 characters of two bytes each do not fit 31 bytes: 15 whole ones do.
    char user[32];
    // One byte of the 32 is for the terminator. 31 / 2 leaves 15 whole characters, which take 30
    // bytes, and the spare byte is not given half a character.
    copyUtf8Field(user, QString(31, QChar(0xE9)));
    QCOMPARE(QString::fromUtf8(user), QString(15, QChar(0xE9)));
    QCOMPARE(std::strlen(user), size_t(30));
    // Copied over the longer text, so the terminator must follow admin directly or the old bytes
    // would show.
    copyUtf8Field(user, QStringLiteral("admin"));
    QCOMPARE(QByteArray(user), QByteArray("admin"));
    char small[4];
    // Three usable bytes: a takes one and leaves two, so the three-byte sign is dropped entirely.
    copyUtf8Field(small, QString::fromUtf8("a\xe2\x82\xac")); // the euro sign needs three bytes
    QCOMPARE(QByteArray(small), QByteArray("a"));
}

void TestChannelReaders::dottedAddresses_data()
{
    // Two answers for each text: isDotted is the stricter, while value may still read a number
    // from a text that isDotted refuses. The first part of the address is the highest byte.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("dotted");
    QTest::addColumn<quint32>("value");
    QTest::newRow("plain") << "192.168.1.10" << true << quint32(0xC0A8010A);
    // A leading zero makes a part octal, so 010 is 8 and the last byte is 08, not 0A.
    QTest::newRow("leading zeros") << "192.168.001.010" << true << quint32(0xC0A80108); // inet_addr: octal
    QTest::newRow("256") << "192.168.1.256" << false << quint32(0xFFFFFFFF);
    // With three parts the last one fills the lower two bytes: 1 becomes 00 01, which is
    // 192.168.0.1.
    QTest::newRow("three parts") << "192.168.1" << false << quint32(0xC0A80001);
    QTest::newRow("line feed after") << "192.168.1.1\n" << false << quint32(0xC0A80101);
    QTest::newRow("blank") << "" << false << quint32(0xFFFFFFFF);
    QTest::newRow("words") << "gateway" << false << quint32(0xFFFFFFFF);
}

void TestChannelReaders::dottedAddresses()
{
    QFETCH(QString, text);
    QFETCH(bool, dotted);
    QFETCH(quint32, value);
    QCOMPARE(Ipv4Address::isDotted(text), dotted);
    QCOMPARE(Ipv4Address::value(text), value);
}

void TestChannelReaders::subnetAndHostTests_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("netmask");
    QTest::addColumn<bool>("inSubnet");
    QTest::addColumn<bool>("validHost");
    QTest::newRow("host") << "192.168.1.20" << "255.255.255.0" << true << true;
    // Inside the subnet, yet no host: the bits outside the mask are all 0. In the next row they
    // are all 1.
    QTest::newRow("network") << "192.168.1.0" << "255.255.255.0" << true << false;
    QTest::newRow("broadcast") << "192.168.1.255" << "255.255.255.0" << true << false;
    QTest::newRow("other subnet") << "192.168.2.5" << "255.255.255.0" << false << true;
    QTest::newRow("wide mask") << "192.168.2.5" << "255.255.0.0" << true << true;
    QTest::newRow("mask not read") << "192.168.1.20" << "mask" << false << false;
}

void TestChannelReaders::subnetAndHostTests()
{
    QFETCH(QString, address);
    QFETCH(QString, netmask);
    QFETCH(bool, inSubnet);
    QFETCH(bool, validHost);
    // The third address is the same for all rows, so inSubnet varies only with the address and
    // mask of the row.
    QCOMPARE(Ipv4Address::inSubnet(address, netmask, QStringLiteral("192.168.1.1")), inSubnet);
    QCOMPARE(Ipv4Address::hasValidHost(address, netmask), validHost);
}

// Runs on a QCoreApplication, so no display is needed; a test that creates a widget would not work
// here.
QTEST_GUILESS_MAIN(TestChannelReaders)
#include "tst_channelreaders.moc"
