// The channel window's add, edit and modify-IP dialogs inside a control
// whose recorder the test plays: every check in its dialog's order, the
// protocol's port, and the requests each sends. With CORAVEL_SHOTS naming a
// folder, pictures of the dialogs are kept there.
#include "tests/support/ChannelWindowFixture.h"

#include "channels/AddChannelDevDlg.h"
#include "channels/ChannelEditDevDlg.h"
#include "channels/ChannelModifyAllIPDlg.h"
#include "channels/ChannelModifyIPDlg.h"
#include "common/AppSettings.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// The texts typed into a dialog's edits, by object name; "-" leaves one as
// it is.
void type(QWidget* dialog, const QStringList& names, const QStringList& texts)
{
    for (int i = 0; i < names.size(); ++i)
        if (texts.value(i) != QLatin1String("-"))
            dialog->findChild<QLineEdit*>(names[i])->setText(texts.value(i));
}

// The dialogs show their refusals in this label, found by its object name. findChild() returns
// null for a name that does not exist, and the helpers here use its result directly, so a renamed
// widget must be renamed here too.
QString info(QWidget* dialog)
{
    return dialog->findChild<QLabel*>("m_lblTextInfo")->text();
}

QString edit(QWidget* dialog, const char* name)
{
    return dialog->findChild<QLineEdit*>(name)->text();
}

// click() emits its signals before it returns, so a test can check the outcome on the next line
// without waiting. On a disabled button it does nothing.
void ok(QWidget* dialog)
{
    dialog->findChild<QPushButton*>("m_OKBtn")->click();
}

QComboBox* protocol(QWidget* dialog)
{
    return dialog->findChild<QComboBox*>("m_ProtocolCmbBox");
}

void keepShot(QWidget* dialog, const char* name)
{
    // An unset variable reads as an empty string, so an ordinary run writes no pictures. mkpath()
    // also succeeds when the folder is already there.
    const QString folder = qEnvironmentVariable("CORAVEL_SHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        dialog->grab().save(QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".png")));
}

// The order must match the texts in the data rows: address, user, password, port. type() pairs the
// two lists by position.
const QStringList kAddEdits{"m_IPAddrlineEdit", "m_UserNamelineEdit", "m_PassWdlineEdit", "m_PortlineEdit"};
// Here the login comes last, after the three network fields, so rows written for kAddEdits do not
// fit this list.
const QStringList kModifyEdits{"m_IPAddrlineEdit", "m_NetmasklineEdit", "m_GatewaylineEdit", "m_UserNamelineEdit",
                               "m_PassWdlineEdit"};
const QStringList kBatchEdits{"m_StartIPAddrlineEdit", "m_NetmasklineEdit", "m_GatewaylineEdit"};

} // namespace

// Every test builds its own ChannelWindowFixture, and a data-driven test builds a new one per row,
// so listed channels, search hits and preset results do not carry over. Qt Test runs a slot once
// per row of the slot with the same name plus "_data".
class TestChannelDialogs : public QObject {
    Q_OBJECT
private slots:
    void addChecksInOrder_data();
    void addChecksInOrder();
    void addSendsAndResets();
    void protocolWritesThePort();
    void editShowsTheChannel_data();
    void editShowsTheChannel();
    void editSendsOnlyAChange();
    void modifyIpShowsTheDevice();
    void modifyIpChecksInOrder_data();
    void modifyIpChecksInOrder();
    void modifyIpSends();
    void batchStartsFromTheRecordersPrefix();
    void batchChecksInOrder_data();
    void batchChecksInOrder();
};

