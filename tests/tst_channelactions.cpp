// The channel window's actions and its channel name dialog, in a control
// whose recorder the test plays: which searched cameras go into which free
// rows, the deletes with what they drop, the dialogs the buttons open, and
// the rename with its refusals, copies and the reports it waits for.
#include "tests/support/ChannelWindowFixture.h"

#include "channels/AddChannelDevDlg.h"
#include "channels/ChannelEditDevDlg.h"
#include "channels/ChannelModifyAllIPDlg.h"
#include "channels/ChannelModifyIPDlg.h"
#include "channels/EditChannelNameDlg.h"
#include "common/TextHelpers.h"
#include "config/CNVRConfig.h"
#include "config/ChannelOsdXml.h"
#include "config/QSysCnfChannelSel.h"
#include "config/QSysCnfEthernetSetting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

namespace {

// One channel's OSD as the recorder reports it.
QByteArray osdReply(int channel, const QString& title, int enable = 1, const QByteArray& format = "yy-mm-dd hh:mm:ss")
{
    return "<Overlay\r\nChannelId=\"" + QByteArray::number(channel) + "\"\r\nEnable=\"" + QByteArray::number(enable)
           + "\"\r\nTransparency=\"2\"\r\n>\r\n<TimeOverlay\r\nPosX=\"1\"\r\nPosY=\"0\"\r\nWeekDisplayEn=\"1\"\r\nFormat=\""
           + format + "\"\r\n/>\r\n<TitleOverlay\r\nPosX=\"0\"\r\nPosY=\"1\"\r\nOsdTitle=\"" + toGbkHex(title).toLatin1()
           + "\"\r\nDefaultOsdTitle=\"CH\"\r\n/>\r\n</Overlay>";
}

// The block the name dialog writes for a channel reported by osdReply.
QByteArray nameBlock(int channel, const QString& title, int enable = 1, const QByteArray& format = "yy-mm-dd hh:mm:ss")
{
    return "<Overlay\r\nChannelId=\"" + QByteArray::number(channel) + "\"\r\nEnable=\"" + QByteArray::number(enable)
           + "\"\r\nTransparency=\"2\"\r\n>\r\n<TimeOverlay\r\nPosX=\"1\"\r\nPosY=\"0\"\r\nFormat=\"" + format
           + "\"\r\n/>\r\n<TitleOverlay\r\nPosX=\"0\"\r\nPosY=\"1\"\r\nOsdTitle=\"" + toGbkHex(title).toLatin1()
           + "\"\r\n/>\r\n</Overlay>\r\n";
}

QByteArray osdRequest(int index)
{
    return "<REQUEST_PARAM\r\nChannelId=\"" + QByteArray::number(index) + "\"\r\n/>";
}

// ChannelId and IPAddress of each ChannelInfo of an add or delete body.
QStringList entriesOf(const QByteArray& body)
{
    QStringList out;
    QRegularExpression block("ChannelId=\"(\\d+)\"(?:\\s+\\w+=\"[^\"]*\")*?\\s+IPAddress=\"([^\"]*)\"");
    auto it = block.globalMatch(QString::fromLatin1(body));
    while (it.hasNext()) {
        const auto m = it.next();
        out << m.captured(1) + " " + m.captured(2);
    }
    return out;
}

QStringList idsOf(const QByteArray& body)
{
    QStringList out;
    auto it = QRegularExpression("ChannelId=\"(\\d+)\"").globalMatch(QString::fromLatin1(body));
    while (it.hasNext())
        out << it.next().captured(1);
    return out;
}

// A window over a recorder of n channels, the rows filled by a list of
// VXP cameras on the channels given (others empty).
struct Window : ChannelWindowFixture {
    explicit Window(int channels, QList<int> occupied = {}) : ChannelWindowFixture(channels)
    {
        open();
        QByteArray xml;
        for (int n = 1; n <= channels; ++n)
            xml += occupied.contains(n) ? channelInfo(n, "192.168.1." + QByteArray::number(100 + n), "VXP", 2, "admin",
                                                      "123456", 8091)
                                        : channelInfo(n, "");
        list(xml);
        f.recorder.clear();
    }
    void search(const QList<QByteArray>& ips)
    {
        for (const QByteArray& ip : ips)
            hit(searchHit(ip));
        endSearch();
        f.recorder.clear();
    }
    void checkSearched(const QList<int>& rows)
    {
        for (int r : rows)
            model()->item(r, 0)->setCheckState(Qt::Checked);
    }
    void selectAdded(int row) { added()->selectRow(row); }

