// The library's file writer on its own: a queue in front of a saver on a
// thread of its own, the disk it waits for, and the list of writers a quit
// waits for. The saver is a stand-in that notes what reached it; the disk
// is held, or turned by hand, so that nothing here depends on timing. A
// child of this test exits while its writers still write.
#include "tests/support/WaitUntil.h"

#include "LocalDisk.h"
#include "QueuedSaver.h"
#include "WritingFiles.h"

#include <QProcess>
#include <QtTest>

#include <atomic>
#include <memory>
#include <unistd.h>
#include <mutex>
#include <vector>

using namespace vexanet;

namespace {

// What reached the stand-in saver, for the test to read.
struct SaverLog {
    std::mutex mutex;
    std::vector<int64_t> pictures; // their ms
    bool closed = false;
    bool abandoned = false;
    bool cutBack = false;  // abandon(): its file cut back
    int64_t failAtMs = -1; // the picture whose write fails

    std::vector<int64_t> written()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return pictures;
    }
    bool wasClosed()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return closed;
    }
    bool wasAbandoned()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return abandoned;
    }
    bool wasCutBack()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return cutBack;
    }
};

class FakeSaver : public FrameSaver {
public:
    explicit FakeSaver(std::shared_ptr<SaverLog> log) : m_log(std::move(log)) {}

    void setWriteGate(WriteGate gate) override { m_gate = std::move(gate); }
    bool writeHeader(const EncodedLoop&) override { return true; }
    bool video(const uint8_t*, int len, bool, int64_t ms, const EncodedLoop&, WallClock::time_point) override
    {
        if (m_failed || (m_gate && !m_gate(size_t(len))))
            return fail();
        std::lock_guard<std::mutex> lock(m_log->mutex);
        if (ms == m_log->failAtMs) {
            m_log->abandoned = m_failed = true;
            return false;
        }
        m_log->pictures.push_back(ms);
        return true;
    }
    bool audio(const uint8_t*, int, int64_t) override { return !m_failed; }
    bool close() override
    {
        std::lock_guard<std::mutex> lock(m_log->mutex);
        m_log->closed = !m_failed;
        return !m_failed;
    }
    void abandon() override
    {
        fail();
        std::lock_guard<std::mutex> lock(m_log->mutex);
        m_log->cutBack = true;
    }
    bool holdsPictures() const override { return true; }
    Cut cut() const override { return Cut{m_failed ? "/fake/file.mp4" : std::string(), false}; }

private:
    bool fail()
    {
        std::lock_guard<std::mutex> lock(m_log->mutex);
        m_log->abandoned = true;
        m_failed = true;
        return false;
    }

    std::shared_ptr<SaverLog> m_log;
    WriteGate m_gate;
    bool m_failed = false;
};

// Time that moves only when the test moves it.
class HandTurnedTime : public LocalDisk::Time {
public:
    LocalDisk::Clock::time_point now() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_now;
    }
    void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                   LocalDisk::Clock::time_point) override
    {
        ++m_waiting;
        ++m_waits;
        wake.wait(lock);
        --m_waiting;
    }
    void advance(std::chrono::milliseconds by)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now += by;
    }
    // Writes waiting for their time.
    int waiting() const { return m_waiting.load(); }
    // Waits begun so far: a write that looked at the time and waits again.
    int waits() const { return m_waits.load(); }

private:
    std::mutex m_mutex;
    LocalDisk::Clock::time_point m_now;
    std::atomic<int> m_waiting{0};
    std::atomic<int> m_waits{0};
};

// Told from the writer's threads.
struct Told {
    std::atomic<int> failures{0};
    std::atomic<int> toldBeforeTheCut{0}; // failures told while the file was not cut back yet
    std::atomic<int> queueFull{0};
    std::atomic<int> done{0};
    std::atomic<int> whole{-1};
};

const int kQueued = 10 * 25; // ten seconds of pictures
const char* kExitWhileWriting = "--exit-while-writing";

