/*
 * Works the control's tool bar after a login: a click on a tab switches the page, opens a
 * management window, shows the version box or logs out. ControlFixture supplies the control with
 * its device layer, and loginSucceeds() brings it to the logged-in state from which the click
 * tests start. Clicks go through click(), and the results are read from the current tab number,
 * the tab colours and the visibility of pages and windows. While channel management is open the
 * video grid reports a dialog and the tabs do not react.
 */
#include "tests/support/ControlFixture.h"

#include "app/LoginParentWidget.h"
#include "app/ToolPage.h"
#include "channels/MainChannelManageWidget.h"
#include "common/CSystemConfig.h"
#include "common/QCoravelMessageBox.h"
#include "common/UiHelpers.h"
#include "config/CNVRConfig.h"
#include "liveview/MainView.h"
#include "liveview/MainviewVideoWidget.h"
#include "playback/CRecordPlayBack.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

// Tab numbers: 0 main view, 1 playback, 2 channel management, 3 recorder settings, 4 local
// settings, 5 account, 6 About, 7 logout. Tabs 0, 1 and 4 have a page in the control; 2 and 3 open
// a window of their own.
class TestControlPages : public QObject {
    Q_OBJECT
private slots:
    void tabsAndPagesAfterLogin();
    void accountTabShowsOtherUsers();
    void widerControlMovesTheRightTabs();
    void tabClicksSwitchPages_data();
    void tabClicksSwitchPages();
    void aboutLeavesPageAndTab();
    void playbackAfterConfigHidesConfig();
    void channelManagementOpensAndClosesBack();
    void nvrConfigOpensAndClosesBack();
    void logoutReturnsToANewLogin();
    void localSettingsDefaults();

private:
    // The point (20, 15) lies inside both tab sizes, 145 x 40 on the left and 84 x 30 on the
    // right. deliver() comes before the caller's checks, which do not wait.
    static void click(ControlFixture& f, int tab)
    {
        QTest::mouseClick(f.control->toolPage(tab), Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
        deliver(f.control);
    }
    // Read from the palette, not from painted pixels. The selected tab has a solid green, an
    // unselected one alpha 0.
    static QColor tabColour(ControlFixture& f, int tab)
    {
        return f.control->toolPage(tab)->palette().brush(QPalette::Window).color();
    }
};

void TestControlPages::tabsAndPagesAfterLogin()
{
    ControlFixture f;
    f.loginSucceeds();
    // The loop below indexes this array by tab, so it needs as many entries as kTabCount.
    const char* captions[] = {"Main View", "Playback", "Video Manage", "Sys.Setting",
                              "Config", "admin", "About", "Logout"};
    // The five left tabs stand edge to edge: tab 4 starts at 217 + 580 = 797 and ends at 942.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(f.control->toolPage(i)->geometry(), QRect(217 + 145 * i, 0, 145, 40));
    for (int i = 0; i < Coravel::kTabCount; ++i) {
        QCOMPARE(f.control->toolPage(i)->text(), QString::fromLatin1(captions[i]));
        QVERIFY(f.control->toolPage(i)->autoFillBackground());
    }
    QCOMPARE(f.control->currentTab(), 0);
    QCOMPARE(tabColour(f, 0), QColor(30, 168, 57));
    QCOMPARE(tabColour(f, 1).alpha(), 0);
    // One pixel is left free at each side and 42 above, so a control of 1200 x 700 gives 1198 x
    // 658. The hidden pages have this geometry too.
    const QRect page(1, 42, 1198, 658);
    QCOMPARE(f.control->mainView()->geometry(), page);
    QCOMPARE(f.control->playbackTab()->geometry(), page);
    QCOMPARE(f.control->localSettingsTab()->geometry(), page);
    QVERIFY(f.control->mainView()->isVisible());
    QVERIFY(!f.control->playbackTab()->isVisible());
    QVERIFY(!f.control->localSettingsTab()->isVisible());
}

void TestControlPages::accountTabShowsOtherUsers()
{
    // The caption comes from LoginCoravel, which the fixture does not run.
    Coravel control;
    control.InitCoravel(QStringLiteral("http://192.168.1.88/"));
    // InitCoravel sets the language back to Chinese, so English has to be chosen after it.
    control.setLanguage(1);
    control.LoginCoravel(QStringLiteral("operator"), QStringLiteral("pw"));
    // The tabs exist as soon as LoginCoravel returns, before a recorder has answered.
    QVERIFY(control.toolPage(5));
    QCOMPARE(control.toolPage(5)->text(), QStringLiteral("operator"));
}

void TestControlPages::widerControlMovesTheRightTabs()
{
    ControlFixture f;
    f.loginSucceeds();
    for (int width : {1200, 1600}) {
        f.control->resize(width, 700);
        // The right tabs are placed from the right edge, 10 pixels in and side by side: at a width
        // of 1600 they start at 1506, 1422 and 1338.
        QCOMPARE(f.control->toolPage(7)->geometry(), QRect(width - 94, 5, 84, 30));
        QCOMPARE(f.control->toolPage(6)->geometry(), QRect(width - 178, 5, 84, 30));
        QCOMPARE(f.control->toolPage(5)->geometry(), QRect(width - 262, 5, 84, 30));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(f.control->toolPage(i)->x(), 217 + 145 * i);
        QCOMPARE(f.control->mainView()->geometry(), QRect(1, 42, width - 2, 658));
    }
}

void TestControlPages::tabClicksSwitchPages_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("shownPage"); // -1: the live page stays
    QTest::newRow("playback") << 1 << 1;
    QTest::newRow("config") << 4 << 4;
    QTest::newRow("account does nothing") << 5 << -1;
}

