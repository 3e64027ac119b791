// The replay cells: where a picture lands per display mode, the silence
// watch under an injected clock, pause and stop, capture, and the grid's
// choice of a free cell.
#include "tests/support/PaintCounter.h"
#include "tests/support/ProgramTestMain.h"

#include "playback/VideoWidget.h"
#include "playback/VideoWnd.h"

#include <QSignalSpy>
#include <QtTest>

#include <cstring>

namespace {

QByteArray picture(int w, int h, uchar luma = 160)
{
    QByteArray pic(16 + w * h + 2 * (w / 2) * (h / 2), char(128));
    std::memset(pic.data(), 0x5a, 16);
    std::memset(pic.data() + 16, luma, size_t(w * h));
    return pic;
}

void feed(OpenglRender2& r, const QByteArray& pic, int w, int h, int len = -1)
{
    r.inputFrame(reinterpret_cast<const unsigned char*>(pic.constData()), len < 0 ? pic.size() : len, w, h);
}

// Everything a repaint asked for is done.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A shown cell of w x h with its program made.
struct ShownCell {
    ShownCell(int w, int h)
    {
        cell.resize(w, h);
        cell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cell));
        QTRY_VERIFY(cell.isGlReady());
    }
    VideoWidget cell;
};

// A shown cell of 200 x 150, started, on a clock the test moves, its
// time-outs counted.
struct WatchedCell : ShownCell {
    explicit WatchedCell(int index) : ShownCell(200, 150), timeouts(&cell, &OpenglRender2::renderTimeout)
    {
        cell.setIndex(index);
        cell.setClock([this] { return now; });
        cell.setStopped(false);
    }
    qint64 now = 1000000;
    QSignalSpy timeouts;
};

} // namespace

class TestPlaybackRender : public QObject {
    Q_OBJECT
private slots:
    void viewportPerDisplayMode_data();
    void viewportPerDisplayMode();
    void waitAnimationAndOneTimeout();
    void pausedOrWatchOffStaysQuiet();
    void shortStoppedAndPausedPicturesAreDropped();
    void captureWaitsForADrawnPicture();
    void gridChoosesAndTogglesCells();
    void frameShowsTheSelection();
    void tickRepaintsOnlyCellsWithAPicture();
    void tickWatchesTheSilenceWithoutPainting();
};

void TestPlaybackRender::viewportPerDisplayMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("fw");
    QTest::addColumn<int>("fh");
    QTest::addColumn<QRect>("viewport");
    // A cell of 401 x 301: a view of 400 x 300.
    QTest::newRow("own size, larger") << 0 << 800 << 450 << QRect(0, 0, 400, 300);
    QTest::newRow("own size, smaller") << 0 << 200 << 100 << QRect(100, 100, 200, 100);
    QTest::newRow("aspect inset") << 1 << 800 << 450 << QRect(1, 38, 398, 223);
    QTest::newRow("aspect inset, tall") << 1 << 300 << 600 << QRect(126, 1, 148, 298);
    QTest::newRow("own size too") << 2 << 800 << 450 << QRect(0, 0, 400, 300);
    QTest::newRow("stretch") << 3 << 200 << 100 << QRect(0, 0, 400, 300);
    QTest::newRow("aspect zoom") << 4 << 800 << 450 << QRect(0, 37, 400, 225);
    QTest::newRow("unknown leaves it") << 5 << 800 << 450 << QRect();
}

void TestPlaybackRender::viewportPerDisplayMode()
{
    QFETCH(int, mode);
    QFETCH(int, fw);
    QFETCH(int, fh);
    QFETCH(QRect, viewport);
    ShownCell shown(401, 301);
    VideoWidget& cell = shown.cell;
    cell.setDisplayMode(mode);
    cell.setStopped(false);
    feed(cell, picture(fw, fh), fw, fh);
    cell.grabFramebuffer();
    QCOMPARE(cell.lastViewport(), viewport);
}

