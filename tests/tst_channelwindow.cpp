// The channel management window inside a control whose recorder the test
// plays: opening and closing, the search's timing on a clock the test
// moves, the merge and sorting of hits, the channel list's rows, and the
// write requests with their bodies.
#include "tests/support/ChannelRequestCases.h"
#include "tests/support/ChannelWindowFixture.h"

#include "app/ToolPage.h"
#include "channels/DeviceEntryItem.h"
#include "common/SeamTimer.h"
#include "common/TextHelpers.h"

#include <QHeaderView>
#include <QtTest>

// Checks the channel window from both ends: a test puts in clicks, header signals, search hits and
// list replies through ChannelWindowFixture, then reads back the two tables, the window's record
// list and the commands the recorder noted. Among those commands 3801 starts a search, 3802 ends
// it, 3803 asks for the channel list and 3810 carries a batch of address changes. Hits collect in
// the record list while a search runs and their rows appear when it ends, so a test that looks at
// searched rows calls endSearch() or moves the clock first. A test builds its own fixture, so no
// window state passes between tests.
class TestChannelWindow : public QObject {
    Q_OBJECT
private slots:
    void openingFromTheTabAndClosing();
    // Qt Test pairs the two slots by name: the one ending in _data adds the rows, and the other
    // runs once for each row. Renaming one without the other leaves the QFETCH calls with no data.
    void searchEndsAtTheFirstQuietCheck_data();
    void searchEndsAtTheFirstQuietCheck();
    void newSearchStopsTheOldQuietCheck();
    void hitsMerge_data();
    void hitsMerge();
    void hitsForAddedOrLateCamerasGetNoRow();
    void rowsSortByNumberAndTheTogglesAreShared();
    void channelListRows();
    void channelListStatesAndIds_data();
    void channelListStatesAndIds();
    void rowGrowsForAStateOfMoreLines();
    void channelListTakesCamerasOutOfTheSearchedTable();
    void addedTableRefreshesEvery3sWhileOpen();
    void selectAllBoxes();
    void recorderWithoutChannels();
    void requestBodies_data();
    void requestBodies();
    void batchNumbersCheckedRowsFromTheStart();
    void batchRefusesUnusableAddresses_data();
    void batchRefusesUnusableAddresses();
    void checkIpOccupied_data();
    void checkIpOccupied();
    void addressChangeReplies();
};

