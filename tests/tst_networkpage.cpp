// The network page and the cloud password dialog inside a control whose
// recorder the test plays: reply 2005 on the page, every check of a save in
// its order, the 2025 body, the return to the login screen, and the cloud
// password's reply, checks and write.
#include "tests/support/ConfigWindowFixture.h"

#include "config/QEthernetCloudPwSet.h"
#include "config/QSysCnfEthernetSetting.h"
#include "config/QSysCnfGB28181Setting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

namespace {

// Index of the tab that the fixture is told to open.
constexpr int kNetworkTab = 7;

// LAN1 at the control's address, LAN2 in the next subnet with DHCP on; the
// MAC and cloud ID hold characters that must be escaped on the way back.
const QByteArray kReply = "<LANConfig\r\nDHCP=\"0\"\r\nIPAddress=\"192.168.1.88\"\r\n"
                          "Netmask=\"255.255.255.0\"\r\nGateway=\"192.168.1.1\"\r\n"
                          "MacAddress=\"00:1A:2B:00:00:01\"\r\nDNS1=\"192.168.1.1\"\r\nDNS2=\"8.8.8.8\"\r\n"
                          "Login=\"1\"\r\nCloundID=\"CV&amp;01&quot;\"\r\nMTU=\"1500\"\r\nConflictSelfAda=\"1\"\r\n/>\r\n"
                          "<NetworkLanMode\r\nMode=\"0\"\r\nDefaultGateWayIndex=\"0\"\r\n/>\r\n"
                          "<LAN1Config\r\nDHCP=\"1\"\r\nIPAddress=\"192.168.2.88\"\r\nNetmask=\"255.255.255.0\"\r\n"
                          "Gateway=\"192.168.2.1\"\r\nMacAddress=\"a&lt;b\"\r\nConflictSelfAda=\"0\"\r\n/>";

// Works on a copy, so kReply stays as it is for the other tests. The pattern spans both attributes
// and has to match kReply to the byte: if the text there changes, replace() finds nothing and the
// reply comes back with mode 0.
QByteArray withMode(int mode, int route)
{
    QByteArray r = kReply;
    return r.replace("Mode=\"0\"\r\nDefaultGateWayIndex=\"0\"",
                     "Mode=\"" + QByteArray::number(mode) + "\"\r\nDefaultGateWayIndex=\""
                         + QByteArray::number(route) + "\"");
}

} // namespace

// Each test gets its own window on the network tab, already filled by one reply 2005. What a test
// does then shows in the page's edits, in its two LAN records and in the list of requests the
// recorder took.
class TestNetworkPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void replyShowsTheFirstLanAndTheMode();
    void replyWithDhcpLocksTheAddresses();
    void choosingALanShowsItsRecord();
    void saveWritesTheBodyByteForByte();
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void addressChangeReturnsToLogin_data();
    void addressChangeReturnsToLogin();
    void actionsNeedALogin();

    void cloudPasswordRules_data();
    void cloudPasswordRules();
    void cloudPasswordReplyReachesTheClosedDialog();
    void cloudPasswordWrite_data();
    void cloudPasswordWrite();
    void cloudButtonAsksAndOpens();

private:
    QSysCnfEthernetSetting* page() const { return m_w->window()->ethernetPage(); }
    QEthernetCloudPwSet* dialog() const { return page()->cloudPasswordDialog(); }
    QLineEdit* edit(const char* name) const { return childOf<QLineEdit>(page(), name); }
    QCheckBox* box(const char* name) const { return childOf<QCheckBox>(page(), name); }
    QComboBox* combo(const char* name) const { return childOf<QComboBox>(page(), name); }
    QString info() const { return childOf<QLabel>(page(), "m_lblTextInfo")->text(); }
    // isVisibleTo() tells whether the widget would show if the page did, so the answer does not
    // depend on whether the page itself is on the screen.
    bool shown(const char* name) const { return childOf<QWidget>(page(), name)->isVisibleTo(page()); }
    // Steps a user takes: "ip=TEXT", "mask=", "gw=", "dns1=", "dns2=",
    // "mtu=" type into an edit; "dhcp" and "multi" click a box; "lan=N"
    // picks a LAN.
    void act(const QStringList& steps);

    // Made in init() and deleted in cleanup(), so window, page and dialog last for one test or
    // data row.
    ConfigWindowFixture* m_w = nullptr;
};