// The first four rows fill one more field each time, so the message shows which empty field is
// reported first. The last two have no empty field and reach the tests on the address itself.
void TestChannelDialogs::addChecksInOrder_data()
{
    QTest::addColumn<QStringList>("texts"); // address, user, password, port
    QTest::addColumn<QString>("message");
    QTest::newRow("all empty: the address first") << QStringList{"", "", "", ""}
                                                  << "The IP address can not be empty";
    QTest::newRow("user") << QStringList{"192.168.1.9", "", "", ""} << "The username cannot be empty";
    QTest::newRow("password") << QStringList{"192.168.1.9", "u", "", ""} << "The password cannot be empty";
    QTest::newRow("port") << QStringList{"192.168.1.9", "u", "p", ""} << "The port cannot be empty";
    // 256 is one more than an octet can hold. The address gets into the edit through setText(), so
    // it is the check behind OK that refuses it here.
    QTest::newRow("256") << QStringList{"192.168.1.256", "u", "p", "80"} << "IP address is not legal";
    // This depends on addChecksInOrder() listing channel 1 at this same address.
    QTest::newRow("on a channel") << QStringList{"192.168.1.101", "u", "p", "80"}
                                  << "The device has already existed";
}

void TestChannelDialogs::addChecksInOrder()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, message);
    ChannelWindowFixture w;
    w.open();
    w.list(channelInfo(1, "192.168.1.101"));
    AddChannelDevDlg* d = w.window->addDeviceDialog();
    // The row becomes the ChannelId of the request, as addSendsAndResets() shows with 3.
    d->setRow(2);
    d->show();
    type(d, kAddEdits, texts);
    // Opening the window and listing channels may have sent requests of their own. Clearing here,
    // right before OK, makes the isEmpty() check below speak of the click alone.
    w.f.recorder.clear();
    ok(d);
    QCOMPARE(info(d), message);
    // A refusal keeps the dialog open, with the typed texts there to be corrected.
    QVERIFY(d->isVisible());
    QVERIFY(w.f.recorder.sent.isEmpty());
    if (message == QLatin1String("The device has already existed"))
        keepShot(d, "add-device");
}

// Checks the starting values, sends one request, then checks that both ways out of the dialog, OK
// and Cancel, bring the starting values back.
void TestChannelDialogs::addSendsAndResets()
{
    ChannelWindowFixture w;
    w.open();
    AddChannelDevDlg* d = w.window->addDeviceDialog();
    QCOMPARE(edit(d, "m_UserNamelineEdit"), QStringLiteral("admin"));
    QCOMPARE(edit(d, "m_PassWdlineEdit"), AppSettings::defaultPassword());
    QCOMPARE(edit(d, "m_PortlineEdit"), QStringLiteral("8091"));
    QCOMPARE(d->findChild<QLineEdit*>("m_PassWdlineEdit")->echoMode(), QLineEdit::Password);
    d->setRow(3);
    d->show();
    // The protocol has to be chosen before the port is typed: a change of protocol writes its own
    // port into the edit and would replace 99999 with 80.
    protocol(d)->setCurrentIndex(1);
    // A translated entry text is not what decides the protocol.
    protocol(d)->setItemText(1, QStringLiteral("ONVIF (other)"));
    // Five digits above 65535 pass the validator and go out unchanged.
    type(d, kAddEdits, {"192.168.1.10", "root", "a\"b", "99999"});
    // The validator limits the form of the text and not its value, so 99999 counts as acceptable
    // and must appear unchanged as CtrlPort.
    QCOMPARE(d->findChild<QLineEdit*>("m_PortlineEdit")->hasAcceptableInput(), true);
    ok(d);
    // Comparing with a one-element list also proves that exactly one 3804 request went out. The
    // quote in the password a"b has to become &quot;, or it would end the attribute early.
    QCOMPARE(w.bodies(3804), QList<QByteArray>{"<ChannelInfo\nChannelId=\"3\"\nProtocol=\"ONVIF\"\n"
                                               "IPAddress=\"192.168.1.10\"\nCtrlPort=\"99999\"\n"
                                               "Username=\"root\"\nPassword=\"a&quot;b\"\n/>\n"});
    QVERIFY(!d->isVisible());
    // The accepted dialog is reset as it closes, so the next add starts without this camera's
    // address, login or message.
    QCOMPARE(info(d), QString());
    QCOMPARE(edit(d, "m_IPAddrlineEdit"), QString());
    QCOMPARE(edit(d, "m_UserNamelineEdit"), QStringLiteral("admin"));
    QCOMPARE(edit(d, "m_PassWdlineEdit"), AppSettings::defaultPassword());
    QCOMPARE(edit(d, "m_PortlineEdit"), QStringLiteral("8091"));
    // Index 0 belongs together with the port 8091 checked above. Resetting one without the other
    // would show a port of the wrong protocol.
    QCOMPARE(protocol(d)->currentIndex(), 0);

    // Cancel resets what was typed too.
    d->show();
    type(d, kAddEdits, {"1.2.3.4", "x", "y", "1"});
    d->findChild<QPushButton*>("m_CancelBtn")->click();
    QVERIFY(!d->isVisible());
    QCOMPARE(edit(d, "m_IPAddrlineEdit"), QString());
    QCOMPARE(edit(d, "m_UserNamelineEdit"), QStringLiteral("admin"));
}

