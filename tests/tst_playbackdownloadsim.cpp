// The playback window's download of recordings against the simulated
// recorder: the default span into an MP4 file, the progress texts, the
// restart of a stalled download, the recorder's results, the no-video rule,
// the End button and the other ends, and instances of the program in
// processes of their own downloading in one second; then capture and the
// view controls, and the folders and picture type a save of the local
// settings page hands them.
#include "tests/support/FfprobeCheck.h"
#include "tests/support/LocalSettingsTestSupport.h"
#include "tests/support/Mp4ReadBack.h"
#include "tests/support/PlaybackWindowFixture.h"
#include "tests/support/ProgramTestMain.h"
#include "tests/support/RefusingDisk.h"
#include "tests/support/SimRecorderPhase.h"
#include "tests/support/SimTestSupport.h"
#include "tests/support/TmpfsMount.h"
#include "vexanet.h"
#include "vexanet_sim.h"

#include "app/Coravel.h"
#include "app/LoginParentWidget.h"
#include "common/AppSettings.h"
#include "common/CSystemConfig.h"
#include "common/QCoravelMessageBox.h"
#include "device/AudioPlayer.h"
#include "device/DeviceRequests.h"
#include "playback/CRecordPlayBack.h"
#include "playback/DeviceTree.h"
#include "playback/MyCalendar.h"
#include "playback/MySortFilterProxyModel.h"
#include "playback/RecordWnd.h"
#include "playback/TimeLine.h"
#include "playback/VideoWidget.h"
#include "playback/VideoWnd.h"
#include "playback/device/Global.h"
#include "playback/device/QVexanetEvent.h"

#include <QDateTimeEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QSlider>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <mutex>

namespace {

constexpr int kWait = 15000;

// The window's texts as the program shows them.
QString text(const char* source)
{
    return QCoreApplication::translate("RecordWnd", source);
}

QString boxText(QCoravelMessageBox* box)
{
    return box->isVisible() ? box->findChild<QLabel*>(QStringLiteral("m_labelText"))->text() : QString();
}

// Another writer that takes the download's name between the window's look
// and its call to the library, as often as asked.
std::atomic<int> g_namesToTake{0};
std::mutex g_takenLock;
QStringList g_takenNames; // guarded by g_takenLock
QStringList g_calledNames; // guarded by g_takenLock

using DownloadFn = int (*)(int, int, const char*, const char*, const char*);

// The child switch: an instance of the program downloading into a folder.
const char* kInstanceSwitch = "--download-instance";
const QByteArray kInstanceSays = "instance ";

// The recorder of these tests: four channels, the first two recorded all day.
QByteArray downloadProfile(const QByteArray& faults = QByteArray(), const QByteArray& recordings = QByteArray())
{
    return R"({"channels": 4, "online": [1, 2, 3], "keepState": false,
        "delays": {"status": 1, "login": 5, "reply": 1, "streamStart": 5},
        "accounts": [{"user": "admin", "password": ")" + AppSettings::defaultPassword().toUtf8() + R"("},
                     {"user": "viewer", "password": "135790", "remoteRights": "1111101111"}],
        "faults": {)" + faults + R"(},
        "recordings": {"days": 2, "downloadSpeed": 150, "segments": [
            {"channel": 1, "start": "00:00:00", "end": "24:00:00", "type": "A"},
            {"channel": 2, "start": "00:00:00", "end": "24:00:00", "type": "A"}])" + recordings + "}}";
}

// A click on the device's row of the window's tree.
void selectInTree(RecordWnd* w, const PlayerDevicePtr& dev)
{
    DeviceTree* tree = w->deviceTree();
    QTRY_VERIFY_WITH_TIMEOUT(dev && tree->findItemById(dev->id.c_str()), kWait);
    const QModelIndex index = tree->proxy()->mapFromSource(tree->findItemById(dev->id.c_str())->index());
    QTRY_VERIFY_WITH_TIMEOUT(tree->isExpanded(index.parent()), kWait);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(index).center());
    QCOMPARE(w->selectedDeviceId(), dev->id);
}

// Empties the download's file right before the window hears its last
// position: a file found empty at the end.
class EmptiedAtTheEnd : public QObject {
public:
    QString file;

    bool eventFilter(QObject*, QEvent* e) override
    {
        auto* ev = dynamic_cast<QVexanetEvent*>(e);
        if (ev && ev->eventType() == QVexanetEvent::Status && ev->fields().argument == 55 && ev->text()
            && QByteArray(ev->text()).contains("DownloadPos=\"100\""))
            QFile::resize(file, 0);
        return false;
    }
};

// Holds the download's positions but its last ("100") back from the
// window: a restart that has told nothing yet, however much it wrote.
class UnheardPositions : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        auto* ev = dynamic_cast<QVexanetEvent*>(e);
        return ev && ev->eventType() == QVexanetEvent::Status && ev->fields().argument == 55
            && !(ev->text() && QByteArray(ev->text()).contains("DownloadPos=\"100\""));
    }
};

QStringList fileNames(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names << QFileInfo(path).fileName();
    names.sort();
    return names;
}

} // namespace

extern "C" int VX_DownloadByTime(int loginHandle, int channelNo, const char* start, const char* end,
                                 const char* path)
{
    static const auto real = reinterpret_cast<DownloadFn>(dlsym(RTLD_NEXT, "VX_DownloadByTime"));
    {
        std::lock_guard<std::mutex> lock(g_takenLock);
        g_calledNames << QFile::decodeName(path ? path : "");
        if (path && g_namesToTake.load() > 0) {
            --g_namesToTake;
            QFile other(QFile::decodeName(path));
            if (other.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                other.write("another writer's download");
            g_takenNames << other.fileName();
        }
    }
    return real ? real(loginHandle, channelNo, start, end, path) : -1;
}

class TestPlaybackDownloadSim : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void downloadOfTheDefaultSpan();
    void takenNamesAreNeverReplaced_data();
    void takenNamesAreNeverReplaced();
    void nameTakenBeforeTheCallGivesTheNext();
    void startIsChecked();
    void stalledDownloadRestarts();
    void recorderResults_data();
    void recorderResults();
    void endButtonLeavesAPartialFile();
    void cutDownloadKeepsItsPart_data();
    void cutDownloadKeepsItsPart();
    void finalNameTakenWhileItRuns_data();
    void finalNameTakenWhileItRuns();
    void emptyFileAtTheEndIsAFailure();
    void instancesDownloadingInOneSecond_data();
    void instancesDownloadingInOneSecond();
    void refusedCallIsNotShownAsStarted();
    void downloadWhoseWritingFails_data();
    void downloadWhoseWritingFails();
    void restartFailsTheDownload();
    void endOnAHeldDiskAndANewDownloadAtOnce();
    void stalledAtItsStartLeavesOneFile();
    void stuckShortOfItsEndSaysItFailed();
    void restartEndedShortKeepsEveryPart_data();
    void restartEndedShortKeepsEveryPart();
    void endAfterARestart_data();
    void endAfterARestart();
    void captureResultUnderADownloadFailure();
    void downloadSuccessUnderACaptureResult();

    void captureWritesThePictureShown_data();
    void captureWritesThePictureShown();
    void pausedCellCapturesOnceItDraws();
    void captureThatCannotBeWritten_data();
    void captureThatCannotBeWritten();
    void captureBesideTakenNames_data();
    void captureBesideTakenNames();

    void fullScreenHandsTheReplaysOverAndBack();
    void fullScreenOfOneShownCell();
    void cellMenuOffersItsEntries();
    void muteAndVolume();

    void savedLocalSettingsReachCaptureAndDownload();

private:
    // faults and recordings: more keys of the profile's objects.
    void start(const QByteArray& faults = QByteArray(), const QByteArray& recordings = QByteArray(),
               const QString& user = AppSettings::defaultUser(),
               const QString& password = AppSettings::defaultPassword());
    RecordWnd* window() const { return m_f->window(); }
    void select(const PlayerDevicePtr& dev);
    void clickButton(const char* name);
    // Channel 2 chosen in the tree, yesterday's span in the editors, Start.
    void downloadYesterday(QTime from, QTime to, bool hideBox = false);
    QString progress() const { return window()->progressLabel()->text(); }
    // Channel 2 replaying yesterday in cell 0, its pictures drawn.
    VideoWidget* replayingCell();
    void setPictureType(int type);
    // The local folders on a small tmpfs of the test's own; false (and the
    // test skipped) when it cannot be mounted.
    bool useSmallDisk();
    // Every text the window's message box shows from now on.
    void watchMessages();
    // Yesterday's 10:00 to 10:10 started, stalled by the profile's fault and
    // restarted by the stall check; the stalled file and the restart's.
    void stallAndRestart(QString* stalled, QString* restarted);

    std::unique_ptr<PlaybackWindowFixture> m_f;
    std::unique_ptr<TmpfsMount> m_disk;
    QStringList m_messages;
    std::unique_ptr<QTimer> m_messageWatch;
    int m_questions = 0;
    bool m_answer = true;
};

void TestPlaybackDownloadSim::init()
{
    m_f = std::make_unique<PlaybackWindowFixture>();
    // The window's pauses and its modal question would hold the test up.
    DeviceRequests::setPauseHook([](int) {});
    m_questions = 0;
    m_answer = true;
    RecordWnd::setQuestionHook([this](const QString&, const QString& question) {
        ++m_questions;
        return question == text("Stop playback and start downloading videos?") && m_answer;
    });
}