void TestNetworkPage::init()
{
    m_w = new ConfigWindowFixture(kNetworkTab);
    m_w->reply(2005, kReply);
    // Drops the requests sent while the window opened. The tests count from here, which is why
    // some can expect exactly one request or none.
    m_w->f.recorder.clear();
}

void TestNetworkPage::cleanup()
{
    delete m_w;
    m_w = nullptr;
}

// Runs the steps in the order given, which matters: a LAN choice counts only once multi-IP is on,
// and a typed value goes to the LAN shown at that moment.
void TestNetworkPage::act(const QStringList& steps)
{
    const QMap<QString, const char*> edits = {
        {"ip", "m_lineEditIPAddress"}, {"mask", "m_lineEditSubnetMask"}, {"gw", "m_lineEditGateway"},
        {"dns1", "m_lineEditFirstDNS"}, {"dns2", "m_lineEditSecondDNS"}, {"mtu", "m_lineEditMTUSet"}};
    for (const QString& step : steps) {
        const QString key = step.section('=', 0, 0);
        // "ip=" gives an empty value, which empties the edit. A step without "=", such as "dhcp",
        // gives an empty value too, which is not used.
        const QString value = step.section('=', 1);
        // A click toggles, so "multi" given twice switches the mode on and off again.
        if (key == "dhcp")
            box("m_AutoGetIPChkBox")->click();
        else if (key == "multi")
            box("m_MultipleIPChkBox")->click();
        else if (key == "lan")
            combo("m_cbxLanMode")->setCurrentIndex(value.toInt());
        else
            typeInto(edit(edits.value(key)), value);
    }
}

// Follows one reply into the edits, the records and the window, then sends further replies to the
// same page to see what each changes and what it leaves alone.
void TestNetworkPage::replyShowsTheFirstLanAndTheMode()
{
    QCOMPARE(edit("m_lineEditIPAddress")->text(), QString("192.168.1.88"));
    QCOMPARE(edit("m_lineEditSubnetMask")->text(), QString("255.255.255.0"));
    QCOMPARE(edit("m_lineEditGateway")->text(), QString("192.168.1.1"));
    QCOMPARE(edit("m_lineEditMacAddress")->text(), QString("00:1A:2B:00:00:01"));
    QVERIFY(!edit("m_lineEditMacAddress")->isEnabled());
    QCOMPARE(edit("m_lineEditFirstDNS")->text(), QString("192.168.1.1"));
    QCOMPARE(edit("m_lineEditSecondDNS")->text(), QString("8.8.8.8"));
    QCOMPARE(edit("m_lineEditMTUSet")->text(), QString("1500"));
    QCOMPARE(edit("m_lineEditCloudState")->text(), QString("Online"));
    // The reply holds CV&amp;01&quot; and the edit shows it unescaped.
    QCOMPARE(edit("m_lineEditCloudID")->text(), QString("CV&01\""));
    QVERIFY(box("m_ConflictSelfAdaChkBox")->isChecked());
    QVERIFY(!box("m_MultipleIPChkBox")->isChecked());
    QVERIFY(!shown("m_cbxLanMode") && !shown("m_cbxDefaultRoute") && !shown("m_labelDefaultRoute"));
    QVERIFY(!shown("m_btnCloudPwSet"));
    // The second LAN is read into its record at once, although the edits show only the first.
    QCOMPARE(QByteArray(page()->lanRecord(1).ipAddress), QByteArray("192.168.2.88"));
    QCOMPARE(QByteArray(page()->lanRecord(1).macAddress), QByteArray("a<b"));

    // Mode 1 shows the LAN choice and the route, and the window (and with it
    // the GB28181 page) learns the mode; Mode 0 takes both back.
    m_w->reply(2005, withMode(1, 1));
    QVERIFY(box("m_MultipleIPChkBox")->isChecked());
    QVERIFY(shown("m_cbxLanMode") && shown("m_cbxDefaultRoute") && shown("m_labelDefaultRoute"));
    QCOMPARE(combo("m_cbxDefaultRoute")->currentIndex(), 1);
    // The mode has to reach the window and, through it, the other page, because both keep an
    // answer of their own.
    QVERIFY(m_w->window()->isMultipleIPEnabled());
    QVERIFY(m_w->window()->gb28181Page()->isMultipleIPEnabled());
    // A route the combo does not have leaves it as it was.
    m_w->reply(2005, withMode(1, 7));
    QCOMPARE(combo("m_cbxDefaultRoute")->currentIndex(), 1);
    m_w->reply(2005, withMode(0, 0));
    QVERIFY(!box("m_MultipleIPChkBox")->isChecked());
    QVERIFY(!shown("m_cbxLanMode") && !shown("m_cbxDefaultRoute"));
    QVERIFY(!m_w->window()->isMultipleIPEnabled());

    // Another cloud state keeps the shown one; a text that is not XML
    // changes nothing.
    QByteArray odd = kReply;
    // replace() changes the copy in place, so both changes are in the reply. The new address
    // arriving beside the kept state shows that one odd value does not discard the rest.
    m_w->reply(2005, odd.replace("Login=\"1\"", "Login=\"5\"").replace("192.168.1.88", "192.168.1.77"));
    QCOMPARE(edit("m_lineEditCloudState")->text(), QString("Online"));
    QCOMPARE(edit("m_lineEditIPAddress")->text(), QString("192.168.1.77"));
    // The element is never closed. The address in it is readable, but must not be taken over from
    // a text that fails to parse.
    m_w->reply(2005, "<LANConfig IPAddress=\"10.0.0.1\"");
    QCOMPARE(edit("m_lineEditIPAddress")->text(), QString("192.168.1.77"));
}

