/*
 * Checks the login form as it stands on a LoginParentWidget with no control behind it: layout,
 * input limits, the start of a login, status texts, the installer link and centring. Each test
 * works on a new backdrop made in init() and deleted in cleanup(), so neither a text nor the
 * login-under-way flag carries over to the next. The child widgets are found by object name, and
 * events go straight to them, so no test shows the window. Where a hook or a marker text is set,
 * the order of the lines matters.
 */
#include "app/LoginParentWidget.h"
#include "app/LoginWidget.h"
#include "common/AppSettings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QValidator>
#include <QtTest>

// Types each character as a key with that text, as an input method does.
static void typeText(QWidget* widget, const QString& text)
{
    // One event goes out per UTF-16 unit, with the character in the event's text and no real key
    // code, so the edit has only the text to judge. A character beyond the BMP would arrive as two
    // events, but the texts typed here have none.
    for (const QChar& c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, widget, Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
}

// The form on a backdrop without a control: what the form does by itself.
class TestLoginForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void buildsTheForm();
    void emptyFieldsAreNamed_data();
    void emptyFieldsAreNamed();
    void editsRefuseChineseAndA32ndCharacter_data();
    void editsRefuseChineseAndA32ndCharacter();
    void enterStartsOnceAndEscapeIsSwallowed();
    void statusesShowTheirText_data();
    void statusesShowTheirText();
    void unknownStatusChangesNothing();
    void installerLinkOpensTheSettingsAddress();
    void centresFormInTheBackdrop();

private:
    // findChild matches both type and object name and gives null when either differs, so the names
    // used here are part of what the form has to keep.
    QLabel* info() { return m_backdrop->findChild<QLabel*>("m_lblTextInfo"); }
    QLineEdit* edit(const char* name) { return m_backdrop->findChild<QLineEdit*>(name); }
    LoginWidget* form() { return m_backdrop->loginForm(); }
    LoginParentWidget* m_backdrop = nullptr;
};

void TestLoginForm::init()
{
    // QtTest runs init() before each test function and again before each data row, so a row never
    // sees the edits of the one before.
    m_backdrop = new LoginParentWidget(nullptr);
    m_backdrop->resize(800, 600);
}

void TestLoginForm::cleanup()
{
    // Runs after a failed check too. The widgets found through the backdrop are its descendants
    // and go with it, so no test may keep a pointer to them.
    delete m_backdrop;
    m_backdrop = nullptr;
}