void TestPlaybackDownloadSim::cleanup()
{
    m_messageWatch.reset();
    m_messages.clear();
    m_f.reset();
    m_disk.reset();
    DeviceRequests::setPauseHook({});
    RecordWnd::setQuestionHook({});
    FolderPicker::setHook(nullptr);
}

void TestPlaybackDownloadSim::start(const QByteArray& faults, const QByteArray& recordings, const QString& user,
                                    const QString& password)
{
    m_f->start(downloadProfile(faults, recordings), user, password);
}

void TestPlaybackDownloadSim::select(const PlayerDevicePtr& dev)
{
    selectInTree(window(), dev);
}

void TestPlaybackDownloadSim::clickButton(const char* name)
{
    auto* b = window()->findChild<QPushButton*>(QLatin1String(name));
    QVERIFY(b);
    b->click();
}

void TestPlaybackDownloadSim::downloadYesterday(QTime from, QTime to, bool hideBox)
{
    select(channel(1));
    if (hideBox)
        window()->messageBox()->hide();
    const QDate day = QDate::currentDate().addDays(-1);
    window()->startTimeEdit()->setDateTime(QDateTime(day, from));
    window()->endTimeEdit()->setDateTime(QDateTime(day, to));
    clickButton("btn_Start_Download");
}

void TestPlaybackDownloadSim::downloadOfTheDefaultSpan()
{
    start();
    RecordWnd* w = window();
    PlayerDevicePtr ch = channel(1);
    select(ch);
    // The click replays the channel: the download asks first and stops it.
    QTRY_VERIFY_WITH_TIMEOUT(ch->replayState == PlayerDevice::Playing, kWait);
    const int logins = vxsim_login_count();
    QStringList seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (seen.isEmpty() || seen.last() != progress())
            seen << progress();
    });
    watch.start(5);
    clickButton("btn_Start_Download");
    QCOMPARE(m_questions, 1);
    QCOMPARE(ch->replayState.load(), int(PlayerDevice::Stopped));
    PlayerDevicePtr dl = w->downloadDevice();
    QVERIFY(dl && dl != ch);
    const int dlLogin = int(dl->loginId.load());
    QCOMPARE(dl->id, ch->id); // the channel's own id, a login of its own
    QVERIFY(dl->loginId.load() != ch->loginId.load());
    QCOMPARE(Global::instance()->findDevice(ch->id.c_str()), ch);
    QCOMPARE(progress(), text("Start download"));
    QVERIFY(w->stallTimer()->isActive());
    QCOMPARE(w->backupLabel()->text(), w->elidedText(ch->displayName(), w->backupLabel()->width()));
    // Written as a part until it is whole, then under its own name.
    const QString part = w->currentFilePath();
    const QString folder = Global::instance()->recordFolder() + AppSettings::defaultRecorderIp() + "/CH_02/";
    QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(folder) + "\\d{14}\\.mp4\\.part$").match(part).hasMatch(),
             qPrintable(part));
    QVERIFY(part.startsWith(m_f->dir.path()));
    const QString path = part.chopped(5);

    QTRY_COMPARE_WITH_TIMEOUT(progress(), text("Download finished...100%"), kWait);
    QCOMPARE(boxText(w->messageBox()), text("Download success!"));
    QCOMPARE(w->currentFilePath(), path);
    QVERIFY(!QFileInfo::exists(part));
    QVERIFY(!w->downloadDevice());
    QCOMPARE(VX_Logout(dlLogin), -1); // the download's login is gone
    QCOMPARE(vxsim_login_count(), logins + 1);
    bool running = false;
    const QRegularExpression runningText("^" + QRegularExpression::escape(text("downloading...")) + "\\d+\\.\\d{3}%$");
    for (const QString& shown : seen)
        running = running || runningText.match(shown).hasMatch();
    QVERIFY2(running, qPrintable(seen.join('|')));

    const FileFacts f = readBack(path);
    QVERIFY(f.opened);
    QCOMPARE(f.video, AV_CODEC_ID_H264);
    QCOMPARE(f.width, VXSIM_MAIN_WIDTH);
    const double span = w->startTimeEdit()->dateTime().secsTo(w->endTimeEdit()->dateTime());
    QVERIFY2(qAbs(f.seconds - span) <= 2.0, qPrintable(QString::number(f.seconds)));
    int x, y, wd, hh, cy, cu, cv;
    vxsim_patch_rect(0, &x, &y, &wd, &hh);
    vxsim_patch_yuv(2, 0, &cy, &cu, &cv);
    QVERIFY(qAbs(uchar(f.y[(y + hh / 2) * f.width + x + wd / 2]) - cy) <= 4);

    // A finished download takes a new start; a late report of the old login is dropped.
    w->onStatusResult(long(dl->loginId.load()), 80, nullptr);
    QCOMPARE(progress(), text("Download finished...100%"));
    clickButton("btn_Start_Download");
    QCOMPARE(m_questions, 1); // no replay runs now
    QVERIFY(w->downloadDevice());
    QTRY_VERIFY_WITH_TIMEOUT(!w->downloadDevice(), kWait);
}

void TestPlaybackDownloadSim::takenNamesAreNeverReplaced_data()
{
    QTest::addColumn<QStringList>("taken");
    QTest::newRow("downloads and parts") << QStringList{".mp4", ".mp4.part"};
    QTest::newRow("downloads of an earlier run") << QStringList{".mp4"};
    QTest::newRow("another writer's parts") << QStringList{".mp4.part"};
}

void TestPlaybackDownloadSim::takenNamesAreNeverReplaced()
{
    QFETCH(QStringList, taken);
    start();
    RecordWnd* w = window();
    // Files of the names the next seconds would give, each with a text of
    // its own, older than the download.
    const QString folder = Global::instance()->recordFolder() + AppSettings::defaultRecorderIp() + "/CH_02/";
    QVERIFY(QDir().mkpath(folder));
    struct Taken {
        QString path;
        QByteArray bytes;
        QDateTime modified;
    };
    QList<Taken> files;
    const QDateTime now = QDateTime::currentDateTime();
    for (int second = 0; second <= 5; ++second) {
        for (const QString& suffix : taken) {
            Taken t{folder + now.addSecs(second).toString("yyyyMMddHHmmss") + suffix,
                    "not the download's " + QByteArray::number(second) + suffix.toLatin1(), {}};
            QFile f(t.path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::NewOnly));
            f.write(t.bytes);
            QVERIFY(f.setFileTime(now.addDays(-1), QFileDevice::FileModificationTime));
            f.close();
            t.modified = QFileInfo(t.path).lastModified();
            files << t;
        }
    }
    downloadYesterday(QTime(10, 0), QTime(10, 1), true);
    QVERIFY(w->downloadDevice());
    QTRY_COMPARE_WITH_TIMEOUT(progress(), text("Download finished...100%"), kWait);
    const QString path = w->currentFilePath();
    QVERIFY2(QRegularExpression("/\\d{14}_1\\.mp4$").match(path).hasMatch(), qPrintable(path));
    QVERIFY(readBack(path).pictures > 0);
    for (const Taken& t : files) {
        QFile f(t.path);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(t.path));
        QCOMPARE(f.readAll(), t.bytes);
        QCOMPARE(QFileInfo(t.path).lastModified(), t.modified);
    }
}

void TestPlaybackDownloadSim::nameTakenBeforeTheCallGivesTheNext()
{
    start();
    RecordWnd* w = window();
    g_namesToTake = 2;
    {
        std::lock_guard<std::mutex> lock(g_takenLock);
        g_takenNames.clear();
        g_calledNames.clear();
    }
    downloadYesterday(QTime(10, 0), QTime(10, 1), true);
    QVERIFY(w->downloadDevice());
    QTRY_COMPARE_WITH_TIMEOUT(progress(), text("Download finished...100%"), kWait);
    std::lock_guard<std::mutex> lock(g_takenLock);
    // Refused twice for a name taken meanwhile: the third name is the download's.
    QCOMPARE(g_calledNames.size(), 3);
    QVERIFY2(g_calledNames[0].endsWith(".mp4.part") && g_calledNames[1].endsWith("_1.mp4.part")
                 && g_calledNames[2].endsWith("_2.mp4.part"),
             qPrintable(g_calledNames.join('|')));
    QCOMPARE(w->currentFilePath(), g_calledNames[2].chopped(5));
    QVERIFY(readBack(w->currentFilePath()).pictures > 0);
    for (const QString& other : g_takenNames) {
        QFile f(other);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("another writer's download"));
    }
}