void TestNetworkPage::replyWithDhcpLocksTheAddresses()
{
    QByteArray dhcp = kReply;
    // Both patterns occur once in kReply, in the first LAN's part; the second LAN has DHCP on
    // already.
    m_w->reply(2005, dhcp.replace("DHCP=\"0\"", "DHCP=\"1\"").replace("Login=\"1\"", "Login=\"0\""));
    QVERIFY(box("m_AutoGetIPChkBox")->isChecked());
    for (const char* name : {"m_lineEditIPAddress", "m_lineEditSubnetMask", "m_lineEditGateway",
                             "m_lineEditFirstDNS", "m_lineEditSecondDNS"})
        QVERIFY2(!edit(name)->isEnabled(), name);
    // The conflict setting is locked along with the addresses, and comes back with them below.
    QVERIFY(!box("m_ConflictSelfAdaChkBox")->isEnabled());
    QCOMPARE(edit("m_lineEditCloudState")->text(), QString("Offline"));
    // Unchecking gives them back and clears the record's flag.
    box("m_AutoGetIPChkBox")->click();
    QVERIFY(edit("m_lineEditIPAddress")->isEnabled() && box("m_ConflictSelfAdaChkBox")->isEnabled());
    // The click writes to the record straight away, without a save.
    QCOMPARE(page()->lanRecord(0).dhcp, 0);
}

