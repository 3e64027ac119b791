// The account page of the configuration window, its account and rights
// dialogs and the default-password warning, inside a control whose recorder
// the test plays: the table a reply 2510 gives, the checks of the dialogs in
// their order, the 2530 bodies they send and what follows the recorder's
// answer.
#include "tests/support/AccountTestSupport.h"
#include "tests/support/ControlFixture.h"

#include "common/QCoravelMessageBox.h"
#include "config/CNVRConfig.h"
#include "config/PasswordWarningDlg.h"
#include "config/QAddUserDlg.h"
#include "config/QAuthorityUserDlg.h"
#include "config/QSysCnfUserSetting.h"
#include "config/UserConfigBody.h"
#include "liveview/MainView.h"
#include "liveview/MainviewVideoWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// The password init() logs in with. It differs from the listed "pw1" of admin, so a test that
// needs the login's password has to type it.
const char kLoginPassword[] = "Cur123";

// A reply 2510: "admin" first, then accounts user2 .. userN.
QByteArray accountList(int count, int maxUsers = 16)
{
    // The passwords are numbered like the accounts: a count of 3 gives admin with "pw1", user2
    // with "pw2" and user3 with "pw3".
    QByteArray xml = "<UserConfig MaxUserNum=\"" + QByteArray::number(maxUsers) + "\">";
    for (int i = 1; i <= count; ++i) {
        const QByteArray name = i == 1 ? QByteArray("admin") : "user" + QByteArray::number(i);
        xml += "<Account Username=\"" + name + "\" Password=\"pw" + QByteArray::number(i)
            + "\" LoginStat=\"2\" Status=\"1\" Email=\"\" LocalAuthority=\"111111111\" "
              "RemoteAuthority=\"1111111111\"/>";
    }
    return xml + "</UserConfig>";
}

QString boxText(QWidget* owner)
{
    // The search goes through all descendants of the owner. A hidden box counts as no box, so a
    // message already closed is not taken for a new one.
    auto* box = owner->findChild<QCoravelMessageBox*>();
    return box && box->isVisible() ? box->findChild<QLabel*>("m_labelText")->text() : QString();
}

QString info(QWidget* dlg)
{
    return dlg->findChild<QLabel*>("m_lblTextInfo")->text();
}

QLineEdit* edit(QWidget* dlg, const char* name)
{
    return dlg->findChild<QLineEdit*>(QLatin1String(name));
}

QComboBox* usable(QWidget* dlg)
{
    return dlg->findChild<QComboBox*>("m_cbxUsable");
}

// Works on disabled fields too, since setting a value in code ignores the enabled state; the
// password dialogs with a fixed name rely on this. Index 0 is "Disable" and 1 is "Enable".
void fill(QWidget* dlg, const QString& name, const QString& password, const QString& confirm,
          const QString& email, int usableIndex = 1)
{
    edit(dlg, "m_lineEditUserName")->setText(name);
    edit(dlg, "m_lineEditPassword")->setText(password);
    edit(dlg, "m_lineEditPswConfim")->setText(confirm);
    edit(dlg, "m_lineEditEmail")->setText(email);
    usable(dlg)->setCurrentIndex(usableIndex);
}

void click(QWidget* owner, const char* button)
{
    // A disabled button ignores click(), so a test that expects an effect also shows that the
    // button was enabled.
    owner->findChild<QPushButton*>(QLatin1String(button))->click();
}

QString source(const char* context, const char* text)
{
    // Expected texts take the same way through the translation as the shown ones, so a comparison
    // holds with or without an installed translator.
    return QCoreApplication::translate(context, text);
}

} // namespace

class TestUserPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tableShowsTheListedAccounts_data();
    void tableShowsTheListedAccounts();
    void firstRowIsNeverDeleted();
    void deleteSendsAndRemoves_data();
    void deleteSendsAndRemoves();
    void addAndEditCheckInOrder_data();
    void addAndEditCheckInOrder();
    void emailForms_data();
    void emailForms();
    void editSendsTheAccountsOwnRights();
    void ownPasswordChangeReturnsToLoginOnTheAnswer();
    void rightsDialogFollowsTheAccountByName();
    void warningLeadsToThePasswordChange();
    void warningBeforeAnyListOpensAnEmptyDialog();