void TestPlaybackDownloadSim::startIsChecked()
{
    start();
    RecordWnd* w = window();
    clickButton("btn_Start_Download");
    QCOMPARE(boxText(w->messageBox()), text("Please select the device to operate"));
    select(channel(1));
    QTRY_VERIFY_WITH_TIMEOUT(channel(1)->replayState == PlayerDevice::Playing, kWait);
    const QDate day = QDate::currentDate().addDays(-1);
    struct Case {
        QDateTime from, to;
        const char* text;
    } cases[] = {
        {QDateTime(day, QTime(10, 0)), QDateTime(day, QTime(10, 0)), "Start time can not be greater than the end time."},
        {QDateTime(day, QTime(10, 1)), QDateTime(day, QTime(10, 0)), "Start time can not be greater than the end time."},
        {QDateTime(day, QTime(23, 59)), QDateTime(day.addDays(1), QTime(0, 1)),
         "Only videos from the same day can be downloaded."},
    };
    for (const Case& c : cases) {
        w->messageBox()->hide();
        w->startTimeEdit()->setDateTime(c.from);
        w->endTimeEdit()->setDateTime(c.to);
        clickButton("btn_Start_Download");
        QCOMPARE(boxText(w->messageBox()), text(c.text));
        QVERIFY(!w->downloadDevice());
    }
    QCOMPARE(m_questions, 0);
    // Cancel leaves no download behind; the next start asks again.
    w->startTimeEdit()->setDateTime(QDateTime(day, QTime(10, 0)));
    w->endTimeEdit()->setDateTime(QDateTime(day, QTime(10, 1)));
    m_answer = false;
    clickButton("btn_Start_Download");
    QVERIFY(!w->downloadDevice());
    QCOMPARE(channel(1)->replayState.load(), int(PlayerDevice::Playing));
    m_answer = true;
    clickButton("btn_Start_Download");
    QCOMPARE(m_questions, 2);
    QVERIFY(w->downloadDevice());
    w->messageBox()->hide();
    clickButton("btn_Start_Download");
    QCOMPARE(boxText(w->messageBox()), text("Video is downloading, please wait for the download to finish."));
    QTRY_COMPARE_WITH_TIMEOUT(progress(), text("Download finished...100%"), kWait);
}

void TestPlaybackDownloadSim::stalledDownloadRestarts()
{
    start(R"("downloadStall": {"atPercent": 30, "downloads": 1})", R"(, "downloadSpeed": 40)");
    RecordWnd* w = window();
    downloadYesterday(QTime(10, 0), QTime(10, 5), true);
    const QString first = w->currentFilePath();
    QTRY_VERIFY_WITH_TIMEOUT(progress().startsWith(text("downloading...")), kWait);
    // The first tick sees it moving; a tick without progress restarts it.
    QVERIFY(QMetaObject::invokeMethod(w, "onStartDownloadTimeout"));
    QVERIFY(w->stallTimer()->isActive());
    // Stuck once the position stays, and a second later on the clock.
    qint64 stuck = -1;
    for (int i = 0; i < 20 && stuck != w->downloadPosition(); ++i) {
        stuck = w->downloadPosition();
        QTest::qWait(1100);
    }
    // The tree shows another channel now: the restart keeps the download's own folder.
    select(channel(2));
    QVERIFY(QMetaObject::invokeMethod(w, "onStartDownloadTimeout")); // moved since the last tick
    QCOMPARE(w->currentFilePath(), first);
    QVERIFY(QMetaObject::invokeMethod(w, "onStartDownloadTimeout")); // not since this one
    QVERIFY(w->downloadDevice());
    QVERIFY(w->stallTimer()->isActive());
    const QString second = w->currentFilePath();
    QVERIFY(second != first);
    QCOMPARE(QFileInfo(second).path(), QFileInfo(first).path());
    QVERIFY(second.contains("/CH_02/"));
    // The stalled file stays a part while the restart runs.
    QVERIFY(first.endsWith(".mp4.part") && second.endsWith(".mp4.part"));
    QVERIFY(QFileInfo::exists(first));
    w->messageBox()->hide();
    QTRY_COMPARE_WITH_TIMEOUT(progress(), text("Download finished...100%"), kWait);
    // Both under their own names, and the message says there are two.
    QCOMPARE(boxText(w->messageBox()),
             text("Download success!") + "\n" + text("The download was restarted: its video is in %1 files.").arg(2));
    for (const QString& part : {first, second}) {
        QVERIFY(!QFileInfo::exists(part));
        QVERIFY(readBack(part.chopped(5)).pictures > 0);
    }
    const qint64 end = QDateTime(QDate::currentDate().addDays(-1), QTime(10, 5)).toMSecsSinceEpoch();
    const double expected = double(end - (stuck - 10000)) / 1000.0;
    const FileFacts f = readBack(second.chopped(5));
    QVERIFY2(qAbs(f.seconds - expected) <= 2.0, qPrintable(QString("%1 %2").arg(f.seconds).arg(expected)));
}

void TestPlaybackDownloadSim::recorderResults_data()
{
    QTest::addColumn<QByteArray>("faults");
    QTest::addColumn<QByteArray>("recordings");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("failed"); // the failure's line below the message
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("file"); // what is left: "final", "part" or "none"
    // Ended part-way: what was written is not the span, and keeps its part name.
    QTest::newRow("-14") << QByteArray(R"("downloadResults": [-14])") << QByteArray()
                         << "The maximum number of connections has been reached" << true << "download is over" << "part";
    QTest::newRow("-15") << QByteArray(R"("downloadResults": [-15])") << QByteArray()
                         << "There is no video in this time period." << true << "download is over" << "part";
    // Refused at its start: nothing was written.
    QTest::newRow("-14 at the start") << QByteArray() << QByteArray(R"(, "maxDownloads": 0)")
                                      << "The maximum number of connections has been reached" << false
                                      << "download is over" << "none";
    QTest::newRow("-16") << QByteArray(R"("downloadResults": [-16])") << QByteArray() << QString() << false
                         << "Download finished...100%" << "final";
    // A failed download keeps the name that says it is not whole.
    QTest::newRow("-3") << QByteArray(R"("downloadResults": [-3])") << QByteArray()
                        << "Download failed, please download again!" << false << "download is over" << "part";
    // A position a minute or more before the start: no video, no file.
    QTest::newRow("no video") << QByteArray(R"("downloadTimestamp": {"shiftMs": -3700000})") << QByteArray()
                              << "There is no video in this time period." << false << "download is over" << "none";
}

void TestPlaybackDownloadSim::recorderResults()
{
    QFETCH(QByteArray, faults);
    QFETCH(QByteArray, recordings);
    QFETCH(QString, message);
    QFETCH(bool, failed);
    QFETCH(QString, label);
    QFETCH(QString, file);
    start(faults + (faults.isEmpty() ? "" : ", ") + R"("downloadResultAt": 10)", R"(, "downloadSpeed": 40)" + recordings);
    RecordWnd* w = window();
    downloadYesterday(QTime(10, 0), QTime(10, 5), true);
    const QString part = w->currentFilePath();
    QVERIFY(w->downloadDevice());
    QTRY_VERIFY_WITH_TIMEOUT(!w->downloadDevice(), kWait);
    QCOMPARE(progress(), text(label.toLatin1().constData()));
    QString shown = message.isEmpty() ? QString() : text(message.toLatin1().constData());
    if (failed)
        shown += QLatin1Char('\n') + text("Download failed, please download again!");
    QCOMPARE(boxText(w->messageBox()), shown);
    QCOMPARE(QFileInfo::exists(part), file == QLatin1String("part"));
    QCOMPARE(QFileInfo::exists(part.chopped(5)), file == QLatin1String("final"));
    if (file == QLatin1String("part"))
        QVERIFY(readBack(part).pictures > 0);
    QVERIFY(!w->stallTimer()->isActive());
    if (file == QLatin1String("none"))
        return; // the fault stays on every download
    // The next start is taken and, without the fault, completes.
    w->messageBox()->hide();
    clickButton("btn_Start_Download");
    QVERIFY(w->downloadDevice());
    QTRY_COMPARE_WITH_TIMEOUT(progress(), text("Download finished...100%"), kWait);
}

void TestPlaybackDownloadSim::endButtonLeavesAPartialFile()
{
    start(QByteArray(), R"(, "downloadSpeed": 5)");
    RecordWnd* w = window();
    downloadYesterday(QTime(10, 0), QTime(11, 0), true);
    const QString part = w->currentFilePath();
    QTRY_VERIFY_WITH_TIMEOUT(progress().startsWith(text("downloading...")), kWait);
    clickButton("btn_End_Download");
    QCOMPARE(progress(), text("download is over"));
    QVERIFY(!w->downloadDevice());
    QVERIFY(!w->stallTimer()->isActive());
    // Ended by the user: playable, under its own name, and nothing said.
    QVERIFY(!QFileInfo::exists(part));
    QCOMPARE(w->currentFilePath(), part.chopped(5));
    QCOMPARE(boxText(w->messageBox()), QString());
    const FileFacts f = readBack(part.chopped(5));
    QVERIFY(f.opened);
    QCOMPARE(f.video, AV_CODEC_ID_H264);
    QVERIFY(f.pictures > 0);
    QVERIFY(f.seconds > 1.0 && f.seconds < 3600.0);
    // Pressing End again does nothing.
    clickButton("btn_End_Download");
    QCOMPARE(progress(), text("download is over"));
}

void TestPlaybackDownloadSim::cutDownloadKeepsItsPart_data()
{
    QTest::addColumn<int>("tab"); // the tool bar's tab that cuts it
    QTest::newRow("a logout") << int(Coravel::kTabLogout);
    QTest::newRow("the live page chosen") << int(Coravel::kTabMainView);
}

