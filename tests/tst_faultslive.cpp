// The live page against a simulated recorder that misbehaves, as its
// profile makes it: a connection dropped under sixteen playing tiles, a
// restart (of the profile, or the user's full recovery) under playing tiles
// and a patrol, stream headers with impossible
// lengths or cut short, frames of garbage. The tiles are watched as the
// user sees them: pictures drawn, or the waiting animation and the time-out
// of a silent tile.
#include "app/Coravel.h"
#include "app/LoginParentWidget.h"
#include "app/ToolPage.h"
#include "common/LocalConfig.h"
#include "config/CNVRConfig.h"
#include "config/PasswordWarningDlg.h"
#include "config/QSysCnfPage.h"
#include "device/LiveControl.h"
#include "common/KorvanaEvent.h"
#include "liveview/VideoRecordStatus.h"
#include "ptz/MainviewPTZWidget.h"
#include "tests/CountingSink.h"
#include "tests/PtzTestSupport.h"
#include "tests/support/DeviceStatuses.h"
#include "tests/support/FfprobeCheck.h"
#include "tests/support/LivePageFixture.h"
#include "tests/support/ProgramTestMain.h"
#include "tests/support/RecordingFile.h"
#include "tests/support/RecordingSettings.h"
#include "tests/support/SimProfileFile.h"
#include "tests/support/SimRecorderPhase.h"
#include "tests/support/TileDrawing.h"
#include "vexanet.h"
#include "vexanet_sim.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

constexpr int kWait = LivePageFixture::kWait;
// The sixteen tiles play a camera on every channel.
constexpr char kSixteenCameras[] = R"({"channels": 16})";

SYSCNF_LOCAL_CONFIG_INFO localConfig(LivePageFixture& f)
{
    SYSCNF_LOCAL_CONFIG_INFO config;
    f.control->getLocalConfig(&config);
    return config;
}

// What makes the recorder restart under the tiles.
enum RestartCause { kProfileRestart, kFullRecovery };

// The user's full recovery: the Maintain page of the configuration window
// and its button.
void clickFullRecovery(LivePageFixture& f)
{
    f.control->onTabClicked(Coravel::kTabSysSetting);
    CNVRConfig* window = f.grid()->nvrConfig();
    QVERIFY(window->isVisible());
    QCoreApplication::postEvent(window, new KorvanaEvent(KorvanaEvent::ConfigTabHover, quintptr(12), 0));
    QCoreApplication::postEvent(window, new KorvanaEvent(KorvanaEvent::ConfigPageHover, quintptr(14), 0));
    QCoreApplication::sendPostedEvents(window, 0);
    QVERIFY(window->page(14)->isVisible());
    auto* button = window->page(14)->findChild<QPushButton*>(QStringLiteral("m_btnFullRecovery"));
    QVERIFY(button);
    button->click();
}

bool slotIdle(const StreamSlot& slot)
{
    return slot.realHandle == 0 && slot.playerPort == 0 && !slot.playerRunning && !slot.inUse
        && slot.renderers.isEmpty();
}

// The Y value in the middle of the sub stream's patch of a delivered picture.
int patchLuma(const QByteArray& picture)
{
    int x, y, w, h;
    vxsim_patch_rect(1, &x, &y, &w, &h);
    const int at = OpenglRender::kPictureBlock + (y + h / 2) * VXSIM_SUB_WIDTH + x + w / 2;
    return at < picture.size() ? uchar(picture.at(at)) : -1;
}

} // namespace

class TestFaultsLive : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void droppedConnectionUnderSixteenTiles_data();
    void droppedConnectionUnderSixteenTiles();
    void restartUnderPlayingTiles_data();
    void restartUnderPlayingTiles();
    void restartedTilesLeaveThePtzPanelToTheSelectedTile_data();
    void restartedTilesLeaveThePtzPanelToTheSelectedTile();
    void patrolGoesOnAcrossARestart();
    void badStreamHeaderIsRefused_data();
    void badStreamHeaderIsRefused();
    void garbageFramesKeepThePicturesComing();
    void refusedStartLeavesTheChannelToAnotherTile();

