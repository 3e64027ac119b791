// The files the simulated recorder writes, through the VX_* calls alone:
// names that never take an existing file, in this process or in others,
// fragmented MP4 that a killed process leaves readable to ffprobe, the
// write failures that end a recording (status 60) or a download (reply 3013
// with -1), and a disk slower than the stream (the profile's fault), which
// neither the stream nor the caller waits for. The full and read-only disks
// are small tmpfs mounts (the tests run as root).
#include "tests/support/FfprobeCheck.h"
#include "tests/support/Mp4ReadBack.h"
#include "tests/support/SimRecorderSession.h"
#include "tests/support/TmpfsMount.h"
#include "tests/support/Yesterday.h"
#include "vexanet.h"
#include "vexanet_sim.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

namespace {

const char* kKilledWriter = "--killed-writer";
const char* kDownloadOnGo = "--download-on-go";

QByteArray profileWith(int downloadSpeed, const QByteArray& more = QByteArray())
{
    return "{" + QByteArray(kFastDelays) + R"(, "recordings": {"downloadSpeed": )" + QByteArray::number(downloadSpeed)
        + R"(, "segments": [{"start": "00:00:00", "end": "24:00:00"}]})" + more + "}";
}

// The profile of init() with the disk slowed to that many bytes a second.
QByteArray slowDiskProfile(int bytesPerSecond, int downloadSpeed = 60)
{
    return profileWith(downloadSpeed, R"(, "faults": {"writeBytesPerSecond": )" + QByteArray::number(bytesPerSecond)
                                          + "}");
}

// Empty when the file's pictures are every picture of 40 ms from its first
// on, none left out; else what is wrong.
QString gapsIn(const QString& path)
{
    const std::vector<int64_t> times = videoTimesMs(path);
    for (size_t i = 0; i < times.size(); ++i)
        if (times[i] != times.front() + int64_t(i) * (1000 / VXSIM_FPS))
            return QStringLiteral("picture %1 of %2 at %3 ms").arg(i).arg(times.size()).arg(times[i]);
    return QString();
}

int msOf(const char* hhmmss)
{
    const QTime t = QTime::fromString(QString::fromLatin1(hhmmss), QStringLiteral("HHmmss"));
    return t.msecsSinceStartOfDay();
}

std::atomic<int> s_frames{0}; // video frames of the stream a test records

int onLiveData(int, int type, const unsigned char*, int, RealFrameInfo*)
{
    if (type == VX_DATA_VIDEO)
        s_frames++;
    return 0;
}

bool waitFrames(int n)
{
    QElapsedTimer t;
    t.start();
    while (s_frames.load() < n && t.elapsed() < 10000)
        QTest::qWait(5);
    return s_frames.load() >= n;
}

// A file as it stands: what a writer must leave alone.
struct Kept {
    QByteArray content;
    QDateTime modified;
};

Kept keptOf(const QString& path)
{
    QFile f(path);
    Kept k;
    if (f.open(QIODevice::ReadOnly))
        k.content = f.readAll();
    k.modified = QFileInfo(path).lastModified();
    return k;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

void sayLine(const QByteArray& line)
{
    static std::mutex printing; // one line at a time from the library's threads
    std::lock_guard<std::mutex> lock(printing);
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::atomic<int> s_loggedIn{0};

// A child's library started and the admin logged in, as far as the channel
// states (its status callback sets s_loggedIn); the handle, else 0.
int childLogin()
{
    if (VX_Init() != 0)
        return 0;
    const int h = VX_Login(kAddress, kPort, "admin", kPassword, 0);
    while (h > 0 && s_loggedIn.load() != h)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return h;
}

// The child that is killed: logs in, records channel 1 into the folder and
// downloads an hour of yesterday into the path, prints when both run and
// each download position, and waits to be killed.
int runKilledWriter(const char* folder, const char* downloadPath)
{
    VX_SetStatusCallback(
        [](int handle, int status, const void* data, void*) -> int {
            if (status == VX_STATUS_CHANNEL_STATES)
                s_loggedIn = handle;
            if (status == VX_STATUS_DOWNLOAD_POS && data)
                sayLine("position " + QByteArray(static_cast<const char*>(data)));
            return 0;
        },
        nullptr);
    const int h = childLogin();
    if (h <= 0)
        return 2;
    RealPlayRequest req{554, 1, VX_SELECTOR(1, 0), nullptr};
    const int live = VX_RealPlayEx(h, "vxp://x", "admin", kPassword, onLiveData, &req);
    while (s_frames.load() < 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    VX_ForceKeyFrame(h, 1, 0, 0);
    if (VX_StartSaveRealData(live, folder, 1800, 6000) != 0)
        return 3;
    sayLine("recording");
    if (VX_DownloadByTime(h, 1, yesterdayAt("100000"), yesterdayAt("110000"), downloadPath) != 0)
        return 4;
    sayLine("downloading");
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

std::atomic<bool> s_downloadEnded{false};

// A child, as another program on the machine: logs in, says "ready", and
// on a line from the parent downloads ten seconds of yesterday into the
// path; it prints the call's result ("call N") and, for an accepted call,
// how the download ended ("finished" or "reply N").
int runDownloadOnGo(const char* path)
{
    VX_SetStatusCallback(
        [](int handle, int status, const void*, void*) -> int {
            if (status == VX_STATUS_CHANNEL_STATES)
                s_loggedIn = handle;
            if (status == VX_STATUS_DOWNLOAD_END) {
                sayLine("finished");
                s_downloadEnded = true;
            }
            return 0;
        },
        nullptr);
    VX_SetAuxResponseCallback(
        [](int, int type, const char*, void*) -> int {
            if (VX_REPLY_CODE(type) == 3013) {
                sayLine("reply " + QByteArray::number(VX_REPLY_RESULT(type)));
                s_downloadEnded = true;
            }
            return 0;
        },
        nullptr);
    const int h = childLogin();
    if (h <= 0)
        return 2;
    sayLine("ready");
    char go[8];
    if (!std::fgets(go, sizeof(go), stdin))
        return 3;
    const int result = VX_DownloadByTime(h, 1, yesterdayAt("100000"), yesterdayAt("100010"), path);
    sayLine("call " + QByteArray::number(result));
    while (result == 0 && !s_downloadEnded.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    VX_Cleanup();
    return 0;
}

// A status callback that also acts on the library's thread when a download
// reports the position s_actAtMs: the test breaks the file there, while the
// download waits.
std::atomic<int> s_actAtMs{-1};
std::function<void()> s_act; // set before the download's call

std::atomic<int> s_actedAtMs{-1}; // the position told when it acted

int onStatusActing(int handle, int status, const void* data, void* user)
{
    if (status == VX_STATUS_DOWNLOAD_POS && data && s_act) {
        const QRegularExpression stamp(QStringLiteral("Timestamp=\"(\\d+)\""));
        const int ms = stamp.match(QString::fromLatin1(static_cast<const char*>(data))).captured(1).toInt();
        if (ms >= s_actAtMs.load()) {
            s_actedAtMs = ms;
            s_act();
            s_act = nullptr;
        }
    }
    return Events::onStatus(handle, status, data, user);
}

} // namespace

class TestVexanetFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void recordingsTakeAFreeName();
    void closedFilesReportTheirLength();
    void garbledFramesLeaveAReadableFile();
    void killedWriterLeavesReadableFiles();
    void recordingStartFails_data();
    void recordingStartFails();
    void recordingEndsWhenItsFileFails_data();
    void recordingEndsWhenItsFileFails();
    void recordingStoppedBeforeItsFirstPicture_data();
    void recordingStoppedBeforeItsFirstPicture();
    void downloadNeverTakesAnExistingFile();
    void oneNameInSeveralPrograms();
    void downloadEndsWhenItsFileFails_data();
    void downloadEndsWhenItsFileFails();
    void slowDiskEndsTheRecordingWhenItsQueueIsFull_data();
    void slowDiskEndsTheRecordingWhenItsQueueIsFull();
    void slowDiskRecordingStoppedHoldsEveryPicture();
    void downloadFollowsASlowDisk();
    void noCallWaitsForAHeldDisk_data();
    void noCallWaitsForAHeldDisk();
    void stoppedRecordingOnADiskThatFills();
    void recordingsShareOneSlowDisk();
    void quitNamesEachFileAsItIs_data();
    void quitNamesEachFileAsItIs();

private:
    int startLive(int login, int channel);
    void recordChannel1(int login, const QString& folder, int pictures, int* sent, QString* file);
    bool waitReply3013(int login, size_t from, int* result);
    bool sawStatus(int login, int status, size_t from);

    Events m_events;
    SimRecorderSession m_session{m_events};
};

void TestVexanetFiles::init()
{
    Events::current = &m_events;
    s_frames = 0;
    QVERIFY(m_session.useProfile(profileWith(60)));
}

void TestVexanetFiles::cleanup()
{
    m_session.end();
    s_act = nullptr; // also after a test that failed while it acted
    m_events.clear();
}

// The sub stream of a channel, once its header and first pictures came: the
// recording's format is known.
int TestVexanetFiles::startLive(int login, int channel)
{
    RealPlayRequest req{554, 1, VX_SELECTOR(1, channel - 1), nullptr};
    const int live = VX_RealPlayEx(login, "vxp://x", "admin", kPassword, onLiveData, &req);
    if (live <= 0 || !waitFrames(s_frames.load() + 2))
        return 0;
    return live;
}

// Records channel 1 into folder from a key frame on for that many pictures:
// the pictures sent meanwhile and the one file made.
void TestVexanetFiles::recordChannel1(int login, const QString& folder, int pictures, int* sent, QString* file)
{
    const int live = startLive(login, 1);
    QVERIFY(live > 0);
    QCOMPARE(VX_StartSaveRealData(live, folder.toLocal8Bit(), 1800, 6000), 0);
    VX_ForceKeyFrame(login, 1, 0, 0);
    const int from = s_frames.load();
    QVERIFY(waitFrames(from + pictures));
    // The pictures sent once the stop is asked are not the recording's.
    const int atStop = s_frames.load();
    const size_t mark = m_events.mark();
    QCOMPARE(VX_StopSaveRealData(live), 0);
    *sent = atStop - from;
    int result = -7;
    QVERIFY(m_events.waitSaveEnded(live, &result, mark, 30000));
    QCOMPARE(result, 0);
    const QStringList files = filesIn(folder);
    QCOMPARE(files.size(), 1);
    *file = QDir(folder).filePath(files.first());
}

bool TestVexanetFiles::waitReply3013(int login, size_t from, int* result)
{
    Event e;
    if (!m_events.waitFor([&](const Event& x) { return x.reply && x.handle == login && VX_REPLY_CODE(x.code) == 3013; },
                          &e, from, 20000))
        return false;
    *result = VX_REPLY_RESULT(e.code);
    return true;
}

bool TestVexanetFiles::sawStatus(int login, int status, size_t from)
{
    const std::vector<Event> all = m_events.all();
    for (size_t i = from; i < all.size(); ++i)
        if (!all[i].reply && all[i].handle == login && all[i].code == status)
            return true;
    return false;
}

void TestVexanetFiles::recordingsTakeAFreeName()
{
    const int h = m_session.loginOk();
    const int first = startLive(h, 1);
    const int second = startLive(h, 2);
    QVERIFY(first > 0 && second > 0);
    // Every name of the coming seconds is taken, with its first suffix too.
    QTemporaryDir dir;
    QMap<QString, Kept> taken;
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s < 4; ++s) {
        const QString stamp = now.addSecs(s).toString(QStringLiteral("yyyyMMddHHmmss"));
        for (const QString& name : {stamp + ".mp4", stamp + "_1.mp4"}) {
            QVERIFY(writeFile(dir.filePath(name), "someone else's " + name.toLatin1()));
            taken[name] = keptOf(dir.filePath(name));
        }
    }
    // Two recordings begun in the same second get two files.
    const QByteArray folder = dir.path().toLocal8Bit();
    QCOMPARE(VX_StartSaveRealData(first, folder, 1800, 6000), 0);
    QCOMPARE(VX_StartSaveRealData(second, folder, 1800, 6000), 0);
    VX_ForceKeyFrame(h, 1, 0, 0);
    VX_ForceKeyFrame(h, 1, 1, 0);
    QVERIFY(waitFrames(s_frames.load() + 20));
    QCOMPARE(VX_StopSaveRealData(first), 0);
    QCOMPARE(VX_StopSaveRealData(second), 0);

    QStringList made = filesIn(dir.path());
    for (const QString& name : taken.keys())
        made.removeOne(name);
    QCOMPARE(made.size(), 2);
    for (const QString& name : made) {
        QVERIFY2(QRegularExpression("^\\d{14}_\\d+\\.mp4$").match(name).hasMatch(), qPrintable(name));
        QVERIFY2(ffprobe(dir.filePath(name)).packets > 0, qPrintable(name));
    }
    for (auto it = taken.cbegin(); it != taken.cend(); ++it) {
        const Kept now = keptOf(dir.filePath(it.key()));
        QCOMPARE(now.content, it.value().content);
        QCOMPARE(now.modified, it.value().modified);
    }
}

void TestVexanetFiles::closedFilesReportTheirLength()
{
    const int h = m_session.loginOk();
    QTemporaryDir dir;
    int sent = 0;
    QString file;
    recordChannel1(h, dir.path(), 3 * VXSIM_FPS, &sent, &file); // with sound
    if (QTest::currentTestFailed())
        return;
    const FfprobeFacts recording = ffprobe(file);
    qInfo("recording of %d pictures sent: %s", sent, qPrintable(describe(recording)));
    QVERIFY(recording.read);
    QVERIFY(qAbs(recording.packets - sent) <= 3);
    QVERIFY(qAbs(recording.streamSeconds - recording.packets / double(VXSIM_FPS)) < 0.1);
    QVERIFY(qAbs(recording.formatSeconds - recording.streamSeconds) < 0.3);

    // Twenty seconds of yesterday.
    const QString path = dir.filePath("download.mp4.part");
    const size_t mark = m_events.mark();
    QCOMPARE(VX_DownloadByTime(h, 1, yesterdayAt("100000"), yesterdayAt("100020"), path.toLocal8Bit()), 0);
    QVERIFY(m_events.waitFor([&](const Event& e) { return !e.reply && e.code == VX_STATUS_DOWNLOAD_END; }, nullptr,
                             mark, 10000));
    const FfprobeFacts download = ffprobe(path);
    qInfo("download of 20 s: %s", qPrintable(describe(download)));
    QVERIFY(qAbs(download.streamSeconds - 20.0) < 0.5);
    QVERIFY(qAbs(download.formatSeconds - 20.0) < 0.5);
}

// Every fifth picture garbled on its way, its start code too: the file
// still reads, with each picture sent.
void TestVexanetFiles::garbledFramesLeaveAReadableFile()
{
    m_session.end();
    QVERIFY(m_session.useProfile(profileWith(60, R"(, "faults": {"garbageFrames": 5})")));
    const int h = m_session.loginOk();
    QTemporaryDir dir;
    int sent = 0;
    QString file;
    recordChannel1(h, dir.path(), 2 * VXSIM_FPS, &sent, &file);
    if (QTest::currentTestFailed())
        return;
    const FfprobeFacts recording = ffprobe(file);
    qInfo("recording of %d pictures sent, every fifth garbled: %s", sent, qPrintable(describe(recording)));
    QVERIFY(recording.read);
    QVERIFY(qAbs(recording.packets - sent) <= 3);
}

void TestVexanetFiles::killedWriterLeavesReadableFiles()
{
    QVERIFY(m_session.useProfile(profileWith(4)));
    QTemporaryDir dir;
    const QString folder = dir.filePath("rec");
    QVERIFY(QDir().mkpath(folder));
    const QString download = dir.filePath("download.mp4.part");
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {kKilledWriter, folder, download});
    QVERIFY(child.waitForStarted());

    QElapsedTimer clock;
    clock.start();
    qint64 recordingSince = -1;
    bool downloading = false;
    int lastPosition = -1;
    QByteArray pending;
    auto readLines = [&] {
        pending += child.readAllStandardOutput();
        for (int nl; (nl = pending.indexOf('\n')) >= 0; pending.remove(0, nl + 1)) {
            const QByteArray line = pending.left(nl);
            if (line == "recording")
                recordingSince = clock.elapsed();
            else if (line == "downloading")
                downloading = true;
            const QRegularExpressionMatch m = QRegularExpression("Timestamp=\"(\\d+)\"").match(QString(line));
            if (m.hasMatch())
                lastPosition = m.captured(1).toInt();
        }
    };
    while ((recordingSince < 0 || !downloading) && child.state() == QProcess::Running && clock.elapsed() < 30000) {
        child.waitForReadyRead(100);
        readLines();
    }
    QVERIFY2(recordingSince >= 0 && downloading, "the child never got under way");
    // A few seconds of both, then the kill.
    while (clock.elapsed() - recordingSince < 4000) {
        child.waitForReadyRead(50);
        readLines();
    }
    child.kill();
    const double recorded = (clock.elapsed() - recordingSince) / 1000.0;
    QVERIFY(child.waitForFinished());
    readLines();
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    const QStringList files = filesIn(folder);
    QCOMPARE(files.size(), 1);
    const FfprobeFacts recording = ffprobe(QDir(folder).filePath(files.first()));
    qInfo("killed after %.2f s of recording: %s", recorded, qPrintable(describe(recording)));
    // What is lost is the fragment under way: up to a key interval and the
    // sound the muxer holds back to interleave.
    QVERIFY2(recording.read && recording.streamSeconds > recorded - 3.0 && recording.streamSeconds <= recorded + 0.5,
             qPrintable(describe(recording)));
    QVERIFY(recording.formatSeconds > recorded - 3.0);

    QVERIFY(lastPosition >= msOf("100000"));
    const double reported = (lastPosition - msOf("100000")) / 1000.0;
    const FfprobeFacts partial = ffprobe(download);
    qInfo("download killed at %.1f s reported: %s", reported, qPrintable(describe(partial)));
    QVERIFY2(partial.read && qAbs(partial.streamSeconds - reported) <= 4.0, qPrintable(describe(partial)));
    QVERIFY(qAbs(partial.formatSeconds - reported) <= 4.0);
}

void TestVexanetFiles::recordingStartFails_data()
{
    QTest::addColumn<QString>("folder"); // "missing", "read-only" or "full"
    QTest::addColumn<bool>("beforeHeader");
    QTest::addColumn<int>("result");
    QTest::newRow("no folder") << "missing" << false << -1;
    QTest::newRow("read-only mount") << "read-only" << false << -1;
    QTest::newRow("full disk") << "full" << false << -1;
    QTest::newRow("read-only mount, no stream header yet") << "read-only" << true << -1;
    // The file is made at once; its header, at the first picture, fails.
    QTest::newRow("full disk, no stream header yet") << "full" << true << 0;
}

void TestVexanetFiles::recordingStartFails()
{
    QFETCH(QString, folder);
    QFETCH(bool, beforeHeader);
    QFETCH(int, result);
    if (beforeHeader)
        QVERIFY(m_session.useProfile(
            R"({"delays": {"status": 1, "login": 5, "connectFail": 30, "reply": 1, "streamStart": 300}})"));
    const int h = m_session.loginOk();
    int live = 0;
    if (beforeHeader) {
        RealPlayRequest req{554, 1, VX_SELECTOR(1, 0), nullptr};
        live = VX_RealPlayEx(h, "vxp://x", "admin", kPassword, onLiveData, &req);
    } else {
        live = startLive(h, 1);
    }
    QVERIFY(live > 0);
    QTemporaryDir base;
    std::unique_ptr<TmpfsMount> disk;
    QString path = base.filePath("missing");
    if (folder != "missing") {
        disk = std::make_unique<TmpfsMount>(64 * 1024);
        if (!disk->mounted())
            QSKIP(qPrintable("a tmpfs cannot be mounted here (" + disk->error() + "); the test needs root"));
        path = disk->path();
        QVERIFY(writeFile(disk->filePath("there.txt"), "there before"));
        QVERIFY(folder == "read-only" ? disk->makeReadOnly() : disk->fill());
    }
    const QStringList before = QDir(path).exists() ? filesIn(path) : QStringList();
    const size_t mark = m_events.mark();
    QCOMPARE(VX_StartSaveRealData(live, path.toLocal8Bit(), 1800, 6000), result);
    if (result == 0) {
        QVERIFY(s_frames.load() == 0);
        VX_ForceKeyFrame(h, 1, 0, 0);
        Event e;
        QVERIFY(m_events.waitFor([&](const Event& x) { return !x.reply && x.code == VX_STATUS_SAVE_FAILED; }, &e,
                                 mark, 10000));
        QCOMPARE(e.handle, h);
        QCOMPARE(e.text, QByteArray::number(live));
    }
    QCOMPARE(VX_StopSaveRealData(live), -1);
    QCOMPARE(QDir(path).exists() ? filesIn(path) : QStringList(), before);
    QVERIFY(!QFileInfo::exists(base.filePath("missing")));
}

void TestVexanetFiles::recordingEndsWhenItsFileFails_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the disk fills") << "full";
    QTest::newRow("the day's folder removed") << "removed";
    QTest::newRow("the folder removed, seen at the stop") << "removed at stop";
}

void TestVexanetFiles::recordingEndsWhenItsFileFails()
{
    QFETCH(QString, how);
    std::unique_ptr<TmpfsMount> disk;
    QTemporaryDir base;
    QString folder = base.filePath("20250101");
    if (how == "full") {
        disk = std::make_unique<TmpfsMount>(1024 * 1024);
        if (!disk->mounted())
            QSKIP(qPrintable("a tmpfs cannot be mounted here (" + disk->error() + "); the test needs root"));
        folder = disk->filePath("20250101");
    }
    QVERIFY(QDir().mkpath(folder));
    const int h = m_session.loginOk();
    const int live = startLive(h, 1);
    QVERIFY(live > 0);
    QCOMPARE(VX_StartSaveRealData(live, folder.toLocal8Bit(), 1800, 6000), 0);
    const QStringList files = filesIn(folder);
    QCOMPARE(files.size(), 1);
    const QString file = QDir(folder).filePath(files.first());
    // The header is the recording's writer's, on a thread of its own.
    QTRY_VERIFY(QFileInfo(file).size() > 0);
    const qint64 header = QFileInfo(file).size();
    // Two key frames: the first fragment reaches the disk.
    VX_ForceKeyFrame(h, 1, 0, 0);
    QVERIFY(waitFrames(s_frames.load() + 10));
    VX_ForceKeyFrame(h, 1, 0, 0);
    QTRY_VERIFY(QFileInfo(file).size() > header);

    const size_t mark = m_events.mark();
    if (how == "full")
        QVERIFY(disk->fill());
    else
        QVERIFY(QDir(folder).removeRecursively());
    if (how == "removed at stop") {
        // Taken at once; the close finds the folder gone.
        QCOMPARE(VX_StopSaveRealData(live), 0);
        int result = 0;
        QVERIFY(m_events.waitSaveEnded(live, &result, mark));
        QCOMPARE(result, -1);
        QVERIFY(!sawStatus(h, VX_STATUS_SAVE_FAILED, mark));
        QVERIFY(!QFileInfo::exists(folder));
        return;
    }
    // The next fragment fails.
    VX_ForceKeyFrame(h, 1, 0, 0);
    Event e;
    QVERIFY(m_events.waitFor([&](const Event& x) { return !x.reply && x.code == VX_STATUS_SAVE_FAILED; }, &e, mark,
                             10000));
    QCOMPARE(e.handle, h);
    QCOMPARE(e.text, QByteArray::number(live));
    QCOMPARE(VX_StopSaveRealData(live), -1);
    if (how == "removed") {
        QVERIFY(!QFileInfo::exists(folder));
        return;
    }
    // Readable up to its last fragment, and nothing more written into it
    // once there is room again.
    const qint64 size = QFileInfo(file).size();
    const FfprobeFacts p = ffprobe(file);
    QVERIFY2(p.read && p.whole && p.packets >= 10, qPrintable(describe(p)));
    QVERIFY(QFile::remove(disk->filePath("filler")));
    VX_ForceKeyFrame(h, 1, 0, 0);
    QVERIFY(waitFrames(s_frames.load() + 10));
    QCOMPARE(QFileInfo(file).size(), size);
    QCOMPARE(filesIn(folder).size(), 1);
}

void TestVexanetFiles::recordingStoppedBeforeItsFirstPicture_data()
{
    QTest::addColumn<bool>("headerCame");
    QTest::addColumn<int>("result");
    // The camera goes away under a running stream: no picture follows.
    QTest::newRow("the stream's header came") << true << 0;
    QTest::newRow("no stream header yet") << false << -1;
}

void TestVexanetFiles::recordingStoppedBeforeItsFirstPicture()
{
    QFETCH(bool, headerCame);
    QFETCH(int, result);
    QVERIFY(m_session.useProfile(R"({"delays": {"status": 1, "login": 5, "connectFail": 30, "reply": 1,
                                               "streamStart": 300},
                                    "schedule": [{"atMs": 600, "channel": 1, "online": false}]})"));
    const int h = m_session.loginOk();
    RealPlayRequest req{554, 1, VX_SELECTOR(1, 0), nullptr};
    const int live = VX_RealPlayEx(h, "vxp://x", "admin", kPassword, onLiveData, &req);
    QVERIFY(live > 0);
    if (headerCame) {
        QVERIFY(waitFrames(1));
        const size_t mark = m_events.mark();
        QVERIFY(m_events.waitFor([&](const Event& e) { return !e.reply && e.code == VX_STATUS_CHANNEL_STATES; },
                                 nullptr, mark, 5000));
    }
    QTemporaryDir dir;
    const int before = s_frames.load();
    const size_t mark = m_events.mark();
    QCOMPARE(VX_StartSaveRealData(live, dir.path().toLocal8Bit(), 1800, 6000), 0);
    QCOMPARE(VX_StopSaveRealData(live), 0);
    int ended = -7;
    QVERIFY(m_events.waitSaveEnded(live, &ended, mark));
    QCOMPARE(ended, result);
    QCOMPARE(s_frames.load(), before);
    const QStringList files = filesIn(dir.path());
    QCOMPARE(files.size(), headerCame ? 1 : 0);
    if (headerCame) {
        const FfprobeFacts p = ffprobe(dir.filePath(files.first()));
        QVERIFY2(p.read && p.packets == 0, qPrintable(describe(p)));
    }
}

