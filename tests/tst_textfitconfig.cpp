// The configuration window read whole, in Chinese and in English, with the
// program's own font: every tab and sub-page label, each of its eleven
// pages filled from the simulated recorder in the states a user brings
// about (every entry of their combo boxes, the boxes that show more
// widgets, the messages of their checks), and their dialogs.
#include "tests/support/LivePageFixture.h"
#include "tests/support/TextFit.h"

#include "common/QCoravelMessageBox.h"
#include "config/CNVRConfig.h"
#include "config/GB28181EditVideoChnDlg.h"
#include "config/PasswordWarningDlg.h"
#include "config/QAddUserDlg.h"
#include "config/QAuthorityUserDlg.h"
#include "config/QEthernetCloudPwSet.h"
#include "config/QSysCnfChannelSel.h"
#include "config/QSysCnfEthernetSetting.h"
#include "config/QSysCnfGB28181Setting.h"
#include "config/QSysCnfPage.h"
#include "config/QSysCnfPreviewSetting.h"
#include "config/QSysCnfStreamSetting.h"
#include "config/QSysCnfUserSetting.h"
#include "config/QSysConfigLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QtTest>

#include "vexanet_sim.h"

namespace {

// The fit check's recorder: channel 2 reached over ONVIF, 3 over RTSP, 4
// down; a second account logged in at the recorder; disks in the states
// their table names.
const QByteArray kProfile = R"({"keepState": false,
    "delays": {"status": 1, "login": 5, "connectFail": 30, "reply": 1, "streamStart": 5},
    "channels": 8, "channelProtocols": ["VXP", "ONVIF", "RTSP", "VXP", "VXP", "VXP", "VXP", "VXP"],
    "online": [1, 2, 3, 5, 6, 7, 8], "channelNames": ["Gate", "Hall"],
    "accounts": [{"user": "admin", "password": "123456"},
                 {"user": "operator", "password": "654321", "localLogin": true, "enabled": false}],
    "disks": [{"name": "sata-1", "total": 953869, "used": 1024, "status": 1},
              {"name": "sata-2", "total": 2048, "used": 2048, "status": 5},
              {"name": "sata-3", "total": 1907729, "used": 0, "status": 8}]})";

template <class T>
T* child(QObject* parent, const char* name)
{
    return parent->findChild<T*>(QLatin1String(name));
}

void click(QWidget* parent, const char* button)
{
    child<QPushButton>(parent, button)->click();
}

void type(QWidget* parent, const char* edit, const QString& text)
{
    QLineEdit* e = child<QLineEdit>(parent, edit);
    e->setText(text);
    e->setModified(true); // as typed
}

// Counts the replies of each command code that reach the control.
class ReplyCount : public QObject {
public:
    int of(int code) const { return m_seen.value(code); }
    QHash<int, int> all() const { return m_seen; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Type(KorvanaEvent::DeviceReply)) {
            auto* info =
                reinterpret_cast<const AUX_RESPONSE_INFO*>(static_cast<KorvanaEvent*>(event)->param1());
            if (info)
                ++m_seen[info->type & 0xFFFFFF];
        }
        return false;
    }

private:
    QHash<int, int> m_seen;
};

// The window opened from the tool bar, moved through as the pointer moves.
struct Session {
    explicit Session(int language) : language(language), f(kProfile, QSize(1280, 800), language)
    {
        f.control->installEventFilter(&replies);
    }