private:
    static void openTiles(LivePageFixture& f, int split, int count);
    static bool openSixteenDrawing(LivePageFixture& f);
};

void TestFaultsLive::openTiles(LivePageFixture& f, int split, int count)
{
    if (PasswordWarningDlg* warning = f.control->passwordWarning())
        warning->hide(); // nothing in front of the tiles
    f.grid()->setSplitCount(split);
    f.grid()->layoutTileConsoles();
    for (int n = 1; n <= count; ++n)
        QCOMPARE(f.grid()->openChannel(f.channel(n)), 0);
}

// Sixteen channels into a split of 16; true once every tile draws.
bool TestFaultsLive::openSixteenDrawing(LivePageFixture& f)
{
    openTiles(f, 16, 16);
    QTest::qWait(300);
    return QTest::qWaitFor([&] { return tilesNotDrawing(f.grid(), 16).isEmpty(); }, kWait);
}

// Every sub stream encoded once, so that the timed drops below meet
// streams that start at once.
void TestFaultsLive::initTestCase()
{
    LivePageFixture f(kSixteenCameras);
    QVERIFY(f.ready);
    QVERIFY2(openSixteenDrawing(f), qPrintable(tilesNotDrawing(f.grid(), 16)));
    f.grid()->stopAll();
}

void TestFaultsLive::droppedConnectionUnderSixteenTiles_data()
{
    QTest::addColumn<int>("dropStatus");
    QTest::newRow("login ended") << 57;
    QTest::newRow("connection lost") << 2;
}

