/*
 * Runs the Coravel control through start, failed logins, language changes and teardown.
 * InitCoravel takes the recorder's address and creates the login screen, LoginCoravel or the
 * form's button starts a login, and DestroyCoravel takes everything down. The tests build their
 * own control on the stack, or a ControlFixture where a running device layer is needed, so no
 * control passes from one test to the next. DeviceManager::instance() is the state that controls
 * share. InitCoravel has to succeed before a test reaches for the login screen.
 */
#include "tests/support/ControlFixture.h"

#include "app/LoginParentWidget.h"
#include "app/LoginWidget.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

class TestControlLifecycle : public QObject {
    Q_OBJECT
private slots:
    void hostFromAddress_data();
    void hostFromAddress();
    void emptyAddressIsRefused();
    void opensAtFormSizeWithTheLoginForm();
    void loginWithoutHostShowsConnectFailed();
    void englishSwitchesAtOnceAndInitRestoresChinese();
    void calendarNamesFollowTheLanguage_data();
    void calendarNamesFollowTheLanguage();
    void versionText();
    void destroyTwiceIsHarmless();
    void secondControlCannotTakeTheDeviceLayer();

private:
    // The form's message line, found by object name. loginScreen() is followed without a check, so
    // the control must have accepted an address first.
    static QLabel* info(Coravel& control)
    {
        return control.loginScreen()->findChild<QLabel*>("m_lblTextInfo");
    }
};

// The rows fit this order: the scheme goes, the rest is cut before its last slash, then at a colon
// unless that comes first. In "port and page" the second cut takes /web along with the port, while
// "name, folder, page" has no colon and keeps /web. "address alone" has no slash to cut at and
// gives an empty host.
void TestControlLifecycle::hostFromAddress_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("host");
    QTest::newRow("capital scheme, slash") << "HTTP://192.168.1.10/" << "192.168.1.10";
    QTest::newRow("scheme, no slash") << "http://192.168.1.10" << "192.168.1.10";
    QTest::newRow("port and page") << "http://192.168.1.10:8080/web/index.html" << "192.168.1.10";
    QTest::newRow("name, folder, page") << "http://nvr.local/web/index.html" << "nvr.local/web";
    QTest::newRow("address and slash") << "192.168.1.10/" << "192.168.1.10";
    QTest::newRow("address alone") << "192.168.1.10" << "";
    QTest::newRow("back-slashes") << "http:\\\\192.168.1.10\\" << "192.168.1.10";
    QTest::newRow("colon first kept") << "http://:80/x/" << ":80/x";
    QTest::newRow("slash alone") << "/" << "";
    QTest::newRow("scheme only") << "http:/" << "";
}

void TestControlLifecycle::hostFromAddress()
{
    QFETCH(QString, url);
    QFETCH(QString, host);
    Coravel control;
    // Rows with an empty host return 0 as well: such an address is accepted here and shows up
    // later as a failed login.
    QCOMPARE(control.InitCoravel(url), 0);
    QCOMPARE(control.host(), host);
    QVERIFY(control.loginScreen());
    // As a child of the control the screen is deleted with it.
    QCOMPARE(control.loginScreen()->parent(), &control);
}

void TestControlLifecycle::emptyAddressIsRefused()
{
    // Capturing has to start before the call whose messages are checked.
    LogCapture log;
    Coravel control;
    QCOMPARE(control.InitCoravel(QString()), -1);
    // Prefix and message are looked for separately, so whatever the log puts between them does not
    // matter.
    QVERIFY(log.contains(QStringLiteral("[Korvana]:")));
    QVERIFY(log.contains(QStringLiteral(",InitCoravel NVR IP is NULL")));
    QVERIFY(!control.loginScreen());
    QCOMPARE(control.host(), QString());
}

// The standalone start without arguments.
void TestControlLifecycle::opensAtFormSizeWithTheLoginForm()
{
    Coravel control;
    control.InitCoravel(AppSettings::defaultRecorderAddress());
    control.show();
    // The form's isVisible() stays false as long as a parent is hidden, so the control has to be
    // up first.
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QCOMPARE(control.objectName(), QStringLiteral("CoravelClass"));
    QCOMPARE(control.size(), QSize(600, 482));
    QCOMPARE(control.host(), AppSettings::defaultRecorderIp());
    QCOMPARE(control.palette().color(QPalette::Window), QColor(235, 235, 235));
    LoginParentWidget* screen = control.loginScreen();
    QCOMPARE(screen->geometry(), control.rect());
    QWidget* form = screen->loginForm();
    QVERIFY(form->isVisible());
    // Centred with whole-number division: (600 - 462) / 2 = 69 and (482 - 291) / 2 = 95, the half
    // pixel being dropped.
    QCOMPARE(form->geometry(), QRect((600 - 462) / 2, (482 - 291) / 2, 462, 291));
    QVERIFY(!control.isLoggedIn());
}

void TestControlLifecycle::loginWithoutHostShowsConnectFailed()
{
    Coravel control;
    // No slash in the address, so the host stays empty, as in the "address alone" row.
    control.InitCoravel(QStringLiteral("192.168.1.88"));
    auto* form = control.loginScreen()->loginForm();
    form->findChild<QLineEdit*>("m_UserNamelineEdit")->setText(QStringLiteral("admin"));
    form->findChild<QLineEdit*>("m_PasswordlineEdit")->setText(QStringLiteral("123456"));
    auto* login = form->findChild<QPushButton*>("m_LoginBtn");
    // The second round shows that a failed attempt leaves the form ready for another. The text is
    // cleared first, so that the old message cannot pass for a new one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        info(control)->clear();
        login->click();
        QCOMPARE(info(control)->text(), QCoreApplication::translate("LoginWidget", "Connect failed"));
        QVERIFY(!form->isLoginUnderWay());
    }
    QCOMPARE(control.LoginCoravel(QStringLiteral("admin"), QStringLiteral("123456")), -1);
}

