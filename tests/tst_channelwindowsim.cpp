// The channel management window of a control logged in to the simulated
// recorder: the search filling the table from the recorder's LAN, the
// bodies as the recorder received them, adds that show in the next channel
// list and address changes that move the cameras. The window's timers run
// on a clock the test moves; the recorder answers in real time.
#include "tests/support/ChannelRequestCases.h"
#include "tests/support/LivePageFixture.h"

#include "channels/AddChannelDevDlg.h"
#include "channels/ChannelModifyAllIPDlg.h"
#include "channels/ChannelModifyIPDlg.h"
#include "channels/MainChannelManageWidget.h"
#include "common/ManualTimerClock.h"
#include "common/SeamTimer.h"
#include "config/PasswordWarningDlg.h"

#include "coravel_defaults.h"

#include "vexanet_sim.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QtTest>

namespace {

// A bare JSON member without outer braces, which the tests join into their profiles with their own
// comma and closing brace. The short times keep the wait for hits low, because the recorder
// answers in real time and the test's clock cannot hurry it.
const char kFast[] = R"("lanSearch": {"firstHitMs": 1, "hitIntervalMs": 3})";

// Fetches the body the recorder last received for a command. A negative count becomes the text
// "none", so that a missing request cannot be mistaken for one with an empty body; otherwise the
// buffer is cut to the n bytes written.
QByteArray lastBody(int code)
{
    QByteArray body(70000, '\0');
    const int n = vxsim_last_request_body(code, body.data(), body.size());
    return n < 0 ? QByteArray("none") : body.left(n);
}

// Reads the addresses in the table's present order, which differs from the order of searchList()
// once rows are sorted.
QStringList searchedAddresses(MainChannelManageWidget* w)
{
    QStringList out;
    for (int r = 0; r < w->searchModel()->rowCount(); ++r)
        out << w->searchModel()->item(r, 0)->text();
    return out;
}

// Returns a pointer into the window's own list, or null if no record has the address. Look the
// record up again after a new search or a reply, as the list may have changed by then.
const ChannelRecord* record(MainChannelManageWidget* w, const char* ip)
{
    for (const ChannelRecord& r : w->searchList())
        if (qstrcmp(r.ipAddress, ip) == 0)
            return &r;
    return nullptr;
}

} // namespace

// Two clocks run side by side here. Replies from the recorder need the event loop and real time,
// so the tests wait for them with a time limit; the window's search and refresh timers move only
// when a test advances the manual clock. That keeps a slow machine from ending a search before its
// hits are in.
class TestChannelWindowSim : public QObject {
    Q_OBJECT
private slots:
    void searchFillsTheTableFromTheLan();
    void bodiesReachTheRecorderAsSent_data();
    void bodiesReachTheRecorderAsSent();
    void addShowsInTheNextChannelList_data();
    void addShowsInTheNextChannelList();
    void addressChangesMoveCamerasAndRows();
    void addDialogPutsACameraOnAChannel();
    void modifyIpDialogsMoveCameras();

private:
    // Opens the window from its tab and waits for the search's hits and the
    // first channel list, then ends the search.
    static MainChannelManageWidget* openAndSearch(LivePageFixture& f, ManualTimerClock& clock, int records);
};

// Returns null if the hits or the list do not arrive in time, since QVERIFY cannot be used in a
// function with a return value. Callers must check the result before using it.
MainChannelManageWidget* TestChannelWindowSim::openAndSearch(LivePageFixture& f, ManualTimerClock& clock,
                                                             int records)
{
    MainChannelManageWidget* w = f.grid()->channelManageWidget();
    f.control->passwordWarning()->hide();
    f.control->onTabClicked(Coravel::kTabVideoManage);
    auto* added = w->findChild<QTableWidget*>("m_AddDevTableWidget");
    const bool ready = QTest::qWaitFor(
        [&] {
            const ChannelRecord* twice = record(w, "192.168.1.100");
            return w->searchList().size() == records && twice && twice->protocol == 0 && added->item(0, 1);
        },
        LivePageFixture::kWait);
    if (!ready)
        return nullptr;
    // The hits are in before the clock moves. The first quiet check still sees them as new and
    // lets the search go on, so the loop steps from check to check until the timer stops.
    clock.advance(MainChannelManageWidget::kSearchWindowMs);
    while (w->searchFinishTimer()->isActive())
        clock.advance(MainChannelManageWidget::kSearchQuietMs);
    return w;
}