    bool open()
    {
        if (!f.ready)
            return false;
        f.control->passwordWarning()->hide();
        f.control->onTabClicked(Coravel::kTabSysSetting);
        return window()->isVisible();
    }
    CNVRConfig* window() const { return f.grid()->nvrConfig(); }
    QWidget* page(int id) const { return window()->page(id); }
    static void point(QWidget* label)
    {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(label, &enter);
        QCoreApplication::sendPostedEvents();
    }
    // Points at tab label tab (0 to 4), then at sub-page label row of it,
    // and waits until every request of the page's codes has its reply, so
    // that no late one overwrites what the test does next.
    bool show(int tab, int row, int pageId, const QList<int>& codes)
    {
        const long long mark = vxsim_journal_count();
        const QHash<int, int> before = replies.all();
        point(window()->tabLabel(tab));
        point(window()->pageLabel(row));
        auto answered = [&] {
            for (int code : codes)
                if (replies.of(code) - before.value(code) < qMax(1, asked(code, mark)))
                    return false;
            return true;
        };
        return page(pageId)->isVisible() && QTest::qWaitFor(answered, LivePageFixture::kWait);
    }
    static int asked(int code, long long from)
    {
        int n = 0;
        for (long long seq = from; seq < vxsim_journal_count(); ++seq) {
            VXSIM_REQUEST r;
            if (vxsim_journal_entry(seq, &r, nullptr, 0) == 0 && r.code == code)
                ++n;
        }
        return n;
    }
    QString hint() const
    {
        QCoravelMessageBox* box = window()->messageBox();
        return box->isVisible() ? child<QLabel>(box, "m_labelText")->text() : QString();
    }
    // Each entry of each shown combo box as the current one, as a user may
    // choose it; the page's slots do not run.
    static void everyEntry(Findings& found, QWidget* window, QWidget* page, const QString& when)
    {
        for (QComboBox* combo : page->findChildren<QComboBox*>()) {
            if (!combo->isVisible())
                continue;
            const QSignalBlocker quiet(combo);
            const int kept = combo->currentIndex();
            for (int i = 0; i < combo->count(); ++i) {
                combo->setCurrentIndex(i);
                found.look(window, when);
            }
            combo->setCurrentIndex(kept);
        }
    }
    // The page filled, every combo entry, and a picture.
    void lookAtPage(Findings& found, int pageId, const QString& name)
    {
        found.look(window(), name);
        everyEntry(found, window(), page(pageId), name);
    }
    // The hint of the window's message box after an action, then closed.
    void lookAtHint(Findings& found, const QString& when)
    {
        QCoravelMessageBox* box = window()->messageBox();
        if (QTest::qWaitFor([box] { return box->isVisible(); }, 1000))
            found.look(box, when + QStringLiteral(": ") + hint());
        box->hide();
    }
    // A message the page puts in its line after Apply.
    void applyAndLook(Findings& found, QWidget* page, const QString& when)
    {
        click(page, "m_btnSave");
        auto* info = child<QLabel>(page, "m_lblTextInfo");
        QVERIFY2(!info->text().isEmpty(), qPrintable(when));
        found.look(window(), when + QStringLiteral(": ") + info->text());
    }

    int language;
    int messages = 0;
    ReplyCount replies;
    LivePageFixture f;
};

} // namespace

class TestTextFitConfig : public QObject {
    Q_OBJECT
private slots:
    void labels_data() { addLanguages(); }
    void labels();
    void generalTab_data() { addLanguages(); }
    void generalTab();
    void userDialogs_data() { addLanguages(); }
    void userDialogs();
    void channelTab_data() { addLanguages(); }
    void channelTab();
    void networkTab_data() { addLanguages(); }
    void networkTab();
    void gb28181Page_data() { addLanguages(); }
    void gb28181Page();
    void systemAndPeripheralTabs_data() { addLanguages(); }
    void systemAndPeripheralTabs();
    void recordPlanPage_data() { addLanguages(); }
    void recordPlanPage();
};

// Each tab label as the pointer opens it and as it stays while the pointer
// rests on it (the larger hover look), and each of its sub-page labels.
void TestTextFitConfig::labels()
{
    QFETCH(int, language);
    Session s(language);
    QVERIFY(s.open());
    Findings found;
    found.look(s.window(), QStringLiteral("opened"));
    for (int tab = 0; tab < 5; ++tab) {
        QSysConfigLabel* label = s.window()->tabLabel(tab);
        Session::point(label);
        Session::point(label);
        found.look(s.window(), QStringLiteral("tab %1 pointed at").arg(tab));
        for (int row = 0; row < 6 && s.window()->pageLabel(row)->isVisible(); ++row) {
            Session::point(s.window()->pageLabel(row));
            found.look(s.window(), QStringLiteral("tab %1, page label %2").arg(tab).arg(row));
        }
    }
    CORAVEL_VERIFY_FITS(found);
}

// General, User and Time, filled; the time page with its summer time rule
// shown; the hints of their saves.
void TestTextFitConfig::generalTab()
{
    QFETCH(int, language);
    Session s(language);
    QVERIFY(s.open());
    Findings found;
    QVERIFY(s.show(0, 0, 1, {2500}));
    s.lookAtPage(found, 1, QStringLiteral("general"));
    click(s.page(1), "m_btnSave");
    s.lookAtHint(found, QStringLiteral("general saved"));

    QVERIFY(s.show(0, 1, 2, {2510}));
    QVERIFY(child<QTableWidget>(s.page(2), "m_TableWidget")->rowCount() >= 2);
    s.lookAtPage(found, 2, QStringLiteral("user"));

    QVERIFY(s.show(0, 2, 3, {2505}));
    s.lookAtPage(found, 3, QStringLiteral("time"));
    child<QCheckBox>(s.page(3), "m_checkBoxDST")->setChecked(true);
    s.lookAtPage(found, 3, QStringLiteral("time, summer time"));
    for (const QString& adjust : {QStringLiteral("0"), QStringLiteral("61")}) {
        type(s.page(3), "m_lineEditAdjust", adjust);
        click(s.page(3), "m_btnSave");
        s.lookAtHint(found, QStringLiteral("time saved"));
    }
    CORAVEL_VERIFY_FITS(found);
}