    EditChannelNameDlg* nameDlg() const { return window->channelNameDialog(); }
    QLineEdit* title() const { return nameDlg()->findChild<QLineEdit*>("m_lineEditChannelName"); }
    QLabel* info() const { return nameDlg()->findChild<QLabel*>("m_lblTextInfo"); }
    QComboBox* combo() const { return nameDlg()->findChild<QComboBox*>("m_cbxIPChannel"); }
    QPushButton* dlgButton(const char* name) const { return nameDlg()->findChild<QPushButton*>(name); }
    void osd(const QByteArray& xml) { window->onChannelOsdReply(ControlFixture::kHandle, xml.constData()); }
    // Opens the name dialog on a row through "Modify the Channel".
    void rename(int row)
    {
        selectAdded(row);
        button("m_EditChannelBtn")->click();
    }
};

} // namespace

class TestChannelActions : public QObject {
    Q_OBJECT
private slots:
    void addAllTakesTheSubnetFirst();
    void addAllWithoutFreeRowsSendsNothing();
    void addCheckedFillsFreeRowsInOrder();
    void doubleClickAddsOne();
    void deleteOneRow();
    void deleteCheckedRows();
    void buttonsOpenTheirDialogs();
    void networkButtonOpensTheNetworkTab();

    void nameDialogAsksFirstChannelThenTheRow();
    void nameDialogRefusesChannels_data();
    void nameDialogRefusesChannels();
    void nameDialogRenames();
    void nameDialogTitleLimit();
    void nameDialogCopiesToTickedChannels();
    void nameDialogTakesOnlyTheShownChannelsReport();
    void nameDialogSavesOnlyReportedValues();
};

void TestChannelActions::addAllTakesTheSubnetFirst()
{
    Window w(5, {2, 4});
    w.search({"10.0.0.7", "192.168.1.9", "10.0.0.8", "192.168.1.20", "10.0.0.9"});
    // Three free rows (0, 2, 4) and five cameras, two of the recorder's
    // subnet; the search table is sorted, the list order is the hits'.
    w.button("m_AddAllDevBtn")->click();
    QCOMPARE(w.bodies(3804).size(), 1);
    QCOMPARE(entriesOf(w.bodies(3804)[0]),
             (QStringList{"0 192.168.1.9", "2 192.168.1.20", "4 10.0.0.7"}));
    QCOMPARE(w.window->findSearchRecord("192.168.1.9")->addState, 1);
    QCOMPARE(w.window->findSearchRecord("10.0.0.7")->addState, 1);
    QCOMPARE(w.window->findSearchRecord("10.0.0.8")->addState, 0);
    // The cameras already handed to an add are not picked again by the
    // second pass.
    w.f.recorder.clear();
    w.button("m_AddAllDevBtn")->click();
    QCOMPARE(entriesOf(w.bodies(3804)[0]),
             (QStringList{"0 192.168.1.9", "2 192.168.1.20", "4 10.0.0.8"}));
}

void TestChannelActions::addAllWithoutFreeRowsSendsNothing()
{
    Window w(2, {1, 2});
    w.search({"192.168.1.9"});
    w.button("m_AddAllDevBtn")->click();
    w.checkSearched({0});
    w.button("m_AddDevBtn")->click();
    w.window->onSearchDevTableViewDoubleClicked(w.model()->index(0, 0));
    QVERIFY(w.f.recorder.sent.isEmpty());
    QCOMPARE(w.window->findSearchRecord("192.168.1.9")->addState, 0);
}