// The recorder goes away while sixteen tiles play: the status arrives, the
// tiles fall silent and show the waiting animation, each reports its
// time-out once; the logout leaves no stream behind, and the next login
// plays on the tiles again.
void TestFaultsLive::droppedConnectionUnderSixteenTiles()
{
    QFETCH(int, dropStatus);
    const RecordingSettings settings;
    // The library logs in again only after the test (a return is the
    // restart test's).
    const QByteArray profile = QStringLiteral(R"({"channels": 16, "delays": {"reconnectMs": 60000},
                                                  "faults": {"dropAfterMs": 2500, "dropStatus": %1}})")
                                   .arg(dropStatus)
                                   .toLatin1();
    LivePageFixture f(profile, QSize(1400, 900));
    QVERIFY(f.ready);
    DeviceStatuses statuses(f.control, f.nvr->loginHandle);
    QVERIFY2(openSixteenDrawing(f), qPrintable(tilesNotDrawing(f.grid(), 16)));
    // The first tile records what comes until the drop.
    VideoForm* recording = f.grid()->getTile(0);
    recording->onRecord();
    QVERIFY(f.channel(1)->streamSlots[1].recording);
    QCOMPARE(statuses.count(dropStatus), 0); // all sixteen drew before the drop

    QTRY_COMPARE_WITH_TIMEOUT(statuses.count(dropStatus), 1, kWait);
    // Either way the recorder and its channels are offline until the
    // library has logged in again.
    QCOMPARE(int(f.nvr->onlineState), 0);
    for (int n = 1; n <= 16; ++n) {
        QCOMPARE(int(f.channel(n)->onlineState), 0);
        QVERIFY2(LivePageFixture::shows(f.item(n), "icnOffline.png"), qPrintable(QString::number(n)));
    }

    // The last pictures on their way are drawn; then the clock of every
    // tile runs ten and a half seconds ahead.
    QTest::qWait(500);
    auto ahead = std::make_shared<qint64>(0);
    QList<std::shared_ptr<QSignalSpy>> timeouts;
    for (int i = 0; i < 16; ++i) {
        VideoForm* tile = f.grid()->getTile(i);
        timeouts << std::make_shared<QSignalSpy>(tile, &OpenglRender::renderTimeout);
        tile->setClock([ahead] { return QDateTime::currentMSecsSinceEpoch() + *ahead; });
    }
    *ahead = 10500;
    QTRY_VERIFY_WITH_TIMEOUT(tilesNotDrawing(f.grid(), 16).split(' ').size() == 16, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(timeouts.begin(), timeouts.end(),
                                         [](const auto& spy) { return spy->count() == 1; }),
                             kWait);
    QTest::qWait(500); // silence goes on: no picture, no second time-out
    for (int i = 0; i < 16; ++i) {
        QVERIFY2(!drawing(f.grid()->getTile(i)), qPrintable(QString::number(i)));
        QCOMPARE(timeouts[i]->count(), 1);
        QCOMPARE(timeouts[i]->first().at(0).toInt(), i);
    }
    // The tiles keep their channels: the user sees which ones went silent.
    QCOMPARE(f.tiles(16), QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"));

    // The recording goes on across the outage (its file closed whole at
    // the loss), so its mark stays; stopping it from the menu, or closing
    // its tile, ends it, and what was recorded is on disk.
    QVERIFY(f.channel(1)->streamSlots[1].recording);
    QVERIFY(recording->recordStatus()->isVisible());
    if (dropStatus == 2)
        recording->onRecord();
    else
        QCOMPARE(recording->stop(), 0);
    QVERIFY(!f.channel(1)->streamSlots[1].recording);
    QVERIFY(!recording->recordStatus()->isVisible());
    QCOMPARE(recording->recordAction()->text(), QStringLiteral("Manual recording"));
    const QString folder = VideoForm::recordFolder(f.channel(1), localConfig(f), QDate::currentDate());
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.mp4")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    QCOMPARE(unplayable(folder + files.first()), QString());
    recording->stop();

    // Logout: every stream of the old login is stopped, every slot idle.
    QList<DeviceRecord*> channels;
    for (int n = 1; n <= 16; ++n)
        channels << f.channel(n);
    QTest::mousePress(f.control->toolPage(7), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(f.control->loginScreen(), kWait);
    for (DeviceRecord* ch : channels) {
        for (const StreamSlot& slot : ch->streamSlots)
            QVERIFY2(slotIdle(slot), qPrintable(QString::number(ch->channelNumber)));
    }

    // The recorder is back (without the fault): a new login plays again.
    const SimProfileFile back(kSixteenCameras);
    QVERIFY(back.ok());
    f.control->LoginCoravel(QStringLiteral("admin"), AppSettings::defaultPassword());
    QTRY_VERIFY_WITH_TIMEOUT(f.control->isLoggedIn() && f.channel(16)
                                 && f.channel(16)->onlineState == 1,
                             kWait);
    QVERIFY2(openSixteenDrawing(f), qPrintable(tilesNotDrawing(f.grid(), 16)));
    f.grid()->stopAll();
}

void TestFaultsLive::restartUnderPlayingTiles_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<int>("cause");
    QTest::addColumn<int>("split");
    const QByteArray restart = R"({"channels": 16, "delays": {"reconnectMs": 1000},
                                   "faults": {"restart": {"afterMs": 5000, "downMs": 4000}}})";
    const QByteArray plain = R"({"channels": 16, "delays": {"reconnectMs": 1000}})";
    QTest::newRow("restart, 4 tiles, main streams") << restart << int(kProfileRestart) << 4;
    QTest::newRow("restart, 16 tiles, sub streams") << restart << int(kProfileRestart) << 16;
    QTest::newRow("full recovery, 16 tiles, sub streams") << plain << int(kFullRecovery) << 16;
}

