// The channel management window and all its dialogs read whole, in Chinese
// and in English, with the program's own font: the window opened from the
// tool bar while the LAN search runs and after it has filled both tables,
// each dialog opened as a user opens it, with every message it can show.
#include "tests/support/ChannelWindowSession.h"
#include "tests/support/TextFit.h"

#include "channels/AddChannelDevDlg.h"
#include "channels/ChannelEditDevDlg.h"
#include "channels/ChannelModifyAllIPDlg.h"
#include "channels/ChannelModifyIPDlg.h"
#include "channels/EditChannelNameDlg.h"
#include "channels/MainChannelManageWidget.h"
#include "config/QSysCnfChannelSel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QtTest>

#include <functional>

namespace {

// The fit check's recorder with a quick LAN search. Channel 3 is reached
// over RTSP and channel 4's camera is down; channels 15 and 16 hold no
// camera, so the search finds theirs (192.168.1.115 among them) besides
// the LAN's, one of which has the longest address a camera can have.
const QByteArray kProfile = R"({"keepState": false,
    "delays": {"status": 1, "login": 5, "connectFail": 30, "reply": 1, "streamStart": 5},
    "channelProtocols": ["VXP", "ONVIF", "RTSP", "VXP", "VXP", "ONVIF", "VXP", "ONVIF",
                         "VXP", "ONVIF", "VXP", "ONVIF", "VXP", "ONVIF", "", ""],
    "online": [1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14],
    "channelNames": ["Gate", "Hall"],
    "lanCameras": [{"ip": "192.168.1.9", "protocol": "VXP", "name": "大门", "version": "V2.1.3"},
                   {"ip": "192.168.1.10", "protocol": "ONVIF", "name": "Lobby"},
                   {"ip": "192.168.100.200", "protocol": "VXP", "onvifPort": 80, "name": "Warehouse",
                    "version": "V3.0.1 build 250211"}],
    "lanSearch": {"firstHitMs": 1, "hitIntervalMs": 3}})";

template <class T>
T* child(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QLatin1String(name));
}

void click(QWidget* parent, const char* button)
{
    child<QPushButton>(parent, button)->click();
}

// What a user types into a dialog's edits before pressing OK.
using Fields = QList<QPair<const char*, QString>>;

void fill(QWidget* dialog, const Fields& fields)
{
    for (const auto& field : fields) {
        QLineEdit* edit = child<QLineEdit>(dialog, field.first);
        edit->setText(field.second);
        edit->setModified(true); // as typed
    }
}

// The window opened from its tab in the control, as a user opens it.
struct Session : ChannelWindowSession {
    explicit Session(int language) : ChannelWindowSession(kProfile, QSize(1280, 800), language) {}

    bool open()
    {
        // The camera that answers both protocols is reported last, over VXP.
        return openFromTab() && w->isVisible() && QTest::qWaitFor(
                   [this] {
                       const ChannelRecord* last = w->findSearchRecord("192.168.100.200");
                       return last && last->protocol == 0 && !cell(0, 1).isEmpty();
                   },
                   LivePageFixture::kWait);
    }
    void selectSearched(const QString& ip)
    {
        auto* view = child<QTableView>(w, "m_SearchDevTableView");
        view->selectRow(searchedRow(ip));
    }
};

// OK pressed with each set of fields in turn; each must leave a message in
// the dialog's line, which is looked at.
void tryEach(Findings& found, QWidget* dialog, const QList<Fields>& attempts, const QString& when)
{
    auto* info = child<QLabel>(dialog, "m_lblTextInfo");
    for (const Fields& fields : attempts) {
        fill(dialog, fields);
        click(dialog, "m_OKBtn");
        QVERIFY2(dialog->isVisible() && !info->text().isEmpty(), qPrintable(when));
        found.look(dialog, when + QStringLiteral(": ") + info->text());
    }
}

} // namespace

class TestTextFitChannels : public QObject {
    Q_OBJECT
private slots:
    void window_data() { addLanguages(); }
    void window();
    void deviceDialogs_data() { addLanguages(); }
    void deviceDialogs();
    void addressDialogs_data() { addLanguages(); }
    void addressDialogs();
    void nameDialog_data() { addLanguages(); }
    void nameDialog();
};

