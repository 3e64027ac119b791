// The configuration window of a control logged in to the simulated
// recorder: what each page sends, as the recorder's journal shows it, and
// the recorder's replies reaching their pages.
#include "tests/support/LivePageFixture.h"

#include "common/KorvanaEvent.h"
#include "config/CNVRConfig.h"
#include "config/PasswordWarningDlg.h"

#include "vexanet_sim.h"

#include <QtTest>

namespace {

// One journal entry copied out with its own body, so a test can compare it after further requests
// have been recorded.
struct Sent {
    int call;
    int code;
    QByteArray body;
    // In microseconds: the 50 ms pause is checked as 50000.
    long long timeUs;
    int handle;
};

// The journal's entries from seq on.
QList<Sent> journalSince(long long seq)
{
    QList<Sent> out;
    // The count is read once, so requests recorded during the walk are left out. A seq at the
    // count gives an empty list.
    for (long long n = vxsim_journal_count(); seq < n; ++seq) {
        VXSIM_REQUEST r;
        // A body is compared up to 4096 bytes; left() cuts the zero padding off shorter ones.
        QByteArray body(4096, '\0');
        if (vxsim_journal_entry(seq, &r, body.data(), body.size()) == 0)
            out.append({r.call, r.code, body.left(r.bodyLength), r.timeUs, r.loginHandle});
    }
    return out;
}

// Matches any part of a captured line, so a text ending in a code or page name also finds longer
// ones.
bool logged(const QString& text)
{
    for (const QString& line : LogCapture::lines())
        if (line.contains(text))
            return true;
    return false;
}

} // namespace

class TestNvrConfigSim : public QObject {
    Q_OBJECT
private slots:
    void eachPageAsksTheRecorderInItsOrder_data();
    void eachPageAsksTheRecorderInItsOrder();
    void refusedReplyReachesNoPage();
};

void TestNvrConfigSim::eachPageAsksTheRecorderInItsOrder_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("page");
    QTest::addColumn<QList<int>>("calls"); // VXSIM_CALL_* of each request
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QList<QByteArray>>("bodies");
    QTest::addColumn<QStringList>("readers"); // of the replies, in order
    // Page 13 is tab 12 plus one, so the tab's event alone has to bring both requests.
    QTest::newRow("System") << 12 << 13 << QList<int>{VXSIM_CALL_GET, VXSIM_CALL_REQUEST}
                            << QList<int>{2515, 3000} << QList<QByteArray>{"", ""}
                            << QStringList{"QEthernetCloudPwSet", "QSysCnfSystemInfo"};
    // The first body is a single space, compared exactly, so an empty body would fail.
    QTest::newRow("Disk") << 15 << 16 << QList<int>{VXSIM_CALL_REQUEST, VXSIM_CALL_GET}
                          << QList<int>{3500, 3502} << QList<QByteArray>{" ", ""}
                          << QStringList{"QSysCnfPeripheralSetting", "QSysCnfPeripheralSetting"};
    // Page 14 is not 12 + 1, so it needs its own event, and what tab 12 sends for page 13 is not
    // counted.
    QTest::newRow("Maintain") << 12 << 14 << QList<int>{VXSIM_CALL_REQUEST} << QList<int>{3020}
                              << QList<QByteArray>{""} << QStringList{"QSynCnfMaintainSetting"};
    QTest::newRow("Network") << 7 << 8 << QList<int>{VXSIM_CALL_GET} << QList<int>{2005}
                             << QList<QByteArray>{""} << QStringList{"QSysCnfEthernetSetting"};
    // The channel pages ask for their first channel themselves.
    QTest::newRow("Stream asks for itself") << 4 << 5 << QList<int>{VXSIM_CALL_SET} << QList<int>{2561}
                                            << QList<QByteArray>{"<REQUEST_PARAM\r\nChannelId=\"0\"\r\n/>"}
                                            << QStringList{"QSysCnfStreamSetting"};
    QTest::newRow("Preview asks for itself") << 4 << 6 << QList<int>{VXSIM_CALL_SET} << QList<int>{2550}
                                             << QList<QByteArray>{"<REQUEST_PARAM\r\nChannelId=\"0\"\r\n/>"}
                                             << QStringList{"QSysCnfPreviewSetting"};
}