private:
    // A control logged in with this password, its window open on the
    // account page, which holds the accounts of the reply.
    void start(const QString& password, const QByteArray& reply);
    void reply2510(const QByteArray& xml) { m_f->reply(2510, 0, xml.constData()); }
    // Looked up through the control at each call, because start() replaces the whole fixture. A
    // pointer taken from here must not be kept across start().
    CNVRConfig* window() const { return m_f->control->mainView()->videoWidget()->nvrConfig(); }
    QSysCnfUserSetting* page() const { return window()->userPage(); }
    QTableWidget* table() const { return page()->findChild<QTableWidget*>("m_TableWidget"); }
    QPushButton* button(const char* name) const
    {
        return page()->findChild<QPushButton*>(QLatin1String(name));
    }
    QStringList rows() const;
    void selectRow(int row);
    // The bodies of the 2530 requests sent since the last clear.
    QList<QByteArray> writes() const;

    // Owned by the test object: start() makes it and cleanup() deletes it.
    ControlFixture* m_f = nullptr;
};

// Runs before each test function and each data row, so no row sees the accounts or requests of the
// one before it.
void TestUserPage::init()
{
    start(QString::fromLatin1(kLoginPassword), accountList(3));
}

void TestUserPage::cleanup()
{
    delete m_f;
    m_f = nullptr;
}

void TestUserPage::start(const QString& password, const QByteArray& reply)
{
    // init() has already made a fixture when a test calls start() again with another password. The
    // old control goes before the new one is made; on the first call the pointer is null and the
    // delete does nothing.
    delete m_f;
    m_f = new ControlFixture(QStringLiteral("admin"), password);
    m_f->loginSucceeds();
    m_f->control->passwordWarning()->hide();
    window()->openAt(m_f->nvr, 0);
    // The page is opened by an event with its number, 2, and the event is delivered at once so
    // that the page is visible before the reply comes.
    QCoreApplication::postEvent(window(), new KorvanaEvent(KorvanaEvent::ConfigPageHover, 2, 0));
    QCoreApplication::sendPostedEvents(window(), 0);
    QVERIFY(page()->isVisible());
    // An empty reply leaves the page without any list, which the warning tests need.
    if (!reply.isEmpty())
        reply2510(reply);
    // Comes last, so that the requests of the login and of opening the page do not count among
    // those of the test.
    m_f->recorder.clear();
}

QStringList TestUserPage::rows() const
{
    QStringList out;
    for (int r = 0; r < table()->rowCount(); ++r) {
        // A row reads "number|name|login|status", such as "2|guard||Enable". A cell without an
        // item gives "-", which keeps it apart from an item with empty text.
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << (table()->item(r, c) ? table()->item(r, c)->text() : QStringLiteral("-"));
        out << cells.join('|');
    }
    return out;
}

void TestUserPage::selectRow(int row)
{
    table()->selectRow(row);
    // Selecting a row in code does not emit itemClicked, so the signal is sent by hand, as if the
    // name cell had been clicked. The row must exist.
    emit table()->itemClicked(table()->item(row, 1));
}

QList<QByteArray> TestUserPage::writes() const
{
    QList<QByteArray> out;
    for (const auto& s : m_f->recorder.sent)
        if (s.call == RequestRecorder::Set && s.code == 2530)
            out << s.body;
    return out;
}

