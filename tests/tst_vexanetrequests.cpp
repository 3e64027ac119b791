// The simulated recorder's requests by command code, through the VX_* calls
// only: which codes it answers and to whom, refusals from the call and in
// the reply, what the profile fixes per code, the journal that tests read
// through vexanet_sim.h, and the two recoveries.
#include "vexanet.h"
#include "vexanet_sim.h"

#include "tests/support/SimRecorderSession.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QtTest>

namespace {

// Which VX_* call carries a code. The data table stores it as a plain int column, and the test
// casts it back to CallKind before handing it to send().
enum CallKind { Get, Request, Set };

// A request as the program's pages send it.
int send(int login, CallKind call, int code, const QByteArray& body)
{
    // The three calls treat the body differently. Get ignores it and passes an empty string,
    // Request passes only a pointer, so the text ends at its first zero byte, and Set passes the
    // length as well.
    switch (call) {
    case Get: {
        // The out value is required by the signature but not looked at. The tests judge a read by
        // the call's return value and by the reply event.
        int result = 0;
        return VX_GetConfig(login, code, 0, "", 0, &result);
    }
    case Request:
        return VX_Request(login, code, 0, body.constData());
    case Set:
        return VX_SetConfig(login, code, 0, body.constData(), body.size());
    }
    // Reached only with a value outside CallKind. It differs from the results the table expects,
    // so a wrong row fails its comparison instead of passing as a success.
    return -100;
}

QByteArray bodyOf(long long seq)
{
    // The buffer is filled to its full size first, because the entry call writes into it.
    // bodyLength then cuts the zero padding away. The text "not kept" tells an entry that could
    // not be read from one whose body is empty.
    QByteArray body(70000, '\0');
    VXSIM_REQUEST r;
    if (vxsim_journal_entry(seq, &r, body.data(), body.size()) != 0)
        return "not kept";
    return body.left(r.bodyLength);
}

QString lanDns(const QByteArray& reply)
{
    // A reply may hold several elements side by side, which is not a well-formed document, so it
    // gets a root element before parsing. LANConfig must be a direct child of that root. If it is
    // absent the result is an empty string.
    QDomDocument doc;
    doc.setContent("<M>" + reply + "</M>");
    return doc.documentElement().firstChildElement("LANConfig").attribute("DNS1");
}

// A fragment of the profile's JSON object without the outer braces or a trailing comma, so init()
// can join it with other members. The two accounts differ in remoteRights, which is what the
// needsRight column of the table tests.
const char* kTwoAccounts = R"("accounts": [{"user": "admin", "password": "p1"},
                              {"user": "viewer", "password": "p2", "remoteRights": "0000000000"}])";

} // namespace

// Every test function, and every data row of one, runs between init() and cleanup(), so each
// starts from the same profile and an empty event list. The usual pattern is to take a mark, make
// a call, compare its return value and then wait for the matching event after the mark.
class TestVexanetRequests : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pageCodesAnsweredByRight_data();
    void pageCodesAnsweredByRight();
    void profileFixesResultAndDelayOfACode();
    void journalKeepsEveryRequestAsSent();
    void journalKeepsTheNewestEntries();
    void recoveriesTakeSettingsBack();
    void accountsAsTheRecorderKeepsThem();

private:
    // The first reply of code for a login after mark, or a type word of -1.
    Event replyTo(int code, size_t from, int login = 0);

    // Must stay declared before m_session, which is constructed with a reference to it. Members
    // are built in this order and destroyed in reverse.
    Events m_events;
    SimRecorderSession m_session{m_events};
};

void TestVexanetRequests::init()
{
    // Set before the profile is loaded, so the shared pointer already leads to this object's list
    // when the session starts to work.
    Events::current = &m_events;
    // A camera on each of the 16 channels, for the channel states below.
    QVERIFY(m_session.useProfile("{" + QByteArray(kTwoAccounts) + R"(, "channels": 16, )" + kFastDelays + "}"));
}

void TestVexanetRequests::cleanup()
{
    // The session ends first and the list is cleared second, so events that arrive while it ends
    // do not remain for the next test.
    m_session.end();
    m_events.clear();
}