void TestPlaybackRender::waitAnimationAndOneTimeout()
{
    WatchedCell w(2);
    VideoWidget& cell = w.cell;

    w.now += 10000;
    cell.grabFramebuffer();
    QVERIFY(!cell.isWaitShown());
    w.now += 1;
    cell.grabFramebuffer();
    QVERIFY(cell.isWaitShown());

    w.now += 5000; // 15001 ms of silence
    cell.grabFramebuffer();
    QCOMPARE(w.timeouts.count(), 0); // not inside the paint that found it
    QTRY_COMPARE(w.timeouts.count(), 1);
    QCOMPARE(w.timeouts.at(0).at(0).toInt(), 2);
    w.now += 60000;
    cell.grabFramebuffer();
    QCoreApplication::processEvents();
    QCOMPARE(w.timeouts.count(), 1); // once per silence

    // A picture ends the silence and the animation.
    feed(cell, picture(64, 48), 64, 48);
    cell.grabFramebuffer();
    QVERIFY(!cell.isWaitShown());
}

void TestPlaybackRender::pausedOrWatchOffStaysQuiet()
{
    WatchedCell w(-1);
    VideoWidget& cell = w.cell;
    cell.setPaused(true);
    QVERIFY(!cell.isActive());
    for (int i = 0; i < 5; ++i) {
        w.now += 20000;
        cell.grabFramebuffer();
    }
    // A resume counts the silence from then on.
    cell.setPaused(false);
    cell.grabFramebuffer();
    QVERIFY(!cell.isWaitShown());

    cell.setFrameWatch(false); // single steps
    w.now += 60000;
    cell.grabFramebuffer();
    QCoreApplication::processEvents();
    QVERIFY(!cell.isWaitShown());
    QCOMPARE(w.timeouts.count(), 0);
}

void TestPlaybackRender::shortStoppedAndPausedPicturesAreDropped()
{
    ShownCell shown(200, 150);
    VideoWidget& cell = shown.cell;
    const QByteArray pic = picture(64, 48);
    feed(cell, pic, 64, 48); // stopped
    cell.setStopped(false);
    cell.setPaused(true);
    feed(cell, pic, 64, 48);
    cell.setPaused(false);
    feed(cell, pic, 64, 48, pic.size() - 1); // one byte short of its planes
    feed(cell, pic, 0, 48);
    cell.grabFramebuffer();
    QCOMPARE(cell.lastViewport(), QRect());
    feed(cell, pic, 64, 48);
    cell.grabFramebuffer();
    QVERIFY(!cell.lastViewport().isEmpty());
}

void TestPlaybackRender::captureWaitsForADrawnPicture()
{
    ShownCell shown(200, 150);
    VideoWidget& cell = shown.cell;
    QList<QPair<QByteArray, QByteArray>> shots; // path, bytes
    QList<QSize> sizes;
    connect(&cell, &OpenglRender2::captured, this, [&](char* path, int w, int h, char* data, int size) {
        shots.append({QByteArray(path), QByteArray(data, size)});
        sizes.append(QSize(w, h));
    });
    QVERIFY(cell.capture("/tmp/shot.jpg"));
    const QByteArray pic = picture(64, 48, 77);
    feed(cell, pic, 64, 48);
    cell.grabFramebuffer();
    QVERIFY(shots.isEmpty());
    QVERIFY(cell.isCaptureArmed());

    cell.setStopped(false);
    feed(cell, pic, 64, 48);
    cell.grabFramebuffer();
    QCOMPARE(shots.size(), 1);
    QCOMPARE(shots[0].first, QByteArray("/tmp/shot.jpg"));
    QCOMPARE(shots[0].second, pic); // the whole picture, its block first
    QCOMPARE(sizes[0], QSize(64, 48));
    feed(cell, pic, 64, 48);
    cell.grabFramebuffer();
    QCOMPARE(shots.size(), 1);
}

void TestPlaybackRender::gridChoosesAndTogglesCells()
{
    VideoWnd grid(nullptr, 4);
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(!grid.cellAt(-1));
    QVERIFY(!grid.cellAt(4));
    grid.setCellSelected(4, true); // refused, nothing to select
    QCOMPARE(grid.firstFreeCell(), 0);
    grid.cellAt(0)->setStopped(false);
    grid.cellAt(1)->setStopped(false);
    grid.cellAt(1)->setPaused(true); // keeps its stream
    QCOMPARE(grid.firstFreeCell(), 2);
    grid.cellAt(2)->setStopped(false);
    grid.cellAt(3)->setStopped(false);
    QCOMPARE(grid.firstFreeCell(), -1);

    grid.setCellSelected(0, true);
    grid.resetCells();
    QVERIFY(!grid.cellAt(0)->isSelected());
    QVERIFY(grid.cellAt(0)->isStopped());
    QVERIFY(grid.cellAt(1)->isPaused()); // not active: left as it is
    QCOMPARE(grid.firstFreeCell(), 0);

    grid.toggleSingleCell(2);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(grid.cellAt(i)->isVisible(), i == 2);
    grid.toggleSingleCell(2);
    for (int i = 0; i < 4; ++i)
        QVERIFY(grid.cellAt(i)->isVisible());
}

