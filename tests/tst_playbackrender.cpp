// The replay cells: where a picture lands per display mode, the silence
// watch under an injected clock, pause and stop, capture, and the grid's
// choice of a free cell.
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
    qint64 now = 1000000;
    ShownCell shown(200, 150);
    VideoWidget& cell = shown.cell;
    cell.setIndex(2);
    cell.setClock([&now] { return now; });
    QSignalSpy timeouts(&cell, &OpenglRender2::renderTimeout);
    cell.setStopped(false);

    now += 10000;
    cell.grabFramebuffer();
    QVERIFY(!cell.isWaitShown());
    now += 1;
    cell.grabFramebuffer();
    QVERIFY(cell.isWaitShown());

    now += 5000; // 15001 ms of silence
    cell.grabFramebuffer();
    QCOMPARE(timeouts.count(), 0); // not inside the paint that found it
    QTRY_COMPARE(timeouts.count(), 1);
    QCOMPARE(timeouts.at(0).at(0).toInt(), 2);
    now += 60000;
    cell.grabFramebuffer();
    QCoreApplication::processEvents();
    QCOMPARE(timeouts.count(), 1); // once per silence

    // A picture ends the silence and the animation.
    feed(cell, picture(64, 48), 64, 48);
    cell.grabFramebuffer();
    QVERIFY(!cell.isWaitShown());
}

void TestPlaybackRender::pausedOrWatchOffStaysQuiet()
{
    qint64 now = 1000000;
    ShownCell shown(200, 150);
    VideoWidget& cell = shown.cell;
    cell.setClock([&now] { return now; });
    QSignalSpy timeouts(&cell, &OpenglRender2::renderTimeout);
    cell.setStopped(false);
    cell.setPaused(true);
    QVERIFY(!cell.isActive());
    for (int i = 0; i < 5; ++i) {
        now += 20000;
        cell.grabFramebuffer();
    }
    // A resume counts the silence from then on.
    cell.setPaused(false);
    cell.grabFramebuffer();
    QVERIFY(!cell.isWaitShown());

    cell.setFrameWatch(false); // single steps
    now += 60000;
    cell.grabFramebuffer();
    QCoreApplication::processEvents();
    QVERIFY(!cell.isWaitShown());
    QCOMPARE(timeouts.count(), 0);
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

CORAVEL_PROGRAM_TEST_MAIN(TestPlaybackRender)
#include "tst_playbackrender.moc"
