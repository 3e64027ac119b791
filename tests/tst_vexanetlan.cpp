// The simulated recorder's LAN and channels, through the VX_* calls only:
// the search sweep and its end, the cameras of the profile, how adding
// checks a camera, the address-change rules and the faults of the channel
// writes.
#include "vexanet.h"

#include "tests/support/SimRecorderSession.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QtTest>

namespace {

// The caller keeps the document, and each call replaces its content. Text that does not parse
// gives a null element, whose tag name and attributes read as empty, so the comparisons fail
// instead of crashing.
QDomElement rootOf(const QByteArray& text, QDomDocument* doc)
{
    doc->setContent(text);
    return doc->documentElement();
}

// Every ChannelInfo of a channel list, by channel.
QList<QDomElement> channelsOf(const QByteArray& list, QDomDocument* doc)
{
    // The list is several elements side by side, while XML allows only one root, so a wrapper
    // element is put around them. An empty list gives no elements.
    doc->setContent("<M>" + list + "</M>");
    QList<QDomElement> out;
    for (QDomElement e = doc->documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        out << e;
    return out;
}

// Takes the members of a JSON object without braces. The comma is added only after given keys, so
// empty keys yield an object that starts with keepState rather than with a stray comma.
QByteArray profile(const QByteArray& keys)
{
    // Each test starts from the profile's recorder.
    return "{" + keys + (keys.isEmpty() ? "" : ", ") + R"("keepState": false, )" + kFastDelays + "}";
}

// Returns the result of the call itself, which is separate from the reply that arrives later as an
// event. In the failed reply case below the call gives 0 while the reply carries -1.
int setConfig(int login, int code, const QByteArray& body)
{
    return VX_SetConfig(login, code, 0, body.constData(), body.size());
}

} // namespace

// Each test picks a profile, logs in, marks the end of the recorded events, makes a call and waits
// for events after the mark. Events are either replies, told apart by their code, or notifications
// such as code 51 with the channel states.
class TestVexanetLan : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sweepReportsTheDefaultLanOverTime();
    void sweepEndsOn3802UnlessHitsComeLate_data();
    void sweepEndsOn3802UnlessHitsComeLate();
    void newSearchEndsTheOldSweep();
    void camerasOfTheProfileAndJunkHits();
    void channelsHoldCamerasByProtocol();
    void freeChannelsOfTheRecorder_data();
    void freeChannelsOfTheRecorder();
    void addingChecksTheCamera_data();
    void addingChecksTheCamera();
    void addressChangeRules_data();
    void addressChangeRules();
    void channelWriteFaults_data();
    void channelWriteFaults();

private:
    // The hits of a sweep started now, once count of them came.
    QList<Event> search(int login, int count, int ms = 5000);
    // The 3801 replies recorded from the given mark on, without waiting for more.
    QList<Event> hitsSince(size_t from);

    // Declared before the session, which is built with a reference to it. Members are destroyed in
    // reverse order, so the events outlive the session.
    Events m_events;
    SimRecorderSession m_session{m_events};
};

void TestVexanetLan::init()
{
    Events::current = &m_events;
}

void TestVexanetLan::cleanup()
{
    // The session ends before the events are cleared, so anything recorded while it ends is
    // dropped as well and the next test starts empty.
    m_session.end();
    m_events.clear();
}

// Works on a local list of the events, so ones that arrive during the loop are not looked at. A
// mark at the end gives an empty list.
QList<Event> TestVexanetLan::hitsSince(size_t from)
{
    QList<Event> out;
    const std::vector<Event> all = m_events.all();
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].reply && VX_REPLY_CODE(all[i].code) == 3801)
            out << all[i];
    return out;
}

QList<Event> TestVexanetLan::search(int login, int count, int ms)
{
    // Marked before the call, so that a hit arriving before the wait begins still counts.
    const size_t from = m_events.mark();
    int result = 7;
    if (VX_GetConfig(login, 3801, 0, "", 0, &result) != 0)
        return {};
    // The predicate keeps a count and is true only on the hit that reaches it, so it relies on
    // being shown each event once. A timeout is not reported: the caller gets the hits that came
    // and has to check their number, which can also be higher if more arrived meanwhile.
    int seen = 0;
    m_events.waitFor([&](const Event& e) { return e.reply && VX_REPLY_CODE(e.code) == 3801 && ++seen == count; },
                     nullptr, from, ms);
    return hitsSince(from);
}