void TestNetworkPage::choosingALanShowsItsRecord()
{
    // Without the multi-IP mode the choice shows nothing new.
    combo("m_cbxLanMode")->setCurrentIndex(1);
    QCOMPARE(edit("m_lineEditIPAddress")->text(), QString("192.168.1.88"));
    // Put back to the first entry so that "lan=1" below is a real change: a combo box sends no
    // change signal when the index stays the same.
    combo("m_cbxLanMode")->setCurrentIndex(0);

    act({"multi", "lan=1"});
    QCOMPARE(edit("m_lineEditIPAddress")->text(), QString("192.168.2.88"));
    QCOMPARE(edit("m_lineEditGateway")->text(), QString("192.168.2.1"));
    QCOMPARE(edit("m_lineEditMacAddress")->text(), QString("a<b"));
    // One label serves both LANs, so its text has to follow the choice.
    QCOMPARE(childOf<QLabel>(page(), "m_labelConflictSelfAda")->text(), QString("ConflictSelf-adaption-LAN2"));
    // The second LAN's DHCP (on) is shown and cannot be changed here.
    QVERIFY(box("m_AutoGetIPChkBox")->isChecked() && !box("m_AutoGetIPChkBox")->isEnabled());
    QVERIFY(!edit("m_lineEditIPAddress")->isEnabled());
    QVERIFY(!box("m_ConflictSelfAdaChkBox")->isChecked());
    // The MTU comes only with the first LAN's part of the reply and is shown unchanged for the
    // second.
    QCOMPARE(edit("m_lineEditMTUSet")->text(), QString("1500"));
    // Edits go to the record shown.
    typeInto(edit("m_lineEditIPAddress"), "192.168.2.90");
    // Typing goes into the record at once, and only into that of the LAN shown; the first keeps
    // its address.
    QCOMPARE(QByteArray(page()->lanRecord(1).ipAddress), QByteArray("192.168.2.90"));
    QCOMPARE(QByteArray(page()->lanRecord(0).ipAddress), QByteArray("192.168.1.88"));

    // The 999 stands only in the edit. Choosing the other LAN fills the edit from the record
    // again, which still holds 1500.
    edit("m_lineEditMTUSet")->setText("999");
    act({"lan=0"});
    QCOMPARE(edit("m_lineEditIPAddress")->text(), QString("192.168.1.88"));
    QCOMPARE(edit("m_lineEditMTUSet")->text(), QString("1500"));
    QVERIFY(box("m_AutoGetIPChkBox")->isEnabled() && !box("m_AutoGetIPChkBox")->isChecked());
    QCOMPARE(childOf<QLabel>(page(), "m_labelConflictSelfAda")->text(), QString("ConflictSelf-adaption-LAN1"));

    // A reply refills the edits with the first LAN whatever LAN is chosen.
    act({"lan=1"});
    m_w->reply(2005, withMode(1, 0));
    // The combo keeps the second entry while the edits show the first LAN's address.
    QCOMPARE(combo("m_cbxLanMode")->currentIndex(), 1);
    QCOMPARE(edit("m_lineEditIPAddress")->text(), QString("192.168.1.88"));
}

// Compares the whole body, as attribute order, line ends and escapes all count. Next to kReply
// only three values differ: MTU 1400, Mode 1 and DefaultGateWayIndex 1. Cloud ID and login state,
// which the test never edits, go back as they came, and the MAC gets its escapes again.
void TestNetworkPage::saveWritesTheBodyByteForByte()
{
    act({"multi", "lan=0"});
    combo("m_cbxDefaultRoute")->setCurrentIndex(1);
    typeInto(edit("m_lineEditMTUSet"), "1400");
    childOf<QPushButton>(page(), "m_btnSave")->click();
    const QList<QByteArray> sent = m_w->sets(2025);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0], QByteArray("<LANConfig\r\nDHCP=\"0\"\r\nIPAddress=\"192.168.1.88\"\r\n"
                                 "Netmask=\"255.255.255.0\"\r\nGateway=\"192.168.1.1\"\r\n"
                                 "MacAddress=\"00:1A:2B:00:00:01\"\r\nDNS1=\"192.168.1.1\"\r\n"
                                 "DNS2=\"8.8.8.8\"\r\nLogin=\"1\"\r\nCloundID=\"CV&amp;01&quot;\"\r\n"
                                 "MTU=\"1400\"\r\nConflictSelfAda=\"1\"\r\n/>\r\n"
                                 "<NetworkLanMode\r\nMode=\"1\"\r\nDefaultGateWayIndex=\"1\"\r\n/>\r\n"
                                 "<LAN1Config\r\nDHCP=\"1\"\r\nIPAddress=\"192.168.2.88\"\r\n"
                                 "Netmask=\"255.255.255.0\"\r\nGateway=\"192.168.2.1\"\r\n"
                                 "MacAddress=\"a&lt;b\"\r\nConflictSelfAda=\"0\"\r\n/>"));
    // The request must carry the handle of the login, not a value of the page's own.
    QCOMPARE(m_w->f.recorder.sent.last().handle, ControlFixture::kHandle);
    QCOMPARE(m_w->boxText(), QString("Config Success"));
    // The record takes the new MTU with the save that succeeded.
    QCOMPARE(page()->lanRecord(0).mtu, 1400);
    QVERIFY(m_w->window()->isMultipleIPEnabled());
    // The address did not change, so the write's reply must not end the session.
    QVERIFY(!m_w->window()->logoutOnLanReply());
}

