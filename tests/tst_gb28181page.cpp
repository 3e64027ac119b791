// The GB28181 page and its channel ID dialog inside a control whose
// recorder the test plays: reply 2015, the checks of a save in their order,
// the 2035 body, and the channel IDs the dialog hands back.
#include "tests/support/ConfigWindowFixture.h"

#include "common/KorvanaEvent.h"
#include "config/GB28181EditVideoChnDlg.h"
#include "config/QSysCnfGB28181Setting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

constexpr int kNetworkTab = 7;
// The window learns which page to show from this number, sent as the argument of the hover event
// in showPage. It has to stay in step with the window's own page numbering, or page() is tested
// without having been opened.
constexpr int kGb28181Page = 9;

// The prefix has 18 characters and the channel is padded to two, so channel 2 gives
// 34020000001310000002, the 20 characters a save asks of an ID. A channel above 99 would make it
// 21.
QByteArray sipId(int channel)
{
    return QByteArray("340200000013100000") + QByteArray::number(channel).rightJustified(2, '0');
}

// The element is left open on purpose: reply() appends the channel lines and the closing. The
// password is escaped as XML needs it, so the page must show pa"ss and write the escape again.
const QByteArray kSettings = "<GB28181Config\r\nEnable=\"1\"\r\nDefaultLanIndex=\"1\"\r\nLocalPort=\"5060\"\r\n"
                             "SipServerID=\"34020000002000000001\"\r\nSipServerDomain=\"3402000000\"\r\n"
                             "SipServerIP=\"192.168.1.200\"\r\nSipServerPort=\"5061\"\r\n"
                             "SipUserID=\"34020000001110000001\"\r\nSipUserPassword=\"pa&quot;ss\"\r\n"
                             "SipRegExpires=\"3600\"\r\nSipHeartBeatCycle=\"60\"\r\nSipHeartBeatTimeOutNum=\"3\"\r\n";

// Plays the recorder's answer to request 2015. With channels 0 it holds the settings alone, and
// enable replaces the value in the one attribute that reads Enable="1".
QByteArray reply(int channels, const QByteArray& enable = "1")
{
    QByteArray r = kSettings;
    r.replace("Enable=\"1\"", "Enable=\"" + enable + "\"");
    for (int n = 1; n <= channels; ++n)
        r += "ch" + QByteArray::number(n) + "_SipDeviceID=\"" + sipId(n) + "\"\r\n";
    return r + "/>";
}

// What a save of kSettings sends, with the lines of these channels.
QByteArray body(int channels, int lanIndex, const QByteArray& port = "5060")
{
    // Spelled out instead of built from kSettings, because the comparison is byte for byte and
    // also fixes the order of the attributes and the line ends.
    QByteArray b = "<GB28181Config\r\nEnable=\"1\"\r\nDefaultLanIndex=\"" + QByteArray::number(lanIndex)
        + "\"\r\nLocalPort=\"" + port
        + "\"\r\nSipServerID=\"34020000002000000001\"\r\nSipServerDomain=\"3402000000\"\r\n"
          "SipServerIP=\"192.168.1.200\"\r\nSipServerPort=\"5061\"\r\nSipUserID=\"34020000001110000001\"\r\n"
          "SipUserPassword=\"pa&quot;ss\"\r\nSipRegExpires=\"3600\"\r\nSipHeartBeatCycle=\"60\"\r\n"
          "SipHeartBeatTimeOutNum=\"3\"\r\n";
    for (int n = 1; n <= channels; ++n)
        b += "ch" + QByteArray::number(n) + "_SipDeviceID=\"" + sipId(n) + "\"\r\n";
    // The last attribute line already ends in a line break, so this leaves an empty line before
    // the closing, which reply() does not have.
    return b + "\r\n/>";
}

} // namespace

// Qt Test runs init and cleanup around each test function and around each row of its data, so no
// edit, entry or message is carried from one case to the next. The small accessors look their
// widget up by object name on each call instead of keeping pointers.
class TestGb28181Page : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void replyFillsTheSettingsAndTheTable();
    void lanChoiceNeedsBothMultiIpFlags_data();
    void lanChoiceNeedsBothMultiIpFlags();
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void saveWithoutARecorder();
    void channelIdDialogKeepsAnIdOfItsOwn();
    void setChannelSipIdResults_data();
    void setChannelSipIdResults();
    void pageShownWithoutItsReply();

