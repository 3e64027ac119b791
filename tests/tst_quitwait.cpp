// The quit: SIGTERM, SIGINT and SIGHUP end the event loop as a close does;
// the whole quit keeps to its 30 s, and the files the device library still
// writes (recordings that ended while the disk took nothing) get what is
// left, said on stderr; those still written then are cut back, each named
// there. A signal during the quit cuts them at once.
#include "tests/support/FfprobeCheck.h"
#include "tests/support/FilesWritten.h"
#include "tests/support/SimRecorderSession.h"

#include "app/QuitDeadline.h"
#include "app/TerminationSignal.h"
#include "device/DeviceManager.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<int> s_frames{0};
std::atomic<int> s_keyFrames{0};

int onLiveData(int, int type, const unsigned char*, int, RealFrameInfo* info)
{
    if (type != VX_DATA_VIDEO)
        return 0;
    if (info && info->frameFlag == VX_FRAME_KEY)
        ++s_keyFrames;
    ++s_frames;
    return 0;
}

// A signal to this thread as the kernel sends it (a key of the terminal, a
// terminal hung up); negative numbers in the tables below.
void raiseFromTheKernel(int number)
{
    siginfo_t info = {};
    info.si_signo = number;
    info.si_code = SI_KERNEL;
    ::syscall(SYS_rt_tgsigqueueinfo, ::getpid(), ::gettid(), number, &info);
}

void send(int signal)
{
    if (signal < 0)
        raiseFromTheKernel(-signal);
    else
        ::raise(signal);
}

// What the code under `run` writes to stderr; `seen` is called once, on a
// thread of its own, when the text holds `needle`.
QByteArray stderrOf(const std::function<void()>& run, const QByteArray& needle = QByteArray(),
                    const std::function<void()>& seen = nullptr)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return "no pipe";
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(pipeFds[1], STDERR_FILENO);
    ::close(pipeFds[1]);
    QByteArray out;
    std::thread reader([&] {
        bool told = false;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(pipeFds[0], buffer, sizeof(buffer))) > 0) {
            out.append(buffer, int(n));
            if (!told && seen && out.contains(needle)) {
                told = true;
                seen();
            }
        }
    });
    run();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO); // the pipe's last writer: the reader ends
    ::close(saved);
    reader.join();
    ::close(pipeFds[0]);
    return out;
}

// The program's own lines; FFmpeg's encoders may talk at their close.
QList<QByteArray> programLines(const QByteArray& said)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : said.split('\n'))
        if (line.startsWith("coravel:"))
            lines << line;
    return lines;
}

// A clock that moves only when told.
struct HandClock {
    QuitDeadline::Clock::time_point now{std::chrono::hours(1)};
    QuitDeadline::Now reader()
    {
        return [this] { return now; };
    }
};

} // namespace

class TestQuitWait : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void waitGetsWhatIsLeftOfTheQuit_data();
    void waitGetsWhatIsLeftOfTheQuit();
    void closeBeginsTheQuit();
    void signalsQuitAndCut_data();
    void signalsQuitAndCut();
    void handlerKeepsErrno();
    void quitWaitsForTheFilesStillWritten_data();
    void quitWaitsForTheFilesStillWritten();
    // Last: once cut, the library cuts every later wait at once.
    void secondSignalEndsTheWaitAtOnce();

private:
    // A recording of channel 1 into dir, ended, whose file the library
    // still writes to a held disk: held before the recording began
    // (nothingReached), or once a whole fragment of it had reached the disk.
    bool recordOnAHeldDisk(const QTemporaryDir& dir, bool nothingReached, QString* file);

    Events m_events;
    SimRecorderSession m_session{m_events};
};

void TestQuitWait::initTestCase()
{
    Events::current = &m_events;
}

void TestQuitWait::cleanup()
{
    vxsim_hold_disk(0);
    m_session.end();
    m_events.clear();
}

void TestQuitWait::waitGetsWhatIsLeftOfTheQuit_data()
{
    QTest::addColumn<int>("beforeTheWaitMs"); // from the close or the signal
    QTest::addColumn<int>("waitMs");
    QTest::newRow("at once") << 0 << 29500;
    QTest::newRow("after the window's pause") << 1050 << 28450;
    QTest::newRow("no time left") << 29500 << 0;
    QTest::newRow("a close longer than the quit") << 40000 << 0;
}

// The whole quit takes at most 30 s; the cut and the exit keep half a
// second of it.
void TestQuitWait::waitGetsWhatIsLeftOfTheQuit()
{
    QFETCH(int, beforeTheWaitMs);
    QFETCH(int, waitMs);
    HandClock clock;
    QuitDeadline deadline(clock.reader());
    QVERIFY(!deadline.begun());
    QVERIFY(deadline.begin());
    QVERIFY(deadline.begun());
    clock.now += std::chrono::milliseconds(beforeTheWaitMs);
    QVERIFY(!deadline.begin()); // the first begin counts
    QCOMPARE(deadline.waitMs(), waitMs);
}