// Follows one window through its whole life: a real mouse click on the tab, the requests that
// opening sends, the controls locked by the running search, and the state left behind after
// closing.
void TestChannelWindow::openingFromTheTabAndClosing()
{
    ChannelWindowFixture w;
    ToolPage* tab = w.f.control->toolPage(Coravel::kTabVideoManage);
    QTest::mouseClick(tab, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    deliver(w.f.control);
    QCOMPARE(tab->palette().brush(QPalette::Window).color(), QColor(30, 168, 57));
    MainviewVideoWidget* grid = w.f.control->mainView()->videoWidget();
    QVERIFY(w.window->isVisible());
    QVERIFY(grid->isDialogShown());
    // The list at once, the pause, then the search.
    QCOMPARE(w.f.recorder.commandsAndPauses(), (QList<int>{3803, -100, 3801}));
    // Requests must carry the login handle of the control's recorder, since replies with another
    // handle are turned away.
    QCOMPARE(w.f.recorder.sent.last().handle, ControlFixture::kHandle);
    QCOMPARE(w.added()->rowCount(), 4);
    QVERIFY(w.window->listTimer()->isActive());
    QCOMPARE(w.window->listTimer()->interval(), 3000);
    // These six work on search results or start a search, so they stay locked until the running
    // search ends. Both tables are locked with them, while the edit and network buttons below do
    // not wait for it.
    for (const char* name : {"m_SearchDevBtn", "m_ModifyIPBtn", "m_ModifyAllIPBtn", "m_AddDevBtn",
                             "m_AddAllDevBtn", "m_DelDevBtn"})
        QVERIFY2(!w.button(name)->isEnabled(), name);
    QVERIFY(!w.added()->isEnabled() && !w.searched()->isEnabled());
    QVERIFY(w.button("m_EditDevBtn")->isEnabled() && w.button("m_NVRNetBtn")->isEnabled());
    QCOMPARE(w.box("m_AddWidgetAllChkBox")->geometry(), QRect(15, 375, 20, 15));
    QCOMPARE(w.box("m_SearchViewAllChkBox")->geometry(), QRect(15, 55, 20, 15));

    // The tab is ignored while the window is open.
    w.f.recorder.clear();
    // Calls the slot directly, so the check covers the handler itself and not whether a mouse
    // click could reach the tab.
    w.f.control->onTabClicked(Coravel::kTabVideoManage);
    QVERIFY(w.f.recorder.sent.isEmpty());

    // Puts a camera on channel 1 so that the row count of 0 after closing means rows that held
    // data were dropped too.
    w.list(channelInfo(1, "192.168.1.101"));
    // Tab clicks count again before the window hides; the tab's look goes after.
    bool shownAtHiding = true;
    // Starts as an invalid colour, and the flag above starts as true, so both comparisons fail if
    // rejected() is never emitted.
    QColor tabAtHiding;
    // The lambda records the state at the moment of rejected(), because after click() returns the
    // tab has already been repainted and the order could no longer be seen.
    connect(w.window, &QDialog::rejected, [&] {
        shownAtHiding = grid->isDialogShown();
        tabAtHiding = tab->palette().brush(QPalette::Window).color();
    });
    w.button("m_btnClose")->click();
    QVERIFY(!shownAtHiding);
    QCOMPARE(tabAtHiding, QColor(30, 168, 57));
    QVERIFY(!w.window->isVisible());
    QVERIFY(!grid->isDialogShown());
    QCOMPARE(w.added()->rowCount(), 0);
    QVERIFY(!w.window->listTimer()->isActive());
    // Green with alpha 0 is fully transparent: the tab has lost the highlight that it still had
    // inside the rejected() handler.
    QCOMPARE(tab->palette().brush(QPalette::Window).color(), QColor(0, 255, 0, 0));
    // A search still running goes on and ends as it would have.
    QVERIFY(w.window->searchTimer()->isActive());
    w.endSearch();
    QCOMPARE(w.f.recorder.commands().last(), 3802);
}

// A search runs for 10 s, then a check follows every 3 s and ends it if no hit came since the
// check before. The first check also counts the hits of the first 10 s. A hit at 5 s makes the
// check at 13 s see news, so the search ends at 16 s; with no hits it ends at 13 s.
void TestChannelWindow::searchEndsAtTheFirstQuietCheck_data()
{
    QTest::addColumn<QList<int>>("hitsAt"); // milliseconds after the start
    QTest::addColumn<int>("endsAt");
    QTest::newRow("no hits") << QList<int>{} << 13000;
    QTest::newRow("one hit") << QList<int>{5000} << 16000;
    // The hit at 12 s is seen by the check at 13 s and the hit at 15 s by the one at 16 s, so 19 s
    // is the first quiet check.
    QTest::newRow("hits in two quiet periods") << QList<int>{12000, 15000} << 19000;
    QList<int> everyTwo;
    // Gives ten hits, at 1, 3, 5 and so on up to 19 s. The last falls on the same millisecond as a
    // check.
    for (int t = 1000; t <= 19000; t += 2000)
        everyTwo << t;
    // Checks at 13, 16, 19 (hit 9 came before, hit 10 comes just after),
    // 22 (saw hit 10) and 25.
    QTest::newRow("a hit every 2 s") << everyTwo << 25000;
}

// Replays the hits on the moved clock, then stops one millisecond short of the expected end. The
// pair of checks around that last millisecond catches an end that comes too early as well as one
// that comes too late.
void TestChannelWindow::searchEndsAtTheFirstQuietCheck()
{
    QFETCH(QList<int>, hitsAt);
    QFETCH(int, endsAt);
    ChannelWindowFixture w;
    w.open();
    int n = 0;
    for (int at : hitsAt) {
        // The times in the row count from the start of the search, so the step is the difference
        // to the present time. Timers due up to that time fire before the hit is handed in, which
        // is why a hit at 19 s misses the check at 19 s.
        w.clock.advance(at - w.clock.now());
        QVERIFY(!w.f.recorder.commands().contains(3802));
        w.hit(searchHit("192.168.1." + QByteArray::number(++n)));
    }
    w.clock.advance(endsAt - 1 - w.clock.now());
    QVERIFY(!w.f.recorder.commands().contains(3802));
    QVERIFY(!w.button("m_SearchDevBtn")->isEnabled());
    QCOMPARE(w.model()->rowCount(), 0); // the rows come with the end
    w.clock.advance(1);
    QCOMPARE(w.f.recorder.commands().count(3802), 1);
    QVERIFY(!w.window->searchTimer()->isActive() && !w.window->searchFinishTimer()->isActive());
    QVERIFY(w.button("m_SearchDevBtn")->isEnabled() && w.added()->isEnabled());
    QCOMPARE(w.model()->rowCount(), hitsAt.size());
    // A further minute would bring 20 more checks if a timer were left running, and with them more
    // 3802 commands.
    w.clock.advance(60000);
    QCOMPARE(w.f.recorder.commands().count(3802), 1);
}

// Starts a second search while the first waits for its quiet check. An old check left running
// would fire at 13 s, only 2 s into the new search, and end it early.
void TestChannelWindow::newSearchStopsTheOldQuietCheck()
{
    ChannelWindowFixture w;
    w.open();
    w.clock.advance(11000); // the first quiet check would come at 13 s
    // The button is disabled during a search and click() does nothing on a disabled button, so the
    // test enables it by force.
    w.button("m_SearchDevBtn")->setEnabled(true);
    w.button("m_SearchDevBtn")->click();
    QVERIFY(!w.window->searchFinishTimer()->isActive());
    // The new search began at 11 s and has no hits, so its end is due 13 s later, at 24 s on the
    // test's clock. This step stops at 23.999 s.
    w.clock.advance(12999);
    QVERIFY(!w.f.recorder.commands().contains(3802));
    w.clock.advance(1);
    QCOMPARE(w.f.recorder.commands().count(3802), 1);
}

// One row is a series of reports for the same address with the value returned for each, then the
// single record that must remain. Protocol 0 is VXP and 1 is ONVIF. The two ports are kept apart,
// so a record can hold both.
void TestChannelWindow::hitsMerge_data()
{
    QTest::addColumn<QByteArrayList>("hits");
    QTest::addColumn<QList<int>>("results");
    QTest::addColumn<uint>("protocol");
    QTest::addColumn<uint>("vxpPort");
    QTest::addColumn<uint>("onvifPort");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("version");
    const QByteArray ip = "192.168.1.30";
    // The port goes from 8091 to 9000 and the version from V1 to V2, but the user stays "first": a
    // repeated report does not overwrite the login.
    QTest::newRow("vxp twice: login and ONVIF port of the first, the rest of the last")
        << QByteArrayList{searchHit(ip, "VXP", 8091, "", "first", "p1", "V1"),
                          searchHit(ip, "VXP", 9000, "", "second", "p2", "V2")}
        << QList<int>{0, 0} << 0u << 9000u << 0u << QByteArray("first") << QByteArray("V2");
    // The VXP report turns the record from protocol 1 to 0 and fills in port 8091, while port 80
    // and the first login stay. The next row has the same pair in the other order and ends
    // differently, so the merge depends on the order of arrival.
    QTest::newRow("onvif then vxp: one VXP record keeping the ONVIF port and login")
        << QByteArrayList{searchHit(ip, "ONVIF", 80, "", "onvif", "p1", "V1"),
                          searchHit(ip, "VXP", 8091, "", "vxp", "p2", "V2")}
        << QList<int>{0, 0} << 0u << 8091u << 80u << QByteArray("onvif") << QByteArray("V2");
    QTest::newRow("vxp then onvif: the ONVIF report is dropped")
        << QByteArrayList{searchHit(ip, "VXP", 8091, "", "vxp", "p1", "V1"),
                          searchHit(ip, "ONVIF", 80, "", "onvif", "p2", "V2")}
        << QList<int>{0, -1} << 0u << 8091u << 0u << QByteArray("vxp") << QByteArray("V1");
    // The protocol name is compared with its case. Port 80 therefore lands in the ONVIF field and
    // the VXP port stays 0.
    QTest::newRow("lower-case vxp is ONVIF")
        << QByteArrayList{searchHit(ip, "vxp", 80)} << QList<int>{0} << 1u << 0u << 80u
        << QByteArray("admin") << QByteArray("V1.0");
    // A wrong element name and text that does not parse return -1. The first element has no
    // Protocol and still returns 0, so 0 alone does not say what was stored; the final record has
    // the login and port of the last hit.
    QTest::newRow("junk is dropped")
        << QByteArrayList{"<IPCINFO IPAddress=\"" + ip + "\"/>", "<DEVINFO Protocol=\"VXP\"/>", "<IPC",
                          searchHit(ip, "VXP", 8091)}
        << QList<int>{0, -1, -1, 0} << 0u << 8091u << 0u << QByteArray("admin") << QByteArray("V1.0");
}

void TestChannelWindow::hitsMerge()
{
    QFETCH(QByteArrayList, hits);
    QFETCH(QList<int>, results);
    QFETCH(uint, protocol);
    QFETCH(uint, vxpPort);
    QFETCH(uint, onvifPort);
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, version);
    ChannelWindowFixture w;
    w.open();
    for (int i = 0; i < hits.size(); ++i)
        QCOMPARE(w.hit(hits[i]), results[i]);
    // Every row uses one address, so whatever was merged or dropped there must be exactly one
    // record.
    QCOMPARE(w.window->searchList().size(), 1);
    const ChannelRecord& r = w.window->searchList().first();
    QCOMPARE(r.protocol, protocol);
    QCOMPARE(r.vxpPort, vxpPort);
    QCOMPARE(r.onvifPort, onvifPort);
    QCOMPARE(QByteArray(r.username), user);
    QCOMPARE(QByteArray(r.version), version);
    // The rows are filled in at the end of the search from the merged records, so the table must
    // show the final protocol and version and not those of the first report.
    w.endSearch();
    QCOMPARE(w.column(1), QStringList{protocol == 0 ? "VXP" : "ONVIF"});
    QCOMPARE(w.column(3), QStringList{QString::fromLatin1(version)});
}