void TestVexanetFiles::downloadNeverTakesAnExistingFile()
{
    const int h = m_session.loginOk();
    QTemporaryDir dir;
    const QString path = dir.filePath("20250101100000.mp4.part");
    QVERIFY(writeFile(path, "someone else's"));
    const QString link = dir.filePath("dangling.mp4.part");
    QVERIFY(QFile::link(dir.filePath("nowhere.mp4"), link));
    const Kept before = keptOf(path);
    size_t mark = m_events.mark();
    QCOMPARE(VX_DownloadByTime(h, 1, yesterdayAt("100000"), yesterdayAt("100010"), path.toLocal8Bit()), -1);
    QCOMPARE(VX_DownloadByTime(h, 1, yesterdayAt("100000"), yesterdayAt("100010"), link.toLocal8Bit()), -1);

    // The call takes its file at once, before the download begins (its login
    // still connects): another writer of the name is refused, as is a
    // second call for it, and the download then completes into it.
    QVERIFY(m_session.useProfile(R"({"delays": {"status": 1, "login": 300, "connectFail": 30, "reply": 1,
        "streamStart": 5}, "recordings": {"segments": [{"start": "00:00:00", "end": "24:00:00"}]}})"));
    const QString taken = dir.filePath("taken.mp4.part");
    mark = m_events.mark();
    const int connecting = VX_Login(kAddress, kPort, "admin", kPassword, 0);
    QVERIFY(connecting > 0);
    QCOMPARE(VX_DownloadByTime(connecting, 1, yesterdayAt("100000"), yesterdayAt("100010"), taken.toLocal8Bit()), 0);
    QVERIFY(QFileInfo::exists(taken));
    QFile other(taken);
    QVERIFY(!other.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    QCOMPARE(VX_DownloadByTime(connecting, 2, yesterdayAt("100000"), yesterdayAt("100010"), taken.toLocal8Bit()), -1);
    // One stopped before it began leaves no file.
    const QString stopped = dir.filePath("stopped.mp4.part");
    QCOMPARE(VX_DownloadByTime(connecting, 3, yesterdayAt("100000"), yesterdayAt("100010"), stopped.toLocal8Bit()), 0);
    QVERIFY(QFileInfo::exists(stopped));
    QCOMPARE(VX_StopDownload(connecting, 3), 0);
    QVERIFY(!QFileInfo::exists(stopped));
    QVERIFY(m_events.waitFor(
        [&](const Event& e) { return !e.reply && e.handle == connecting && e.code == VX_STATUS_DOWNLOAD_END; },
        nullptr, mark, 10000));
    const FfprobeFacts whole = ffprobe(taken);
    QVERIFY2(whole.read && whole.whole && qAbs(whole.streamSeconds - 10.0) < 0.5, qPrintable(describe(whole)));

    // Nothing answered the refused calls, and nothing changed.
    const Kept after = keptOf(path);
    QCOMPARE(after.content, before.content);
    QCOMPARE(after.modified, before.modified);
    QVERIFY(!QFileInfo::exists(dir.filePath("nowhere.mp4")));
    QVERIFY(!sawStatus(h, VX_STATUS_DOWNLOAD_POS, 0));
    for (const Event& e : m_events.all())
        QVERIFY(!(e.reply && e.handle == h && VX_REPLY_CODE(e.code) == 3013));
}