// Cut short by the program, not ended by the user: what was written keeps
// its part name, and nothing is said where the window is gone.
void TestPlaybackDownloadSim::cutDownloadKeepsItsPart()
{
    QFETCH(int, tab);
    start(QByteArray(), R"(, "downloadSpeed": 5)");
    QPointer<RecordWnd> w = window();
    downloadYesterday(QTime(10, 0), QTime(11, 0), true);
    const QString part = w->currentFilePath();
    QTRY_VERIFY_WITH_TIMEOUT(progress().startsWith(text("downloading...")), kWait);
    m_f->control->onTabClicked(tab);
    if (tab == Coravel::kTabLogout) {
        QTRY_VERIFY_WITH_TIMEOUT(m_f->control->loginScreen() && m_f->control->loginScreen()->isVisible(), kWait);
        QVERIFY(!w); // the window went with the login
    } else {
        QVERIFY(!w->isVisible());
        QVERIFY(!w->downloadDevice());
        QVERIFY(!w->stallTimer()->isActive());
        QCOMPARE(progress(), text("download is over"));
    }
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QCoravelMessageBox*>(shown))
            QVERIFY2(!box->isVisible(), qPrintable(boxText(box)));
    QVERIFY(!QFileInfo::exists(part.chopped(5)));
    const FileFacts f = readBack(part);
    QVERIFY(f.opened);
    QVERIFY(f.pictures > 0);
}

// Another writer makes the final name while the download runs (its part
// was made at the call): the download ends under the next free count, and
// the other file stays as it was.
void TestPlaybackDownloadSim::finalNameTakenWhileItRuns_data()
{
    // After the download's stem (its name without ".mp4").
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("final");
    QTest::newRow("its name") << QStringList{".mp4"} << "_1.mp4";
    // The next count is another download's, which runs on.
    QTest::newRow("its name and the next one's part") << QStringList{".mp4", "_1.mp4.part"} << "_2.mp4";
}

// Names taken by other writers while the download runs: at its end it takes
// the next free one, and their files stay as they were.
void TestPlaybackDownloadSim::finalNameTakenWhileItRuns()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, final);
    start();
    RecordWnd* w = window();
    downloadYesterday(QTime(10, 0), QTime(10, 1), true);
    const QString part = w->currentFilePath();
    QVERIFY(w->downloadDevice());
    QVERIFY(QFileInfo::exists(part));
    QVERIFY(part.endsWith(".mp4.part"));
    const QString stem = part.chopped(9);
    QMap<QString, QDateTime> made;
    for (const QString& suffix : taken) {
        QFile other(stem + suffix);
        QVERIFY(other.open(QIODevice::WriteOnly | QIODevice::NewOnly));
        QVERIFY(other.write("another writer's") > 0);
        other.close();
        made[other.fileName()] = QFileInfo(other).lastModified();
    }
    QTRY_COMPARE_WITH_TIMEOUT(progress(), text("Download finished...100%"), kWait);
    QCOMPARE(boxText(w->messageBox()), text("Download success!"));
    QCOMPARE(w->currentFilePath(), stem + final);
    QVERIFY(readBack(w->currentFilePath()).pictures > 0);
    QVERIFY(!QFileInfo::exists(part));
    for (auto it = made.cbegin(); it != made.cend(); ++it) {
        QFile other(it.key());
        QVERIFY2(other.open(QIODevice::ReadOnly), qPrintable(it.key()));
        QCOMPARE(other.readAll(), QByteArray("another writer's"));
        QCOMPARE(QFileInfo(other).lastModified(), it.value());
    }
}

// A download whose file is found empty at its end did not end well: it
// says so, and the file keeps its part name.
void TestPlaybackDownloadSim::emptyFileAtTheEndIsAFailure()
{
    start();
    RecordWnd* w = window();
    EmptiedAtTheEnd emptier;
    w->installEventFilter(&emptier);
    downloadYesterday(QTime(10, 0), QTime(10, 1), true);
    emptier.file = w->currentFilePath();
    QVERIFY(w->downloadDevice());
    QTRY_VERIFY_WITH_TIMEOUT(!w->downloadDevice(), kWait);
    w->removeEventFilter(&emptier);
    QCOMPARE(boxText(w->messageBox()), text("Download failed, please download again!"));
    QCOMPARE(progress(), text("download is over"));
    QVERIFY(QFileInfo::exists(emptier.file));
    QCOMPARE(QFileInfo(emptier.file).size(), 0);
    QVERIFY(!QFileInfo::exists(emptier.file.chopped(5)));
}

void TestPlaybackDownloadSim::instancesDownloadingInOneSecond_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("two") << 2;
    QTest::newRow("three") << 3;
}

// Instances of the program, each in a process of its own with a recorder of
// its own, start a download of one channel in the same second into one
// record folder: each gets a whole file of its own (NAME.mp4, NAME_1.mp4,
// ...), and none fails.
void TestPlaybackDownloadSim::instancesDownloadingInOneSecond()
{
    QFETCH(int, count);
    QTemporaryDir shared;
    struct Instance {
        std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
        QByteArray output;
        // What it said after "instance WHAT ", or a null text.
        QString said(const char* what) const
        {
            const QByteArray key = kInstanceSays + what + ' ';
            for (const QByteArray& line : output.split('\n'))
                if (line.startsWith(key))
                    return QString::fromUtf8(line.mid(key.size()));
            return QString();
        }
        bool ended() const { return !said("ended").isNull() || process->state() == QProcess::NotRunning; }
    };
    std::vector<Instance> instances(static_cast<size_t>(count));
    for (Instance& i : instances) {
        i.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        i.process->start(QCoreApplication::applicationFilePath(), {kInstanceSwitch, shared.path()});
    }
    auto readAll = [&] {
        for (Instance& i : instances)
            i.output += i.process->readAllStandardOutput();
    };
    auto everyOne = [&](const std::function<bool(const Instance&)>& done) {
        readAll();
        for (const Instance& i : instances)
            if (!done(i))
                return false;
        return true;
    };
    auto outputs = [&] {
        QByteArray all;
        for (const Instance& i : instances)
            all += i.output + "----\n";
        return all;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(everyOne([](const Instance& i) { return !i.said("ready").isNull() || i.ended(); }),
                              outputs().constData(), 60000);
    // Early in a second, so that every start falls in it.
    QTRY_VERIFY_WITH_TIMEOUT(QTime::currentTime().msec() < 200, 2000);
    for (Instance& i : instances)
        i.process->write("go\n");
    QTRY_VERIFY2_WITH_TIMEOUT(everyOne([](const Instance& i) { return i.ended(); }), outputs().constData(), 60000);

    QStringList files;
    for (const Instance& i : instances) {
        QCOMPARE(i.said("ended"), QStringLiteral("well"));
        files << i.said("file");
    }
    files.sort();
    const QString folder = shared.path() + "/" + AppSettings::defaultRecorderIp() + "/CH_02/";
    QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(folder) + "\\d{14}\\.mp4$").match(files[0]).hasMatch(),
             qPrintable(files.join('|')));
    QStringList expected{files[0]};
    for (int n = 1; n < count; ++n)
        expected << files[0].chopped(4) + "_" + QString::number(n) + ".mp4";
    QCOMPARE(files, expected);
    for (const QString& file : files) {
        const FileFacts f = readBack(file);
        qInfo("%s: %.2f s, %d pictures", qPrintable(QFileInfo(file).fileName()), f.seconds, f.pictures);
        QVERIFY2(f.opened && f.pictures > 0 && qAbs(f.seconds - 60.0) <= 2.0,
                 qPrintable(file + " " + QString::number(f.seconds)));
    }
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), count); // no part left
}

void TestPlaybackDownloadSim::refusedCallIsNotShownAsStarted()
{
    // The viewer may not download (no remote right 6).
    start(QByteArray(), QByteArray(), QStringLiteral("viewer"), QStringLiteral("135790"));
    RecordWnd* w = window();
    downloadYesterday(QTime(10, 0), QTime(10, 5), true);
    QCOMPARE(boxText(w->messageBox()), text("Download failed, please download again!"));
    QVERIFY(!w->downloadDevice());
    QVERIFY(!w->stallTimer()->isActive());
    QVERIFY(progress() != text("Start download"));
}

// The test function's skip when the small disk cannot be mounted.
#define SMALL_DISK_OR_SKIP()                                                                                       \
    do {                                                                                                           \
        if (!useSmallDisk())                                                                                       \
            QSKIP(qPrintable("needs a tmpfs of its own, which only root may mount: " + m_disk->error()));         \
    } while (0)

bool TestPlaybackDownloadSim::useSmallDisk()
{
    m_disk = std::make_unique<TmpfsMount>(4 * 1024 * 1024);
    return m_disk->mounted() && useLocalFoldersIn(m_disk->dir());
}

void TestPlaybackDownloadSim::watchMessages()
{
    m_messageWatch = std::make_unique<QTimer>();
    QObject::connect(m_messageWatch.get(), &QTimer::timeout, [this] {
        const QString shown = boxText(window()->messageBox());
        if (!shown.isEmpty() && (m_messages.isEmpty() || m_messages.last() != shown))
            m_messages << shown;
    });
    m_messageWatch->start(5);
}

void TestPlaybackDownloadSim::downloadWhoseWritingFails_data()
{
    QTest::addColumn<bool>("removeFolder");
    QTest::newRow("disk fills") << false;
    QTest::newRow("folder removed") << true;
}