// Each row starts from the valid reply and spoils as little as it needs, so the message names the
// check that stopped the save. Rows with two faults fix which check comes first.
void TestNetworkPage::saveChecksInOrder_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("message"); // empty: the save is sent
    const QString scope = "The setting value is out of scope";
    const QString illegal = "Input is not legal";
    const QString invalid1 = "LAN1 IP address is invalid";
    // The four rows at 499, 500, 1500 and 1501 set the range: both ends belong to it.
    QTest::newRow("MTU 499") << QStringList{"mtu=499"} << scope;
    QTest::newRow("MTU 1501") << QStringList{"mtu=1501"} << scope;
    QTest::newRow("MTU empty") << QStringList{"mtu="} << scope;
    QTest::newRow("MTU 500") << QStringList{"mtu=500"} << QString();
    QTest::newRow("MTU 1500") << QStringList{"mtu=1500"} << QString();
    // Two values are wrong here, and the MTU's message has to win.
    QTest::newRow("MTU before the empty IP") << QStringList{"ip=", "mtu=1501"} << scope;
    QTest::newRow("IP empty") << QStringList{"ip="} << "The IP address can not be empty";
    QTest::newRow("mask empty") << QStringList{"mask="} << "The Subnet mask can not be empty";
    QTest::newRow("gateway empty") << QStringList{"gw="} << "The Gateway can not be empty";
    QTest::newRow("IP is the gateway") << QStringList{"ip=192.168.1.1"} << "The IP address is the same as the gateway";
    QTest::newRow("IP not dotted") << QStringList{"ip=192.168.1"} << illegal;
    QTest::newRow("mask not dotted") << QStringList{"mask=255.255.255.256"} << illegal;
    QTest::newRow("gateway not dotted") << QStringList{"gw=gateway"} << illegal;
    QTest::newRow("primary DNS empty") << QStringList{"dns1="} << "The Primary DNS can not be empty";
    QTest::newRow("primary DNS not dotted") << QStringList{"dns1=dns.local"} << illegal;
    QTest::newRow("secondary DNS empty") << QStringList{"dns2="} << "The Secondary DNS can not be empty";
    // With DHCP on, neither an empty first nor a malformed second DNS stops the save. The next row
    // shows that the address itself is still checked.
    QTest::newRow("DHCP needs no DNS") << QStringList{"dhcp", "dns1=", "dns2=x"} << QString();
    QTest::newRow("DHCP still needs the address") << QStringList{"dhcp", "ip=1.2.3"} << illegal;
    QTest::newRow("host .0") << QStringList{"ip=192.168.1.0"} << invalid1;
    QTest::newRow("host .255") << QStringList{"ip=192.168.1.255"} << invalid1;
    QTest::newRow("outside the gateway's subnet") << QStringList{"ip=192.168.1.10", "gw=192.168.2.1"}
                                                  << "LAN1  IP and Subnet mask is inconsistent,now use old settings!";
    // The bad address is typed with the second LAN shown, then the first is chosen again, so the
    // save has to find it in the record and not in the edits.
    QTest::newRow("LAN2 host .0") << QStringList{"multi", "lan=1", "ip=192.168.2.0", "lan=0"}
                                  << "LAN2 IP address is invalid";
    QTest::newRow("LAN2 outside its subnet") << QStringList{"multi", "lan=1", "gw=192.168.3.1", "lan=0"}
                                             << "LAN2 IP and Subnet mask is inconsistent,now use old settings!";
    // The second "multi" turns the mode off. The bad address stays in the second record, but no
    // longer counts.
    QTest::newRow("LAN2 untested without multi-IP")
        << QStringList{"multi", "lan=1", "ip=192.168.2.0", "lan=0", "multi"} << QString();
    // Two equal addresses are refused even with the mode off, unlike the second LAN's other
    // faults.
    QTest::newRow("both LANs at one address, multi-IP off")
        << QStringList{"multi", "lan=1", "ip=192.168.1.88", "lan=0", "multi"}
        << "The LAN1 IP address is the same as LAN2 IP address";
}