// A change of protocol overwrites the port, even one typed by hand, in both the add and the edit
// dialog.
void TestChannelDialogs::protocolWritesThePort()
{
    ChannelWindowFixture w;
    QWidget* dialogs[] = {w.window->addDeviceDialog(), w.window->editDeviceDialog()};
    for (QWidget* d : dialogs) {
        QLineEdit* port = d->findChild<QLineEdit*>("m_PortlineEdit");
        protocol(d)->setCurrentIndex(0);
        // 1234 is neither protocol's default, so the 80 below can only come from the change of
        // index. The same value is put back before the way from 1 to 0.
        port->setText("1234");
        protocol(d)->setCurrentIndex(1);
        QCOMPARE(port->text(), QStringLiteral("80"));
        port->setText("1234");
        protocol(d)->setCurrentIndex(0);
        QCOMPARE(port->text(), QStringLiteral("8091"));
        QCOMPARE(protocol(d)->count(), 2);
        QCOMPARE(protocol(d)->itemText(0), QStringLiteral("VXP"));
        QCOMPARE(protocol(d)->itemText(1), QStringLiteral("ONVIF"));
        // The Chinese-text validator refuses the ideographs only.
        QLineEdit* user = d->findChild<QLineEdit*>("m_UserNamelineEdit");
        // validate() takes the text and the cursor position by non-const reference, so both must
        // be named variables and not temporaries.
        int at = 0;
        QString chinese = QString::fromUtf8("\xe4\xb8\x80"); // U+4E00
        QCOMPARE(user->validator()->validate(chinese, at), QValidator::Invalid);
        // U+00F6 lies outside ASCII and must still pass. The hex escape ends at the "o", which is
        // not a hexadecimal digit.
        QString latin = QStringLiteral("r\xf6ot");
        QCOMPARE(user->validator()->validate(latin, at), QValidator::Acceptable);
        QCOMPARE(user->maxLength(), 31);
    }
}

// Two rows per protocol: one with a stored port, which must be shown, and one with port 0, which
// must give way to the default, 8091 for VXP and 80 for ONVIF. The other protocol's port is 0 in
// each row, so a port taken from the wrong field would not match.
void TestChannelDialogs::editShowsTheChannel_data()
{
    // The row values carry a "u" suffix because Qt Test requires the type streamed in to match the
    // column's type exactly.
    QTest::addColumn<uint>("protocol");
    QTest::addColumn<uint>("vxpPort");
    QTest::addColumn<uint>("onvifPort");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("port");
    QTest::newRow("vxp") << 0u << 9000u << 0u << 0 << "9000";
    QTest::newRow("vxp, no port") << 0u << 0u << 0u << 0 << "8091";
    QTest::newRow("onvif") << 1u << 0u << 8080u << 1 << "8080";
    QTest::newRow("onvif, no port") << 1u << 0u << 0u << 1 << "80";
}