// The account dialog to add and to edit, with the messages of its checks,
// and the rights dialog, whose button the page keeps hidden: it is opened
// through the page's slot.
void TestTextFitConfig::userDialogs()
{
    QFETCH(int, language);
    Session s(language);
    QVERIFY(s.open());
    QVERIFY(s.show(0, 1, 2, {2510}));
    auto* page = static_cast<QSysCnfUserSetting*>(s.page(2));
    Findings found;

    QAddUserDlg* dlg = page->addUserDialog();
    click(page, "m_btnAddUser");
    QVERIFY(dlg->isVisible());
    found.look(dlg, QStringLiteral("add"));
    auto* info = child<QLabel>(dlg, "m_lblTextInfo");
    const QList<QList<QPair<const char*, QString>>> attempts = {
        {{"m_lineEditUserName", QString()}},
        {{"m_lineEditUserName", QStringLiteral("operator")}},
        {{"m_lineEditUserName", QStringLiteral("guest")}, {"m_lineEditPassword", QString()}},
        {{"m_lineEditPassword", QStringLiteral("abc123")}, {"m_lineEditPswConfim", QStringLiteral("abc124")}},
        {{"m_lineEditPswConfim", QStringLiteral("abc123")}, {"m_lineEditEmail", QStringLiteral("guest@")}},
    };
    for (const auto& fields : attempts) {
        for (const auto& field : fields)
            type(dlg, field.first, field.second);
        click(dlg, "m_btnOK");
        QVERIFY(dlg->isVisible() && !info->text().isEmpty());
        found.look(dlg, QStringLiteral("add: ") + info->text());
    }
    // A recorder that holds no more accounts answers with a box.
    type(dlg, "m_lineEditEmail", QString());
    dlg->setMaxUserNum(page->userCount());
    click(dlg, "m_btnOK");
    auto* box = dlg->findChild<QCoravelMessageBox*>();
    QVERIFY(box && box->isVisible());
    found.look(box, QStringLiteral("add: full"));
    box->hide();
    click(dlg, "m_btnCancel");

    auto* table = child<QTableWidget>(page, "m_TableWidget");
    table->selectRow(1);
    click(page, "m_btnEditUser");
    QVERIFY(dlg->isVisible());
    found.look(dlg, QStringLiteral("edit"));
    type(dlg, "m_lineEditPassword", QStringLiteral("123456"));
    type(dlg, "m_lineEditPswConfim", QStringLiteral("123456"));
    click(dlg, "m_btnOK");
    found.look(dlg, QStringLiteral("edit: ") + info->text());
    click(dlg, "m_btnCancel");

    page->onSetAuthorityBtnClicked();
    QAuthorityUserDlg* rights = page->authorityDialog();
    QVERIFY(rights->isVisible());
    found.look(rights, QStringLiteral("rights"));
    CORAVEL_VERIFY_FITS(found);
}