// Separates the record list from the table: a camera can be in the list without having a row,
// either because a channel already uses it or because it answered after the search had ended.
void TestChannelWindow::hitsForAddedOrLateCamerasGetNoRow()
{
    ChannelWindowFixture w;
    w.open();
    w.list(channelInfo(2, "192.168.1.102"));
    // The hit returns -1 because channel 2 has this address, yet the list holds two records below.
    // Here -1 means no row, unlike the ONVIF report dropped in hitsMerge.
    QCOMPARE(w.hit(searchHit("192.168.1.102")), -1);
    // Names travel as hex digits of their bytes. The bytes are read as GBK, and the comparison
    // below spells the same two characters in UTF-8.
    QCOMPARE(w.hit(searchHit("192.168.1.5", "VXP", 8091, "b4f3c3c5")), 0);
    w.endSearch();
    QCOMPARE(w.window->searchList().size(), 2);
    QCOMPARE(w.column(0), QStringList{"192.168.1.5"});
    QCOMPARE(w.column(2), QStringList{QString::fromUtf8("\xe5\xa4\xa7\xe9\x97\xa8")}); // GBK read
    // After the end a hit joins the list only; a VXP report of a shown
    // camera still updates its row.
    QCOMPARE(w.hit(searchHit("192.168.1.6")), 0);
    QCOMPARE(w.hit(searchHit("192.168.1.5", "VXP", 8091, "4e6577", "x", "y", "V9")), 0);
    QCOMPARE(w.window->searchList().size(), 3);
    QCOMPARE(w.column(0), QStringList{"192.168.1.5"});
    QCOMPARE(w.column(2), QStringList{"New"});
    QCOMPARE(w.column(3), QStringList{"V9"});
}

