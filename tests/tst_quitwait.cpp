// The quit: SIGTERM ends the event loop as a close does, and the files the
// device library still writes (recordings that ended while the disk took
// nothing) get their time, said on stderr; those still written then are cut
// back, each named there.
#include "tests/support/FfprobeCheck.h"
#include "tests/support/FilesWritten.h"
#include "tests/support/SimRecorderSession.h"

#include "app/TerminationSignal.h"
#include "device/DeviceManager.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<int> s_frames{0};

int onLiveData(int, int type, const unsigned char*, int, RealFrameInfo*)
{
    if (type == VX_DATA_VIDEO)
        ++s_frames;
    return 0;
}

// What the code under `run` writes to stderr.
QByteArray stderrOf(const std::function<void()>& run)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return "no pipe";
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(pipeFds[1], STDERR_FILENO);
    ::close(pipeFds[1]);
    run();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    QByteArray out;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof(buffer))) > 0)
        out.append(buffer, int(n));
    ::close(pipeFds[0]);
    return out;
}

} // namespace

class TestQuitWait : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void terminationEndsTheEventLoop();
    void quitWaitsForTheFilesStillWritten_data();
    void quitWaitsForTheFilesStillWritten();

private:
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

void TestQuitWait::terminationEndsTheEventLoop()
{
    const TerminationSignal terminate;
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    QTimer failsafe;
    failsafe.setSingleShot(true);
    connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    failsafe.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
}

void TestQuitWait::quitWaitsForTheFilesStillWritten_data()
{
    QTest::addColumn<bool>("released"); // the disk takes again while the quit waits
    QTest::newRow("written in time") << true;
    QTest::newRow("cut at the end of the wait") << false;
}

void TestQuitWait::quitWaitsForTheFilesStillWritten()
{
    QFETCH(bool, released);
    QVERIFY(m_session.useProfile("{" + QByteArray(kFastDelays) + "}"));
    const int h = m_session.loginOk();
    QVERIFY(h > 0);
    RealPlayRequest req{554, 1, VX_SELECTOR(1, 0), nullptr};
    const int live = VX_RealPlayEx(h, "vxp://x", "admin", kPassword, onLiveData, &req);
    QVERIFY(live > 0);
    QTRY_VERIFY(s_frames.load() > 2);
    QTemporaryDir dir;
    QCOMPARE(VX_StartSaveRealData(live, dir.path().toLocal8Bit(), 1800, 6000), 0);
    VX_ForceKeyFrame(h, 1, 0, 0);
    const int from = s_frames.load();
    QTRY_VERIFY(s_frames.load() > from + 2 * 25);
    vxsim_hold_disk(1);
    const int more = s_frames.load();
    QTRY_VERIFY(s_frames.load() > more + 10);
    QCOMPARE(VX_StopSaveRealData(live), 0);
    QCOMPARE(VX_StopRealPlay(live), 0);
    QCOMPARE(VX_Logout(h), 0);
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString file = dir.filePath(files.first());

    std::thread release;
    if (released)
        release = std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            vxsim_hold_disk(0);
        });
    const QByteArray said = stderrOf([&] { DeviceManager::finishWritingFiles(released ? 30000 : 200); });
    if (release.joinable())
        release.join();
    // The program's own lines; FFmpeg's encoders may talk at their close.
    QList<QByteArray> lines;
    for (const QByteArray& line : said.split('\n'))
        if (line.startsWith("coravel:"))
            lines << line;
    QCOMPARE(lines.value(0), QByteArray("coravel: 1 file is still being written; waiting for it at most "
                                        + QByteArray(released ? "30" : "1") + " s"));
    QCOMPARE(VX_GetWritingFileCount(), 0);
    if (released) {
        QCOMPARE(lines.size(), 1);
        const FfprobeFacts p = ffprobe(file);
        QVERIFY2(p.read && p.whole && p.packets > 2 * 25, qPrintable(describe(p)));
        return;
    }
    QCOMPARE(lines.size(), 2);
    // What reached the disk whole stays, readable; nothing did: no file,
    // and the line says so.
    if (!QFileInfo::exists(file)) {
        QCOMPARE(lines.value(1), "coravel: removed, nothing reached the disk: " + QFile::encodeName(file));
        return;
    }
    QCOMPARE(lines.value(1), "coravel: cut back to what reached the disk: " + QFile::encodeName(file));
    const FfprobeFacts p = ffprobe(file);
    QVERIFY2(p.read && p.whole, qPrintable(describe(p)));
}

QTEST_GUILESS_MAIN(TestQuitWait)
#include "tst_quitwait.moc"