void TestPlaybackDownloadSim::downloadWhoseWritingFails()
{
    QFETCH(bool, removeFolder);
    SMALL_DISK_OR_SKIP();
    start(QByteArray(), R"(, "downloadSpeed": 5)");
    RecordWnd* w = window();
    downloadYesterday(QTime(10, 0), QTime(11, 0), true);
    const QString part = w->currentFilePath();
    QVERIFY(part.startsWith(m_disk->path()));
    watchMessages();
    QTRY_VERIFY_WITH_TIMEOUT(progress().startsWith(text("downloading...")), kWait);
    if (removeFolder)
        QVERIFY(QDir(QFileInfo(part).path()).removeRecursively());
    else
        QVERIFY(m_disk->fill());
    QTRY_VERIFY_WITH_TIMEOUT(!w->downloadDevice(), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(m_messages, QStringList{text("Download failed, please download again!")}, kWait);
    QVERIFY2(!progress().startsWith(text("Download finished...")), qPrintable(progress()));
    // Nothing carries the name of a whole download.
    QVERIFY(!QFileInfo::exists(part.chopped(5)));
    QVERIFY(!w->stallTimer()->isActive());
}

// The recorder restarts under a running download: it ends as failed, never
// as finished, its part kept with what reached it; once the recorder is
// back a new download of the span runs.
void TestPlaybackDownloadSim::restartFailsTheDownload()
{
    start(QByteArray(), R"(, "downloadSpeed": 5)");
    RecordWnd* w = window();
    downloadYesterday(QTime(10, 0), QTime(11, 0), true);
    const QString part = w->currentFilePath();
    watchMessages();
    QTRY_VERIFY2_WITH_TIMEOUT(progress().startsWith(text("downloading...")), qPrintable(progress()), kWait);
    QCOMPARE(simRecorderPhase().restarts, 0);
    // Restarted while the download runs, however long the start took: a
    // restart at a fixed time could come before the download's first part.
    const DeviceRecord* nvr = findRecord(AppSettings::defaultRecorderIp());
    QVERIFY(nvr);
    QCOMPARE(VX_FullRecovery(nvr->loginHandle), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!w->downloadDevice(), kWait);
    QCOMPARE(simRecorderPhase().restarts, 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_messages, QStringList{text("Download failed, please download again!")}, kWait);
    QVERIFY2(!progress().startsWith(text("Download finished...")), qPrintable(progress()));
    QVERIFY(!QFileInfo::exists(part.chopped(5)));
    QVERIFY(readBack(part).pictures > 0);
    QVERIFY(!w->stallTimer()->isActive());

    QTRY_COMPARE_WITH_TIMEOUT(simRecorderPhase().returns, 1, kWait);
    w->messageBox()->hide();
    downloadYesterday(QTime(10, 0), QTime(11, 0), true);
    QVERIFY(w->downloadDevice());
    QVERIFY(w->currentFilePath() != part);
    QTRY_VERIFY_WITH_TIMEOUT(progress().startsWith(text("downloading...")), kWait);
    clickButton("btn_End_Download");
}

VideoWidget* TestPlaybackDownloadSim::replayingCell()
{
    RecordWnd* w = window();
    w->calendar()->setSelectedDate(QDate::currentDate().addDays(-1));
    select(channel(1));
    VideoWidget* cell = w->grid()->cellAt(0);
    [&] { QTRY_VERIFY_WITH_TIMEOUT(channel(1)->replayState == PlayerDevice::Playing && !cell->lastViewport().isEmpty(), kWait); }();
    return QTest::currentTestFailed() ? nullptr : cell;
}

// End Download while the disk takes nothing returns at once with what
// reached the disk under its final name, and the next download starts at
// once, with a file of its own that ends whole once the disk takes again.
void TestPlaybackDownloadSim::endOnAHeldDiskAndANewDownloadAtOnce()
{
    start(QByteArray(), R"(, "downloadSpeed": 5)");
    RecordWnd* w = window();
    downloadYesterday(QTime(10, 0), QTime(11, 0), true);
    const QString part = w->currentFilePath();
    QTRY_VERIFY_WITH_TIMEOUT(progress().startsWith(text("downloading...")), kWait);
    vxsim_hold_disk(1);
    clickButton("btn_End_Download");
    const QString ended = progress();
    const bool dropped = !w->downloadDevice();
    downloadYesterday(QTime(12, 0), QTime(12, 0, 20), true);
    const QString next = w->currentFilePath();
    const QString started = progress();
    vxsim_hold_disk(0);
    QCOMPARE(ended, text("download is over"));
    QVERIFY(dropped);
    QCOMPARE(started, text("Start download"));
    QVERIFY(next != part && next.endsWith(".mp4.part"));
    QVERIFY(!QFileInfo::exists(part));
    QVERIFY(readBack(part.chopped(5)).pictures > 0);
    QTRY_COMPARE_WITH_TIMEOUT(progress(), text("Download finished...100%"), kWait);
    const FileFacts f = readBack(next.chopped(5));
    QVERIFY2(qAbs(f.seconds - 20.0) <= 1.0, qPrintable(QString::number(f.seconds)));
}

// Stalled before it told any position: the restart from its start holds
// all that the stalled file held, which goes once the restart has written
// past it or, as here with its positions unheard, once it ended whole, so
// that one file of the span is left, and its success is said as of one
// file.
void TestPlaybackDownloadSim::stalledAtItsStartLeavesOneFile()
{
    start(R"("downloadStall": {"atPercent": 0, "downloads": 1})", R"(, "downloadSpeed": 40)");
    RecordWnd* w = window();
    downloadYesterday(QTime(10, 0), QTime(10, 2), true);
    const QString first = w->currentFilePath();
    const QString folder = QFileInfo(first).path();
    QTRY_VERIFY_WITH_TIMEOUT(readBack(first).pictures > 0, kWait);
    QVERIFY(QMetaObject::invokeMethod(w, "onStartDownloadTimeout")); // no position: restarted
    const QString second = w->currentFilePath();
    QVERIFY(second != first);
    UnheardPositions unheard;
    w->installEventFilter(&unheard);
    w->stallTimer()->stop(); // it would restart a download it hears nothing of
    QTRY_VERIFY_WITH_TIMEOUT(readBack(second).pictures > 0, kWait);
    // Kept while the restart has told nothing past it.
    QVERIFY(QFileInfo::exists(first));
    QTRY_COMPARE_WITH_TIMEOUT(progress(), text("Download finished...100%"), kWait);
    w->removeEventFilter(&unheard);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(second.chopped(5)).fileName()});
    QCOMPARE(boxText(w->messageBox()), text("Download success!"));
    const FileFacts f = readBack(second.chopped(5));
    QVERIFY2(qAbs(f.seconds - 120.0) <= 1.0, qPrintable(QString::number(f.seconds)));
}

// Stalled again at the same point after its restart, short of its end: no
// success, "Download failed", and what it wrote keeps its part name.
void TestPlaybackDownloadSim::stuckShortOfItsEndSaysItFailed()
{
    start(R"("downloadStall": {"atPercent": 0, "downloads": 2})", R"(, "downloadSpeed": 40)");
    RecordWnd* w = window();
    watchMessages();
    downloadYesterday(QTime(10, 0), QTime(10, 2), true);
    QTRY_VERIFY_WITH_TIMEOUT(readBack(w->currentFilePath()).pictures > 0, kWait);
    QVERIFY(QMetaObject::invokeMethod(w, "onStartDownloadTimeout")); // restarted from the start
    const QString second = w->currentFilePath();
    QVERIFY(w->downloadDevice());
    QTRY_VERIFY_WITH_TIMEOUT(readBack(second).pictures > 0, kWait);
    // Nothing shown recorded after it: nothing to come from a restart.
    w->timeLine()->clear();
    QVERIFY(QMetaObject::invokeMethod(w, "onStartDownloadTimeout")); // no further: over
    QVERIFY(!w->downloadDevice());
    QCOMPARE(progress(), text("download is over"));
    QCOMPARE(boxText(w->messageBox()), text("Download failed, please download again!"));
    QVERIFY(!m_messages.join('\n').contains(text("Download success!")));
    QVERIFY(QFileInfo::exists(second));
    QVERIFY(!QFileInfo::exists(second.chopped(5)));
}

void TestPlaybackDownloadSim::stallAndRestart(QString* stalled, QString* restarted)
{
    RecordWnd* w = window();
    downloadYesterday(QTime(10, 0), QTime(10, 10), true);
    *stalled = w->currentFilePath();
    QTRY_VERIFY_WITH_TIMEOUT(readBack(*stalled).pictures > 0, kWait);
    // Stuck once the position stays, and a second later on the clock.
    qint64 stuck = -1;
    for (int i = 0; i < 20 && stuck != w->downloadPosition(); ++i) {
        stuck = w->downloadPosition();
        QTest::qWait(1100);
    }
    // A tick that sees it moved since the last one restarts the next.
    for (int tick = 0; tick < 2 && w->currentFilePath() == *stalled; ++tick)
        QVERIFY(QMetaObject::invokeMethod(w, "onStartDownloadTimeout"));
    *restarted = w->currentFilePath();
    QVERIFY(*restarted != *stalled);
    QVERIFY(w->downloadDevice());
}

void TestPlaybackDownloadSim::restartEndedShortKeepsEveryPart_data()
{
    QTest::addColumn<QByteArray>("faults"); // after the stall's
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("message"); // its lines' source texts
    const char* failed = "Download failed, please download again!";
    QTest::newRow("End Download") << QByteArray() << "End"
                                  << QStringList{"The download was restarted: its video is in %1 files."};
    QTest::newRow("-14") << QByteArray(R"(, "downloadResults": [-14], "downloadResultAt": 10)") << "reply"
                         << QStringList{"The maximum number of connections has been reached", failed};
    QTest::newRow("a lost login") << QByteArray() << "lost login" << QStringList{failed};
    QTest::newRow("the disk fills") << QByteArray() << "disk fills" << QStringList{failed};
}