void TestChannelWindow::rowsSortByNumberAndTheTogglesAreShared()
{
    ChannelWindowFixture w;
    w.open();
    w.hit(searchHit("192.168.1.100", "VXP", 8091, "42", "a", "b", "V3"));
    w.hit(searchHit("192.168.1.9", "ONVIF", 80, "43", "a", "b", "V1"));
    w.hit(searchHit("192.168.1.10", "VXP", 8091, "41", "a", "b", "V2"));
    w.endSearch();
    QHeaderView* header = w.searched()->horizontalHeader();
    QCOMPARE(w.column(0), (QStringList{"192.168.1.9", "192.168.1.10", "192.168.1.100"}));
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);

    // The signal is emitted directly, as no real click on the header is needed. The rows came in
    // ascending order, so the first click already turns to descending.
    emit header->sectionClicked(0);
    QCOMPARE(w.column(0), (QStringList{"192.168.1.100", "192.168.1.10", "192.168.1.9"}));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    emit header->sectionClicked(0);
    QCOMPARE(w.column(0), (QStringList{"192.168.1.9", "192.168.1.10", "192.168.1.100"}));

    // Sorting by another column hides the indicator, which belongs to the address column. This
    // first use of the shared toggle sorts ascending.
    emit header->sectionClicked(1);
    QVERIFY(!header->isSortIndicatorShown());
    QCOMPARE(w.column(1), (QStringList{"ONVIF", "VXP", "VXP"}));
    emit header->sectionClicked(2); // the toggle is shared: descending now
    QCOMPARE(w.column(2), (QStringList{"C", "B", "A"}));
    // The third use of the shared toggle is ascending again, although this column has not been
    // clicked before.
    emit header->sectionClicked(3);
    QCOMPARE(w.column(3), (QStringList{"V1", "V2", "V3"}));

    // A new search puts both toggles back.
    w.button("m_SearchDevBtn")->click();
    w.hit(searchHit("192.168.1.10"));
    w.hit(searchHit("192.168.1.9"));
    w.endSearch();
    QCOMPARE(w.column(0), (QStringList{"192.168.1.9", "192.168.1.10"}));
    // Uses the shared toggle once before the address column is clicked. That click must still give
    // descending order, which shows that the address toggle was put back and is not moved by the
    // other one.
    emit header->sectionClicked(3);
    emit header->sectionClicked(0);
    QCOMPARE(w.column(0), (QStringList{"192.168.1.10", "192.168.1.9"}));
}

// Sends two channel lists in a row and checks what a row keeps. If the address stays the same, the
// row keeps its check mark, button and entry object and takes in the new values; if the address
// changes or goes, the check mark is cleared.
void TestChannelWindow::channelListRows()
{
    ChannelWindowFixture w;
    w.open();
    w.list(channelInfo(1, "192.168.1.101", "VXP", 2, "admin", "pw", 8091, "47617465")
           + channelInfo(2, "192.168.1.102") + channelInfo(3, "192.168.1.103") + channelInfo(4, ""));
    QCOMPARE(w.cell(0, 0), QStringLiteral("1"));
    QCOMPARE(w.cell(0, 1), QStringLiteral("192.168.1.101"));
    QCOMPARE(w.cell(0, 2), QStringLiteral("VXP"));
    QCOMPARE(w.cell(0, 3), QStringLiteral("Gate"));
    QCOMPARE(w.cell(0, 4), QStringLiteral("connection succeed"));
    QCOMPARE(w.cell(3, 1), QString());
    QCOMPARE(w.cell(3, 2), QString());
    // The button in column 5 exists only for a row with a camera, so the row of channel 4 without
    // an address has none.
    QVERIFY(!w.added()->cellWidget(3, 5));
    QWidget* button = w.added()->cellWidget(0, 5);
    QVERIFY(button);
    QCOMPARE(button->size(), QSize(25, 25));
    DeviceEntry* entry = DeviceEntryItem::entryOf(w.added()->item(0, 1));
    QVERIFY(entry);
    QCOMPARE(entry->channelId, 1); // the list's own number
    QCOMPARE(entry->protocol, 0u);
    QCOMPARE(entry->port, 8091);
    QCOMPARE(QByteArray(entry->password), QByteArray("pw"));
    // The address cell stores a bare pointer to the entry under Qt::UserRole. entryOf() must
    // return that same object, because other code may read it through the model.
    QCOMPARE(w.added()->item(0, 1)->data(Qt::UserRole).value<void*>(), static_cast<void*>(entry));

    for (int r = 0; r < 3; ++r)
        w.added()->item(r, 0)->setCheckState(Qt::Checked);
    // Row 1 unchanged with a new login and port, row 2 emptied, row 3
    // another camera.
    w.list(channelInfo(1, "192.168.1.101", "ONVIF", 3, "root", "new", 80, "")
           + channelInfo(2, "", "", 0) + channelInfo(3, "192.168.1.200") + channelInfo(4, ""));
    QVERIFY(w.checked(0));
    QCOMPARE(w.added()->cellWidget(0, 5), button);
    // The entry is updated in place, so a pointer taken before the refresh stays good as long as
    // the row keeps its address. A new object on every refresh would break such a holder each 3 s.
    QCOMPARE(DeviceEntryItem::entryOf(w.added()->item(0, 1)), entry);
    QCOMPARE(entry->protocol, 1u);
    QCOMPARE(entry->port, 80);
    QCOMPARE(QByteArray(entry->username), QByteArray("root"));
    QCOMPARE(QByteArray(entry->password), QByteArray("new"));
    QCOMPARE(QByteArray(entry->ipAddress), QByteArray("192.168.1.101"));
    QCOMPARE(w.cell(0, 4), QStringLiteral("Connection failed: username or password is error"));
    QCOMPARE(w.cell(0, 3), QString());

    QVERIFY(!w.checked(1));
    QCOMPARE(w.cell(1, 1), QString());
    QCOMPARE(w.cell(1, 2), QString());
    // With the address gone the cell no longer has an entry, so a pointer taken before this list
    // must not be used after it.
    QVERIFY(!DeviceEntryItem::entryOf(w.added()->item(1, 1)));
    QVERIFY(!w.added()->cellWidget(1, 5));

    // The mark belonged to the camera that was on channel 3 before. Keeping it would let the next
    // command on checked rows hit a camera the user never chose.
    QVERIFY(!w.checked(2));
    QCOMPARE(w.cell(2, 1), QStringLiteral("192.168.1.200"));
    QVERIFY(w.added()->cellWidget(2, 5));
    // The new camera has an entry of its own, and the window finds it among the added devices.
    QVERIFY(w.window->isDeviceAdded(DeviceEntryItem::entryOf(w.added()->item(2, 1))));
}