void TestChannelWindowSim::searchFillsTheTableFromTheLan()
{
    ManualTimerClock clock;
    LivePageFixture f(QByteArray(R"({"channels": 4, "channelProtocols": ["VXP", "ONVIF", "", ""], )") + kFast + "}");
    QVERIFY(f.ready);
    // Remembers the end of the journal, so that requests from the login are not counted below.
    const long long mark = vxsim_journal_count();
    // Ten cameras answer the search, but two of them are on channels 1 and 2, so eight rows
    // remain.
    MainChannelManageWidget* w = openAndSearch(f, clock, 10);
    QVERIFY(w);
    QVERIFY(w->isVisible());
    // The cameras on no channel, by number; the two in another subnet last.
    QCOMPARE(searchedAddresses(w),
             (QStringList{"192.168.1.9", "192.168.1.10", "192.168.1.20", "192.168.1.100", "192.168.1.103",
                          "192.168.1.104", "192.168.2.30", "192.168.2.31"}));
    QStandardItemModel* m = w->searchModel();
    QCOMPARE(m->item(0, 2)->text(), QString::fromUtf8("\xe5\xa4\xa7\xe9\x97\xa8"));
    QCOMPARE(m->item(0, 3)->text(), QStringLiteral("V2.1.3"));
    QCOMPARE(m->item(2, 1)->text(), QStringLiteral("ONVIF")); // "vxp" in lower case
    QCOMPARE(m->item(3, 1)->text(), QStringLiteral("VXP"));   // reported over ONVIF, then VXP
    const ChannelRecord* twice = record(w, "192.168.1.100");
    // Both reports left their port in the one record, as the later VXP report does not erase the
    // ONVIF port.
    QCOMPARE(twice->vxpPort, 8091u);
    QCOMPARE(twice->onvifPort, 80u);

    auto* added = w->findChild<QTableWidget*>("m_AddDevTableWidget");
    QCOMPARE(added->rowCount(), 4);
    QCOMPARE(added->item(0, 1)->text(), QStringLiteral("192.168.1.101"));
    QCOMPARE(added->item(0, 2)->text(), QStringLiteral("VXP"));
    QCOMPARE(added->item(1, 4)->text(), QStringLiteral("connection succeed"));
    QCOMPARE(added->item(2, 1)->text(), QString());
    QCOMPARE(added->item(2, 4)->text(), QStringLiteral("not connected"));
    QCOMPARE(f.channel(1)->accessProtocol, 0);
    QCOMPARE(f.channel(2)->accessProtocol, 1);

    QList<int> codes;
    // Picks out the start and stop commands by number, because the journal also holds other
    // requests such as those for the channel list. The null buffer of size 0 leaves out the
    // bodies. One start and one stop must remain, in that order.
    for (long long seq = mark; seq < vxsim_journal_count(); ++seq) {
        VXSIM_REQUEST r;
        if (vxsim_journal_entry(seq, &r, nullptr, 0) == 0 && r.code >= 3801 && r.code <= 3802)
            codes << r.code;
    }
    QCOMPARE(codes, (QList<int>{3801, 3802}));
}

void TestChannelWindowSim::bodiesReachTheRecorderAsSent_data()
{
    addChannelRequestRows();
}