private:
    QSysCnfGB28181Setting* page() const { return m_w->window()->gb28181Page(); }
    GB28181EditVideoChnDlg* dialog() const { return page()->channelIdDialog(); }
    QLineEdit* edit(const char* name) const { return childOf<QLineEdit>(page(), name); }
    QTableWidget* table() const { return childOf<QTableWidget>(page(), "m_TableWidgetChn"); }
    QString info() const { return childOf<QLabel>(page(), "m_lblTextInfo")->text(); }
    // The page and the dialog both name their message label m_lblTextInfo, so the parent handed to
    // childOf decides whose message is read.
    QString dialogInfo() const { return childOf<QLabel>(dialog(), "m_lblTextInfo")->text(); }
    // Shows the page as the pointer does: the request, then the recorder.
    void showPage();
    void save() { childOf<QPushButton>(page(), "m_btnSave")->click(); }
    // The row's Edit button, clicked once the table is laid out.
    void clickEdit(int row);
    void enterInDialog(const QString& id);

    ConfigWindowFixture* m_w = nullptr;
};

// Leaves the page open with four channels, filled from a reply. The channel count is set before
// the page is shown, and what the recorder noted while showing it is cleared last, so that a test
// sees only what it caused itself.
void TestGb28181Page::init()
{
    m_w = new ConfigWindowFixture(kNetworkTab);
    m_w->f.nvr->channelCount = 4;
    showPage();
    m_w->reply(2015, reply(4));
    m_w->f.recorder.clear();
}

// Runs after a failed check too, so a test may return early without leaking its window.
void TestGb28181Page::cleanup()
{
    delete m_w;
    m_w = nullptr;
}

void TestGb28181Page::showPage()
{
    // Away and back, so that the hover counts as a new page.
    m_w->window()->selectTab(0);
    m_w->window()->selectTab(kNetworkTab);
    // The posted event belongs to Qt, which deletes it. sendPostedEvents with type 0 delivers
    // whatever waits for the window at once, so the page has handled the hover when this returns.
    QCoreApplication::postEvent(m_w->window(), new KorvanaEvent(KorvanaEvent::ConfigPageHover, kGb28181Page, 0));
    QCoreApplication::sendPostedEvents(m_w->window(), 0);
}

void TestGb28181Page::clickEdit(int row)
{
    // Column 2 holds the Edit button as a cell widget. A QVERIFY that fails here leaves only this
    // helper: the calling test is marked failed but runs on.
    auto* button = qobject_cast<QPushButton*>(table()->cellWidget(row, 2));
    QVERIFY(button);
    // Until the table is laid out a new button sits at the viewport's origin, which belongs to row
    // 0. For row 1 the check therefore fails at first, and the macro runs the event loop until the
    // button has moved to its own row or the time is up.
    QTRY_VERIFY(table()->indexAt(button->pos()).row() == row);
    button->click();
}

// Goes through the OK button and not the page's setter, so the dialog's own checks and messages
// take part.
void TestGb28181Page::enterInDialog(const QString& id)
{
    childOf<QLineEdit>(dialog(), "m_lineEditVideoChnSipID")->setText(id);
    childOf<QPushButton>(dialog(), "m_OKBtn")->click();
}