// The position in the array is the status number, so status 10 gives "IP conflict". The loop bound
// 15 is the length of the array and must grow with it.
void TestChannelWindow::channelListStatesAndIds_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QString>("text");
    const char* const texts[] = {"not connected", "connecting", "connection succeed",
                                 "Connection failed: username or password is error",
                                 "Connection failure: network limit", "Connection failed: communication error",
                                 "Connection failed: other errors", "Has been disconnected",
                                 "Get configuration failed", "Disconnected from the network", "IP conflict",
                                 "lack of resources", "Bit stream exception", "main stream disconnect",
                                 "sub stream disconnect"};
    for (int s = 0; s < 15; ++s)
        QTest::addRow("%d", s) << QByteArray::number(s) << QString::fromLatin1(texts[s]);
    QTest::newRow("15") << QByteArray("15") << "unknown";
    QTest::newRow("-1") << QByteArray("-1") << "unknown";
    // "2x" must not pass as 2, which it would if the leading digit alone were read.
    QTest::newRow("not a number") << QByteArray("2x") << "unknown";
}

void TestChannelWindow::channelListStatesAndIds()
{
    QFETCH(QByteArray, status);
    QFETCH(QString, text);
    ChannelWindowFixture w;
    w.open();
    QByteArray xml = channelInfo(2, "192.168.1.102", "RTSP");
    // Works only while channelInfo() writes Status="2" by default; if that text were absent,
    // replace() would leave the list unchanged.
    xml.replace("Status=\"2\"", "Status=\"" + status + "\"");
    QCOMPARE(w.list(xml), 0);
    QCOMPARE(w.cell(1, 4), text);
    // The registry learns the channel's protocol by ChannelId.
    QCOMPARE(w.f.channel(2)->accessProtocol, 2);
    QCOMPARE(w.f.channel(1)->accessProtocol, 0);

    // ChannelId 0 and 5 change no row; another login handle nothing at all.
    QCOMPARE(w.list(channelInfo(0, "192.168.1.1") + channelInfo(5, "192.168.1.5")), 0);
    QCOMPARE(w.cell(0, 1), QStringLiteral("<none>"));
    QCOMPARE(w.window->onChannelListReply(ControlFixture::kHandle + 1, channelInfo(1, "1.1.1.1").constData()), -1);
    QCOMPARE(w.window->onChannelListReply(ControlFixture::kHandle, nullptr), -1);
    QCOMPARE(w.cell(0, 1), QStringLiteral("<none>"));
}

// The table wraps its texts: a state of more lines than a row holds makes
// only its own row taller, and the next short state puts it back.
void TestChannelWindow::rowGrowsForAStateOfMoreLines()
{
    ChannelWindowFixture w;
    w.open();
    const int normal = w.added()->verticalHeader()->defaultSectionSize();
    QByteArray xml = channelInfo(2, "192.168.1.102");
    QCOMPARE(w.list(xml.replace("Status=\"2\"", "Status=\"3\"")), 0);
    QCOMPARE(w.cell(1, 4), QStringLiteral("Connection failed: username or password is error"));
    QVERIFY(w.added()->rowHeight(1) > normal);
    QCOMPARE(w.added()->rowHeight(0), normal);
    // The text is built anew because replace() changed it in place: it now holds Status="3", and a
    // second search for Status="2" would find nothing.
    xml = channelInfo(2, "192.168.1.102");
    QCOMPARE(w.list(xml.replace("Status=\"2\"", "Status=\"10\"")), 0);
    QCOMPARE(w.cell(1, 4), QStringLiteral("IP conflict"));
    QCOMPARE(w.added()->rowHeight(1), normal);
}

// A searched camera leaves the table once a channel list shows it on a channel. The exception is a
// camera just deleted, since a list already on its way may still name it.
void TestChannelWindow::channelListTakesCamerasOutOfTheSearchedTable()
{
    ChannelWindowFixture w;
    w.open();
    w.hit(searchHit("192.168.1.20"));
    w.hit(searchHit("192.168.1.21"));
    w.endSearch();
    // A camera added from the table leaves it with the first list.
    w.list(channelInfo(1, "192.168.1.20"));
    QCOMPARE(w.column(0), QStringList{"192.168.1.21"});
    // A camera put back after its deletion survives one list that still
    // shows it on its channel, and leaves with the second.
    w.window->returnToSearchTable("192.168.1.20");
    QCOMPARE(w.column(0), (QStringList{"192.168.1.20", "192.168.1.21"}));
    // The state 2 is the mark that lets the row outlive one list. The next list naming the camera
    // only turns 2 into 0, and the list after that removes the row.
    QCOMPARE(w.window->searchList().first().addState, 2);
    w.window->returnToSearchTable("192.168.1.20"); // shown already: nothing changes
    QCOMPARE(w.model()->rowCount(), 2);
    w.list(channelInfo(1, "192.168.1.20"));
    QCOMPARE(w.column(0), (QStringList{"192.168.1.20", "192.168.1.21"}));
    QCOMPARE(w.window->searchList().first().addState, 0);
    w.list(channelInfo(1, "192.168.1.20"));
    QCOMPARE(w.column(0), QStringList{"192.168.1.21"});

    // While closed, a list still reaches the registry and the searched
    // table, but no row.
    w.window->onbtnCloseclicked();
    w.list(channelInfo(2, "192.168.1.21", "VXP"));
    QCOMPARE(w.model()->rowCount(), 0);
    QCOMPARE(w.f.channel(2)->accessProtocol, 0);
}