void TestNetworkPage::saveChecksInOrder()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, message);
    act(steps);
    // A copy taken after the steps and before the save, so it already holds what typing wrote.
    // What is compared later is the effect of the save alone.
    const LanConfigRecord before = page()->lanRecord(0);
    childOf<QPushButton>(page(), "m_btnSave")->click();
    QCOMPARE(info(), message);
    // Exactly one write for a valid page and none after a failed check; the message line stays
    // empty when the save goes through.
    QCOMPARE(m_w->sets(2025).size(), message.isEmpty() ? 1 : 0);
    if (message.isEmpty()) {
        QCOMPARE(m_w->boxText(), QString("Config Success"));
        return;
    }
    // A failed check keeps the record as it was, the MTU included, and an
    // emptied edit never reached it.
    QCOMPARE(page()->lanRecord(0).mtu, before.mtu);
    QCOMPARE(QByteArray(page()->lanRecord(0).ipAddress), QByteArray(before.ipAddress));
    QVERIFY(QByteArray(page()->lanRecord(0).ipAddress).size() > 0);
}

// The page returns to the login screen only if the write was accepted and the first LAN's address
// is a new one. The rows take these conditions apart.
void TestNetworkPage::addressChangeReturnsToLogin_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("result"); // of the write
    QTest::addColumn<bool>("logsOut");
    QTest::newRow("unchanged") << QStringList{} << 0 << false;
    QTest::newRow("LAN1 changed") << QStringList{"ip=192.168.1.99"} << 0 << true;
    // The address shown is the second LAN's; the control's is kept.
    QTest::newRow("saved with LAN2 shown") << QStringList{"multi", "lan=1"} << 0 << false;
    QTest::newRow("write refused") << QStringList{"ip=192.168.1.99"} << -1 << false;
}

void TestNetworkPage::addressChangeReturnsToLogin()
{
    QFETCH(QStringList, steps);
    QFETCH(int, result);
    QFETCH(bool, logsOut);
    // Sets what the recorder answers to the write; a negative value stands for a refused one.
    m_w->f.recorder.results[2025] = result;
    act(steps);
    childOf<QPushButton>(page(), "m_btnSave")->click();
    QCOMPARE(m_w->boxText(), QString(result < 0 ? "Config Fail" : "Config Success"));
    // The save only raises the flag. The session ends later, when the reply to the write arrives,
    // so the flag is checked before that reply is played.
    QCOMPARE(m_w->window()->logoutOnLanReply(), logsOut);
    m_w->f.reply(2025, result);
    // Main view and login screen change places: with a logout the view is gone and the login
    // screen is there, otherwise the other way round.
    QCOMPARE(m_w->f.control->mainView() == nullptr, logsOut);
    QCOMPARE(m_w->f.control->loginScreen() != nullptr, logsOut);
}

void TestNetworkPage::actionsNeedALogin()
{
    // A handle of 0 means no login here. The page answers with a message, while the cloud dialog
    // stays silent.
    m_w->f.nvr->loginHandle = 0;
    childOf<QPushButton>(page(), "m_btnSave")->click();
    QCOMPARE(m_w->boxText(), QString("Please Login Device First!"));
    m_w->window()->messageBox()->hide();
    // This reply leaves the cloud button hidden, so its slot is called directly.
    page()->onCloudPwSetBtnClicked();
    QCOMPARE(m_w->boxText(), QString("Please Login Device First!"));
    QVERIFY(!dialog()->isVisible());
    // The cloud password's OK does nothing at all without a login.
    childOf<QLineEdit>(dialog(), "m_lineEditPassword")->setText("abc12345");
    childOf<QLineEdit>(dialog(), "m_lineEditPasswordComfirm")->setText("abc12345");
    m_w->window()->messageBox()->hide();
    // Both passwords are valid and equal, so the missing login is the only thing that can stop the
    // write.
    dialog()->onOKBtnClicked();
    QCOMPARE(ConfigWindowFixture::boxText(dialog()->messageBox()), QString());
    QVERIFY(m_w->f.recorder.sent.isEmpty());
}