// The thread sleeps, as one that waits on a condition does (Linux's own
// word for it): a test may then change what it waits for.
bool sleeps(pid_t thread)
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(thread));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int name = line.lastIndexOf(')'); // the state follows the thread's name
    return name > 0 && line.mid(name + 2, 1) == "S";
}

// A thread of the test that waits on the writer; it tells its id.
struct WaitingThread {
    std::atomic<pid_t> id{0};
    std::atomic<int> result{-1};
    std::thread thread;

    void start(const std::function<bool()>& wait)
    {
        thread = std::thread([this, wait] {
            id = ::gettid();
            result = wait() ? 1 : 0;
        });
    }
    // Inside its wait, asleep.
    bool waits() const { return result.load() < 0 && id.load() != 0 && sleeps(id.load()); }
};

} // namespace

class TestQueuedSaver : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void closeWhileAWriteIsUnderWay();
    void failureBeforeTheCloseIsToldOnce();
    void failureAfterTheCloseIsTheCloseResult();
    void fullQueueEndsTheFileAndStillWritesIt();
    void waitingGiverFollowsTheDisk();
    void cutShortGivesUpTheWriteUnderWay();
    void quitCutsWhatStillWrites();
    void filesWrittenAtOnceShareTheRate();
    void givenUpWriteGivesBackItsShare_data();
    void givenUpWriteGivesBackItsShare();
    void giverHearsOfRoomAndOfAllWritten();
    void exitWhileWritingRacesNothing();

private:
    std::shared_ptr<QueuedSaver> startWriter(QueuedSaver::WhenFull whenFull = QueuedSaver::WhenFull::Fail,
                                             LocalDisk* disk = nullptr);
    bool give(int64_t ms);
    // The writer's finish(), its result noted in m_told.
    bool finishTold();

    std::shared_ptr<EncodedLoop> m_format = std::make_shared<EncodedLoop>();
    std::vector<uint8_t> m_picture = std::vector<uint8_t>(1000, 0x42);
    std::shared_ptr<SaverLog> m_log;
    std::unique_ptr<LocalDisk> m_disk;
    // A disk whose time the test turns, for a writer of its own.
    std::unique_ptr<HandTurnedTime> m_time;
    std::unique_ptr<LocalDisk> m_turnedDisk;
    std::unique_ptr<Told> m_told;
    std::shared_ptr<QueuedSaver> m_writer;
};

void TestQueuedSaver::init()
{
    m_log = std::make_shared<SaverLog>();
    m_disk = std::make_unique<LocalDisk>();
    m_time = std::make_unique<HandTurnedTime>();
    m_turnedDisk = std::make_unique<LocalDisk>(m_time.get());
    m_told = std::make_unique<Told>();
}

void TestQueuedSaver::cleanup()
{
    // A test that failed half-way leaves no writer waiting on the held disk.
    if (m_writer)
        m_writer->cutNow();
    m_disk->hold(false);
    QVERIFY(waitUntil([] { return WritingFiles::instance().count() == 0; }));
    m_writer.reset();
}

std::shared_ptr<QueuedSaver> TestQueuedSaver::startWriter(QueuedSaver::WhenFull whenFull, LocalDisk* disk)
{
    QueuedSaver::Setup setup;
    setup.saver = std::make_unique<FakeSaver>(m_log);
    setup.whenFull = whenFull;
    setup.disk = disk ? disk : m_disk.get();
    Told* told = m_told.get();
    std::shared_ptr<SaverLog> log = m_log;
    setup.failed = [told, log](QueuedSaver::Failure failure) {
        ++(failure == QueuedSaver::Failure::QueueFull ? told->queueFull : told->failures);
        if (failure == QueuedSaver::Failure::Write && !log->wasCutBack())
            ++told->toldBeforeTheCut;
    };
    m_writer = QueuedSaver::start(std::move(setup));
    return m_writer;
}