void TestGb28181Page::replyFillsTheSettingsAndTheTable()
{
    QVERIFY(childOf<QCheckBox>(page(), "m_EnableChkBox")->isChecked());
    QCOMPARE(edit("m_lineEditSipPort")->text(), QString("5060"));
    QCOMPARE(edit("m_lineEditSipSvrID")->text(), QString("34020000002000000001"));
    QCOMPARE(edit("m_lineEditSipSvrIP")->text(), QString("192.168.1.200"));
    QCOMPARE(edit("m_lineEditSipSvrPort")->text(), QString("5061"));
    // The reply carries pa&quot;ss; the edit must hold the decoded quote, while the echo mode
    // hides it on screen.
    QCOMPARE(edit("m_lineEditAuthPass")->text(), QString("pa\"ss"));
    QCOMPARE(edit("m_lineEditAuthPass")->echoMode(), QLineEdit::Password);
    QCOMPARE(edit("m_lineEditHbTimes")->text(), QString("3"));
    QCOMPARE(table()->rowCount(), 4);
    // Rows count from 0 and channels from 1: row 0 shows "1" with the ID of channel 1, and entry 0
    // carries channel 1.
    for (int r = 0; r < 4; ++r) {
        QCOMPARE(table()->item(r, 0)->text(), QString::number(r + 1));
        QCOMPARE(table()->item(r, 1)->text(), QString(sipId(r + 1)));
        QVERIFY(qobject_cast<QPushButton*>(table()->cellWidget(r, 2)));
        QCOMPARE(page()->channelEntries()[size_t(r)].channel, r + 1);
    }
    // isVisibleTo asks whether the widget would show if the page did, so the result does not
    // depend on the window being on screen.
    QVERIFY(!childOf<QWidget>(page(), "m_cbxLanMode")->isVisibleTo(page()));

    // Enable 0 locks the ten edits and the table; the box gives them back.
    m_w->reply(2015, reply(4, "0"));
    QVERIFY(!childOf<QCheckBox>(page(), "m_EnableChkBox")->isChecked());
    QVERIFY(!edit("m_lineEditSipPort")->isEnabled() && !edit("m_lineEditHbTimes")->isEnabled());
    QVERIFY(!table()->isEnabled());
    childOf<QCheckBox>(page(), "m_EnableChkBox")->click();
    QVERIFY(edit("m_lineEditSipPort")->isEnabled() && table()->isEnabled());

    // Read without a recorder in the window too; a reply without the
    // element, or not XML, changes nothing.
    m_w->window()->setDevice(nullptr);
    // The changed copy is a temporary that lives until the call returns, so its constData stays
    // valid while the page parses. Only LocalPort holds 5060; the server port is 5061 and stays.
    page()->parseConfigXml(QByteArray(reply(4)).replace("5060", "5070").constData());
    QCOMPARE(edit("m_lineEditSipPort")->text(), QString("5070"));
    page()->parseConfigXml("<Other LocalPort=\"1\"/>");
    page()->parseConfigXml("<GB28181Config LocalPort=\"1\"");
    // Both texts before this carry LocalPort="1". The 5070 still standing shows that neither the
    // foreign element nor the unclosed one was taken over in part.
    QCOMPARE(edit("m_lineEditSipPort")->text(), QString("5070"));

    // A recorder without channels leaves the earlier rows.
    m_w->window()->setDevice(m_w->f.nvr);
    // The table and the entries part ways here: the four old rows stay visible while the entries
    // behind them are gone.
    m_w->f.nvr->channelCount = 0;
    showPage();
    m_w->reply(2015, reply(0));
    QCOMPARE(table()->rowCount(), 4);
    QVERIFY(page()->channelEntries().empty());
}

void TestGb28181Page::lanChoiceNeedsBothMultiIpFlags_data()
{
    QTest::addColumn<bool>("supported");
    QTest::addColumn<bool>("enabled");
    // The reply always names LAN index 1, so a 0 here means that the page set the recorder's value
    // aside because one of the flags was missing.
    QTest::addColumn<int>("lanIndex"); // sent
    QTest::newRow("both") << true << true << 1;
    QTest::newRow("supported only") << true << false << 0;
    QTest::newRow("enabled only") << false << true << 0;
}

void TestGb28181Page::lanChoiceNeedsBothMultiIpFlags()
{
    QFETCH(bool, supported);
    QFETCH(bool, enabled);
    QFETCH(int, lanIndex);
    // Both flags are set before the reply, so that it is read with them in force.
    m_w->window()->setMultipleIPSupported(supported);
    m_w->window()->setMultipleIPEnabled(enabled);
    m_w->reply(2015, reply(4));
    auto* lan = childOf<QComboBox>(page(), "m_cbxLanMode");
    QCOMPARE(lan->isVisibleTo(page()), supported && enabled);
    QCOMPARE(childOf<QWidget>(page(), "m_labelNetWork")->isVisibleTo(page()), supported && enabled);
    QCOMPARE(lan->currentIndex(), lanIndex);
    // The choice is set to 1 even where it is hidden. With "supported only" the body must still
    // say DefaultLanIndex="0", so what is sent follows the flags and not the combo box alone.
    lan->setCurrentIndex(1);
    save();
    // Comparing with a list of one body also proves that one click sends exactly one write.
    QCOMPARE(m_w->sets(2035), QList<QByteArray>{body(4, lanIndex)});
    QCOMPARE(m_w->boxText(), QString("Config Success"));
    QCOMPARE(info(), QString());
}