Event TestVexanetRequests::replyTo(int code, size_t from, int login)
{
    // The wait's own result is dropped. The preset -1 stands in for it, and a caller that compares
    // the type word with a real code fails when nothing came.
    Event e;
    e.code = -1;
    m_events.waitFor(
        [code, login](const Event& x) {
            // Matches on the code part alone, so a refusal is found as well and the caller checks
            // the result byte. A login of 0 accepts any handle; the tests require real handles to
            // be above 0. The mark must be taken before the call is sent, or a quick reply could
            // lie in front of it.
            return x.reply && VX_REPLY_CODE(x.code) == code && (!login || x.handle == login);
        },
        &e, from);
    return e;
}

void TestVexanetRequests::pageCodesAnsweredByRight_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("call");
    QTest::addColumn<QByteArray>("body");
    // What the viewer should meet: true expects VX_RESULT_NO_RIGHT, false expects 0. The admin is
    // expected to get 0 in either case.
    QTest::addColumn<bool>("needsRight");
    // Reads of the configuration pages.
    for (int code : {2005, 2500, 2505, 3600, 3803})
        QTest::addRow("get %d", code) << code << int(Get) << QByteArray() << false;
    // These carry passwords.
    for (int code : {2015, 2510, 2515})
        QTest::addRow("get %d", code) << code << int(Get) << QByteArray() << true;
    QTest::addRow("get 3502") << 3502 << int(Get) << QByteArray() << false;
    QTest::addRow("request 3000") << 3000 << int(Request) << QByteArray("") << false;
    QTest::addRow("request 3020") << 3020 << int(Request) << QByteArray("") << false;
    QTest::addRow("request 3500") << 3500 << int(Request) << QByteArray(" ") << false;
    // Searches, maintenance and every write need the configuration right.
    for (int code : {3801, 3802})
        QTest::addRow("get %d", code) << code << int(Get) << QByteArray() << true;
    QTest::addRow("request 3022") << 3022 << int(Request) << QByteArray("") << true;
    QTest::addRow("request 3025") << 3025 << int(Request)
                                  << QByteArray("<REQUEST_PARAM\r\nEnable=\"1\"\r\nDay=\"8\"\r\nTime=\"02:30\"\r\n/>")
                                  << true;
    // The format's body takes the mark of the disk from the list.
    QTest::addRow("request 3501") << 3501 << int(Request) << QByteArray() << true;
    for (int code : {2550, 2560, 2561})
        QTest::addRow("set %d", code) << code << int(Set) << QByteArray("<REQUEST_PARAM\r\nChannelId=\"0\"\r\n/>")
                                      << true;
    // The body opens with a plain ChannelCount line in front of the element, so it is not an XML
    // document as a whole. The 2565 row is built the same way.
    QTest::addRow("set 2555") << 2555 << int(Set)
                              << QByteArray("ChannelCount=1\r\n<Overlay\r\nChannelId=\"0\"\r\nEnable=\"1\"\r\n"
                                            "Transparency=\"0\"\r\n>\r\n<TimeOverlay\r\nPosX=\"0\"\r\nPosY=\"0\"\r\n"
                                            "Format=\"yyyy-mm-dd hh:mm:ss\"\r\n/>\r\n<TitleOverlay\r\nPosX=\"1\"\r\n"
                                            "PosY=\"1\"\r\nOsdTitle=\"41\"\r\n/>\r\n</Overlay>\r\n")
                              << true;
    // Splits values at single spaces, in the order resolution, format, bit rate, frame rate.
    // "704*576 H264 512 15" gives v[0] 704*576, v[1] H264, v[2] 512 and v[3] 15. All four parts
    // have to be there, as they are indexed without a check.
    auto encodeStream = [](const char* n, const char* values) {
        const QList<QByteArray> v = QByteArray(values).split(' ');
        return "<EncodeConfig\r\nStream=\"" + QByteArray(n) + "\"\r\nResolution=\"" + v[0] + "\"\r\nEncodeFormat=\""
               + v[1] + "\"\r\nBitRateControl=\"CBR\"\r\nInitquant=\"50\"\r\nBitRate=\"" + v[2]
               + "\"\r\nFrameRate=\"" + v[3] + "\"\r\n/>";
    };
    QTest::addRow("set 2565") << 2565 << int(Set)
                              << "ChannelCount=1\r\n<Encode\r\nChannelId=\"0\"\r\nLockPara=\"0\"\r\n>\r\n"
                                     + encodeStream("1", "1920*1080 H264 2048 25") + "\r\n"
                                     + encodeStream("2", "704*576 H264 512 15") + "\r\n</Encode>\r\n"
                              << true;
    QTest::addRow("set 2520") << 2520 << int(Set)
                              << QByteArray("<GeneralConfig\r\nLanguage=\"English\"\r\nTransparency=\"1\"\r\n"
                                            "DevID=\"1\"\r\nResolution=\"1280*1024\"\r\nGuideEnable=\"0\"\n/>")
                              << true;
    QTest::addRow("set 2525") << 2525 << int(Set)
                              << QByteArray("<TimeConfig\r\nEnable=\"1\"\r\nTimezone=\"0\"\r\nFormat=\"1\"\r\n"
                                            "Time=\"2026-03-05 07:08:09\"\r\n>\r\n<SummerTime\r\nEnable=\"0\"\r\n"
                                            "OffSet=\"60\"\r\nWeekStartTime=\"3:5:7:02:00\"\r\n"
                                            "WeekEndTime=\"10:5:7:03:00\"\r\n/>\r\n</TimeConfig>")
                              << true;
    QTest::addRow("set 3503") << 3503 << int(Set) << QByteArray("<StrategyConfig\r\nStoragePolicy = \"1\"\r\n/>")
                              << true;
    QTest::addRow("set 2035") << 2035 << int(Set) << QByteArray("<GB28181Config\r\nEnable=\"1\"\r\n\r\n/>") << true;
    QTest::addRow("set 2535") << 2535 << int(Set) << QByteArray("<CloudConfig\r\nPasswd=\"abcd1234\"\r\n/>") << true;
}

