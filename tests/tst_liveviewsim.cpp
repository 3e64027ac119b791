// The live view against the simulated recorder: real logins, streams,
// decoded pictures on the screen, recordings and snapshots on disk.
#include "app/Coravel.h"
#include "common/AppSettings.h"
#include "common/CSystemConfig.h"
#include "common/FolderPicker.h"
#include "common/QLocalConfig.h"
#include "common/QCoravelMessageBox.h"
#include "config/PasswordWarningDlg.h"
#include "device/DeviceManager.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRegistry.h"
#include "liveview/MainView.h"
#include "liveview/MainviewVideoWidget.h"
#include "liveview/VideoForm.h"
#include "liveview/VideoRecordStatus.h"
#include "vexanet_sim.h"
#include "tests/support/RecordingFile.h"
#include "tests/support/SimProfileFile.h"
#include "tests/support/SimTestSupport.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {

// Milliseconds, the ceiling of each single wait. The waits poll and end as soon as their condition
// holds, so only a failing check costs the full 15 seconds.
constexpr int kWait = 15000;

// The registry key is the recorder's address plus "_n", so channel 5 is looked up as address_5.
// Null comes back while there is no manager or no such record yet, which loginAndWait() relies on
// while it polls.
DeviceRecord* channel(int n)
{
    DeviceRecord* rec = nullptr;
    if (DeviceManager* layer = DeviceManager::instance())
        layer->registry()->findDevice(AppSettings::defaultRecorderIp() + QStringLiteral("_%1").arg(n), &rec);
    return rec;
}

// Reads the label whether or not the box is on screen, so an old text still counts here. Tests
// that care about visibility must check it themselves.
QString messageOf(VideoForm* tile)
{
    return tile->messageBox()->findChild<QLabel*>(QStringLiteral("m_labelText"))->text();
}

// Compares each colour component separately, limit included: at tolerance 12, red 100 matches 112
// but not 113. Decoded pictures do not reproduce colours exactly, hence no plain equality.
bool near(QColor a, QColor b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Where a point of the stream's picture lands on the screen shot of the
// control's window.
QPoint onShot(VideoForm* tile, QWidget* window, double px, double py, int stream)
{
    // Stream 0 has the main picture size, any other value the sub size. The point is scaled by the
    // tile's full width and height, which holds only if the picture fills the tile without
    // borders: the middle of the picture gives x = 175 in a tile 350 wide. The result is used
    // directly as a pixel position in the shot, so one pixel per widget unit is assumed.
    const double w = stream == 0 ? VXSIM_MAIN_WIDTH : VXSIM_SUB_WIDTH;
    const double h = stream == 0 ? VXSIM_MAIN_HEIGHT : VXSIM_SUB_HEIGHT;
    return tile->mapTo(window, QPoint(int(px / w * tile->width()), int(py / h * tile->height())));
}

// The colour as the simulator states it, compared with pixels of a snapshot file. The on-screen
// check takes its expected colour from shownPatchColour() instead.
QColor patchColour(int channelNo, int stream)
{
    int r, g, b;
    vxsim_patch_rgb(channelNo, stream, &r, &g, &b);
    return QColor(r, g, b);
}

// Takes the pixels from the screen instead of asking the widget to paint itself, so a window lying
// over the tiles would end up in the picture.
QImage shotOf(QWidget* window)
{
    return window->screen()->grabWindow(window->winId()).toImage();
}

// Gives bare file names, so callers prepend the folder, which must end in a slash. A folder that
// does not exist yet gives an empty list, which lets the tests poll before anything is written.
QStringList filesIn(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList(QStringList{pattern}, QDir::Files);
}

} // namespace

// QtTest runs init() and cleanup() around each test, and around each data row, so every run gets
// its own control, simulator profile, settings file and output folder.
class TestLiveViewSim : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sixteenTilesShowSixteenMovingChannels();
    void recordingFromTheMenuWritesIntoTheChannelsFolder();
    void recordingAcrossMidnightNamesTheFolderItIsIn();
    void snapshotFromTheMenuWritesIntoTheChannelsFolder();
    void savedSettingsTakeTheNextRecordingAndSnapshot();
    void resultsReachTheTileOfEitherGrid_data();
    void resultsReachTheTileOfEitherGrid();