// Counts the list requests after the fixture's opening, so those before it are left out: one at 3
// s, three by 9 s, and still three 30 s after closing.
void TestChannelWindow::addedTableRefreshesEvery3sWhileOpen()
{
    ChannelWindowFixture w;
    w.open();
    w.clock.advance(2999);
    QCOMPARE(w.f.recorder.commands().count(3803), 0);
    w.clock.advance(1);
    QCOMPARE(w.f.recorder.commands().count(3803), 1);
    w.clock.advance(6000);
    QCOMPARE(w.f.recorder.commands().count(3803), 3);
    w.window->onbtnCloseclicked();
    w.clock.advance(30000);
    QCOMPARE(w.f.recorder.commands().count(3803), 3);
}

// Tests both directions of the link: the header or the box sets the rows, and one row unchecked by
// the user takes the box's mark away.
void TestChannelWindow::selectAllBoxes()
{
    ChannelWindowFixture w;
    w.open();
    w.list(channelInfo(1, "192.168.1.101") + channelInfo(2, "") + channelInfo(3, "192.168.1.103"));
    QHeaderView* header = w.added()->horizontalHeader();
    emit header->sectionPressed(0);
    QVERIFY(w.box("m_AddWidgetAllChkBox")->isChecked());
    QVERIFY(w.checked(0) && w.checked(1) && w.checked(2));
    // Channel 4 was not in the list, so its row has no item at all. The code that walks over the
    // rows must cope with a null item.
    QVERIFY(!w.added()->item(3, 0));
    // A press on a column other than the first must not toggle anything.
    emit header->sectionPressed(3);
    QVERIFY(w.box("m_AddWidgetAllChkBox")->isChecked());
    w.added()->item(1, 0)->setCheckState(Qt::Unchecked);
    // setCheckState() does not emit itemClicked, so the test emits it as a user's click would.
    emit w.added()->itemClicked(w.added()->item(1, 0));
    QVERIFY(!w.box("m_AddWidgetAllChkBox")->isChecked());
    emit header->sectionPressed(0);
    QVERIFY(w.checked(1)); // row 4 has no cell and counts for nothing
    // The box was checked, so this press clears it together with the three rows.
    emit header->sectionPressed(0);
    QVERIFY(!w.checked(0) && !w.checked(1) && !w.checked(2));

    w.hit(searchHit("192.168.1.7"));
    w.hit(searchHit("192.168.1.8"));
    w.endSearch();
    w.box("m_SearchViewAllChkBox")->click();
    QCOMPARE(w.window->searchModel()->item(1, 0)->checkState(), Qt::Checked);
    w.model()->item(0, 0)->setCheckState(Qt::Unchecked);
    emit w.searched()->clicked(w.model()->index(0, 0));
    QVERIFY(!w.box("m_SearchViewAllChkBox")->isChecked());
    // A click on one cell also selects its row. value(0) gives an invalid index with row -1 when
    // nothing is selected, so the comparison fails cleanly and does not crash.
    QCOMPARE(w.searched()->selectionModel()->selectedRows().value(0).row(), 0);
}

// The channel count is set to 0 before the window opens, as opening builds the rows from it.
// Header presses and list replies must then work on an empty table, and a list naming channel 1
// still returns 0.
void TestChannelWindow::recorderWithoutChannels()
{
    ChannelWindowFixture w;
    w.f.nvr->channelCount = 0;
    w.open();
    QCOMPARE(w.added()->rowCount(), 0);
    emit w.added()->horizontalHeader()->sectionPressed(0);
    QVERIFY(w.box("m_AddWidgetAllChkBox")->isChecked());
    QCOMPARE(w.list(channelInfo(1, "192.168.1.101")), 0);
    QCOMPARE(w.added()->rowCount(), 0);
}

void TestChannelWindow::requestBodies_data()
{
    addChannelRequestRows();
}

// Sends one prepared request, then compares the body byte for byte. The rows come from a shared
// table that is also used against the simulated recorder.
void TestChannelWindow::requestBodies()
{
    QFETCH(int, index);
    QFETCH(int, code);
    QFETCH(QByteArray, body);
    ChannelWindowFixture w;
    w.open();
    LogCapture log;
    // The value 7 is unlike the 0 and -1 the window returns itself, so getting it back shows that
    // the recorder's own result is passed on.
    w.f.recorder.results[code] = 7;
    QCOMPARE(sendChannelRequestCase(index, w.window), 7);
    QCOMPARE(w.bodies(code), QList<QByteArray>{body});
    QCOMPARE(w.f.recorder.sent.last().handle, ControlFixture::kHandle);
    if (code == 3810) {
        // Then the log line without the passwords and the pause; the body's
        // line breaks are escaped, as every control character of a line is.
        QCOMPARE(w.f.recorder.pauses, QList<int>{100});
        QVERIFY(log.contains("NVRChannelBatchModifyIP is xmlbody=<ChannelInfo\\nProtocol=\"VXP\""));
        QVERIFY(!log.contains("123456"));
    }
    // Without a recorder nothing goes out.
    w.window->setDevice(nullptr);
    w.f.recorder.clear();
    QCOMPARE(sendChannelRequestCase(index, w.window), -1);
    QVERIFY(w.f.recorder.sent.isEmpty());
}