void TestQuitWait::closeBeginsTheQuit()
{
    HandClock clock;
    QuitDeadline deadline(clock.reader());
    QWidget window;
    deadline.beginAtClose(&window);
    window.show();
    clock.now += std::chrono::seconds(5);
    QVERIFY(!deadline.begun());
    window.close();
    QVERIFY(deadline.begun());
    clock.now += std::chrono::milliseconds(1050);
    QCOMPARE(deadline.waitMs(), 28450);

    // Nothing began it: the wait itself does.
    QuitDeadline untouched(clock.reader());
    QCOMPARE(untouched.waitMs(), 29500);
}

void TestQuitWait::signalsQuitAndCut_data()
{
    QTest::addColumn<bool>("closed"); // the window was closed first
    QTest::addColumn<QList<int>>("sent"); // in order; negative: by the kernel
    QTest::addColumn<int>("cuts");
    QTest::newRow("SIGTERM") << false << QList<int>{SIGTERM} << 0;
    QTest::newRow("Ctrl-C") << false << QList<int>{-SIGINT} << 0;
    QTest::newRow("SIGINT") << false << QList<int>{SIGINT} << 0;
    QTest::newRow("SIGHUP") << false << QList<int>{SIGHUP} << 0;
    QTest::newRow("the terminal hung up") << false << QList<int>{-SIGHUP} << 0;
    // Its shell hands the job its SIGHUP; the kernel's follows at the
    // shell's exit.
    QTest::newRow("a closed terminal") << false << QList<int>{SIGHUP, -SIGHUP} << 0;
    QTest::newRow("a second SIGTERM") << false << QList<int>{SIGTERM, SIGTERM} << 1;
    QTest::newRow("Ctrl-C twice") << false << QList<int>{-SIGINT, -SIGINT} << 1;
    QTest::newRow("a second SIGHUP") << false << QList<int>{SIGHUP, SIGHUP} << 1;
    QTest::newRow("SIGINT after SIGTERM") << false << QList<int>{SIGTERM, SIGINT} << 1;
    QTest::newRow("SIGINT while the window closes") << true << QList<int>{SIGINT} << 1;
    QTest::newRow("SIGTERM while the window closes") << true << QList<int>{SIGTERM} << 1;
}

// The first signal ends the event loop; one during the quit, begun by a
// signal or by the close, ends its wait at once. The hung-up terminal's
// own SIGHUP never does.
void TestQuitWait::signalsQuitAndCut()
{
    QFETCH(bool, closed);
    QFETCH(QList<int>, sent);
    QFETCH(int, cuts);
    QuitDeadline deadline;
    std::atomic<int> cutsAsked{0};
    {
        const TerminationSignal terminate(deadline, [&] { ++cutsAsked; });
        QWidget window;
        deadline.beginAtClose(&window);
        if (closed)
            window.close();
        for (int s : sent)
            send(s);
        if (!closed) {
            QTimer failsafe;
            failsafe.setSingleShot(true);
            connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(7); });
            failsafe.start(10000);
            QCOMPARE(QCoreApplication::exec(), 0);
        }
        QVERIFY(deadline.begun());
    } // every signal sent is read by then
    QCOMPARE(cutsAsked.load(), cuts);
}

void TestQuitWait::handlerKeepsErrno()
{
    QuitDeadline deadline;
    std::mutex mutex; // guards held
    std::condition_variable released;
    bool held = true;
    std::atomic<bool> inCut{false};
    const TerminationSignal terminate(deadline, [&] {
        inCut = true;
        std::unique_lock<std::mutex> lock(mutex);
        released.wait(lock, [&] { return !held; });
    });
    ::raise(SIGTERM);
    ::raise(SIGTERM);
    QTRY_VERIFY(inCut.load());
    // Nobody reads the pipe now: the handler's write fails once it is full
    // (64 KiB at most, as it is never made larger).
    for (int i = 0; i < 70000; ++i)
        ::raise(SIGTERM);
    errno = ENOTTY;
    ::raise(SIGTERM);
    const int after = errno;
    {
        std::lock_guard<std::mutex> lock(mutex);
        held = false;
    }
    released.notify_all();
    QCOMPARE(after, ENOTTY);
}