// The recorder restarts under all tiles but one playing, the first one
// recording: by its profile's restart, or by the user's full recovery from
// the Maintain page. While it is away the tree shows its channels offline,
// the tiles fall silent, and a channel opened onto the idle tile and a
// switch between main and sub stream are refused. Once it is back every
// tile draws again without a hand (those that played on the live handles
// they had), the tree shows the channels online, the record mark stayed on
// throughout, and the recording's files, before and after, read whole.
void TestFaultsLive::restartUnderPlayingTiles()
{
    QFETCH(QByteArray, profile);
    QFETCH(int, cause);
    QFETCH(int, split);
    const RecordingSettings settings;
    LivePageFixture f(profile, QSize(1400, 900));
    QVERIFY(f.ready);
    DeviceStatuses statuses(f.control, f.nvr->loginHandle);
    MainviewVideoWidget* g = f.grid();
    const int playing = split - 1;
    openTiles(f, split, playing);
    QVERIFY2(QTest::qWaitFor([&] { return tilesNotDrawing(g, playing).isEmpty(); }, kWait),
             qPrintable(tilesNotDrawing(g, playing)));
    VideoForm* recording = g->getTile(0);
    recording->onRecord();
    const int stream = recording->getStream();
    QVERIFY(f.channel(1)->streamSlots[stream].recording);
    QList<int> handles;
    for (int i = 0; i < playing; ++i)
        handles << g->getTile(i)->getDevice()->streamSlots[g->getTile(i)->getStream()].realHandle;
    QCOMPARE(simRecorderPhase().restarts, 0); // all played before the restart
    if (cause == kFullRecovery)
        clickFullRecovery(f);
    if (QTest::currentTestFailed())
        return;

    QTRY_COMPARE_WITH_TIMEOUT(statuses.count(VX_STATUS_LOGIN_ENDED), 1, kWait);
    QCOMPARE(simRecorderPhase().away, 1);
    QCOMPARE(int(f.nvr->onlineState), 0);
    for (int n = 1; n <= 16; ++n)
        QVERIFY2(LivePageFixture::shows(f.item(n), "icnOffline.png"), qPrintable(QString::number(n)));
    QCOMPARE(g->openChannel(f.channel(split)), 0);
    VideoForm* opened = g->getTile(playing);
    QCOMPARE(opened->getDevice(), f.channel(split));
    VideoForm* switched = g->getTile(1);
    switched->onStream();
    QVERIFY(switched->isPlaying());
    for (VideoForm* t : {opened, switched})
        QCOMPARE(t->getDevice()->streamSlots[t->getStream()].realHandle.load(), 0);
    // Silent tiles show the waiting animation: their clocks run fast until
    // every one does, whenever its last picture on the way came; then at
    // the system's pace again.
    speedUpClocks(g, split, 10);
    QTRY_COMPARE_WITH_TIMEOUT(tilesNotDrawing(g, split).split(' ').size(), split, kWait);
    moveClocks(g, split, 0);
    QCOMPARE(simRecorderPhase().returns, 0);
    QVERIFY(recording->recordStatus()->isVisible());

    QTRY_VERIFY_WITH_TIMEOUT(tilesNotDrawing(g, split).isEmpty(), kWait);
    QCOMPARE(simRecorderPhase().returns, 1);
    QCOMPARE(int(f.nvr->onlineState), 1);
    for (int i = 0; i < playing; ++i) {
        VideoForm* t = g->getTile(i);
        if (t != switched)
            QCOMPARE(t->getDevice()->streamSlots[t->getStream()].realHandle.load(), handles[i]);
    }
    QTRY_VERIFY_WITH_TIMEOUT(LivePageFixture::shows(f.item(1), "icnPlayRecord.png"), kWait);
    for (int n = 2; n <= 16; ++n)
        QVERIFY2(LivePageFixture::shows(f.item(n), n <= split ? "icnPlay.png" : "icnOnline.png"),
                 qPrintable(QString::number(n)));
    QVERIFY(recording->recordStatus()->isVisible());
    QVERIFY(f.channel(1)->streamSlots[stream].recording);

    // The recording came back with its stream: once its new file holds
    // pictures, it is stopped, and every file of it reads whole.
    const QString folder = VideoForm::recordFolder(f.channel(1), localConfig(f), QDate::currentDate());
    QTRY_VERIFY_WITH_TIMEOUT(recordingsIn(folder).size() == 2 && holdsPictures(folder + recordingsIn(folder).last()),
                             kWait);
    recording->onRecord();
    QVERIFY(!f.channel(1)->streamSlots[stream].recording);
    for (const QString& file : recordingsIn(folder))
        QCOMPARE(unplayable(folder + file), QString());
    g->stopAll();
}