// While the search runs, once it has filled the searched table, with its
// rows checked and sorted, and after a camera added with a wrong login.
void TestTextFitChannels::window()
{
    QFETCH(int, language);
    Session s(language);
    QVERIFY(s.open());
    Findings found;
    found.look(s.w, QStringLiteral("searching"));
    s.endSearch();
    QVERIFY(s.searchedRow(QStringLiteral("192.168.1.115")) >= 0);
    QVERIFY(s.searchedRow(QStringLiteral("192.168.100.200")) >= 0);
    // Channel 4's camera is down.
    QCOMPARE(s.cell(3, 4), QCoreApplication::translate("MainChannelManageWidget", "Has been disconnected"));
    found.look(s.w, QStringLiteral("searched"));

    child<QCheckBox>(s.w, "m_SearchViewAllChkBox")->click();
    child<QCheckBox>(s.w, "m_AddWidgetAllChkBox")->click();
    auto* view = child<QTableView>(s.w, "m_SearchDevTableView");
    emit view->horizontalHeader()->sectionClicked(0);
    found.look(s.w, QStringLiteral("checked, sorted"));

    AddChannelDevDlg* add = s.w->addDeviceDialog();
    s.added()->selectRow(14);
    s.w->onAddDevTableWidgetDoubleClicked(s.added()->model()->index(14, 0));
    QVERIFY(add->isVisible());
    child<QComboBox>(add, "m_ProtocolCmbBox")->setCurrentIndex(1);
    fill(add, {{"m_IPAddrlineEdit", QStringLiteral("192.168.1.115")}, {"m_PassWdlineEdit", QStringLiteral("nope")}});
    click(add, "m_OKBtn");
    const QString refused = QCoreApplication::translate("MainChannelManageWidget",
                                                        "Connection failed: username or password is error");
    QVERIFY(s.refreshUntil([&] { return s.cell(14, 4) == refused; }));
    found.look(s.w, QStringLiteral("wrong login"));
    s.added()->scrollToBottom();
    CORAVEL_VERIFY_FITS(found);
}

// The add dialog on a free row and the login dialog of an added camera,
// with every message of their checks.
void TestTextFitChannels::deviceDialogs()
{
    QFETCH(int, language);
    Session s(language);
    QVERIFY(s.open());
    s.endSearch();
    Findings found;

    AddChannelDevDlg* add = s.w->addDeviceDialog();
    s.w->onAddDevTableWidgetDoubleClicked(s.added()->model()->index(15, 0));
    found.look(add, QStringLiteral("add"));
    child<QComboBox>(add, "m_ProtocolCmbBox")->setCurrentIndex(1);
    found.look(add, QStringLiteral("add, ONVIF"));
    tryEach(found, add,
            {{{"m_IPAddrlineEdit", QString()}},
             {{"m_IPAddrlineEdit", QStringLiteral("192.168.1.116")}, {"m_UserNamelineEdit", QString()}},
             {{"m_UserNamelineEdit", QStringLiteral("admin")}, {"m_PassWdlineEdit", QString()}},
             {{"m_PassWdlineEdit", QStringLiteral("123456")}, {"m_PortlineEdit", QString()}},
             {{"m_PortlineEdit", QStringLiteral("80")}, {"m_IPAddrlineEdit", QStringLiteral("192.168.1.256")}},
             {{"m_IPAddrlineEdit", QStringLiteral("192.168.1.101")}}},
            QStringLiteral("add"));
    click(add, "m_CancelBtn");

    ChannelEditDevDlg* edit = s.w->editDeviceDialog();
    s.added()->selectRow(1);
    click(s.w, "m_EditDevBtn");
    QVERIFY(edit->isVisible());
    found.look(edit, QStringLiteral("edit"));
    tryEach(found, edit,
            {{{"m_UserNamelineEdit", QString()}},
             {{"m_UserNamelineEdit", QStringLiteral("admin")}, {"m_PassWdlineEdit", QString()}},
             {{"m_PassWdlineEdit", QStringLiteral("123456")}, {"m_PortlineEdit", QString()}}},
            QStringLiteral("edit"));
    CORAVEL_VERIFY_FITS(found);
}