// Sends the shared cases without opening the window, so setDevice() has to hand it the recorder
// first. Comparing with what arrived on the other side shows that the body passes through the
// library unchanged.
void TestChannelWindowSim::bodiesReachTheRecorderAsSent()
{
    QFETCH(int, index);
    QFETCH(int, code);
    QFETCH(QByteArray, body);
    LivePageFixture f(R"({"channels": 8})");
    QVERIFY(f.ready);
    MainChannelManageWidget* w = f.grid()->channelManageWidget();
    w->setDevice(f.nvr);
    QCOMPARE(sendChannelRequestCase(index, w), 0);
    QCOMPARE(lastBody(code), body);
}

// The result tells whether the recorder took the call, not whether the camera could be reached. A
// wrong password still returns 0 and shows up later as a state of the channel.
void TestChannelWindowSim::addShowsInTheNextChannelList_data()
{
    QTest::addColumn<QByteArray>("faults");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("online");
    QTest::newRow("accepted") << QByteArray() << QByteArray(CORAVEL_DEFAULT_PASSWORD) << 0 << "192.168.1.10"
                              << "connection succeed" << 1;
    QTest::newRow("wrong login") << QByteArray() << QByteArray("nope") << 0 << "192.168.1.10"
                                 << "Connection failed: username or password is error" << 0;
    // Command 3804 adds cameras. The fragment ends with a comma because it is placed in front of
    // the profile's other members.
    QTest::newRow("refused call") << QByteArray(R"("faults": {"refusedCalls": [3804]}, )")
                                  << QByteArray(CORAVEL_DEFAULT_PASSWORD) << -1 << "" << "not connected" << 0;
}

void TestChannelWindowSim::addShowsInTheNextChannelList()
{
    QFETCH(QByteArray, faults);
    QFETCH(QByteArray, password);
    QFETCH(int, result);
    QFETCH(QString, address);
    QFETCH(QString, state);
    QFETCH(int, online);
    ManualTimerClock clock;
    // Each row adds to the profile's recorder, not to the last row's.
    LivePageFixture f("{" + faults + R"("channels": 4, "channelProtocols": ["ONVIF", "ONVIF", ""], "keepState": false, )" + kFast + "}");
    QVERIFY(f.ready);
    MainChannelManageWidget* w = openAndSearch(f, clock, 10);
    QVERIFY(w);
    auto* added = w->findChild<QTableWidget*>("m_AddDevTableWidget");
    QCOMPARE(added->item(2, 1)->text(), QString());
    QCOMPARE(int(f.channel(3)->onlineState), 0);

    // The channel in an entry to be added counts from 0, so 2 is channel 3 and row 2 of the table.
    // Protocol 1 on port 80 is ONVIF.
    const DeviceEntry entry = channelEntry(2, 1, 80, "192.168.1.10", "admin", password.constData());
    QCOMPARE(w->addDevices(&entry, 1), result);
    // The control asks for the list again when the reply comes.
    if (result == 0)
        QTRY_COMPARE_WITH_TIMEOUT(added->item(2, 1)->text(), address, LivePageFixture::kWait);
    else
        QTest::qWait(100);
    QCOMPARE(added->item(2, 1)->text(), address);
    QCOMPARE(added->item(2, 4)->text(), state);
    // The states that follow the change say whether channel 3 is online.
    QTRY_COMPARE_WITH_TIMEOUT(int(f.channel(3)->onlineState), online, LivePageFixture::kWait);
    // A camera leaves the searched table as soon as a list shows it on a channel, even with the
    // wrong password. After a refused call it must stay there so that the user can try again.
    QCOMPARE(searchedAddresses(w).contains("192.168.1.10"), result != 0);
}