void TestChannelActions::addCheckedFillsFreeRowsInOrder()
{
    Window w(4, {1, 3});
    w.search({"192.168.1.9", "192.168.1.10", "192.168.1.11", "192.168.1.12", "192.168.1.13"});
    w.button("m_AddDevBtn")->click(); // nothing checked
    QVERIFY(w.f.recorder.sent.isEmpty());
    w.checkSearched({4, 0, 1, 2, 3});
    w.button("m_AddDevBtn")->click();
    QCOMPARE(entriesOf(w.bodies(3804).value(0)), (QStringList{"1 192.168.1.9", "3 192.168.1.10"}));
}

void TestChannelActions::doubleClickAddsOne()
{
    Window w(3, {1});
    w.search({"192.168.1.9", "192.168.1.10"});
    w.f.recorder.results[3804] = -1;
    w.window->onSearchDevTableViewDoubleClicked(w.model()->index(1, 2));
    QCOMPARE(entriesOf(w.bodies(3804).value(0)), QStringList{"1 192.168.1.10"});
    QCOMPARE(w.window->findSearchRecord("192.168.1.10")->addState, 0); // refused
    QVERIFY(w.f.recorder.pauses.isEmpty());
    w.f.recorder.clear();
    w.f.recorder.results[3804] = 0;
    w.window->onSearchDevTableViewDoubleClicked(w.model()->index(1, 0));
    QCOMPARE(w.window->findSearchRecord("192.168.1.10")->addState, 1);
    QCOMPARE(w.f.recorder.pauses, QList<int>{100});
    const QByteArray body = w.bodies(3804).value(0);
    QVERIFY(body.contains("Protocol=\"VXP\"") && body.contains("CtrlPort=\"8091\""));
    w.f.recorder.clear();
    w.window->onSearchDevTableViewDoubleClicked(QModelIndex());
    QVERIFY(w.f.recorder.sent.isEmpty());
}

void TestChannelActions::deleteOneRow()
{
    Window w(4, {2, 4});
    w.search({"192.168.1.9", "192.168.1.104"});
    // The button of row 3 (channel 4), found where it sits in the table.
    auto* rowButton = qobject_cast<QPushButton*>(w.added()->cellWidget(3, 5));
    QVERIFY(rowButton);
    QCoreApplication::processEvents(); // the table lays its cell widgets out, as before any click
    w.f.recorder.results[3805] = -1;
    rowButton->click();
    QCOMPARE(idsOf(w.bodies(3805).value(0)), QStringList{"3"});
    QCOMPARE(w.column(0), QStringList{"192.168.1.9"});
    QVERIFY(w.f.recorder.pauses.isEmpty());
    w.f.recorder.clear();
    w.f.recorder.results[3805] = 0;
    rowButton->click();
    QCOMPARE(idsOf(w.bodies(3805).value(0)), QStringList{"3"});
    QCOMPARE(w.f.recorder.pauses, QList<int>{500});
    // The camera is offered again in the searched table.
    QVERIFY(w.column(0).contains("192.168.1.104"));
}

void TestChannelActions::deleteCheckedRows()
{
    Window w(4, {1, 2, 4});
    w.search({"192.168.1.101", "192.168.1.104"});
    QCOMPARE(w.column(0), QStringList());
    w.button("m_DelDevBtn")->click();
    QVERIFY(w.bodies(3811).isEmpty());
    QCOMPARE(w.f.recorder.pauses, QList<int>{500});
    w.f.recorder.clear();
    for (int r : {3, 0, 2}) // row 2 is free: not deleted
        w.added()->item(r, 0)->setCheckState(Qt::Checked);
    w.button("m_DelDevBtn")->click();
    QCOMPARE(idsOf(w.bodies(3811).value(0)), (QStringList{"0", "3"}));
    QCOMPARE(w.f.recorder.pauses, QList<int>{500});
    QCOMPARE(w.column(0), (QStringList{"192.168.1.101", "192.168.1.104"}));
}

