// The network, GB28181 and information pages of a control logged in to the
// simulated recorder: a changed address and the logins after it, the
// GB28181 page and its round trip, the cloud password and the QR code.
#include "tests/support/LivePageFixture.h"
#include "tests/support/QrModules.h"

#include "common/KorvanaEvent.h"
#include "common/QCoravelMessageBox.h"
#include "config/AppQrCode.h"
#include "config/CNVRConfig.h"
#include "config/GB28181EditVideoChnDlg.h"
#include "config/PasswordWarningDlg.h"
#include "config/QEthernetCloudPwSet.h"
#include "config/QSysCnfEthernetSetting.h"
#include "config/QSysCnfGB28181Setting.h"
#include "config/QSysCnfSystemInfo.h"
#include "config/QSysConfigLabel.h"
#include "device/DeviceRequests.h"

#include "coravel_defaults.h"
#include "vexanet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// A bare JSON member without outer braces, so that profile() can put it behind other members.
const char* kFast = R"("delays": {"status": 1, "login": 5, "connectFail": 30, "reply": 1, "streamStart": 5})";

// Joins the given members and the delays into one JSON object. The comma appears only with members
// in front: no keys gives {"delays": ...}, while "channels": 4 gives {"channels": 4, "delays":
// ...}. Keys must come without outer braces and without a trailing comma.
QByteArray profile(const QByteArray& keys = QByteArray())
{
    return "{" + keys + (keys.isEmpty() ? "" : ", ") + kFast + "}";
}

// Searches the whole tree below the parent for both type and object name, and gives null when
// either differs. The callers use the result directly, so a widget renamed in a page has to be
// renamed here too.
template <class T>
T* childOf(QObject* parent, const char* name)
{
    return parent->findChild<T*>(QLatin1String(name));
}

// A hidden box reads as empty, so the text left from an earlier message can't pass for a new one.
QString boxText(QCoravelMessageBox* box)
{
    return box->isVisible() ? childOf<QLabel>(box, "m_labelText")->text() : QString();
}

// Counts the statuses of the logins that find no recorder at their address.
class ConnectFailures : public QObject {
public:
    // Runs on over all logins while the filter is installed; nothing sets it back to 0.
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The type is checked before param1 is read, because param1 holds a pointer only for this
        // event; in a hover event the same field carries a label id.
        if (event->type() == QEvent::Type(KorvanaEvent::DeviceStatus)) {
            auto* info = reinterpret_cast<const STATUS_EVENT_INFO*>(static_cast<KorvanaEvent*>(event)->param1());
            if (info && (info->status == VX_STATUS_CONNECT_TIMEOUT || info->status == VX_STATUS_CONNECT_FAILED))
                ++count;
        }
        // False passes the event on, so the control still receives every status that is counted
        // here.
        return false;
    }
};

} // namespace

class TestNetworkPageSim : public QObject {
    Q_OBJECT
private slots:
    void changedAddressLogsInThereOnly();
    void gb28181PageOnlyWithTheCapability_data();
    void gb28181PageOnlyWithTheCapability();
    void gb28181RoundTrip();
    void qrCodeOfTheRecordersCloudLogin();
    void noCloudPasswordNoQrCode();

private:
    static CNVRConfig* open(LivePageFixture& f, int tab);
    static void hover(CNVRConfig* window, int type, int id);
    static QStringList networkPages(CNVRConfig* window);
};

// Puts the password warning out of the way before the window opens at the given tab. The window
// comes from the fixture's grid, so the pointer is good only while f lives.
CNVRConfig* TestNetworkPageSim::open(LivePageFixture& f, int tab)
{
    f.control->passwordWarning()->hide();
    CNVRConfig* window = f.grid()->nvrConfig();
    window->openAt(f.nvr, tab);
    return window;
}

// Posts the event a label would post and delivers it before returning. The page switch is
// therefore done on return, but the recorder's replies to it come later, which is why callers wait
// with QTRY_COMPARE.
void TestNetworkPageSim::hover(CNVRConfig* window, int type, int id)
{
    QCoreApplication::postEvent(window, new KorvanaEvent(type, quintptr(id), 0));
    QCoreApplication::sendPostedEvents(window, 0);
}

// Goes to tab 0 and back to 7, since the page labels are built on a change of tab and pointing at
// the current tab changes nothing. The window is left on tab 7.
QStringList TestNetworkPageSim::networkPages(CNVRConfig* window)
{
    hover(window, KorvanaEvent::ConfigTabHover, 0);
    hover(window, KorvanaEvent::ConfigTabHover, 7);
    QStringList out;
    for (int i = 0; i < 6; ++i)
        if (window->pageLabel(i)->isVisibleTo(window))
            out << window->pageLabel(i)->text();
    return out;
}