void TestVexanetLan::sweepReportsTheDefaultLanOverTime()
{
    QVERIFY(m_session.useProfile(profile(R"("channels": 2, "lanSearch": {"firstHitMs": 10, "hitIntervalMs": 40})")));
    const int h = m_session.loginOk();
    QVERIFY(h > 0);
    QElapsedTimer clock;
    clock.start();
    // Two channel cameras, six on no channel, one of them reported twice.
    const QList<Event> hits = search(h, 9);
    const qint64 took = clock.elapsed();
    QCOMPARE(hits.size(), 9);
    QStringList seen;
    QDomDocument doc;
    for (const Event& e : hits) {
        // Compares the whole code, not just the part VX_REPLY_CODE takes out of it, so a hit
        // carrying another result would fail.
        QCOMPARE(e.code, 3801);
        const QDomElement hit = rootOf(e.text, &doc);
        QCOMPARE(hit.tagName(), QStringLiteral("IPCINFO"));
        seen << hit.attribute("IPAddress") + " " + hit.attribute("Protocol") + " " + hit.attribute("CtrlPort");
        for (const char* a : {"SN", "OsdName", "Username", "Password", "MacAddress", "Netmask", "Gateway",
                              "DNS1", "DNS2", "IpcVer"})
            QVERIFY2(!hit.attribute(a).isEmpty(), a);
    }
    QCOMPARE(seen, (QStringList{"192.168.1.101 VXP 8091", "192.168.1.102 ONVIF 80", "192.168.1.9 VXP 8091",
                                "192.168.1.10 ONVIF 80", "192.168.1.100 ONVIF 80", "192.168.1.20 vxp 80",
                                "192.168.2.30 VXP 8091", "192.168.2.31 ONVIF 80",
                                "192.168.1.100 VXP 8091"}));
    QCOMPARE(rootOf(hits[2].text, &doc).attribute("OsdName"), QStringLiteral("b4f3c3c5")); // GBK
    QCOMPARE(rootOf(hits[6].text, &doc).attribute("Gateway"), QStringLiteral("192.168.2.1"));
    // Spread out: the last hit comes eight intervals after the first.
    QVERIFY2(took >= 8 * 40, qPrintable(QString::number(took)));
}

void TestVexanetLan::sweepEndsOn3802UnlessHitsComeLate_data()
{
    QTest::addColumn<bool>("late");
    QTest::newRow("ended") << false;
    QTest::newRow("late hits") << true;
}

void TestVexanetLan::sweepEndsOn3802UnlessHitsComeLate()
{
    QFETCH(bool, late);
    // The outer QByteArray makes the additions join text, since two plain literals or pointers
    // cannot be added.
    QVERIFY(m_session.useProfile(profile(QByteArray(R"("channels": 2, "lanSearch": {"firstHitMs": 10, "hitIntervalMs": 100, "lateHits": )")
                                         + (late ? "true" : "false") + "}")));
    const int h = m_session.loginOk();
    const size_t from = m_events.mark();
    // Returns at the second hit, about 110 ms into the sweep, so 3802 falls in the middle of it.
    QCOMPARE(search(h, 2).size(), 2);
    int result = 7;
    QCOMPARE(VX_GetConfig(h, 3802, 0, "", 0, &result), 0);
    // Well past the sweep's end (nine hits, 100 ms apart).
    QTest::qWait(1300);
    // Without late hits a third one is tolerated, because it may come out just as the sweep is
    // being ended. With them, 3802 changes nothing and all nine arrive, the last about 810 ms
    // after the start.
    const int hits = hitsSince(from).size();
    if (late)
        QCOMPARE(hits, 9);
    else
        QVERIFY2(hits >= 2 && hits <= 3, qPrintable(QString::number(hits)));
}

