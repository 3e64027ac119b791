// The simulated recorder's clock, general settings, reboot schedule and
// disks through the VX_* calls only: a write changes what the next read
// gives, a bad value refuses the whole write, a format passes through its
// states over the next lists, and the simple recovery takes them back.
#include "vexanet.h"
#include "vexanet_sim.h"

#include "tests/support/SimRecorderSession.h"

#include <QDateTime>
#include <QDomDocument>
#include <QtTest>

namespace {

// The attributes of the first element of a reply named name (or of the
// first one at all).
QMap<QString, QString> element(const QByteArray& reply, const QString& name = QString())
{
    // The added root lets replies with several top-level elements parse. Only the first of them is
    // searched, together with what is nested in it.
    QDomDocument doc;
    doc.setContent("<M>" + reply + "</M>");
    QDomElement e = doc.documentElement().firstChildElement();
    // elementsByTagName() finds descendants but not the element itself, so its own name is checked
    // first. If nothing matches, the element is null and the map comes out empty.
    if (!name.isEmpty() && e.tagName() != name)
        e = e.elementsByTagName(name).item(0).toElement();
    QMap<QString, QString> out;
    const QDomNamedNodeMap attrs = e.attributes();
    for (int i = 0; i < attrs.count(); ++i)
        out.insert(attrs.item(i).nodeName(), attrs.item(i).nodeValue());
    return out;
}

// One attribute of every disk of a list, in order.
QStringList diskStates(const QByteArray& reply, const char* attribute)
{
    // Two steps down lead from the added root to the list element and then to its first disk. A
    // disk without the attribute adds an empty string, so positions still match the disks.
    QDomDocument doc;
    doc.setContent("<M>" + reply + "</M>");
    QStringList out;
    for (QDomElement d = doc.documentElement().firstChildElement().firstChildElement(); !d.isNull();
         d = d.nextSiblingElement())
        out << d.attribute(attribute);
    return out;
}

QDateTime timeOf(const QByteArray& reply)
{
    // Gives local time, as does the QDateTime built from a date and a time in the clock test, so
    // the two can be compared directly.
    return QDateTime::fromString(element(reply).value("Time"), "yyyy-MM-dd HH:mm:ss");
}

// top holds further attributes of TimeConfig itself and summer those of the nested SummerTime. A
// test can vary one part and leave the other valid.
QByteArray timeBody(const QByteArray& top, const QByteArray& summer)
{
    return "<TimeConfig\r\nEnable=\"1\"\r\n" + top + "\r\n>\r\n<SummerTime\r\n" + summer + "\r\n/>\r\n</TimeConfig>";
}

// An accepted daylight saving part, as the clock test shows by writing it. Rows that spoil the
// upper part use it so that nothing else is wrong in their body.
const QByteArray kGoodSummer = "Enable=\"1\"\r\nOffSet=\"-30\"\r\nWeekStartTime=\"4:1:7:02:00\"\r\nWeekEndTime=\"9:5:7:03:00\"";

QByteArray formatBody(const QByteArray& list, int index)
{
    // Looks the disk up by its DevIndex, not by its position, and takes the mark from the same row
    // of this list. A mark changes with a format, so the body is good only for a recent list. An
    // index not in the list gives an empty body.
    const QStringList indexes = diskStates(list, "DevIndex");
    const int row = indexes.indexOf(QString::number(index));
    if (row < 0)
        return QByteArray();
    return "<FORMAT_PARAM\r\nDevIndex=\"" + QByteArray::number(index) + "\"\r\nVerifyMark=\""
           + diskStates(list, "VerifyMark")[row].toLatin1() + "\"\r\n/>";
}

} // namespace

// Each test and each data row starts with a fresh profile and one login. request() and write()
// wrap the pattern of mark, call and wait for the reply, so the tests compare only texts and
// results.
class TestVexanetSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void clockRunsOnFromWhatWasWritten();
    void writesWithABadValueChangeNothing_data();
    void writesWithABadValueChangeNothing();
    void formatPassesThroughItsStates_data();
    void formatPassesThroughItsStates();
    void simpleRecoveryTakesTheseSettingsBack();