// Stream and Preview on an accepted channel and on the refused ones, after
// Default, with the messages of their checks and the chooser of each Copy.
void TestTextFitConfig::channelTab()
{
    QFETCH(int, language);
    Session s(language);
    QVERIFY(s.open());
    Findings found;

    QVERIFY(s.show(1, 0, 5, {2561, 2560}));
    QWidget* stream = s.page(5);
    s.lookAtPage(found, 5, QStringLiteral("stream"));
    click(stream, "m_btnDefault");
    s.lookAtPage(found, 5, QStringLiteral("stream, default"));
    type(stream, "m_lineEditMainInitquant", QStringLiteral("0"));
    s.applyAndLook(found, stream, QStringLiteral("stream"));
    auto* channel = child<QComboBox>(stream, "m_cbxIPChannel");
    for (int index : {1, 2, 3}) {
        channel->setCurrentIndex(index);
        found.look(s.window(), QStringLiteral("stream, channel %1").arg(index + 1));
    }
    channel->setCurrentIndex(0);
    QSysCnfChannelSel* chooser = s.window()->streamPage()->channelChooser();
    for (const char* copy : {"m_btnChannelAllCopy", "m_btnLockChannelAllCopy"}) {
        QVERIFY(QTest::qWaitFor([&] { return child<QPushButton>(stream, copy)->isEnabled(); },
                                LivePageFixture::kWait));
        click(stream, copy);
        QVERIFY(chooser->isVisible());
        found.look(chooser, QStringLiteral("stream chooser"));
        click(chooser, "m_CancelBtn");
    }

    QVERIFY(s.show(1, 1, 6, {2550}));
    QWidget* preview = s.page(6);
    s.lookAtPage(found, 6, QStringLiteral("preview"));
    child<QComboBox>(preview, "m_cbxTimePosition")->setCurrentIndex(0);
    child<QComboBox>(preview, "m_cbxTitlePosition")->setCurrentIndex(2);
    s.applyAndLook(found, preview, QStringLiteral("preview"));
    child<QComboBox>(preview, "m_cbxTitlePosition")->setCurrentIndex(1);
    type(preview, "m_lineEditChannelName", QString(200, QChar(0x95e8)));
    s.applyAndLook(found, preview, QStringLiteral("preview"));
    channel = child<QComboBox>(preview, "m_cbxIPChannel");
    for (int index : {1, 2, 3}) {
        channel->setCurrentIndex(index);
        found.look(s.window(), QStringLiteral("preview, channel %1").arg(index + 1));
    }
    channel->setCurrentIndex(0);
    chooser = s.window()->previewPage()->channelChooser();
    for (const char* copy : {"m_btnChannelNameCopy", "m_btnChannelAllCopy"}) {
        QVERIFY(QTest::qWaitFor([&] { return child<QPushButton>(preview, copy)->isEnabled(); },
                                LivePageFixture::kWait));
        click(preview, copy);
        QVERIFY(chooser->isVisible());
        found.look(chooser, QStringLiteral("preview chooser"));
        click(chooser, "m_CancelBtn");
    }
    CORAVEL_VERIFY_FITS(found);
}

// The network page with one LAN and with two, the messages of its checks
// and its save, and the cloud password dialog, whose button the page keeps
// hidden: it is opened through the page's slot.
void TestTextFitConfig::networkTab()
{
    QFETCH(int, language);
    Session s(language);
    QVERIFY(s.open());
    Findings found;
    QVERIFY(s.show(2, 0, 8, {2005}));
    QWidget* page = s.page(8);
    s.lookAtPage(found, 8, QStringLiteral("network"));
    child<QCheckBox>(page, "m_MultipleIPChkBox")->click();
    s.lookAtPage(found, 8, QStringLiteral("network, two LANs"));
    child<QComboBox>(page, "m_cbxLanMode")->setCurrentIndex(1);
    found.look(s.window(), QStringLiteral("network, LAN2"));
    child<QComboBox>(page, "m_cbxLanMode")->setCurrentIndex(0);

    type(page, "m_lineEditMTUSet", QStringLiteral("100"));
    s.applyAndLook(found, page, QStringLiteral("network"));
    type(page, "m_lineEditMTUSet", QStringLiteral("1500"));
    type(page, "m_lineEditFirstDNS", QString());
    s.applyAndLook(found, page, QStringLiteral("network"));
    type(page, "m_lineEditFirstDNS", QStringLiteral("192.168.1.1"));
    type(page, "m_lineEditIPAddress", QStringLiteral("192.168.2.88"));
    emit child<QLineEdit>(page, "m_lineEditIPAddress")->editingFinished();
    s.applyAndLook(found, page, QStringLiteral("network"));
    type(page, "m_lineEditIPAddress", QStringLiteral("192.168.1.88"));
    emit child<QLineEdit>(page, "m_lineEditIPAddress")->editingFinished();
    click(page, "m_btnSave");
    s.lookAtHint(found, QStringLiteral("network saved"));

    auto* network = static_cast<QSysCnfEthernetSetting*>(page);
    network->onCloudPwSetBtnClicked();
    QEthernetCloudPwSet* cloud = network->cloudPasswordDialog();
    QVERIFY(cloud->isVisible());
    found.look(cloud, QStringLiteral("cloud password"));
    for (const QString& password : {QString(), QStringLiteral("abc"), QStringLiteral("abcdefgh")}) {
        type(cloud, "m_lineEditPassword", password);
        click(cloud, "m_btnOK");
        found.look(cloud, QStringLiteral("cloud password: ") + child<QLabel>(cloud, "m_labelTip")->text());
    }
    type(cloud, "m_lineEditPassword", QStringLiteral("abcd1234"));
    type(cloud, "m_lineEditPasswordComfirm", QStringLiteral("abcd1235"));
    click(cloud, "m_btnOK");
    found.look(cloud, QStringLiteral("cloud password: ") + child<QLabel>(cloud, "m_labelTip")->text());
    CORAVEL_VERIFY_FITS(found);
}