void TestChannelWindow::batchNumbersCheckedRowsFromTheStart()
{
    ChannelWindowFixture w;
    w.open();
    w.hit(searchHit("192.168.1.30", "VXP", 8091, "", "admin", "pw", "V1"));
    w.hit(searchHit("192.168.1.31", "ONVIF", 80));
    w.hit(searchHit("192.168.1.32"));
    w.endSearch();
    // A checked row that no record of the list stands behind uses up no
    // number.
    w.model()->item(1, 0)->setText("192.168.1.77");
    for (int r = 0; r < 3; ++r)
        w.model()->item(r, 0)->setCheckState(Qt::Checked);
    QString refusal;
    QCOMPARE(w.window->batchModifyIp("192.168.1.010", "255.255.255.0", "192.168.1.254", &refusal), 0);
    QCOMPARE(refusal, QString());
    const QList<QByteArray> bodies = w.bodies(3810);
    QCOMPARE(bodies.size(), 1);
    QCOMPARE(bodies[0],
             QByteArray("<ChannelInfo\nProtocol=\"VXP\"\nIPAddressOld=\"192.168.1.30\"\n"
                        "IPAddressNew=\"192.168.1.10\"\nUsername=\"admin\"\nPassword=\"pw\"\n"
                        "SN=\"SN-192.168.1.30\"\nMacAddress=\"00:11\"\nNetmask=\"255.255.255.0\"\n"
                        "Gateway=\"192.168.1.254\"\nDNS1=\"8.8.8.8\"\nDNS2=\"\"\nCtrlPort=\"8091\"\n/>\n"
                        "<ChannelInfo\nProtocol=\"VXP\"\nIPAddressOld=\"192.168.1.32\"\n"
                        "IPAddressNew=\"192.168.1.11\"\nUsername=\"admin\"\nPassword=\"123456\"\n"
                        "SN=\"SN-192.168.1.32\"\nMacAddress=\"00:11\"\nNetmask=\"255.255.255.0\"\n"
                        "Gateway=\"192.168.1.254\"\nDNS1=\"8.8.8.8\"\nDNS2=\"\"\nCtrlPort=\"8091\"\n/>\n"));
    // The window's data change only with the reply.
    QCOMPARE(QByteArray(w.window->searchList()[0].ipAddress), QByteArray("192.168.1.30"));
    // An empty text sends nothing.
    w.f.recorder.clear();
    QCOMPARE(w.window->batchModifyIp("192.168.1.10", "", "192.168.1.1"), -1);
    QVERIFY(w.f.recorder.sent.isEmpty());
}

void TestChannelWindow::batchRefusesUnusableAddresses_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("netmask");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("past .254") << "192.168.1.254" << "255.255.255.0"
                               << "Not enough IP addresses after the start address";
    QTest::newRow("second address on a channel") << "192.168.1.100" << "255.255.255.0"
                                                 << "The IP address 192.168.1.101 is occupied";
    QTest::newRow("second address a searched camera's") << "192.168.1.39" << "255.255.255.0"
                                                        << "The IP address 192.168.1.40 is occupied";
    // The mask leaves 6 bits for the host, so .62 is the last usable address of the block and .63
    // has all host bits set.
    QTest::newRow("host part all ones") << "192.168.1.62" << "255.255.255.192"
                                        << "IP address 192.168.1.63 is invalid";
    QTest::newRow("not an address") << "192.168.1.x" << "255.255.255.0" << "IP address 192.168.1.0 is invalid";
}

void TestChannelWindow::batchRefusesUnusableAddresses()
{
    QFETCH(QString, start);
    QFETCH(QString, netmask);
    QFETCH(QString, refusal);
    ChannelWindowFixture w;
    w.open();
    w.list(channelInfo(1, "192.168.1.101"));
    w.hit(searchHit("192.168.1.40"));
    w.hit(searchHit("192.168.1.41"));
    w.endSearch();
    // Checks both searched rows at once. Without checked rows there would be no second address to
    // refuse.
    w.box("m_SearchViewAllChkBox")->click();
    QString why;
    QCOMPARE(w.window->batchModifyIp(start, netmask, "192.168.1.1", &why), -1);
    QCOMPARE(why, refusal);
    QVERIFY(w.bodies(3810).isEmpty());
}

// The results are 0 for a free address, -1 for one in use and -2 for text that is no address.
// Leading zeros are dropped before comparing, so 192.168.1.0101 meets the channel's 192.168.1.101.
void TestChannelWindow::checkIpOccupied_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("free, normalised") << QByteArray("192.168.1.011") << 0 << QByteArray("192.168.1.11");
    QTest::newRow("on a channel") << QByteArray("192.168.1.101") << -1 << QByteArray();
    QTest::newRow("on a channel, with zeros") << QByteArray("192.168.1.0101") << -1 << QByteArray();
    QTest::newRow("a searched camera") << QByteArray("192.168.1.40") << -1 << QByteArray();
    QTest::newRow("only a name's text") << QByteArray("192.168.1.50") << 0 << QByteArray("192.168.1.50");
    QTest::newRow("no number") << QByteArray("Gate") << -2 << QByteArray();
    QTest::newRow("only a version's text") << QByteArray("192.168.1.77") << 0 << QByteArray("192.168.1.77");
    QTest::newRow("above 255") << QByteArray("192.168.1.256") << -2 << QByteArray();
}

