// The account page and the password dialogs of a control logged in to the
// simulated recorder: accounts added, edited and deleted as the recorder
// lists them again, the account limit, and a changed password of the
// logged-in account that brings the login screen back and logs in next
// time.
#include "tests/support/LivePageFixture.h"

#include "app/LoginParentWidget.h"
#include "app/LoginWidget.h"
#include "common/QCoravelMessageBox.h"
#include "config/CNVRConfig.h"
#include "config/PasswordWarningDlg.h"
#include "config/QAddUserDlg.h"
#include "config/QSysCnfUserSetting.h"

#include "vexanet_sim.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// Upper bound in milliseconds for each wait below. The waits end as soon as their condition holds,
// so the full ten seconds pass only when a test is failing.
constexpr int kWait = 10000;

// A recorder that keeps its accounts across logins and lists its unused
// places; tag keeps the profiles of the tests apart, since each keeps its
// own state.
QByteArray profile(const char* tag, int extraAccounts = 0)
{
    // The guard account has mixed rights on purpose: nine local and ten remote flags that
    // alternate, so a dialog that cleared them or swapped the two lists would show up in the
    // comparison.
    QByteArray accounts = "{\"user\": \"admin\", \"password\": \"" + AppSettings::defaultPassword().toUtf8()
        + "\"}, {\"user\": \"guard\", \"password\": \"g1\", \"email\": \"g@" + tag
        + ".cn\", \"localRights\": \"101010101\", \"remoteRights\": \"0101010101\", \"localLogin\": true}";
    // The extra accounts are u0, u1 and so on. With 13 of them the recorder holds 2 + 13 = 15
    // accounts, one below maxUsers.
    for (int i = 0; i < extraAccounts; ++i)
        accounts += ", {\"user\": \"u" + QByteArray::number(i) + "\", \"password\": \"x1\"}";
    return "{\"accounts\": [" + accounts + "], \"maxUsers\": 16, \"freeSlots\": true, \"keepState\": true, "
        "\"delays\": {\"status\": 1, \"login\": 5, \"reply\": 1}}";
}

// Gives null when no child has this object name. Callers use the result unchecked, so the names
// must match those set in the dialogs.
QLineEdit* edit(QWidget* w, const char* name)
{
    return w->findChild<QLineEdit*>(QLatin1String(name));
}

// click() emits the signal before it returns, so directly connected slots have run by the next
// line. On a disabled button it does nothing.
void click(QWidget* w, const char* name)
{
    w->findChild<QPushButton*>(QLatin1String(name))->click();
}

// An absent box and a hidden one both give an empty string, so a test that expects a text also
// proves that the box is on screen.
QString boxText(QWidget* owner)
{
    auto* box = owner->findChild<QCoravelMessageBox*>();
    return box && box->isVisible() ? box->findChild<QLabel*>("m_labelText")->text() : QString();
}

// The 2530 bodies the recorder took from seq on.
QList<QByteArray> writesSince(long long seq)
{
    QList<QByteArray> out;
    // seq is a journal count taken earlier, so it is also the index of the first entry made after
    // it. Entries that the recorder refused are left out because of the check for result 0.
    for (long long n = vxsim_journal_count(); seq < n; ++seq) {
        VXSIM_REQUEST r;
        QByteArray body(4096, '\0');
        if (vxsim_journal_entry(seq, &r, body.data(), body.size()) == 0 && r.code == 2530 && r.result == 0)
            out << body.left(r.bodyLength);
    }
    return out;
}

} // namespace

class TestUserPageSim : public QObject {
    Q_OBJECT
private slots:
    void accountsRoundTripWithoutChangingRights();
    void addAtTheLimitShowsTheLimitText();
    void ownPasswordChangeLogsInWithTheNewOne_data();
    void ownPasswordChangeLogsInWithTheNewOne();

private:
    // The window open on the account page, with the recorder's list shown.
    static QSysCnfUserSetting* showUserPage(LivePageFixture& f, int rows);
    static QStringList names(QSysCnfUserSetting* page);
    static void selectRow(QSysCnfUserSetting* page, int row);
};

