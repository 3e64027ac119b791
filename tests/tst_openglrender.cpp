#include "tests/support/PaintCounter.h"

#include "common/AppFolder.h"
#include "liveview/OpenglRender.h"
#include "liveview/TileSurface.h"

#include <QLabel>
#include <QMovie>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace {

struct Yuv {
    int y, u, v;
};

// A decoded picture as the decoder delivers it: block, Y, V, U. Each
// quarter of the picture has its own colour (top left, top right, bottom
// left, bottom right).
QByteArray makePicture(int w, int h, const Yuv quarters[4])
{
    const int cw = w / 2;
    const int ch = h / 2;
    QByteArray pic(OpenglRender::kPictureBlock + w * h + 2 * cw * ch, '\0');
    std::memset(pic.data(), 0x5a, OpenglRender::kPictureBlock); // not part of the picture
    unsigned char* yPlane = reinterpret_cast<unsigned char*>(pic.data()) + OpenglRender::kPictureBlock;
    unsigned char* vPlane = yPlane + w * h;
    unsigned char* uPlane = vPlane + cw * ch;
    auto quarter = [](int x, int y, int qw, int qh) { return (y < qh ? 0 : 2) + (x < qw ? 0 : 1); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            yPlane[y * w + x] = uchar(quarters[quarter(x, y, w / 2, h / 2)].y);
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
            const Yuv& c = quarters[quarter(x, y, cw / 2, ch / 2)];
            vPlane[y * cw + x] = uchar(c.v);
            uPlane[y * cw + x] = uchar(c.u);
        }
    }
    return pic;
}

QByteArray solidPicture(int w, int h, Yuv c)
{
    const Yuv all[4] = {c, c, c, c};
    return makePicture(w, h, all);
}

// The renderer's conversion, as the shader computes it.
QColor expectedRgb(Yuv c)
{
    const double y = c.y / 255.0 - 0.063;
    const double u = c.u / 255.0 - 0.5;
    const double v = c.v / 255.0 - 0.5;
    auto channel = [](double x) { return int(std::lround(std::clamp(x, 0.0, 1.0) * 255.0)); };
    return QColor(channel(y + 1.13983 * v), channel(y - 0.39465 * u - 0.58060 * v),
                  channel(y + 2.03211 * u));
}

bool near(QColor a, QColor b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

QByteArray colourText(QColor c)
{
    return QByteArray::number(c.red()) + "," + QByteArray::number(c.green()) + ","
        + QByteArray::number(c.blue());
}

void feed(OpenglRender& r, const QByteArray& pic, int w, int h)
{
    r.inputFrame(reinterpret_cast<const unsigned char*>(pic.constData()), pic.size(), w, h);
}

QColor centre(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

const Yuv kRed{82, 90, 240};
const Yuv kGreen{145, 54, 34};
const Yuv kBlue{41, 240, 110};
const Yuv kWhite{235, 128, 128};
constexpr int kSide = 128;

} // namespace

class TestOpenglRender : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pictureComesOutInItsColours_data();
    void pictureComesOutInItsColours();
    void oldestDrawnFirstNewestOverwritten();
    void clearStopDropsWaitingPictures();
    void badPicturesAreDropped_data();
    void badPicturesAreDropped();
    void waitAnimationOnFirstPaint_data();
    void waitAnimationOnFirstPaint();
    void silenceBringsAnimationThenOneTimeout();
    void selectionFrameAndClick();
    void newContextStopsThenDrawsAgain();
    void decoderThreadsWhileGuiPaints();
    void tilesOfOneSurfaceKeepTheirOwnPictures();
    void tileOrSurfaceMayGoFirst();
    void pictureLeftWaitingHalfATickIsDrawnAtOnce();
    void waitAnimationRunsOnlyOnScreen();

private:
    // A shown, started renderer with a clock the test moves.
    bool start();
    // The animation in the application folder.
    bool writeWaitGif();
    QLabel* waitLabel() const { return m_render->findChild<QLabel*>(); }

    std::unique_ptr<OpenglRender> m_render;
    qint64 m_now = 0;
    std::unique_ptr<QTemporaryDir> m_folder; // the application folder, new per test
};

void TestOpenglRender::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    setAppFolder(m_folder->path());
    m_now = 1000000;
}