void TestChannelActions::buttonsOpenTheirDialogs()
{
    Window w(3, {1});
    w.search({"192.168.1.9"});
    // Empty row: "Edit" and "Modify the Channel" do nothing, a double
    // click offers to add a camera there.
    w.selectAdded(2);
    w.button("m_EditDevBtn")->click();
    w.button("m_EditChannelBtn")->click();
    QVERIFY(!w.window->editDeviceDialog()->isVisible());
    QVERIFY(!w.nameDlg()->isVisible());
    w.window->onAddDevTableWidgetDoubleClicked(w.added()->model()->index(2, 3));
    QVERIFY(w.window->addDeviceDialog()->isVisible());
    w.window->addDeviceDialog()->hide();
    w.selectAdded(0);
    w.button("m_EditDevBtn")->click();
    QVERIFY(w.window->editDeviceDialog()->isVisible());
    QCOMPARE(w.window->editDeviceDialog()->findChild<QLineEdit*>("m_PortlineEdit")->text(), QString("8091"));
    w.window->editDeviceDialog()->hide();

    w.button("m_ModifyAllIPBtn")->click(); // nothing checked
    QVERIFY(!w.window->modifyAllIpDialog()->isVisible());
    w.searched()->clearSelection();
    w.button("m_ModifyIPBtn")->click(); // nothing selected
    QVERIFY(!w.window->modifyIpDialog()->isVisible());
    w.searched()->selectRow(0);
    w.button("m_ModifyIPBtn")->click();
    QVERIFY(w.window->modifyIpDialog()->isVisible());
    w.checkSearched({0});
    w.button("m_ModifyAllIPBtn")->click();
    QVERIFY(w.window->modifyAllIpDialog()->isVisible());
}

void TestChannelActions::networkButtonOpensTheNetworkTab()
{
    Window w(2);
    CNVRConfig* config = w.f.control->mainView()->videoWidget()->nvrConfig();
    w.button("m_NVRNetBtn")->click();
    QVERIFY(config->isVisible());
    QCOMPARE(config->device(), w.f.nvr);
    QVERIFY(config->ethernetPage()->isVisible());
    QVERIFY(w.window->isVisible());
}

void TestChannelActions::nameDialogAsksFirstChannelThenTheRow()
{
    Window w(4, {1, 2, 3, 4});
    w.rename(3);
    QVERIFY(w.nameDlg()->isVisible());
    QCOMPARE(w.bodies(2550), (QList<QByteArray>{osdRequest(0), osdRequest(3)}));
    QCOMPARE(w.combo()->count(), 4);
    QCOMPARE(w.combo()->currentIndex(), 3);
    QCOMPARE(w.f.recorder.sent.last().handle, ControlFixture::kHandle);
}

void TestChannelActions::nameDialogRefusesChannels_data()
{
    QTest::addColumn<int>("online");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("text");
    QTest::newRow("offline") << 0 << 0 << "The device is not online";
    QTest::newRow("ONVIF") << 1 << 1 << "Onvif protocol access devices do not support channel setting functions";
    QTest::newRow("RTSP") << 1 << 2 << "Rtsp protocol access devices do not support channel setting functions";
}

void TestChannelActions::nameDialogRefusesChannels()
{
    QFETCH(int, online);
    QFETCH(int, protocol);
    Window w(4, {1, 2, 3, 4});
    w.f.channel(3)->onlineState = online;
    w.f.channel(3)->accessProtocol = protocol;
    w.rename(0);
    w.osd(osdReply(0, "Gate"));
    QCOMPARE(w.title()->text(), QString("Gate"));
    w.f.recorder.clear();
    w.combo()->setCurrentIndex(2);
    QVERIFY(w.bodies(2550).isEmpty());
    QTEST(w.info()->text(), "text");
    QCOMPARE(w.title()->text(), QString());
    QVERIFY(!w.title()->isEnabled());
    QVERIFY(!w.dlgButton("m_btnChannelNameCopy")->isEnabled());
    QVERIFY(!w.dlgButton("m_OKBtn")->isEnabled());
    // The line is cleared and the form enabled before the request goes out.
    QString infoAtRequest = QStringLiteral("not sent");
    bool enabledAtRequest = false;
    w.f.recorder.onSend = [&](const RequestRecorder::Sent&) {
        infoAtRequest = w.info()->text();
        enabledAtRequest = w.title()->isEnabled() && w.dlgButton("m_btnChannelNameCopy")->isEnabled()
                           && w.dlgButton("m_OKBtn")->isEnabled();
    };
    w.combo()->setCurrentIndex(1);
    w.f.recorder.onSend = nullptr;
    QCOMPARE(w.bodies(2550), QList<QByteArray>{osdRequest(1)});
    QCOMPARE(infoAtRequest, QString());
    QVERIFY(enabledAtRequest);
    QCOMPARE(w.info()->text(), QString());
    QVERIFY(w.title()->isEnabled() && w.dlgButton("m_OKBtn")->isEnabled());
}