// Three programs download into one name at once: each call is refused or
// takes the file there and then, so that exactly one gets 0 and its
// download completes, and the others hear -1 at once and may take the
// next name.
void TestVexanetFiles::oneNameInSeveralPrograms()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("20250101100000.mp4.part");
    struct Child {
        std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
        QByteArray pending;
        QList<QByteArray> lines;
        bool said(const QByteArray& line) const { return lines.contains(line); }
        QByteArray callLine() const
        {
            for (const QByteArray& l : lines)
                if (l.startsWith("call "))
                    return l;
            return QByteArray();
        }
    };
    std::vector<Child> children(3);
    for (Child& c : children) {
        c.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        c.process->start(QCoreApplication::applicationFilePath(), {kDownloadOnGo, path});
    }
    auto readUntil = [&](const std::function<bool(const Child&)>& done) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            bool all = true;
            for (Child& c : children) {
                c.process->waitForReadyRead(5);
                c.pending += c.process->readAllStandardOutput();
                for (int nl; (nl = c.pending.indexOf('\n')) >= 0; c.pending.remove(0, nl + 1))
                    c.lines << c.pending.left(nl);
                all = all && done(c);
            }
            if (all || clock.elapsed() > 30000)
                return all;
        }
    };
    QVERIFY2(readUntil([](const Child& c) { return c.said("ready"); }), "a child never got under way");
    for (Child& c : children)
        c.process->write("go\n");
    QVERIFY(readUntil([](const Child& c) {
        return c.callLine() == "call -1" || c.said("finished") || c.said("reply -1");
    }));
    QStringList calls;
    for (Child& c : children) {
        QVERIFY(c.process->state() == QProcess::NotRunning || c.process->waitForFinished(10000));
        QCOMPARE(c.process->exitCode(), 0);
        calls << QString::fromLatin1(c.callLine());
        // The one that got the file completed it; nobody was told 0 and failed.
        QVERIFY2(c.callLine() == "call -1" || c.said("finished"), c.lines.join('|').constData());
        QVERIFY2(!c.said("reply -1"), c.lines.join('|').constData());
    }
    calls.sort();
    QCOMPARE(calls, (QStringList{"call -1", "call -1", "call 0"}));
    const FfprobeFacts p = ffprobe(path);
    QVERIFY2(p.read && p.whole && qAbs(p.streamSeconds - 10.0) < 0.5, qPrintable(describe(p)));
    QCOMPARE(filesIn(dir.path()), QStringList{QFileInfo(path).fileName()});
}