// The GB28181 page with its network row (the recorder in two-LAN mode),
// the messages of its checks and the channel ID dialog of a row's button.
void TestTextFitConfig::gb28181Page()
{
    QFETCH(int, language);
    Session s(language);
    QVERIFY(s.open());
    QVERIFY(s.show(2, 0, 8, {2005}));
    child<QCheckBox>(s.page(8), "m_MultipleIPChkBox")->click();
    click(s.page(8), "m_btnSave");
    QVERIFY(s.window()->isMultipleIPEnabled());
    s.window()->messageBox()->hide();
    Findings found;
    QVERIFY(s.show(2, 1, 9, {2015}));
    QWidget* page = s.page(9);
    QVERIFY(child<QComboBox>(page, "m_cbxLanMode")->isVisible());
    s.lookAtPage(found, 9, QStringLiteral("gb28181"));
    auto* enable = child<QCheckBox>(page, "m_EnableChkBox");
    if (!enable->isChecked())
        enable->click();
    s.lookAtPage(found, 9, QStringLiteral("gb28181, enabled"));
    for (const char* edit : {"m_lineEditSipPort", "m_lineEditSipSvrID", "m_lineEditSipSvrDomain",
                             "m_lineEditSipSvrIP", "m_lineEditSipSvrPort", "m_lineEditAuthID",
                             "m_lineEditAuthPass", "m_lineEditRegExpDate", "m_lineEditHbCycle",
                             "m_lineEditHbTimes"}) {
        auto* field = child<QLineEdit>(page, edit);
        const QString kept = field->text();
        field->setText(QString());
        s.applyAndLook(found, page, QStringLiteral("gb28181"));
        field->setText(kept);
    }

    auto* table = child<QTableWidget>(page, "m_TableWidgetChn");
    auto* edit = qobject_cast<QPushButton*>(table->cellWidget(0, 2));
    QVERIFY(edit);
    edit->click();
    GB28181EditVideoChnDlg* dlg = s.window()->gb28181Page()->channelIdDialog();
    QVERIFY(dlg->isVisible());
    found.look(dlg, QStringLiteral("channel ID"));
    type(dlg, "m_lineEditVideoChnSipID", QStringLiteral("123"));
    click(dlg, "m_OKBtn");
    found.look(dlg, QStringLiteral("channel ID: ") + child<QLabel>(dlg, "m_lblTextInfo")->text());
    CORAVEL_VERIFY_FITS(found);
}

// Information with its QR code, Maintain and its save, the disk list.
void TestTextFitConfig::systemAndPeripheralTabs()
{
    QFETCH(int, language);
    Session s(language);
    QVERIFY(s.open());
    Findings found;
    QVERIFY(s.show(3, 0, 13, {2515, 3000}));
    QVERIFY(child<QLabel>(s.page(13), "m_labelQRcodeTip")->isVisible());
    s.lookAtPage(found, 13, QStringLiteral("information"));

    QVERIFY(s.show(3, 1, 14, {3020}));
    s.lookAtPage(found, 14, QStringLiteral("maintain"));
    click(s.page(14), "m_btnSave");
    s.lookAtHint(found, QStringLiteral("maintain saved"));

    QVERIFY(s.show(4, 0, 16, {3500, 3502}));
    QVERIFY(child<QTableWidget>(s.page(16), "m_TableWidget")->rowCount() == 3);
    s.lookAtPage(found, 16, QStringLiteral("disk"));
    CORAVEL_VERIFY_FITS(found);
}

// The record plan page has no label to reach it: its tab is selected
// directly, with each of its two choices and every channel ticked.
void TestTextFitConfig::recordPlanPage()
{
    QFETCH(int, language);
    Session s(language);
    QVERIFY(s.open());
    Findings found;
    s.window()->selectTab(10);
    QWidget* page = s.page(11);
    QVERIFY(page->isVisible());
    s.lookAtPage(found, 11, QStringLiteral("record plan"));
    child<QRadioButton>(page, "m_radioBtnTimeRecord")->click();
    for (QCheckBox* box : page->findChildren<QCheckBox*>())
        box->setChecked(true);
    s.lookAtPage(found, 11, QStringLiteral("record plan, timed"));
    CORAVEL_VERIFY_FITS(found);
}

CORAVEL_TEXT_FIT_MAIN(TestTextFitConfig)

#include "tst_textfitconfig.moc"