bool TestQueuedSaver::finishTold()
{
    Told* told = m_told.get();
    return m_writer->finish([told](bool whole) {
        told->whole = whole;
        ++told->done;
    });
}

bool TestQueuedSaver::give(int64_t ms)
{
    return m_writer->video(m_format, m_picture.data(), int(m_picture.size()), true, ms, m_format, ms);
}

// The end is asked while the disk takes nothing: the call returns at once,
// and once the disk takes again every picture given is written, the file
// closed whole and told once.
void TestQueuedSaver::closeWhileAWriteIsUnderWay()
{
    startWriter();
    m_disk->hold(true);
    for (int ms = 0; ms < 400; ms += 40)
        QVERIFY(give(ms));
    Told* told = m_told.get();
    QVERIFY(finishTold());
    QVERIFY(!give(400)); // nothing more once its end is asked
    QVERIFY(m_writer->finish()); // asked again: still one result
    QCOMPARE(m_told->done.load(), 0);
    QVERIFY(m_log->written().size() < 10);

    m_disk->hold(false);
    QVERIFY(waitUntil([told] { return told->done.load() > 0; }));
    QCOMPARE(m_log->written().size(), size_t(10));
    QVERIFY(m_log->wasClosed());
    QCOMPARE(m_told->whole.load(), 1);
    QCOMPARE(m_writer->writtenMark(), int64_t(360));
    QVERIFY(waitUntil([this] { return m_writer->fileClosed(); }));
    QCOMPARE(m_told->done.load(), 1);
    QCOMPARE(m_told->failures.load(), 0);
}

// A write that fails before the end is asked ends the file by itself, told
// once through failed, once the file is cut back; the end asked then is
// refused and tells nothing.
void TestQueuedSaver::failureBeforeTheCloseIsToldOnce()
{
    startWriter();
    m_log->failAtMs = 80;
    for (int ms = 0; ms < 200; ms += 40)
        give(ms);
    Told* told = m_told.get();
    QVERIFY(waitUntil([told] { return told->failures.load() > 0; }));
    QVERIFY(m_writer->failedByItself());
    QVERIFY(!give(200));
    QVERIFY(!finishTold());
    QVERIFY(waitUntil([this] { return m_writer->fileClosed(); }));
    QCOMPARE(m_told->failures.load(), 1);
    QCOMPARE(m_told->done.load(), 0);
    QVERIFY(m_log->wasCutBack());
    // Whoever hears of it finds the file as it stays.
    QCOMPARE(m_told->toldBeforeTheCut.load(), 0);
    QCOMPARE(m_log->written(), (std::vector<int64_t>{0, 40}));
}

// The end asked first, the write that then fails (a disk that filled while
// the queue drained) is the end's result: not whole, and no failure told.
void TestQueuedSaver::failureAfterTheCloseIsTheCloseResult()
{
    startWriter();
    m_disk->hold(true);
    m_log->failAtMs = 120;
    for (int ms = 0; ms < 200; ms += 40)
        QVERIFY(give(ms));
    Told* told = m_told.get();
    QVERIFY(finishTold());
    m_disk->hold(false);
    QVERIFY(waitUntil([told] { return told->done.load() > 0; }));
    QCOMPARE(m_told->whole.load(), 0);
    QVERIFY(m_log->wasAbandoned());
    QVERIFY(waitUntil([this] { return m_writer->fileClosed(); }));
    QCOMPARE(m_told->failures.load(), 0);
    QCOMPARE(m_told->done.load(), 1);
}