void TestChannelDialogs::editShowsTheChannel()
{
    QFETCH(uint, protocol);
    QFETCH(uint, vxpPort);
    QFETCH(uint, onvifPort);
    QFETCH(int, index);
    QFETCH(QString, port);
    ChannelWindowFixture w;
    ChannelEditDevDlg* d = w.window->editDeviceDialog();
    // The record is a plain block of fields. Starting from zero leaves the ones not set below
    // empty instead of undefined.
    ChannelRecord channel = ChannelRecord::zeroed();
    channel.protocol = protocol;
    channel.vxpPort = vxpPort;
    channel.onvifPort = onvifPort;
    copyField(channel.ipAddress, "192.168.1.101");
    copyField(channel.username, "root");
    copyField(channel.password, "pw");
    // A null channel is allowed and gives the title without an address. The real channel set next
    // must replace it.
    d->setChannel(nullptr, w.f.nvr, 0);
    QCOMPARE(d->findChild<QLabel*>("m_lblTextTitle")->text(), QStringLiteral("Login Setting"));
    d->setChannel(&channel, w.f.nvr, 0);
    QCOMPARE(d->findChild<QLabel*>("m_lblTextTitle")->text(), QStringLiteral("192.168.1.101-Login Set"));
    QCOMPARE(edit(d, "m_UserNamelineEdit"), QStringLiteral("root"));
    QCOMPARE(edit(d, "m_PassWdlineEdit"), QStringLiteral("pw"));
    // The fetched variable "protocol" hides the helper of the same name, so the helper is reached
    // through the global scope.
    QCOMPARE(::protocol(d)->currentIndex(), index);
    QCOMPARE(edit(d, "m_PortlineEdit"), port);
    // True for the row "onvif" alone, so one picture is kept and not overwritten by later rows.
    if (protocol == 1 && onvifPort)
        keepShot(d, "edit-device");
}

void TestChannelDialogs::editSendsOnlyAChange()
{
    ChannelWindowFixture w;
    w.open();
    // This puts the camera into the window's search data with the same address, login and port as
    // the channel record built below. The accepted edit is later looked for there.
    w.hit(searchHit("192.168.1.30", "VXP", 8091, "", "admin", "old"));
    w.endSearch();
    ChannelEditDevDlg* d = w.window->editDeviceDialog();
    ChannelRecord channel = ChannelRecord::zeroed();
    copyField(channel.ipAddress, "192.168.1.30");
    copyField(channel.username, "admin");
    copyField(channel.password, "old");
    channel.vxpPort = 8091;
    // The last argument is the channel number: the 2 comes back as ChannelId="2" in the request.
    d->setChannel(&channel, w.f.nvr, 2);
    d->show();
    w.f.recorder.clear();
    // Left as shown: nothing is sent and the dialog stays open.
    ok(d);
    QVERIFY(w.f.recorder.sent.isEmpty());
    QVERIFY(d->isVisible());
    // An emptied user name counts as a change, so OK goes on to the checks and reports it. The "-"
    // entries leave the password and the port as shown.
    type(d, {"m_UserNamelineEdit", "m_PassWdlineEdit", "m_PortlineEdit"}, {"", "-", "-"});
    ok(d);
    QCOMPARE(info(d), QStringLiteral("The username cannot be empty"));
    // The user name is back to its old value, while password and port differ, and the request
    // still has to carry the full login.
    type(d, {"m_UserNamelineEdit", "m_PassWdlineEdit", "m_PortlineEdit"}, {"admin", "new", "8000"});
    ok(d);
    QCOMPARE(w.bodies(3804), QList<QByteArray>{"<ChannelInfo\nChannelId=\"2\"\nProtocol=\"VXP\"\n"
                                               "IPAddress=\"192.168.1.30\"\nCtrlPort=\"8000\"\n"
                                               "Username=\"admin\"\nPassword=\"new\"\n/>\n"});
    QVERIFY(!d->isVisible());
    // The accepted edit reaches the search data, whose netmask and gateway
    // stay as the search found them.
    const ChannelRecord* r = w.window->findSearchRecord("192.168.1.30");
    // The field is a character array. QByteArray() copies it up to the terminating zero, which
    // makes this a comparison of text and not of pointers.
    QCOMPARE(QByteArray(r->password), QByteArray("new"));
    QCOMPARE(r->vxpPort, 8000u);
    // The edited channel record has an empty netmask and gateway, since it began zeroed. Copying
    // it whole over the search record would wipe these two, so the update has to go field by
    // field.
    QCOMPARE(QByteArray(r->netmask), QByteArray("255.255.255.0"));
    QCOMPARE(QByteArray(r->gateway), QByteArray("192.168.1.1"));

    // An ONVIF channel is always sent; a refused one leaves the search data.
    channel.protocol = 1;
    // The port now sits in the ONVIF field, and the dialog must read it from there: the request
    // below carries CtrlPort="80".
    channel.vxpPort = 0;
    channel.onvifPort = 80;
    copyField(channel.password, "new");
    d->setChannel(&channel, w.f.nvr, 2);
    d->show();
    w.f.recorder.clear();
    // Makes the recorder refuse the request with -1. The texts in the dialog are left as shown, so
    // the request that follows is due to the protocol and not to a change.
    w.f.recorder.results[3804] = -1;
    ok(d);
    QCOMPARE(w.bodies(3804).size(), 1);
    QVERIFY(w.bodies(3804).first().contains("Protocol=\"ONVIF\"\nIPAddress=\"192.168.1.30\"\nCtrlPort=\"80\""));
    // The dialog closes although the request was refused. The modify-IP dialog differs: it stays
    // open, as modifyIpSends() checks.
    QVERIFY(!d->isVisible());
    // The search record was VXP and must remain so. r is the pointer taken before the second edit,
    // so this also relies on the search data keeping that record in place.
    QCOMPARE(r->protocol, 0u);
}