void TestChannelActions::nameDialogRenames()
{
    Window w(4, {1, 2, 3, 4});
    w.rename(2);
    w.osd(osdReply(2, "Yard", 0, "hh:mm:ss dd/mm/yyyy"));
    QCOMPARE(w.title()->text(), QString("Yard"));
    w.title()->setText(QString::fromUtf8("后门"));
    w.f.recorder.results[2555] = -1;
    w.f.recorder.clear();
    w.dlgButton("m_OKBtn")->click();
    // The channel's display goes back as reported, with the new title and
    // without a week line.
    const QByteArray body = "ChannelCount=1\r\n" + nameBlock(2, QString::fromUtf8("后门"), 0, "hh:mm:ss dd/mm/yyyy");
    QCOMPARE(w.bodies(2555), QList<QByteArray>{body});
    QVERIFY(body.contains("OsdTitle=\"baf3c3c5\""));
    QVERIFY(w.nameDlg()->isVisible()); // refused: stays open with its values
    QCOMPARE(w.title()->text(), QString::fromUtf8("后门"));

    w.f.recorder.results[2555] = 0;
    w.f.recorder.clear();
    w.dlgButton("m_OKBtn")->click();
    QCOMPARE(w.bodies(2555), QList<QByteArray>{body});
    QVERIFY(!w.nameDlg()->isVisible());
    QMap<int, ChannelNameOsdRecord*> records;
    w.nameDlg()->getChannelRecordMap(records);
    QCOMPARE(records.size(), 4);
    QCOMPARE(records[2]->filled, 0);
    QCOMPARE(records[2]->channelId, 2);
    QCOMPARE(QByteArray(records[2]->timeFormat), QByteArray());
}

void TestChannelActions::nameDialogTitleLimit()
{
    Window w(2, {1, 2});
    w.rename(0);
    w.osd(osdReply(0, "Gate"));
    w.f.recorder.clear();
    // 128 Chinese characters fit the edit (254) but not the 255 bytes.
    w.title()->setText(QString(128, QChar(0x95e8)));
    w.dlgButton("m_OKBtn")->click();
    QVERIFY(w.bodies(2555).isEmpty());
    QCOMPARE(w.info()->text(),
             QString("Maximum support input Two hundred and fifty-five bytes,\none chinese character is two bytes."));
    QVERIFY(w.nameDlg()->isVisible());
    w.title()->setText(QString(127, QChar(0x95e8)) + "a");
    w.dlgButton("m_OKBtn")->click();
    QCOMPARE(w.bodies(2555).size(), 1);
    QVERIFY(w.bodies(2555)[0].contains("OsdTitle=\"" + toGbkHex(QString(127, QChar(0x95e8)) + "a").toLatin1() + "\""));
}