void TestGb28181Page::saveChecksInOrder_data()
{
    // Each entry names the part of an edit's object name after m_lineEdit, then its text:
    // "SipPort=1024" puts 1024 into m_lineEditSipPort. Fields not listed keep the valid values of
    // kSettings, so the message can only come from the field that was changed.
    QTest::addColumn<QStringList>("edits"); // object name suffix = text
    QTest::addColumn<QString>("message");   // empty: sent
    QTest::addColumn<QByteArray>("port");   // as sent
    const QString p = "Please enter a valid:";
    // These rows fix the local port's range at 1025 to 65535, with the nearest value outside it on
    // either side.
    QTest::newRow("port 1024") << QStringList{"SipPort=1024"} << p + "Local SIP port" << QByteArray();
    QTest::newRow("port 65536") << QStringList{"SipPort=65536"} << p + "Local SIP port" << QByteArray();
    QTest::newRow("port 1025") << QStringList{"SipPort=1025"} << QString() << QByteArray("1025");
    QTest::newRow("port 65535") << QStringList{"SipPort=65535"} << QString() << QByteArray("65535");
    // The port is checked as a number but sent as text: 01025 counts as 1025 and keeps its leading
    // zero in the write.
    QTest::newRow("port as typed") << QStringList{"SipPort=01025"} << QString() << QByteArray("01025");
    QTest::newRow("server ID of 19") << QStringList{"SipSvrID=3402000000200000000"} << p + "SIP Server ID"
                                     << QByteArray();
    QTest::newRow("domain empty") << QStringList{"SipSvrDomain="} << p + "SIP Server Domain" << QByteArray();
    QTest::newRow("server address") << QStringList{"SipSvrIP=192.168.1"} << p + "SIP Server IP Address"
                                    << QByteArray();
    // The server port has a wider range than the local one, with 0 already refused at the lower
    // end.
    QTest::newRow("server port 0") << QStringList{"SipSvrPort=0"} << p + "SIP Server port" << QByteArray();
    QTest::newRow("server port 65536") << QStringList{"SipSvrPort=65536"} << p + "SIP Server port" << QByteArray();
    QTest::newRow("user ID of 19") << QStringList{"AuthID=3402000000111000000"} << p + "SIP User Auth ID"
                                   << QByteArray();
    QTest::newRow("password empty") << QStringList{"AuthPass="} << p + "SIP User Auth Password" << QByteArray();
    QTest::newRow("expiry 99") << QStringList{"RegExpDate=99"} << p + "Regist Expires Date" << QByteArray();
    QTest::newRow("expiry 100001") << QStringList{"RegExpDate=100001"} << p + "Regist Expires Date" << QByteArray();
    QTest::newRow("heartbeat 4") << QStringList{"HbCycle=4"} << p + "Heart beating cycle" << QByteArray();
    QTest::newRow("heartbeat 3601") << QStringList{"HbCycle=3601"} << p + "Heart beating cycle" << QByteArray();
    QTest::newRow("time-outs 2") << QStringList{"HbTimes=2"} << p + "Max heartbeat timeout times" << QByteArray();
    QTest::newRow("time-outs 256") << QStringList{"HbTimes=256"} << p + "Max heartbeat timeout times" << QByteArray();
    // One save carries three edges at once: 100000, 5 and 255 each lie next to a value refused
    // above, namely 100001, 4 and 256. The lower edge of the time-outs, 3, is the value of
    // kSettings and passes in the rows that are sent.
    QTest::newRow("ranges' ends pass") << QStringList{"RegExpDate=100000", "HbCycle=5", "HbTimes=255"} << QString()
                                       << QByteArray("5060");
    // Emptied with the box off: the checks do not look at the box.
    QTest::newRow("all empty, Enable off")
        << QStringList{"off", "SipPort=", "SipSvrID=", "SipSvrDomain=", "SipSvrIP=", "SipSvrPort=", "AuthID=",
                       "AuthPass=", "RegExpDate=", "HbCycle=", "HbTimes="}
        << p + "Local SIP port" << QByteArray();
}