private:
    MainviewVideoWidget* grid() const { return m_control->mainView()->videoWidget(); }
    bool loginAndWait();

    // Owned here and deleted by hand in cleanup(), because it has to go before the profile and the
    // temporary folder do.
    Coravel* m_control = nullptr;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SimProfileFile> m_profile;
    // Root of the output, set as the default folder in the settings. Recordings and snapshots are
    // expected below it as address/CH_nn/.
    QString m_out;
};

// The order matters: the settings are written and made current before the control is constructed,
// so that it starts with this test's output folder.
void TestLiveViewSim::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The sixteen tiles play a camera on every channel.
    m_profile = std::make_unique<SimProfileFile>(R"({"channels": 16})");
    QVERIFY(m_profile->ok());
    m_out = m_dir->filePath(QStringLiteral("out"));
    const QString ini = m_dir->filePath(QStringLiteral("coravel.ini"));
    QSettings settings(ini, QSettings::IniFormat);
    settings.setValue(QStringLiteral("local/defaultFolder"), m_out);
    // Forces the value onto the disk now. The QSettings object lives until the end of init(), so
    // its own write could otherwise come after the control has been built.
    settings.sync();
    AppSettings::setFile(ini);
    m_control = new Coravel;
}

// Runs after failed tests too, so what a test leaves behind is undone here. The control is
// destroyed while its settings file and folders still exist; the temporary folder is removed last.
void TestLiveViewSim::cleanup()
{
    // A fixed day set by the midnight test must not carry over into the next test.
    VideoForm::setDateSource(nullptr);
    delete m_control;
    m_control = nullptr;
    AppSettings::setFile(QString());
    m_profile.reset();
    m_dir.reset();
}

// Returns false on a timeout instead of using QVERIFY, which would leave only this helper and let
// the test run on. Callers wrap the call in QVERIFY.
bool TestLiveViewSim::loginAndWait()
{
    m_control->InitCoravel(QStringLiteral("http://") + AppSettings::defaultRecorderIp() + "/");
    m_control->setLanguage(1);
    m_control->resize(1400, 900);
    m_control->show();
    m_control->LoginCoravel(AppSettings::defaultUser(), AppSettings::defaultPassword());
    if (!QTest::qWaitFor([&] { return m_control->isLoggedIn(); }, kWait))
        return false;
    // Being logged in is not enough, since the tests need channel records. Channel 16 is the
    // highest number they use; its record may still be missing, so it is tested for null before
    // its state is read.
    return QTest::qWaitFor([] { return channel(16) && channel(16)->onlineState == 1; }, kWait);
}