// The rows fix the order of the checks: an empty field comes before the length, and the length of
// either field before the comparison of the two.
void TestNetworkPage::cloudPasswordRules_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("reason"); // empty: valid
    const QString mix = "Must contain numbers, letters(can not use special symbols)";
    QTest::newRow("8 mixed") << "abcd1234" << "abcd1234" << QString();
    QTest::newRow("16 mixed") << "abcdefgh12345678" << "abcdefgh12345678" << QString();
    QTest::newRow("8 letters") << "abcdefgh" << "abcdefgh" << mix;
    QTest::newRow("8 digits") << "12345678" << "12345678" << mix;
    // Nine characters with letters and digits pass on length, so only the blank can refuse them.
    QTest::newRow("a blank") << "abcd 1234" << "abcd 1234" << mix;
    QTest::newRow("punctuation") << "abcd-1234" << "abcd-1234" << mix;
    // The accented letter does not count as a letter: only ASCII letters and digits are accepted.
    QTest::newRow("a letter beyond ASCII") << "abcd1234\u00e9" << "abcd1234\u00e9" << mix;
    QTest::newRow("5 mixed") << "ab123" << "ab123" << "The length is 8-16 characters";
    // The two also differ, but the short confirmation is reported first.
    QTest::newRow("confirmation short") << "abcd1234" << "ab12" << "The length is 8-16 characters";
    QTest::newRow("two valid ones") << "abcd1234" << "abcd1235" << "The secret of the two inputs is inconsistent";
    QTest::newRow("one empty") << "abcd1234" << "" << "Please enter your password";
}

void TestNetworkPage::cloudPasswordRules()
{
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(QString, reason);
    QLabel* tip = childOf<QLabel>(dialog(), "m_labelTip");
    // The text set beforehand shows that a valid password leaves the tip untouched instead of
    // emptying it.
    tip->setText("before");
    QCOMPARE(dialog()->checkPassword(password, confirm), reason.isEmpty() ? 0 : -1);
    QCOMPARE(tip->text(), reason.isEmpty() ? QString("before") : reason);
}

void TestNetworkPage::cloudPasswordReplyReachesTheClosedDialog()
{
    QVERIFY(!dialog()->isVisible());
    QLineEdit* password = childOf<QLineEdit>(dialog(), "m_lineEditPassword");
    QLineEdit* confirm = childOf<QLineEdit>(dialog(), "m_lineEditPasswordComfirm");
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    m_w->reply(2515, "<CloudConfig\r\nPasswd=\"abc12345\"\r\n/>");
    QCOMPARE(password->text(), QString("abc12345"));
    QCOMPARE(confirm->text(), QString("abc12345"));
    // The window keeps a copy of its own next to the two edits, and the reply fills all three.
    QCOMPARE(m_w->window()->cloudPassword(), QString("abc12345"));
    // A root with a child, a malformed text or no Passwd change nothing.
    for (const char* reply : {"<CloudConfig Passwd=\"other123\">text</CloudConfig>",
                              "<CloudConfig Passwd=\"other123\"", "<CloudConfig Other=\"1\"/>"}) {
        // The first two replies carry another password, so taking one over would show in the
        // window's copy or in the edit.
        m_w->reply(2515, reply);
        QCOMPARE(m_w->window()->cloudPassword(), QString("abc12345"));
        QCOMPARE(password->text(), QString("abc12345"));
    }
    // Any root counts; an empty value empties.
    m_w->reply(2515, "<X Passwd=\"\"/>");
    QCOMPARE(m_w->window()->cloudPassword(), QString());
    // A seventeenth character cannot be typed.
    password->clear();
    // Seventeen keys are sent and the last one, "9", is dropped.
    QTest::keyClicks(password, "abcdefgh123456789");
    QCOMPARE(password->text(), QString("abcdefgh12345678"));
}