void TestOpenglRender::cleanup()
{
    m_render.reset();
}

bool TestOpenglRender::start()
{
    m_render = std::make_unique<OpenglRender>();
    m_render->setClock([this] { return m_now; });
    m_render->resize(kSide, kSide);
    m_render->show();
    if (!QTest::qWaitForWindowExposed(m_render.get()))
        return false;
    m_render->clear(false);
    return !m_render->isStopped();
}

bool TestOpenglRender::writeWaitGif()
{
    // A two-colour GIF of one pixel is enough for the movie to run.
    static const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                              "!\xf9\x04\x00\x00\x00\x00\x00"
                              ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    if (!QDir(m_folder->path()).mkpath("images"))
        return false;
    QFile file(m_folder->path() + "/images/wait.gif");
    return file.open(QIODevice::WriteOnly) && file.write(gif, sizeof(gif) - 1) == qint64(sizeof(gif) - 1);
}

void TestOpenglRender::pictureComesOutInItsColours_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::newRow("square") << 64 << 64;
    QTest::newRow("odd sizes") << 63 << 35;
    QTest::newRow("larger than the surface") << 352 << 288;
}

void TestOpenglRender::pictureComesOutInItsColours()
{
    QFETCH(int, w);
    QFETCH(int, h);
    // U and V differ in every quarter, so that swapped planes show.
    const Yuv quarters[4] = {{120, 100, 180}, {180, 160, 110}, {60, 140, 200}, {200, 90, 120}};
    QVERIFY(start());
    feed(*m_render, makePicture(w, h, quarters), w, h);
    const QImage image = m_render->grabFramebuffer();
    QCOMPARE(image.size(), QSize(kSide, kSide));
    const QPoint centres[4] = {{kSide / 4, kSide / 4},
                               {kSide * 3 / 4, kSide / 4},
                               {kSide / 4, kSide * 3 / 4},
                               {kSide * 3 / 4, kSide * 3 / 4}};
    for (int i = 0; i < 4; ++i) {
        const QColor got = image.pixelColor(centres[i]);
        const QColor want = expectedRgb(quarters[i]);
        QVERIFY2(near(got, want), "quarter " + QByteArray::number(i) + ": got " + colourText(got)
                                      + ", want " + colourText(want));
    }
    QVERIFY(waitLabel()->isHidden());
}

void TestOpenglRender::oldestDrawnFirstNewestOverwritten()
{
    QVERIFY(start());
    // The painter is stalled while four pictures arrive.
    for (Yuv c : {kRed, kGreen, kBlue, kWhite})
        feed(*m_render, solidPicture(32, 32, c), 32, 32);
    QVERIFY(near(centre(m_render->grabFramebuffer()), expectedRgb(kRed)));
    QVERIFY(near(centre(m_render->grabFramebuffer()), expectedRgb(kGreen)));
    QVERIFY(near(centre(m_render->grabFramebuffer()), expectedRgb(kWhite)));
    // Nothing waits: the last picture stays.
    QVERIFY(near(centre(m_render->grabFramebuffer()), expectedRgb(kWhite)));
}

void TestOpenglRender::clearStopDropsWaitingPictures()
{
    QVERIFY(start());
    feed(*m_render, solidPicture(32, 32, kRed), 32, 32);
    QVERIFY(near(centre(m_render->grabFramebuffer()), expectedRgb(kRed)));
    feed(*m_render, solidPicture(32, 32, kGreen), 32, 32);
    feed(*m_render, solidPicture(32, 32, kBlue), 32, 32);
    m_render->clear(true);
    QVERIFY(waitLabel()->isHidden());
    // Pictures on their way after the stop are dropped too.
    feed(*m_render, solidPicture(32, 32, kWhite), 32, 32);
    // Started again long after the last picture: it waits afresh.
    m_now += 60000;
    QSignalSpy timeouts(m_render.get(), &OpenglRender::renderTimeout);
    m_render->clear(false);

    QVERIFY(near(centre(m_render->grabFramebuffer()), Qt::black));
    QVERIFY(waitLabel()->isVisible());
    QCOMPARE(timeouts.count(), 0);
    feed(*m_render, solidPicture(32, 32, kBlue), 32, 32);
    QVERIFY(near(centre(m_render->grabFramebuffer()), expectedRgb(kBlue)));
}