// Makes the page list the accounts afresh from the recorder and waits until the given number of
// rows is there. A wrong count only prints a warning here; the caller's comparisons then fail.
QSysCnfUserSetting* TestUserPageSim::showUserPage(LivePageFixture& f, int rows)
{
    f.control->passwordWarning()->hide();
    CNVRConfig* window = f.grid()->nvrConfig();
    if (!window->isVisible())
        f.control->onTabClicked(Coravel::kTabSysSetting);
    QSysCnfUserSetting* page = window->userPage();
    // Emptied first, so the wait below cannot be satisfied by rows of an earlier listing, as when
    // 3 rows are expected and 3 are still shown.
    page->findChild<QTableWidget*>()->setRowCount(0);
    // postEvent takes ownership of the event, hence the plain new. sendPostedEvents then delivers
    // it at once instead of at the next turn of the event loop.
    QCoreApplication::postEvent(window, new KorvanaEvent(KorvanaEvent::ConfigPageHover, 2, 0));
    QCoreApplication::sendPostedEvents(window, 0);
    if (!QTest::qWaitFor([&] { return page->findChild<QTableWidget*>()->rowCount() == rows; }, kWait))
        qWarning() << "rows" << names(page);
    return page;
}

// Joins columns 1 and 2 of each row with a bar, so an account with an empty second column reads
// "guard|".
QStringList TestUserPageSim::names(QSysCnfUserSetting* page)
{
    auto* table = page->findChild<QTableWidget*>();
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << table->item(r, 1)->text() + '|' + table->item(r, 2)->text();
    return out;
}

void TestUserPageSim::selectRow(QSysCnfUserSetting* page, int row)
{
    auto* table = page->findChild<QTableWidget*>();
    table->selectRow(row);
    // Selecting a row from code does not emit itemClicked, so the signal a mouse click would cause
    // is emitted by hand.
    emit table->itemClicked(table->item(row, 1));
}

// Takes one account through add, edit and delete. After each step the list is fetched again, so
// the checks see what the recorder stored and not just what the page remembers.
void TestUserPageSim::accountsRoundTripWithoutChangingRights()
{
    LivePageFixture f(profile("trip"));
    QVERIFY(f.ready);
    QSysCnfUserSetting* page = showUserPage(f, 2);
    // The recorder's fourteen unused places are not listed.
    QCOMPARE(names(page), (QStringList{"admin|Remote", "guard|"}));
    QAddUserDlg* dlg = page->addUserDialog();

    long long mark = vxsim_journal_count();
    click(page, "m_btnAddUser");
    edit(dlg, "m_lineEditUserName")->setText("newbie");
    edit(dlg, "m_lineEditPassword")->setText("nb12");
    edit(dlg, "m_lineEditPswConfim")->setText("nb12");
    click(dlg, "m_btnOK");
    // Checked without a wait: the write must be in the journal by the time the click returns.
    QCOMPARE(writesSince(mark).size(), 1);
    QVERIFY(!dlg->isVisible());
    page = showUserPage(f, 3);
    QCOMPARE(QByteArray(page->findUserRecord("newbie")->remoteAuthority), QByteArray("000000000"));

    // An edit of the e-mail leaves the account's rights as they were.
    selectRow(page, 1);
    click(page, "m_btnEditUser");
    QCOMPARE(edit(dlg, "m_lineEditEmail")->text(), QString("g@trip.cn"));
    edit(dlg, "m_lineEditEmail")->setText("guard@trip.cn");
    click(dlg, "m_btnOK");
    page = showUserPage(f, 3);
    const UserRecord* guard = page->findUserRecord("guard");
    QCOMPARE(QByteArray(guard->email), QByteArray("guard@trip.cn"));
    QCOMPARE(QByteArray(guard->localAuthority), QByteArray("101010101"));
    QCOMPARE(QByteArray(guard->remoteAuthority), QByteArray("0101010101"));
    QCOMPARE(QByteArray(guard->loginStat), QByteArray("1"));

    // Delete: the administrator's row sends nothing, another row goes.
    mark = vxsim_journal_count();
    selectRow(page, 0);
    // Switched on by force so that the click reaches the page's handler; with a disabled button
    // the check below would pass without testing anything.
    page->enableButtons(true);
    click(page, "m_btnDeleteUser");
    QVERIFY(writesSince(mark).isEmpty());
    selectRow(page, 2);
    click(page, "m_btnDeleteUser");
    QCOMPARE(writesSince(mark).size(), 1);
    // The row is gone before the list is fetched again; the second comparison shows that the
    // recorder dropped the account too.
    QCOMPARE(names(page), (QStringList{"admin|Remote", "guard|"}));
    page = showUserPage(f, 2);
    QCOMPARE(names(page), (QStringList{"admin|Remote", "guard|"}));
}