void TestVexanetFiles::downloadEndsWhenItsFileFails_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("diskBytes");
    QTest::addColumn<bool>("keepsFile");
    QTest::addColumn<bool>("inLastFragment"); // after the last position told, before the close
    QTest::newRow("the disk fills") << "full" << 256 * 1024 << true << false;
    // The header fits, its first fragment does not: no picture, no file.
    QTest::newRow("the disk full before a picture") << "full" << 4 * 1024 << false << false;
    QTest::newRow("the folder removed") << "removed" << 0 << false << false;
    // Every picture sent, but the last fragments or the trailer cannot
    // follow them at the close: not whole, so failed.
    QTest::newRow("the disk fills in the last fragment") << "full" << 4 * 1024 * 1024 << true << true;
    QTest::newRow("the file unlinked in the last fragment") << "unlinked" << 0 << false << true;
}

void TestVexanetFiles::downloadEndsWhenItsFileFails()
{
    QFETCH(QString, how);
    QFETCH(int, diskBytes);
    QFETCH(bool, keepsFile);
    QFETCH(bool, inLastFragment);
    std::unique_ptr<TmpfsMount> disk;
    QTemporaryDir base;
    QString folder = base.filePath("CH_01");
    if (how == "full") {
        disk = std::make_unique<TmpfsMount>(diskBytes);
        if (!disk->mounted())
            QSKIP(qPrintable("a tmpfs cannot be mounted here (" + disk->error() + "); the test needs root"));
        folder = disk->filePath("CH_01");
    }
    // A report every five recorded seconds: the one near 10:00:15 is the
    // last before the end of a span to 10:00:16.
    if (inLastFragment)
        QVERIFY(m_session.useProfile(profileWith(10)));
    else if (how == "removed")
        QVERIFY(m_session.useProfile(profileWith(2)));
    QVERIFY(QDir().mkpath(folder));
    const int h = m_session.loginOk();
    const QString path = QDir(folder).filePath("20250101100000.mp4.part");
    s_actAtMs = msOf("100014");
    s_act = [&] {
        if (how == "full")
            disk->fill();
        else
            QFile::remove(path);
    };
    if (inLastFragment)
        VX_SetStatusCallback(onStatusActing, nullptr);
    const size_t mark = m_events.mark();
    QCOMPARE(VX_DownloadByTime(h, 1, yesterdayAt("100000"), yesterdayAt(inLastFragment ? "100016" : "110000"),
                               path.toLocal8Bit()),
             0);
    if (how == "removed") {
        QVERIFY(m_events.waitFor(
            [&](const Event& e) { return !e.reply && e.handle == h && e.code == VX_STATUS_DOWNLOAD_POS; }, nullptr,
            mark, 10000));
        QVERIFY(QDir(folder).removeRecursively());
    }
    int result = 0;
    QVERIFY(waitReply3013(h, mark, &result));
    VX_SetStatusCallback(Events::onStatus, nullptr);
    s_act = nullptr;
    QCOMPARE(result, -1);
    QVERIFY(!sawStatus(h, VX_STATUS_DOWNLOAD_END, mark));
    for (const Event& e : m_events.all())
        QVERIFY(e.reply || e.code != VX_STATUS_DOWNLOAD_POS || !e.text.contains("\"100\""));
    if (inLastFragment)
        QVERIFY(sawStatus(h, VX_STATUS_DOWNLOAD_POS, mark)); // it acted
    QCOMPARE(QFileInfo::exists(path), keepsFile);
    if (keepsFile) {
        const FfprobeFacts p = ffprobe(path);
        QVERIFY2(p.read && p.whole && p.packets > 0, qPrintable(describe(p)));
        // Cut back to the end of its last whole fragment: what it told last.
        if (inLastFragment)
            QVERIFY2(qAbs(p.streamSeconds - (s_actedAtMs - msOf("100000")) / 1000.0) < 0.5, qPrintable(describe(p)));
    }
    QCOMPARE(VX_StopDownload(h, 1), 0);
    QCOMPARE(QFileInfo::exists(path), keepsFile);
}