void TestUserPage::tableShowsTheListedAccounts_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("maxUsers");
    // Accounts without any attribute still get numbered rows.
    QTest::newRow("three empty accounts")
        << QByteArray("<UserConfig MaxUserNum=\"8\"><Account/><Account/><Account/></UserConfig>")
        << QStringList{"1|||", "2|||", "3|||"} << 8;
    // A limit of 0 is not taken over: the 16 from the list of start() stays. The names of the
    // elements, here U and A, do not matter.
    QTest::newRow("no limit keeps the last")
        << QByteArray("<U MaxUserNum=\"0\"><A Username=\"admin\" LoginStat=\"2\" Status=\"1\"/></U>")
        << QStringList{"1|admin|Remote|Enable"} << 16;
    // Login type 1 reads "Local" for admin, the account this control is logged in with, and stays
    // blank for guard.
    QTest::newRow("logged in here")
        << QByteArray("<U><A Username=\"admin\" LoginStat=\"1\" Status=\"0\"/>"
                      "<A Username=\"guard\" LoginStat=\"1\" Status=\"1\"/></U>")
        << QStringList{"1|admin|Local|Disable", "2|guard||Enable"} << 16;
    // The value "Default" as name or as e-mail skips the account. Guard is the fourth element but
    // gets number 2, and its status 3, which is not 1, reads "Disable".
    QTest::newRow("Default values get no row and leave no gap")
        << QByteArray("<U><A Username=\"admin\" LoginStat=\"2\" Status=\"1\"/><A Username=\"Default\"/>"
                      "<A Username=\"x\" Email=\"Default\"/><A Username=\"guard\" Status=\"3\"/></U>")
        << QStringList{"1|admin|Remote|Enable", "2|guard||Disable"} << 16;
    QTest::newRow("an account with content gets no row")
        << QByteArray("<U><A Username=\"a\">text</A><A Username=\"b\" Status=\"1\"/></U>")
        << QStringList{"1|b||Enable"} << 16;
    // A missing status leaves the cell blank, while one that is present but empty reads "Disable".
    QTest::newRow("missing attributes stay empty")
        << QByteArray("<U><A Username=\"admin\"/><A Status=\"\"/></U>") << QStringList{"1|admin||", "2|||Disable"}
        << 16;
    // A reply that cannot be parsed still replaces the list, with nothing, but leaves the limit as
    // it was.
    QTest::newRow("not xml empties the table") << QByteArray("accounts: admin") << QStringList{} << 16;
}

void TestUserPage::tableShowsTheListedAccounts()
{
    QFETCH(QByteArray, xml);
    QCOMPARE(rows().size(), 3); // the list of start() goes
    reply2510(xml);
    QTEST(rows(), "rows");
    // The count is kept apart from the table, so it is compared for each kind of reply, the
    // skipped accounts included.
    QCOMPARE(page()->userCount(), rows().size());
    QTEST(page()->maxUserNum(), "maxUsers");
}

// Only the first row disables Delete; a new list clears the selection.
void TestUserPage::firstRowIsNeverDeleted()
{
    selectRow(0);
    QVERIFY(!button("m_btnDeleteUser")->isEnabled());
    QVERIFY(button("m_btnEditUser")->isEnabled());
    selectRow(1);
    QVERIFY(button("m_btnDeleteUser")->isEnabled());
    selectRow(0);

    // Showing the page again asks again and enables every button, while
    // the first row may still be selected: Delete then sends nothing.
    QCoreApplication::postEvent(window(), new KorvanaEvent(KorvanaEvent::ConfigPageHover, 2, 0));
    QCoreApplication::sendPostedEvents(window(), 0);
    // The request has no answer yet, so the table still holds the three old rows and the
    // selection.
    QCOMPARE(m_f->recorder.commands(), QList<int>{2510});
    QVERIFY(page()->buttonsEnabled());
    button("m_btnDeleteUser")->click();
    QVERIFY(writes().isEmpty());
    QCOMPARE(rows().size(), 3);

    // This answer drops the selection, so Delete now asks for a user instead of silently doing
    // nothing.
    reply2510(accountList(3));
    button("m_btnDeleteUser")->click();
    QCOMPARE(boxText(window()), source("QSysCnfUserSetting", "Please select a user first!"));
    QVERIFY(writes().isEmpty());
}

void TestUserPage::deleteSendsAndRemoves_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("accepted") << ControlFixture::kHandle << 0 << QString() << QStringList{"admin", "user3"};
    // The recorder's refusal comes after the request is sent, so the row expects a body as well as
    // the box. Without a login, in the next row, the page stops before sending.
    QTest::newRow("refused") << ControlFixture::kHandle << -1 << "Delete User Fail"
                             << QStringList{"admin", "user2", "user3"};
    QTest::newRow("not logged in") << 0 << 0 << "Please Login Device First!"
                                   << QStringList{"admin", "user2", "user3"};
}

