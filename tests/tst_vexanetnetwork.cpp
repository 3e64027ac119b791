// The simulated recorder's network, GB28181, cloud and system information
// settings through the VX_* calls only: what it refuses (from the call and
// in the reply), what a write changes, where it answers after a new
// address, and settings that outlive VX_Cleanup when the profile asks.
#include "vexanet.h"

#include "tests/support/SimRecorderSession.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Returns only what the call itself answers. The recorder's reply to the same code arrives later
// as an event, so the tests read it separately with replyResult().
int set(int login, int code, const QByteArray& body)
{
    return VX_SetConfig(login, code, 0, body.constData(), body.size());
}

// A reply can hold several elements side by side, as the LAN settings do, and XML allows just one
// root, so the text is wrapped in M before parsing. A reply that does not parse, or lacks the
// element, gives a null element whose attributes all read as empty strings.
QDomElement element(const QByteArray& reply, const char* name)
{
    QDomDocument doc;
    doc.setContent("<M>" + reply + "</M>");
    return doc.documentElement().firstChildElement(name);
}

// A LAN write as the network page sends it.
QByteArray lanBody(const QMap<QByteArray, QByteArray>& changes = {})
{
    // The LAN2 keys exist only in this map. In the body both LANs use the same attribute names
    // (DHCP, IPAddress, Netmask, Gateway) and differ only by the element they stand in.
    QMap<QByteArray, QByteArray> v = {
        {"DHCP", "0"},          {"IPAddress", kAddress},     {"Netmask", "255.255.255.0"},
        {"Gateway", "192.168.1.1"}, {"DNS1", "192.168.1.1"}, {"DNS2", "8.8.8.8"},
        {"MTU", "1500"},        {"Mode", "0"},               {"LAN2DHCP", "0"},
        {"LAN2IPAddress", "192.168.2.88"}, {"LAN2Netmask", "255.255.255.0"},
        {"LAN2Gateway", "192.168.2.1"}};
    // A key that is not among the defaults is stored but never written, since the body below is
    // built from fixed names. A misspelt key would therefore send the unchanged page body.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        v[it.key()] = it.value();
    // Takes the attribute name and the map key apart, so that IPAddress can be filled from
    // LAN2IPAddress. Values go in unescaped and must hold no quote or ampersand.
    auto line = [&](const char* name, const QByteArray& key) { return QByteArray(name) + "=\"" + v[key] + "\"\r\n"; };
    // The MAC addresses and the cloud ID are fixed text that changes cannot reach. The cloud ID
    // "X" lets the test show that a write does not replace the recorder's own.
    return "<LANConfig\r\n" + line("DHCP", "DHCP") + line("IPAddress", "IPAddress") + line("Netmask", "Netmask")
        + line("Gateway", "Gateway") + "MacAddress=\"00:1A:2B:00:00:01\"\r\n" + line("DNS1", "DNS1")
        + line("DNS2", "DNS2") + "Login=\"0\"\r\nCloundID=\"X\"\r\n" + line("MTU", "MTU")
        + "ConflictSelfAda=\"0\"\r\n/>\r\n<NetworkLanMode\r\n" + line("Mode", "Mode")
        + "DefaultGateWayIndex=\"0\"\r\n/>\r\n<LAN1Config\r\n" + line("DHCP", "LAN2DHCP")
        + line("IPAddress", "LAN2IPAddress") + line("Netmask", "LAN2Netmask") + line("Gateway", "LAN2Gateway")
        + "MacAddress=\"00:1A:2B:00:00:02\"\r\nConflictSelfAda=\"0\"\r\n/>";
}

// Gives 20 digits, the length the GB28181 test demands: 13 fixed ones and n padded to seven, so 1
// becomes 34020000001310000001.
QByteArray channelId(int n)
{
    return "3402000000131" + QByteArray::number(n).rightJustified(7, '0');
}

