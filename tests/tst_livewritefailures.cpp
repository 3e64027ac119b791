// Live recordings and snapshots on a disk that refuses them, against the
// simulated recorder: a small tmpfs the test mounts as the local folder
// fills up or turns read-only, or the day's folder goes while a recording
// runs, or the disk takes nothing for a while (the recorder's hold). Every
// failure reaches the tile's message box, never "Save Path". With
// CORAVEL_SHOTS naming a folder, a screen shot of a box of two results is
// kept there.
#include "tests/support/FfprobeCheck.h"
#include "tests/support/FilesWritten.h"
#include "tests/support/LivePageFixture.h"
#include "tests/support/PlaybackTestSupport.h"
#include "tests/support/RecordingFile.h"
#include "tests/support/RefusingDisk.h"
#include "tests/support/TileDrawing.h"
#include "tests/support/TmpfsMount.h"

#include "common/QCoravelMessageBox.h"
#include "liveview/VideoRecordStatus.h"

#include "vexanet_sim.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

constexpr int kWait = LivePageFixture::kWait;

QString messageOf(VideoForm* tile)
{
    QCoravelMessageBox* box = tile->messageBox();
    return box->isVisible() ? box->findChild<QLabel*>(QStringLiteral("m_labelText"))->text() : QString();
}

// Counts the times a box is shown.
class ShowCount : public QObject {
public:
    explicit ShowCount(QWidget* box) { box->installEventFilter(this); }
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

} // namespace

class TestLiveWriteFailures : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void recordingWhoseWritingFails_data();
    void recordingWhoseWritingFails();
    void failedEndIsToldWhateverEndsIt_data();
    void failedEndIsToldWhateverEndsIt();
    void recordingThatCannotStart_data();
    void recordingThatCannotStart();
    void snapshotThatCannotBeWritten_data();
    void snapshotThatCannotBeWritten();
    void statusOfAnotherStreamChangesNothing();
    void diskTooSlowForTheStream();
    void noEndWaitsForAHeldDisk_data();
    void noEndWaitsForAHeldDisk();
    void newRecordingWhileTheLastOneDrains();
    void laterResultGoesUnderAShownFailure();
    void everyQuickCycleIsTold_data();
    void everyQuickCycleIsTold();

private:
    // Channel 2 playing in tile 0 with the local folder on the small disk.
    VideoForm* playingTile(const char* profile = R"({"channels": 4})");
    QString dayFolder() const;
    // The tile's mark of a recording, all of it.
    void verifyNotRecording(VideoForm* tile);
    // The tile records until its file holds pictures; then, the disk held,
    // its Stop and a new recording at once, and whileHeld before the disk
    // takes again. False when a press was refused or no picture came.
    bool stopAndRecordAgainOnAHeldDisk(VideoForm* tile, const std::function<void()>& whileHeld);

    std::unique_ptr<TmpfsMount> m_disk;
    std::unique_ptr<LivePageFixture> m_f;
};

void TestLiveWriteFailures::init()
{
    m_disk = std::make_unique<TmpfsMount>(2 * 1024 * 1024);
    if (!m_disk->mounted())
        QSKIP(qPrintable("needs a tmpfs of its own, which only root may mount: " + m_disk->error()));
    QVERIFY(useLocalFoldersIn(m_disk->dir()));
}

void TestLiveWriteFailures::cleanup()
{
    m_f.reset();
    AppSettings::setFile(QString());
    m_disk.reset();
}

VideoForm* TestLiveWriteFailures::playingTile(const char* profile)
{
    m_f = std::make_unique<LivePageFixture>(profile);
    if (!m_f->ready)
        return nullptr;
    DeviceRecord* ch = m_f->channel(2);
    m_f->grid()->setSplitCount(4);
    m_f->grid()->openChannel(ch);
    VideoForm* tile = m_f->grid()->getTile(0);
    if (tile->getDevice() != ch || !QTest::qWaitFor([ch] { return bool(ch->streamSlots[0].playerRunning); }, kWait))
        return nullptr;
    return tile;
}