void TestVexanetRequests::pageCodesAnsweredByRight()
{
    // QFETCH makes local copies of the row's values, which is why body can be replaced further
    // down without touching the table.
    QFETCH(int, code);
    QFETCH(int, call);
    QFETCH(QByteArray, body);
    QFETCH(bool, needsRight);
    // Both accounts are logged in at once, so the replies below are told apart by handle and not
    // by code alone.
    const int admin = m_session.loginOk("admin", "p1");
    const int viewer = m_session.loginOk("viewer", "p2");
    QVERIFY(admin > 0 && viewer > 0);
    // The mark is known only once the recorder runs, so this body cannot stand in the table. The
    // 12 is the length of VerifyMark=" with its opening quote. If that text starts at 40 and the
    // mark is two characters long, at is 52, the closing quote is at 54 and mid(52, 2) yields the
    // mark.
    if (code == 3501) {
        const QByteArray list = m_session.ask(admin, 3500);
        const int at = list.indexOf("VerifyMark=\"") + 12;
        body = "<FORMAT_PARAM\r\nDevIndex=\"0\"\r\nVerifyMark=\"" + list.mid(at, list.indexOf('"', at) - at)
             + "\"\r\n/>";
    }

    // The admin goes first. This shows that the code and body are good, so a refusal of the viewer
    // with the same body comes from the missing right.
    size_t from = m_events.mark();
    QCOMPARE(send(admin, CallKind(call), code, body), 0);
    QCOMPARE(replyTo(code, from, admin).code, code); // result byte 0

    // Without the right: refused by the call and in the reply alike.
    from = m_events.mark();
    // One value serves both checks: it is the expected return of the call and the result packed
    // into the reply's type word. A refused call is expected to be answered too.
    const int expected = needsRight ? VX_RESULT_NO_RIGHT : 0;
    QCOMPARE(send(viewer, CallKind(call), code, body), expected);
    QCOMPARE(replyTo(code, from, viewer).code, VX_REPLY_TYPE(code, expected));
}