void TestFaultsLive::restartedTilesLeaveThePtzPanelToTheSelectedTile_data()
{
    QTest::addColumn<int>("selected"); // the tile the user selects while the recorder is away
    QTest::newRow("a tile that played on selected") << 0;
    QTest::newRow("the tile opened while away selected") << 2;
}

// With the PTZ panel open, a channel is opened onto an idle tile while the
// recorder is away; at the return only that tile's stream starts again.
// The panel then asks for the lists of the selected tile's camera once,
// exactly as a choice of that tile does, and never for those of a
// restarted tile that is not selected.
void TestFaultsLive::restartedTilesLeaveThePtzPanelToTheSelectedTile()
{
    QFETCH(int, selected);
    LivePageFixture f(R"({"channels": 4, "delays": {"reconnectMs": 500, "fullRecoveryDownMs": 2000}})");
    QVERIFY(f.ready);
    DeviceStatuses statuses(f.control, f.nvr->loginHandle);
    MainviewVideoWidget* g = f.grid();
    openTiles(f, 4, 2);
    QTRY_VERIFY_WITH_TIMEOUT(tilesNotDrawing(g, 2).isEmpty(), kWait);
    f.list()->findChild<QPushButton*>(QStringLiteral("m_btnPTZ"))->click();
    QVERIFY(f.list()->ptzPanel()->isVisible());
    SentTexts sent([](int handle, const char* text) { return VX_TextCommand(handle, text); });
    // Restarted once the tiles play, however long that took.
    QCOMPARE(VX_FullRecovery(f.nvr->loginHandle), 0);

    QTRY_COMPARE_WITH_TIMEOUT(statuses.count(VX_STATUS_LOGIN_ENDED), 1, kWait);
    QCoreApplication::postEvent(g, new KorvanaEvent(KorvanaEvent::TileClicked, quintptr(selected), 0));
    QCoreApplication::sendPostedEvents(g);
    QCOMPARE(g->getSelectedIndex(), selected);
    QCOMPARE(g->openChannel(f.channel(3)), 0);
    QCOMPARE(g->getTile(2)->getDevice(), f.channel(3));
    QCOMPARE(f.channel(3)->streamSlots[g->getTile(2)->getStream()].realHandle.load(), 0);
    sent.clear();

    QTRY_COMPARE_WITH_TIMEOUT(statuses.count(VX_STATUS_LOGIN_OK), 1, kWait);
    QVERIFY(f.channel(3)->streamSlots[g->getTile(2)->getStream()].realHandle > 0);
    const QList<QByteArray> afterReturn = sent.texts;
    // What the user's choice of the selected tile sends.
    sent.clear();
    f.list()->selectChannel(g->getSelected()->getDevice());
    QVERIFY(!sent.texts.isEmpty());
    QCOMPARE(afterReturn, sent.texts);
}