void TestVexanetFiles::slowDiskEndsTheRecordingWhenItsQueueIsFull_data()
{
    QTest::addColumn<bool>("released");
    // The disk takes again: what was queued at the full queue is written.
    QTest::newRow("the disk takes again") << true;
    // It never does: the quit cuts the file, and nothing of it was whole.
    QTest::newRow("the disk never takes again") << false;
}

// The stream goes on as if nothing were written; the writer's queue holds
// 10 s of it, and once it is full the recording ends as a failed write
// does, at once (status 60), but what the queue holds is still written:
// the file then holds every picture up to the end.
void TestVexanetFiles::slowDiskEndsTheRecordingWhenItsQueueIsFull()
{
    QFETCH(bool, released);
    const int h = m_session.loginOk();
    const int live = startLive(h, 1);
    QVERIFY(live > 0);
    QTemporaryDir dir;
    const size_t mark = m_events.mark();
    vxsim_hold_disk(1);
    QCOMPARE(VX_StartSaveRealData(live, dir.path().toLocal8Bit(), 1800, 6000), 0);
    const int from = s_frames.load();
    VX_ForceKeyFrame(h, 1, 0, 0);
    Event failed;
    const bool full = m_events.waitFor([&](const Event& e) { return !e.reply && e.code == VX_STATUS_SAVE_FAILED; },
                                       &failed, mark, 30000);
    const int sent = s_frames.load() - from;
    if (!full || !released)
        VX_FinishWritingFiles(0, nullptr, nullptr);
    vxsim_hold_disk(0);
    QVERIFY(full);
    QCOMPARE(failed.handle, h);
    QCOMPARE(failed.text, QByteArray::number(live));
    // The stream's thread never waited for the writer: its 10 s are out.
    QVERIFY2(sent >= 10 * VXSIM_FPS, qPrintable(QString::number(sent)));
    QCOMPARE(VX_StopSaveRealData(live), -1);
    QVERIFY(waitFilesWritten());
    QVERIFY(!m_events.waitSaveEnded(live, nullptr, mark, 0));

    const QStringList files = filesIn(dir.path());
    QCOMPARE(files.size(), released ? 1 : 0);
    if (!released)
        return;
    const QString file = dir.filePath(files.first());
    const FfprobeFacts p = ffprobe(file);
    qInfo("%d pictures sent until the queue was full: %s", sent, qPrintable(describe(p)));
    QVERIFY2(p.read && p.whole && p.packets >= 10 * VXSIM_FPS && p.packets <= sent, qPrintable(describe(p)));
    const QString gaps = gapsIn(file);
    QVERIFY2(gaps.isEmpty(), qPrintable(gaps));
}