void TestOpenglRender::badPicturesAreDropped_data()
{
    QTest::addColumn<int>("len");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<bool>("nullData");
    const int full = OpenglRender::kPictureBlock + 32 * 32 + 2 * 16 * 16;
    QTest::newRow("zero width") << full << 0 << 32 << false;
    QTest::newRow("negative height") << full << 32 << -32 << false;
    QTest::newRow("one byte short") << full - 1 << 32 << 32 << false;
    QTest::newRow("only the block") << OpenglRender::kPictureBlock << 32 << 32 << false;
    QTest::newRow("size overflows int") << full << 70000 << 70000 << false;
    QTest::newRow("no data") << full << 32 << 32 << true;
}

void TestOpenglRender::badPicturesAreDropped()
{
    QFETCH(int, len);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(bool, nullData);
    QVERIFY(start());
    feed(*m_render, solidPicture(32, 32, kGreen), 32, 32);
    QVERIFY(near(centre(m_render->grabFramebuffer()), expectedRgb(kGreen)));

    const QByteArray bad = solidPicture(32, 32, kRed).left(len);
    m_render->inputFrame(nullData ? nullptr : reinterpret_cast<const uchar*>(bad.constData()), len,
                         w, h);
    QVERIFY(near(centre(m_render->grabFramebuffer()), expectedRgb(kGreen)));
    QVERIFY(waitLabel()->isHidden());
}

void TestOpenglRender::waitAnimationOnFirstPaint_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::newRow("animation present") << true;
    QTest::newRow("animation missing") << false;
}

void TestOpenglRender::waitAnimationOnFirstPaint()
{
    QFETCH(bool, withFile);
    if (withFile)
        QVERIFY(writeWaitGif());
    QVERIFY(start());
    QVERIFY(waitLabel()->isHidden());
    m_render->grabFramebuffer();
    QVERIFY(waitLabel()->isVisible());
    QCOMPARE(waitLabel()->size(), QSize(40, 40));
    QMovie* movie = waitLabel()->movie();
    QVERIFY(movie);
    QCOMPARE(movie->fileName(), m_folder->path() + "/images/wait.gif");
    QCOMPARE(movie->scaledSize(), QSize(32, 32));
    QCOMPARE(movie->isValid(), withFile);
    QCOMPARE(movie->state() == QMovie::Running, withFile);

    // A stopped renderer paints nothing, and shows no animation.
    m_render->clear(true);
    QVERIFY(waitLabel()->isHidden());
    m_render->grabFramebuffer();
    QVERIFY(waitLabel()->isHidden());
}

void TestOpenglRender::silenceBringsAnimationThenOneTimeout()
{
    QVERIFY(start());
    m_render->setIndex(7);
    QSignalSpy timeouts(m_render.get(), &OpenglRender::renderTimeout);
    auto paintAt = [&](qint64 offset) {
        m_now = 5000000 + offset;
        m_render->grabFramebuffer();
    };

    feed(*m_render, solidPicture(32, 32, kRed), 32, 32);
    paintAt(0);
    QVERIFY(waitLabel()->isHidden());
    paintAt(3000);
    QVERIFY(waitLabel()->isHidden());
    paintAt(3500);
    QVERIFY(waitLabel()->isVisible());
    paintAt(10000);
    QCOMPARE(timeouts.count(), 0);
    paintAt(10500);
    QCOMPARE(timeouts.count(), 1);
    QCOMPARE(timeouts.at(0).at(0).toInt(), 7);
    paintAt(10540);
    paintAt(30000);
    QCOMPARE(timeouts.count(), 1);
    QVERIFY(waitLabel()->isVisible());

    // A picture ends the silence; the next one counts anew.
    feed(*m_render, solidPicture(32, 32, kGreen), 32, 32);
    paintAt(40000);
    QVERIFY(waitLabel()->isHidden());
    QVERIFY(near(centre(m_render->grabFramebuffer()), expectedRgb(kGreen)));
    paintAt(50500);
    QCOMPARE(timeouts.count(), 2);
}