void TestNetworkPageSim::changedAddressLogsInThereOnly()
{
    // The recorder keeps its settings while the control's library restarts.
    LivePageFixture f(profile(R"("keepState": true)"));
    QVERIFY(f.ready);
    CNVRConfig* window = open(f, 7);
    QSysCnfEthernetSetting* page = window->ethernetPage();
    QLineEdit* ip = childOf<QLineEdit>(page, "m_lineEditIPAddress");
    // The fields are filled by the recorder's reply, so the test waits for them before it edits; a
    // later reply could overwrite the new address.
    QTRY_COMPARE(ip->text(), QString(CORAVEL_DEFAULT_RECORDER_IP));
    QTRY_COMPARE(childOf<QLineEdit>(page, "m_lineEditCloudID")->text(), QString(CORAVEL_DEVICE_ID));

    ip->setText("192.168.1.99");
    // QLineEdit::setText() doesn't emit editingFinished, so the signal a user's typing would cause
    // is raised by hand.
    emit ip->editingFinished();
    childOf<QPushButton>(page, "m_btnSave")->click();
    QCOMPARE(boxText(window->messageBox()), QString("Config Success"));
    QVERIFY(window->logoutOnLanReply());
    // Reply 2025 takes the control back to the login screen.
    QTRY_VERIFY_WITH_TIMEOUT(!f.control->mainView(), LivePageFixture::kWait);
    QVERIFY(f.control->loginScreen());

    // Declared after f and so destroyed first; a QObject that goes away is taken off as an event
    // filter by Qt.
    ConnectFailures failures;
    f.control->installEventFilter(&failures);
    f.control->InitCoravel("http://192.168.1.99/");
    f.control->LoginCoravel("admin", AppSettings::defaultPassword());
    QTRY_VERIFY_WITH_TIMEOUT(f.control->isLoggedIn(), LivePageFixture::kWait);
    // Being logged in isn't enough: a failed first try at some other address would also show up in
    // this count.
    QCOMPARE(failures.count, 0);

    // The old address has no recorder any more.
    f.control->returnToLogin();
    // The address is joined from adjacent string literals, so the macro must stay a literal.
    f.control->InitCoravel("http://" CORAVEL_DEFAULT_RECORDER_IP "/");
    f.control->LoginCoravel("admin", AppSettings::defaultPassword());
    // The count was still 0 after the login at the new address, so any failure seen now belongs to
    // the old one.
    QTRY_VERIFY_WITH_TIMEOUT(failures.count > 0, LivePageFixture::kWait);
    QVERIFY(!f.control->isLoggedIn());
}

void TestNetworkPageSim::gb28181PageOnlyWithTheCapability_data()
{
    // Both rows contain Multiple_IP because the test uses it as the sign that the reply has
    // arrived. The second row has another name beginning with GB28181, which must not be enough to
    // list the page.
    QTest::addColumn<QByteArray>("capabilities");
    QTest::addColumn<QStringList>("pages");
    QTest::newRow("GB28181_NVR") << QByteArray("Multiple_IP,GB28181_NVR")
                                 << QStringList{"Network Config", "GB28181"};
    QTest::newRow("without") << QByteArray("Multiple_IP,GB28181_ALARM_INPUT") << QStringList{"Network Config"};
}

void TestNetworkPageSim::gb28181PageOnlyWithTheCapability()
{
    QFETCH(QByteArray, capabilities);
    QFETCH(QStringList, pages);
    LivePageFixture f(profile("\"capabilities\": \"" + capabilities + "\""));
    QVERIFY(f.ready);
    CNVRConfig* window = open(f, 7);
    // The capability query, as the playback side sends it after a login.
    DeviceRequests::request(f.nvr->loginHandle, 1020, "");
    // Without this wait the page list could be read before the reply, and the row without the page
    // would pass for the wrong reason.
    QTRY_VERIFY(window->isMultipleIPSupported());
    QCOMPARE(networkPages(window), pages);
}