void TestControlLifecycle::englishSwitchesAtOnceAndInitRestoresChinese()
{
    Coravel control;
    control.InitCoravel(QStringLiteral("http://192.168.1.88/"));
    QCOMPARE(control.language(), 0);
    // translate() returns the source text when it finds no translation, so a result other than
    // "Login" proves that the Chinese texts are loaded.
    const QString chineseLogin = QCoreApplication::translate("LoginWidget", "Login");
    QVERIFY2(chineseLogin != QLatin1String("Login"), "coravel_zh.qm holds the form's texts");
    auto* form = control.loginScreen()->loginForm();
    auto* button = form->findChild<QPushButton*>("m_LoginBtn");
    QCOMPARE(button->text(), chineseLogin);

    form->findChild<QComboBox*>("m_LangCmbBox")->setCurrentIndex(1);
    QCOMPARE(control.language(), 1);
    // The same button object is read again: the switch has to change the existing form's texts.
    QCOMPARE(button->text(), QStringLiteral("Login"));
    QCOMPARE(form->findChild<QLabel*>("m_lblTextTitle")->text(),
             QStringLiteral("Network Video Recorder"));
    QCOMPARE(form->findChild<QPushButton*>("m_DownloadBtn")->text(),
             QStringLiteral("Install Control"));

    // A repeated InitCoravel sets the language back to 0. The lookup below shows that the
    // translations went back too, not just the number.
    QCOMPARE(control.InitCoravel(QStringLiteral("http://192.168.1.88/")), 0);
    QCOMPARE(control.language(), 0);
    QCOMPARE(QCoreApplication::translate("LoginWidget", "Login"), chineseLogin);
}

void TestControlLifecycle::calendarNamesFollowTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("january");
    QTest::addColumn<QString>("monday");
    QTest::newRow("Chinese") << 0 << QString::fromUtf8(u8"\u4e00\u6708") << QString::fromUtf8(u8"\u5468\u4e00");
    QTest::newRow("English") << 1 << QStringLiteral("January") << QStringLiteral("Mon");
}

// Inside the control, whether made before the choice (as the login form
// is) or after it (as the playback window is, at the login), and outside it.
void TestControlLifecycle::calendarNamesFollowTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, january);
    QFETCH(QString, monday);
    Coravel control;
    control.InitCoravel(QStringLiteral("http://192.168.1.88/"));
    auto* before = new QCalendarWidget(&control);
    // Going to the other language first makes the second call a real change: 1 then 0 for Chinese,
    // 0 then 1 for English.
    control.setLanguage(1 - language);
    control.setLanguage(language);
    auto* after = new QCalendarWidget(&control);
    QCalendarWidget alone;
    control.show();
    alone.show();
    QVERIFY(QTest::qWaitForWindowExposed(&alone));
    for (QCalendarWidget* calendar : {before, after, &alone}) {
        calendar->setCurrentPage(2026, 1);
        // The name comes from inside Qt's calendar widget, so the pointer is checked before use in
        // case a Qt version names its button otherwise.
        auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(month);
        QCOMPARE(month->text(), january);
        QCOMPARE(calendar->locale().dayName(1, QLocale::ShortFormat), monday);
    }
    auto* edit = new QDateTimeEdit(QDate(2026, 1, 5), &control);
    // MMMM is the full month name, so the month is the field's whole text.
    edit->setDisplayFormat(QStringLiteral("MMMM"));
    QCOMPARE(edit->text(), january);
}

// The version can be asked for before InitCoravel.
void TestControlLifecycle::versionText()
{
    Coravel control;
    QCOMPARE(control.GetCtrlVersion(), QStringLiteral("v=3.0.1.1"));
}

void TestControlLifecycle::destroyTwiceIsHarmless()
{
    ControlFixture f;
    f.status(4);
    f.control->DestroyCoravel();
    QVERIFY(!DeviceManager::instance());
    QVERIFY(!f.control->mainView());
    QVERIFY(!f.control->messageBox());
    // The second call finds the main view, message box and device layer already gone. No login
    // screen is left either, unlike after a logout.
    f.control->DestroyCoravel();
    QVERIFY(!f.control->loginScreen());
}

void TestControlLifecycle::secondControlCannotTakeTheDeviceLayer()
{
    ControlFixture f;
    DeviceManager* layer = DeviceManager::instance();
    {
        Coravel second;
        // This address ends in a slash and gives a host, so the refusal below is not the
        // missing-host case.
        second.InitCoravel(QStringLiteral("http://192.168.1.88/"));
        QCOMPARE(second.LoginCoravel(QStringLiteral("admin"), QStringLiteral("123456")), -1);
        QCOMPARE(info(second)->text(), QCoreApplication::translate("LoginWidget", "Connect failed"));
        QCOMPARE(DeviceManager::instance(), layer);
    }
    QCOMPARE(DeviceManager::instance(), layer); // the second's teardown left it alone
    QVERIFY(f.control->mainView());
}

QTEST_MAIN(TestControlLifecycle)
#include "tst_controllifecycle.moc"