void TestLiveViewSim::sixteenTilesShowSixteenMovingChannels()
{
    QVERIFY(loginAndWait());
    // Nothing may stand in front of the tiles on the screen.
    if (PasswordWarningDlg* warning = m_control->passwordWarning())
        warning->hide();
    MainviewVideoWidget* g = grid();
    g->setSplitCount(16);
    g->layoutTileConsoles();
    // No tile is named, so this also pins the placing: channel n must land in tile n - 1, as the
    // next loop checks.
    for (int n = 1; n <= 16; ++n)
        QCOMPARE(g->openChannel(channel(n)), 0);
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(g->getTile(i)->getDevice(), channel(i + 1));
        // With sixteen tiles the sub stream is expected; the tests with a split of 4 get stream 0.
        QCOMPARE(g->getTile(i)->getStream(), 1);
    }
    QWidget* window = m_control->window();
    int px, py, pw, ph;
    vxsim_patch_rect(1, &px, &py, &pw, &ph);
    // Aims at the middle of the patch, so that rounding while scaling to a small tile cannot push
    // the sample over its edge.
    const double cx = px + pw / 2.0;
    const double cy = py + ph / 2.0;

    // Every tile shows its own channel's patch colour.
    QImage shot;
    QStringList wrong;
    // Each round takes a fresh shot and checks all the tiles on it. The list is cleared first, so
    // a failure reports only the last round, in the form "tile:red,green,blue". The shot that
    // passed is reused below for the distinct colours and as the starting point for movement.
    const bool allShown = QTest::qWaitFor([&] {
        shot = shotOf(window);
        wrong.clear();
        for (int i = 0; i < 16; ++i) {
            const QColor seen = shot.pixelColor(onShot(g->getTile(i), window, cx, cy, 1));
            if (!near(seen, shownPatchColour(i + 1, 1), 12))
                wrong << QStringLiteral("%1:%2,%3,%4").arg(i + 1).arg(seen.red()).arg(seen.green()).arg(seen.blue());
        }
        return wrong.isEmpty();
    }, kWait);
    // Set CORAVEL_SHOTS to a folder to keep the pictures. They are saved before the verdict, so a
    // failing run leaves its picture behind as well.
    const QByteArray shotDir = qgetenv("CORAVEL_SHOTS");
    if (!shotDir.isEmpty())
        shot.save(QString::fromLocal8Bit(shotDir) + QStringLiteral("/liveview-16.png"));
    QVERIFY2(allShown, qPrintable(wrong.join(QLatin1Char(' '))));
    // The set drops duplicates: two tiles with an identical pixel would leave 15 entries. This
    // catches what the tolerance above might let through.
    QSet<QRgb> colours;
    for (int i = 0; i < 16; ++i)
        colours.insert(shot.pixel(onShot(g->getTile(i), window, cx, cy, 1)));
    QCOMPARE(colours.size(), 16);

    // The bar in the lower part moves on every tile.
    auto barRow = [&](const QImage& image, int tile) {
        QByteArray row;
        for (int x = 0; x < VXSIM_SUB_WIDTH; x += 4)
            row += char(qGray(image.pixel(onShot(g->getTile(tile), window, x, VXSIM_SUB_HEIGHT * 0.86, 1))) / 32);
        return row;
    };
    QList<QByteArray> before;
    for (int i = 0; i < 16; ++i)
        before << barRow(shot, i);
    QSet<int> moved;
    QImage later;
    // Tiles are collected over all rounds, since a bar may happen to match its starting row at the
    // moment of one shot. A tile counts once it has been seen to differ.
    const bool allMoved = QTest::qWaitFor([&] {
        later = shotOf(window);
        for (int i = 0; i < 16; ++i)
            if (barRow(later, i) != before[i])
                moved.insert(i);
        return moved.size() == 16;
    }, kWait);
    if (!shotDir.isEmpty())
        later.save(QString::fromLocal8Bit(shotDir) + QStringLiteral("/liveview-16-later.png"));
    QVERIFY2(allMoved, qPrintable(QString::number(moved.size())));
    g->stopAll();
}