void TestNetworkPageSim::gb28181RoundTrip()
{
    LivePageFixture f(profile(R"("channels": 4)"));
    QVERIFY(f.ready);
    CNVRConfig* window = open(f, 7);
    QSysCnfGB28181Setting* page = window->gb28181Page();
    hover(window, KorvanaEvent::ConfigPageHover, 9);
    QTableWidget* table = childOf<QTableWidget>(page, "m_TableWidgetChn");
    // One row for each of the profile's 4 channels, so row 3 is the last and its ID ends in 4.
    QTRY_COMPARE(table->rowCount(), 4);
    QCOMPARE(table->item(3, 1)->text(), QString("34020000001310000004"));
    // The recorder has no SIP password yet.
    QLineEdit* password = childOf<QLineEdit>(page, "m_lineEditAuthPass");
    QCOMPARE(password->text(), QString());
    // With an empty password the save is refused in the page itself: the text appears in its
    // label, not in the message box.
    childOf<QPushButton>(page, "m_btnSave")->click();
    QCOMPARE(childOf<QLabel>(page, "m_lblTextInfo")->text(), QString("Please enter a valid:SIP User Auth Password"));

    // The ampersand is a special character in XML, so it comes back unchanged only if it is
    // escaped and unescaped on the way.
    password->setText("sip&secret");
    childOf<QLineEdit>(page, "m_lineEditSipPort")->setText("5070");
    QCOMPARE(page->setChannelSipID(1, 2, "34020000001310000099"), 0);
    childOf<QPushButton>(page, "m_btnSave")->click();
    QCOMPARE(boxText(window->messageBox()), QString("Config Success"));

    // What the next showing reads back.
    password->clear();
    // Leaving for page 8 and returning shows page 9 anew. The password field was emptied before,
    // so only the recorder's answer can fill it.
    hover(window, KorvanaEvent::ConfigPageHover, 8);
    hover(window, KorvanaEvent::ConfigPageHover, 9);
    QTRY_COMPARE(password->text(), QString("sip&secret"));
    QCOMPARE(childOf<QLineEdit>(page, "m_lineEditSipPort")->text(), QString("5070"));
    QTRY_COMPARE(table->item(1, 1)->text(), QString("34020000001310000099"));

    // The page takes any 20 characters; the recorder only digits and says so.
    QCOMPARE(page->setChannelSipID(2, 3, "abcdefghij0123456789"), 0);
    // The box still shows "Config Success" from the first save; hidden, it has to be shown again
    // for the failure to be read.
    window->messageBox()->hide();
    childOf<QPushButton>(page, "m_btnSave")->click();
    QCOMPARE(boxText(window->messageBox()), QString("Config Fail"));
}

void TestNetworkPageSim::qrCodeOfTheRecordersCloudLogin()
{
    LivePageFixture f(profile(R"("cloudPassword": "Cloud2468", "systemInfo": {"model": "NVR-T", "serialNumber": "S-1"})"));
    QVERIFY(f.ready);
    CNVRConfig* window = open(f, 12);
    auto* page = qobject_cast<QSysCnfSystemInfo*>(window->page(13));
    QTRY_COMPARE(childOf<QLineEdit>(page, "m_lineEditCloudIDNum")->text(), QString(CORAVEL_DEVICE_ID));
    QCOMPARE(childOf<QLineEdit>(page, "m_lineEditProductModel")->text(), QString("NVR-T"));
    QCOMPARE(childOf<QLineEdit>(page, "m_lineEditProductSerialNum")->text(), QString("S-1"));
    QVERIFY(!childOf<QLineEdit>(page, "m_lineEditSoftVersion")->text().isEmpty());
    QVERIFY(page->qrPicture()->isVisibleTo(page));
    // Gives an empty string when the modules of the shown picture match the code for this
    // password, otherwise a description of the mismatch, which QCOMPARE then prints.
    auto shownFor = [&](const char* password) {
        return qrModuleMismatch(page->qrPicture()->pixmap(Qt::ReturnByValue).toImage(),
                                AppQrCode::url(CORAVEL_DEVICE_ID, password, AppSettings::appQr()).toUtf8());
    };
    QCOMPARE(shownFor("Cloud2468"), QString());

    // A new cloud password through the dialog: the next showing's code.
    QEthernetCloudPwSet* dialog = window->ethernetPage()->cloudPasswordDialog();
    window->ethernetPage()->onCloudPwSetBtnClicked();
    // Waits for the present password before typing, so that the reply can't overwrite the new one.
    QTRY_COMPARE(childOf<QLineEdit>(dialog, "m_lineEditPassword")->text(), QString("Cloud2468"));
    childOf<QLineEdit>(dialog, "m_lineEditPassword")->setText("Phone2025");
    childOf<QLineEdit>(dialog, "m_lineEditPasswordComfirm")->setText("Phone2025");
    dialog->onOKBtnClicked();
    QCOMPARE(boxText(dialog->messageBox()), QString("Config Success"));
    QVERIFY(!dialog->isVisible());
    // Tab 12 is the current one and would ignore the pointer, so the way back to it leads over tab
    // 0.
    hover(window, KorvanaEvent::ConfigTabHover, 0);
    hover(window, KorvanaEvent::ConfigTabHover, 12);
    QTRY_COMPARE(window->cloudPassword(), QString("Phone2025"));
    QTRY_COMPARE(shownFor("Phone2025"), QString());

}

void TestNetworkPageSim::noCloudPasswordNoQrCode()
{
    LivePageFixture f(profile(R"("cloudPassword": "")"));
    QVERIFY(f.ready);
    CNVRConfig* window = open(f, 12);
    auto* page = qobject_cast<QSysCnfSystemInfo*>(window->page(13));
    // The filled cloud ID shows that the recorder has answered; before that, a hidden picture
    // would prove nothing.
    QTRY_COMPARE(childOf<QLineEdit>(page, "m_lineEditCloudIDNum")->text(), QString(CORAVEL_DEVICE_ID));
    QVERIFY(!page->qrPicture()->isVisibleTo(page));
    QVERIFY(!page->qrTip()->isVisibleTo(page));
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(TestNetworkPageSim)
#include "tst_networkpagesim.moc"