void TestUserPageSim::addAtTheLimitShowsTheLimitText()
{
    LivePageFixture f(profile("limit", 13));
    QVERIFY(f.ready);
    QSysCnfUserSetting* page = showUserPage(f, 15);
    // With 15 accounts listed the dialog refuses the next one, and the refusal happens before any
    // write is accepted by the recorder.
    QCOMPARE(page->userCount(), 15);
    QAddUserDlg* dlg = page->addUserDialog();
    const long long mark = vxsim_journal_count();
    click(page, "m_btnAddUser");
    edit(dlg, "m_lineEditUserName")->setText("sixteen");
    edit(dlg, "m_lineEditPassword")->setText("s16");
    edit(dlg, "m_lineEditPswConfim")->setText("s16");
    click(dlg, "m_btnOK");
    // Translated with the dialog's own context and source text, so the check holds in whatever
    // language is loaded. The literal must stay identical to the one in the dialog.
    QCOMPARE(boxText(dlg), QCoreApplication::translate("QAddUserDlg", "Failed to create a new user, has been "
                                                                      "to the maximum number of users!"));
    QVERIFY(writesSince(mark).isEmpty());
}

void TestUserPageSim::ownPasswordChangeLogsInWithTheNewOne_data()
{
    QTest::addColumn<bool>("fromWarning");
    QTest::newRow("from the account page") << false;
    QTest::newRow("from the warning") << true;
}

void TestUserPageSim::ownPasswordChangeLogsInWithTheNewOne()
{
    QFETCH(bool, fromWarning);
    // Each row needs a profile of its own: the recorder keeps its state, so with a shared one the
    // second row would start with the password already changed.
    LivePageFixture f(profile(fromWarning ? "warning" : "page"));
    QVERIFY(f.ready);
    PasswordWarningDlg* warning = f.control->passwordWarning();
    QAddUserDlg* dlg = nullptr;
    if (fromWarning) {
        QVERIFY(warning->isVisible());
        // The account's record arrives after the login, and the dialog opened by the button is
        // filled from it, so the test waits for the name first.
        QTRY_COMPARE_WITH_TIMEOUT(QByteArray(warning->adminRecord().username), QByteArray("admin"), kWait);
        click(warning, "m_OKBtn");
        dlg = warning->addUserDialog();
    } else {
        QSysCnfUserSetting* page = showUserPage(f, 2);
        selectRow(page, 0);
        click(page, "m_btnEditUser");
        dlg = page->addUserDialog();
    }
    QVERIFY(dlg->isVisible());
    QCOMPARE(edit(dlg, "m_lineEditUserName")->text(), QString("admin"));
    edit(dlg, "m_lineEditPassword")->setText("Fresh9");
    edit(dlg, "m_lineEditPswConfim")->setText("Fresh9");
    click(dlg, "m_btnOK");
    QTRY_VERIFY_WITH_TIMEOUT(f.control->loginScreen(), kWait);
    QVERIFY(!f.control->isLoggedIn());

    // Fetches the form anew for each attempt instead of holding a pointer across logins.
    auto login = [&](const QString& password) {
        LoginWidget* form = f.control->loginScreen()->loginForm();
        edit(form, "m_UserNamelineEdit")->setText("admin");
        edit(form, "m_PasswordlineEdit")->setText(password);
        click(form, "m_LoginBtn");
    };
    // The old password has to be refused first; otherwise a recorder that ignored the change could
    // go unnoticed.
    login(AppSettings::defaultPassword());
    QTRY_COMPARE_WITH_TIMEOUT(f.control->loginScreen()->findChild<QLabel*>("m_lblTextInfo")->text(),
                              QCoreApplication::translate("LoginWidget", "Username or password is error"),
                              kWait);
    login(QStringLiteral("Fresh9"));
    QTRY_VERIFY_WITH_TIMEOUT(f.control->isLoggedIn(), kWait);
    // No default password any more: no warning.
    QVERIFY(!f.control->passwordWarning()->isVisible());
}

// Starts a QApplication, which the widgets of this test need.
QTEST_MAIN(TestUserPageSim)
#include "tst_userpagesim.moc"
