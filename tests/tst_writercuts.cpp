// The library's file writer over real MP4 files: where the quit's cut
// falls (the header's write, a fragment's, the close's) and what it names,
// and the names of a recording's files. The disk is held, so that each cut
// falls on the write the row names, and the wall clock that stamps the
// pictures is the test's.
#include "tests/support/FfprobeCheck.h"
#include "tests/support/Mp4ReadBack.h"
#include "tests/support/WaitUntil.h"

#include "LocalDisk.h"
#include "LoopEncoder.h"
#include "QueuedSaver.h"
#include "StreamSaver.h"
#include "WritingFiles.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

using namespace vexanet;

namespace {

const int kFrameMs = 40;

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestWriterCuts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void quitNamesTheFileWhicheverWriteItCuts_data();
    void quitNamesTheFileWhicheverWriteItCuts();
    void nextFileIsNamedByItsFirstPicture_data();
    void nextFileIsNamedByItsFirstPicture();

private:
    // A recording's writer into m_dir, its header due at once.
    void startWriter(int maxSeconds = 0);
    // The pictures from..to-1 of the stream (the loop's key frame every 50).
    void give(int from, int to);

    std::shared_ptr<EncodedLoop> m_loop;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LocalDisk> m_disk;
    std::atomic<int64_t> m_wallSeconds{0}; // 0: the system's clock
    std::shared_ptr<QueuedSaver> m_writer;
};

void TestWriterCuts::initTestCase()
{
    std::string error;
    m_loop = LoopEncoder::encode(1, 1, SimPictures::Plain, [] { return false; }, &error);
    QVERIFY2(m_loop, error.c_str());
    QCOMPARE(m_loop->frames.size(), size_t(100));
    QVERIFY(m_loop->key[0] && m_loop->key[50]);
}

void TestWriterCuts::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_disk = std::make_unique<LocalDisk>();
    m_wallSeconds = 0;
}

void TestWriterCuts::cleanup()
{
    // A test that failed half-way leaves no writer on the held disk.
    if (m_writer)
        m_writer->cutNow();
    m_disk->hold(false);
    QVERIFY(waitUntil([] { return WritingFiles::instance().count() == 0; }));
    m_writer.reset();
}

void TestWriterCuts::startWriter(int maxSeconds)
{
    auto saver = std::make_unique<StreamSaver>(m_dir->path().toStdString(), maxSeconds, 0, false);
    QVERIFY(saver->begin(m_loop.get()));
    QueuedSaver::Setup setup;
    setup.saver = std::move(saver);
    setup.format = m_loop;
    setup.disk = m_disk.get();
    std::atomic<int64_t>* wall = &m_wallSeconds;
    setup.wallClock = [wall] {
        const int64_t s = wall->load();
        return s == 0 ? FrameSaver::WallClock::now() : FrameSaver::WallClock::from_time_t(std::time_t(s));
    };
    m_writer = QueuedSaver::start(std::move(setup));
}

void TestWriterCuts::give(int from, int to)
{
    for (int n = from; n < to; ++n) {
        const size_t k = size_t(n) % m_loop->frames.size();
        const std::vector<uint8_t>& frame = m_loop->frames[k];
        QVERIFY(m_writer->video(m_loop, frame.data(), int(frame.size()), m_loop->key[k], int64_t(n) * kFrameMs,
                                m_loop, n));
    }
}

void TestWriterCuts::quitNamesTheFileWhicheverWriteItCuts_data()
{
    QTest::addColumn<int>("written"); // pictures given and handled while the disk takes
    QTest::addColumn<int>("held");    // pictures given once it is held: -1, it is held from the start
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<int>("kept"); // pictures the file keeps

    // A key frame every 50 pictures: each one writes the fragment before it.
    QTest::newRow("the header's write") << 0 << -1 << true << true << 0;
    QTest::newRow("the first fragment's write") << 50 << 1 << true << true << 0;
    QTest::newRow("a fragment's write") << 100 << 1 << true << false << 50;
    QTest::newRow("the close's write, before any fragment") << 30 << 0 << true << true << 0;
    QTest::newRow("the close's write") << 80 << 0 << true << false << 50;
    QTest::newRow("no write: the file was closed whole") << 80 << -2 << false << false << 80;
}