// Stopped while the disk takes nothing: the stop returns at once, the file
// is told once the disk takes again, and it holds every picture.
void TestVexanetFiles::slowDiskRecordingStoppedHoldsEveryPicture()
{
    const int h = m_session.loginOk();
    const int live = startLive(h, 1);
    QVERIFY(live > 0);
    QTemporaryDir dir;
    vxsim_hold_disk(1);
    QCOMPARE(VX_StartSaveRealData(live, dir.path().toLocal8Bit(), 1800, 6000), 0);
    VX_ForceKeyFrame(h, 1, 0, 0);
    const int from = s_frames.load();
    const bool came = waitFrames(from + 3 * VXSIM_FPS);
    const int sent = s_frames.load() - from;
    const size_t mark = m_events.mark();
    const int stopped = VX_StopSaveRealData(live);
    const bool toldEarly = m_events.waitSaveEnded(live, nullptr, mark, 100);
    vxsim_hold_disk(0);
    QVERIFY(came);
    QCOMPARE(stopped, 0);
    QVERIFY(!toldEarly);
    int result = -7;
    QVERIFY(m_events.waitSaveEnded(live, &result, mark));
    QCOMPARE(result, 0);
    const QStringList files = filesIn(dir.path());
    QCOMPARE(files.size(), 1);
    const QString file = dir.filePath(files.first());
    const FfprobeFacts p = ffprobe(file);
    qInfo("recording of %d pictures sent while the disk took nothing: %s", sent, qPrintable(describe(p)));
    QVERIFY2(p.read && p.whole && qAbs(p.packets - sent) <= 3, qPrintable(describe(p)));
    const QString gaps = gapsIn(file);
    QVERIFY2(gaps.isEmpty(), qPrintable(gaps));
}