void TestUserPage::deleteSendsAndRemoves()
{
    QFETCH(int, handle);
    QFETCH(int, result);
    QFETCH(QString, box);
    QFETCH(QStringList, names);
    m_f->nvr->loginHandle = handle;
    m_f->recorder.results[2530] = result;
    selectRow(1);
    button("m_btnDeleteUser")->click();
    // Only the handle decides whether a body is sent; the result decides whether the row goes.
    QCOMPARE(writes(), handle > 0 ? QList<QByteArray>{UserConfigBody::remove("user2")} : QList<QByteArray>{});
    QCOMPARE(boxText(window()), box.isEmpty() ? box : source("QSysCnfUserSetting", box.toUtf8()));
    QStringList shown;
    for (int r = 0; r < table()->rowCount(); ++r) {
        // The numbers close up after a removal: with user2 gone, user3 moves from 3 to 2.
        QCOMPARE(table()->item(r, 0)->text(), QString::number(r + 1));
        shown << table()->item(r, 1)->text();
    }
    QCOMPARE(shown, names);
    QCOMPARE(page()->userCount(), names.size());
    // Put back before cleanup() deletes the control.
    m_f->nvr->loginHandle = ControlFixture::kHandle;
}

void TestUserPage::addAndEditCheckInOrder_data()
{
    QTest::addColumn<int>("listed");
    // Mode 1 adds an account and mode 3 edits one.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("fields"); // name, password, confirmation, e-mail
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("sent");
    const QString reserved = AppSettings::reservedPassword();
    const QString byDefault = AppSettings::defaultPassword();
    const QString login = QString::fromLatin1(kLoginPassword);
    // The limit comes before the checks of the fields: the name is empty too, yet no label text
    // appears. With a limit of 16, an add is refused at 15 listed accounts and accepted at 14.
    QTest::newRow("15 of 16 listed") << 15 << 1 << QStringList{"", "", "", ""} << ""
                                     << "Failed to create a new user, has been to the maximum number of users!"
                                     << false;
    QTest::newRow("14 of 16 listed") << 14 << 1 << QStringList{"guard", "abc1", "abc1", ""} << "" << ""
                                     << true;
    QTest::newRow("empty name") << 3 << 1 << QStringList{"", "abc1", "abc1", ""}
                                << "The username cannot be empty" << "" << false;
    QTest::newRow("listed name") << 3 << 1 << QStringList{"user2", "abc1", "abc1", ""}
                                 << "Failed to create a new user, the user has been in existence!" << ""
                                 << false;
    // Refused without a word: no label, no box and no request, and the dialog stays open.
    QTest::newRow("edit of an unlisted name") << 3 << 3 << QStringList{"ghost", "abc1", "abc1", ""} << ""
                                              << "" << false;
    QTest::newRow("empty password") << 3 << 1 << QStringList{"guard", "", "abc1", ""}
                                    << "The Password cannot be empty" << "" << false;
    QTest::newRow("empty confirmation") << 3 << 1 << QStringList{"guard", "abc1", "", ""}
                                        << "The Password cannot be empty" << "" << false;
    QTest::newRow("different confirmation") << 3 << 1 << QStringList{"guard", "abc1", "abc2", ""}
                                            << "Two input password is not the same!" << "" << false;
    // The reserved password is refused for admin only; the next row sends the same password for
    // user2.
    QTest::newRow("reserved for admin") << 3 << 3 << QStringList{"admin", reserved, reserved, ""}
                                        << "Reserve password, please choose another password" << "" << false;
    QTest::newRow("reserved for another") << 3 << 3 << QStringList{"user2", reserved, reserved, ""} << ""
                                          << "" << true;
    // The password of the current login is refused whichever account it is typed for, unlike the
    // reserved and default ones, which matter for admin alone.
    QTest::newRow("the login's password, any account")
        << 3 << 3 << QStringList{"user2", login, login, ""} << "Current password is as default" << "" << false;
    QTest::newRow("default for admin")
        << 3 << 3 << QStringList{"admin", byDefault, byDefault, ""}
        << QStringLiteral("The password is illegal,cannot be changed to the default password[%1]").arg(byDefault)
        << "" << false;
    QTest::newRow("default for another") << 3 << 1 << QStringList{"guard", byDefault, byDefault, ""} << ""
                                         << "" << true;
    QTest::newRow("bad e-mail") << 3 << 1 << QStringList{"guard", "abc1", "abc1", "a@b"}
                                << QStringLiteral("Please enter a legitimate Email address, %1")
                                       .arg(AppSettings::exampleEmail())
                                << "" << false;
    // Fifteen characters that take 45 bytes, and an e-mail of 32 bytes.
    QTest::newRow("name too long in UTF-8") << 3 << 1
                                            << QStringList{QString(15, QChar(0x20AC)), "abc1", "abc1", ""}
                                            << "The username is too long" << "" << false;
    // The e-mail has 31 characters but 32 bytes, because its first letter takes two. A count of
    // characters would come out one lower.
    QTest::newRow("e-mail too long in UTF-8")
        << 3 << 1 << QStringList{"guard", "abc1", "abc1", QString::fromUtf8("\xc3\xa9@example.com.cn.abcdefghijklmn")}
        << "The Email is too long" << "" << false;
    QTest::newRow("refused by the recorder") << 3 << 1 << QStringList{"guard", "abc1", "abc1", ""} << ""
                                             << "Add User Fail" << true;
    QTest::newRow("edit refused by the recorder") << 3 << 3 << QStringList{"user2", "abc1", "abc1", ""}
                                                  << "" << "Edit User Fail" << true;
}