// A live giver never waits: once ten seconds are queued the next picture
// ends the file at once (told), and what the queue holds is still written
// and closed whole.
void TestQueuedSaver::fullQueueEndsTheFileAndStillWritesIt()
{
    startWriter();
    m_disk->hold(true);
    int64_t ms = 0;
    // The writer may hold one picture itself, out of the queue.
    while (m_told->queueFull.load() == 0 && ms < 2 * kQueued * 40) {
        give(ms);
        ms += 40;
    }
    QCOMPARE(m_told->queueFull.load(), 1);
    QVERIFY(m_writer->failedByItself());
    QVERIFY(!give(ms));
    QVERIFY(!m_writer->finish());
    const int64_t lastTaken = ms - 80;
    m_disk->hold(false);
    QVERIFY(waitUntil([this] { return m_writer->fileClosed(); }));
    const std::vector<int64_t> written = m_log->written();
    QVERIFY2(written.size() >= size_t(kQueued), qPrintable(QString::number(written.size())));
    QCOMPARE(written.back(), lastTaken);
    QVERIFY(m_log->wasClosed());
    QVERIFY(!m_log->wasAbandoned());
    QCOMPARE(m_told->failures.load(), 0);
    QCOMPARE(m_told->queueFull.load(), 1);
}

// A download's giver waits for room instead, and hears of it in time.
void TestQueuedSaver::waitingGiverFollowsTheDisk()
{
    startWriter(QueuedSaver::WhenFull::Wait);
    m_disk->hold(true);
    int64_t ms = 0;
    while (m_writer->waitForRoom(QueuedSaver::Clock::now())) {
        QVERIFY(give(ms));
        ms += 40;
    }
    QVERIFY(ms >= kQueued * 40);
    QVERIFY(!m_writer->waitWritten(QueuedSaver::Clock::now() + std::chrono::milliseconds(20)));
    QCOMPARE(m_writer->writtenMark(), int64_t(-1));
    m_disk->hold(false);
    QVERIFY(m_writer->waitForRoom(QueuedSaver::Clock::now() + std::chrono::seconds(5)));
    QVERIFY(m_writer->waitWritten(QueuedSaver::Clock::now() + std::chrono::seconds(5)));
    QCOMPARE(m_writer->writtenMark(), ms - 40);
    QCOMPARE(m_told->queueFull.load(), 0);
    QVERIFY(m_writer->close());
}

// A download stopped on a disk that takes nothing ends at once with what
// reached the disk: the write under way and the queue are given up.
void TestQueuedSaver::cutShortGivesUpTheWriteUnderWay()
{
    startWriter(QueuedSaver::WhenFull::Wait);
    QVERIFY(give(0));
    QVERIFY(m_writer->waitWritten(QueuedSaver::Clock::now() + std::chrono::seconds(5)));
    m_disk->hold(true);
    for (int ms = 40; ms < 400; ms += 40)
        QVERIFY(give(ms));
    // The writer waits inside the disk's take for the picture of 40 ms.
    QVERIFY(waitUntil([this] { return m_disk->takesUnderWay() == 1; }));
    m_writer->cutShort(true);
    QVERIFY(!m_writer->close());
    QCOMPARE(m_log->written(), std::vector<int64_t>{0});
    QVERIFY(m_log->wasAbandoned());
    QCOMPARE(m_told->failures.load(), 0);
}

// The quit gives the writers a time, then cuts each one still writing and
// names its file; a writer that finished meanwhile is not named.
void TestQueuedSaver::quitCutsWhatStillWrites()
{
    auto log = m_log;
    startWriter();
    std::shared_ptr<QueuedSaver> fast = m_writer;
    QVERIFY(give(0));
    QVERIFY(fast->finish());
    QVERIFY(waitUntil([fast] { return fast->fileClosed(); }));

    m_log = std::make_shared<SaverLog>();
    startWriter();
    m_disk->hold(true);
    QVERIFY(give(0));
    QVERIFY(m_writer->finish());
    QVERIFY(waitUntil([] { return WritingFiles::instance().count() == 1; }));
    std::vector<std::string> cut;
    const int n = WritingFiles::instance().finish(WritingFiles::Clock::now() + std::chrono::milliseconds(50),
                                                  [&cut](const std::string& path, bool) { cut.push_back(path); });
    QCOMPARE(n, 1);
    QCOMPARE(cut, std::vector<std::string>{"/fake/file.mp4"});
    QVERIFY(m_log->wasAbandoned());
    QCOMPARE(WritingFiles::instance().count(), 0);
    QVERIFY(log->wasClosed());
}

