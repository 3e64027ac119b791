// The channel window's actions in a control logged in to the simulated
// recorder: a rename that the recorder takes and the next channel list
// shows everywhere, the refused channels, a delete with the tile and the
// playback channel it drops, and a camera added by double click and then
// renamed. With CORAVEL_SHOTS_DIR set, the last one also saves pictures of
// the windows there.
#include "tests/support/ChannelWindowSession.h"

#include "channels/EditChannelNameDlg.h"
#include "channels/MainChannelManageWidget.h"
#include "common/TextHelpers.h"
#include "config/QSysCnfChannelSel.h"
#include "playback/device/Global.h"
#include "playback/device/PlayerDevice.h"
#include "playback/device/VexanetTask.h"

#include "vexanet_sim.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QtTest>

namespace {

// The lists go by channel: two named VXP cameras, an ONVIF camera without a name here, and a last
// channel with no camera. The tests rely on these places: row 2 is the refused protocol and row 3
// the only free row.
const QByteArray kProfile = R"({"keepState": false, "channels": 4, "channelProtocols": ["VXP", "VXP", "ONVIF", ""],
    "channelNames": ["Gate", "Hall"], "lanSearch": {"firstHitMs": 1, "hitIntervalMs": 3}})";

// Gives "none" when the simulator reports a negative length, so a request that was never made
// differs from one with an empty body and reads clearly in a failed comparison.
QByteArray lastBody(int code)
{
    QByteArray body(70000, '\0');
    const int n = vxsim_last_request_body(code, body.data(), body.size());
    return n < 0 ? QByteArray("none") : body.left(n);
}

struct Session : ChannelWindowSession {
    Session() : ChannelWindowSession(kProfile) {}

    // Opens the window from its tab, waits for the search and the first
    // channel list and ends the search.
    bool open()
    {
        // Both the search hits and the channel list must be in: row 1 shows its address only once
        // the list has filled the table. A timeout returns false, which the tests check with
        // QVERIFY.
        if (!openFromTab()
            || !QTest::qWaitFor([this] { return w->searchList().size() >= 8 && cell(1, 1) == "192.168.1.102"; },
                                LivePageFixture::kWait))
            return false;
        endSearch();
        return true;
    }
    EditChannelNameDlg* nameDlg() const { return w->channelNameDialog(); }
    QLineEdit* title() const { return nameDlg()->findChild<QLineEdit*>("m_lineEditChannelName"); }
    QLabel* info() const { return nameDlg()->findChild<QLabel*>("m_lblTextInfo"); }
    // "Modify the Channel" on a row; waits for the channel's title.
    bool openRename(int row, const QString& current)
    {
        // The button acts on the selected row, so the selection comes first.
        added()->selectRow(row);
        w->findChild<QPushButton*>("m_EditChannelBtn")->click();
        return QTest::qWaitFor(
            [&] {
                QMap<int, ChannelNameOsdRecord*> records;
                nameDlg()->getChannelRecordMap(records);
                // value() gives a null pointer for a row without a record, hence the first test.
                // The title alone is not enough: when the expected title is empty, as for a newly
                // added camera, the line could match before any report arrived, and only the
                // filled flag proves that it came.
                return records.value(row) && records.value(row)->filled && title()->text() == current;
            },
            LivePageFixture::kWait);
    }
};

// The index counts from 0, so 1 finds the playback side of channel 2. The id is built from the
// current device id, so a session must be logged in first.
PlayerDevicePtr playbackChannel(int index)
{
    const std::string id = VexanetTask::makeChannelId(AppSettings::deviceId().toStdString(), index);
    return Global::instance()->findDevice(id.c_str());
}

} // namespace

// Table rows and the ChannelId in requests count from 0, while the fixture's channel() and item()
// count from 1: row 1 is channel(2), goes out as ChannelId 1 and is listed with the prefix "02-".
// Each test builds its own Session.
class TestChannelActionsSim : public QObject {
    Q_OBJECT
private slots:
    void renameShowsInEveryList();
    void refusedChannelsAreNotAsked();
    void deleteDropsTileAndPlaybackChannel();
    void doubleClickAddThenRename();
};

void TestChannelActionsSim::renameShowsInEveryList()
{
    Session s;
    QVERIFY(s.open());
    MainviewVideoWidget* grid = s.f.grid();
    grid->setSplitCount(4);
    // The channel is put in a tile first, so that the end of the test can show that the renaming
    // and the new list left the tile on the same channel object.
    grid->openChannel(s.f.channel(2));
    QVERIFY(s.openRename(1, "Hall"));
    QCOMPARE(s.nameDlg()->findChild<QComboBox*>("m_cbxIPChannel")->currentIndex(), 1);
    s.title()->setText(QString::fromUtf8("后门"));
    s.nameDlg()->findChild<QPushButton*>("m_OKBtn")->click();
    // The dialog closes within the click because openRename already waited for the channel's
    // report; without one, OK would first ask for it and stay open.
    QVERIFY(!s.nameDlg()->isVisible());
    // The recorder's own display values go back, with the new title.
    QCOMPARE(lastBody(2555), QByteArray("ChannelCount=1\r\n<Overlay\r\nChannelId=\"1\"\r\nEnable=\"1\"\r\n"
                                        "Transparency=\"0\"\r\n>\r\n<TimeOverlay\r\nPosX=\"0\"\r\nPosY=\"0\"\r\n"
                                        "Format=\"yyyy-mm-dd hh:mm:ss\"\r\n/>\r\n<TitleOverlay\r\nPosX=\"1\"\r\n"
                                        "PosY=\"1\"\r\nOsdTitle=\"baf3c3c5\"\r\n/>\r\n</Overlay>\r\n"));
    const QString shown = QString::fromUtf8("02-后门");
    // The table is waited for; the device list and the channel's name are then read without a
    // further wait, so they must change with the same list.
    QVERIFY(s.refreshUntil([&] { return s.cell(1, 3) == QString::fromUtf8("后门"); }));
    QCOMPARE(s.f.item(2)->text(), shown);
    QCOMPARE(fromGbk(s.f.channel(2)->displayName), shown);
    QCOMPARE(grid->getTile(0)->getDevice(), s.f.channel(2));

    // Opened again, the dialog shows the recorder's new title.
    QVERIFY(s.openRename(1, QString::fromUtf8("后门")));
}