void TestControlPages::tabClicksSwitchPages()
{
    QFETCH(int, tab);
    QFETCH(int, shownPage);
    ControlFixture f;
    f.loginSucceeds();
    click(f, tab);
    // Indexed by tab number. Tabs 2 and 3 have no page, and the loop's list {0, 1, 4} steps over
    // their null entries.
    QWidget* pages[] = {f.control->mainView(), f.control->playbackTab(), nullptr, nullptr,
                        f.control->localSettingsTab()};
    // -1 becomes 0: after a click on the account tab the main view, its colour and current tab 0
    // must be as before.
    const int shown = shownPage < 0 ? 0 : shownPage;
    for (int i : {0, 1, 4})
        QCOMPARE(pages[i]->isVisible(), i == shown);
    QCOMPARE(f.control->currentTab(), shownPage < 0 ? 0 : tab);
    QCOMPARE(tabColour(f, shown), QColor(30, 168, 57));
    // Going back to the live page must clear the colour of the tab clicked before. The account tab
    // had none to lose.
    click(f, 0);
    QVERIFY(f.control->mainView()->isVisible());
    QCOMPARE(tabColour(f, tab).alpha(), 0);
}

void TestControlPages::aboutLeavesPageAndTab()
{
    ControlFixture f;
    f.loginSucceeds();
    // Starting from playback tells a page that stays from a fall back to the main view, which a
    // login shows first.
    click(f, 1);
    click(f, 6);
    // The click has returned with the box still open: a box that waited for its answer would hold
    // the test here.
    QCoravelMessageBox* box = f.control->messageBox();
    QVERIFY(box->isVisible());
    QCOMPARE(box->windowTitle(), QStringLiteral("Control version"));
    QCOMPARE(box->findChild<QLabel*>("m_labelText")->text(), QStringLiteral("Software Version:3.0.1.1"));
    QVERIFY(f.control->playbackTab()->isVisible());
    QCOMPARE(tabColour(f, 1), QColor(30, 168, 57));
    QCOMPARE(tabColour(f, 6).alpha(), 0);
}

void TestControlPages::playbackAfterConfigHidesConfig()
{
    ControlFixture f;
    f.loginSucceeds();
    // Straight from one page to the other, without the main view in between as in
    // tabClicksSwitchPages.
    click(f, 4);
    QVERIFY(f.control->localSettingsTab()->isVisible());
    click(f, 1);
    QVERIFY(!f.control->localSettingsTab()->isVisible());
    QVERIFY(f.control->playbackTab()->isVisible());
}