// One disk: the second of two files written at once waits for the first.
void TestQueuedSaver::filesWrittenAtOnceShareTheRate()
{
    HandTurnedTime time;
    LocalDisk disk(&time);
    disk.setRate(1000);
    std::atomic<int> done{0};
    auto write = [&] {
        disk.take(1000, nullptr);
        ++done;
    };
    std::thread first(write);
    std::thread second(write);
    auto turn = [&](int ms) {
        time.advance(std::chrono::milliseconds(ms));
        disk.timeMoved();
    };
    // Both asked for their second before any time passed.
    QVERIFY(waitUntil([&] { return time.waiting() == 2; }));
    int waits = time.waits();
    turn(1000);
    // The first is done; the second looked at the time and waits again.
    QVERIFY(waitUntil([&] { return done.load() == 1 && time.waits() >= waits + 1 && time.waiting() == 1; }));
    waits = time.waits();
    turn(999);
    QVERIFY(waitUntil([&] { return time.waits() > waits && time.waiting() == 1; }));
    QCOMPARE(done.load(), 1);
    turn(1);
    QVERIFY(waitUntil([&] { return done.load() == 2; }));
    first.join();
    second.join();
}

void TestQueuedSaver::givenUpWriteGivesBackItsShare_data()
{
    QTest::addColumn<bool>("bookedAfter"); // the next write was asked before the give-up
    QTest::newRow("the next write asked after it") << false;
    QTest::newRow("the next write booked behind it") << true;
}

// 10 kB/s: a write of 64 KiB would take 6.55 s. Given up after 0.1 s, it
// gives the rest back: the 1,000 bytes after it take their own 0.1 s.
void TestQueuedSaver::givenUpWriteGivesBackItsShare()
{
    QFETCH(bool, bookedAfter);
    HandTurnedTime time;
    LocalDisk disk(&time);
    disk.setRate(10000);
    std::atomic<bool> givenUp{false};
    std::atomic<int> result{-1};
    std::thread big([&] { result = disk.take(64 * 1024, [&] { return givenUp.load(); }) ? 1 : 0; });
    std::atomic<bool> nextDone{false};
    std::thread next;
    auto startNext = [&] {
        next = std::thread([&] {
            disk.take(1000, nullptr);
            nextDone = true;
        });
    };
    auto turn = [&](int ms) {
        time.advance(std::chrono::milliseconds(ms));
        disk.timeMoved();
    };
    // Whatever fails, both end and are joined.
    const std::shared_ptr<void> joined(nullptr, [&](void*) {
        givenUp = true;
        turn(100000);
        for (std::thread* t : {&big, &next})
            if (t->joinable())
                t->join();
    });
    QVERIFY(waitUntil([&] { return time.waiting() == 1; }));
    if (bookedAfter) {
        startNext();
        QVERIFY(waitUntil([&] { return time.waiting() == 2; }));
    }
    turn(100);
    givenUp = true;
    disk.wake();
    big.join();
    QCOMPARE(result.load(), 0);
    if (!bookedAfter)
        startNext();
    QVERIFY(waitUntil([&] { return time.waiting() == 1; }));
    int waits = time.waits();
    turn(99);
    QVERIFY(waitUntil([&] { return time.waits() > waits && time.waiting() == 1; }));
    QVERIFY(!nextDone.load());
    turn(1);
    QVERIFY(waitUntil([&] { return nextDone.load(); }));
}