// Modify IP on a searched camera of each protocol and Batch Modify on the
// checked ones, with every message of their checks.
void TestTextFitChannels::addressDialogs()
{
    QFETCH(int, language);
    Session s(language);
    QVERIFY(s.open());
    s.endSearch();
    Findings found;

    ChannelModifyIPDlg* one = s.w->modifyIpDialog();
    s.selectSearched(QStringLiteral("192.168.1.10"));
    click(s.w, "m_ModifyIPBtn");
    QVERIFY(one->isVisible());
    found.look(one, QStringLiteral("modify, ONVIF"));
    click(one, "m_CancelBtn");
    s.selectSearched(QStringLiteral("192.168.100.200"));
    click(s.w, "m_ModifyIPBtn");
    QVERIFY(one->isVisible());
    found.look(one, QStringLiteral("modify, VXP"));
    const Fields good = {{"m_IPAddrlineEdit", QStringLiteral("192.168.1.50")},
                         {"m_NetmasklineEdit", QStringLiteral("255.255.255.0")},
                         {"m_GatewaylineEdit", QStringLiteral("192.168.1.1")}};
    tryEach(found, one,
            {{{"m_IPAddrlineEdit", QString()}},
             {{"m_IPAddrlineEdit", QStringLiteral("192.168.1.50")}, {"m_NetmasklineEdit", QString()}},
             {{"m_NetmasklineEdit", QStringLiteral("255.255.255.0")}, {"m_GatewaylineEdit", QString()}},
             {{"m_GatewaylineEdit", QStringLiteral("192.168.1.50")}},
             {{"m_GatewaylineEdit", QStringLiteral("192.168.1.1")}, {"m_UserNamelineEdit", QString()}},
             {{"m_UserNamelineEdit", QStringLiteral("admin")}, {"m_PassWdlineEdit", QString()}},
             {{"m_PassWdlineEdit", QStringLiteral("123456")}, {"m_IPAddrlineEdit", QStringLiteral("192.168.1.300")}},
             {{"m_IPAddrlineEdit", QStringLiteral("192.168.100.200")}},
             {{"m_IPAddrlineEdit", QStringLiteral("192.168.2.50")}},
             {{"m_IPAddrlineEdit", QStringLiteral("192.168.1.255")}},
             {{"m_IPAddrlineEdit", QStringLiteral("192.168.1.101")}}},
            QStringLiteral("modify"));
    fill(one, good);
    click(one, "m_CancelBtn");

    ChannelModifyAllIPDlg* all = s.w->modifyAllIpDialog();
    s.w->searchModel()->item(s.searchedRow(QStringLiteral("192.168.1.9")), 0)->setCheckState(Qt::Checked);
    s.w->searchModel()->item(s.searchedRow(QStringLiteral("192.168.1.10")), 0)->setCheckState(Qt::Checked);
    click(s.w, "m_ModifyAllIPBtn");
    QVERIFY(all->isVisible());
    found.look(all, QStringLiteral("batch"));
    tryEach(found, all,
            {{{"m_StartIPAddrlineEdit", QString()}},
             {{"m_StartIPAddrlineEdit", QStringLiteral("192.168.1.50")}, {"m_NetmasklineEdit", QString()}},
             {{"m_NetmasklineEdit", QStringLiteral("255.255.255.0")}, {"m_GatewaylineEdit", QString()}},
             {{"m_GatewaylineEdit", QStringLiteral("192.168.1.50")}},
             {{"m_GatewaylineEdit", QStringLiteral("192.168.1.1")}, {"m_StartIPAddrlineEdit", QStringLiteral("192.168.2.50")}},
             {{"m_StartIPAddrlineEdit", QStringLiteral("192.168.1.255")}},
             {{"m_StartIPAddrlineEdit", QStringLiteral("192.168.1.101")}},
             {{"m_StartIPAddrlineEdit", QStringLiteral("192.168.1.100")}},
             {{"m_StartIPAddrlineEdit", QStringLiteral("192.168.1.254")}}},
            QStringLiteral("batch"));
    CORAVEL_VERIFY_FITS(found);
}

// The channel name dialog on a VXP channel, then on the channels it
// refuses (ONVIF, RTSP, offline), with the title limit and the chooser of
// its "Copy".
void TestTextFitChannels::nameDialog()
{
    QFETCH(int, language);
    Session s(language);
    QVERIFY(s.open());
    s.endSearch();
    Findings found;

    EditChannelNameDlg* dlg = s.w->channelNameDialog();
    s.added()->selectRow(0);
    click(s.w, "m_EditChannelBtn");
    auto* title = child<QLineEdit>(dlg, "m_lineEditChannelName");
    QVERIFY(QTest::qWaitFor([&] { return title->text() == QLatin1String("Gate"); }, LivePageFixture::kWait));
    found.look(dlg, QStringLiteral("name"));
    auto* combo = child<QComboBox>(dlg, "m_cbxIPChannel");
    auto* info = child<QLabel>(dlg, "m_lblTextInfo");
    for (int channel : {2, 3, 4}) {
        combo->setCurrentIndex(channel - 1);
        QVERIFY(!info->text().isEmpty());
        found.look(dlg, QStringLiteral("channel %1: %2").arg(channel).arg(info->text()));
    }
    combo->setCurrentIndex(0);
    QVERIFY(QTest::qWaitFor([&] { return title->text() == QLatin1String("Gate"); }, LivePageFixture::kWait));
    fill(dlg, {{"m_lineEditChannelName", QString(200, QChar(0x95e8))}});
    click(dlg, "m_OKBtn");
    QVERIFY(!info->text().isEmpty());
    found.look(dlg, QStringLiteral("title limit"));

    click(dlg, "m_btnChannelNameCopy");
    QSysCnfChannelSel* chooser = dlg->findChild<QSysCnfChannelSel*>();
    QVERIFY(chooser && chooser->isVisible());
    found.look(chooser, QStringLiteral("chooser"));
    CORAVEL_VERIFY_FITS(found);
}

CORAVEL_TEXT_FIT_MAIN(TestTextFitChannels)

#include "tst_textfitchannels.moc"