void TestControlPages::channelManagementOpensAndClosesBack()
{
    ControlFixture f;
    f.loginSucceeds();
    click(f, 2);
    MainviewVideoWidget* grid = f.control->mainView()->videoWidget();
    MainChannelManageWidget* window = grid->channelManageWidget();
    QVERIFY(window->isVisible());
    QCOMPARE(window->device(), f.nvr);
    QCOMPARE(window->size(), QSize(900, 671));
    const QSize screen = screenSizeForCentring();
    // Centred on the screen, not on the control: 1920 x 1080 would give (510, 204), since 409 / 2
    // is rounded down.
    QCOMPARE(window->pos(), QPoint((screen.width() - 900) / 2, (screen.height() - 671) / 2));
    // The channel list, the pause, then the start of the LAN search.
    QCOMPARE(f.recorder.requests, (QList<QPair<int, int>>{qMakePair(ControlFixture::kHandle, 3803),
                                                          qMakePair(ControlFixture::kHandle, 3801)}));
    // Requests and pauses are kept in two lists, and both comparisons are exact, so one request or
    // pause too many fails as well.
    QCOMPARE(f.recorder.pauses, QList<int>{100});
    QVERIFY(grid->isDialogShown());
    QCOMPARE(f.control->currentTab(), 2);
    QCOMPARE(tabColour(f, 2), QColor(30, 168, 57));

    // While it is open every tab click is ignored.
    click(f, 4);
    QCOMPARE(f.control->currentTab(), 2);
    QVERIFY(!f.control->localSettingsTab()->isVisible());

    // Closing hides the window without deleting it, so the pointer can still be used. It must also
    // take back the grid's dialog mark, or the tabs would stay dead; the last click checks that.
    window->findChild<QPushButton*>("m_btnClose")->click();
    QVERIFY(!window->isVisible());
    QVERIFY(!grid->isDialogShown());
    QCOMPARE(tabColour(f, 2).alpha(), 0);
    click(f, 4);
    QVERIFY(f.control->localSettingsTab()->isVisible());
}

void TestControlPages::nvrConfigOpensAndClosesBack()
{
    ControlFixture f;
    f.loginSucceeds();
    click(f, 3);
    MainviewVideoWidget* grid = f.control->mainView()->videoWidget();
    CNVRConfig* window = grid->nvrConfig();
    QVERIFY(window->isVisible());
    QCOMPARE(window->size(), QSize(950, 600));
    QCOMPARE(window->device(), f.nvr);
    QCOMPARE(window->currentId(), 0);
    QVERIFY(grid->isDialogShown());
    QVERIFY(f.control->mainView()->isVisible()); // the page stays
    // Escape closes it the same way as its button.
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QVERIFY(!grid->isDialogShown());
    QCOMPARE(tabColour(f, 3).alpha(), 0);
}

void TestControlPages::logoutReturnsToANewLogin()
{
    ControlFixture f;
    f.loginSucceeds();
    click(f, 7);
    // Logout takes down the tabs, the clicked one included, and the device layer, so pointers
    // taken before the click must not be used after it.
    QVERIFY(f.control->loginScreen());
    QVERIFY(f.control->loginScreen()->isVisible());
    QVERIFY(!f.control->isLoggedIn());
    QVERIFY(!f.control->toolPage(0));
    QVERIFY(!DeviceManager::instance());
    // The new form follows the control's language (English here).
    QCOMPARE(f.control->loginScreen()->findChild<QPushButton*>("m_LoginBtn")->text(),
             QStringLiteral("Login"));
}

void TestControlPages::localSettingsDefaults()
{
    ControlFixture f;
    SYSCNF_LOCAL_CONFIG_INFO info;
    // The 0x55 fill shows up a field that getLocalConfig() leaves unwritten: a path would not
    // match the folder, a number would not be 10 or 0.
    std::memset(&info, 0x55, sizeof(info));
    // No login comes before this: the local settings do not depend on one.
    f.control->getLocalConfig(&info);
    const QByteArray folder = AppSettings::defaultLocalFolder().toUtf8();
    // QByteArray reads up to the first zero byte, so the paths have to be terminated inside their
    // arrays.
    QCOMPARE(QByteArray(info.manualRecordPath), folder);
    QCOMPARE(QByteArray(info.screenshotPath), folder);
    QCOMPARE(QByteArray(info.recordBackupPath), folder);
    QCOMPARE(info.patrolInterval, 10);
    QCOMPARE(info.pictureType, 0);
}

QTEST_MAIN(TestControlPages)
#include "tst_controlpages.moc"