void TestNvrConfigSim::eachPageAsksTheRecorderInItsOrder()
{
    QFETCH(int, tab);
    QFETCH(int, page);
    QFETCH(QList<int>, calls);
    QFETCH(QList<int>, codes);
    QFETCH(QList<QByteArray>, bodies);
    QFETCH(QStringList, readers);
    LivePageFixture f;
    QVERIFY(f.ready);
    f.control->passwordWarning()->hide();
    LogCapture log("korvana.config");
    f.control->onTabClicked(Coravel::kTabSysSetting);
    CNVRConfig* window = f.grid()->nvrConfig();
    QVERIFY(window->isVisible());
    // The first page's reply must be in before the mark is taken, or its request could be counted
    // with those of the page under test.
    QTRY_VERIFY(logged("CNVRConfig reply 2500 to QSysCnfGeneralSetting"));

    long long mark = vxsim_journal_count();
    QCoreApplication::postEvent(window, new KorvanaEvent(KorvanaEvent::ConfigTabHover, quintptr(tab), 0));
    // Delivers the event before returning. The journal is read with no further wait, so the page's
    // requests must go out during this call.
    QCoreApplication::sendPostedEvents(window, 0);
    if (page != tab + 1) {
        // The mark moves past whatever the tab's first page sent.
        mark = vxsim_journal_count();
        QCoreApplication::postEvent(window, new KorvanaEvent(KorvanaEvent::ConfigPageHover, quintptr(page), 0));
        QCoreApplication::sendPostedEvents(window, 0);
    }
    const QList<Sent> sent = journalSince(mark);
    // Ends the test on a mismatch, so the loop below never indexes past the end of sent.
    QCOMPARE(sent.size(), codes.size());
    for (int i = 0; i < codes.size(); ++i) {
        QCOMPARE(sent[i].call, calls[i]);
        QCOMPARE(sent[i].code, codes[i]);
        QCOMPARE(sent[i].body, bodies[i]);
        QCOMPARE(sent[i].handle, int(f.nvr->loginHandle));
    }
    // The pause keeps the second request 50 ms or more after the first.
    if (codes.size() == 2)
        QVERIFY2(sent[1].timeUs - sent[0].timeUs >= 50000,
                 qPrintable(QString::number(sent[1].timeUs - sent[0].timeUs)));
    // Replies arrive later through the event loop, hence the waiting check. readers[i] belongs to
    // codes[i].
    for (int i = 0; i < readers.size(); ++i)
        QTRY_VERIFY2(logged(QStringLiteral("CNVRConfig reply %1 to %2").arg(codes[i]).arg(readers[i])),
                     qPrintable(readers[i]));
}

void TestNvrConfigSim::refusedReplyReachesNoPage()
{
    // The simulator answers request 2005 with result -12; the request itself is still sent and
    // recorded.
    LivePageFixture f(R"({"faults": {"replyResults": {"2005": -12}}})");
    QVERIFY(f.ready);
    f.control->passwordWarning()->hide();
    LogCapture log("korvana.config");
    f.control->onTabClicked(Coravel::kTabSysSetting);
    CNVRConfig* window = f.grid()->nvrConfig();
    const long long mark = vxsim_journal_count();
    // Tab 7 opens the page whose one request is 2005, as in the Network row above.
    QCoreApplication::postEvent(window, new KorvanaEvent(KorvanaEvent::ConfigTabHover, 7, 0));
    QCoreApplication::sendPostedEvents(window, 0);
    const QList<Sent> sent = journalSince(mark);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].code, 2005);
    // The reply comes, with its result, and reaches no page.
    QTRY_VERIFY(logged(QStringLiteral("nType = %1").arg(replyType(2005, -12))));
    // Absence cannot be waited for, so pending events are run once more before checking that
    // nothing was passed on.
    QCoreApplication::processEvents();
    // No page name is given, so a reply to any page would fail here. The next check does the same
    // for the type that carries the result.
    QVERIFY(!logged(QStringLiteral("CNVRConfig reply 2005")));
    QVERIFY(!logged(QStringLiteral("CNVRConfig reply %1").arg(replyType(2005, -12))));
}

QTEST_MAIN(TestNvrConfigSim)
#include "tst_nvrconfigsim.moc"