void TestVexanetLan::newSearchEndsTheOldSweep()
{
    QVERIFY(m_session.useProfile(profile(R"("channels": 2, "lanSearch": {"firstHitMs": 10, "hitIntervalMs": 150})")));
    const int h = m_session.loginOk();
    // Leaves the first sweep with eight hits still to come when the second one starts.
    QCOMPARE(search(h, 1).size(), 1);
    const size_t second = m_events.mark();
    QCOMPARE(search(h, 9).size(), 9);
    // Nine hits alone could be a mix of both sweeps. Then the ninth would come about halfway, and
    // these two further intervals would bring more and break the count below.
    QTest::qWait(300);
    QCOMPARE(hitsSince(second).size(), 9);
}

void TestVexanetLan::camerasOfTheProfileAndJunkHits()
{
    QVERIFY(m_session.useProfile(profile(
        R"("channels": 1, "faults": {"junkHits": true}, "lanSearch": {"firstHitMs": 1, "hitIntervalMs": 1},
           "lanCameras": [{"ip": "192.168.1.50", "protocol": "VXP", "user": "root", "password": "pw",
                           "name": "后门", "version": "V3", "serial": "S1", "mac": "AA:BB",
                           "netmask": "255.255.0.0", "gateway": "192.168.0.1", "dns1": "1.1.1.1",
                           "dns2": "2.2.2.2"}])")));
    const int h = m_session.loginOk();
    // Four hits are one channel camera, two junk hits and the camera listed in the profile.
    const QList<Event> hits = search(h, 4);
    QCOMPARE(hits.size(), 4);
    QDomDocument doc;
    // The channel's camera, then the junk: an IPCINFO without Protocol and
    // another root.
    QVERIFY(!rootOf(hits[1].text, &doc).hasAttribute("Protocol"));
    QCOMPARE(rootOf(hits[2].text, &doc).tagName(), QStringLiteral("DEVINFO"));
    const QDomElement cam = rootOf(hits[3].text, &doc);
    // Same order as the attribute names in the loop below, so both lists have to change together.
    // The profile gives no port and the hit shows 8091 for VXP. The name comes out as the hex
    // digits of its GBK bytes: two characters, four bytes, eight digits.
    const QStringList expected{"VXP", "192.168.1.50", "S1", "baf3c3c5", "root", "pw", "8091", "AA:BB",
                               "255.255.0.0", "192.168.0.1", "1.1.1.1", "2.2.2.2", "V3"};
    QStringList got;
    for (const char* a : {"Protocol", "IPAddress", "SN", "OsdName", "Username", "Password", "CtrlPort",
                          "MacAddress", "Netmask", "Gateway", "DNS1", "DNS2", "IpcVer"})
        got << cam.attribute(a);
    QCOMPARE(got, expected);
}

void TestVexanetLan::channelsHoldCamerasByProtocol()
{
    // Three protocols for four channels: the empty one leaves its channel without a camera, and
    // the channel past the end of the list gets ONVIF on port 80. Addresses follow the channel
    // number, so the fourth has .104 although the third is free.
    QVERIFY(m_session.useProfile(profile(R"("channels": 4, "channelProtocols": ["VXP", "RTSP", ""])")));
    const int h = m_session.loginOk();
    QDomDocument doc;
    const QList<QDomElement> list = channelsOf(m_session.ask(h, 3803), &doc);
    QCOMPARE(list.size(), 4);
    QStringList seen;
    for (const QDomElement& c : list)
        seen << c.attribute("IpAddr") + " " + c.attribute("Protocol") + " " + c.attribute("CtrlPort") + " "
                + c.attribute("Status");
    QCOMPARE(seen, (QStringList{"192.168.1.101 VXP 8091 2", "192.168.1.102 RTSP 554 2", "  0 0",
                                "192.168.1.104 ONVIF 80 2"}));
    Event states;
    // Searches from the start of the events, since the states may have been recorded before this
    // point. The text has one digit per channel, 1 where the list shows status 2.
    QVERIFY(m_events.waitFor([h](const Event& e) { return !e.reply && e.handle == h && e.code == 51; }, &states));
    QCOMPARE(states.text, QByteArray("1101"));
}

void TestVexanetLan::freeChannelsOfTheRecorder_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QStringList>("free"); // channel numbers without camera
    // Without a channels key the recorder has 16 channels with the last two free, whereas giving
    // the key fills them all, even with the same number.
    QTest::newRow("built-in recorder") << QByteArray() << QStringList{"15", "16"};
    QTest::newRow("profile giving channels") << QByteArray(R"("channels": 16)") << QStringList();
}

void TestVexanetLan::freeChannelsOfTheRecorder()
{
    QFETCH(QByteArray, keys);
    QFETCH(QStringList, free);
    QVERIFY(m_session.useProfile(profile(keys)));
    const int h = m_session.loginOk();
    QDomDocument doc;
    const QList<QDomElement> list = channelsOf(m_session.ask(h, 3803), &doc);
    QCOMPARE(list.size(), 16);
    QStringList seen;
    for (const QDomElement& c : list)
        if (c.attribute("Status") == "0" && c.attribute("IpAddr").isEmpty())
            seen << c.attribute("ChannelId");
    QCOMPARE(seen, free);
    if (free.isEmpty())
        return;
    // A free channel's camera waits on the LAN and can be added there.
    const size_t from = m_events.mark();
    // Channel numbers in writes count from 0, but ChannelId in the list counts from 1. Id 14 is
    // therefore the channel listed as 15, and the states end up as fifteen ones and a zero.
    const QByteArray add = "<ChannelInfo\nChannelId=\"14\"\nProtocol=\"ONVIF\"\nIPAddress=\"192.168.1.115\"\n"
                           "CtrlPort=\"80\"\nUsername=\"admin\"\nPassword=\""
                           + QByteArray(kPassword) + "\"\n/>\n";
    QCOMPARE(setConfig(h, 3804, add), 0);
    Event states;
    // Waits from the mark, as the states sent for the login would match too.
    QVERIFY(m_events.waitFor([h](const Event& e) { return !e.reply && e.handle == h && e.code == 51; },
                             &states, from));
    QCOMPARE(states.text, QByteArray("1111111111111110"));
}

void TestVexanetLan::addingChecksTheCamera_data()
{
    QTest::addColumn<QByteArray>("entry"); // the attributes after ChannelId
    QTest::addColumn<int>("status");
    const QByteArray login = "Username=\"admin\"\nPassword=\"" + QByteArray(kPassword) + "\"\n";
    QTest::newRow("vxp camera") << "Protocol=\"VXP\"\nIPAddress=\"192.168.1.9\"\nCtrlPort=\"8091\"\n" + login << 2;
    QTest::newRow("the twice reported one over onvif")
        << "Protocol=\"ONVIF\"\nIPAddress=\"192.168.1.100\"\nCtrlPort=\"80\"\n" + login << 2;
    QTest::newRow("lower-case vxp camera over onvif")
        << "Protocol=\"ONVIF\"\nIPAddress=\"192.168.1.20\"\nCtrlPort=\"80\"\n" + login << 2;
    QTest::newRow("wrong password")
        << QByteArray("Protocol=\"VXP\"\nIPAddress=\"192.168.1.9\"\nCtrlPort=\"8091\"\nUsername=\"admin\"\n"
                      "Password=\"nope\"\n") << 3;
    QTest::newRow("unknown address")
        << "Protocol=\"ONVIF\"\nIPAddress=\"192.168.1.222\"\nCtrlPort=\"80\"\n" + login << 7;
    // The address is known here, so a port or protocol that does not fit gives 5, unlike the 7 of
    // an address no camera has.
    QTest::newRow("wrong port") << "Protocol=\"VXP\"\nIPAddress=\"192.168.1.9\"\nCtrlPort=\"80\"\n" + login << 5;
    QTest::newRow("wrong protocol")
        << "Protocol=\"ONVIF\"\nIPAddress=\"192.168.1.9\"\nCtrlPort=\"8091\"\n" + login << 5;
    // Login, port and protocol are those of a camera the sweep does report; only its subnet keeps
    // it from connecting.
    QTest::newRow("another subnet")
        << "Protocol=\"VXP\"\nIPAddress=\"192.168.2.30\"\nCtrlPort=\"8091\"\n" + login << 4;
}

void TestVexanetLan::addingChecksTheCamera()
{
    QFETCH(QByteArray, entry);
    QFETCH(int, status);
    QVERIFY(m_session.useProfile(profile(R"("channels": 2, "channelProtocols": ["ONVIF", ""])")));
    const int h = m_session.loginOk();
    const size_t from = m_events.mark();
    // The call succeeds in every row, also for a camera that cannot be used. The outcome shows
    // only in the channel's status. Id 1 is the second channel, the one the profile leaves free.
    QCOMPARE(setConfig(h, 3804, "<ChannelInfo\nChannelId=\"1\"\n" + entry + "/>\n"), 0);
    // Every change is followed by the channel states, also one that leaves
    // them as they were.
    Event states;
    QVERIFY(m_events.waitFor([h](const Event& e) { return !e.reply && e.handle == h && e.code == 51; },
                             &states, from));
    QCOMPARE(states.text, status == 2 ? QByteArray("11") : QByteArray("10"));
    QDomDocument doc;
    const QDomElement second = channelsOf(m_session.ask(h, 3803), &doc).value(1);
    QCOMPARE(second.attribute("Status").toInt(), status);
    // A camera that failed the check still stays on the channel with its address.
    QVERIFY(!second.attribute("IpAddr").isEmpty());
}

void TestVexanetLan::addressChangeRules_data()
{
    QTest::addColumn<QByteArray>("protocol");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("changed");
    const QByteArray pw = kPassword;
    // The password differs from the camera's and the change is still made: for VXP it is the login
    // to set, while the ONVIF rows below show it being checked.
    QTest::newRow("vxp camera") << QByteArray("VXP") << QByteArray("192.168.1.9") << QByteArray("192.168.1.60")
                                << QByteArray("new") << true;
    // Only the new address has to be in the recorder's subnet; the camera may start outside it.
    QTest::newRow("into the subnet") << QByteArray("VXP") << QByteArray("192.168.2.30")
                                     << QByteArray("192.168.1.61") << pw << true;
    QTest::newRow("onvif camera") << QByteArray("ONVIF") << QByteArray("192.168.1.10")
                                  << QByteArray("192.168.1.62") << pw << true;
    QTest::newRow("onvif, wrong login") << QByteArray("ONVIF") << QByteArray("192.168.1.10")
                                        << QByteArray("192.168.1.62") << QByteArray("nope") << false;
    QTest::newRow("the recorder's own address") << QByteArray("VXP") << QByteArray("192.168.1.9")
                                                << QByteArray(kAddress) << pw << false;
    QTest::newRow("another subnet") << QByteArray("VXP") << QByteArray("192.168.1.9")
                                    << QByteArray("10.0.0.9") << pw << false;
    QTest::newRow("another camera's") << QByteArray("VXP") << QByteArray("192.168.1.9")
                                      << QByteArray("192.168.1.10") << pw << false;
    // The last part is above 255, so this is no valid IPv4 address.
    QTest::newRow("no address") << QByteArray("VXP") << QByteArray("192.168.1.9") << QByteArray("192.168.1.256")
                                << pw << false;
    QTest::newRow("unknown camera") << QByteArray("VXP") << QByteArray("192.168.1.77")
                                    << QByteArray("192.168.1.78") << pw << false;
}

void TestVexanetLan::addressChangeRules()
{
    QFETCH(QByteArray, protocol);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QByteArray, password);
    QFETCH(bool, changed);
    QVERIFY(m_session.useProfile(profile(R"("channels": 1, "lanSearch": {"firstHitMs": 1, "hitIntervalMs": 1})")));
    const int h = m_session.loginOk();
    const QByteArray body = "<REQUEST_PARAM \nProtocol=\"" + protocol + "\"\nIPAddressOld=\"" + from
        + "\"\nIPAddressNew=\"" + to + "\"\nUsername=\"admin\"\nPassword=\"" + password
        + "\"\nSN=\"\"\nMacAddress=\"\"\nNetmask=\"255.255.255.0\"\nGateway=\"192.168.1.1\"\nDNS1=\"\"\n"
          "DNS2=\"\"\nCtrlPort=\"8091\"\n/>";
    const size_t mark = m_events.mark();
    // A refused change also returns 0 here; IsChangIP in the reply tells whether it was made. The
    // reply repeats both addresses either way.
    QCOMPARE(setConfig(h, 3809, body), 0);
    Event reply;
    QVERIFY(m_events.waitFor([](const Event& e) { return e.reply && e.code == 3809; }, &reply, mark));
    QDomDocument doc;
    const QDomElement r = rootOf(reply.text, &doc);
    QCOMPARE(r.tagName(), QStringLiteral("REQUEST_PARAM"));
    QCOMPARE(r.attribute("IsChangIP"), changed ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(r.attribute("IPAddressOld"), QString::fromLatin1(from));
    QCOMPARE(r.attribute("IPAddressNew"), QString::fromLatin1(to));
    QCOMPARE(r.attribute("Netmask"), QStringLiteral("255.255.255.0"));
    QCOMPARE(r.attribute("Gateway"), QStringLiteral("192.168.1.1"));

    // The next search finds the camera where the change left it.
    QStringList found;
    // One channel camera and the seven other hits of the default LAN make eight.
    for (const Event& e : search(h, 8))
        found << rootOf(e.text, &doc).attribute("IPAddress") + " " + rootOf(e.text, &doc).attribute("Password");
    auto shows = [&found](const QByteArray& ip) {
        return !found.filter(QRegularExpression("^" + QRegularExpression::escape(QString::fromLatin1(ip)) + " "))
                    .isEmpty();
    };
    if (changed) {
        QVERIFY2(shows(to) && !shows(from), qPrintable(found.join(", ")));
        if (protocol == "VXP")
            QVERIFY(found.contains(QString::fromLatin1(to + " " + password))); // VXP also sets the login
    } else if (from != "192.168.1.77") {
        QVERIFY2(shows(from), qPrintable(found.join(", ")));
    }
}

void TestVexanetLan::channelWriteFaults_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<int>("callResult");
    QTest::addColumn<int>("replyResult"); // 1: no reply
    QTest::addColumn<bool>("applied");
    QTest::newRow("refused call") << QByteArray("refusedCalls") << -1 << 1 << false;
    QTest::newRow("failed reply") << QByteArray("failedReplies") << 0 << -1 << false;
    // The delete takes effect although no reply comes, so a missing reply does not mean that
    // nothing changed.
    QTest::newRow("lost reply") << QByteArray("lostReplies") << 0 << 1 << true;
    QTest::newRow("result fixed") << QByteArray("replyResults") << -1 << -1 << false;
}