// Stalled at its start, the download is restarted from there: until the
// restart has ended whole, the stalled file may be the only one of some of
// its video. Ended short, every file keeps its part name and what it
// holds, and the end says no success.
void TestPlaybackDownloadSim::restartEndedShortKeepsEveryPart()
{
    QFETCH(QByteArray, faults);
    QFETCH(QString, end);
    QFETCH(QStringList, message);
    if (end == QLatin1String("disk fills"))
        SMALL_DISK_OR_SKIP();
    start(R"("downloadStall": {"atPercent": 0, "downloads": 1})" + faults, R"(, "downloadSpeed": 40)");
    RecordWnd* w = window();
    QString first, second;
    stallAndRestart(&first, &second);
    if (QTest::currentTestFailed())
        return;
    const FileFacts stalled = readBack(first);
    UnheardPositions unheard;
    w->installEventFilter(&unheard);
    // With no position heard the stall check would restart it again.
    w->stallTimer()->stop();
    QTRY_VERIFY_WITH_TIMEOUT(readBack(second).pictures > 0 || !w->downloadDevice(), kWait);
    if (end == QLatin1String("End")) {
        clickButton("btn_End_Download");
    } else if (end == QLatin1String("lost login")) {
        const DeviceRecord* nvr = findRecord(AppSettings::defaultRecorderIp());
        QVERIFY(nvr);
        QCOMPARE(VX_FullRecovery(nvr->loginHandle), 0);
    } else if (end == QLatin1String("disk fills")) {
        QVERIFY(m_disk->fill());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!w->downloadDevice(), kWait);
    w->removeEventFilter(&unheard);
    QStringList shown;
    for (const QString& line : message) {
        const QString said = text(line.toLatin1().constData());
        shown << (said.contains(QLatin1String("%1")) ? said.arg(2) : said); // of two files
    }
    QCOMPARE(boxText(w->messageBox()), shown.join('\n'));
    QCOMPARE(progress(), text("download is over"));
    // Both parts, nothing renamed, nothing removed; the stalled one still
    // holds the video it had at the restart.
    const QString folder = QFileInfo(first).path();
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), fileNames({first, second}));
    QCOMPARE(readBack(first).pictures, stalled.pictures);
    QVERIFY2(stalled.seconds >= 10.0, qPrintable(QString::number(stalled.seconds)));
    QVERIFY2(unplayable(first).isEmpty(), qPrintable(unplayable(first)));
    QVERIFY(readBack(second).pictures > 0);
    if (end == QLatin1String("lost login"))
        QTRY_COMPARE_WITH_TIMEOUT(simRecorderPhase().returns, 1, kWait);
}

void TestPlaybackDownloadSim::endAfterARestart_data()
{
    QTest::addColumn<int>("stallPercent");
    QTest::addColumn<bool>("covered"); // the restart began no later than the stalled file
    // The restart from its start has written past what was told of the
    // stalled file, not surely past all it holds: both stay parts.
    QTest::newRow("the stalled file covered") << 0 << true;
    // A restart from after the stalled file's start holds only its end:
    // both get their final names.
    QTest::newRow("the stalled file not covered") << 30 << false;
}

// End Download of a restarted download: no file is removed, and no success
// is said.
void TestPlaybackDownloadSim::endAfterARestart()
{
    QFETCH(int, stallPercent);
    QFETCH(bool, covered);
    start(R"("downloadStall": {"atPercent": )" + QByteArray::number(stallPercent) + R"(, "downloads": 1})",
          R"(, "downloadSpeed": 40)");
    RecordWnd* w = window();
    QString first, second;
    stallAndRestart(&first, &second);
    if (QTest::currentTestFailed())
        return;
    const qint64 stalledAt = w->downloadPosition();
    QTRY_VERIFY_WITH_TIMEOUT(readBack(second).pictures > 0 && w->downloadPosition() > stalledAt, kWait);
    // Past what was told of the stalled file, it is still there.
    QVERIFY(QFileInfo::exists(first));
    QVERIFY(w->downloadDevice());
    clickButton("btn_End_Download");
    QCOMPARE(progress(), text("download is over"));
    QCOMPARE(boxText(w->messageBox()), text("The download was restarted: its video is in %1 files.").arg(2));
    QStringList kept{first, second};
    if (!covered)
        kept = QStringList{first.chopped(5), second.chopped(5)};
    QCOMPARE(QDir(QFileInfo(first).path()).entryList(QDir::Files, QDir::Name), fileNames(kept));
    for (const QString& file : kept)
        QVERIFY2(unplayable(file).isEmpty(), qPrintable(unplayable(file)));
}

// A capture's result that comes while a download's failure shows goes
// under it: the failure stays on the screen until the box is closed.
void TestPlaybackDownloadSim::captureResultUnderADownloadFailure()
{
    start(R"("downloadResults": [-3], "downloadResultAt": 10)", R"(, "downloadSpeed": 40)");
    RecordWnd* w = window();
    const QString failed = text("Download failed, please download again!");
    downloadYesterday(QTime(10, 0), QTime(10, 5), true);
    QTRY_VERIFY_WITH_TIMEOUT(!w->downloadDevice(), kWait);
    QCOMPARE(boxText(w->messageBox()), failed);
    // Another channel replayed and captured, the box left alone.
    w->calendar()->setSelectedDate(QDate::currentDate().addDays(-1));
    select(channel(0));
    QTRY_VERIFY_WITH_TIMEOUT(channel(0)->replayState == PlayerDevice::Playing, kWait);
    VideoWidget* cell = w->grid()->cellAt(channel(0)->renderIndex.load());
    QVERIFY(cell);
    QTRY_VERIFY_WITH_TIMEOUT(!cell->lastViewport().isEmpty(), kWait);
    setPictureType(0);
    const QString folder = Global::instance()->snapshotFolder() + AppSettings::defaultRecorderIp() + "/CH_01/";
    QDir(folder).removeRecursively();
    clickButton("btn_capture");
    QTRY_COMPARE_WITH_TIMEOUT(QDir(folder).entryList(QDir::Files).size(), 1, kWait);
    const QString picture = folder + QDir(folder).entryList(QDir::Files)[0];
    QTRY_COMPARE_WITH_TIMEOUT(boxText(w->messageBox()), failed + "\n" + text("Save path:%1").arg(picture), kWait);
    // Closed, the box starts anew.
    w->messageBox()->hide();
    clickButton("btn_capture");
    QTRY_COMPARE_WITH_TIMEOUT(QDir(folder).entryList(QDir::Files).size(), 2, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(w->messageBox()->isVisible(), kWait);
    QVERIFY2(!boxText(w->messageBox()).contains(failed) && !boxText(w->messageBox()).contains('\n'),
             qPrintable(boxText(w->messageBox())));
}

// A download that ends well while a capture's result shows says so under
// it, neither hiding the other.
void TestPlaybackDownloadSim::downloadSuccessUnderACaptureResult()
{
    start();
    RecordWnd* w = window();
    QVERIFY(replayingCell());
    setPictureType(0);
    const QString folder = Global::instance()->snapshotFolder() + AppSettings::defaultRecorderIp() + "/CH_02/";
    QDir(folder).removeRecursively();
    w->messageBox()->hide();
    clickButton("btn_capture");
    QTRY_COMPARE_WITH_TIMEOUT(QDir(folder).entryList(QDir::Files).size(), 1, kWait);
    const QString saved = text("Save path:%1").arg(folder + QDir(folder).entryList(QDir::Files)[0]);
    QTRY_COMPARE_WITH_TIMEOUT(boxText(w->messageBox()), saved, kWait);
    downloadYesterday(QTime(10, 0), QTime(10, 1));
    QVERIFY(w->downloadDevice());
    QTRY_COMPARE_WITH_TIMEOUT(progress(), text("Download finished...100%"), kWait);
    QCOMPARE(boxText(w->messageBox()), saved + "\n" + text("Download success!"));
}

void TestPlaybackDownloadSim::setPictureType(int type)
{
    SYSCNF_LOCAL_CONFIG_INFO info = *Global::instance()->settings();
    info.pictureType = type;
    QVERIFY(Global::instance()->setSettings(&info));
}

void TestPlaybackDownloadSim::captureWritesThePictureShown_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("jpg") << 0 << "jpg";
    QTest::newRow("bmp") << 1 << "bmp";
    QTest::newRow("raw") << 2 << "yuv";
}