// A download is no live stream: it goes at the disk's pace, slower than it
// would (never sooner than its bytes at the disk's rate: a lower bound, which
// a loaded machine only makes longer), tells what is written at least once a
// second meanwhile (counted against the time that passed, with room for a
// loaded machine's delays, not for a position every 2 s), and ends whole.
void TestVexanetFiles::downloadFollowsASlowDisk()
{
    const int rate = 40 * 1000;
    QVERIFY(m_session.useProfile(slowDiskProfile(rate)));
    const int h = m_session.loginOk();
    QTemporaryDir dir;
    const QString path = dir.filePath("download.mp4.part");
    const size_t mark = m_events.mark();
    QElapsedTimer took;
    took.start();
    // A minute of the main stream: more than the writer's queue holds.
    QCOMPARE(VX_DownloadByTime(h, 1, yesterdayAt("100000"), yesterdayAt("100100"), path.toLocal8Bit()), 0);
    QVERIFY(m_events.waitFor([&](const Event& e) { return !e.reply && e.code == VX_STATUS_DOWNLOAD_END; }, nullptr,
                             mark, 60000));
    const double seconds = took.elapsed() / 1000.0;
    const double atRate = QFileInfo(path).size() / double(rate);
    QVERIFY2(seconds >= 0.8 * atRate, qPrintable(QString("%1 s for %2 s at the disk's rate").arg(seconds).arg(atRate)));
    // Its positions: what is written, rising, told all along from the first
    // on to the end.
    int lastMs = -1;
    int told = 0;
    std::chrono::steady_clock::time_point first;
    std::chrono::steady_clock::time_point end;
    for (const Event& e : m_events.all()) {
        QVERIFY(!(e.reply && VX_REPLY_CODE(e.code) == 3013));
        if (!e.reply && e.handle == h && e.code == VX_STATUS_DOWNLOAD_END)
            end = e.at;
        if (e.reply || e.handle != h || e.code != VX_STATUS_DOWNLOAD_POS || e.text.contains("\"100\""))
            continue;
        const int ms = QRegularExpression("Timestamp=\"(\\d+)\"").match(QString::fromLatin1(e.text)).captured(1).toInt();
        QVERIFY2(ms >= lastMs, e.text.constData());
        lastMs = ms;
        if (told++ == 0)
            first = e.at;
    }
    const double span = std::chrono::duration<double>(end - first).count();
    qInfo("%d positions told in %.1f s from the first to the end, %.1f s at the rate", told, span, atRate);
    // Each position and the end follow the one before within 1 s, 1.5 s on
    // a loaded machine's average.
    QVERIFY2(told >= 5 && told * 1.5 >= span, qPrintable(QString("%1 in %2 s").arg(told).arg(span)));
    QVERIFY(lastMs > msOf("100000"));
    const FfprobeFacts p = ffprobe(path);
    qInfo("download of 60 s on the slowed disk in %.1f s: %s", seconds, qPrintable(describe(p)));
    QVERIFY2(p.read && p.whole && qAbs(p.streamSeconds - 60.0) < 0.5, qPrintable(describe(p)));
    const QString gaps = gapsIn(path);
    QVERIFY2(gaps.isEmpty(), qPrintable(gaps));
}

void TestVexanetFiles::noCallWaitsForAHeldDisk_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("VX_StopSaveRealData") << "stop";
    QTest::newRow("VX_StopRealPlay") << "stream";
    QTest::newRow("VX_Logout") << "logout";
    QTest::newRow("VX_StopDownload") << "download";
}

// The disk takes nothing at all: each call that ends a file returns (a
// call that waited would never return here), nothing is told meanwhile,
// and once the disk takes again the file ends whole and, for a stopped
// recording, is told. A stopped download gives up what did not reach the
// disk: its file holds what did.
void TestVexanetFiles::noCallWaitsForAHeldDisk()
{
    QFETCH(QString, call);
    const int h = m_session.loginOk();
    QTemporaryDir dir;
    const bool download = call == "download";
    const QString path = dir.filePath("download.mp4.part");
    int live = 0;
    if (download) {
        QVERIFY(m_session.useProfile(profileWith(2)));
        const int d = m_session.loginOk();
        const size_t mark = m_events.mark();
        QCOMPARE(VX_DownloadByTime(d, 1, yesterdayAt("100000"), yesterdayAt("110000"), path.toLocal8Bit()), 0);
        QVERIFY(m_events.waitFor([&](const Event& e) { return !e.reply && e.code == VX_STATUS_DOWNLOAD_POS; }, nullptr,
                                 mark, 10000));
        vxsim_hold_disk(1);
        QCOMPARE(VX_StopDownload(d, 1), 0);
        vxsim_hold_disk(0);
        const FfprobeFacts p = ffprobe(path);
        QVERIFY2(p.read && p.packets > 0, qPrintable(describe(p)));
        return;
    }
    live = startLive(h, 1);
    QVERIFY(live > 0);
    vxsim_hold_disk(1);
    QCOMPARE(VX_StartSaveRealData(live, dir.path().toLocal8Bit(), 1800, 6000), 0);
    VX_ForceKeyFrame(h, 1, 0, 0);
    const bool sent = waitFrames(s_frames.load() + 2 * VXSIM_FPS);
    const size_t mark = m_events.mark();
    int result = -7;
    if (call == "stop")
        result = VX_StopSaveRealData(live);
    else if (call == "stream")
        result = VX_StopRealPlay(live);
    else
        result = VX_Logout(h);
    const bool toldEarly = m_events.waitSaveEnded(live, nullptr, mark, 100);
    const int writing = VX_GetWritingFileCount();
    vxsim_hold_disk(0);
    QVERIFY(sent);
    QCOMPARE(result, 0);
    QVERIFY(!toldEarly);
    QCOMPARE(writing, 1);
    if (call == "logout") {
        QVERIFY(waitFilesWritten());
        QVERIFY(!m_events.waitSaveEnded(live, nullptr, mark, 0)); // nothing of a login after its logout
    } else {
        int told = -7;
        QVERIFY(m_events.waitSaveEnded(live, &told, mark));
        QCOMPARE(told, 0);
    }
    const QStringList files = filesIn(dir.path());
    QCOMPARE(files.size(), 1);
    const FfprobeFacts p = ffprobe(dir.filePath(files.first()));
    QVERIFY2(p.read && p.whole && p.packets >= 2 * VXSIM_FPS - 3, qPrintable(describe(p)));
    QCOMPARE(VX_GetWritingFileCount(), 0);
}

