// The shared helpers: folders, image buttons, the local settings copy,
// centring and the heap's thresholds.
#include "common/AppFolder.h"
#include "common/FileHelpers.h"
#include "common/FreeFileName.h"
#include "common/HeapRelease.h"
#include "common/LocalConfig.h"
#include "common/UiHelpers.h"

#include <QtTest>
#include <QPushButton>
#include <QScreen>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

class TestHelpers : public QObject {
    Q_OBJECT
private slots:
    void makeDirPath_data();
    void makeDirPath();
    void freeFileNameUpToItsLastCount_data();
    void freeFileNameUpToItsLastCount();
    void setButtonImages();
    void copyLocalConfigWithoutControl();
    void centreOnScreen();
    void largeBlocksStayMappedApart();
    void threadsShareAFewArenas();

private:
    // One folder serves all rows of the makeDirPath test, so folders made by one row are still
    // there in the next. It is removed together with the test object.
    QTemporaryDir m_dir;
};

void TestHelpers::makeDirPath_data()
{
    QTest::addColumn<QString>("relative"); // under the test's folder; "-" for none
    QTest::addColumn<bool>("exists");
    QTest::newRow("new nested folders") << QStringLiteral("a/b/c/d") << true;
    QTest::newRow("existing folder") << QStringLiteral(".") << true;
    QTest::newRow("closing slash") << QStringLiteral("e/f/") << true;
    // The name is given as bytes so that it does not depend on the encoding of this source. It
    // must reach the disk as the same UTF-8.
    QTest::newRow("UTF-8 name") << QString::fromUtf8("\xe5\xbd\x95\xe5\x83\x8f/CH_01") << true;
    // A plain file stands where a folder would be needed, so nothing can be created below it.
    QTest::newRow("under a file") << QStringLiteral("plain.txt/sub") << false;
    QTest::newRow("the file itself") << QStringLiteral("plain.txt") << false;
}