void TestPlaybackDownloadSim::captureWritesThePictureShown()
{
    QFETCH(int, type);
    QFETCH(QString, suffix);
    start();
    RecordWnd* w = window();
    QVERIFY(replayingCell());
    setPictureType(type);
    const QString folder = Global::instance()->snapshotFolder() + AppSettings::defaultRecorderIp() + "/CH_02/";
    QDir(folder).removeRecursively();
    w->messageBox()->hide();
    // Two captures in one second: two files, the first one kept.
    clickButton("btn_capture");
    QTRY_COMPARE_WITH_TIMEOUT(QDir(folder).entryList(QDir::Files).size(), 1, kWait);
    clickButton("btn_capture");
    QTRY_COMPARE_WITH_TIMEOUT(QDir(folder).entryList(QDir::Files).size(), 2, kWait);
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    QVERIFY2(QRegularExpression("^\\d{14}(_1)?\\." + suffix + "$").match(files[0]).hasMatch(), qPrintable(files[0]));
    const QString path = folder + files[0];
    // Each result on a line of its own, in the order they came.
    QTRY_COMPARE_WITH_TIMEOUT(boxText(w->messageBox()), text("Save path:%1").arg(folder + files[0]) + "\n"
                                                            + text("Save path:%1").arg(folder + files[1]),
                              kWait);

    int x, y, wd, hh, cy, cu, cv, r, g, b;
    vxsim_patch_rect(1, &x, &y, &wd, &hh);
    vxsim_patch_yuv(2, 1, &cy, &cu, &cv);
    vxsim_patch_rgb(2, 1, &r, &g, &b);
    const int px = x + wd / 2, py = y + hh / 2;
    if (type == 2) {
        QFile raw(path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        QCOMPARE(bytes.size(), 16 + VXSIM_SUB_WIDTH * VXSIM_SUB_HEIGHT * 3 / 2);
        QVERIFY(qAbs(uchar(bytes[16 + py * VXSIM_SUB_WIDTH + px]) - cy) <= 4);
        return;
    }
    QImage image(path);
    if (type == 0) {
        // A folder called "yuv" does not make a picture a raw frame.
        SYSCNF_LOCAL_CONFIG_INFO info = *Global::instance()->settings();
        const QByteArray shots = QFile::encodeName(m_f->dir.filePath("yuv/"));
        std::memset(info.screenshotPath, 0, sizeof(info.screenshotPath));
        std::memcpy(info.screenshotPath, shots.constData(), size_t(shots.size()));
        QVERIFY(Global::instance()->setSettings(&info));
        const QString yuvFolder = m_f->dir.filePath("yuv/") + AppSettings::defaultRecorderIp() + "/CH_02/";
        clickButton("btn_capture");
        QTRY_COMPARE_WITH_TIMEOUT(QDir(yuvFolder).entryList(QDir::Files).size(), 1, kWait);
        image = QImage(yuvFolder + QDir(yuvFolder).entryList(QDir::Files)[0], "JPG");
    }
    QCOMPARE(image.size(), QSize(VXSIM_SUB_WIDTH, VXSIM_SUB_HEIGHT));
    const QColor c = image.pixelColor(px, py);
    QVERIFY2(qAbs(c.red() - r) <= 12 && qAbs(c.green() - g) <= 12 && qAbs(c.blue() - b) <= 12,
             qPrintable(QString("%1 %2 %3 / %4 %5 %6").arg(c.red()).arg(c.green()).arg(c.blue()).arg(r).arg(g).arg(b)));
}

void TestPlaybackDownloadSim::pausedCellCapturesOnceItDraws()
{
    start();
    VideoWidget* cell = replayingCell();
    QVERIFY(cell);
    setPictureType(2);
    const QString folder = Global::instance()->snapshotFolder() + AppSettings::defaultRecorderIp() + "/CH_02/";
    QDir(folder).removeRecursively();
    cell->setPaused(true);
    clickButton("btn_capture");
    QVERIFY(cell->isCaptureArmed());
    QTest::qWait(500);
    QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
    cell->setPaused(false);
    QTRY_COMPARE_WITH_TIMEOUT(QDir(folder).entryList(QDir::Files).size(), 1, kWait);
    QVERIFY(!cell->isCaptureArmed());
}

void TestPlaybackDownloadSim::captureThatCannotBeWritten_data()
{
    addRefusingDiskRows();
}

void TestPlaybackDownloadSim::captureThatCannotBeWritten()
{
    QFETCH(bool, readOnly);
    SMALL_DISK_OR_SKIP();
    start();
    RecordWnd* w = window();
    QVERIFY(replayingCell());
    setPictureType(0);
    const QString folder = Global::instance()->snapshotFolder() + AppSettings::defaultRecorderIp() + "/CH_02/";
    QVERIFY(folder.startsWith(m_disk->path()));
    clickButton("btn_capture");
    QTRY_COMPARE_WITH_TIMEOUT(QDir(folder).entryList(QDir::Files).size(), 1, kWait);
    const QStringList before = QDir(folder).entryList(QDir::Files);
    QVERIFY(readOnly ? m_disk->makeReadOnly() : m_disk->fill());
    w->messageBox()->hide();
    clickButton("btn_capture");
    QTRY_COMPARE_WITH_TIMEOUT(boxText(w->messageBox()), text("Failed to create file directory"), kWait);
    QCOMPARE(QDir(folder).entryList(QDir::Files), before);
}

void TestPlaybackDownloadSim::captureBesideTakenNames_data()
{
    QTest::addColumn<bool>("link"); // a dangling link holds each name, else a file
    QTest::newRow("files") << false;
    QTest::newRow("dangling links") << true;
}

// The names of the next seconds taken: the capture takes its name's _1,
// and what holds the name stays as it was.
void TestPlaybackDownloadSim::captureBesideTakenNames()
{
    QFETCH(bool, link);
    start();
    RecordWnd* w = window();
    QVERIFY(replayingCell());
    setPictureType(0);
    const QString folder = Global::instance()->snapshotFolder() + AppSettings::defaultRecorderIp() + "/CH_02/";
    QVERIFY(QDir().mkpath(folder));
    const QString nowhere = folder + "nowhere";
    QStringList taken;
    const QDateTime now = QDateTime::currentDateTime();
    for (int second = 0; second <= 10; ++second) {
        const QString name = folder + now.addSecs(second).toString("yyyyMMddHHmmss");
        if (link) {
            QVERIFY(QFile::link(nowhere, name + ".jpg"));
        } else {
            QFile f(name + ".jpg");
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::NewOnly));
            f.write("another picture");
        }
        taken << name;
    }
    w->messageBox()->hide();
    clickButton("btn_capture");
    QTRY_VERIFY_WITH_TIMEOUT(!boxText(w->messageBox()).isEmpty(), kWait);
    const QString shown = boxText(w->messageBox());
    QString file;
    for (const QString& name : taken)
        if (shown == text("Save path:%1").arg(name + "_1.jpg"))
            file = name + "_1.jpg";
    QVERIFY2(!file.isEmpty(), qPrintable(shown));
    QCOMPARE(QImage(file, "JPG").size(), QSize(VXSIM_SUB_WIDTH, VXSIM_SUB_HEIGHT));
    for (const QString& name : taken) {
        const QFileInfo held(name + ".jpg");
        if (link) {
            QVERIFY(held.isSymLink() && !held.exists());
            QCOMPARE(held.symLinkTarget(), nowhere);
            continue;
        }
        QFile f(held.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("another picture"));
    }
}

void TestPlaybackDownloadSim::fullScreenHandsTheReplaysOverAndBack()
{
    start();
    RecordWnd* w = window();
    VideoWidget* first = replayingCell();
    QVERIFY(first);
    select(channel(0));
    VideoWidget* second = w->grid()->cellAt(1);
    QTRY_VERIFY_WITH_TIMEOUT(channel(0)->replayState == PlayerDevice::Playing && !second->lastViewport().isEmpty(), kWait);
    channel(1)->speed = 4;

    for (int way = 0; way < 2; ++way) { // left by a double click, then by Escape
        clickButton("btn_full_screen");
        QPointer<VideoWnd> full = w->fullScreenGrid();
        QVERIFY(full && w->isFullScreenMode());
        QVERIFY(full->isFullScreen());
        for (int i = 0; i < 2; ++i) {
            QVERIFY(w->grid()->cellAt(i)->isHandedOver());
            QVERIFY(w->grid()->cellAt(i)->isPaused());
            QVERIFY(full->cellAt(i)->isActive());
            QVERIFY(!full->cellAt(i)->isHidden());
        }
        QVERIFY(full->cellAt(2)->isStopped());
        QCOMPARE(channel(1)->renderer(), static_cast<PlaybackRenderer*>(full->cellAt(0)));
        QCOMPARE(channel(0)->renderer(), static_cast<PlaybackRenderer*>(full->cellAt(1)));
        QCOMPARE(full->cellAt(0)->overlayText(), QStringLiteral("4X"));
        QCOMPARE(full->cellAt(1)->overlayText(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!full->cellAt(0)->lastViewport().isEmpty() && !full->cellAt(1)->lastViewport().isEmpty(),
                                 kWait);
        if (way == 0)
            QTest::mouseDClick(full->cellAt(1), Qt::LeftButton);
        else
            QTest::keyClick(full, Qt::Key_Escape);
        QVERIFY(!w->fullScreenGrid() && !w->isFullScreenMode());
        QTRY_VERIFY_WITH_TIMEOUT(!full, kWait); // deleted once its handler returned
        for (int i = 0; i < 2; ++i) {
            QVERIFY(!w->grid()->cellAt(i)->isHandedOver());
            QVERIFY(w->grid()->cellAt(i)->isActive());
        }
        QCOMPARE(channel(1)->renderer(), static_cast<PlaybackRenderer*>(first));
        QCOMPARE(channel(0)->renderer(), static_cast<PlaybackRenderer*>(second));
        QCOMPARE(channel(1)->replayState.load(), int(PlayerDevice::Playing));
        QCOMPARE(channel(0)->replayState.load(), int(PlayerDevice::Playing));
        // The normal cells draw again.
        QTRY_VERIFY_WITH_TIMEOUT(first->lastViewport().isValid(), kWait);
    }
    // Leaving twice does nothing.
    w->setFullScreen(false);
    QVERIFY(!w->fullScreenGrid());
}

void TestPlaybackDownloadSim::fullScreenOfOneShownCell()
{
    start();
    RecordWnd* w = window();
    VideoWidget* first = replayingCell();
    QVERIFY(first);
    // A double click shows the selected cell alone, and full screen then too.
    QTest::mouseDClick(first, Qt::LeftButton);
    QVERIFY(w->grid()->cellAt(1)->isHidden() && !first->isHidden());
    clickButton("btn_full_screen");
    VideoWnd* full = w->fullScreenGrid();
    QVERIFY(full);
    QVERIFY(!full->cellAt(0)->isHidden());
    for (int i = 1; i < RecordWnd::kCellCount; ++i)
        QVERIFY(full->cellAt(i)->isHidden());
    w->setFullScreen(false);
    QTest::mouseDClick(first, Qt::LeftButton);
    QVERIFY(!w->grid()->cellAt(1)->isHidden());
}

void TestPlaybackDownloadSim::cellMenuOffersItsEntries()
{
    start();
    RecordWnd* w = window();
    VideoWidget* cell = replayingCell();
    QVERIFY(cell);
    QStringList entries;
    QString choose;
    auto openMenu = [&](VideoWidget* on) {
        entries.clear();
        QTimer::singleShot(200, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions())
                    entries << a->text();
                for (QAction* a : menu->actions())
                    if (a->text() == choose)
                        a->trigger();
                menu->close();
            }
        });
        emit on->customContextMenuRequested(QPoint(10, 10));
        QTest::qWait(300);
    };
    choose = text("Full screen display");
    openMenu(cell);
    QCOMPARE(entries, (QStringList{text("Full screen display"), text("Capture")}));
    QCOMPARE(cell->displayMode(), int(OpenglRender2::Stretch));
    choose = text("Standard display");
    openMenu(cell);
    QCOMPARE(entries, (QStringList{text("Standard display"), text("Capture")}));
    QCOMPARE(cell->displayMode(), int(OpenglRender2::AspectZoom));
    // Capture from the menu writes the cell's picture.
    setPictureType(2);
    const QString folder = Global::instance()->snapshotFolder() + AppSettings::defaultRecorderIp() + "/CH_02/";
    QDir(folder).removeRecursively();
    choose = text("Capture");
    openMenu(cell);
    QTRY_COMPARE_WITH_TIMEOUT(QDir(folder).entryList(QDir::Files).size(), 1, kWait);
    // No menu on a cell without a replay, nor in full screen.
    choose.clear();
    openMenu(w->grid()->cellAt(2));
    QVERIFY(entries.isEmpty());
    clickButton("btn_full_screen");
    openMenu(cell);
    QVERIFY(entries.isEmpty());
    w->setFullScreen(false);
}