void TestLoginForm::buildsTheForm()
{
    QCOMPARE(m_backdrop->objectName(), QStringLiteral("LoginParentWidget"));
    QCOMPARE(form()->size(), QSize(462, 291));
    QCOMPARE(form()->palette().color(QPalette::Window), QColor(239, 248, 229));
    auto* title = m_backdrop->findChild<QLabel*>("m_lblTextTitle");
    QCOMPARE(title->text(), QStringLiteral("Network Video Recorder"));
    QCOMPARE(title->geometry(), QRect(100, 15, 251, 31));
    QCOMPARE(title->font().pointSize(), 15);
    // 75 is bold on the weight scale of Qt 5, where weights end at 99; Qt 6 counts bold as 700.
    QCOMPARE(title->font().weight(), 75);
    QCOMPARE(title->palette().color(QPalette::WindowText), QColor(231, 99, 17));
    QCOMPARE(m_backdrop->findChild<QLabel*>("m_lblUserName")->text(), QStringLiteral("UserName"));
    // Both sides are turned into int so that QCOMPARE compares and prints plain numbers instead of
    // a flags type.
    QCOMPARE(int(m_backdrop->findChild<QLabel*>("m_lblPassword")->alignment()),
             int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(edit("m_PasswordlineEdit")->echoMode(), QLineEdit::Password);
    QCOMPARE(edit("m_UserNamelineEdit")->geometry(), QRect(160, 90, 171, 21));
    auto* login = m_backdrop->findChild<QPushButton*>("m_LoginBtn");
    QCOMPARE(login->text(), QStringLiteral("Login"));
    QCOMPARE(login->geometry(), QRect(240, 160, 91, 23));
    // Only the two image paths are looked for, so the rest of the style sheet may change without
    // failing here.
    QVERIFY(login->styleSheet().contains(QLatin1String("/image/btnCommon.png")));
    QVERIFY(login->styleSheet().contains(QLatin1String("/image/btnCommonA.png")));
    // Without a focus policy, a click on the button leaves the keyboard focus where it was.
    QCOMPARE(login->focusPolicy(), Qt::NoFocus);
    QCOMPARE(m_backdrop->findChild<QPushButton*>("m_DownloadBtn")->text(),
             QStringLiteral("Install Control"));
    auto* languages = m_backdrop->findChild<QComboBox*>("m_LangCmbBox");
    QCOMPARE(languages->count(), 2);
    // Written as code points, so the comparison does not depend on the encoding of the source.
    QCOMPARE(languages->itemText(0), QString::fromUtf8(u8"\u7b80\u4f53\u4e2d\u6587"));
    QCOMPARE(languages->itemText(1), QStringLiteral("English"));
    QCOMPARE(languages->currentIndex(), 0);
    QCOMPARE(info()->text(), QString());
}

// Neither row leaves both fields empty, so which message wins in that case is not fixed here.
void TestLoginForm::emptyFieldsAreNamed_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("no user") << QString() << "123456" << "The username can not be empty";
    QTest::newRow("no password") << "admin" << QString() << "The password can not be empty";
}

void TestLoginForm::emptyFieldsAreNamed()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    edit("m_UserNamelineEdit")->setText(user);
    edit("m_PasswordlineEdit")->setText(password);
    // Return in the user name edit has to start the same check as a login. The empty field stops
    // it, so the flag must still be down afterwards.
    QTest::keyClick(edit("m_UserNamelineEdit"), Qt::Key_Return);
    QCOMPARE(info()->text(), message);
    QVERIFY(!form()->isLoginUnderWay());
}

void TestLoginForm::editsRefuseChineseAndA32ndCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("acceptable");
    QString printable;
    // Codes 32 to 126 make 95 characters, far more than the edits' 31. The row still expects
    // Acceptable, because the validator is asked directly and leaves the length to maxLength.
    for (char c = 32; c < 127; ++c)
        printable += QLatin1Char(c);
    QTest::newRow("all printable ascii") << printable << true;
    QTest::newRow("latin accents") << QString::fromUtf8(u8"caf\u00e9") << true;
    QTest::newRow("ideograph") << QString::fromUtf8(u8"ab\u4e2dc") << false;
    QTest::newRow("last gbk ideograph") << QString::fromUtf8(u8"\u9fa5") << false;
    QTest::newRow("extension A") << QString::fromUtf8(u8"\u3400") << false;
    QTest::newRow("full-width mark") << QString::fromUtf8(u8"a\uff01") << false;
    // U+20000 is stored as the two units D840 and DC00, so a check of single units against the
    // ranges of the rows above would not catch it.
    QTest::newRow("extension B") << QString::fromUtf8(u8"a\U00020000") << false;
}

void TestLoginForm::editsRefuseChineseAndA32ndCharacter()
{
    QFETCH(QString, text);
    QFETCH(bool, acceptable);
    for (const char* name : {"m_UserNamelineEdit", "m_PasswordlineEdit"}) {
        QLineEdit* e = edit(name);
        int pos = 0;
        // Intermediate and Invalid both count as refused. validate() takes its text and position
        // by reference, which is why both are named variables.
        QCOMPARE(e->validator()->validate(text, pos) == QValidator::Acceptable, acceptable);
        QCOMPARE(e->maxLength(), 31);
        // As the user types: a Chinese character is refused, the 32nd too.
        e->clear();
        // Six keys are sent and five arrive: the refused one must neither clear the edit nor stop
        // the letters after it.
        typeText(e, QString::fromUtf8(u8"ad\u4e2dmin"));
        QCOMPARE(e->text(), QStringLiteral("admin"));
        e->clear();
        typeText(e, QString(32, QLatin1Char('x')));
        QCOMPARE(e->text(), QString(31, QLatin1Char('x')));
    }
}