// Uses the batch request from sending to reply: the recorder moves its simulated cameras, the
// reply renames the rows, and a second search confirms that the cameras really answer at their new
// addresses.
void TestChannelWindowSim::addressChangesMoveCamerasAndRows()
{
    ManualTimerClock clock;
    LivePageFixture f(QByteArray(R"({"channels": 2, "keepState": false, )") + kFast + "}");
    QVERIFY(f.ready);
    MainChannelManageWidget* w = openAndSearch(f, clock, 8);
    QVERIFY(w);
    QStandardItemModel* m = w->searchModel();
    QCOMPARE(searchedAddresses(w).mid(0, 2), (QStringList{"192.168.1.9", "192.168.1.10"}));
    m->item(0, 0)->setCheckState(Qt::Checked);
    m->item(1, 0)->setCheckState(Qt::Checked);
    QString refusal;
    // Two rows are checked, so .9 goes to .50 and .10 to .51. The rows keep their places at the
    // top until the table is sorted.
    QCOMPARE(w->batchModifyIp("192.168.1.50", "255.255.255.0", "192.168.1.1", &refusal), 0);
    QTRY_COMPARE_WITH_TIMEOUT(searchedAddresses(w).mid(0, 2), (QStringList{"192.168.1.50", "192.168.1.51"}),
                              LivePageFixture::kWait);
    QCOMPARE(QByteArray(record(w, "192.168.1.51")->gateway), QByteArray("192.168.1.1"));
    QVERIFY(!record(w, "192.168.1.9"));

    // The recorder refuses its own address: nothing changes.
    m->item(1, 0)->setCheckState(Qt::Unchecked);
    // The window accepts the address and the call returns 0, so the refusal can come only in the
    // recorder's reply.
    QCOMPARE(w->batchModifyIp(QString::fromLatin1(f.nvr->address), "255.255.255.0", "192.168.1.1"), 0);
    QTest::qWait(200);
    QCOMPARE(searchedAddresses(w).first(), QStringLiteral("192.168.1.50"));

    // The next search finds the cameras where they went.
    w->onSearchDevBtnClicked();
    // Eight records show that the moved cameras were not found twice, once under the old address
    // and once under the new.
    QTRY_VERIFY_WITH_TIMEOUT(record(w, "192.168.1.51") && w->searchList().size() == 8, LivePageFixture::kWait);
    QVERIFY(!record(w, "192.168.1.10"));
}

void TestChannelWindowSim::addDialogPutsACameraOnAChannel()
{
    ManualTimerClock clock;
    LivePageFixture f(QByteArray(R"({"channels": 4, "channelProtocols": ["ONVIF", "ONVIF", ""], "keepState": false, )") + kFast + "}");
    QVERIFY(f.ready);
    MainChannelManageWidget* w = openAndSearch(f, clock, 10);
    QVERIFY(w);
    AddChannelDevDlg* d = w->addDeviceDialog();
    // Rows count from 0, so this is channel 3, which has no camera in the profile.
    d->setRow(2);
    d->show();
    // Index 1 is ONVIF, as the channel list confirms below. The login fields keep what the dialog
    // puts in them, and the camera accepts it.
    d->findChild<QComboBox*>("m_ProtocolCmbBox")->setCurrentIndex(1);
    d->findChild<QLineEdit*>("m_IPAddrlineEdit")->setText("192.168.1.10");
    d->findChild<QPushButton*>("m_OKBtn")->click();
    QVERIFY(!d->isVisible());
    auto* added = w->findChild<QTableWidget*>("m_AddDevTableWidget");
    QTRY_COMPARE_WITH_TIMEOUT(added->item(2, 1)->text(), QStringLiteral("192.168.1.10"), LivePageFixture::kWait);
    QCOMPARE(added->item(2, 2)->text(), QStringLiteral("ONVIF"));
    QCOMPARE(added->item(2, 4)->text(), QStringLiteral("connection succeed"));
    QTRY_COMPARE_WITH_TIMEOUT(int(f.channel(3)->onlineState), 1, LivePageFixture::kWait);
    QVERIFY(!searchedAddresses(w).contains("192.168.1.10"));
    // The same address again is refused before anything is sent.
    const long long mark = vxsim_journal_count();
    // Channel 4 is free, so the refusal can come only from the address already in use on channel
    // 3.
    d->setRow(3);
    d->show();
    d->findChild<QLineEdit*>("m_IPAddrlineEdit")->setText("192.168.1.10");
    d->findChild<QPushButton*>("m_OKBtn")->click();
    QCOMPARE(d->findChild<QLabel*>("m_lblTextInfo")->text(), QStringLiteral("The device has already existed"));
    QCOMPARE(vxsim_journal_count(), mark);
}