void TestVexanetRequests::profileFixesResultAndDelayOfACode()
{
    // Replaces the profile loaded by init(). The keys under replyResults and replyByCode are
    // request codes written as strings. Other replies wait only 1, so the 150 of code 3000 stands
    // out.
    QVERIFY(m_session.useProfile(R"({"faults": {"replyResults": {"2500": -12, "2025": -1, "3020": 300}},
                                     "delays": {"replyByCode": {"3000": 150}, "reply": 1,
                                                "status": 1, "login": 5}})"));
    const int h = m_session.loginOk();
    QVERIFY(h > 0);

    size_t from = m_events.mark();
    QCOMPARE(send(h, Get, 2500, {}), -12);
    QCOMPARE(replyTo(2500, from).code, VX_REPLY_TYPE(2500, -12));
    // A result out of the reply's byte is held to it.
    from = m_events.mark();
    // The profile asks for 300, while a signed byte ends at 127. Plain truncation would give 300 -
    // 256 = 44, so this also tells clamping from wrapping.
    QCOMPARE(send(h, Request, 3020, ""), 127);
    QCOMPARE(replyTo(3020, from).code, VX_REPLY_TYPE(3020, 127));

    // A fixed refusal of a write leaves the settings as they were.
    const QString before = lanDns(m_session.ask(h, 2005));
    const QByteArray lan = "<LANConfig\r\nDNS1=\"10.1.2.3\"\r\n/>";
    from = m_events.mark();
    QCOMPARE(send(h, Set, 2025, lan), -1);
    QCOMPARE(replyTo(2025, from).code, VX_REPLY_TYPE(2025, -1));
    QCOMPARE(lanDns(m_session.ask(h, 2005)), before);

    // A code with a delay of its own comes no earlier than that.
    QElapsedTimer clock;
    // Started before the call, so the measured span contains the whole delay. Only a lower bound
    // is checked, and a slow machine cannot make it fail.
    clock.start();
    from = m_events.mark();
    QCOMPARE(send(h, Request, 3000, ""), 0);
    QCOMPARE(replyTo(3000, from).code, 3000);
    QVERIFY(clock.elapsed() >= 150);
}