void TestPlaybackDownloadSim::muteAndVolume()
{
    start();
    RecordWnd* w = window();
    auto* volume = w->findChild<QPushButton*>(QStringLiteral("btn_volume"));
    auto* slider = w->findChild<QSlider*>(QStringLiteral("sld_volume"));
    QVERIFY(volume && slider);
    AudioPlayer* audio = AudioPlayer::instance();
    audio->setVolumeEnable(true);
    QVERIFY(!volume->isChecked());
    slider->setValue(30);
    QCOMPARE(audio->volume(), 0.3);
    volume->setEnabled(true);
    volume->click();
    QVERIFY(volume->isChecked());
    QVERIFY(!audio->isVolumeEnabled());
    volume->click();
    QVERIFY(audio->isVolumeEnabled());
    QCOMPARE(audio->volume(), 0.3);
    // A mute set elsewhere checks the button.
    audio->setVolumeEnable(false);
    QVERIFY(volume->isChecked());
    audio->setVolumeEnable(true);
    QVERIFY(!volume->isChecked());
}

void TestPlaybackDownloadSim::savedLocalSettingsReachCaptureAndDownload()
{
    start();
    // The user opens the local settings page, browses to three new folders,
    // picks BMP and saves.
    m_f->control->onTabClicked(Coravel::kTabConfig);
    QVERIFY(m_f->control->localSettingsTab());
    QLocalConfig* page = m_f->control->localSettingsTab()->page();
    QVERIFY(page->isVisible());
    const QString manual = m_f->dir.filePath("saved/manual");
    const QString shots = m_f->dir.filePath("saved/shots");
    const QString backup = m_f->dir.filePath("saved/backup");
    QVERIFY(browseLocalFolders(page, manual, shots, backup));
    auto* bmp = page->findChild<QRadioButton*>(QStringLiteral("m_radioBtnBMP"));
    QVERIFY(bmp);
    QTest::mouseClick(bmp, Qt::LeftButton);
    QVERIFY(bmp->isChecked());
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("m_btnSave")), Qt::LeftButton);
    QCOMPARE(page->messageBox()->findChild<QLabel*>(QStringLiteral("m_labelText"))->text(),
             QCoreApplication::translate("QLocalConfig", "Save successfully"));
    page->messageBox()->hide();

    // Back in playback: the next capture is a BMP in the new snapshot folder.
    m_f->control->onTabClicked(Coravel::kTabPlayback);
    RecordWnd* w = window();
    QVERIFY(replayingCell());
    const QString shotFolder = shots + "/" + AppSettings::defaultRecorderIp() + "/CH_02/";
    clickButton("btn_capture");
    QTRY_COMPARE_WITH_TIMEOUT(QDir(shotFolder).entryList(QDir::Files).size(), 1, kWait);
    const QString picture = QDir(shotFolder).entryList(QDir::Files)[0];
    QVERIFY2(QRegularExpression("^\\d{14}\\.bmp$").match(picture).hasMatch(), qPrintable(picture));
    QTRY_COMPARE_WITH_TIMEOUT(boxText(w->messageBox()), text("Save path:%1").arg(shotFolder + picture), kWait);
    const QImage image(shotFolder + picture, "BMP");
    QCOMPARE(image.size(), QSize(VXSIM_SUB_WIDTH, VXSIM_SUB_HEIGHT));
    w->messageBox()->hide();

    // The next download's MP4 goes below the new backup folder, not the manual one.
    downloadYesterday(QTime(10, 0), QTime(10, 1));
    QVERIFY(w->downloadDevice());
    const QString recordFolder = backup + "/" + AppSettings::defaultRecorderIp() + "/CH_02/";
    QTRY_COMPARE_WITH_TIMEOUT(progress(), text("Download finished...100%"), kWait);
    const QString path = w->currentFilePath();
    QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(recordFolder) + "\\d{14}\\.mp4$").match(path).hasMatch(),
             qPrintable(path));
    const FileFacts f = readBack(path);
    QVERIFY(f.opened);
    QCOMPARE(f.video, AV_CODEC_ID_H264);
    QVERIFY(QDir(manual).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// An instance of the program in a child process of the test: its window
// downloads yesterday's 10:00 to 10:01 of channel 2 into the record folder
// it is given when the parent says "go", and it tells how the download
// ended (its file; "well" when it says so, else its texts).
class DownloadInstance : public QObject {
    Q_OBJECT
public:
    explicit DownloadInstance(QString recordFolder) : m_recordFolder(std::move(recordFolder)) {}

private slots:
    void downloadOnGo();

private:
    static void say(const char* what, QString value)
    {
        const QByteArray line = kInstanceSays + what + ' ' + value.replace('\n', '|').toUtf8() + '\n';
        std::fputs(line.constData(), stdout);
        std::fflush(stdout);
    }

    QString m_recordFolder;
};

void DownloadInstance::downloadOnGo()
{
    PlaybackWindowFixture f;
    DeviceRequests::setPauseHook([](int) {});
    RecordWnd::setQuestionHook([](const QString&, const QString&) { return true; });
    f.start(downloadProfile());
    if (QTest::currentTestFailed())
        return;
    RecordWnd* w = f.window();
    SYSCNF_LOCAL_CONFIG_INFO info = *Global::instance()->settings();
    const QByteArray folder = QFile::encodeName(m_recordFolder);
    QVERIFY(size_t(folder.size()) < sizeof(info.recordBackupPath));
    std::memset(info.recordBackupPath, 0, sizeof(info.recordBackupPath));
    std::memcpy(info.recordBackupPath, folder.constData(), size_t(folder.size()));
    QVERIFY(Global::instance()->setSettings(&info));
    selectInTree(w, channel(1));
    QTRY_VERIFY_WITH_TIMEOUT(channel(1)->replayState == PlayerDevice::Playing, kWait);
    w->messageBox()->hide();
    const QDate day = QDate::currentDate().addDays(-1);
    w->startTimeEdit()->setDateTime(QDateTime(day, QTime(10, 0)));
    w->endTimeEdit()->setDateTime(QDateTime(day, QTime(10, 1)));
    say("ready", QString());
    char go[8];
    QVERIFY(std::fgets(go, sizeof(go), stdin));
    w->findChild<QPushButton*>(QStringLiteral("btn_Start_Download"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w->downloadDevice(), kWait);
    say("file", w->currentFilePath());
    const QString said = w->progressLabel()->text() + '|' + boxText(w->messageBox());
    say("ended", said == text("Download finished...100%") + '|' + text("Download success!") ? QStringLiteral("well")
                                                                                              : said);
    DeviceRequests::setPauseHook({});
    RecordWnd::setQuestionHook({});
}

int main(int argc, char* argv[])
{
    setProgramAttributes();
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], kInstanceSwitch) == 0) {
        DownloadInstance instance(QFile::decodeName(argv[2]));
        return QTest::qExec(&instance, QStringList{QString::fromLocal8Bit(argv[0])});
    }
    TestPlaybackDownloadSim test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_playbackdownloadsim.moc"