// A running patrol goes on across a restart: a step while the recorder is
// away finds every channel offline and leaves the tiles empty, and the
// steps after its return play the pages again.
void TestFaultsLive::patrolGoesOnAcrossARestart()
{
    LivePageFixture f(R"({"channels": 16, "delays": {"reconnectMs": 1000, "fullRecoveryDownMs": 2000}})");
    QVERIFY(f.ready);
    openTiles(f, 4, 0);
    MainviewVideoWidget* g = f.grid();
    auto step = [&] {
        QTimerEvent tick(g->patrolTimerId());
        QCoreApplication::sendEvent(g, &tick);
        QCoreApplication::sendPostedEvents(f.control);
    };
    auto pagePlays = [&] {
        return !f.tiles(4).contains(QLatin1Char('-')) && tilesNotDrawing(g, 4).isEmpty();
    };
    g->startPatrol();
    QTRY_VERIFY_WITH_TIMEOUT(pagePlays(), kWait);
    // Restarted once the page plays, however long that took.
    QCOMPARE(VX_FullRecovery(f.nvr->loginHandle), 0);
    QTRY_COMPARE_WITH_TIMEOUT(f.nvr->onlineState.load(), 0, kWait);
    step();
    QCOMPARE(f.tiles(4), QStringLiteral("- - - -"));
    QVERIFY(g->isPatrolRunning());

    QTRY_VERIFY_WITH_TIMEOUT(f.channel(16)->onlineState == 1, kWait);
    step();
    QTRY_VERIFY_WITH_TIMEOUT(pagePlays(), kWait);
    const QString page = f.tiles(4);
    step();
    QVERIFY(f.tiles(4) != page);
    QTRY_VERIFY_WITH_TIMEOUT(pagePlays(), kWait);
    QVERIFY(g->isPatrolRunning());
    g->stopPatrol();
    g->stopAll();
}

void TestFaultsLive::badStreamHeaderIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("impossible lengths") << QStringLiteral("lengths");
    QTest::newRow("cut short") << QStringLiteral("short");
}

// Channels 2 and 3 send a stream header no decoder can open: their tiles
// stay silent and feed no decoder, a line in the log says why, and
// closing them leaves nothing behind; channels 1 and 4 play on.
void TestFaultsLive::badStreamHeaderIsRefused()
{
    QFETCH(QString, kind);
    LogCapture log("korvana.live");
    const QByteArray profile =
        QStringLiteral(R"({"faults": {"badHeader": "%1", "channels": [2, 3]}})").arg(kind).toLatin1();
    LivePageFixture f(profile);
    QVERIFY(f.ready);
    openTiles(f, 9, 4); // nine tiles: the sub stream
    MainviewVideoWidget* g = f.grid();
    QTest::qWait(300);
    QTRY_VERIFY_WITH_TIMEOUT(drawing(g->getTile(0)) && drawing(g->getTile(3)), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("stream header refused")), kWait);
    QTest::qWait(1000);
    for (int n : {2, 3}) {
        const StreamSlot& slot = f.channel(n)->streamSlots[1];
        QVERIFY(!drawing(g->getTile(n - 1)));
        QVERIFY(slot.realHandle > 0); // the tile still holds its stream
        QVERIFY(!slot.playerRunning);
        QVERIFY(!slot.headerValid);
    }
    QVERIFY(!f.channel(2)->hasAudio);
    QVERIFY(drawing(g->getTile(0)) && drawing(g->getTile(3)));

    // Closing the silent tiles stops their streams cleanly.
    QCOMPARE(g->getTile(1)->stop(), 0);
    QCOMPARE(g->getTile(2)->stop(), 0);
    QVERIFY(slotIdle(f.channel(2)->streamSlots[1]));
    QVERIFY(slotIdle(f.channel(3)->streamSlots[1]));
    QTest::qWait(300);
    QVERIFY(drawing(g->getTile(0)) && drawing(g->getTile(3)));
    g->stopAll();
    QVERIFY(slotIdle(f.channel(1)->streamSlots[1]));
}

