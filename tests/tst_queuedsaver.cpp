// The library's file writer on its own: a queue in front of a saver on a
// thread of its own, the disk it waits for, and the list of writers a quit
// waits for. The saver is a stand-in that notes what reached it; the disk
// is held, or turned by hand, so that nothing here depends on timing.
#include "LocalDisk.h"
#include "QueuedSaver.h"
#include "WritingFiles.h"

#include <QtTest>

#include <atomic>
#include <memory>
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
};

class FakeSaver : public FrameSaver {
public:
    explicit FakeSaver(std::shared_ptr<SaverLog> log) : m_log(std::move(log)) {}

    void setWriteGate(WriteGate gate) override { m_gate = std::move(gate); }
    bool writeHeader(const EncodedLoop&) override { return true; }
    bool video(const uint8_t*, int len, bool, int64_t ms, const EncodedLoop&) override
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
    void abandon() override { fail(); }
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

private:
    std::mutex m_mutex;
    LocalDisk::Clock::time_point m_now;
    std::atomic<int> m_waiting{0};
};

// Told from the writer's threads.
struct Told {
    std::atomic<int> failures{0};
    std::atomic<int> queueFull{0};
    std::atomic<int> done{0};
    std::atomic<int> whole{-1};
};

const int kQueued = 10 * 25; // ten seconds of pictures

bool waitUntil(const std::function<bool()>& condition, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(1);
    }
    return true;
}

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

private:
    std::shared_ptr<QueuedSaver> startWriter(QueuedSaver::WhenFull whenFull = QueuedSaver::WhenFull::Fail);
    bool give(int64_t ms);
    // The writer's finish(), its result noted in m_told.
    bool finishTold();

    std::shared_ptr<EncodedLoop> m_format = std::make_shared<EncodedLoop>();
    std::vector<uint8_t> m_picture = std::vector<uint8_t>(1000, 0x42);
    std::shared_ptr<SaverLog> m_log;
    std::unique_ptr<LocalDisk> m_disk;
    std::unique_ptr<Told> m_told;
    std::shared_ptr<QueuedSaver> m_writer;
};

void TestQueuedSaver::init()
{
    m_log = std::make_shared<SaverLog>();
    m_disk = std::make_unique<LocalDisk>();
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

std::shared_ptr<QueuedSaver> TestQueuedSaver::startWriter(QueuedSaver::WhenFull whenFull)
{
    QueuedSaver::Setup setup;
    setup.saver = std::make_unique<FakeSaver>(m_log);
    setup.whenFull = whenFull;
    setup.disk = m_disk.get();
    Told* told = m_told.get();
    setup.failed = [told](QueuedSaver::Failure failure) {
        ++(failure == QueuedSaver::Failure::QueueFull ? told->queueFull : told->failures);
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
    QVERIFY(waitUntil([this] { return m_writer->done(); }));
    QCOMPARE(m_told->done.load(), 1);
    QCOMPARE(m_told->failures.load(), 0);
}

// A write that fails before the end is asked ends the file by itself, told
// once through failed; the end asked then is refused and tells nothing.
void TestQueuedSaver::failureBeforeTheCloseIsToldOnce()
{
    startWriter();
    m_log->failAtMs = 80;
    for (int ms = 0; ms < 200; ms += 40)
        give(ms);
    Told* told = m_told.get();
    QVERIFY(waitUntil([told] { return told->failures.load() > 0; }));
    QVERIFY(m_writer->ended());
    QVERIFY(!give(200));
    QVERIFY(!finishTold());
    QVERIFY(waitUntil([this] { return m_writer->done(); }));
    QCOMPARE(m_told->failures.load(), 1);
    QCOMPARE(m_told->done.load(), 0);
    QVERIFY(m_log->wasAbandoned());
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
    QVERIFY(waitUntil([this] { return m_writer->done(); }));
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
    QVERIFY(m_writer->ended());
    QVERIFY(!give(ms));
    QVERIFY(!m_writer->finish());
    const int64_t lastTaken = ms - 80;
    m_disk->hold(false);
    QVERIFY(waitUntil([this] { return m_writer->done(); }));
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
    QVERIFY(waitUntil([fast] { return fast->done(); }));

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
    turn(1000);
    QVERIFY(waitUntil([&] { return done.load() == 1 && time.waiting() == 1; }));
    turn(999);
    QVERIFY(waitUntil([&] { return time.waiting() == 1; }));
    QCOMPARE(done.load(), 1);
    turn(1);
    QVERIFY(waitUntil([&] { return done.load() == 2; }));
    first.join();
    second.join();
}

QTEST_GUILESS_MAIN(TestQueuedSaver)
#include "tst_queuedsaver.moc"