// A GB28181 write of every attribute and the 16 channels.
QByteArray gbBody(const QMap<QByteArray, QByteArray>& changes = {})
{
    // A list of pairs keeps the attributes in this order, where a map would sort them by name.
    QList<QPair<QByteArray, QByteArray>> v = {
        {"Enable", "1"},           {"DefaultLanIndex", "0"},       {"LocalPort", "5060"},
        {"SipServerID", "34020000002000000002"}, {"SipServerDomain", "3402000000"},
        {"SipServerIP", "10.0.0.5"}, {"SipServerPort", "5060"},    {"SipUserID", "34020000001110000002"},
        {"SipUserPassword", "p&w"}, {"SipRegExpires", "3600"},     {"SipHeartBeatCycle", "60"},
        {"SipHeartBeatTimeOutNum", "3"}};
    for (int n = 1; n <= 16; ++n)
        v.append({"ch" + QByteArray::number(n) + "_SipDeviceID", channelId(n)});
    QByteArray body = "<GB28181Config\r\n";
    // An ampersand is escaped here, so the default password p&w travels as p&amp;w and the body
    // stays valid XML.
    for (auto& a : v)
        body += a.first + "=\"" + QByteArray(changes.value(a.first, a.second)).replace("&", "&amp;") + "\"\r\n";
    // Adds attributes the normal body does not have. The key "extra ch17_SipDeviceID" loses its
    // first six characters and is sent as ch17_SipDeviceID. A key that is neither a default nor
    // marked "extra " has no effect.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        if (it.key().startsWith("extra "))
            body += it.key().mid(6) + "=\"" + it.value() + "\"\r\n";
    return body + "\r\n/>";
}

} // namespace

// Qt Test calls init() and cleanup() around each test and again around each row of a _data table,
// so no row builds on a write made by the row before it.
class TestVexanetNetwork : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lanWriteKeepsOnlySettingsThatHold_data();
    void lanWriteKeepsOnlySettingsThatHold();
    void recorderAnswersAtItsNewAddress();
    void gb28181WriteChecksEveryValue_data();
    void gb28181WriteChecksEveryValue();
    void cloudPasswordIsKeptAndChecked();
    void systemInformationCarriesTheCloudId();
    void settingsOutliveCleanupWhenKept();

private:
    bool useProfile(const QByteArray& keys = QByteArray());
    int replyResult(int code, size_t from);
    bool loginFails(const char* address);

    // Must stay declared before m_session, which is constructed with a reference to it and has to
    // be destroyed first.
    Events m_events;
    SimRecorderSession m_session{m_events};
};

// Events::current is shared by the whole program, so it is pointed at this object's collector for
// each run. If the profile cannot be used, Qt Test skips the test body.
void TestVexanetNetwork::init()
{
    Events::current = &m_events;
    QVERIFY(useProfile());
}

// The session ends before the events are cleared, so that events raised while it shuts down are
// dropped too and cannot answer a wait in the next test.
void TestVexanetNetwork::cleanup()
{
    m_session.end();
    m_events.clear();
}

// keys is a piece of JSON without braces or a trailing comma. With "cloudPassword" given, the
// profile becomes keepState false, then cloudPassword, then the delays. Keys that name keepState
// themselves suppress the default, so the name never appears twice.
bool TestVexanetNetwork::useProfile(const QByteArray& keys)
{
    // Each test starts from the profile's settings unless it asks to keep them.
    const QByteArray keep = keys.contains("keepState") ? "" : R"("keepState": false, )";
    return m_session.useProfile("{" + keep + keys + (keys.isEmpty() ? "" : ", ") + kFastDelays + "}");
}

// The event's code packs the request code and the result together, and the two macros take them
// apart. The caller takes the mark before the write, so an older reply to the same code cannot
// match. 999 means no reply came and equals neither result the tables expect, 0 or -1.
int TestVexanetNetwork::replyResult(int code, size_t from)
{
    Event e;
    if (!m_events.waitFor([code](const Event& x) { return x.reply && VX_REPLY_CODE(x.code) == code; }, &e, from))
        return 999;
    return VX_REPLY_RESULT(e.code);
}