void TestUserPage::addAndEditCheckInOrder()
{
    QFETCH(int, listed);
    QFETCH(int, mode);
    QFETCH(QStringList, fields);
    QFETCH(QString, label);
    QFETCH(QString, box);
    QFETCH(bool, sent);
    reply2510(accountList(listed));
    // Only the two refusals by the recorder end in "User Fail"; the box about the maximum number
    // of users starts much the same but ends otherwise.
    const bool refused = box.endsWith(QLatin1String("User Fail"));
    m_f->recorder.results[2530] = refused ? -1 : 0;
    QAddUserDlg* dlg = page()->addUserDialog();
    // Adding goes through the page's button. Editing opens the dialog directly with a record that
    // has only a name, since "ghost" is in no row that could be selected.
    if (mode == 1) {
        button("m_btnAddUser")->click();
        QCOMPARE(edit(dlg, "m_lineEditUserName")->text(), QString());
    } else {
        UserRecord r;
        copyField(r.username, fields[0].toUtf8().constData());
        dlg->setUserRecord(&r, m_f->nvr);
        dlg->setMode(3);
        dlg->show();
    }
    QVERIFY(dlg->isVisible());
    // Filled after the dialog is open, because opening sets the fields itself.
    fill(dlg, fields[0], fields[1], fields[2], fields[3]);
    click(dlg, "m_btnOK");

    QCOMPARE(info(dlg), label.isEmpty() ? label : source("QAddUserDlg", label.toUtf8()));
    QCOMPARE(boxText(dlg), box.isEmpty() ? box : source("QAddUserDlg", box.toUtf8()));
    QCOMPARE(writes().size(), sent ? 1 : 0);
    // Accepted, the dialog goes and the page lists the account; otherwise
    // the dialog stays with its fields.
    const bool accepted = sent && !refused;
    // One flag covers both outcomes: the dialog closes only when the request was sent and not
    // refused. The count grows only for an add, as an edit changes a listed account.
    QCOMPARE(dlg->isVisible(), !accepted);
    QCOMPARE(page()->userCount(), listed + (accepted && mode == 1 ? 1 : 0));
    if (!accepted)
        QCOMPARE(edit(dlg, "m_lineEditPassword")->text(), fields[1]);
    // No row may prepare a logout: those for admin are refused before sending, and the accepted
    // ones concern other accounts.
    QVERIFY(!m_f->control->logoutOnUserReply());
}

void TestUserPage::emailForms_data()
{
    QTest::addColumn<QByteArray>("email");
    QTest::addColumn<int>("result");
    // 1 means accepted and -1 refused. An empty address passes, so the e-mail is optional.
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("a@b.c") << QByteArray("a@b.c") << 1;
    QTest::newRow("no first letter") << QByteArray("@b.c") << -1;
    QTest::newRow("no at sign") << QByteArray("ab.c") << -1;
    QTest::newRow("no dot") << QByteArray("a@bc") << -1;
    QTest::newRow("no last letter") << QByteArray("a@b.") << -1;
    // The dot has to come after the at sign, with at least one character behind it. A second at
    // sign does no harm, as the next row shows.
    QTest::newRow("dot only before the at sign") << QByteArray("a.b@c") << -1;
    QTest::newRow("second at sign") << QByteArray("a@b@c.d") << 1;
}