void TestLoginForm::enterStartsOnceAndEscapeIsSwallowed()
{
    edit("m_UserNamelineEdit")->setText(QStringLiteral("admin"));
    edit("m_PasswordlineEdit")->setText(QStringLiteral("123456"));
    // Key_Enter is the keypad key and Key_Return the main one; the test uses both, the first to
    // start the login and the second to try again.
    QTest::keyClick(edit("m_PasswordlineEdit"), Qt::Key_Enter);
    QCOMPARE(info()->text(), QStringLiteral("connecting..."));
    QVERIFY(form()->isLoginUnderWay());
    // A second start would write "connecting..." over the marker, so the marker surviving shows
    // that nothing was started.
    info()->setText(QStringLiteral("marker"));
    QTest::keyClick(edit("m_PasswordlineEdit"), Qt::Key_Return);
    m_backdrop->findChild<QPushButton*>("m_LoginBtn")->click();
    QCOMPARE(info()->text(), QStringLiteral("marker")); // a login under way ignores both
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the form itself, not to an edit, because it is the form's own key handling that must
    // take Escape.
    QApplication::sendEvent(form(), &escape);
    QVERIFY(escape.isAccepted());
    QVERIFY(form()->isVisible() || !m_backdrop->isVisible());
}

void TestLoginForm::statusesShowTheirText_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << "connecting...";
    QTest::newRow("2") << 2 << "Connect failed";
    QTest::newRow("3") << 3 << "Connect failed";
    QTest::newRow("4") << 4 << "Login successfully";
    QTest::newRow("5") << 5 << "Username or password is error";
    QTest::newRow("31") << 31 << "Username or password is error";
    // Status 57 empties the line, unlike the unknown status 50 below, which leaves the text
    // standing.
    QTest::newRow("57") << 57 << "";
}

void TestLoginForm::statusesShowTheirText()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    // The flag is raised first so that its fall can be seen. Even status 1, which shows
    // "connecting...", has to lower it.
    form()->markLoginUnderWay();
    m_backdrop->showStatus(status, 0, QStringLiteral("ignored"));
    QCOMPARE(info()->text(), text);
    QVERIFY(!form()->isLoginUnderWay());
}

void TestLoginForm::unknownStatusChangesNothing()
{
    form()->markLoginUnderWay();
    m_backdrop->showStatus(50, 0, QStringLiteral("16"));
    QCOMPARE(info()->text(), QStringLiteral("connecting..."));
    QVERIFY(form()->isLoginUnderWay());
}

void TestLoginForm::installerLinkOpensTheSettingsAddress()
{
    QList<QUrl> opened;
    // The opener is static and captures the local list by reference, so it has to be removed
    // before this function returns. That happens ahead of the checks, since a failing QCOMPARE
    // returns at once.
    LoginWidget::setUrlOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    m_backdrop->findChild<QPushButton*>("m_DownloadBtn")->click();
    LoginWidget::setUrlOpener(nullptr);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().toString(), AppSettings::installerServer() + "/files/Coravel.exe");
}

void TestLoginForm::centresFormInTheBackdrop()
{
    for (const QSize& size : {QSize(600, 482), QSize(1600, 900)}) {
        m_backdrop->resize(size);
        m_backdrop->centreLoginForm();
        // The division drops the half pixel: 600 x 482 gives (69, 95), from 138 / 2 and 191 / 2,
        // and 1600 x 900 gives (569, 304).
        QCOMPARE(form()->pos(), QPoint((size.width() - 462) / 2, (size.height() - 291) / 2));
    }
}

QTEST_MAIN(TestLoginForm)
#include "tst_loginform.moc"