namespace {

// Whether the one-pixel frame shows in the given colour along all four
// edges (within two pixels of each: paint engines round lines differently).
bool frameIs(const QImage& image, QColor colour)
{
    auto edgeHas = [&](QPoint a, QPoint b) {
        return near(image.pixelColor(a), colour) || near(image.pixelColor(b), colour);
    };
    const int w = image.width();
    const int h = image.height();
    return edgeHas({0, h / 2}, {1, h / 2}) && edgeHas({w - 2, h / 2}, {w - 1, h / 2})
        && edgeHas({w / 2, 0}, {w / 2, 1}) && edgeHas({w / 2, h - 2}, {w / 2, h - 3});
}

} // namespace

void TestOpenglRender::selectionFrameAndClick()
{
    QVERIFY(start());
    QSignalSpy checkedSpy(m_render.get(), &OpenglRender::checked);

    // The frame is drawn by the widget's paint; the grab then reads it.
    m_render->setSelected(true);
    QTRY_VERIFY(frameIs(m_render->grabFramebuffer(), Qt::red));
    QVERIFY(near(centre(m_render->grabFramebuffer()), Qt::black));
    m_render->setSelected(false);
    QTRY_VERIFY(frameIs(m_render->grabFramebuffer(), Qt::black));

    QTest::mouseClick(m_render.get(), Qt::RightButton, {}, QPoint(20, 20));
    QVERIFY(!m_render->isSelected());
    QCOMPARE(checkedSpy.count(), 0);
    QTest::mouseClick(m_render.get(), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(m_render->isSelected());
    QCOMPARE(checkedSpy.count(), 1);
    QTRY_VERIFY(frameIs(m_render->grabFramebuffer(), Qt::red));
}

void TestOpenglRender::newContextStopsThenDrawsAgain()
{
    QVERIFY(start());
    feed(*m_render, solidPicture(32, 32, kRed), 32, 32);
    QVERIFY(near(centre(m_render->grabFramebuffer()), expectedRgb(kRed)));

    // Moving into another window replaces the GL context: the old one's
    // resources go with it and the renderer stops until started again.
    QWidget window;
    window.resize(kSide, kSide);
    OpenglRender* render = m_render.release(); // the window owns it now
    render->setParent(&window);
    render->show();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(render->isStopped());
    feed(*render, solidPicture(32, 32, kGreen), 32, 32);
    QVERIFY(near(centre(render->grabFramebuffer()), Qt::black));

    // Started again without any resize, it draws with the new context.
    render->clear(false);
    feed(*render, solidPicture(32, 32, kGreen), 32, 32);
    QVERIFY(near(centre(render->grabFramebuffer()), expectedRgb(kGreen)));
}

void TestOpenglRender::decoderThreadsWhileGuiPaints()
{
    QVERIFY(start());
    // Each thread sends pictures of its own size, each picture one flat
    // colour: a picture torn between two writers would not be flat.
    // Pictures large enough that copies overlap often.
    const QSize sizes[] = {{320, 240}, {352, 288}, {400, 300}, {640, 480}};
    constexpr int kPictures = 300;
    std::atomic<int> running{int(std::size(sizes))};
    std::vector<std::thread> decoders;
    for (QSize size : sizes) {
        decoders.emplace_back([&, size] {
            std::vector<QByteArray> pictures;
            for (int k = 0; k < 8; ++k)
                pictures.push_back(
                    solidPicture(size.width(), size.height(), {40 + 24 * k, 60 + 16 * k, 200 - 16 * k}));
            for (int i = 0; i < kPictures; ++i) {
                feed(*m_render, pictures[size_t(i) % pictures.size()], size.width(), size.height());
            }
            --running;
        });
    }

    int paints = 0;
    int flatPaints = 0;
    int coloured = 0;
    while (running > 0 || paints < 20) {
        const QImage image = m_render->grabFramebuffer();
        ++paints;
        const QColor first = image.pixelColor(8, 8);
        bool flat = true;
        for (int y = 8; y < kSide - 8; y += 15)
            for (int x = 8; x < kSide - 8; x += 15)
                flat = flat && near(image.pixelColor(x, y), first, 2);
        flatPaints += flat ? 1 : 0;
        coloured += near(first, Qt::black) ? 0 : 1;
        if (paints % 25 == 0)
            m_render->clear(false); // drops what waits while decoders write
    }
    for (auto& t : decoders)
        t.join();
    QCOMPARE(flatPaints, paints);
    QVERIFY(coloured > 0);
}

namespace {

// Tiles above one surface in a window, as a grid has them: a pixel of
// background between them.
struct SharedSurface {
    static constexpr int kTile = 60;
    QWidget window;
    TileSurface* surface = nullptr;
    std::vector<OpenglRender*> tiles;

    explicit SharedSurface(int count)
    {
        window.resize(count * (kTile + 2), kTile + 2);
        surface = new TileSurface(&window);
        surface->setGeometry(window.rect());
        surface->setBackground(QColor(75, 75, 75));
        for (int i = 0; i < count; ++i) {
            auto* tile = new OpenglRender(&window, surface);
            tile->setGeometry(1 + i * (kTile + 2), 1, kTile, kTile);
            tiles.push_back(tile);
        }
    }
    bool show()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        for (OpenglRender* tile : tiles)
            tile->clear(false);
        return std::none_of(tiles.begin(), tiles.end(), [](OpenglRender* t) { return t->isStopped(); });
    }
    // Where a tile's centre (or any point of the window) is on the surface.
    static QPoint centreOf(const QRect& r) { return r.center(); }
};

} // namespace