// Applies the edits to the filled page, saves once, and expects either a message and no write or a
// write and no message.
void TestGb28181Page::saveChecksInOrder()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, message);
    QFETCH(QByteArray, port);
    for (const QString& e : edits) {
        // "off" has no equals sign and stands for a click on the box, which the reply had checked.
        // It comes first in its row, so the texts after it go into locked edits, which setText
        // still changes.
        if (e == "off")
            childOf<QCheckBox>(page(), "m_EnableChkBox")->click();
        else
            edit(qPrintable("m_lineEdit" + e.section('=', 0, 0)))->setText(e.section('=', 1));
    }
    save();
    // With all ten edits empty every check would fail, and the label must hold the port's message,
    // since that check comes first.
    QCOMPARE(info(), message);
    const QList<QByteArray> sent = m_w->sets(2035);
    QCOMPARE(sent.size(), message.isEmpty() ? 1 : 0);
    // Reached only when exactly one write was sent, so sent[0] exists. The line ends are part of
    // the pattern, so that the attribute must stand on a line of its own.
    if (message.isEmpty())
        QVERIFY2(sent[0].contains("\r\nLocalPort=\"" + port + "\"\r\n"), sent[0].constData());
}

void TestGb28181Page::saveWithoutARecorder()
{
    // Two different refusals: no device at all is caught before the write, while a device with
    // handle -1 gets as far as the writer and ends in a failure box. Neither may send anything.
    m_w->window()->setDevice(nullptr);
    save();
    QCOMPARE(m_w->boxText(), QString("Please Login Device First!"));
    // A recorder without a login goes on; the writer refuses its handle.
    m_w->window()->setDevice(m_w->f.nvr);
    m_w->f.nvr->loginHandle = -1;
    save();
    QCOMPARE(m_w->boxText(), QString("Config Fail"));
    QVERIFY(m_w->f.recorder.sent.isEmpty());
}

void TestGb28181Page::channelIdDialogKeepsAnIdOfItsOwn()
{
    // Row 1 is channel 2, which is why the title below says Channel2.
    clickEdit(1);
    QVERIFY(dialog()->isVisible());
    QCOMPARE(childOf<QLabel>(dialog(), "m_lblTextTitle")->text(), QString("Video channel SIP ID-Channel2"));
    // The label and its edit side by side, inside the dialog.
    QCOMPARE(dialog()->size(), QSize(400, 300));
    const QRect label = childOf<QLabel>(dialog(), "m_lblVideoChnSipID")->geometry();
    // The label ends at x 150 and the edit runs from 170 to 370, so both fit the width of 400
    // without touching.
    QCOMPARE(label, QRect(30, 118, 120, 22));
    QCOMPARE(childOf<QLineEdit>(dialog(), "m_lineEditVideoChnSipID")->geometry(), QRect(170, 118, 200, 22));
    QVERIFY(dialog()->rect().contains(label));
    QLineEdit* id = childOf<QLineEdit>(dialog(), "m_lineEditVideoChnSipID");
    QCOMPARE(id->text(), QString(sipId(2)));
    QCOMPARE(id->maxLength(), 20);

    const QString wrong = "Please enter a valid:Video channel SIP ID";
    enterInDialog(QString(19, '7'));
    QCOMPARE(dialogInfo(), wrong);
    QVERIFY(dialog()->isVisible());
    // Channel 1's ID stays channel 1's.
    enterInDialog(sipId(1));
    // A duplicate gives the same message as a wrong length, so this label alone does not tell
    // which check refused the ID.
    QCOMPARE(dialogInfo(), wrong);
    QVERIFY(dialog()->isVisible());
    QCOMPARE(table()->item(1, 1)->text(), QString(sipId(2)));
    // Any 20 characters do; stored, shown, closed.
    enterInDialog("abcdefghij0123456789");
    QVERIFY(!dialog()->isVisible());
    QCOMPARE(table()->item(1, 1)->text(), QString("abcdefghij0123456789"));
    // The ID is kept twice, in the table's cell and in the entry behind it, and both have to
    // change together.
    QCOMPARE(QByteArray(page()->channelEntries()[1].sipId), QByteArray("abcdefghij0123456789"));

    // The next opening shows no message; the channel's own ID again closes.
    clickEdit(1);
    QCOMPARE(dialogInfo(), QString());
    // Channel 2 already holds this ID. The search for duplicates must leave out the channel being
    // edited, or OK without a change would be refused.
    enterInDialog("abcdefghij0123456789");
    QVERIFY(!dialog()->isVisible());

    // Cancel after an error closes without storing and forgets the error.
    clickEdit(2);
    enterInDialog("short");
    QCOMPARE(dialogInfo(), wrong);
    childOf<QPushButton>(dialog(), "m_CancelBtn")->click();
    QVERIFY(!dialog()->isVisible());
    QCOMPARE(table()->item(2, 1)->text(), QString(sipId(3)));
    clickEdit(2);
    QCOMPARE(dialogInfo(), QString());
    // The close button has to act as Cancel does and leave the dialog hidden.
    childOf<QPushButton>(dialog(), "m_btnClose")->click();
    QVERIFY(!dialog()->isVisible());

    // The stored ID goes out with the next save.
    save();
    // value(0) gives an empty array when nothing was sent, so a missing write fails the check
    // instead of reading past the list.
    QVERIFY(m_w->sets(2035).value(0).contains("\r\nch2_SipDeviceID=\"abcdefghij0123456789\"\r\n"));
}