void TestChannelWindowSim::modifyIpDialogsMoveCameras()
{
    ManualTimerClock clock;
    LivePageFixture f(QByteArray(R"({"channels": 2, "keepState": false, )") + kFast + "}");
    QVERIFY(f.ready);
    // The address dialogs take the mask and gateway from the recorder's record, so the test fixes
    // both to known values before it opens them.
    copyField(f.nvr->netmask, "255.255.255.0");
    copyField(f.nvr->gateway, "192.168.1.1");
    MainChannelManageWidget* w = openAndSearch(f, clock, 8);
    QVERIFY(w);

    // One camera: the simulated camera and its row move with the reply.
    ChannelModifyIPDlg* one = w->modifyIpDialog();
    // Looks the record up at the moment of use, since the dialog needs the camera's present data
    // and the search has just filled the list.
    one->setChannel(record(w, "192.168.1.9"), f.nvr);
    one->show();
    one->findChild<QLineEdit*>("m_IPAddrlineEdit")->setText("192.168.1.40");
    one->findChild<QPushButton*>("m_OKBtn")->click();
    QVERIFY(!one->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(record(w, "192.168.1.40"), LivePageFixture::kWait);
    QCOMPARE(searchedAddresses(w).first(), QStringLiteral("192.168.1.40"));

    // The batch: the checked cameras, numbered from the start address in
    // the table's order.
    QStandardItemModel* m = w->searchModel();
    m->item(1, 0)->setCheckState(Qt::Checked); // 192.168.1.10
    m->item(2, 0)->setCheckState(Qt::Checked); // 192.168.1.20
    ChannelModifyAllIPDlg* all = w->modifyAllIpDialog();
    all->show();
    all->setDevice(f.nvr);
    QLineEdit* start = all->findChild<QLineEdit*>("m_StartIPAddrlineEdit");
    QCOMPARE(start->text(), QStringLiteral("192.168.1.11"));
    QLabel* info = all->findChild<QLabel*>("m_lblTextInfo");
    start->setText("192.168.2.11");
    all->findChild<QPushButton*>("m_OKBtn")->click();
    QCOMPARE(info->text(), QStringLiteral("IP and Subnet mask is inconsistent,now use old settings!"));
    // Two cameras are checked, so .39 would be followed by .40, which the camera moved above now
    // has.
    start->setText("192.168.1.39");
    all->findChild<QPushButton*>("m_OKBtn")->click();
    QCOMPARE(info->text(), QStringLiteral("The IP address 192.168.1.40 is occupied"));
    start->setText("192.168.1.11");
    all->findChild<QPushButton*>("m_OKBtn")->click();
    QVERIFY(!all->isVisible());
    // The cameras at .10 and .20 become .11 and .12. Waiting for both records matters, as the rows
    // change only with the reply; the serial number below then proves which camera got the second
    // address.
    QTRY_VERIFY_WITH_TIMEOUT(record(w, "192.168.1.11") && record(w, "192.168.1.12"), LivePageFixture::kWait);
    QCOMPARE(searchedAddresses(w).mid(0, 3),
             (QStringList{"192.168.1.40", "192.168.1.11", "192.168.1.12"}));
    QCOMPARE(QByteArray(record(w, "192.168.1.12")->serialNumber), QByteArray("LAN00000004")); // .20's
}

QTEST_MAIN(TestChannelWindowSim)
#include "tst_channelwindowsim.moc"