void TestUserPage::emailForms()
{
    QFETCH(QByteArray, email);
    QTEST(QAddUserDlg::checkEmail(email.constData()), "result");
}

// An edit sends the account's own login type and rights back; an add the
// defaults.
void TestUserPage::editSendsTheAccountsOwnRights()
{
    // Guard's login type 1 and alternating rights differ from what an add sends, so a value lost
    // on the way through the dialog would show in the body.
    reply2510("<U MaxUserNum=\"8\"><A Username=\"admin\" Password=\"p1\" LoginStat=\"2\" Status=\"1\"/>"
              "<A Username=\"guard\" Password=\"g1\" LoginStat=\"1\" Status=\"1\" Email=\"\" "
              "LocalAuthority=\"101010101\" RemoteAuthority=\"0101010101\"/></U>");
    QAddUserDlg* dlg = page()->addUserDialog();
    selectRow(1);
    button("m_btnEditUser")->click();
    QVERIFY(dlg->isVisible());
    QCOMPARE(edit(dlg, "m_lineEditUserName")->text(), QString("guard"));
    QVERIFY(!edit(dlg, "m_lineEditUserName")->isEnabled());
    QVERIFY(usable(dlg)->isEnabled());
    QCOMPARE(usable(dlg)->currentIndex(), 1);
    QCOMPARE(edit(dlg, "m_lineEditPassword")->text(), QString("g1"));
    // The confirmation is left alone. The edit still passes the comparison of the two passwords,
    // so opening the dialog must have filled both.
    edit(dlg, "m_lineEditEmail")->setText("g@x.cn");
    usable(dlg)->setCurrentIndex(0);
    click(dlg, "m_btnOK");
    // The values are name, password, login type, status, e-mail, local and remote rights. Only the
    // status, from index 0, and the e-mail differ from the listed account.
    const UserRecord edited = accountRecord("guard", "g1", "1", "0", "g@x.cn", "101010101", "0101010101");
    QCOMPARE(writes(), QList<QByteArray>{UserConfigBody::addOrEdit(edited, UserConfigBody::kChange)});
    QVERIFY(!dlg->isVisible());
    // No new list has come: the page changes its own row once the recorder accepts.
    QCOMPARE(rows(), (QStringList{"1|admin|Remote|Enable", "2|guard||Disable"}));

    // The add dialog opens empty, with "Disable", and sends the defaults.
    m_f->recorder.clear();
    button("m_btnAddUser")->click();
    QCOMPARE(edit(dlg, "m_lineEditUserName")->text(), QString());
    QVERIFY(edit(dlg, "m_lineEditUserName")->isEnabled());
    QCOMPARE(usable(dlg)->currentIndex(), 0);
    QCOMPARE(dlg->maxUserNum(), 8);
    fill(dlg, "new", "n1", "n1", "", 1);
    click(dlg, "m_btnOK");
    // An add sends login type 2 and nine zeros for each of the rights; the status "1" comes from
    // the index given to fill().
    const UserRecord added = accountRecord("new", "n1", "2", "1", "", "000000000", "000000000");
    QCOMPARE(writes(), QList<QByteArray>{UserConfigBody::addOrEdit(added, UserConfigBody::kAdd)});
    QCOMPARE(rows().last(), QString("3|new||Enable"));
}

