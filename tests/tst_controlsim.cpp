// The control against the simulated recorder: real logins, statuses and
// replies through the device layer.
#include "app/Coravel.h"
#include "app/LoginParentWidget.h"
#include "app/LoginWidget.h"
#include "app/StandaloneStart.h"
#include "app/StandaloneWindow.h"
#include "app/ToolPage.h"
#include "common/AppSettings.h"
#include "config/PasswordWarningDlg.h"
#include "device/DeviceManager.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRegistry.h"
#include "liveview/MainView.h"
#include "liveview/MainviewVideoWidget.h"
#include "tests/support/ControlTestSupport.h"
#include "tests/support/SimProfileFile.h"
#include "tests/support/SimTestSupport.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {

// Upper limit in milliseconds for the waits on the recorder; a wait ends as soon as its condition
// holds. It has to stay above the 5000 ms login delay used in
// secondClickWhileConnectingKeepsTheLogin.
constexpr int kWait = 10000;

// Looked up at the time of the call, so the expected text follows the language that is set at that
// moment.
QString loginText(const char* source)
{
    return QCoreApplication::translate("LoginWidget", source);
}

// What the user would see wrong in the tool bar: a tab hidden or not wholly
// inside the window, two tabs over each other.
QString toolBarFaults(const Coravel* control)
{
    QStringList out;
    for (int i = 0; i < Coravel::kTabCount; ++i) {
        const ToolPage* tab = control->toolPage(i);
        if (!tab->isVisible())
            out << QStringLiteral("tab %1 hidden").arg(i);
        if (!control->rect().contains(tab->geometry()))
            out << QStringLiteral("tab %1 outside").arg(i);
        // Starting at i + 1 compares a pair once and no tab with itself.
        for (int j = i + 1; j < Coravel::kTabCount; ++j) {
            if (tab->geometry().intersects(control->toolPage(j)->geometry()))
                out << QStringLiteral("tabs %1 and %2 overlap").arg(i).arg(j);
        }
    }
    return out.join(QStringLiteral(", "));
}

} // namespace

// init() and cleanup() run around each test function and each data row, so a case starts with a
// new control and its own profile file. The waits run the event loop, through which the simulated
// recorder's answers arrive.
class TestControlSim : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void logsInAtOnceWithAnAddress();
    void wrongPasswordThenTheRightOne();
    void unknownAddressFailsToConnect();
    void secondClickBeforeAnyStatusDoesNothing();
    void secondClickWhileConnectingKeepsTheLogin();
    void refusedLoginCanBeTriedAgain();
    void smallRecorderSetsTheSplit();
    void logoutLeadsToAWorkingLogin();
    void standaloneWindowMakesRoomForTheToolBar_data();
    void standaloneWindowMakesRoomForTheToolBar();

private:
    // Called before InitCoravel, so that the recorder's behaviour is settled before a login
    // starts. A failed QVERIFY inside returns from this helper, not from the test that called it.
    void useProfile(const QByteArray& json);
    void loginOnForm(const QString& user, const QString& password);
    // Valid as long as the login screen exists; after a successful login loginScreen() is null.
    QLabel* info() const
    {
        return m_control->loginScreen()->findChild<QLabel*>("m_lblTextInfo");
    }

    // Owned by the test: made in init(), deleted in cleanup().
    Coravel* m_control = nullptr;
    std::unique_ptr<SimProfileFile> m_profile;
};

// The profile file comes before the control. If it could not be made, the failed check here keeps
// the test function from running.
void TestControlSim::init()
{
    m_profile = std::make_unique<SimProfileFile>(QByteArray());
    QVERIFY(m_profile->ok());
    m_control = new Coravel;
}

void TestControlSim::cleanup()
{
    // The control goes first, while the profile file still exists. This also runs after a failed
    // test, so an early return there leaves no control behind for the next one.
    delete m_control;
    m_control = nullptr;
    m_profile.reset();
}

void TestControlSim::useProfile(const QByteArray& json)
{
    QVERIFY(m_profile->write(json));
}

void TestControlSim::loginOnForm(const QString& user, const QString& password)
{
    // The form is looked up anew on each call, because a logout replaces the login screen and an
    // old pointer would dangle. The click then takes the same way into the control as a user's.
    LoginWidget* form = m_control->loginScreen()->loginForm();
    form->findChild<QLineEdit*>("m_UserNamelineEdit")->setText(user);
    form->findChild<QLineEdit*>("m_PasswordlineEdit")->setText(password);
    form->findChild<QPushButton*>("m_LoginBtn")->click();
}