void TestPlaybackRender::frameShowsTheSelection()
{
    ShownCell shown(200, 150);
    VideoWidget& cell = shown.cell;
    auto screen = [&] { return cell.grabFramebuffer(); };
    cell.setSelected(true);
    QImage image = screen();
    for (const QPoint p : {QPoint(1, 0), QPoint(199, 0), QPoint(1, 148), QPoint(100, 148), QPoint(199, 75)})
        QVERIFY2(QColor(image.pixel(p)) == QColor(Qt::red), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // Inside, a stopped cell is black.
    for (const QPoint p : {QPoint(100, 75), QPoint(3, 3), QPoint(196, 145)})
        QCOMPARE(QColor(image.pixel(p)), QColor(Qt::black));
    cell.setSelected(false);
    image = screen();
    QCOMPARE(QColor(image.pixel(1, 0)), QColor(Qt::black));
}

// A tick with nothing new repaints nothing in the window: no cell, not the
// grid, no label (a repaint of any widget composes the window's GL cells
// again). A cell with a new picture repaints alone.
void TestPlaybackRender::tickRepaintsOnlyCellsWithAPicture()
{
    VideoWnd grid(nullptr, 4);
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    for (int i = 0; i < 4; ++i)
        QTRY_VERIFY(grid.cellAt(i)->isGlReady());
    grid.cellAt(0)->setStopped(false);
    grid.cellAt(1)->setStopped(false);
    grid.cellAt(2)->setStopped(false);
    grid.cellAt(2)->setPaused(true);
    PaintCounter paints;
    paints.watchAll();
    paints.watchCompositions(grid.cellAt(0));
    auto quiet = [&] {
        paints.reset();
        settle();
        return paints.all() == 0 && paints.compositions() == 0;
    };
    QTRY_VERIFY(quiet()); // the start's own paints are over

    for (int tick = 0; tick < 10; ++tick) {
        grid.refresh();
        settle();
    }
    QVERIFY2(paints.all() == 0, qPrintable(paints.who()));
    QCOMPARE(paints.compositions(), 0);

    VideoWidget* cell = grid.cellAt(1);
    feed(*cell, picture(64, 48), 64, 48);
    grid.refresh();
    QTRY_COMPARE(paints.compositions(), 1);
    for (int tick = 0; tick < 10; ++tick) {
        grid.refresh();
        settle();
    }
    QCOMPARE(paints.compositions(), 1);
    QCOMPARE(paints.of(cell), 1);
    QVERIFY2(paints.all() == 1, qPrintable(paints.who()));
    QVERIFY(!cell->lastViewport().isEmpty());
}

// The wait animation and the time-out still come on ticks that paint
// nothing.
void TestPlaybackRender::tickWatchesTheSilenceWithoutPainting()
{
    WatchedCell w(1);
    VideoWidget& cell = w.cell;
    PaintCounter paints;
    paints.watch(&cell);
    settle();
    paints.reset();

    w.now += 10001;
    cell.refresh();
    QVERIFY(cell.isWaitShown());
    w.now += 5000;
    cell.refresh();
    QTRY_COMPARE(w.timeouts.count(), 1);
    QCOMPARE(w.timeouts.at(0).at(0).toInt(), 1);
    QCOMPARE(paints.of(&cell), 0);

    // Paused or hidden, a cell watches nothing.
    cell.setPaused(true);
    w.now += 20000;
    cell.refresh();
    QVERIFY(!cell.isWaitShown());
    cell.setPaused(false);
    cell.hide();
    w.now += 20000;
    cell.refresh();
    QVERIFY(!cell.isWaitShown());
}

CORAVEL_PROGRAM_TEST_MAIN(TestPlaybackRender)
#include "tst_playbackrender.moc"