private:
    // The reply of a request call (the disk list, the reboot schedule).
    QByteArray request(int code, const char* body);
    // The call's result and the result byte of its reply.
    QPair<int, int> write(int code, const QByteArray& body);

    // Declared before m_session, which is constructed with a reference to it.
    Events m_events;
    SimRecorderSession m_session{m_events};
    int m_login = 0;
};

void TestVexanetSettings::init()
{
    Events::current = &m_events;
    // The tests rely on these values: zone 13 and the start time, the disk names and sizes in this
    // order, the used amounts 1536 and 800, the second bay with total 0, and formatFails naming
    // index 2, the third disk.
    QVERIFY(m_session.useProfile(
        "{" + QByteArray(kFastDelays) + R"(, "clock": {"timezone": 13, "time": "2026-03-05 07:08:09"},
            "disks": [{"name": "sata-1", "total": 2048, "used": 1536, "status": 1},
                      {"name": "sata-2", "total": 0},
                      {"name": "sata-3", "total": 953869, "used": 800}],
            "faults": {"formatFails": [2]}})"));
    m_login = m_session.loginOk();
    QVERIFY(m_login > 0);
}

void TestVexanetSettings::cleanup()
{
    // Ends the session before clearing, so that events from ending it are removed as well.
    m_session.end();
    m_events.clear();
}

QByteArray TestVexanetSettings::request(int code, const char* body)
{
    // Marked before the call, so an older reply with the same code cannot be taken for this one.
    // The two error texts differ from any real reply and show up in the failed comparison.
    const size_t from = m_events.mark();
    if (VX_Request(m_login, code, 0, body) != 0)
        return "call failed";
    Event e;
    if (!m_events.waitFor([code](const Event& x) { return x.reply && VX_REPLY_CODE(x.code) == code; }, &e, from))
        return "no reply";
    return e.text;
}

QPair<int, int> TestVexanetSettings::write(int code, const QByteArray& body)
{
    const size_t from = m_events.mark();
    // Two writes, the reboot schedule (3025) and the disk format (3501), go through the request
    // call, which takes no length. The other writes use the set call. A new code of the first sort
    // must be added to this condition.
    const int result = code == 3025 || code == 3501 ? VX_Request(m_login, code, 0, body.constData())
                                                    : VX_SetConfig(m_login, code, 0, body.constData(), body.size());
    Event e;
    // No result byte can be 999, so a missing reply cannot equal an expected pair, while the
    // call's own result is still reported.
    if (!m_events.waitFor([code](const Event& x) { return x.reply && VX_REPLY_CODE(x.code) == code; }, &e, from))
        return {result, 999};
    return {result, VX_REPLY_RESULT(e.code)};
}

void TestVexanetSettings::clockRunsOnFromWhatWasWritten()
{
    QByteArray reply = m_session.ask(m_login, 2505);
    QCOMPARE(element(reply).value("Timezone"), QString("13"));
    // The clock keeps running from the profile's time, so an exact match would depend on speed.
    // The reading must lie in the 60 seconds from 07:08:09 to before 07:09:09.
    const QDateTime start(QDate(2026, 3, 5), QTime(7, 8, 9));
    QVERIFY2(timeOf(reply) >= start && timeOf(reply) < start.addSecs(60), reply.constData());
    QCOMPARE(element(reply, "SummerTime").value("Enable"), QString("0"));

    // The zone differs from the profile's 13 and the date lies years before the profile's, so a
    // read that still gave the old settings would fail.
    const QByteArray top = "Timezone=\"0\"\r\nFormat=\"2\"\r\nTime=\"2020-01-02 03:04:05\"";
    QCOMPARE(write(2525, timeBody(top, kGoodSummer)), qMakePair(0, 0));
    reply = m_session.ask(m_login, 2505);
    QCOMPARE(element(reply).value("Timezone"), QString("0"));
    QCOMPARE(element(reply).value("Format"), QString("2"));
    const QDateTime written(QDate(2020, 1, 2), QTime(3, 4, 5));
    QVERIFY2(timeOf(reply) >= written && timeOf(reply) < written.addSecs(60), reply.constData());
    const QMap<QString, QString> summer = element(reply, "SummerTime");
    QCOMPARE(summer.value("Enable"), QString("1"));
    QCOMPARE(summer.value("OffSet"), QString("-30"));
    QCOMPARE(summer.value("WeekStartTime"), QString("4:1:7:02:00"));
}