void TestNetworkPage::cloudPasswordWrite_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("box"); // of the dialog
    QTest::newRow("accepted") << ControlFixture::kHandle << 0 << "Config Success";
    QTest::newRow("refused") << ControlFixture::kHandle << -1 << "Config Fail";
    // A negative handle brings the message in the dialog's box, where a handle of 0 brings
    // nothing. No request goes out, so the result in this row is never used.
    QTest::newRow("negative handle") << -5 << 0 << "Please Login Device First!";
}

void TestNetworkPage::cloudPasswordWrite()
{
    QFETCH(int, handle);
    QFETCH(int, result);
    QFETCH(QString, box);
    // Set up before the first reply so that the lines logged for both the old and the new password
    // are caught.
    LogCapture log;
    m_w->reply(2515, "<CloudConfig Passwd=\"old12345\"/>");
    m_w->f.nvr->loginHandle = handle;
    m_w->f.recorder.results[2535] = result;
    dialog()->show();
    QLabel* tip = childOf<QLabel>(dialog(), "m_labelTip");
    // A tip left from an earlier failure must be gone after OK; the text put in here makes that
    // visible.
    tip->setText("a hint");
    childOf<QLineEdit>(dialog(), "m_lineEditPassword")->setText("New14567");
    childOf<QLineEdit>(dialog(), "m_lineEditPasswordComfirm")->setText("New14567");
    dialog()->onOKBtnClicked();
    QCOMPARE(tip->text(), QString());
    // The dialog reports in a message box of its own, not in the window's.
    QCOMPARE(ConfigWindowFixture::boxText(dialog()->messageBox()), box);
    const QList<QByteArray> sent = m_w->sets(2535);
    if (handle > 0)
        QCOMPARE(sent, QList<QByteArray>{"<CloudConfig\r\nPasswd=\"New14567\"\r\n/>"});
    else
        QVERIFY(sent.isEmpty());
    // Closed only once written; the window's copy waits for the next reply.
    QCOMPARE(dialog()->isVisible(), result < 0 || handle < 0);
    QCOMPARE(childOf<QLineEdit>(dialog(), "m_lineEditPassword")->text(), QString("New14567"));
    // The edits already hold the new password, but the window's copy still has the old one, even
    // after an accepted write.
    QCOMPARE(m_w->window()->cloudPassword(), QString("old12345"));
    // Neither password may stand in any line of the log, whichever way the write ended.
    for (const QString& line : LogCapture::lines())
        QVERIFY2(!line.contains("New14567") && !line.contains("old12345"), qPrintable(line));
}

void TestNetworkPage::cloudButtonAsksAndOpens()
{
    page()->onCloudPwSetBtnClicked();
    // Opening asks for the current password once, with a Get, and the dialog shows without waiting
    // for the reply.
    QCOMPARE(m_w->f.recorder.commands(), QList<int>{2515});
    QCOMPARE(m_w->f.recorder.sent[0].call, RequestRecorder::Get);
    QVERIFY(dialog()->isVisible());
    QCOMPARE(childOf<QLabel>(dialog(), "m_labelTip")->text(),
             QString("The length is 8-16 characters,\nMust contain numbers, letters (can not use special symbols)"));
    // Cancel empties both edits and closes.
    m_w->reply(2515, "<CloudConfig Passwd=\"abc12345\"/>");
    childOf<QPushButton>(dialog(), "m_btnCancel")->click();
    QVERIFY(!dialog()->isVisible());
    QCOMPARE(childOf<QLineEdit>(dialog(), "m_lineEditPassword")->text(), QString());
    QCOMPARE(childOf<QLineEdit>(dialog(), "m_lineEditPasswordComfirm")->text(), QString());
    // Cancel empties the edits but leaves the window's copy, which only a reply changes.
    QCOMPARE(m_w->window()->cloudPassword(), QString("abc12345"));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestNetworkPage)
#include "tst_networkpage.moc"