// The quit cuts a file, whichever write waits for the disk then: the file
// is named, with what reached the disk whole, or as removed when nothing
// of it did and it is gone.
void TestWriterCuts::quitNamesTheFileWhicheverWriteItCuts()
{
    QFETCH(int, written);
    QFETCH(int, held);
    QFETCH(bool, named);
    QFETCH(bool, removed);
    QFETCH(int, kept);
    if (held == -1)
        m_disk->hold(true);
    startWriter();
    QCOMPARE(filesIn(m_dir->path()).size(), 1);
    const QString file = m_dir->filePath(filesIn(m_dir->path()).first());
    give(0, written);
    if (held != -1)
        QVERIFY(m_writer->waitWritten(QueuedSaver::Clock::now() + std::chrono::seconds(10)));
    if (held >= 0) {
        m_disk->hold(true);
        give(written, written + held);
    }
    QVERIFY(m_writer->finish());
    if (held == -2)
        QVERIFY(waitUntil([this] { return m_writer->fileClosed(); }));
    else // the header's, the fragment's or the close's write waits
        QVERIFY(waitUntil([this] { return m_disk->takesUnderWay() == 1; }));

    std::vector<std::pair<std::string, bool>> said;
    const int n = WritingFiles::instance().finish(
        WritingFiles::Clock::now(), [&said](const std::string& path, bool gone) { said.emplace_back(path, gone); });
    QCOMPARE(n, named ? 1 : 0);
    QCOMPARE(int(said.size()), n);
    if (named) {
        QCOMPARE(QString::fromStdString(said.front().first), file);
        QCOMPARE(said.front().second, removed);
    }
    QCOMPARE(QFileInfo::exists(file), !removed);
    if (removed)
        return;
    const FfprobeFacts p = ffprobe(file);
    QVERIFY2(p.read && p.whole, qPrintable(describe(p)));
    const std::vector<int64_t> times = videoTimesMs(file);
    QCOMPARE(int(times.size()), kept);
    QCOMPARE(times.back(), int64_t(kept - 1) * kFrameMs);
}

void TestWriterCuts::nextFileIsNamedByItsFirstPicture_data()
{
    QTest::addColumn<int>("maxSeconds");
    // The recorder came back: the stream's next key frame opens the file.
    QTest::newRow("after the recorder returns") << 0;
    QTest::newRow("after a length bound") << 2;
}

// The disk takes nothing while the pictures come, so that the writer
// reaches the next file long after its first picture: the file is named by
// that picture's time, not by the writer's.
void TestWriterCuts::nextFileIsNamedByItsFirstPicture()
{
    QFETCH(int, maxSeconds);
    const QDateTime first = QDateTime::currentDateTime().addDays(400);
    m_disk->hold(true);
    startWriter(maxSeconds);
    m_wallSeconds = first.toSecsSinceEpoch();
    give(0, 50);
    if (maxSeconds == 0)
        m_writer->endFile();
    const QDateTime next = first.addSecs(20);
    m_wallSeconds = next.toSecsSinceEpoch();
    give(50, 100);
    m_disk->hold(false);
    QVERIFY(m_writer->close());
    const QStringList files = filesIn(m_dir->path());
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.last(), next.toString(QStringLiteral("yyyyMMddHHmmss")) + ".mp4");
    const std::vector<int64_t> times = videoTimesMs(m_dir->filePath(files.last()));
    QCOMPARE(int(times.size()), 50);
}

QTEST_GUILESS_MAIN(TestWriterCuts)
#include "tst_writercuts.moc"