// For a VXP device the login edits are locked and the device's own network is shown. For an ONVIF
// device the login is open and the recorder's network takes its place.
void TestChannelDialogs::modifyIpShowsTheDevice()
{
    ChannelWindowFixture w;
    ChannelModifyIPDlg* d = w.window->modifyIpDialog();
    ChannelRecord device = ChannelRecord::zeroed();
    copyField(device.ipAddress, "192.168.1.30");
    copyField(device.netmask, "255.255.0.0");
    copyField(device.gateway, "192.168.0.1");
    copyField(device.username, "cam");
    copyField(device.password, "pw");
    d->setChannel(&device, w.f.nvr);
    QCOMPARE(d->findChild<QLabel*>("m_lblTextTitle")->text(), QStringLiteral("Modify IP-192.168.1.30"));
    QCOMPARE(edit(d, "m_IPAddrlineEdit"), QStringLiteral("192.168.1.30"));
    QCOMPARE(edit(d, "m_NetmasklineEdit"), QStringLiteral("255.255.0.0"));
    QCOMPARE(edit(d, "m_GatewaylineEdit"), QStringLiteral("192.168.0.1"));
    QCOMPARE(edit(d, "m_UserNamelineEdit"), QStringLiteral("cam"));
    QVERIFY(!d->findChild<QLineEdit*>("m_UserNamelineEdit")->isEnabled());
    QVERIFY(!d->findChild<QLineEdit*>("m_PassWdlineEdit")->isEnabled());
    // An ONVIF device: the login can be typed, the recorder's network shows.
    device.protocol = 1;
    d->setChannel(&device, w.f.nvr);
    QVERIFY(d->findChild<QLineEdit*>("m_UserNamelineEdit")->isEnabled());
    QVERIFY(d->findChild<QLineEdit*>("m_PassWdlineEdit")->isEnabled());
    QCOMPARE(edit(d, "m_NetmasklineEdit"), QStringLiteral("255.255.255.0"));
    QCOMPARE(edit(d, "m_GatewaylineEdit"), QStringLiteral("192.168.1.1"));
    int at = 0;
    QString bad = QStringLiteral("192.168.1.256");
    // Invalid, rather than Intermediate, means a line edit rejects the keystroke that would
    // complete this text.
    QCOMPARE(d->findChild<QLineEdit*>("m_IPAddrlineEdit")->validator()->validate(bad, at), QValidator::Invalid);
}