// A login to a dead address still returns a positive handle, and the failure follows as a status
// event. Matching the handle keeps the events of other logins out. A refused call or a missing
// event both count as false.
bool TestVexanetNetwork::loginFails(const char* address)
{
    const int h = VX_Login(address, kPort, "admin", kPassword, 0);
    return h > 0 && m_events.waitFor([h](const Event& e) {
        return !e.reply && e.handle == h && (e.code == VX_STATUS_CONNECT_TIMEOUT || e.code == VX_STATUS_CONNECT_FAILED);
    });
}

// Each row changes as little as it can from the accepted page body, so a refusal points at one
// rule. The result is expected both from the call and in the reply.
void TestVexanetNetwork::lanWriteKeepsOnlySettingsThatHold_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("result");
    using M = QMap<QByteArray, QByteArray>;
    QTest::newRow("as the page sends it") << lanBody() << 0;
    // MTU 500 is the lowest value accepted and the page's 1500 the highest, as the rows for 499
    // and 1501 show.
    QTest::newRow("MTU 500") << lanBody(M{{"MTU", "500"}}) << 0;
    QTest::newRow("MTU 499") << lanBody(M{{"MTU", "499"}}) << -1;
    QTest::newRow("MTU 1501") << lanBody(M{{"MTU", "1501"}}) << -1;
    QTest::newRow("MTU no number") << lanBody(M{{"MTU", "big"}}) << -1;
    QTest::newRow("address is the gateway") << lanBody(M{{"IPAddress", "192.168.1.1"}}) << -1;
    QTest::newRow("host .0") << lanBody(M{{"IPAddress", "192.168.1.0"}}) << -1;
    QTest::newRow("host .255") << lanBody(M{{"IPAddress", "192.168.1.255"}}) << -1;
    QTest::newRow("outside the gateway's subnet") << lanBody(M{{"Gateway", "192.168.2.1"}}) << -1;
    QTest::newRow("address not dotted") << lanBody(M{{"IPAddress", "192.168.1"}}) << -1;
    QTest::newRow("DNS no address") << lanBody(M{{"DNS2", ""}}) << -1;
    QTest::newRow("DNS free with DHCP") << lanBody(M{{"DHCP", "1"}, {"DNS2", ""}}) << 0;
    // The second LAN's host part is checked only when Mode is 1, which is why the same broken
    // address passes here and fails in the next row.
    QTest::newRow("LAN2 broken, multi-IP off") << lanBody(M{{"LAN2IPAddress", "192.168.2.0"}}) << 0;
    QTest::newRow("LAN2 broken, multi-IP on") << lanBody(M{{"LAN2IPAddress", "192.168.2.0"}, {"Mode", "1"}}) << -1;
    // Refused although Mode is still 0, so the clash between the two addresses counts even with
    // multi-IP off.
    QTest::newRow("both LANs at one address") << lanBody(M{{"LAN2IPAddress", kAddress}}) << -1;
    QTest::newRow("not XML") << QByteArray("<LANConfig MTU=\"1400\"") << -1;
}

void TestVexanetNetwork::lanWriteKeepsOnlySettingsThatHold()
{
    QFETCH(QByteArray, body);
    QFETCH(int, result);
    const int h = m_session.loginOk();
    QVERIFY(h > 0);
    // Code 2005 reads the settings and 2025 writes them. This copy is what a refused write must
    // leave untouched.
    const QByteArray before = m_session.ask(h, 2005);
    const size_t from = m_events.mark();
    QCOMPARE(set(h, 2025, body), result);
    QCOMPARE(replyResult(2025, from), result);
    const QByteArray after = m_session.ask(h, 2005);
    // The whole reply is compared byte for byte, so a write that applied some values before
    // refusing another would fail here.
    if (result < 0) {
        QCOMPARE(after, before);
        return;
    }
    // The write's own values come back, the MAC and the cloud ID stay.
    QDomElement lan = element(after, "LANConfig");
    // The expected values are derived from the body, and only two cases are known for DNS2 and for
    // MTU. A new accepted row with another value for either needs these checks extended.
    QCOMPARE(lan.attribute("DNS2"), QString(body.contains("DNS2=\"\"") ? "" : "8.8.8.8"));
    QCOMPARE(lan.attribute("MacAddress"), element(before, "LANConfig").attribute("MacAddress"));
    QCOMPARE(lan.attribute("CloundID"), QString(CORAVEL_DEVICE_ID));
    QCOMPARE(lan.attribute("MTU"), QString(body.contains("MTU=\"500\"") ? "500" : "1500"));
}