void TestLiveViewSim::recordingFromTheMenuWritesIntoTheChannelsFolder()
{
    QVERIFY(loginAndWait());
    MainviewVideoWidget* g = grid();
    g->setSplitCount(4);
    g->layoutTileConsoles();
    QCOMPARE(g->openChannel(channel(1)), 0);
    VideoForm* tile = g->getTile(0);
    QCOMPARE(tile->getStream(), 0);
    DeviceRecord* rec = channel(1);
    // Audio is awaited as well because the sound is switched on further down, during the
    // recording.
    QTRY_VERIFY_WITH_TIMEOUT(rec->streamSlots[0].playerRunning && rec->hasAudio, kWait);

    const QString folder = m_out + QStringLiteral("/") + AppSettings::defaultRecorderIp()
        + QStringLiteral("/CH_01/") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
        + QStringLiteral("/");
    // onRecord() is a toggle: this call starts, the next one stops. The recording flag changes
    // before the call returns, so it is checked without waiting.
    tile->onRecord();
    QVERIFY(rec->streamSlots[0].recording);
    QCOMPARE(tile->recordAction()->text(), QStringLiteral("Stop Record"));
    VideoRecordStatus* status = tile->recordStatus();
    QVERIFY(status->isVisible());
    QCOMPARE(status->geometry(), QRect(0, 0, tile->width(), 20));
    QCOMPARE(status->mode(), 1);
    QCOMPARE(status->iconPath(0), QStringLiteral("/image/vc_recordA.png"));

    // Sound while recording: both icons, the record icon at the right.
    tile->onVoice();
    QVERIFY(tile->getSoundOn());
    // The mode follows the number of icons: 1 for a single icon, whichever it is, and 2 for both.
    // Index 0 is therefore the record icon here, but the voice icon once recording has stopped.
    QCOMPARE(status->mode(), 2);
    QCOMPARE(status->iconPath(0), QStringLiteral("/image/vc_recordA.png"));
    QCOMPARE(status->iconPath(1), QStringLiteral("/image/vc_voiceA.png"));
    QVERIFY(status->findChild<QLabel*>("m_lbStatus_2")->isVisible());

    // Stopping earlier could leave a file without pictures, and the size check below would then
    // depend on timing.
    QTRY_VERIFY_WITH_TIMEOUT(recordingHasPictures(folder), kWait);
    tile->onRecord();
    QVERIFY(!rec->streamSlots[0].recording);
    QCOMPARE(tile->recordAction()->text(), QStringLiteral("Manual recording"));
    // Said once the file is closed.
    QTRY_COMPARE_WITH_TIMEOUT(messageOf(tile), QStringLiteral("Save Path: %1").arg(folder), kWait);
    QCOMPARE(tile->messageBox()->windowTitle(), QStringLiteral("Hint"));
    // Sound still plays: its icon alone.
    QVERIFY(status->isVisible());
    QCOMPARE(status->mode(), 1);
    QCOMPARE(status->iconPath(0), QStringLiteral("/image/vc_voiceA.png"));
    QCOMPARE(filesIn(folder, "*.mp4").size(), 1);
    QVERIFY(QFileInfo(folder + filesIn(folder, "*.mp4").first()).size() > 0);

    // Switching to the sub stream ends a recording and the sound.
    tile->onRecord();
    QVERIFY(rec->streamSlots[0].recording);
    tile->onStream();
    // Slot 0 is still the one to look at: the recording belonged to the main stream, although the
    // tile now plays slot 1.
    QVERIFY(!rec->streamSlots[0].recording);
    QCOMPARE(tile->recordAction()->text(), QStringLiteral("Manual recording"));
    QCOMPARE(tile->getStream(), 1);
    QVERIFY(!tile->getSoundOn());
    QVERIFY(!g->isSoundOn());
    QVERIFY(!status->isVisible());
    tile->stop();
}

// Begun before midnight and stopped after it: the recording stays in the
// first day's folder, which Stop names; no folder of the next day is made.
void TestLiveViewSim::recordingAcrossMidnightNamesTheFolderItIsIn()
{
    QVERIFY(loginAndWait());
    MainviewVideoWidget* g = grid();
    g->setSplitCount(4);
    QCOMPARE(g->openChannel(channel(3)), 0);
    VideoForm* tile = g->getTile(0);
    DeviceRecord* rec = channel(3);
    QTRY_VERIFY_WITH_TIMEOUT(rec->streamSlots[0].playerRunning, kWait);

    // Shared with the date source, which stays installed until cleanup() and so outlives this
    // function's locals. Changing the value through the pointer moves the day for both.
    auto day = std::make_shared<QDate>(2031, 5, 6);
    VideoForm::setDateSource([day] { return *day; });
    const QString channelFolder = m_out + QStringLiteral("/") + AppSettings::defaultRecorderIp() + QStringLiteral("/CH_03/");
    const QString folder = channelFolder + QStringLiteral("20310506/");
    tile->onRecord();
    QVERIFY(rec->streamSlots[0].recording);
    QTRY_VERIFY_WITH_TIMEOUT(recordingHasPictures(folder), kWait);
    *day = day->addDays(1);
    // The day is now 7 May, so a path worked out afresh at Stop would end in 20310507/. The
    // message must still name 20310506/.
    tile->onRecord();
    QVERIFY(!rec->streamSlots[0].recording);
    QTRY_COMPARE_WITH_TIMEOUT(messageOf(tile), QStringLiteral("Save Path: %1").arg(folder), kWait);
    // The exact list also proves that stopping created no 20310507 folder.
    QCOMPARE(QDir(channelFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"20310506"});
    QCOMPARE(filesIn(folder, "*.mp4").size(), 1);
    g->stopAll();
}