void TestChannelDialogs::modifyIpChecksInOrder_data()
{
    QTest::addColumn<QStringList>("texts"); // address, netmask, gateway, user, password
    QTest::addColumn<QString>("message");
    // A valid pair for the rows that are meant to pass the network checks and fail at a later one.
    const QString m = "255.255.255.0", g = "192.168.1.1";
    QTest::newRow("all empty: the address first") << QStringList{"", "", "", "", ""}
                                                  << "The IP address can not be empty";
    // "x" is no address, yet the complaint is about the empty netmask: the tests for empty network
    // fields come before the format test.
    QTest::newRow("netmask") << QStringList{"x", "", "", "", ""} << "The Subnet mask can not be empty";
    QTest::newRow("gateway") << QStringList{"x", "y", "", "", ""} << "The Gateway can not be empty";
    // The user and password are empty here too, so the comparison with the gateway also comes
    // before the login checks.
    QTest::newRow("the gateway's, before any format test")
        << QStringList{"bad", "bad", "bad", "", ""} << "The IP address is the same as the gateway";
    // The address is still malformed in this row and the next, which places the login checks ahead
    // of the format test.
    QTest::newRow("user") << QStringList{"bad", m, g, "", ""} << "The username cannot be empty";
    QTest::newRow("password") << QStringList{"bad", m, g, "u", ""} << "The password cannot be empty";
    QTest::newRow("address format") << QStringList{"192.168.1.256", m, g, "u", "p"} << "Input is not legal";
    QTest::newRow("netmask format") << QStringList{"192.168.1.50", "255.255.255", g, "u", "p"}
                                    << "Input is not legal";
    // The address the device already has, since modifyIpChecksInOrder() opens the dialog on
    // 192.168.1.30.
    QTest::newRow("own address") << QStringList{"192.168.1.30", m, g, "u", "p"}
                                 << "Modify the IP failure, please re-enter IP!";
    QTest::newRow("another subnet") << QStringList{"192.168.2.5", m, g, "u", "p"}
                                    << "IP and Subnet mask is inconsistent,now use old settings!";
    QTest::newRow(".0") << QStringList{"192.168.1.0", m, g, "u", "p"} << "IP address is invalid";
    QTest::newRow(".255") << QStringList{"192.168.1.255", m, g, "u", "p"} << "IP address is invalid";
    QTest::newRow("on a channel") << QStringList{"192.168.1.101", m, g, "u", "p"}
                                  << "The IP address is occupied";
    // 031 has to be read as decimal 31, which is the second search hit. Comparing the texts would
    // miss it, and reading it as octal would give 25.
    QTest::newRow("a searched camera's, with zeros") << QStringList{"192.168.1.031", m, g, "u", "p"}
                                                     << "The IP address is occupied";
}

void TestChannelDialogs::modifyIpChecksInOrder()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, message);
    ChannelWindowFixture w;
    w.open();
    w.list(channelInfo(1, "192.168.1.101"));
    // The device is ONVIF, so its user and password are open to typing and are judged like the
    // other fields.
    w.hit(searchHit("192.168.1.30", "ONVIF", 80));
    w.hit(searchHit("192.168.1.31"));
    w.endSearch();
    ChannelModifyIPDlg* d = w.window->modifyIpDialog();
    d->setChannel(w.window->findSearchRecord("192.168.1.30"), w.f.nvr);
    d->show();
    type(d, kModifyEdits, texts);
    w.f.recorder.clear();
    ok(d);
    QCOMPARE(info(d), message);
    QVERIFY(d->isVisible());
    QVERIFY(w.f.recorder.sent.isEmpty());
    if (message == QLatin1String("IP and Subnet mask is inconsistent,now use old settings!"))
        keepShot(d, "modify-ip");
}