void TestVexanetRequests::journalKeepsEveryRequestAsSent()
{
    const int h = m_session.loginOk("admin", "p1");
    QVERIFY(h > 0);
    // Taken after the login, so entries made up to here do not matter. The count is also the
    // sequence number of the next entry: the seven calls below become first to first + 6.
    const long long first = vxsim_journal_count();
    const QByteArray lan = "<LANConfig\r\nDNS1=\"10.1.2.3\"\r\n/>\r\n<NetworkLanMode\r\nMode=\"1\"\r\n/>";
    int result = 0;
    // An empty string and a null pointer are both bodies of length 0. The journal tells them apart
    // by hasBody, which is 1 here and 0 for the next call.
    QCOMPARE(VX_GetConfig(h, 2515, 0, "", 0, &result), 0);
    QCOMPARE(VX_GetConfig(h, 3803, 0, nullptr, 0, nullptr), 0);
    QCOMPARE(VX_Request(h, 3500, 0, " "), 0);
    // The set call takes the length it is given.
    const QByteArray longer = lan + "\r\n<Rest/>";
    // The pointer leads to the longer text but the length covers only its first part. The journal
    // has to hold exactly lan; reading on to the terminating zero would record the rest too.
    QCOMPARE(VX_SetConfig(h, 2025, 0, longer.constData(), lan.size()), 0);
    QCOMPARE(VX_SetConfig(h, 2025, 0, longer.constData(), longer.size()), 0);
    // A call that fails for its handle is journaled all the same, with the handle as given and the
    // result -1.
    QCOMPARE(VX_GetConfig(h + 1000, 2005, 0, "", 0, nullptr), -1); // no such login
    // Kept last because a full recovery ends the login, and later calls on h would fail. It has no
    // request code or body, so its entry shows 0 for code, result and hasBody.
    QCOMPARE(VX_FullRecovery(h), 0);

    QCOMPARE(vxsim_journal_count(), first + 7);
    struct Expected {
        int handle, call, code, result, hasBody;
        QByteArray body;
    };
    // In the order of the calls above, since the position in this list is added to first to find
    // the entry. A call added above needs its row here and a new total in the count check.
    const QList<Expected> expected = {
        {h, VXSIM_CALL_GET, 2515, 0, 1, ""},
        {h, VXSIM_CALL_GET, 3803, 0, 0, ""},
        {h, VXSIM_CALL_REQUEST, 3500, 0, 1, " "},
        {h, VXSIM_CALL_SET, 2025, 0, 1, lan},
        {h, VXSIM_CALL_SET, 2025, 0, 1, longer},
        {h + 1000, VXSIM_CALL_GET, 2005, -1, 1, ""},
        {h, VXSIM_CALL_FULL_RECOVERY, 0, 0, 0, ""},
    };
    long long lastTime = -1;
    for (int i = 0; i < expected.size(); ++i) {
        VXSIM_REQUEST r;
        // With no buffer and size 0 only the record is filled in. The body is fetched separately
        // by bodyOf().
        QCOMPARE(vxsim_journal_entry(first + i, &r, nullptr, 0), 0);
        const Expected& x = expected[i];
        QCOMPARE(r.seq, first + i);
        QCOMPARE(r.loginHandle, x.handle);
        QCOMPARE(r.call, x.call);
        QCOMPARE(r.code, x.code);
        QCOMPARE(r.result, x.result);
        QCOMPARE(r.hasBody, x.hasBody);
        QCOMPARE(bodyOf(first + i), x.body);
        // Equal times are accepted, since two calls can fall into the same microsecond. The start
        // value of -1 lets the first entry through even at time 0.
        QVERIFY(r.timeUs >= lastTime);
        lastTime = r.timeUs;
    }
    // The first sequence number that no call has used yet, one past the recovery's entry.
    QCOMPARE(vxsim_journal_entry(first + 7, nullptr, nullptr, 0), -1);

    // The newest body of a code, cut to the buffer but told whole.
    char small[8];
    // Code 2025 was sent twice and the later, longer body is the one returned. Eight bytes hold
    // seven characters and the terminating zero, so small becomes "<LANCon" while the return value
    // is still the full length.
    QCOMPARE(vxsim_last_request_body(2025, small, sizeof(small)), longer.size());
    QCOMPARE(QByteArray(small), longer.left(7));
    // This test sends nothing with code 2530, and -1 separates that from an empty body, whose
    // length would be 0.
    QCOMPARE(vxsim_last_request_body(2530, small, sizeof(small)), -1);
}

void TestVexanetRequests::journalKeepsTheNewestEntries()
{
    const int h = m_session.loginOk("admin", "p1");
    const long long first = vxsim_journal_count();
    // Each body is its own loop number, so the body read back tells which request an entry belongs
    // to. The ten extra requests push the oldest entries out.
    for (int i = 0; i < VXSIM_JOURNAL_KEEP + 10; ++i)
        VX_Request(h, 3000, 0, QByteArray::number(i).constData());
    const long long count = vxsim_journal_count();
    QCOMPARE(count, first + VXSIM_JOURNAL_KEEP + 10);
    // With count = first + KEEP + 10, the oldest entry still kept is count - KEEP = first + 10,
    // whose body is "10". The one before it, first + 9, is gone, and the newest, count - 1, holds
    // KEEP + 9.
    QCOMPARE(vxsim_journal_entry(count - VXSIM_JOURNAL_KEEP - 1, nullptr, nullptr, 0), -1);
    QCOMPARE(bodyOf(count - VXSIM_JOURNAL_KEEP), QByteArray::number(10));
    QCOMPARE(bodyOf(count - 1), QByteArray::number(VXSIM_JOURNAL_KEEP + 9));
}