void TestOpenglRender::tilesOfOneSurfaceKeepTheirOwnPictures()
{
    SharedSurface s(3);
    QVERIFY(s.show());
    const Yuv colours[3] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i)
        feed(*s.tiles[size_t(i)], solidPicture(32, 32, colours[i]), 32, 32);
    s.tiles[1]->setSelected(true);
    QImage shot = s.surface->grabFramebuffer();
    for (int i = 0; i < 3; ++i) {
        const QRect r = s.tiles[size_t(i)]->geometry();
        QVERIFY2(near(shot.pixelColor(r.center()), expectedRgb(colours[i])), qPrintable(QString::number(i)));
        // Only the selected tile's frame is red (its top edge, from x 1 on).
        QCOMPARE(near(shot.pixelColor(r.x() + r.width() / 2, r.y()), Qt::red), i == 1);
    }
    QVERIFY(near(shot.pixelColor(0, SharedSurface::kTile / 2), QColor(75, 75, 75)));
    // Each tile's picture is its own: what one tile draws leaves the
    // others as they were, also when only it has a new picture.
    QCOMPARE(s.tiles[0]->grabFramebuffer().size(), QSize(SharedSurface::kTile, SharedSurface::kTile));
    feed(*s.tiles[0], solidPicture(32, 32, kWhite), 32, 32);
    shot = s.surface->grabFramebuffer();
    QVERIFY(near(shot.pixelColor(s.tiles[0]->geometry().center()), expectedRgb(kWhite)));
    QVERIFY(near(shot.pixelColor(s.tiles[1]->geometry().center()), expectedRgb(kGreen)));
    QVERIFY(near(shot.pixelColor(s.tiles[2]->geometry().center()), expectedRgb(kBlue)));

    // A hidden tile leaves the background; a moved one is drawn where it
    // went, with its last picture.
    const QRect before = s.tiles[2]->geometry();
    s.tiles[1]->hide();
    s.tiles[2]->move(before.x(), before.y() + 20);
    shot = s.surface->grabFramebuffer();
    QVERIFY(near(shot.pixelColor(s.tiles[1]->geometry().center()), QColor(75, 75, 75)));
    QVERIFY(near(shot.pixelColor(before.center().x(), before.y() + 5), QColor(75, 75, 75)));
    QVERIFY(near(shot.pixelColor(s.tiles[2]->geometry().center()), expectedRgb(kBlue)));
}

void TestOpenglRender::tileOrSurfaceMayGoFirst()
{
    SharedSurface s(2);
    QVERIFY(s.show());
    feed(*s.tiles[0], solidPicture(32, 32, kRed), 32, 32);
    feed(*s.tiles[1], solidPicture(32, 32, kGreen), 32, 32);
    const QRect gone = s.tiles[0]->geometry();
    QVERIFY(near(s.surface->grabFramebuffer().pixelColor(gone.center()), expectedRgb(kRed)));
    delete s.tiles[0];
    const QImage shot = s.surface->grabFramebuffer();
    QVERIFY(near(shot.pixelColor(gone.center()), QColor(75, 75, 75)));
    QVERIFY(near(shot.pixelColor(s.tiles[1]->geometry().center()), expectedRgb(kGreen)));

    // Without its surface a tile takes and draws nothing, and says so.
    OpenglRender* left = s.tiles[1];
    delete s.surface;
    QVERIFY(left->isStopped());
    left->clear(false);
    feed(*left, solidPicture(32, 32, kBlue), 32, 32);
    left->refresh();
    left->setSelected(true);
    QVERIFY(left->grabFramebuffer().isNull());
    QVERIFY(!left->surface());
}