// Logged in at once with the default recorder's address, at the size a
// host gives the control.
void TestControlSim::logsInAtOnceWithAnAddress()
{
    // Set up before the login, so that its first requests are recorded.
    RequestRecorder requests(true);
    m_control->InitCoravel(QStringLiteral("http://") + AppSettings::defaultRecorderIp());
    m_control->LoginCoravel(AppSettings::defaultUser(), AppSettings::defaultPassword());
    // The size is given while the login is still under way, and the login's end must not change
    // it.
    m_control->resize(800, 600);
    m_control->show();
    QTRY_VERIFY_WITH_TIMEOUT(m_control->isLoggedIn(), kWait);
    QCOMPARE(m_control->size(), QSize(800, 600));
    QVERIFY(!m_control->loginScreen());
    for (int i = 0; i < Coravel::kTabCount; ++i)
        QVERIFY(m_control->toolPage(i)->isVisible());
    QCOMPARE(m_control->toolPage(7)->geometry(), QRect(800 - 94, 5, 84, 30));
    QCOMPARE(m_control->currentTab(), 0);
    QVERIFY(m_control->mainView()->isVisible());
    // 800 - 2 wide and 600 - 42 high, by the same margins as at other sizes.
    QCOMPARE(m_control->mainView()->geometry(), QRect(1, 42, 798, 558));
    QVERIFY(m_control->passwordWarning()->isVisible());
    // Checked first, so that too few requests fail here and not as a puzzling list difference.
    // Further ones may follow the three that are compared.
    QVERIFY(requests.commands().size() >= 3);
    QCOMPARE(requests.commands().mid(0, 3), (QList<int>{2510, 3803, 2005}));

    // The recorder reports its channels and their states.
    const QString host = AppSettings::defaultRecorderIp();
    // Channel records are named by the host, an underscore and the number. Waiting for the last
    // one, 16, comes before the counts and the missing 17 are checked.
    QTRY_VERIFY_WITH_TIMEOUT(findRecord(host + QStringLiteral("_16")), kWait);
    DeviceRecord* nvr = findRecord(host);
    QCOMPARE(int(nvr->channelCount), 16);
    QCOMPARE(int(nvr->onlineState), 1);
    QVERIFY(!findRecord(host + QStringLiteral("_17")));
    // Channels 15 and 16 of the built-in recorder hold no camera.
    QTRY_COMPARE_WITH_TIMEOUT(int(findRecord(host + QStringLiteral("_14"))->onlineState), 1, kWait);
    // A state of 0 proves little before the states have arrived, so the wait for channel 14 to
    // become 1 has to come before these two checks.
    QCOMPARE(int(findRecord(host + QStringLiteral("_15"))->onlineState), 0);
    QCOMPARE(int(findRecord(host + QStringLiteral("_16"))->onlineState), 0);
    // Its LAN settings (reply 2005) reach the record.
    QTRY_VERIFY_WITH_TIMEOUT(nvr->netmask[0] != 0, kWait);
    // The account list (reply 2510) gives the warning its "admin" account.
    QTRY_COMPARE_WITH_TIMEOUT(QByteArray(m_control->passwordWarning()->adminRecord().username),
                              QByteArray("admin"), kWait);
    // Needs no wait of its own: the name has just been seen in the same record.
    QCOMPARE(QByteArray(m_control->passwordWarning()->adminRecord().password),
             AppSettings::defaultPassword().toUtf8());
}

void TestControlSim::wrongPasswordThenTheRightOne()
{
    const QString host = AppSettings::defaultRecorderIp();
    m_control->InitCoravel(QStringLiteral("http://") + host + QStringLiteral("/"));
    m_control->show();
    loginOnForm(QStringLiteral("admin"), QStringLiteral("wrong1"));
    QTRY_COMPARE_WITH_TIMEOUT(info()->text(), loginText("Username or password is error"), kWait);
    // A refused login must leave no device record behind. The same form then logs in without
    // another InitCoravel.
    QVERIFY(!findRecord(host));
    QVERIFY(!m_control->isLoggedIn());
    loginOnForm(QStringLiteral("admin"), AppSettings::defaultPassword());
    QTRY_VERIFY_WITH_TIMEOUT(m_control->isLoggedIn(), kWait);
    QVERIFY(findRecord(host));
}

void TestControlSim::unknownAddressFailsToConnect()
{
    // The simulated recorder answers one address; nothing leaves the process.
    m_control->InitCoravel(QStringLiteral("http://10.20.30.40/"));
    m_control->show();
    loginOnForm(QStringLiteral("admin"), AppSettings::defaultPassword());
    QTRY_COMPARE_WITH_TIMEOUT(info()->text(), loginText("Connect failed"), kWait);
    // The failure has to end the form's mark, or later clicks would be ignored.
    QVERIFY(!m_control->loginScreen()->loginForm()->isLoginUnderWay());
    QVERIFY(!findRecord(QStringLiteral("10.20.30.40")));
    QVERIFY(!m_control->isLoggedIn());
}