// The login h was made at the old address and goes on working after the move, since the second
// write below is sent through it.
void TestVexanetNetwork::recorderAnswersAtItsNewAddress()
{
    const int h = m_session.loginOk();
    QCOMPARE(set(h, 2025, lanBody({{"IPAddress", "192.168.1.99"}})), 0);
    QVERIFY(loginFails(kAddress));
    // While Mode is 0 the second LAN's address does not answer, even though the write has set it.
    QVERIFY(loginFails("192.168.2.88"));
    int moved = VX_Login("192.168.1.99", kPort, "admin", kPassword, 0);
    QVERIFY(m_events.waitFor([moved](const Event& e) { return !e.reply && e.handle == moved && e.code == VX_STATUS_LOGIN_OK; }));
    // In the multi-IP mode the second LAN answers too.
    QCOMPARE(set(h, 2025, lanBody({{"IPAddress", "192.168.1.99"}, {"Mode", "1"}})), 0);
    const int second = VX_Login("192.168.2.88", kPort, "admin", kPassword, 0);
    QVERIFY(m_events.waitFor([second](const Event& e) { return !e.reply && e.handle == second && e.code == VX_STATUS_LOGIN_OK; }));
}

void TestVexanetNetwork::gb28181WriteChecksEveryValue_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("result");
    using M = QMap<QByteArray, QByteArray>;
    QTest::newRow("as the page sends it") << gbBody() << 0;
    // Accepted ends of the ranges in a single write. The refused rows below step just outside some
    // of them, such as port 65536 and server port 0.
    QTest::newRow("ranges' ends") << gbBody(M{{"LocalPort", "65535"}, {"SipServerPort", "1"}, {"SipRegExpires", "100000"},
                                             {"SipHeartBeatCycle", "5"}, {"SipHeartBeatTimeOutNum", "255"}})
                                  << 0;
    QTest::newRow("port 1024") << gbBody(M{{"LocalPort", "1024"}}) << -1;
    QTest::newRow("port 65536") << gbBody(M{{"LocalPort", "65536"}}) << -1;
    QTest::newRow("server ID of 19") << gbBody(M{{"SipServerID", "3402000000200000000"}}) << -1;
    // Still 20 characters long, so only the letter can be the reason for the refusal.
    QTest::newRow("user ID with a letter") << gbBody(M{{"SipUserID", "3402000000111000000A"}}) << -1;
    QTest::newRow("domain empty") << gbBody(M{{"SipServerDomain", ""}}) << -1;
    QTest::newRow("server address") << gbBody(M{{"SipServerIP", "10.0.0"}}) << -1;
    QTest::newRow("server port 0") << gbBody(M{{"SipServerPort", "0"}}) << -1;
    QTest::newRow("password empty") << gbBody(M{{"SipUserPassword", ""}}) << -1;
    QTest::newRow("expiry 99") << gbBody(M{{"SipRegExpires", "99"}}) << -1;
    QTest::newRow("heartbeat 3601") << gbBody(M{{"SipHeartBeatCycle", "3601"}}) << -1;
    QTest::newRow("time-outs 2") << gbBody(M{{"SipHeartBeatTimeOutNum", "2"}}) << -1;
    // Channel 1 keeps its default, which is the same ID, so two channels would share it. In the
    // next row the IDs trade places, stay distinct and are accepted.
    QTest::newRow("two channels, one ID") << gbBody(M{{"ch2_SipDeviceID", channelId(1)}}) << -1;
    QTest::newRow("channel IDs swapped") << gbBody(M{{"ch1_SipDeviceID", channelId(2)}, {"ch2_SipDeviceID", channelId(1)}})
                                         << 0;
    QTest::newRow("an ID of letters") << gbBody(M{{"ch3_SipDeviceID", "abcdefghij0123456789"}}) << -1;
    // The ID itself is well formed and used by no other channel, so the refusal comes from the
    // channel number alone.
    QTest::newRow("channel 17 of 16") << gbBody(M{{"extra ch17_SipDeviceID", channelId(17)}}) << -1;
    QTest::newRow("channel 0") << gbBody(M{{"extra ch0_SipDeviceID", channelId(99)}}) << -1;
    QTest::newRow("no element") << QByteArray("<REQUEST_PARAM\r\nEnable=\"1\"\r\n/>") << -1;
}