void TestVexanetRequests::recoveriesTakeSettingsBack()
{
    const int h = m_session.loginOk("admin", "p1");
    const int viewer = m_session.loginOk("viewer", "p2");
    // The value from before any write. It is compared again at the very end, after the full
    // recovery.
    const QString dns = lanDns(m_session.ask(h, 2005));
    QCOMPARE(send(h, Set, 2025, "<LANConfig\r\nDNS1=\"10.1.2.3\"\r\n/>"), 0);
    QCOMPARE(send(h, Set, 2530,
                  "<UserConfig>\r\n<Account\r\nOperationType=\"1\"\r\nUsername=\"guard\"\r\n"
                  "Password=\"g1\"\r\n/>\r\n</UserConfig>"),
             0);
    // Builds a condition for waitFor(): a status event, not a reply, with code 51 for this login
    // and exactly this text. The inner lambda holds copies of both values, so it stays valid after
    // the outer call returns.
    auto states = [h](const QByteArray& text) {
        return [h, text](const Event& e) { return !e.reply && e.handle == h && e.code == 51 && e.text == text; };
    };
    // Channel ids count from 0 and the text has one character per channel, so ChannelId 2 turns
    // the third character to 0: 11 0 1111111111111.
    QCOMPARE(send(h, Set, 3805, "<REQUEST_PARAM \nChannelId=\"2\"\n/>"), 0);
    QVERIFY(m_events.waitFor(states("1101111111111111")));

    // The simple recovery keeps the network and the accounts, not the channels.
    size_t from = m_events.mark();
    QCOMPARE(send(h, Request, 3022, ""), 0);
    QVERIFY(m_events.waitFor(states(QByteArray(16, '1')), nullptr, from));
    QCOMPARE(lanDns(m_session.ask(h, 2005)), QString("10.1.2.3"));
    QVERIFY(m_session.ask(h, 2510).contains("Username=\"guard\""));

    // The full one takes everything back, answers nothing, needs the right
    // and ends every login as the recorder restarts.
    QCOMPARE(VX_FullRecovery(viewer), VX_RESULT_NO_RIGHT);
    QCOMPARE(lanDns(m_session.ask(h, 2005)), QString("10.1.2.3"));
    // Used for the waits on status 57 and again as the start of the scan for replies. A successful
    // request added between here and that scan would bring a reply and break it.
    from = m_events.mark();
    QCOMPARE(VX_FullRecovery(h), 0);
    for (int login : {h, viewer})
        QVERIFY(m_events.waitFor([login](const Event& e) { return !e.reply && e.handle == login && e.code == 57; },
                                 nullptr, from));
    // The handle is dead after the restart and gets the same -1 as a login that never existed. As
    // no reply may follow, the scan below covers this call too.
    QCOMPARE(send(h, Get, 2005, {}), -1);
    const std::vector<Event> events = m_events.all();
    for (size_t i = from; i < events.size(); ++i)
        QVERIFY(!events[i].reply);
    QCOMPARE(VX_FullRecovery(h), -1);
    // Back from its restart, the recorder takes a new login.
    QVERIFY(m_session.waitForReturn(1));
    const int again = m_session.loginOk("admin", "p1");
    QVERIFY(again > 0);
    // The address and the account written at the start are both gone, where the simple recovery
    // had kept them.
    QCOMPARE(lanDns(m_session.ask(again, 2005)), dns);
    QVERIFY(!m_session.ask(again, 2510).contains("guard"));
}

namespace {

// Builds one account write. Operation 1 adds an account and 3 sets a new password. Without a
// password the attribute is left out altogether, not sent empty.
QByteArray accountWrite(const char* operation, const char* user, const char* password = nullptr)
{
    QByteArray body = QByteArray("<UserConfig>\r\n<Account\r\nOperationType=\"") + operation
        + "\"\r\nUsername=\"" + user + "\"\r\n";
    if (password)
        body += QByteArray("Password=\"") + password + "\"\r\n";
    return body + "/>\r\n</UserConfig>";
}

// "name:LoginStat" of each listed account.
QStringList listed(const QByteArray& reply)
{
    // Parsed without an added root, as this reply is a single element with the accounts as its
    // children.
    QDomDocument doc;
    doc.setContent(reply);
    QStringList out;
    for (QDomElement a = doc.documentElement().firstChildElement(); !a.isNull(); a = a.nextSiblingElement())
        out << a.attribute("Username") + ':' + a.attribute("LoginStat");
    return out;
}

} // namespace