void TestChannelDialogs::modifyIpSends()
{
    ChannelWindowFixture w;
    w.open();
    // A VXP device found without a user name cannot be changed here.
    w.hit(searchHit("192.168.1.30", "VXP", 8091, "", "", "pw"));
    w.hit(searchHit("192.168.1.31", "ONVIF", 8080));
    w.endSearch();
    ChannelModifyIPDlg* d = w.window->modifyIpDialog();
    d->setChannel(w.window->findSearchRecord("192.168.1.30"), w.f.nvr);
    d->show();
    // The user name is left as found, which is empty, so a new address alone is not enough to
    // send.
    type(d, kModifyEdits, {"192.168.1.60", "-", "-", "-", "-"});
    ok(d);
    QCOMPARE(info(d), QStringLiteral("The username cannot be empty"));

    // The same open dialog is given another device. The message of the refusal above must be gone
    // by the check after the next OK.
    d->setChannel(w.window->findSearchRecord("192.168.1.31"), w.f.nvr);
    type(d, kModifyEdits, {"192.168.1.61", "-", "-", "root", "p<w>"});
    w.f.recorder.results[3809] = -1;
    ok(d);
    // A refused request: no message, the dialog stays open.
    QCOMPARE(info(d), QString());
    QVERIFY(d->isVisible());
    // The second OK follows without retyping, so the refused attempt must have left the edits as
    // they were.
    w.f.recorder.results[3809] = 0;
    ok(d);
    QVERIFY(!d->isVisible());
    // Compared byte for byte, including the blank after REQUEST_PARAM and the missing line break
    // at the end. "p<w>" goes out with entities. The typed address and login are joined by what
    // the search hit supplied, such as the old address, the serial number and the port 8080.
    const QByteArray body = "<REQUEST_PARAM \nProtocol=\"ONVIF\"\nIPAddressOld=\"192.168.1.31\"\n"
                            "IPAddressNew=\"192.168.1.61\"\nUsername=\"root\"\nPassword=\"p&lt;w&gt;\"\n"
                            "SN=\"SN-192.168.1.31\"\nMacAddress=\"00:11\"\nNetmask=\"255.255.255.0\"\n"
                            "Gateway=\"192.168.1.1\"\nDNS1=\"8.8.8.8\"\nDNS2=\"\"\nCtrlPort=\"8080\"\n/>";
    // Two equal bodies: the refused attempt and the accepted one. The extra parentheses keep the
    // macro from splitting its arguments at the comma inside the braces.
    QCOMPARE(w.bodies(3809), (QList<QByteArray>{body, body}));
    QCOMPARE(w.f.recorder.sent.last().handle, ControlFixture::kHandle);
    // The window's data change only with the reply.
    QVERIFY(w.window->findSearchRecord("192.168.1.31"));
}

void TestChannelDialogs::batchStartsFromTheRecordersPrefix()
{
    ChannelWindowFixture w;
    ChannelModifyAllIPDlg* d = w.window->modifyAllIpDialog();
    copyField(w.f.nvr->address, "192.168.1.100");
    d->setDevice(w.f.nvr);
    QCOMPARE(edit(d, "m_StartIPAddrlineEdit"), QStringLiteral("192.168.1.11"));
    QCOMPARE(edit(d, "m_NetmasklineEdit"), QStringLiteral("255.255.255.0"));
    QCOMPARE(edit(d, "m_GatewaylineEdit"), QStringLiteral("192.168.1.1"));
    QCOMPARE(d->findChild<QPushButton*>("m_CancelBtn")->text(), QStringLiteral("Quit"));
    // A host name has no dotted prefix to build on, so the start address must be empty and not a
    // leftover of the previous device.
    copyField(w.f.nvr->address, "recorder");
    d->setDevice(w.f.nvr);
    QCOMPARE(edit(d, "m_StartIPAddrlineEdit"), QString());
    d->setDevice(nullptr);
}