void TestUserPage::ownPasswordChangeReturnsToLoginOnTheAnswer()
{
    QAddUserDlg* dlg = page()->addUserDialog();
    // Another account's new password does not log out.
    selectRow(1);
    button("m_btnEditUser")->click();
    fill(dlg, "user2", "New2", "New2", "");
    click(dlg, "m_btnOK");
    QCOMPARE(writes().size(), 1);
    // The same 2530 answer therefore has two effects, depending on this flag: here it is unset and
    // the control stays logged in.
    QVERIFY(!m_f->control->logoutOnUserReply());
    m_f->reply(2530);
    QVERIFY(!m_f->control->loginScreen());

    // The logged-in account cannot disable itself and must change its
    // password (its unchanged one is the login's).
    selectRow(0);
    button("m_btnEditUser")->click();
    QVERIFY(!usable(dlg)->isEnabled());
    edit(dlg, "m_lineEditPassword")->setText(kLoginPassword);
    edit(dlg, "m_lineEditPswConfim")->setText(kLoginPassword);
    click(dlg, "m_btnOK");
    QCOMPARE(info(dlg), source("QAddUserDlg", "Current password is as default"));
    // Still the one request for user2; the refused attempt added none.
    QCOMPARE(writes().size(), 1);
    edit(dlg, "m_lineEditPassword")->setText("New1");
    edit(dlg, "m_lineEditPswConfim")->setText("New1");
    click(dlg, "m_btnOK");
    QCOMPARE(writes().size(), 2);
    QVERIFY(writes().last().contains("Username=\"admin\"\r\nPassword=\"New1\""));
    // Sending only sets the flag. The login screen waits for the answer, so the control is still
    // in use here.
    QVERIFY(m_f->control->logoutOnUserReply());
    QVERIFY(!m_f->control->loginScreen());

    // Only the recorder's answer takes the control back.
    m_f->reply(2510, 0, accountList(3).constData());
    QVERIFY(!m_f->control->loginScreen());
    m_f->reply(2530);
    QVERIFY(m_f->control->loginScreen());
    QVERIFY(!m_f->control->isLoggedIn());
    // The answer uses the flag up, so a later 2530 answer does not log out again.
    QVERIFY(!m_f->control->logoutOnUserReply());
}

// The rights dialog keeps the account's name: after a new list without the
// account it sends nothing (and reads no freed record).
void TestUserPage::rightsDialogFollowsTheAccountByName()
{
    // The local rights are short and hold a character that is neither 0 nor 1, to show how the
    // boxes read the text: the box n is checked only if the character at place n is '1'.
    reply2510("<U><A Username=\"admin\"/><A Username=\"guard\" Password=\"g1\" LoginStat=\"2\" Status=\"1\" "
              "LocalAuthority=\"1x01\" RemoteAuthority=\"0000000001\"/></U>");
    QAuthorityUserDlg* dlg = page()->authorityDialog();
    // The boxes are numbered from 1, as in "m_checkBoxLocal4".
    auto box = [dlg](const char* side, int n) {
        return dlg->findChild<QCheckBox*>(QStringLiteral("m_checkBox%1%2").arg(side).arg(n));
    };
    // The page hides this button, so the test calls its slot directly.
    QVERIFY(!button("m_btnSetAuthority")->isVisible());
    selectRow(1);
    page()->onSetAuthorityBtnClicked();
    QVERIFY(dlg->isVisible());
    QCOMPARE(box("Local", 1)->isChecked(), true);
    QCOMPARE(box("Local", 2)->isChecked(), false); // not a '1'
    QCOMPARE(box("Local", 4)->isChecked(), true);
    QCOMPARE(box("Local", 9)->isChecked(), false); // past the text
    QCOMPARE(box("Remote", 10)->isChecked(), true);
    QCOMPARE(box("Remote", 10)->text(), source("QAuthorityUserDlg", "Shutdown"));
    QCOMPARE(box("Remote", 3)->text(), source("QAuthorityUserDlg", "Voice Talk"));
    box("Remote", 1)->setChecked(true);
    click(dlg, "m_btnOK");
    QCOMPARE(writes().size(), 1);
    // The rights are written anew from the boxes at full length: "1x01" becomes "100100000", with
    // 0 for the odd character and for the five places it lacked. The remote rights gain the first
    // digit and keep the tenth.
    QVERIFY(writes()[0].contains("OperationType=\"3\"\r\nUsername=\"guard\"\r\nPassword=\"g1\"\r\nStatus=\"1\"\r\n"
                                 "LoginStat=\"2\"\r\nEmail=\"\"\r\nLocalAuthority=\"100100000\"\r\n"
                                 "RemoteAuthority=\"1000000001\"\r\n"));
    QVERIFY(!dlg->isVisible());
    // The page's own record follows the accepted change without a new list, and the dialog shows
    // it when opened again.
    QCOMPARE(QByteArray(page()->findUserRecord("guard")->remoteAuthority), QByteArray("1000000001"));

    // Opened again, then the list comes anew without the account.
    page()->onSetAuthorityBtnClicked();
    QCOMPARE(box("Remote", 1)->isChecked(), true);
    // Arrives while the dialog is open, replacing the records it was opened from. OK then looks
    // the name up again, finds no guard, and leaves the count of requests at 1.
    reply2510("<U><A Username=\"admin\"/></U>");
    click(dlg, "m_btnOK");
    QCOMPARE(writes().size(), 1);
    QCOMPARE(boxText(dlg), source("QAuthorityUserDlg", "The user does not exist!"));
    QVERIFY(!dlg->isVisible());
}