// LoginStat as a recorder sends it, the unused places as "Default"
// accounts, refusals from the call and in the reply, and a changed password
// that holds from the next login on, also after the library started again.
void TestVexanetRequests::accountsAsTheRecorderKeepsThem()
{
    // Kept in a variable because the end of the test loads the same bytes again, and then a
    // variant. Three accounts with maxUsers 5 leave two free places.
    const QByteArray profile =
        R"({"accounts": [{"user": "admin", "password": "p1"}, {"user": "guard", "password": "g1", "localLogin": true},
                         {"user": "viewer", "password": "p2"}], "maxUsers": 5, "freeSlots": true, "keepState": true, )"
        + QByteArray(kFastDelays) + "}";
    QVERIFY(m_session.useProfile(profile));
    const int h = m_session.loginOk("admin", "p1");
    QVERIFY(h > 0);
    const QByteArray reply = m_session.ask(h, 2510);
    // The admin is logged in through this session and shows 2, guard is marked localLogin in the
    // profile and shows 1, and viewer is not logged in and shows 0. The two free places fill the
    // list up to five.
    QCOMPARE(listed(reply), (QStringList{"admin:2", "guard:1", "viewer:0", "Default:0", "Default:0"}));
    QVERIFY(reply.contains("Username=\"Default\"\r\nPassword=\"Default\""));

    // Pairs a body with the reason it must be refused; QVERIFY2 prints the reason if the call
    // accepts it.
    struct Refused {
        QByteArray body;
        const char* why;
    };
    for (const Refused& r : {Refused{accountWrite("2", "admin"), "the first account"},
                             Refused{accountWrite("1", "Default", "d1"), "the placeholder's name"},
                             Refused{accountWrite("3", "nobody", "n1"), "no such account"},
                             Refused{accountWrite("9", "viewer"), "no such operation"}}) {
        // A fresh mark for each round, since all four replies carry the same code and result. With
        // one mark before the loop, the first reply would satisfy every later wait.
        const size_t from = m_events.mark();
        QVERIFY2(send(h, Set, 2530, r.body) == -1, r.why);
        QCOMPARE(replyTo(2530, from, h).code, VX_REPLY_TYPE(2530, -1));
    }
    // Three accounts plus these two fill the five places, so the third add fails. It also shows
    // that none of the refused writes above took a place.
    QCOMPARE(send(h, Set, 2530, accountWrite("1", "extra", "e1")), 0);
    QCOMPARE(send(h, Set, 2530, accountWrite("1", "more", "m1")), 0);
    QCOMPARE(send(h, Set, 2530, accountWrite("1", "full", "f1")), -1); // five places
    QCOMPARE(listed(m_session.ask(h, 2510)).size(), 5);

    // A new password: the old one is refused at the next login.
    QCOMPARE(send(h, Set, 2530, accountWrite("3", "viewer", "p3")), 0);
    // Calls the library directly because this login is meant to fail. A wrong password still
    // returns a positive handle, and the refusal arrives later as a status event for it.
    const int old = VX_Login(kAddress, kPort, "viewer", "p2", 0);
    QVERIFY(old > 0);
    QVERIFY(m_events.waitFor([old](const Event& e) {
        return !e.reply && e.handle == old && e.code == VX_STATUS_WRONG_PASSWORD;
    }));
    QVERIFY(m_session.loginOk("viewer", "p3") > 0);

    // The library shut down and started again: the recorder still has it,
    // unless its profile is another.
    QVERIFY(m_session.useProfile(profile));
    QVERIFY(m_session.loginOk("viewer", "p3") > 0);
    // The changed text makes it another profile, so the kept state is dropped and the viewer has
    // the profile's password p2 again.
    QVERIFY(m_session.useProfile(QByteArray(profile).replace("\"keepState\": true", "\"keepState\": false")));
    QVERIFY(m_session.loginOk("viewer", "p2") > 0);
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestVexanetRequests)
#include "tst_vexanetrequests.moc"