void TestVexanetNetwork::gb28181WriteChecksEveryValue()
{
    QFETCH(QByteArray, body);
    QFETCH(int, result);
    const int h = m_session.loginOk();
    const QByteArray before = m_session.ask(h, 2015);
    QDomElement read = element(before, "GB28181Config");
    // Twelve settings of its own and one ID for each of the 16 channels.
    QCOMPARE(read.attributes().count(), 12 + 16);
    QSet<QString> ids;
    for (int n = 1; n <= 16; ++n)
        ids.insert(read.attribute(QString("ch%1_SipDeviceID").arg(n)));
    // The set drops duplicates, so 16 entries mean 16 different IDs. One missing attribute would
    // enter as an empty string and fail the pattern below.
    QCOMPARE(ids.size(), 16);
    for (const QString& id : ids)
        QVERIFY2(QRegularExpression("^[0-9]{20}$").match(id).hasMatch(), qPrintable(id));

    const size_t from = m_events.mark();
    QCOMPARE(set(h, 2035, body), result);
    QCOMPARE(replyResult(2035, from), result);
    const QByteArray after = m_session.ask(h, 2015);
    if (result < 0) {
        QCOMPARE(after, before);
        return;
    }
    read = element(after, "GB28181Config");
    // These three hold for every accepted row because none of them changes the password, the
    // server address or Enable. The password also proves that the escaped ampersand comes back as
    // a plain one.
    QCOMPARE(read.attribute("SipUserPassword"), QString("p&w"));
    QCOMPARE(read.attribute("SipServerIP"), QString("10.0.0.5"));
    QCOMPARE(read.attribute("Enable"), QString("1"));
}

void TestVexanetNetwork::cloudPasswordIsKeptAndChecked()
{
    QVERIFY(useProfile(R"("cloudPassword": "Cloud2468")"));
    const int h = m_session.loginOk();
    QCOMPARE(element(m_session.ask(h, 2515), "CloudConfig").attribute("Passwd"), QString("Cloud2468"));
    // In order: only four characters, no digit, no letter, a space inside, and 17 characters.
    for (const QByteArray& bad : {QByteArray("ab12"), QByteArray("abcdefgh"), QByteArray("12345678"),
                                  QByteArray("abcd 1234"), QByteArray("abcdefgh123456789")}) {
        // The mark is taken anew for each password. All these replies carry code 2535, so the
        // previous refusal would otherwise satisfy the wait.
        const size_t from = m_events.mark();
        QCOMPARE(set(h, 2535, "<CloudConfig\r\nPasswd=\"" + bad + "\"\r\n/>"), -1);
        QCOMPARE(replyResult(2535, from), -1);
    }
    QCOMPARE(set(h, 2535, "<CloudConfig\r\nPasswd=\"Phone2025\"\r\n/>"), 0);
    QCOMPARE(element(m_session.ask(h, 2515), "CloudConfig").attribute("Passwd"), QString("Phone2025"));
    // The simple recovery keeps it, the full one takes the profile's back.
    QCOMPARE(VX_Request(h, 3022, 0, ""), 0);
    QCOMPARE(element(m_session.ask(h, 2515), "CloudConfig").attribute("Passwd"), QString("Phone2025"));
    // The full recovery also ends the login; a new one once it is back.
    QCOMPARE(VX_FullRecovery(h), 0);
    QVERIFY(m_session.waitForReturn(1));
    QCOMPARE(element(m_session.ask(m_session.loginOk(), 2515), "CloudConfig").attribute("Passwd"),
             QString("Cloud2468"));

    QVERIFY(useProfile(R"("cloudPassword": "")"));
    const int none = m_session.loginOk();
    QDomElement e = element(m_session.ask(none, 2515), "CloudConfig");
    // attribute() gives an empty string for a missing attribute as well, so its presence has to be
    // checked first.
    QVERIFY(e.hasAttribute("Passwd"));
    QCOMPARE(e.attribute("Passwd"), QString());
}