void TestUserPage::warningLeadsToThePasswordChange()
{
    // Replaces the control of init() with one logged in by the default password and without a
    // list, so that the next reply is the first.
    start(AppSettings::defaultPassword(), QByteArray());
    PasswordWarningDlg* warning = m_f->control->passwordWarning();
    // start() hides the warning, so it is shown again by hand.
    warning->show();
    // Another account first, and a limit of 8: the dialog is given both.
    reply2510("<U MaxUserNum=\"8\"><A Username=\"guard\" Password=\"g\"/><A Username=\"admin\" Password=\""
              + AppSettings::defaultPassword().toUtf8()
              + "\" LoginStat=\"2\" Status=\"1\" LocalAuthority=\"111111111\" RemoteAuthority=\"1111111111\"/></U>");
    click(warning, "m_OKBtn");
    QVERIFY(!warning->isVisible());
    QAddUserDlg* dlg = warning->addUserDialog();
    QVERIFY(dlg->isVisible());
    QVERIFY(!dlg->parentWidget());
    // A mode of its own for the forced change: the name and the status are both fixed and only the
    // password and e-mail can be edited.
    QCOMPARE(dlg->mode(), 4);
    QCOMPARE(dlg->maxUserNum(), 8);
    QCOMPARE(edit(dlg, "m_lineEditUserName")->text(), QString("admin"));
    QVERIFY(!edit(dlg, "m_lineEditUserName")->isEnabled());
    QVERIFY(!usable(dlg)->isEnabled());

    // The default password (the login's) and the reserved one are refused.
    click(dlg, "m_btnOK");
    // The password is both the login's and the default one. The message is that of the login's, so
    // this check comes before the one for the default password.
    QCOMPARE(info(dlg), source("QAddUserDlg", "Current password is as default"));
    fill(dlg, "admin", AppSettings::reservedPassword(), AppSettings::reservedPassword(), "");
    click(dlg, "m_btnOK");
    QCOMPARE(info(dlg), source("QAddUserDlg", "Reserve password, please choose another password"));
    QVERIFY(writes().isEmpty());

    fill(dlg, "admin", "Fresh9", "Fresh9", "");
    click(dlg, "m_btnOK");
    // Everything but the password is as listed, although the dialog was opened from the warning
    // and not from a selected row.
    const UserRecord admin = accountRecord("admin", "Fresh9", "2", "1", "", "111111111", "1111111111");
    QCOMPARE(writes(), QList<QByteArray>{UserConfigBody::addOrEdit(admin, UserConfigBody::kChange)});
    QVERIFY(!dlg->isVisible());
    QVERIFY(m_f->control->logoutOnUserReply());
    m_f->reply(2530);
    QVERIFY(m_f->control->loginScreen());
}

void TestUserPage::warningBeforeAnyListOpensAnEmptyDialog()
{
    // No reply is played, so there is no record of admin to fill the dialog with.
    start(AppSettings::defaultPassword(), QByteArray());
    PasswordWarningDlg* warning = m_f->control->passwordWarning();
    warning->show();
    click(warning, "m_OKBtn");
    QAddUserDlg* dlg = warning->addUserDialog();
    QVERIFY(dlg->isVisible());
    // The dialog opens all the same, and the check for an empty name keeps OK from sending
    // anything.
    QCOMPARE(edit(dlg, "m_lineEditUserName")->text(), QString());
    click(dlg, "m_btnOK");
    QCOMPARE(info(dlg), source("QAddUserDlg", "The username cannot be empty"));
    QVERIFY(writes().isEmpty());
    // The close button clears and closes.
    click(dlg, "m_btnClose");
    QVERIFY(!dlg->isVisible());
    // The message goes too, so it does not greet the next use of the dialog.
    QCOMPARE(info(dlg), QString());
}

QTEST_MAIN(TestUserPage)
#include "tst_userpage.moc"