// Every fifth frame of channel 1 is random bytes: its decoder goes on, the
// good frames keep coming as pictures of the channel, and the tile draws
// them; channel 2 beside it is untouched.
void TestFaultsLive::garbageFramesKeepThePicturesComing()
{
    const QByteArray profile = R"({"faults": {"garbageFrames": 5, "channels": [1]}})";
    LivePageFixture f(profile);
    QVERIFY(f.ready);
    openTiles(f, 9, 2); // nine tiles: the sub stream
    MainviewVideoWidget* g = f.grid();
    DeviceRecord* ch1 = f.channel(1);
    QTRY_VERIFY_WITH_TIMEOUT(ch1->streamSlots[1].playerRunning, kWait);

    // A second renderer on the running stream counts what the tile gets.
    CountingSink sink;
    LiveControl* live = DeviceManager::instance()->liveControl();
    QCOMPARE(live->startRealPlay(ch1, &sink, 1), 0);
    QTRY_VERIFY_WITH_TIMEOUT(sink.frames > 0, kWait);
    const int before = sink.frames;
    QTest::qWait(2000); // 50 frames sent, 10 of them garbage
    const int pictures = sink.frames - before;
    QVERIFY2(pictures >= 20, qPrintable(QString::number(pictures)));
    QCOMPARE(sink.width(), VXSIM_SUB_WIDTH);
    QCOMPARE(sink.height(), VXSIM_SUB_HEIGHT);
    int y, u, v;
    vxsim_patch_yuv(1, 1, &y, &u, &v);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(patchLuma(sink.last()) - y) <= 6, kWait);
    QVERIFY(drawing(g->getTile(0)));
    QVERIFY(drawing(g->getTile(1)));

    QCOMPARE(live->moveRender(ch1, &sink, g->getTile(0), 1), 0);
    g->stopAll();
    QVERIFY(slotIdle(ch1->streamSlots[1]));
}

// The recorder refuses channel 3's first live start: the tile it was dropped
// on holds the channel without a stream, the channel can go onto a second
// tile, and closing the first tile leaves the second one's stream, player
// and play icon alone.
void TestFaultsLive::refusedStartLeavesTheChannelToAnotherTile()
{
    LivePageFixture f(R"({"faults": {"refuseLiveStarts": 1, "channels": [3]}})");
    QVERIFY(f.ready);
    openTiles(f, 9, 0); // nine tiles: the sub stream
    MainView* page = f.page();
    MainviewVideoWidget* g = f.grid();
    VideoForm* first = g->getTile(0);
    VideoForm* second = g->getTile(4);
    DeviceRecord* ch3 = f.channel(3);
    const StreamSlot& slot = ch3->streamSlots[1];
    auto dropOn = [&](VideoForm* tile) {
        f.tree()->setCurrentIndex(f.item(3)->index());
        return page->dropFromTree(f.tree(), tile->mapTo(page, tile->rect().center()));
    };

    QCOMPARE(dropOn(first), 0);
    QCOMPARE(first->getDevice(), ch3);
    QVERIFY(slotIdle(slot));
    QVERIFY(LivePageFixture::shows(f.item(3), "icnOnline.png"));

    QCOMPARE(dropOn(second), 0);
    QCOMPARE(f.tiles(9), QStringLiteral("3 - - - 3 - - - -"));
    QTRY_VERIFY_WITH_TIMEOUT(slot.playerRunning, kWait);
    QTest::qWait(300);
    QTRY_VERIFY_WITH_TIMEOUT(drawing(second), kWait);
    QVERIFY(LivePageFixture::shows(f.item(3), "icnPlay.png"));
    const int handle = slot.realHandle;
    const int port = slot.playerPort;

    QCOMPARE(first->stop(), 0);
    QCOMPARE(slot.realHandle.load(), handle);
    QCOMPARE(slot.playerPort.load(), port);
    QVERIFY(slot.playerRunning);
    QVERIFY(slot.inUse);
    QCOMPARE(slot.renderers, QList<FrameSink*>{second});
    QVERIFY(LivePageFixture::shows(f.item(3), "icnPlay.png"));
    // Its clock 3.5 s ahead, a tile without new pictures shows its waiting
    // animation at the next repaint and keeps it; pictures hide it again.
    second->setClock([] { return QDateTime::currentMSecsSinceEpoch() + 3500; });
    QTest::qWait(300);
    QTRY_VERIFY_WITH_TIMEOUT(drawing(second), 2000);

    g->stopAll();
    QVERIFY(slotIdle(slot));
}

CORAVEL_PROGRAM_TEST_MAIN(TestFaultsLive)

#include "tst_faultslive.moc"