void TestGb28181Page::setChannelSipIdResults_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QByteArray>("id");
    // 0 means stored, 1 that another channel has the ID, 2 that row and channel do not name one
    // existing channel together.
    QTest::addColumn<int>("result");
    QTest::newRow("channel 0") << 0 << 0 << QByteArray("12345678901234567890") << 2;
    QTest::newRow("channel past the count") << 0 << 5 << QByteArray("12345678901234567890") << 2;
    QTest::newRow("row -1") << -1 << 1 << QByteArray("12345678901234567890") << 2;
    // Four channels fill rows 0 to 3, so row 4 is the first one outside although channel 4 exists.
    QTest::newRow("row past the table") << 4 << 4 << QByteArray("12345678901234567890") << 2;
    // Row 1 belongs to channel 2. Both numbers are in range, but the pair does not match and
    // nothing may be stored.
    QTest::newRow("row of another channel") << 1 << 1 << QByteArray("12345678901234567890") << 2;
    QTest::newRow("another channel's ID") << 1 << 2 << sipId(1) << 1;
    QTest::newRow("its own ID") << 1 << 2 << sipId(2) << 0;
    QTest::newRow("a new ID") << 3 << 4 << QByteArray("12345678901234567890") << 0;
}

void TestGb28181Page::setChannelSipIdResults()
{
    QFETCH(int, row);
    QFETCH(int, channel);
    QFETCH(QByteArray, id);
    QFETCH(int, result);
    // Calls the page directly, because the dialog would never pass a row and channel that do not
    // belong together.
    QCOMPARE(page()->setChannelSipID(row, channel, QString(id)), result);
    // Only a stored ID changes an entry.
    for (int n = 1; n <= 4; ++n) {
        // For "a new ID" only channel 4 expects the new text and channels 1 to 3 keep theirs. With
        // result 1 or 2 all four must be as init left them.
        const QByteArray expected = result == 0 && n == channel ? id : sipId(n);
        QCOMPARE(QByteArray(page()->channelEntries()[size_t(n - 1)].sipId), expected);
        QCOMPARE(table()->item(n - 1, 1)->text(), QString(expected));
    }
}

// Opening the page again empties the entries at once, while the table waits for the reply. The
// test covers the time in between, when a user can already click.
void TestGb28181Page::pageShownWithoutItsReply()
{
    showPage(); // no reply follows: the entries are empty, the rows stay
    QCOMPARE(table()->rowCount(), 4);
    save();
    // The edits still hold the values from init, so the earlier checks pass and the save stops at
    // the empty channel IDs.
    QCOMPARE(info(), QString("Please enter a valid:Video channel SIP ID"));
    QVERIFY(m_w->sets(2035).isEmpty());
    clickEdit(1);
    // An emptied entry has channel 0, and the title shows that number as it is.
    QCOMPARE(childOf<QLabel>(dialog(), "m_lblTextTitle")->text(), QString("Video channel SIP ID-Channel0"));
    QCOMPARE(childOf<QLineEdit>(dialog(), "m_lineEditVideoChnSipID")->text(), QString());
    // An ID stored now names its channel in the write.
    enterInDialog("12345678901234567890");
    // Storing an ID also fills in the channel from the row: row 1 becomes channel 2, where the
    // entry had 0 before.
    QCOMPARE(page()->channelEntries()[1].channel, 2);
}

QTEST_MAIN(TestGb28181Page)
#include "tst_gb28181page.moc"