void TestControlSim::secondClickBeforeAnyStatusDoesNothing()
{
    LogCapture log;
    m_control->InitCoravel(QStringLiteral("http://") + AppSettings::defaultRecorderIp() + "/");
    m_control->show();
    loginOnForm(QStringLiteral("admin"), AppSettings::defaultPassword());
    // No event loop runs between the two clicks, so no status can have come in yet and the form
    // still counts its login as under way.
    m_control->loginScreen()->loginForm()->findChild<QPushButton*>("m_LoginBtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_control->isLoggedIn(), kWait);
    // Counts the log lines of started logins: a second line would mean that the second click got
    // through to the control.
    int logins = 0;
    for (const QString& line : LogCapture::lines())
        logins += line.contains(QLatin1String("LoginCoravel user=admin")) ? 1 : 0;
    QCOMPARE(logins, 1);
    // The log names the user but must not hold the password.
    QVERIFY(!log.contains(AppSettings::defaultPassword()));
}

// Status 1 ends the form's mark, so a second click reaches the control while
// the first login still runs: it must not end that login.
void TestControlSim::secondClickWhileConnectingKeepsTheLogin()
{
    // The login's answer comes long after status 1, so that a loaded machine
    // cannot log in before the second click.
    useProfile(R"({"delays": {"status": 10, "login": 5000}})");
    m_control->InitCoravel(QStringLiteral("http://") + AppSettings::defaultRecorderIp() + "/");
    m_control->show();
    loginOnForm(QStringLiteral("admin"), AppSettings::defaultPassword());
    // The form's mark ends with status 1, about 10 ms in, while the answer to the login is held
    // back for 5000 ms. The second click has to fall between the two.
    QTRY_VERIFY_WITH_TIMEOUT(!m_control->loginScreen()->loginForm()->isLoginUnderWay(), kWait);
    QCOMPARE(info()->text(), loginText("connecting..."));
    // Makes sure that the login is still open; if it were over, the click below would prove
    // nothing and the login screen would be gone.
    QVERIFY(!m_control->isLoggedIn());
    m_control->loginScreen()->loginForm()->findChild<QPushButton*>("m_LoginBtn")->click();
    QCOMPARE(info()->text(), loginText("connecting..."));
    // The record is still there, so the click did not take the running login down.
    QVERIFY(findRecord(AppSettings::defaultRecorderIp()));
    QTRY_VERIFY_WITH_TIMEOUT(m_control->isLoggedIn(), kWait);
}

void TestControlSim::refusedLoginCanBeTriedAgain()
{
    // The window is not shown in this test: texts and marks can be read from a hidden form.
    useProfile(R"({"faults": {"refuseLogin": true}})");
    m_control->InitCoravel(QStringLiteral("http://") + AppSettings::defaultRecorderIp() + "/");
    loginOnForm(QStringLiteral("admin"), AppSettings::defaultPassword());
    // Refused at once: no status ever comes, the form says so itself.
    QCOMPARE(info()->text(), loginText("Connect failed"));
    LoginWidget* form = m_control->loginScreen()->loginForm();
    QVERIFY(!form->isLoginUnderWay());
    QVERIFY(!findRecord(AppSettings::defaultRecorderIp()));
    // Cleared so that the message after the second attempt must be a new one.
    info()->clear();
    loginOnForm(QStringLiteral("admin"), AppSettings::defaultPassword());
    QCOMPARE(info()->text(), loginText("Connect failed"));
}

void TestControlSim::smallRecorderSetsTheSplit()
{
    useProfile(R"({"channels": 4, "online": [1, 2, 4]})");
    const QString host = AppSettings::defaultRecorderIp();
    m_control->InitCoravel(QStringLiteral("http://") + host + QStringLiteral("/"));
    m_control->LoginCoravel(QStringLiteral("admin"), AppSettings::defaultPassword());
    // Channel 4 is the last of this recorder. Once its record exists, the split must already fit
    // the four channels, so it is compared without a wait.
    QTRY_VERIFY_WITH_TIMEOUT(findRecord(host + QStringLiteral("_4")), kWait);
    QCOMPARE(m_control->mainView()->videoWidget()->getSplitCount(), 4);
    // The character at position n - 1 belongs to channel n: with 1, 2 and 4 online the text is
    // 1101, and channel 3 has the 0. The channels' own records must agree, which the list below
    // checks.
    QTRY_COMPARE_WITH_TIMEOUT(QByteArray(findRecord(host)->channelStates), QByteArray("1101"), kWait);
    QList<int> states;
    for (int n = 1; n <= 4; ++n)
        states.append(findRecord(host + QStringLiteral("_%1").arg(n))->onlineState);
    QCOMPARE(states, (QList<int>{1, 1, 0, 1}));
}

void TestControlSim::logoutLeadsToAWorkingLogin()
{
    m_control->InitCoravel(QStringLiteral("http://") + AppSettings::defaultRecorderIp() + "/");
    m_control->resize(1024, 700);
    m_control->show();
    m_control->LoginCoravel(QStringLiteral("admin"), AppSettings::defaultPassword());
    QTRY_VERIFY_WITH_TIMEOUT(m_control->isLoggedIn(), kWait);
    QTest::mouseClick(m_control->toolPage(7), Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    // The mouse click goes straight to the tab here, so the way back to the login screen is waited
    // for.
    QTRY_VERIFY_WITH_TIMEOUT(m_control->loginScreen(), kWait);
    QVERIFY(!m_control->isLoggedIn());
    QVERIFY(!DeviceManager::instance());
    // No InitCoravel comes in between: the control has to keep its host across the logout and set
    // up a new device layer for this login.
    loginOnForm(QStringLiteral("admin"), AppSettings::defaultPassword());
    QTRY_VERIFY_WITH_TIMEOUT(m_control->isLoggedIn(), kWait);
    QVERIFY(m_control->mainView()->isVisible());
    // Not a window of its own: the size stays the one it was given.
    QCOMPARE(m_control->size(), QSize(1024, 700));
}

void TestControlSim::standaloneWindowMakesRoomForTheToolBar_data()
{
    QTest::addColumn<bool>("withAddress");
    QTest::newRow("an address") << true;
    QTest::newRow("the form") << false;
}

// Started by hand, logged in with an address on the command line or from
// the form: the window is large enough for every tab of the tool bar; the
// login screen gets the form's size back, and the next login grows it again.
void TestControlSim::standaloneWindowMakesRoomForTheToolBar()
{
    QFETCH(bool, withAddress);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize wanted = StandaloneWindow::kLoggedInSize;
    // QSKIP leaves the current data row, so both rows are skipped on a small screen.
    if (area.width() < wanted.width() || area.height() < wanted.height())
        QSKIP("the screen is smaller than the logged-in window: it would be maximised");
    // argv points into this array's bytes, so it has to outlive the call below.
    const QByteArray address = AppSettings::defaultRecorderIp().toLatin1();
    const char* const argv[] = {"coravel", address.constData()};
    // argv holds the address in both rows; a count of 1 hides it, as if the program had been
    // started without arguments.
    StandaloneStart::fromArguments(withAddress ? 2 : 1, argv).open(*m_control);
    QVERIFY(QTest::qWaitForWindowExposed(m_control));
    // With an address the login starts by itself and may already be changing the size, so the
    // form's size is checked in the other row.
    if (!withAddress) {
        QCOMPARE(m_control->size(), QSize(600, 482));
        loginOnForm(QStringLiteral("admin"), AppSettings::defaultPassword());
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_control->isLoggedIn(), kWait);
    // The window may get its new size a little after the login is reported, hence the wait.
    QTRY_COMPARE(m_control->size(), wanted);
    QCOMPARE(toolBarFaults(m_control), QString());
    QCOMPARE(m_control->mainView()->geometry(), QRect(1, 42, wanted.width() - 2, wanted.height() - 42));

    QTest::mouseClick(m_control->toolPage(7), Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    QTRY_VERIFY_WITH_TIMEOUT(m_control->loginScreen(), kWait);
    // Unlike the control in logoutLeadsToAWorkingLogin, which keeps its size, the standalone
    // window shrinks to the form again.
    QTRY_COMPARE(m_control->size(), QSize(600, 482));
    QCOMPARE(m_control->loginScreen()->geometry(), m_control->rect());
    // Both rows log in from the form this time, so growing again is checked however the first
    // login was made.
    loginOnForm(QStringLiteral("admin"), AppSettings::defaultPassword());
    QTRY_VERIFY_WITH_TIMEOUT(m_control->isLoggedIn(), kWait);
    QTRY_COMPARE(m_control->size(), wanted);
    QCOMPARE(toolBarFaults(m_control), QString());
}

QTEST_MAIN(TestControlSim)
#include "tst_controlsim.moc"