void TestOpenglRender::pictureLeftWaitingHalfATickIsDrawnAtOnce()
{
    QVERIFY(start());
    // Counts the paints the surface gets by itself.
    PaintCounter count;
    m_render->surface()->setRepaintInterval(40);
    QTest::qWait(20); // the start's own paint is over
    count.watch(m_render->surface());

    // Two pictures wait, the newer for longer than half a tick already:
    // drawn at the next tick it would be a tick late, so the paint that
    // draws the older one brings another paint for it at once. (Slept, not
    // waited: no paint may come between.)
    feed(*m_render, solidPicture(32, 32, kRed), 32, 32);
    feed(*m_render, solidPicture(32, 32, kGreen), 32, 32);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    QVERIFY(near(centre(m_render->grabFramebuffer()), expectedRgb(kRed)));
    QCOMPARE(count.all(), 0);
    QTRY_VERIFY(count.all() > 0);
    // Green was drawn by then: the next paint shows the next picture.
    feed(*m_render, solidPicture(32, 32, kBlue), 32, 32);
    QVERIFY(near(centre(m_render->grabFramebuffer()), expectedRgb(kBlue)));
}

// A tile that is not shown (a split that leaves it out, a page or window
// that is hidden, a window minimised or not exposed) spends nothing on its
// animation; shown again, the animation goes on.
void TestOpenglRender::waitAnimationRunsOnlyOnScreen()
{
    QVERIFY(writeWaitGif());
    QWidget page;
    page.resize(kSide, kSide);
    auto* tile = new OpenglRender(&page);
    tile->setClock([this] { return m_now; });
    tile->resize(kSide, kSide);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    tile->clear(false);
    tile->grabFramebuffer(); // nothing ever came: the animation at once
    QLabel* label = tile->findChild<QLabel*>();
    QMovie* movie = label->movie();
    QVERIFY(label->isVisible());
    QCOMPARE(movie->state(), QMovie::Running);

    tile->hide();
    QCOMPARE(movie->state(), QMovie::Paused);
    tile->show();
    QCOMPARE(movie->state(), QMovie::Running);
    page.hide();
    QCOMPARE(movie->state(), QMovie::Paused);
    QTRY_VERIFY(!page.windowHandle()->isExposed());
    page.show();
    QCOMPARE(movie->state(), QMovie::Paused); // not exposed yet
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(movie->state(), QMovie::Running);
    // Minimised, the window's widgets are still visible.
    page.showMinimized();
    QVERIFY(label->isVisible());
    QCOMPARE(movie->state(), QMovie::Paused);
    page.showNormal();
    QCOMPARE(movie->state(), QMovie::Running);
    // The window's own state, as the window system sets it, also without
    // the widgets' hide and show.
    page.windowHandle()->setWindowStates(Qt::WindowMinimized);
    QCOMPARE(movie->state(), QMovie::Paused);
    page.windowHandle()->setWindowStates(Qt::WindowNoState);
    QCOMPARE(movie->state(), QMovie::Running);

    // Stopped while hidden, it stays stopped when shown.
    page.hide();
    tile->clear(true);
    page.show();
    QCOMPARE(movie->state(), QMovie::NotRunning);
    QVERIFY(label->isHidden());

    // A tile in a window of its own (full screen) follows that window.
    page.hide();
    tile->setWindowFlags(Qt::Window);
    tile->show();
    QVERIFY(QTest::qWaitForWindowExposed(tile));
    tile->clear(false);
    tile->grabFramebuffer();
    QCOMPARE(movie->state(), QMovie::Running);
    tile->showMinimized();
    QCOMPARE(movie->state(), QMovie::Paused);
    tile->showNormal();
    QCOMPARE(movie->state(), QMovie::Running);
}

QTEST_MAIN(TestOpenglRender)
#include "tst_openglrender.moc"