// A giver waiting for room hears of it once the writer takes a picture
// (its write still waits for the disk), and one waiting for everything to
// be written hears of that once the last write is done; neither waits for
// a time to run out.
void TestQueuedSaver::giverHearsOfRoomAndOfAllWritten()
{
    HandTurnedTime& time = *m_time;
    LocalDisk& disk = *m_turnedDisk;
    disk.setRate(int(m_picture.size())); // a picture a second
    startWriter(QueuedSaver::WhenFull::Wait, &disk);
    QVERIFY(give(0));
    QVERIFY(waitUntil([&] { return time.waiting() == 1; }));
    int64_t ms = 40;
    while (m_writer->waitForRoom(QueuedSaver::Clock::now())) {
        QVERIFY(give(ms));
        ms += 40;
    }
    const auto never = QueuedSaver::Clock::now() + std::chrono::hours(1);
    std::shared_ptr<QueuedSaver> writer = m_writer;
    WaitingThread giver;
    WaitingThread waiter;
    // Whatever fails, both end and are joined; a cut wakes whoever waits.
    const std::shared_ptr<void> joined(nullptr, [&](void*) {
        writer->cutNow();
        for (WaitingThread* t : {&giver, &waiter})
            if (t->thread.joinable())
                t->thread.join();
    });
    giver.start([&] { return writer->waitForRoom(never); });
    QVERIFY(waitUntil([&] { return giver.waits(); }));
    // The first picture written; the writer takes the next one and waits
    // for the disk again.
    time.advance(std::chrono::milliseconds(1000));
    disk.timeMoved();
    QVERIFY(waitUntil([&] { return giver.result.load() >= 0; }));
    QCOMPARE(giver.result.load(), 1);

    // The queue down to its last picture, whose write then waits.
    for (int64_t left = ms - 80; left > 0; left -= 40) {
        const int waits = time.waits();
        time.advance(std::chrono::milliseconds(1000));
        disk.timeMoved();
        QVERIFY(waitUntil([&] { return time.waits() > waits && time.waiting() == 1; }));
    }
    waiter.start([&] { return writer->waitWritten(never); });
    QVERIFY(waitUntil([&] { return waiter.waits(); }));
    QCOMPARE(waiter.result.load(), -1);
    time.advance(std::chrono::milliseconds(1000));
    disk.timeMoved();
    QVERIFY(waitUntil([&] { return waiter.result.load() >= 0; }));
    QCOMPARE(waiter.result.load(), 1);
    QCOMPARE(m_writer->writtenMark(), ms - 40);
    QVERIFY(m_writer->close());
}

// The exit of a process whose writers still write, their owners alive and
// the drain skipped: each writer is cut and its thread joined by then, and
// nothing of the list is touched once it is gone (ThreadSanitizer reports
// a race or a thread left otherwise, and the child then fails).
void TestQueuedSaver::exitWhileWritingRacesNothing()
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {kExitWhileWriting});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray said = child.readAllStandardError();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, said.constData());
    QVERIFY2(!said.contains("ThreadSanitizer"), said.constData());
    QCOMPARE(child.readAllStandardOutput(), QByteArray("16 writing\n"));
}

namespace {

// The child: 16 writers on a held disk, each inside the disk's take, and
// the process exits with their owners alive.
int exitWhileWriting()
{
    // Made before the writers' list, so that they outlive it at the exit.
    static LocalDisk disk;
    static std::vector<std::shared_ptr<QueuedSaver>> owners;
    static const auto format = std::make_shared<EncodedLoop>();
    static const std::vector<uint8_t> picture(1000, 0x42);
    disk.hold(true);
    for (int i = 0; i < 16; ++i) {
        QueuedSaver::Setup setup;
        setup.saver = std::make_unique<FakeSaver>(std::make_shared<SaverLog>());
        setup.disk = &disk;
        owners.push_back(QueuedSaver::start(std::move(setup)));
        owners.back()->video(format, picture.data(), int(picture.size()), true, 0, format);
        owners.back()->finish();
    }
    if (!waitUntil([] { return disk.takesUnderWay() == 16; }))
        return 3;
    std::printf("%d writing\n", WritingFiles::instance().count());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && qstrcmp(argv[1], kExitWhileWriting) == 0)
        return exitWhileWriting();
    QCoreApplication app(argc, argv);
    TestQueuedSaver test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_queuedsaver.moc"