// An empty message marks a batch that is sent, and newAddresses then lists what the request must
// contain. The other rows expect no request at all.
void TestChannelDialogs::batchChecksInOrder_data()
{
    QTest::addColumn<QStringList>("texts"); // start, netmask, gateway
    QTest::addColumn<QString>("message");   // empty: sent
    QTest::addColumn<QByteArrayList>("newAddresses");
    const QString m = "255.255.255.0", g = "192.168.1.1";
    // These messages say "null" where the dialog for a single device says "empty". The texts are
    // compared exactly, so the two sets are not interchangeable.
    QTest::newRow("all empty") << QStringList{"", "", ""} << "The IP address can not be null" << QByteArrayList{};
    QTest::newRow("netmask") << QStringList{"x", "", ""} << "The Subnet mask can not be null" << QByteArrayList{};
    QTest::newRow("gateway") << QStringList{"x", "y", ""} << "The Gateway can not be null" << QByteArrayList{};
    QTest::newRow("the gateway's") << QStringList{"bad", m, "bad"} << "The IP address is the same as the gateway"
                                   << QByteArrayList{};
    QTest::newRow("another subnet, before the format test")
        << QStringList{"192.168.2.256", m, g} << "IP and Subnet mask is inconsistent,now use old settings!"
        << QByteArrayList{};
    QTest::newRow(".0") << QStringList{"192.168.1.0", m, g} << "IP address is invalid" << QByteArrayList{};
    QTest::newRow(".255") << QStringList{"192.168.1.255", m, g} << "IP address is invalid" << QByteArrayList{};
    // The trailing blank is the sole defect of this address.
    QTest::newRow("format") << QStringList{"192.168.1.50 ", m, g} << "Input is not legal" << QByteArrayList{};
    QTest::newRow("start on a channel") << QStringList{"192.168.1.101", m, g} << "The IP address is occupied"
                                        << QByteArrayList{};
    // Two devices are in the batch, so a start of .100 also needs .101, which channel 1 holds. The
    // message names that later address, and nothing is sent for the first device either.
    QTest::newRow("a later address on a channel") << QStringList{"192.168.1.100", m, g}
                                                  << "The IP address 192.168.1.101 is occupied"
                                                  << QByteArrayList{};
    // The first device would get .254 and the second .255, which is not a host address. The batch
    // is refused as a whole.
    QTest::newRow("past the end of the subnet")
        << QStringList{"192.168.1.254", m, g}
        << "Not enough IP addresses after the start address" << QByteArrayList{};
    QTest::newRow("sent") << QStringList{"192.168.1.11", m, g} << ""
                          << QByteArrayList{"192.168.1.11", "192.168.1.12"};
}

void TestChannelDialogs::batchChecksInOrder()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, message);
    QFETCH(QByteArrayList, newAddresses);
    ChannelWindowFixture w;
    w.open();
    w.list(channelInfo(1, "192.168.1.101"));
    w.hit(searchHit("192.168.1.30"));
    w.hit(searchHit("192.168.1.31"));
    w.endSearch();
    // After this click both hits take part in the batch, which is why the row "sent" expects two
    // new addresses.
    w.box("m_SearchViewAllChkBox")->click();
    ChannelModifyAllIPDlg* d = w.window->modifyAllIpDialog();
    d->show();
    // setDevice() fills in the suggested addresses, so it must come before type(), or it would
    // overwrite the row's texts.
    d->setDevice(w.f.nvr);
    type(d, kBatchEdits, texts);
    w.f.recorder.clear();
    ok(d);
    QCOMPARE(info(d), message);
    // The dialog is open exactly when it shows a message. A batch that was sent closes it.
    QCOMPARE(d->isVisible(), !message.isEmpty());
    if (message.startsWith(QLatin1String("Not enough")))
        keepShot(d, "batch-modify-ip");
    const QList<QByteArray> bodies = w.bodies(3810);
    // The whole batch travels in one 3810 request. A failed comparison leaves the test at once, so
    // first() below is not reached with an empty list.
    QCOMPARE(bodies.size(), newAddresses.isEmpty() ? 0 : 1);
    for (const QByteArray& address : newAddresses)
        QVERIFY(bodies.first().contains("IPAddressNew=\"" + address + "\""));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestChannelDialogs)
#include "tst_channeldialogs.moc"