void TestLiveViewSim::snapshotFromTheMenuWritesIntoTheChannelsFolder()
{
    QVERIFY(loginAndWait());
    MainviewVideoWidget* g = grid();
    g->setSplitCount(9);
    QCOMPARE(g->openChannel(channel(3)), 0);
    QCOMPARE(g->openChannel(channel(5)), 0);
    // Channel 3 took tile 0, so channel 5 is in tile 1. A tile other than the first shows that the
    // folder follows the channel.
    VideoForm* tile = g->getTile(1);
    QTRY_VERIFY_WITH_TIMEOUT(channel(5)->streamSlots[1].playerRunning, kWait);
    // Unlike recordings, snapshots have no day folder below the channel's.
    const QString folder =
        m_out + QStringLiteral("/") + AppSettings::defaultRecorderIp() + QStringLiteral("/CH_05/");
    // Until a picture is decoded there is nothing to write ("Failure!",
    // closed before the next try).
    QTRY_VERIFY_WITH_TIMEOUT((tile->messageBox()->close(), tile->onSnap(), !filesIn(folder, "*.jpg").isEmpty()),
                             kWait);
    QCOMPARE(messageOf(tile), QStringLiteral("Save Path: %1").arg(folder));
    const QImage picture(folder + filesIn(folder, "*.jpg").first());
    // The file has the size of the stream's picture, not of the tile, so the patch is read below
    // at its own coordinates without scaling.
    QCOMPARE(picture.size(), QSize(VXSIM_SUB_WIDTH, VXSIM_SUB_HEIGHT));
    int px, py, pw, ph;
    vxsim_patch_rect(1, &px, &py, &pw, &ph);
    QVERIFY(near(picture.pixelColor(px + pw / 2, py + ph / 2), patchColour(5, 1), 14));
    g->stopAll();
}

void TestLiveViewSim::savedSettingsTakeTheNextRecordingAndSnapshot()
{
    QVERIFY(loginAndWait());
    MainviewVideoWidget* g = grid();
    g->setSplitCount(4);
    QCOMPARE(g->openChannel(channel(2)), 0);
    VideoForm* tile = g->getTile(0);
    // The stream is already playing when the settings change, so the new folders and format must
    // take effect without opening the channel again.
    QTRY_VERIFY_WITH_TIMEOUT(channel(2)->streamSlots[0].playerRunning, kWait);

    // New folders and BMP, saved through the page.
    QLocalConfig* page = m_control->localSettingsTab()->page();
    const QString records = m_dir->filePath(QStringLiteral("records"));
    const QString shots = m_dir->filePath(QStringLiteral("shots"));
    QString answer;
    // Answers the folder dialog in place of a user. It captures by reference, so setting the
    // variable before each click decides what that click receives, and the hook must be removed
    // before this function ends.
    FolderPicker::setHook([&](const QString&, const QString&) { return answer; });
    answer = records;
    QTest::mouseClick(page->findChild<QPushButton*>("m_btnManualRecord"), Qt::LeftButton);
    answer = shots;
    QTest::mouseClick(page->findChild<QPushButton*>("m_btnScreenShot"), Qt::LeftButton);
    FolderPicker::setHook(nullptr);
    page->findChild<QRadioButton*>("m_radioBtnBMP")->setChecked(true);
    QTest::mouseClick(page->findChild<QPushButton*>("m_btnSave"), Qt::LeftButton);

    const QString channelPart = QStringLiteral("/") + AppSettings::defaultRecorderIp() + QStringLiteral("/CH_02/");
    const QString shotFolder = shots + channelPart;
    // Each round takes another snapshot, so several files may exist by the end; the first is
    // enough for the size check.
    QTRY_VERIFY_WITH_TIMEOUT((tile->onSnap(), !filesIn(shotFolder, "*.bmp").isEmpty()), kWait);
    QCOMPARE(QImage(shotFolder + filesIn(shotFolder, "*.bmp").first()).size(),
             QSize(VXSIM_MAIN_WIDTH, VXSIM_MAIN_HEIGHT));

    const QString recordFolder =
        records + channelPart + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("/");
    tile->onRecord();
    QTRY_VERIFY_WITH_TIMEOUT(recordingHasPictures(recordFolder), kWait);
    tile->onRecord();
    // Neither the snapshot nor the recording may have gone to the old default folder, so the
    // channel's folder must not exist there.
    QVERIFY(!QDir(m_out + channelPart).exists());
    g->stopAll();
}