void TestVexanetSettings::writesWithABadValueChangeNothing_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("read"); // the code that reads the settings back
    // The accepted upper part for the rows that spoil the SummerTime part. Each row should be
    // wrong in one respect only, or it no longer shows which check refused it.
    const QByteArray top = "Timezone=\"1\"\r\nFormat=\"0\"\r\nTime=\"2026-03-05 07:08:09\"";
    QTest::newRow("zone 34") << 2525 << timeBody("Timezone=\"34\"\r\nFormat=\"0\"\r\nTime=\"2026-03-05 07:08:09\"", kGoodSummer) << 2505;
    QTest::newRow("no such day") << 2525 << timeBody("Timezone=\"1\"\r\nFormat=\"0\"\r\nTime=\"2026-02-30 07:08:09\"", kGoodSummer) << 2505;
    QTest::newRow("shift 61") << 2525 << timeBody(top, "Enable=\"1\"\r\nOffSet=\"61\"\r\nWeekStartTime=\"4:1:7:02:00\"\r\nWeekEndTime=\"9:5:7:03:00\"") << 2505;
    QTest::newRow("shift 0 with daylight saving") << 2525 << timeBody(top, "Enable=\"1\"\r\nOffSet=\"0\"\r\nWeekStartTime=\"4:1:7:02:00\"\r\nWeekEndTime=\"9:5:7:03:00\"") << 2505;
    QTest::newRow("month 13") << 2525 << timeBody(top, "Enable=\"0\"\r\nOffSet=\"0\"\r\nWeekStartTime=\"13:1:7:02:00\"\r\nWeekEndTime=\"9:5:7:03:00\"") << 2505;
    QTest::newRow("not XML") << 2525 << QByteArray("<TimeConfig") << 2505;
    // A template with one placeholder for each value. generalWith() works on a copy because
    // replace() changes its array in place, and the rows after the first need the placeholders
    // intact.
    const QByteArray general = "<GeneralConfig\r\nLanguage=\"%L\"\r\nTransparency=\"%T\"\r\nDevID=\"1\"\r\nResolution=\"%R\"\r\nGuideEnable=\"%G\"\n/>";
    auto generalWith = [&](const char* l, const char* t, const char* r, const char* g) {
        return QByteArray(general).replace("%L", l).replace("%T", t).replace("%R", r).replace("%G", g);
    };
    QTest::newRow("resolution not offered") << 2520 << generalWith("English", "1", "800*600", "0") << 2500;
    QTest::newRow("empty resolution") << 2520 << generalWith("English", "1", "", "0") << 2500;
    QTest::newRow("empty language") << 2520 << generalWith("", "1", "1280*1024", "0") << 2500;
    QTest::newRow("transparency 3") << 2520 << generalWith("English", "3", "1280*1024", "0") << 2500;
    QTest::newRow("wizard 2") << 2520 << generalWith("English", "1", "1280*1024", "2") << 2500;
    // Fills in the reboot schedule. An hour without its leading zero is valid, as the recovery
    // test writes 4:30, so the rows below use values that are wrong in themselves.
    auto reboot = [](const char* e, const char* d, const char* t) {
        return QByteArray("<REQUEST_PARAM\r\nEnable=\"") + e + "\"\r\nDay=\"" + d + "\"\r\nTime=\"" + t + "\"\r\n/>";
    };
    QTest::newRow("reboot enable 2") << 3025 << reboot("2", "3", "04:30") << 3020;
    QTest::newRow("reboot day 9") << 3025 << reboot("1", "9", "04:30") << 3020;
    QTest::newRow("reboot at 24:00") << 3025 << reboot("1", "3", "24:00") << 3020;
    QTest::newRow("reboot at no time") << 3025 << reboot("1", "3", "12:00 AM") << 3020;
    QTest::newRow("policy 2") << 3503 << QByteArray("<StrategyConfig\r\nStoragePolicy = \"2\"\r\n/>") << 3502;
    // The profile has three disks, and index 7 is none of them.
    QTest::newRow("format of no disk") << 3501 << QByteArray("<FORMAT_PARAM\r\nDevIndex=\"7\"\r\nVerifyMark=\"0\"\r\n/>") << 3500;
    QTest::newRow("format of the empty bay") << 3501 << QByteArray("<FORMAT_PARAM\r\nDevIndex=\"1\"\r\nVerifyMark=\"14957\"\r\n/>") << 3500;
    QTest::newRow("format with another mark") << 3501 << QByteArray("<FORMAT_PARAM\r\nDevIndex=\"0\"\r\nVerifyMark=\"1\"\r\n/>") << 3500;
}