// Stopped while its queue waits for the disk, which then fills: the close
// is not whole and says so (61 with -1), and the recording, ended by its
// stop, never reads as failed by itself (no 60).
void TestVexanetFiles::stoppedRecordingOnADiskThatFills()
{
    TmpfsMount disk(1024 * 1024);
    if (!disk.mounted())
        QSKIP(qPrintable("a tmpfs cannot be mounted here (" + disk.error() + "); the test needs root"));
    const QString folder = disk.filePath("20250101");
    QVERIFY(QDir().mkpath(folder));
    const int h = m_session.loginOk();
    const int live = startLive(h, 1);
    QVERIFY(live > 0);
    QCOMPARE(VX_StartSaveRealData(live, folder.toLocal8Bit(), 1800, 6000), 0);
    VX_ForceKeyFrame(h, 1, 0, 0);
    QVERIFY(waitFrames(s_frames.load() + 10));
    vxsim_hold_disk(1);
    VX_ForceKeyFrame(h, 1, 0, 0);
    QVERIFY(waitFrames(s_frames.load() + 2 * VXSIM_FPS));
    const size_t mark = m_events.mark();
    const int stopped = VX_StopSaveRealData(live);
    const bool filled = disk.fill();
    vxsim_hold_disk(0);
    QCOMPARE(stopped, 0);
    QVERIFY(filled);
    int result = 0;
    QVERIFY(m_events.waitSaveEnded(live, &result, mark));
    QCOMPARE(result, -1);
    QVERIFY(waitFrames(s_frames.load() + 10));
    QVERIFY(!sawStatus(h, VX_STATUS_SAVE_FAILED, mark));
    const QStringList files = filesIn(folder);
    QCOMPARE(files.size(), 1);
    const FfprobeFacts p = ffprobe(QDir(folder).filePath(files.first()));
    QVERIFY2(p.read && p.whole && p.packets >= 10, qPrintable(describe(p)));
}

// One disk: four recordings on it at once each get a share of its rate,
// so that the queues fill as one disk slower than all of them makes them.
// One and a half times the sub stream's rate with its sound (6 kB/s): one
// recording would fit, four do not.
void TestVexanetFiles::recordingsShareOneSlowDisk()
{
    QVERIFY(m_session.useProfile(slowDiskProfile(9000)));
    const int h = m_session.loginOk();
    QTemporaryDir dir;
    std::vector<int> lives;
    const size_t mark = m_events.mark();
    for (int channel = 1; channel <= 4; ++channel) {
        const int live = startLive(h, channel);
        QVERIFY(live > 0);
        QVERIFY(QDir().mkpath(dir.filePath(QString::number(channel))));
        QCOMPARE(VX_StartSaveRealData(live, dir.filePath(QString::number(channel)).toLocal8Bit(), 1800, 6000), 0);
        VX_ForceKeyFrame(h, 1, channel - 1, 0);
        lives.push_back(live);
    }
    QVERIFY(m_events.waitFor([&](const Event& e) { return !e.reply && e.code == VX_STATUS_SAVE_FAILED; }, nullptr,
                             mark, 60000));
    for (int live : lives)
        VX_StopSaveRealData(live);
    VX_FinishWritingFiles(0, nullptr, nullptr);
}

void TestVexanetFiles::quitNamesEachFileAsItIs_data()
{
    QTest::addColumn<int>("rate"); // the disk's bytes a second
    QTest::addColumn<QByteArray>("pictures");
    QTest::addColumn<int>("seconds"); // recorded
    // Nothing of the file reaches the disk whole.
    QTest::newRow("300 B/s, textured") << 300 << QByteArray("textured") << 3;
    QTest::newRow("6,000 B/s, textured") << 6000 << QByteArray("textured") << 3;
    QTest::newRow("6,000 B/s, plain") << 6000 << QByteArray("plain") << 3;
    // Its first fragments do.
    QTest::newRow("40,000 B/s, textured") << 40000 << QByteArray("textured") << 6;
}

std::vector<std::pair<QString, bool>> s_cut; // what the quit named

// A few seconds recorded on a slow disk, stopped, logged out, and the
// quit's short wait: every file it names as cut back is there and reads,
// every one it names as removed is gone, and what it does not name was
// closed whole.
void TestVexanetFiles::quitNamesEachFileAsItIs()
{
    QFETCH(int, rate);
    QFETCH(QByteArray, pictures);
    QFETCH(int, seconds);
    QVERIFY(m_session.useProfile(profileWith(60, R"(, "pictures": ")" + pictures
                                                     + R"(", "faults": {"writeBytesPerSecond": )"
                                                     + QByteArray::number(rate) + "}")));
    const int h = m_session.loginOk();
    QTemporaryDir dir;
    RealPlayRequest req{554, 1, VX_SELECTOR(1, 0), nullptr};
    const int live = VX_RealPlayEx(h, "vxp://x", "admin", kPassword, onLiveData, &req);
    QVERIFY(live > 0);
    QVERIFY(waitFrames(2)); // the loops are encoded
    QCOMPARE(VX_StartSaveRealData(live, dir.path().toLocal8Bit(), 1800, 6000), 0);
    VX_ForceKeyFrame(h, 1, 0, 0);
    QVERIFY(waitFrames(s_frames.load() + seconds * VXSIM_FPS));
    QCOMPARE(VX_StopSaveRealData(live), 0);
    QCOMPARE(VX_StopRealPlay(live), 0);
    QCOMPARE(VX_Logout(h), 0);
    s_cut.clear();
    const int n = VX_FinishWritingFiles(
        200, [](const char* path, int removed, void*) { s_cut.emplace_back(QString::fromLocal8Bit(path), removed != 0); },
        nullptr);
    QCOMPARE(n, int(s_cut.size()));
    QCOMPARE(VX_GetWritingFileCount(), 0);
    QStringList named;
    for (const auto& c : s_cut) {
        named << QFileInfo(c.first).fileName();
        QCOMPARE(QFileInfo(c.first).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        QCOMPARE(QFileInfo::exists(c.first), !c.second);
        if (!c.second) {
            const FfprobeFacts p = ffprobe(c.first);
            QVERIFY2(p.read && p.whole && p.packets > 0, qPrintable(c.first + ": " + describe(p)));
        }
    }
    for (const QString& f : filesIn(dir.path())) {
        const FfprobeFacts p = ffprobe(dir.filePath(f));
        QVERIFY2(p.read && p.whole, qPrintable(f + ": " + describe(p)));
        if (!named.contains(f))
            QVERIFY2(p.packets > 0, qPrintable(f + ": " + describe(p)));
    }
    qInfo("%d files named by the quit (%s), %lld left", n, qPrintable(named.join(' ')),
          static_cast<long long>(filesIn(dir.path()).size()));
}

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], kKilledWriter) == 0)
        return runKilledWriter(argv[2], argv[3]);
    if (argc == 3 && qstrcmp(argv[1], kDownloadOnGo) == 0)
        return runDownloadOnGo(argv[2]);
    QCoreApplication app(argc, argv);
    TestVexanetFiles test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_vexanetfiles.moc"