void TestChannelWindow::checkIpOccupied()
{
    QFETCH(QByteArray, address);
    QFETCH(int, result);
    QFETCH(QByteArray, out);
    ChannelWindowFixture w;
    w.open();
    // The channel's name and, in the hit below, the version contain texts that look like
    // addresses. They must not count as occupied, so a plain text search through the lists would
    // not do.
    w.list(channelInfo(1, "192.168.1.101", "ONVIF", 2, "a", "b", 80, "3139322e3136382e312e3530"));
    w.hit(searchHit("192.168.1.40", "VXP", 8091, "", "a", "b", "192.168.1.77"));
    w.endSearch();
    // Sixteen bytes hold the longest dotted address of 15 characters with its terminator. The
    // starting text shows whether the field was written, which may happen only for result 0.
    char normalised[16] = "untouched";
    QCOMPARE(w.window->checkIpOccupied(normalised, sizeof(normalised), address.constData()), result);
    QCOMPARE(QByteArray(normalised), result == 0 ? out : QByteArray("untouched"));
    QCOMPARE(w.window->checkIpOccupied(nullptr, 16, address.constData()), -1);
    QCOMPARE(w.window->checkIpOccupied(normalised, sizeof(normalised), nullptr), -1);
    // The out field is never overrun.
    char small[6];
    QCOMPARE(w.window->checkIpOccupied(small, sizeof(small), "192.168.1.12"), 0);
    QCOMPARE(QByteArray(small), QByteArray("192.1"));
}

// Replies to address changes are what moves a camera in the list and the table; sending a request
// changes nothing. A single reply needs the right handle and a REQUEST_PARAM element, while the
// batch reply is read more loosely.
void TestChannelWindow::addressChangeReplies()
{
    ChannelWindowFixture w;
    w.open();
    w.hit(searchHit("192.168.1.30", "VXP", 8091, "", "u", "p"));
    w.hit(searchHit("192.168.1.31", "ONVIF", 80, "", "u2", "p2"));
    w.hit(searchHit("192.168.1.9"));
    w.endSearch();
    auto change = [](const QByteArray& is, const QByteArray& from, const QByteArray& to) {
        return "<REQUEST_PARAM\r\nIsChangIP=\"" + is + "\"\r\nIPAddressOld=\"" + from
            + "\"\r\nIPAddressNew=\"" + to + "\"\r\nNetmask=\"255.255.0.0\"\r\nGateway=\"192.168.0.1\"\r\n/>";
    };
    const int h = ControlFixture::kHandle;
    QCOMPARE(w.window->onModifyIPReply(h, ""), -1);
    QCOMPARE(w.window->onModifyIPReply(h, "<a"), -1);
    QCOMPARE(w.window->onModifyIPReply(h, nullptr), -1);
    QCOMPARE(w.window->onModifyIPReply(h + 1, change("1", "192.168.1.30", "192.168.1.60").constData()), -1);
    QCOMPARE(w.window->onModifyIPReply(h, "<ChannelInfo IsChangIP=\"1\"/>"), -1);
    // IsChangIP 0 means that the recorder did not make the change. The reply itself is valid and
    // returns 0, but the address stays.
    QCOMPARE(w.window->onModifyIPReply(h, change("0", "192.168.1.30", "192.168.1.60").constData()), 0);
    // A new address that is no dotted address (here one of 31 characters)
    // changes nothing.
    QCOMPARE(w.window->onModifyIPReply(h, change("1", "192.168.1.30", QByteArray("9").repeated(31)).constData()), 0);
    QCOMPARE(w.column(0), (QStringList{"192.168.1.9", "192.168.1.30", "192.168.1.31"}));

    QCOMPARE(w.window->onModifyIPReply(h, change("1", "192.168.1.30", "192.168.1.5").constData()), 0);
    // The row changes where it stands: .5 stays behind .9 until the user sorts again. The hits'
    // order in the record list is kept as well, so index 0 is still the first camera.
    QCOMPARE(w.column(0), (QStringList{"192.168.1.9", "192.168.1.5", "192.168.1.31"}));
    const ChannelRecord& r = w.window->searchList()[0];
    QCOMPARE(QByteArray(r.ipAddress), QByteArray("192.168.1.5"));
    QCOMPARE(QByteArray(r.netmask), QByteArray("255.255.0.0"));
    QCOMPARE(QByteArray(r.gateway), QByteArray("192.168.0.1"));
    QCOMPARE(QByteArray(r.username), QByteArray("u")); // from the record
    QCOMPARE(QByteArray(r.serialNumber), QByteArray("SN-192.168.1.30"));
    // The row sorts under its new address.
    emit w.searched()->horizontalHeader()->sectionClicked(0);
    // The first click turns to descending and the second back to ascending, so two are needed to
    // see the new order.
    emit w.searched()->horizontalHeader()->sectionClicked(0);
    QCOMPARE(w.column(0), (QStringList{"192.168.1.5", "192.168.1.9", "192.168.1.31"}));

    // The batch: both elements in document order; the login handle is not
    // looked at.
    const QByteArray batch = change("1", "192.168.1.31", "192.168.1.6") + "\r\n<Other/>\r\n"
        + change("1", "192.168.1.6", "192.168.1.7") + "\r\n" + change("1", "192.168.1.9", "192.168.1.8");
    QCOMPARE(w.window->onBatchModifyIPReply(h + 5, batch.constData()), 0);
    QCOMPARE(w.column(0), (QStringList{"192.168.1.5", "192.168.1.8", "192.168.1.7"}));
    // Text that does not parse returns 0 here, while the single reply answers it with -1.
    QCOMPARE(w.window->onBatchModifyIPReply(h, "<REQUEST_PARAM"), 0);
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestChannelWindow)
#include "tst_channelwindow.moc"