QString TestLiveWriteFailures::dayFolder() const
{
    return m_disk->filePath(QStringLiteral("local/192.168.1.88/CH_02/"))
           + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

void TestLiveWriteFailures::verifyNotRecording(VideoForm* tile)
{
    QVERIFY(!tile->getDevice()->streamSlots[0].recording);
    QCOMPARE(tile->recordAction()->text(), QStringLiteral("Manual recording"));
    QVERIFY(!tile->recordStatus()->isVisible());
    QVERIFY(LivePageFixture::shows(m_f->item(2), "icnPlay.png"));
}

bool TestLiveWriteFailures::stopAndRecordAgainOnAHeldDisk(VideoForm* tile, const std::function<void()>& whileHeld)
{
    if (tile->toggleRecord() != 0 || !QTest::qWaitFor([this] { return recordingHasPictures(dayFolder()); }, kWait))
        return false;
    vxsim_hold_disk(1);
    const int stopped = tile->toggleRecord();
    const int again = tile->toggleRecord();
    whileHeld();
    vxsim_hold_disk(0);
    return stopped == 0 && again == 0;
}

void TestLiveWriteFailures::recordingWhoseWritingFails_data()
{
    QTest::addColumn<QString>("fault");
    // Said as it happens (status 60), before anybody presses Stop.
    QTest::newRow("disk fills") << QStringLiteral("fill");
    QTest::newRow("day's folder removed") << QStringLiteral("remove");
    // Stop pressed before the library saw it: the file's close says so.
    QTest::newRow("disk fills, found at the stop") << QStringLiteral("fill, stop");
}

void TestLiveWriteFailures::recordingWhoseWritingFails()
{
    QFETCH(QString, fault);
    VideoForm* tile = playingTile();
    QVERIFY(tile);
    QCOMPARE(tile->toggleRecord(), 0);
    QCOMPARE(tile->recordAction()->text(), QStringLiteral("Stop Record"));
    QVERIFY(LivePageFixture::shows(m_f->item(2), "icnPlayRecord.png"));
    QTRY_VERIFY_WITH_TIMEOUT(recordingHasPictures(dayFolder()), kWait);

    if (fault.startsWith(QLatin1String("fill")))
        QVERIFY(m_disk->fill());
    else
        QVERIFY(QDir(dayFolder()).removeRecursively());
    if (fault.endsWith(QLatin1String("stop")))
        tile->toggleRecord(); // taken at once, or refused had the failure come first
    else
        QTRY_VERIFY_WITH_TIMEOUT(!tile->getDevice()->streamSlots[0].recording, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(messageOf(tile), QStringLiteral("Failure!"), kWait);
    QCOMPARE(tile->messageBox()->windowTitle(), QStringLiteral("Hint"));
    verifyNotRecording(tile);
    // A status that comes late finds nothing more to end.
    QTest::qWait(200);
    QCOMPARE(messageOf(tile), QStringLiteral("Failure!"));
}

void TestLiveWriteFailures::failedEndIsToldWhateverEndsIt_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("tile closed") << "close";
    QTest::newRow("main and sub switched") << "stream";
    QTest::newRow("split changed") << "split";
    QTest::newRow("patrol step") << "patrol";
    QTest::newRow("playback page chosen") << "pause";
}

// The disk is full when the recording ends otherwise than by its Stop: its
// last fragment is lost, and the tile says so once, also when it shows
// another channel by then.
void TestLiveWriteFailures::failedEndIsToldWhateverEndsIt()
{
    QFETCH(QString, end);
    VideoForm* tile = playingTile();
    QVERIFY(tile);
    StreamSlot& slot = tile->getDevice()->streamSlots[0];
    QCOMPARE(tile->toggleRecord(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(recordingHasPictures(dayFolder()), kWait);
    const int liveHandle = slot.realHandle;
    ShowCount count(tile->messageBox());

    QVERIFY(m_disk->fill());
    MainviewVideoWidget* grid = m_f->grid();
    if (end == QLatin1String("close"))
        tile->onStop();
    else if (end == QLatin1String("stream"))
        tile->onStream();
    else if (end == QLatin1String("split"))
        grid->setSplitCount(9);
    else if (end == QLatin1String("patrol"))
        grid->patrolStep();
    else
        grid->pauseAll();
    QVERIFY(!slot.recording);
    QCOMPARE(tile->recordAction()->text(), QStringLiteral("Manual recording"));
    // Once the file is closed.
    QTRY_COMPARE_WITH_TIMEOUT(messageOf(tile), QStringLiteral("Failure!"), kWait);
    QCOMPARE(tile->messageBox()->windowTitle(), QStringLiteral("Hint"));
    if (end == QLatin1String("patrol"))
        QCOMPARE(tile->getDevice(), m_f->channel(1));
    // Told once: the library's word of the failure, or of the close again,
    // should it come, finds nothing more to end.
    tile->messageBox()->hide();
    m_f->status(60, QByteArray::number(liveHandle).constData());
    m_f->status(61, (QByteArray::number(liveHandle) + " -1").constData());
    QCOMPARE(messageOf(tile), QString());
    QCOMPARE(count.shows, 1);
}

void TestLiveWriteFailures::recordingThatCannotStart_data()
{
    addRefusingDiskRows();
}

void TestLiveWriteFailures::recordingThatCannotStart()
{
    QFETCH(bool, readOnly);
    VideoForm* tile = playingTile();
    QVERIFY(tile);
    // The day's folder exists: only the recording's file is refused.
    QVERIFY(QDir().mkpath(dayFolder()));
    QVERIFY(readOnly ? m_disk->makeReadOnly() : m_disk->fill());
    QVERIFY(tile->toggleRecord() != 0);
    QCOMPARE(messageOf(tile), QStringLiteral("Failure!"));
    verifyNotRecording(tile);
    QVERIFY(recordingsIn(dayFolder()).isEmpty());
}

void TestLiveWriteFailures::snapshotThatCannotBeWritten_data()
{
    addRefusingDiskRows();
}

void TestLiveWriteFailures::snapshotThatCannotBeWritten()
{
    QFETCH(bool, readOnly);
    VideoForm* tile = playingTile();
    QVERIFY(tile);
    // A picture to take is there: the first snapshot is written.
    const QString folder = m_disk->filePath(QStringLiteral("local/192.168.1.88/CH_02"));
    QTRY_VERIFY_WITH_TIMEOUT((tile->capture(), !QDir(folder).entryList(QDir::Files).isEmpty()), kWait);
    const QStringList before = QDir(folder).entryList(QDir::Files);
    QVERIFY(readOnly ? m_disk->makeReadOnly() : m_disk->fill());
    tile->messageBox()->hide();
    QVERIFY(tile->capture() != 0);
    QCOMPARE(messageOf(tile), QStringLiteral("Failure!"));
    QCOMPARE(QDir(folder).entryList(QDir::Files), before);
}

void TestLiveWriteFailures::statusOfAnotherStreamChangesNothing()
{
    VideoForm* tile = playingTile();
    QVERIFY(tile);
    QCOMPARE(tile->toggleRecord(), 0);
    StreamSlot& slot = tile->getDevice()->streamSlots[0];
    // Texts that are not this stream's live handle, or no handle at all.
    for (const QByteArray& text : {QByteArray::number(slot.realHandle + 1000), " " + QByteArray::number(slot.realHandle),
                                   QByteArray::number(slot.realHandle) + "x", QByteArray()}) {
        m_f->status(60, text.isNull() ? nullptr : text.constData());
        QVERIFY(slot.recording);
        QCOMPARE(tile->recordAction()->text(), QStringLiteral("Stop Record"));
        QCOMPARE(messageOf(tile), QString());
    }
    m_f->status(60, QByteArray::number(slot.realHandle).constData());
    QCOMPARE(messageOf(tile), QStringLiteral("Failure!"));
    verifyNotRecording(tile);
}

// The tile plays on while nothing of its recording reaches the disk; once
// 10 s of the stream wait to be written the recording ends, told at once as
// any failed one, and once the disk takes again its file holds all that was
// queued, whole.
void TestLiveWriteFailures::diskTooSlowForTheStream()
{
    VideoForm* tile = playingTile();
    QVERIFY(tile);
    ShowCount count(tile->messageBox());
    vxsim_hold_disk(1);
    QCOMPARE(tile->toggleRecord(), 0);
    const bool ended =
        QTest::qWaitFor([tile] { return !tile->getDevice()->streamSlots[0].recording; }, 30000);
    const bool drew = drawing(tile);
    const QString said = messageOf(tile);
    vxsim_hold_disk(0);
    QVERIFY(ended);
    QVERIFY(drew);
    QCOMPARE(said, QStringLiteral("Failure!"));
    verifyNotRecording(tile);
    QVERIFY(waitFilesWritten());
    QCOMPARE(count.shows, 1);
    const QStringList files = recordingsIn(dayFolder());
    QCOMPARE(files.size(), 1);
    const FfprobeFacts p = ffprobe(dayFolder() + QLatin1Char('/') + files.first());
    QVERIFY2(p.read && p.whole && p.packets >= 9 * 25, qPrintable(describe(p)));
}

void TestLiveWriteFailures::noEndWaitsForAHeldDisk_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("saysPath"); // only its own Stop names the folder
    QTest::newRow("Stop") << "stop" << true;
    QTest::newRow("tile closed") << "close" << false;
    QTest::newRow("split changed") << "split" << false;
    QTest::newRow("logout") << "logout" << false;
}

// The disk takes nothing: every way a recording ends returns to the event
// loop (here: returns at all), the mark goes off at once, and the box comes
// once the disk takes again and the file is closed whole: "Save Path" for
// the Stop, nothing for the others.
void TestLiveWriteFailures::noEndWaitsForAHeldDisk()
{
    QFETCH(QString, end);
    QFETCH(bool, saysPath);
    QPointer<VideoForm> tile = playingTile();
    QVERIFY(tile);
    QCOMPARE(tile->toggleRecord(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(recordingHasPictures(dayFolder()), kWait);
    ShowCount count(tile->messageBox());
    vxsim_hold_disk(1);
    if (end == QLatin1String("stop"))
        tile->toggleRecord();
    else if (end == QLatin1String("close"))
        tile->onStop();
    else if (end == QLatin1String("split"))
        m_f->grid()->setSplitCount(9);
    else
        m_f->control->onTabClicked(Coravel::kTabLogout);
    // The tile goes with the logout's window.
    const bool recording = tile && tile->getDevice() && tile->getDevice()->streamSlots[0].recording;
    const QString said = tile ? messageOf(tile) : QString();
    const int writing = VX_GetWritingFileCount();
    vxsim_hold_disk(0);
    QVERIFY(!recording);
    QCOMPARE(said, QString());
    QCOMPARE(writing, 1);
    QVERIFY(waitFilesWritten());
    if (saysPath)
        QTRY_COMPARE_WITH_TIMEOUT(messageOf(tile), QStringLiteral("Save Path: %1/").arg(dayFolder()), kWait);
    else if (tile)
        QVERIFY(!QTest::qWaitFor([tile] { return !messageOf(tile).isEmpty(); }, 300));
    QCOMPARE(count.shows, saysPath ? 1 : 0);
    const QStringList files = recordingsIn(dayFolder());
    QCOMPARE(files.size(), 1);
    const FfprobeFacts p = ffprobe(dayFolder() + QLatin1Char('/') + files.first());
    QVERIFY2(p.read && p.whole && p.packets > 0, qPrintable(describe(p)));
}

// Recorded again at once after its Stop, while the disk still holds the
// first file: each file has its own writer and its own box.
void TestLiveWriteFailures::newRecordingWhileTheLastOneDrains()
{
    VideoForm* tile = playingTile();
    QVERIFY(tile);
    ShowCount count(tile->messageBox());
    QString said;
    QVERIFY(stopAndRecordAgainOnAHeldDisk(tile, [&] { said = messageOf(tile); }));
    QCOMPARE(said, QString());
    QCOMPARE(tile->recordAction()->text(), QStringLiteral("Stop Record"));
    QTRY_COMPARE_WITH_TIMEOUT(messageOf(tile), QStringLiteral("Save Path: %1/").arg(dayFolder()), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(recordingsIn(dayFolder()).size() == 2
                                 && holdsPictures(dayFolder() + QLatin1Char('/') + recordingsIn(dayFolder()).last()),
                             kWait);
    tile->messageBox()->hide();
    QCOMPARE(tile->toggleRecord(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(messageOf(tile), QStringLiteral("Save Path: %1/").arg(dayFolder()), kWait);
    QCOMPARE(count.shows, 2);
    for (const QString& file : recordingsIn(dayFolder())) {
        const FfprobeFacts p = ffprobe(dayFolder() + QLatin1Char('/') + file);
        QVERIFY2(p.read && p.whole && p.packets > 0, qPrintable(file + ": " + describe(p)));
    }
}

// Stopped on a held disk and recorded again at once: the second
// recording's queue fills ("Failure!") while the first file still waits;
// the first file's "Save Path" then goes under the failure, which stays.
void TestLiveWriteFailures::laterResultGoesUnderAShownFailure()
{
    VideoForm* tile = playingTile();
    QVERIFY(tile);
    ShowCount count(tile->messageBox());
    bool failed = false;
    QString said;
    QVERIFY(stopAndRecordAgainOnAHeldDisk(tile, [&] {
        failed = QTest::qWaitFor([tile] { return !tile->getDevice()->streamSlots[0].recording; }, 30000);
        said = messageOf(tile);
    }));
    QVERIFY(failed);
    QCOMPARE(said, QStringLiteral("Failure!"));
    QTRY_COMPARE_WITH_TIMEOUT(messageOf(tile), QStringLiteral("Failure!\nSave Path: %1/").arg(dayFolder()), kWait);
    QCOMPARE(tile->messageBox()->windowTitle(), QStringLiteral("Hint"));
    const QString shots = qEnvironmentVariable("CORAVEL_SHOTS");
    if (!shots.isEmpty() && QTest::qWaitForWindowExposed(tile->messageBox()))
        tile->screen()->grabWindow(0).save(shots + QStringLiteral("/live-tile-two-results.png"));
    QVERIFY(waitFilesWritten());
    QCOMPARE(count.shows, 1);
    QCOMPARE(messageOf(tile), QStringLiteral("Failure!\nSave Path: %1/").arg(dayFolder()));
    const QStringList files = recordingsIn(dayFolder());
    QCOMPARE(files.size(), 2);
    for (const QString& file : files) {
        const FfprobeFacts p = ffprobe(dayFolder() + QLatin1Char('/') + file);
        QVERIFY2(p.read && p.whole && p.packets > 0, qPrintable(file + ": " + describe(p)));
    }
    // Closed, the box starts anew.
    tile->messageBox()->close();
    QCOMPARE(tile->toggleRecord(), 0);
    QCOMPARE(tile->toggleRecord(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(messageOf(tile), QStringLiteral("Save Path: %1/").arg(dayFolder()), kWait);
    QCOMPARE(count.shows, 2);
}

void TestLiveWriteFailures::everyQuickCycleIsTold_data()
{
    QTest::addColumn<bool>("held");
    // All ten files close after the last Stop, one after another.
    QTest::newRow("disk held") << true;
    // Each file closes while the next cycle is pressed, the box showing.
    QTest::newRow("disk free") << false;
}

// Ten Start/Stop cycles on one tile, the box left alone: ten lines.
void TestLiveWriteFailures::everyQuickCycleIsTold()
{
    QFETCH(bool, held);
    constexpr int kCycles = 10;
    VideoForm* tile = playingTile();
    QVERIFY(tile);
    ShowCount count(tile->messageBox());
    const QString line = QStringLiteral("Save Path: %1/").arg(dayFolder());
    auto lines = [&line](int n) {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << line;
        return out.join(QLatin1Char('\n'));
    };
    if (held)
        vxsim_hold_disk(1);
    int refused = 0;
    bool eachTold = true;
    for (int i = 0; i < kCycles; ++i) {
        refused += tile->toggleRecord() != 0;
        refused += tile->toggleRecord() != 0;
        if (!held)
            eachTold = eachTold && QTest::qWaitFor([&] { return messageOf(tile) == lines(i + 1); }, kWait);
    }
    const QString said = messageOf(tile);
    vxsim_hold_disk(0);
    QCOMPARE(refused, 0);
    QVERIFY(eachTold);
    if (held)
        QCOMPARE(said, QString());
    QTRY_COMPARE_WITH_TIMEOUT(messageOf(tile), lines(kCycles), kWait);
    QVERIFY(waitFilesWritten());
    QCOMPARE(messageOf(tile), lines(kCycles));
    QCOMPARE(count.shows, 1);
    QCOMPARE(recordingsIn(dayFolder()).size(), kCycles);
}

QTEST_MAIN(TestLiveWriteFailures)
#include "tst_livewritefailures.moc"