void TestVexanetNetwork::systemInformationCarriesTheCloudId()
{
    QVERIFY(useProfile(R"("systemInfo": {"model": "M-1", "serialNumber": "S-2", "softwareVersion": "V9"})"));
    const int h = m_session.loginOk();
    const size_t from = m_events.mark();
    QCOMPARE(VX_Request(h, 3000, 0, ""), 0);
    Event e;
    QVERIFY(m_events.waitFor([](const Event& x) { return x.reply && x.code == 3000; }, &e, from));
    QDomDocument doc;
    // Parsed without the M wrapper on purpose: this reply must be a document with one root, and
    // all its values are attributes of that root.
    QVERIFY(doc.setContent(e.text));
    const QDomElement root = doc.documentElement();
    QVERIFY(!root.hasChildNodes());
    QCOMPARE(root.attribute("ProductModel"), QString("M-1"));
    QCOMPARE(root.attribute("SerialNumber"), QString("S-2"));
    QCOMPARE(root.attribute("SoftwareVersion"), QString("V9"));
    // The profile above gives no hardware version, so the test asks only that there is one.
    QVERIFY(!root.attribute("HardwareVersion").isEmpty());
    QCOMPARE(root.attribute("CloudID"), element(m_session.ask(h, 2005), "LANConfig").attribute("CloundID"));
}

void TestVexanetNetwork::settingsOutliveCleanupWhenKept()
{
    const QByteArray kept = R"("keepState": true)";
    QVERIFY(useProfile(kept));
    int h = m_session.loginOk();
    QCOMPARE(set(h, 2025, lanBody({{"DNS2", "9.9.9.9"}})), 0);
    QCOMPARE(set(h, 2535, "<CloudConfig\r\nPasswd=\"Phone2025\"\r\n/>"), 0);
    // Takes the login as a parameter because each new profile needs a new one.
    auto dns2 = [this](int login) { return element(m_session.ask(login, 2005), "LANConfig").attribute("DNS2"); };

    // The same profile finds them again, once.
    QVERIFY(useProfile(kept));
    h = m_session.loginOk();
    QCOMPARE(dns2(h), QString("9.9.9.9"));
    QCOMPARE(element(m_session.ask(h, 2515), "CloudConfig").attribute("Passwd"), QString("Phone2025"));
    // Another profile, or one that does not keep them, starts afresh.
    QVERIFY(useProfile(kept + R"(, "channels": 8)"));
    QCOMPARE(dns2(m_session.loginOk()), QString("0.0.0.0"));
    QVERIFY(useProfile(R"("keepState": false)"));
    h = m_session.loginOk();
    QCOMPARE(set(h, 2025, lanBody({{"DNS2", "9.9.9.9"}})), 0);
    // Exactly the same profile text as before the write, so only keepState false explains why the
    // written DNS2 is gone.
    QVERIFY(useProfile(R"("keepState": false)"));
    QCOMPARE(dns2(m_session.loginOk()), QString("0.0.0.0"));
}

QTEST_GUILESS_MAIN(TestVexanetNetwork)
#include "tst_vexanetnetwork.moc"