void TestChannelActionsSim::refusedChannelsAreNotAsked()
{
    Session s;
    QVERIFY(s.open());
    QVERIFY(s.openRename(0, "Gate"));
    auto* combo = s.nameDlg()->findChild<QComboBox*>("m_cbxIPChannel");
    // Taken after openRename has had its answer, so its own requests are not counted. Choosing a
    // refused channel must leave the count as it is.
    const long long mark = vxsim_journal_count();
    combo->setCurrentIndex(2); // ONVIF
    QCOMPARE(s.info()->text(), QString("Onvif protocol access devices do not support channel setting functions"));
    QVERIFY(!s.title()->isEnabled());
    combo->setCurrentIndex(3); // no camera: offline
    QCOMPARE(s.info()->text(), QString("The device is not online"));
    QCOMPARE(vxsim_journal_count(), mark);
    s.nameDlg()->findChild<QPushButton*>("m_CancelBtn")->click();
    // The row of a channel without a camera opens no dialog.
    s.added()->selectRow(3);
    s.w->findChild<QPushButton*>("m_EditChannelBtn")->click();
    QVERIFY(!s.nameDlg()->isVisible());
}

void TestChannelActionsSim::deleteDropsTileAndPlaybackChannel()
{
    Session s;
    QVERIFY(s.open());
    MainviewVideoWidget* grid = s.f.grid();
    grid->setSplitCount(4);
    grid->openChannel(s.f.channel(1));
    grid->openChannel(s.f.channel(2));
    QCOMPARE(s.f.tiles(4), QString("1 2 - -"));
    PlayerDevicePtr played = playbackChannel(1);
    QVERIFY(played);
    // Named first, so that the return to "CH_02" after the delete is visible on this same object.
    played->setName("Hall");
    QCOMPARE(played->displayName(), QString("Hall"));
    // Column 5 holds each row's own delete button as a cell widget.
    auto* rowButton = qobject_cast<QPushButton*>(s.added()->cellWidget(1, 5));
    QVERIFY(rowButton);
    rowButton->click();
    QVERIFY(lastBody(3805).contains("ChannelId=\"1\""));
    // No wait here: the tile is emptied and the playback name reset before the click returns. The
    // table row, in contrast, clears only with a later channel list.
    QCOMPARE(s.f.tiles(4), QString("1 - - -"));
    QCOMPARE(played->displayName(), QString("CH_02"));
    QVERIFY(s.refreshUntil([&] { return s.cell(1, 1).isEmpty(); }));
    QCOMPARE(s.cell(0, 1), QString("192.168.1.101"));
}

void TestChannelActionsSim::doubleClickAddThenRename()
{
    Session s;
    QVERIFY(s.open());
    // Found by address, not by a fixed position; -1 means that the camera is not in the searched
    // table.
    const int row = s.searchedRow("192.168.1.9");
    QVERIFY(row >= 0);
    s.w->onSearchDevTableViewDoubleClicked(s.w->searchModel()->index(row, 0));
    // Channel 4 was the only free one.
    QVERIFY(s.refreshUntil([&] { return s.cell(3, 1) == "192.168.1.9"; }));
    // A camera that occupies a channel is no longer offered among the searched ones.
    QCOMPARE(s.searchedRow("192.168.1.9"), -1);
    // The name dialog refuses a channel that is not online, so the rename has to wait for this
    // state.
    QVERIFY(QTest::qWaitFor([&] { return s.f.channel(4)->onlineState == 1; }, LivePageFixture::kWait));
    // The profile names only the first two channels, so the new camera starts with an empty title.
    QVERIFY(s.openRename(3, QString()));
    s.title()->setText(QString::fromUtf8("大门口"));
    s.nameDlg()->findChild<QPushButton*>("m_OKBtn")->click();
    QVERIFY(!s.nameDlg()->isVisible());
    QVERIFY(s.refreshUntil([&] { return s.cell(3, 3) == QString::fromUtf8("大门口"); }));
    QCOMPARE(s.f.item(4)->text(), QString::fromUtf8("04-大门口"));

    // Without the variable the test ends here, with all its checks on the rename done.
    const QString dir = qEnvironmentVariable("CORAVEL_SHOTS_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        s.f.list()->parentWidget()->window()->raise();
        QVERIFY(s.f.control->grab().save(dir + "/live-device-list.png"));
        QVERIFY(s.w->grab().save(dir + "/channel-window.png"));
        s.added()->selectRow(3);
        s.w->findChild<QPushButton*>("m_EditChannelBtn")->click();
        // The title arrives with the recorder's report; grabbing earlier could save a dialog with
        // an empty line.
        QVERIFY(QTest::qWaitFor([&] { return !s.title()->text().isEmpty(); }, LivePageFixture::kWait));
        QVERIFY(s.nameDlg()->grab().save(dir + "/channel-name-dialog.png"));
        s.nameDlg()->findChild<QPushButton*>("m_btnChannelNameCopy")->click();
        QVERIFY(s.nameDlg()->channelChooser()->grab().save(dir + "/channel-chooser.png"));
    }
}

QTEST_MAIN(TestChannelActionsSim)
#include "tst_channelactionssim.moc"