void TestVexanetSettings::writesWithABadValueChangeNothing()
{
    QFETCH(int, code);
    QFETCH(QByteArray, body);
    QFETCH(int, read);
    // Reads the settings in the way their code needs: the disk list with a single space as body,
    // the reboot schedule with an empty one, and everything else through the session's ask().
    auto settings = [&] {
        return read == 3500 || read == 3020 ? request(read, read == 3500 ? " " : "") : m_session.ask(m_login, read);
    };
    // The clock runs on: compare without its time.
    auto withoutTime = [](QByteArray text) {
        // Cuts from the first Time=" up to its closing quote. In a Time="xx" b the match is at 2
        // and the search starts at 8, just behind the opening quote, so a " b remains. Text
        // without a match passes unchanged.
        const int at = text.indexOf("Time=\"");
        return at < 0 ? text : text.left(at) + text.mid(text.indexOf('"', at + 6));
    };
    const QByteArray before = withoutTime(settings());
    // Refused twice over: -1 from the call and -1 in the result byte of its reply.
    QCOMPARE(write(code, body), qMakePair(-1, -1));
    QCOMPARE(withoutTime(settings()), before);
}

void TestVexanetSettings::formatPassesThroughItsStates_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<QString>("used");
    // One entry for each list read after the format. The good disk ends at 0 with nothing used,
    // and the repeated 0 shows that it stays there.
    QTest::newRow("formatted") << 0 << QStringList{"5", "6", "6", "7", "0", "0"} << "0";
    // Index 2 is the one named in formatFails. It leaves the common path after the second 6, stays
    // at 8 and keeps its used amount of 800.
    QTest::newRow("failing (profile)") << 2 << QStringList{"5", "6", "6", "8", "8"} << "800";
}

void TestVexanetSettings::formatPassesThroughItsStates()
{
    QFETCH(int, index);
    QFETCH(QStringList, states);
    QFETCH(QString, used);
    // The position in the list, which is also used to find the disk to compare with: 2 - row gives
    // 2 for the first disk and 0 for the third.
    const int row = index == 0 ? 0 : 2;
    QByteArray list = request(3500, " ");
    QCOMPARE(diskStates(list, "Total"), (QStringList{"2048", "0", "953869"}));
    QCOMPARE(diskStates(list, "DevName"), (QStringList{"sata-1", "sata-2", "sata-3"}));
    // Built from the list as it was before the format, so it holds the old mark. The later checks
    // depend on it staying that way.
    const QByteArray body = formatBody(list, index);
    QCOMPARE(write(3501, body), qMakePair(0, 0));
    // Once under way, a second format of the disk is refused.
    QCOMPARE(write(3501, body).first, -1);
    // The states move on as the list is read, so another list request between the format and this
    // loop would shift the whole sequence.
    QStringList seen;
    for (int i = 0; i < states.size(); ++i) {
        list = request(3500, " ");
        seen << diskStates(list, "Status")[row];
    }
    QCOMPARE(seen, states);
    // Uses the last list of the loop, when the disk has reached its final state.
    QCOMPARE(diskStates(list, "Used")[row], used);
    // The other disks are untouched; the formatted one has a new mark.
    QCOMPARE(diskStates(list, "Used")[2 - row], QString(row == 0 ? "800" : "1536"));
    QVERIFY(formatBody(list, index) != body);
    // The old mark no longer fits although the format is over. With the mark from the latest list
    // the same disk is accepted again, also after a failed format.
    QCOMPARE(write(3501, body).first, -1);
    QCOMPARE(write(3501, formatBody(list, index)), qMakePair(0, 0));
}