void TestHelpers::makeDirPath()
{
    QFETCH(QString, relative);
    QFETCH(bool, exists);
    QVERIFY(m_dir.isValid());
    // Made anew for each row, as rows can be run singly; the last two rows need a file in the way.
    QFile file(m_dir.filePath(QStringLiteral("plain.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    const QString path = m_dir.path() + QLatin1Char('/') + relative;
    // The leading colons are needed: inside the class the plain name means the test method, which
    // hides the helper.
    QCOMPARE(::makeDirPath(path.toUtf8().constData()), exists);
    // Checks the disk as well as the return value. For "the file itself" the path exists, yet it
    // is not a folder and the helper must say false.
    QCOMPARE(QFileInfo(path).isDir(), exists);
}

void TestHelpers::freeFileNameUpToItsLastCount_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("free"); // the one count the try gets; every other is taken
    QTest::addColumn<QString>("name"); // empty: none
    QTest::newRow("the name itself") << 0 << 0 << "NAME.jpg";
    QTest::newRow("a count") << 0 << 12 << "NAME_12.jpg";
    QTest::newRow("the last count") << 0 << 999 << "NAME_999.jpg";
    // The counts end at 999, so a free 1000 is never offered and the search gives up with an empty
    // name.
    QTest::newRow("NAME to NAME_999 taken") << 0 << 1000 << "";
    // The search only goes upwards: started at 5, it does not come back to the free 3.
    QTest::newRow("free below the start") << 5 << 3 << "";
    // A negative start is taken as 0, which is the name without a count.
    QTest::newRow("a start below nothing") << -4 << 0 << "NAME.jpg";
}

void TestHelpers::freeFileNameUpToItsLastCount()
{
    QFETCH(int, from);
    QFETCH(int, free);
    QFETCH(QString, name);
    const QString stem = QStringLiteral("NAME");
    const QString extension = QStringLiteral(".jpg");
    int index = -1;
    // Stands in for the disk: it grants the one name built from free and calls the others taken.
    // No file is made, so even a thousand tries cost little.
    const QString got = FreeFileName::first(stem, extension, from, [&](const QString& path) {
        return path == FreeFileName::numbered(stem, free, extension) ? FreeFileName::Claim::Got
                                                                     : FreeFileName::Claim::Taken;
    }, &index);
    QCOMPARE(got, name);
    // Without a free name the index must read -1, the value it was given before the call.
    QCOMPARE(index, name.isEmpty() ? -1 : free);
}

void TestHelpers::setButtonImages()
{
    setAppFolder(QStringLiteral("/opt/coravel"));
    QPushButton button;
    // Set to something other than NoFocus first, so that the check below can only pass if the
    // helper changed it.
    button.setFocusPolicy(Qt::StrongFocus);
    ::setButtonImages(&button, QStringLiteral("vc_snap.png"), QStringLiteral("vc_snapA.png"),
                      QStringLiteral("vc_snapB.png"));
    // The text is compared whole, so a changed space or order in the style sheet fails here even
    // where Qt would draw the same.
    QCOMPARE(button.styleSheet(),
             QStringLiteral("QPushButton {border-image:url(/opt/coravel/image/vc_snap.png); "
                            "font-size:12px;} QPushButton:hover:pressed {border-image:url("
                            "/opt/coravel/image/vc_snapA.png);font-size:12px;} "
                            "QPushButton:hover:!pressed {border-image:url("
                            "/opt/coravel/image/vc_snapB.png);font-size:12px;} "));
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    ::setButtonImages(nullptr, QString(), QString(), QString());
    // The helper takes the folder from shared state, which would otherwise carry this path into
    // the tests that follow.
    setAppFolder(QString());
}

void TestHelpers::copyLocalConfigWithoutControl()
{
    SYSCNF_LOCAL_CONFIG_INFO info;
    // Filled with a pattern first, so that a byte the helper leaves alone shows up as 0xab and not
    // as a zero that was there by chance.
    std::memset(&info, 0xab, sizeof(info));
    QCOMPARE(copyLocalConfig(&info), 0);
    const SYSCNF_LOCAL_CONFIG_INFO zero{};
    QVERIFY(std::memcmp(&info, &zero, sizeof(info)) == 0);
    QCOMPARE(copyLocalConfig(nullptr), 0);
}

void TestHelpers::centreOnScreen()
{
    QWidget window;
    window.resize(400, 300);
    ::centreOnScreen(&window);
    QScreen* screen = QGuiApplication::primaryScreen();
    // With two or more screens the window is centred on the primary one, otherwise on the whole
    // virtual desktop. For an area of 1920 by 1080 the position is (760, 390).
    const QSize area = QGuiApplication::screens().size() >= 2 ? screen->geometry().size()
                                                              : screen->virtualGeometry().size();
    QCOMPARE(window.pos(), QPoint((area.width() - 400) / 2, (area.height() - 300) / 2));
}

// After a large block came and went, malloc by itself would take blocks up
// to its size from an arena, where their memory stays once freed; with the
// thresholds fixed they are mapped apart and given back.
void TestHelpers::largeBlocksStayMappedApart()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("the sanitizer's own allocator stands in for glibc's malloc");
#elif defined(__GLIBC__)
    // Has to come before the first large block: by default glibc raises its mapping threshold when
    // a mapped block is freed, and fixing the thresholds turns that off.
    fixHeapThresholds();
    void* big = std::malloc(8 << 20);
    QVERIFY(big);
    std::memset(big, 1, 8 << 20);
    std::free(big);
    // hblkhd counts the bytes in blocks mapped apart. It is read after the 8 MiB block is gone, so
    // the growth seen below belongs to the new block.
    const size_t before = mallinfo2().hblkhd;
    void* block = std::malloc(1 << 20);
    QVERIFY(block);
    const size_t during = mallinfo2().hblkhd;
    std::free(block);
    // A mapped block of 1 MiB adds at least 1048576 bytes, a little more with its header and
    // rounding. One taken from an arena would add nothing.
    QVERIFY2(during >= before + (1 << 20), qPrintable(QString::number(during - before)));
#else
    QSKIP("glibc's malloc only");
#endif
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
namespace {

// The arenas malloc has made so far, from its own report.
int arenaCount()
{
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    // The -1 fails the caller's check for more than 0 arenas, so a report that could not be made
    // does not pass as a low count.
    if (!out)
        return -1;
    malloc_info(0, out);
    std::fclose(out);
    // The report opens one such element for each arena. Text and size are final only after fclose,
    // and the buffer is then the caller's to free.
    const int count = QByteArray(text, int(size)).count("<heap nr=");
    std::free(text);
    return count;
}

} // namespace
#endif

// Each thread that allocates gets an arena of its own up to malloc's
// limit, and a trim leaves every thread arena's tail resident: the limit
// keeps the decoders' many threads from spreading over ever more of them.
void TestHelpers::threadsShareAFewArenas()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("the sanitizer's own allocator stands in for glibc's malloc");
#elif defined(__GLIBC__)
    fixHeapThresholds();
    constexpr int kThreads = 24;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    // Kept where the compiler cannot drop the allocations.
    void* volatile blocks[kThreads] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            // Each thread allocates once and then waits, so all 24 are alive together. A thread
            // that had ended would give its arena back for the next one, and the count would stay
            // low without any limit.
            blocks[i] = std::malloc(1000);
            ++ready;
            while (!go.load())
                std::this_thread::yield();
            std::free(blocks[i]);
        });
    }
    while (ready.load() < kThreads)
        std::this_thread::yield();
    // Counted after the last allocation and before any thread may end.
    const int arenas = arenaCount();
    // Must come before the joins, as the threads spin until they see it.
    go = true;
    for (std::thread& t : threads)
        t.join();
    QVERIFY2(arenas > 0 && arenas <= 8, qPrintable(QString::number(arenas)));
#else
    QSKIP("glibc's malloc only");
#endif
}

QTEST_MAIN(TestHelpers)
#include "tst_helpers.moc"