// Two flags give four rows: the recording is stopped or fails, and full screen is kept or left
// before the final check.
void TestLiveViewSim::resultsReachTheTileOfEitherGrid_data()
{
    QTest::addColumn<bool>("fails"); // the day's folder goes while it records
    QTest::addColumn<bool>("leave"); // full screen is left before the result is read
    QTest::newRow("stopped in full screen") << false << false;
    QTest::newRow("failed in full screen") << true << false;
    QTest::newRow("stopped, full screen left before the file is closed") << false << true;
    QTest::newRow("failed, full screen left while the box shows") << true << true;
}

// A recording of a full-screen tile tells its result in that tile's box;
// once full screen is left, in the box of the page's tile that takes the
// stream back.
void TestLiveViewSim::resultsReachTheTileOfEitherGrid()
{
    QFETCH(bool, fails);
    QFETCH(bool, leave);
    QVERIFY(loginAndWait());
    MainView* page = m_control->mainView();
    MainviewVideoWidget* g = grid();
    g->setSplitCount(4);
    QCOMPARE(g->openChannel(channel(1)), 0);
    DeviceRecord* rec = channel(1);
    QTRY_VERIFY_WITH_TIMEOUT(rec->streamSlots[0].playerRunning, kWait);
    page->setFullScreen(true);
    QVERIFY(page->fullScreenGrid());
    // The pointer becomes null when the tile is destroyed, which is how the test sees that leaving
    // full screen removed it.
    QPointer<VideoForm> full = page->fullScreenGrid()->getTile(0);
    QCOMPARE(full->getDevice(), rec);
    // Gives an empty text for a missing tile or a hidden box, so a message left in a closed box is
    // not taken for a result.
    auto shown = [](VideoForm* tile) {
        return tile && tile->messageBox()->isVisible() ? messageOf(tile) : QString();
    };

    const QString folder = m_out + QStringLiteral("/") + AppSettings::defaultRecorderIp() + QStringLiteral("/CH_01/")
        + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("/");
    full->onRecord();
    QVERIFY(rec->streamSlots[0].recording);
    QTRY_VERIFY_WITH_TIMEOUT(recordingHasPictures(folder), kWait);
    if (fails) {
        // Taking the folder away makes the running recording end by itself. onRecord() is not
        // called in this case: as a toggle it could start a new recording.
        QVERIFY(QDir(folder).removeRecursively());
        QTRY_COMPARE_WITH_TIMEOUT(shown(full), QStringLiteral("Failure!"), kWait);
    } else {
        full->onRecord();
    }
    QVERIFY(!rec->streamSlots[0].recording);
    VideoForm* teller = full;
    if (leave) {
        // Before the status of the file's close is read: it is posted.
        page->setFullScreen(false);
        // Checked without waiting: the full-screen tile must be gone when setFullScreen() returns,
        // so the result can only appear in the page's tile.
        QVERIFY(!full);
        teller = g->getTile(0);
        QCOMPARE(teller->getDevice(), rec);
    }
    const QString result = fails ? QStringLiteral("Failure!") : QStringLiteral("Save Path: %1").arg(folder);
    QTRY_COMPARE_WITH_TIMEOUT(shown(teller), result, kWait);
    QCOMPARE(teller->messageBox()->windowTitle(), QStringLiteral("Hint"));
    // With full screen still on, the page's own tile for the same channel must stay silent, so the
    // result is told only once.
    if (!leave)
        QCOMPARE(shown(g->getTile(0)), QString());
    page->setFullScreen(false);
    g->stopAll();
}

// The moc include below is needed because the Q_OBJECT class is declared in this .cpp and not in a
// header.
QTEST_MAIN(TestLiveViewSim)
#include "tst_liveviewsim.moc"