bool TestQuitWait::recordOnAHeldDisk(const QTemporaryDir& dir, bool nothingReached, QString* file)
{
    s_frames = 0;
    s_keyFrames = 0;
    if (!m_session.useProfile("{" + QByteArray(kFastDelays) + "}"))
        return false;
    const int h = m_session.loginOk();
    if (h <= 0)
        return false;
    RealPlayRequest req{554, 1, VX_SELECTOR(1, 0), nullptr};
    const int live = VX_RealPlayEx(h, "vxp://x", "admin", kPassword, onLiveData, &req);
    if (live <= 0 || !QTest::qWaitFor([] { return s_frames.load() > 2; }))
        return false;
    if (nothingReached)
        vxsim_hold_disk(1);
    if (VX_StartSaveRealData(live, dir.path().toLocal8Bit(), 1800, 6000) != 0)
        return false;
    VX_ForceKeyFrame(h, 1, 0, 0);
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    if (files.size() != 1)
        return false;
    *file = dir.filePath(files.first());
    if (!nothingReached) {
        // The header first, then a fragment at the next key frame. A
        // fragment of these small pictures reaches the disk in one write,
        // which a hold stops no more once its bytes show.
        const auto size = [file] { return QFileInfo(*file).size(); };
        if (!QTest::qWaitFor([&] { return size() > 0; }))
            return false;
        const qint64 header = size();
        if (!QTest::qWaitFor([&] { return size() > header; }))
            return false;
        vxsim_hold_disk(1);
    }
    // The fragment after it is made once the next key frame and the sound
    // up to it are in: once the one after that came, its write waits at the
    // disk, and the cut falls on it.
    const int keys = s_keyFrames.load();
    if (!QTest::qWaitFor([&] { return s_keyFrames.load() > keys + 1; }))
        return false;
    return VX_StopSaveRealData(live) == 0 && VX_StopRealPlay(live) == 0 && VX_Logout(h) == 0
           && VX_GetWritingFileCount() == 1;
}

void TestQuitWait::quitWaitsForTheFilesStillWritten_data()
{
    QTest::addColumn<bool>("released");       // the disk takes again while the quit waits
    QTest::addColumn<bool>("nothingReached"); // the disk was held before the recording began
    QTest::newRow("written in time") << true << false;
    QTest::newRow("cut on a fragment") << false << false;
    QTest::newRow("nothing reached the disk") << false << true;
}

void TestQuitWait::quitWaitsForTheFilesStillWritten()
{
    QFETCH(bool, released);
    QFETCH(bool, nothingReached);
    QTemporaryDir dir;
    QString file;
    QVERIFY(recordOnAHeldDisk(dir, nothingReached, &file));

    std::thread release;
    if (released)
        release = std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            vxsim_hold_disk(0);
        });
    const QByteArray said = stderrOf([&] { DeviceManager::finishWritingFiles(released ? 30000 : 200); });
    if (release.joinable())
        release.join();
    const QList<QByteArray> lines = programLines(said);
    QCOMPARE(lines.value(0), QByteArray("coravel: 1 file is still being written; waiting for it at most "
                                        + QByteArray(released ? "30" : "1") + " s"));
    QCOMPARE(VX_GetWritingFileCount(), 0);
    const QByteArray path = QFile::encodeName(file);
    if (released) {
        QCOMPARE(lines.size(), 1);
        const FfprobeFacts p = ffprobe(file);
        QVERIFY2(p.read && p.whole && p.packets > 2 * 25, qPrintable(describe(p)));
    } else if (nothingReached) {
        QCOMPARE(lines.value(1), "coravel: removed, nothing reached the disk: " + path);
        QCOMPARE(lines.size(), 2);
        QVERIFY(!QFileInfo::exists(file));
    } else {
        QCOMPARE(lines.value(1), "coravel: cut back to what reached the disk: " + path);
        QCOMPARE(lines.size(), 2);
        const FfprobeFacts p = ffprobe(file);
        QVERIFY2(p.read && p.whole && p.packets > 0, qPrintable(describe(p)));
    }
}

// However long the wait would be, a second SIGINT ends it: the file is
// cut back then, named, and reads.
void TestQuitWait::secondSignalEndsTheWaitAtOnce()
{
    QTemporaryDir dir;
    QString file;
    QVERIFY(recordOnAHeldDisk(dir, false, &file));
    QuitDeadline deadline;
    const TerminationSignal terminate(deadline);
    ::raise(SIGINT);
    QTRY_VERIFY(deadline.begun());
    const QByteArray said = stderrOf([] { DeviceManager::finishWritingFiles(600000); },
                                     "waiting for it at most 600 s\n", [] { ::raise(SIGINT); });
    const QList<QByteArray> lines = programLines(said);
    QCOMPARE(lines.value(0), QByteArray("coravel: 1 file is still being written; waiting for it at most 600 s"));
    QCOMPARE(lines.value(1), "coravel: cut back to what reached the disk: " + QFile::encodeName(file));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(VX_GetWritingFileCount(), 0);
    const FfprobeFacts p = ffprobe(file);
    QVERIFY2(p.read && p.whole && p.packets > 0, qPrintable(describe(p)));
}

QTEST_MAIN(TestQuitWait)
#include "tst_quitwait.moc"