void TestVexanetSettings::simpleRecoveryTakesTheseSettingsBack()
{
    // Taken before any write and compared as whole replies after the recovery, so every field in
    // them is covered.
    const QByteArray general = m_session.ask(m_login, 2500);
    const QByteArray policy = m_session.ask(m_login, 3502);
    const QByteArray reboot = request(3020, "");
    QCOMPARE(element(policy).value("StoragePolicy"), QString("0"));
    QCOMPARE(reboot, QByteArray("<REQUEST_PARAM\r\nEnable=\"0\"\r\nDay=\"0\"\r\nTime=\"02:00\"\r\n/>"));
    QCOMPARE(write(2520, "<GeneralConfig\r\nLanguage=\"Chinese\"\r\nTransparency=\"2\"\r\nDevID=\"9\"\r\n"
                         "Resolution=\"3840*2160\"\r\nGuideEnable=\"0\"\n/>"),
             qMakePair(0, 0));
    QCOMPARE(write(3503, "<StrategyConfig\r\nStoragePolicy = \"1\"\r\n/>"), qMakePair(0, 0));
    QCOMPARE(write(3025, "<REQUEST_PARAM\r\nEnable=\"1\"\r\nDay=\"8\"\r\nTime=\"4:30\"\r\n/>"), qMakePair(0, 0));
    QCOMPARE(write(2525, timeBody("Timezone=\"0\"\r\nFormat=\"1\"\r\nTime=\"2020-01-02 03:04:05\"", kGoodSummer)),
             qMakePair(0, 0));
    // Not one of the settings that go back. It is written so that the last line can show the
    // simple recovery leaving the network alone.
    QCOMPARE(write(2025, "<LANConfig\r\nDNS1=\"10.1.2.3\"\r\n/>"), qMakePair(0, 0));
    // Written as read; the device ID stays the recorder's own.
    const QMap<QString, QString> g = element(m_session.ask(m_login, 2500));
    // Joins the five values into one comparison: Chinese, 2, 1, 3840*2160, 0. The 1 is the device
    // ID, although 9 was written.
    QCOMPARE(g.value("Language") + g.value("Transparency") + g.value("DevID") + g.value("Resolution")
                 + g.value("GuideEnable"),
             QString("Chinese213840*21600"));
    // The hour written as 4:30 comes back with two digits.
    QCOMPARE(request(3020, ""), QByteArray("<REQUEST_PARAM\r\nEnable=\"1\"\r\nDay=\"8\"\r\nTime=\"04:30\"\r\n/>"));

    // An empty text means that the call succeeded and a reply without a body came, since request()
    // returns a message of its own in the other cases.
    QCOMPARE(request(3022, ""), QByteArray());
    QCOMPARE(m_session.ask(m_login, 2500), general);
    QCOMPARE(m_session.ask(m_login, 3502), policy);
    QCOMPARE(request(3020, ""), reboot);
    // The zone is compared instead of the whole clock reply, whose time runs on. 13 is the
    // profile's value, replacing the 0 written above.
    QCOMPARE(element(m_session.ask(m_login, 2505)).value("Timezone"), QString("13"));
    QCOMPARE(element(m_session.ask(m_login, 2005)).value("DNS1"), QString("10.1.2.3"));
}

QTEST_GUILESS_MAIN(TestVexanetSettings)
#include "tst_vexanetsettings.moc"