void TestChannelActions::nameDialogCopiesToTickedChannels()
{
    Window w(8, {1, 2, 3, 4, 5, 6, 7, 8});
    w.f.channel(7)->accessProtocol = 1; // ONVIF
    w.rename(2);
    w.osd(osdReply(2, "Yard"));
    w.title()->setText("Door");
    w.dlgButton("m_btnChannelNameCopy")->click();
    QSysCnfChannelSel* sel = w.nameDlg()->channelChooser();
    QVERIFY(sel->isVisible());
    QCOMPARE(sel->mode(), 5);
    QCOMPARE(sel->findChild<QLabel*>("m_lblTextTitle")->text(), QString("Channel Name-Channel options"));
    QVERIFY(sel->channelBox(3)->isChecked());
    w.f.recorder.clear();
    for (int n : {5, 2, 7, 8})
        sel->channelBox(n)->click();
    // Ticking the ONVIF channel asks nothing and shows nothing.
    QCOMPARE(w.bodies(2550), (QList<QByteArray>{osdRequest(4), osdRequest(1), osdRequest(7)}));
    QCOMPARE(w.info()->text(), QString());
    // Replies while the chooser is open fill records only; channel 8's
    // report never comes.
    w.osd(osdReply(4, "Five", 0) + osdReply(1, "Two"));
    QCOMPARE(w.title()->text(), QString("Door"));
    sel->findChild<QPushButton*>("m_OKBtn")->click();
    QCOMPARE(w.f.recorder.pauses, QList<int>{150});
    w.f.recorder.clear();
    w.dlgButton("m_OKBtn")->click();
    QCOMPARE(w.bodies(2555), QList<QByteArray>{"ChannelCount=3\r\n" + nameBlock(2, "Door") + nameBlock(1, "Door")
                                              + nameBlock(4, "Door", 0)});
}

void TestChannelActions::nameDialogTakesOnlyTheShownChannelsReport()
{
    Window w(4, {1, 2, 3, 4});
    w.rename(3);
    // Channel 1's report comes late, after channel 4's.
    w.osd(osdReply(3, "Four"));
    w.osd(osdReply(0, "One"));
    QCOMPARE(w.title()->text(), QString("Four"));
    QMap<int, ChannelNameOsdRecord*> records;
    w.nameDlg()->getChannelRecordMap(records);
    QCOMPARE(records[0]->filled, 1);
    QCOMPARE(ChannelOsdXml::decodeTitle(records[0]->osdTitle), QString("One"));
    // A reply that names a channel without a record ends the reading.
    w.osd(osdReply(9, "Nine") + osdReply(1, "Two"));
    QCOMPARE(records[1]->filled, 0);
}

void TestChannelActions::nameDialogSavesOnlyReportedValues()
{
    Window w(4, {1, 2, 3, 4});
    w.rename(1);
    w.title()->setText("Hall");
    w.f.recorder.clear();
    // No report yet: OK asks again and saves when the report is there.
    w.dlgButton("m_OKBtn")->click();
    QCOMPARE(w.bodies(2550), QList<QByteArray>{osdRequest(1)});
    QVERIFY(w.bodies(2555).isEmpty());
    QVERIFY(w.nameDlg()->isVisible());
    w.osd(osdReply(1, "Old"));
    QCOMPARE(w.bodies(2555), QList<QByteArray>{"ChannelCount=1\r\n" + nameBlock(1, "Hall")});
    QVERIFY(!w.nameDlg()->isVisible());

    // The chooser's Cancel empties the records and asks for the shown
    // channel again; the next OK waits for that report.
    w.rename(1);
    w.osd(osdReply(1, "Hall"));
    w.dlgButton("m_btnChannelNameCopy")->click();
    w.f.recorder.clear();
    w.nameDlg()->channelChooser()->findChild<QPushButton*>("m_CancelBtn")->click();
    QCOMPARE(w.bodies(2550), QList<QByteArray>{osdRequest(1)});
    w.dlgButton("m_OKBtn")->click();
    QVERIFY(w.bodies(2555).isEmpty());
    w.osd(osdReply(1, "Hall", 0));
    QCOMPARE(w.title()->text(), QString("Hall"));
    QCOMPARE(w.bodies(2555), QList<QByteArray>{"ChannelCount=1\r\n" + nameBlock(1, "Hall", 0)});

    // Cancel and the close button empty the records as well.
    w.rename(1);
    w.osd(osdReply(1, "Hall"));
    w.dlgButton("m_CancelBtn")->click();
    QVERIFY(!w.nameDlg()->isVisible());
    QMap<int, ChannelNameOsdRecord*> records;
    w.nameDlg()->getChannelRecordMap(records);
    QCOMPARE(records[1]->filled, 0);
}

QTEST_MAIN(TestChannelActions)
#include "tst_channelactions.moc"