void TestVexanetLan::channelWriteFaults()
{
    QFETCH(QByteArray, fault);
    QFETCH(int, callResult);
    QFETCH(int, replyResult);
    QFETCH(bool, applied);
    // replyResults maps a code to its result, while the other faults take a list of codes.
    const QByteArray value = fault == "replyResults" ? R"({"3805": -1})" : "[3805]";
    QVERIFY(m_session.useProfile(profile(R"("channels": 2, "faults": {")" + fault + "\": " + value + "}")));
    const int h = m_session.loginOk();
    const size_t mark = m_events.mark();
    QCOMPARE(setConfig(h, 3805, "<REQUEST_PARAM \nChannelId=\"1\"\n/>"), callResult);
    // A later reply of another code shows that the delete's would have come.
    QVERIFY(m_session.ask(h, 1020).startsWith("<RESPONSE_PARAM"));
    Event reply;
    // The wait can be short, because the later reply has already arrived and an earlier one would
    // be recorded by now.
    const bool got = m_events.waitFor([](const Event& e) { return e.reply && VX_REPLY_CODE(e.code) == 3805; },
                                      &reply, mark, 50);
    QCOMPARE(got, replyResult != 1);
    if (got)
        QCOMPARE(VX_REPLY_RESULT(reply.code), replyResult);
    QDomDocument doc;
    // An empty address on the second channel means the delete was carried out.
    QCOMPARE(channelsOf(m_session.ask(h, 3803), &doc).value(1).attribute("IpAddr").isEmpty(), applied);
}

QTEST_GUILESS_MAIN(TestVexanetLan)
#include "tst_vexanetlan.moc"
