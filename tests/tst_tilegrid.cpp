// The live grid and its tiles inside a control whose recorder the test plays
// (no library login): layouts, streams, opening rules, selection, patrol,
// sound, menus and double clicks.
#include "tests/support/ControlFixture.h"
#include "tests/support/PaintCounter.h"

#include "channels/MainChannelManageWidget.h"
#include "common/AppSettings.h"
#include "common/LocalConfig.h"
#include "common/KorvanaEvent.h"
#include "common/QCoravelMessageBox.h"
#include "config/CNVRConfig.h"
#include "liveview/MainView.h"
#include "liveview/MainviewVideoWidget.h"
#include "liveview/TileSurface.h"
#include "liveview/VideoForm.h"
#include "liveview/VideoFormConsole.h"
#include "liveview/VideoRecordStatus.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <cmath>

namespace {

// Records the Korvana events posted to a widget (the live page's handling
// of them belongs to the page).
class EventTap : public QObject {
public:
    // The filter stays installed for as long as this object lives. Qt drops it when the tap goes
    // out of scope at the end of a test, so nothing has to be removed by hand.
    explicit EventTap(QObject* target) { target->installEventFilter(this); }
    QList<QPair<int, int>> events;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The cast is unchecked, so the watched widget must get no event in the user range that is
        // not a KorvanaEvent. Returning true swallows the event: the page does not act on it, and
        // a test has to play the page's answer itself.
        if (event->type() >= QEvent::User) {
            auto* k = static_cast<KorvanaEvent*>(event);
            events.append(qMakePair(k->eventType(), int(k->param1())));
            return true;
        }
        return false;
    }
};

// Counts a grid's hides that come from the window system and the ticks of
// its repaint timer.
class GridTap : public QObject {
public:
    explicit GridTap(MainviewVideoWidget* grid) : m_grid(grid) { grid->installEventFilter(this); }
    int spontaneousHides = 0;
    int ticks = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A hide() called by the program is not spontaneous, so just the window system's own hides
        // are counted. The timer id is read from the grid at each tick, which keeps the patrol
        // timer's ticks out of the count and copes with a repaint timer that was restarted.
        // Returning false lets the grid handle the events as usual.
        if (event->type() == QEvent::Hide && event->spontaneous())
            ++spontaneousHides;
        else if (event->type() == QEvent::Timer
                 && static_cast<QTimerEvent*>(event)->timerId() == m_grid->repaintTimerId())
            ++ticks;
        return false;
    }

private:
    MainviewVideoWidget* m_grid;
};

// Column, row, column span and row span, counted in cells of the layout and not in pixels.
struct Cell {
    int c, r, sc, sr;
};

// The layouts as cells: columns, rows, then one cell per tile in tile order.
struct Layout {
    int columns, rows;
    QVector<Cell> cells;
};

// The layouts with merged cells are written out by hand, so they check the grid's own arithmetic
// against independent numbers. A new split that is not a square number needs a case of its own
// here, since the default builds n by n cells.
Layout expectedLayout(int split)
{
    switch (split) {
    case 6:
        // One tile of 2x2 and five single cells fill the 3x3 raster: 4 + 5 = 9.
        return {3, 3, {{0, 0, 2, 2}, {2, 0, 1, 1}, {2, 1, 1, 1}, {0, 2, 1, 1}, {1, 2, 1, 1}, {2, 2, 1, 1}}};
    case 8:
        // One tile of 3x3 and seven single cells: 9 + 7 = 16.
        return {4, 4, {{0, 0, 3, 3}, {3, 0, 1, 1}, {3, 1, 1, 1}, {3, 2, 1, 1},
                       {0, 3, 1, 1}, {1, 3, 1, 1}, {2, 3, 1, 1}, {3, 3, 1, 1}}};
    case 10:
        // Two tiles, each two columns wide, share the top row, with eight single cells below them:
        // 4 + 8 = 12.
        return {4, 3, {{0, 0, 2, 1}, {2, 0, 2, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1},
                       {3, 1, 1, 1}, {0, 2, 1, 1}, {1, 2, 1, 1}, {2, 2, 1, 1}, {3, 2, 1, 1}}};
    case 13:
        // The large tile is number 5, in the middle, not number 0. The twelve single cells run
        // around it in reading order.
        return {4, 4, {{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}, {3, 0, 1, 1}, {0, 1, 1, 1},
                       {1, 1, 2, 2}, {3, 1, 1, 1}, {0, 2, 1, 1}, {3, 2, 1, 1}, {0, 3, 1, 1},
                       {1, 3, 1, 1}, {2, 3, 1, 1}, {3, 3, 1, 1}}};
    default: {
        // Rounding, not truncating, keeps a root that comes out slightly below a whole number from
        // losing a column.
        const int n = int(std::lround(std::sqrt(double(split))));
        Layout l{n, n, {}};
        // Tiles fill row by row: with nine of them, tile 5 lands in column 5 % 3 = 2 and row 5 / 3
        // = 1.
        for (int i = 0; i < split; ++i)
            l.cells.append({i % n, i / n, 1, 1});
        return l;
    }
    }
}

// Turns the first count tiles into one string such as "1 - 3 -", so a single comparison checks
// both which channels play and where. A paused tile also reads "-", although it still holds its
// record.
QString channelsOf(MainviewVideoWidget* grid, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i) {
        VideoForm* t = grid->getTile(i);
        out << (t->isPlaying() && t->getDevice() ? QString::number(t->getDevice()->channelNumber)
                                                 : QStringLiteral("-"));
    }
    return out.join(QLatin1Char(' '));
}

// The label is found by its object name and used without a null check, so renaming it in the
// message box breaks the tests that call this.
QString messageOf(VideoForm* tile)
{
    return tile->messageBox()->findChild<QLabel*>(QStringLiteral("m_labelText"))->text();
}

} // namespace

// Qt Test runs init() and cleanup() around each test function, and around each row of a
// data-driven one. Every run therefore starts from a new control with a new grid, and nothing
// selected, opened or saved carries over.
class TestTileGrid : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tileGeometryPerSplit_data();
    void tileGeometryPerSplit();
    void singleViewShowsTheSelectedTile();
    void streamFollowsTheSplit_data();
    void streamFollowsTheSplit();
    void openingRules();
    void openingAnOpenChannelOnlySelects();
    void selectionFollowsPresses();
    void patrolWalksPagesInKeyOrder();
    void patrolStartsOverWhenItsCursorIsGone();
    void patrolTimerPostsTicksToTheControl();
    void onlyOneTilePlaysSound();
    void soundNeedsAudio();
    void menuEntriesAndOrder();
    void doubleClickSwitchesSingleView();
    void pauseKeepsTheRecordAndReopenPlaysIt();
    void stopChannelAndSelectTileOf();
    void consoleAndStatusStripsLayout();
    void unsafeNamesStayBelowTheFolder_data();
    void unsafeNamesStayBelowTheFolder();
    void folderThatCannotBeMadeIsReported();
    void menuOpensTheGridsWindows();
    void fullScreenGridHasItsOwnTiles();
    void tilesInFullScreen();
    void idleGridsPaintNothingAndHiddenOnesDoNotTick();

private:
    // The pointer belongs to the control of the current run, so it must not be kept beyond
    // cleanup().
    MainviewVideoWidget* grid() const { return m_f->control->mainView()->videoWidget(); }
    void addChannels(int count, const QList<int>& online);

    std::unique_ptr<ControlFixture> m_f;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestTileGrid::init()
{
    // The "out" folder is just named here, not created: the folder test depends on the code under
    // test making it.
    m_dir = std::make_unique<QTemporaryDir>();
    const QString ini = m_dir->filePath(QStringLiteral("coravel.ini"));
    QSettings settings(ini, QSettings::IniFormat);
    settings.setValue(QStringLiteral("local/defaultFolder"), m_dir->filePath(QStringLiteral("out")));
    // Writes the value to disk now, so that another reader of the same file finds it.
    settings.sync();
    // The settings file is set before the control is built, so that what the control reads while
    // it starts comes from here and not from the user's own settings.
    AppSettings::setFile(ini);
    m_f = std::make_unique<ControlFixture>();
    m_f->loginSucceeds();
}

void TestTileGrid::cleanup()
{
    // The control goes first, while its settings file and folder still exist. Left to the members'
    // own destruction, the order would be the reverse, with the folder going before the control.
    m_f.reset();
    AppSettings::setFile(QString());
    // The date source is static and would outlive the test that set it, so later tests would see
    // its fixed date.
    VideoForm::setDateSource(nullptr);
    m_dir.reset();
}

// Gives the recorder channels 1 to count and marks those listed in online as online, the rest as
// offline.
void TestTileGrid::addChannels(int count, const QList<int>& online)
{
    // The registry is handed just the device, so the count has to be on it before the call.
    m_f->nvr->channelCount = count;
    ControlFixture::registry()->addChannels(m_f->nvr);
    for (int n = 1; n <= count; ++n)
        m_f->channel(n)->onlineState = online.contains(n) ? 1 : 0;
}

void TestTileGrid::tileGeometryPerSplit_data()
{
    QTest::addColumn<int>("split");
    for (int split : {4, 6, 8, 9, 10, 13, 16, 25, 36, 49, 64})
        QTest::newRow(qPrintable(QString::number(split))) << split;
}

void TestTileGrid::tileGeometryPerSplit()
{
    QFETCH(int, split);
    MainviewVideoWidget* g = grid();
    g->setSplitCount(split);
    const Layout l = expectedLayout(split);
    // The cell size stays fractional until a tile's rectangle is worked out. Rounding it here
    // would add up to a growing error in the right-hand columns.
    const double cw = double(g->width()) / l.columns;
    const double ch = double(g->height()) / l.rows;
    // The loop runs over all the tiles, so tiles left visible from a larger split are caught too.
    for (int i = 0; i < MainviewVideoWidget::kMaxTiles; ++i) {
        VideoForm* tile = g->getTile(i);
        if (i >= split) {
            QVERIFY2(tile->isHidden(), qPrintable(QString::number(i)));
            continue;
        }
        const Cell& c = l.cells[i];
        // Each tile keeps a margin of one pixel inside its cells, and truncation comes last. In
        // the 971 x 627 grid with six tiles, tile 0 spans 2 x 323.67 pixels, so its width is
        // int(645.33) = 645 and its height is 2 x 209 - 2 = 416.
        const QRect expected(int(c.c * cw + 1), int(c.r * ch + 1), int(c.sc * cw - 2),
                             int(c.sr * ch - 2));
        QCOMPARE(tile->geometry(), expected);
        QVERIFY(tile->isVisible());
    }
    QVERIFY(!g->isSingleView());
}

void TestTileGrid::singleViewShowsTheSelectedTile()
{
    MainviewVideoWidget* g = grid();
    // The pixel values below hold for this size alone, so a change of the page's layout shows up
    // here first.
    QCOMPARE(g->size(), QSize(971, 627));
    // A cell of 971 / 3 wide: the first column's tiles start at 1 and are
    // 321 wide, the second's start at 324.
    g->setSplitCount(9);
    QCOMPARE(g->getTile(4)->geometry(), QRect(324, 210, 321, 207));
    // The press reaches the grid as a posted event, so the selection changes when deliver() runs
    // and not at the click itself.
    QTest::mouseClick(g->getTile(4), Qt::LeftButton);
    deliver(g);
    g->setSplitCount(1);
    QVERIFY(g->isSingleView());
    // The single tile takes the whole grid less the margin: 971 - 2 = 969 and 627 - 2 = 625.
    QCOMPARE(g->getTile(4)->geometry(), QRect(1, 1, 969, 625));
    for (int i = 0; i < MainviewVideoWidget::kMaxTiles; ++i)
        QCOMPARE(g->getTile(i)->isVisible(), i == 4);
}

// Stream 0 belongs to splits of up to four tiles and stream 1 to larger ones. Rows 4 and 6 sit on
// both sides of that border.
void TestTileGrid::streamFollowsTheSplit_data()
{
    QTest::addColumn<int>("split");
    QTest::addColumn<int>("stream");
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("4") << 4 << 0;
    QTest::newRow("6") << 6 << 1;
    QTest::newRow("9") << 9 << 1;
    QTest::newRow("16") << 16 << 1;
    QTest::newRow("64") << 64 << 1;
}

void TestTileGrid::streamFollowsTheSplit()
{
    QFETCH(int, split);
    QFETCH(int, stream);
    addChannels(16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    MainviewVideoWidget* g = grid();
    // Opened into a split of the other kind, then moved by the split.
    g->setSplitCount(split < 5 ? 9 : 4);
    // The four channels start on the other stream, so the checks after the next split change prove
    // that playing tiles are switched over.
    for (int n = 1; n <= 4; ++n)
        QCOMPARE(g->openChannel(m_f->channel(n)), 0);
    g->setSplitCount(split);
    const int shown = qMin(split, 4);
    for (int i = 0; i < shown; ++i) {
        // In single view the tile on show is the selected one, which need not be tile 0.
        VideoForm* tile = split == 1 ? g->getSelected() : g->getTile(i);
        QCOMPARE(tile->getStream(), stream);
        QVERIFY(tile->isPlaying());
    }
    // A new channel opens on the split's stream too.
    g->stopAll();
    g->openChannel(m_f->channel(9));
    // The search covers all tiles and counts the hits, because where the channel lands is not the
    // point here; exactly one tile may play.
    int playing = 0;
    for (int i = 0; i < MainviewVideoWidget::kMaxTiles; ++i) {
        if (g->getTile(i)->isPlaying()) {
            QCOMPARE(g->getTile(i)->getStream(), stream);
            ++playing;
        }
    }
    QCOMPARE(playing, 1);
}

void TestTileGrid::openingRules()
{
    addChannels(16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    MainviewVideoWidget* g = grid();
    g->setSplitCount(9);
    g->openChannel(m_f->channel(1));
    g->openChannel(m_f->channel(2));
    g->openChannel(m_f->channel(3));
    QCOMPARE(channelsOf(g, 9), QStringLiteral("1 2 3 - - - - - -"));
    // A stopped tile in the middle is the first idle one.
    g->getTile(1)->stop();
    g->openChannel(m_f->channel(4));
    QCOMPARE(channelsOf(g, 9), QStringLiteral("1 4 3 - - - - - -"));
    // Six channels go into the six idle tiles 3 to 8 in order, which leaves no tile free.
    for (int n = 5; n <= 10; ++n)
        g->openChannel(m_f->channel(n));
    QCOMPARE(channelsOf(g, 9), QStringLiteral("1 4 3 5 6 7 8 9 10"));
    // All nine play: the selected tile's picture is replaced.
    QTest::mouseClick(g->getTile(5), Qt::LeftButton);
    deliver(g);
    // Tile 5 showed channel 7, which makes way for 11 while the other eight tiles keep their
    // pictures.
    g->openChannel(m_f->channel(11));
    QCOMPARE(channelsOf(g, 9), QStringLiteral("1 4 3 5 6 11 8 9 10"));
    QCOMPARE(g->getTile(5)->getStream(), 1);
    QCOMPARE(g->openChannel(nullptr), -1);

    // One tile: always the selected one, on the main stream.
    g->setSplitCount(1);
    // Tile 5 is still selected from the click above, so channel 12 replaces 11 there, now on
    // stream 0 because the split is 1.
    g->openChannel(m_f->channel(12));
    QCOMPARE(g->getSelectedIndex(), 5);
    QCOMPARE(g->getTile(5)->getDevice(), m_f->channel(12));
    QCOMPARE(g->getTile(5)->getStream(), 0);
}

// The selected index and a tile's frame are separate state: opening a channel that already plays
// moves the index, while the frame follows presses and selectTileOf().
void TestTileGrid::openingAnOpenChannelOnlySelects()
{
    addChannels(4, {1, 2, 3, 4});
    MainviewVideoWidget* g = grid();
    g->setSplitCount(4);
    g->openChannel(m_f->channel(1));
    g->openChannel(m_f->channel(2));
    g->openChannel(m_f->channel(2));
    QCOMPARE(channelsOf(g, 4), QStringLiteral("1 2 - -"));
    QCOMPARE(g->getSelectedIndex(), 1);
    // The frames are left as they were.
    QVERIFY(!g->getTile(1)->isSelected());
}

void TestTileGrid::selectionFollowsPresses()
{
    addChannels(4, {1, 2, 3, 4});
    MainviewVideoWidget* g = grid();
    g->setSplitCount(4);
    g->openChannel(m_f->channel(1));
    g->openChannel(m_f->channel(2));
    // Opening new channels leaves the selection where it was, here at its starting value 0 with no
    // frame drawn.
    QCOMPARE(g->getSelectedIndex(), 0);
    QVERIFY(!g->getTile(0)->isSelected());
    // At start a 1004 for tile 0 puts the frame on.
    QCoreApplication::postEvent(g, new KorvanaEvent(KorvanaEvent::TileClicked, 0, 0));
    deliver(g);
    QVERIFY(g->getTile(0)->isSelected());
    QTest::mouseClick(g->getTile(2), Qt::LeftButton);
    deliver(g);
    QCOMPARE(g->getSelectedIndex(), 2);
    QVERIFY(g->getTile(2)->isSelected());
    // Selecting a tile has to take the frame off the previous one, so that no two tiles show it
    // together.
    QVERIFY(!g->getTile(0)->isSelected());
    QTest::mouseClick(g->getTile(1), Qt::LeftButton);
    deliver(g);
    QCOMPARE(g->getSelectedIndex(), 1);
    QVERIFY(!g->getTile(2)->isSelected());
    // The selected tile again: nothing changes.
    QCoreApplication::postEvent(g, new KorvanaEvent(KorvanaEvent::TileClicked, 1, 0));
    deliver(g);
    QCOMPARE(g->getSelectedIndex(), 1);
    QVERIFY(g->getTile(1)->isSelected());
    // A right press selects nothing.
    QTest::mousePress(g->getTile(3), Qt::RightButton);
    deliver(g);
    // The right press opened the menu; it is put away so that the popup does not stay up over the
    // rest of the test.
    g->getTile(3)->menu()->hide();
    QCOMPARE(g->getSelectedIndex(), 1);
    QVERIFY(!g->getTile(3)->isSelected());
}

// The registry's keys are text ending in the channel number, so they sort as "_1", "_10", "_11",
// "_2" and not by number. With eleven channels online and nine tiles, the pages hold nine and two
// channels, and then the walk starts again.
void TestTileGrid::patrolWalksPagesInKeyOrder()
{
    addChannels(16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    MainviewVideoWidget* g = grid();
    g->setSplitCount(9);
    g->openChannel(m_f->channel(16)); // stopped by the first step
    // Starting takes the first step at once, without waiting for the timer's first tick.
    g->startPatrol();
    QVERIFY(g->isPatrolRunning());
    QCOMPARE(channelsOf(g, 9), QStringLiteral("1 10 11 2 3 4 5 6 7"));
    g->patrolStep();
    // A short last page clears the tiles it does not need, and it is not filled up from the top of
    // the list.
    QCOMPARE(channelsOf(g, 9), QStringLiteral("8 9 - - - - - - -"));
    g->patrolStep();
    QCOMPARE(channelsOf(g, 9), QStringLiteral("1 10 11 2 3 4 5 6 7"));
    for (int i = 0; i < 9; ++i)
        QCOMPARE(g->getTile(i)->getStream(), 1);
    g->stopPatrol();
    QVERIFY(!g->isPatrolRunning());
    QCOMPARE(g->patrolTimerId(), 0);
}

void TestTileGrid::patrolStartsOverWhenItsCursorIsGone()
{
    addChannels(16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    MainviewVideoWidget* g = grid();
    g->setSplitCount(4);
    g->startPatrol();
    QCOMPARE(channelsOf(g, 4), QStringLiteral("1 10 11 2"));
    // The next page would start at channel 3.
    ControlFixture::registry()->removeDevice(QStringLiteral("192.168.1.88_3"));
    // The cursor is the key of the channel due next. With that key gone there is no place to go on
    // from, so the first page is shown again.
    g->patrolStep();
    QCOMPARE(channelsOf(g, 4), QStringLiteral("1 10 11 2"));
    g->patrolStep();
    // Channel 3 is no longer in the registry, so the page after "1 10 11 2" now begins at 4.
    QCOMPARE(channelsOf(g, 4), QStringLiteral("4 5 6 7"));
    // A channel that went offline is passed over.
    m_f->channel(8)->onlineState = 0;
    // The cursor stands on channel 8, which still exists but is offline. The walk goes on from
    // there to 9 and does not start over.
    g->patrolStep();
    QCOMPARE(channelsOf(g, 4), QStringLiteral("9 - - -"));
    g->stopPatrol();
}

void TestTileGrid::patrolTimerPostsTicksToTheControl()
{
    addChannels(16, {1, 2, 3, 4, 5, 6});
    MainviewVideoWidget* g = grid();
    g->setSplitCount(4);
    g->startPatrol();
    // The local settings' default of 10 seconds.
    QCOMPARE(g->patrolIntervalMs(), 10000);
    QVERIFY(g->patrolTimerId() != 0);
    QCOMPARE(channelsOf(g, 4), QStringLiteral("1 2 3 4"));
    // A tick made by hand with the patrol timer's id spares the test the ten seconds of waiting.
    QTimerEvent tick(g->patrolTimerId());
    QCoreApplication::sendEvent(g, &tick);
    QCOMPARE(channelsOf(g, 4), QStringLiteral("1 2 3 4")); // only posted
    // The grid's timer handler posts to the control, and it is the control's handling of that
    // event that moves the patrol on.
    deliver(m_f->control);
    QCOMPARE(channelsOf(g, 4), QStringLiteral("5 6 - -"));
    // Started again, the patrol begins at the top.
    g->startPatrol();
    QCOMPARE(channelsOf(g, 4), QStringLiteral("1 2 3 4"));
    QVERIFY(g->patrolTimerId() != 0);
    g->stopPatrol();
}

// Whether sound plays is kept in three places that must agree: the tile's flag, the soundOn of the
// channel's stream slot, and the grid's flag. The grid's flag decides what the menu of every tile
// offers, even one that is silent itself.
void TestTileGrid::onlyOneTilePlaysSound()
{
    addChannels(4, {1, 2, 3, 4});
    m_f->channel(1)->hasAudio = 1;
    m_f->channel(3)->hasAudio = 1;
    MainviewVideoWidget* g = grid();
    g->setSplitCount(4);
    g->openChannel(m_f->channel(1));
    g->openChannel(m_f->channel(3));
    VideoForm* first = g->getTile(0);
    VideoForm* second = g->getTile(1);
    first->onVoice();
    QVERIFY(first->getSoundOn());
    // A split of four plays on stream 0, hence slot 0.
    QVERIFY(m_f->channel(1)->streamSlots[0].soundOn);
    QVERIFY(g->isSoundOn());
    QCOMPARE(first->voiceAction()->text(), QStringLiteral("Turn off the sound"));
    QVERIFY(first->recordStatus()->isVisible());
    QCOMPARE(first->recordStatus()->iconPath(0), QStringLiteral("/image/vc_voiceA.png"));
    QCOMPARE(first->recordStatus()->geometry(), QRect(0, 0, first->width(), 22));

    // The second tile's menu offers to turn the sound off: it only does that.
    QTest::mousePress(second, Qt::RightButton);
    second->menu()->hide();
    QCOMPARE(second->voiceAction()->text(), QStringLiteral("Turn off the sound"));
    second->onVoice();
    QVERIFY(!first->getSoundOn());
    QVERIFY(!m_f->channel(1)->streamSlots[0].soundOn);
    QVERIFY(!second->getSoundOn());
    QVERIFY(!g->isSoundOn());
    QVERIFY(!first->recordStatus()->isVisible());
    QCOMPARE(first->voiceAction()->text(), QStringLiteral("Turn on the sound"));
    // A second click turns it on for the second tile.
    second->onVoice();
    QVERIFY(second->getSoundOn());
    QVERIFY(!first->getSoundOn());
    QVERIFY(g->isSoundOn());
    // Stopping the tile that plays sound clears the grid's flag.
    second->stop();
    QVERIFY(!g->isSoundOn());
    // Stopping must also clear the flag in the channel's slot, which outlives the tile's use of
    // it.
    QVERIFY(!m_f->channel(3)->streamSlots[0].soundOn);
}

void TestTileGrid::soundNeedsAudio()
{
    addChannels(4, {1, 2, 3, 4});
    MainviewVideoWidget* g = grid();
    g->setSplitCount(4);
    g->openChannel(m_f->channel(2));
    VideoForm* tile = g->getTile(0);
    // The return value is 0 although the sound stays off, since the message box has told the user.
    // A caller must ask getSoundOn() for the result; -1 is kept for a tile without a record.
    QCOMPARE(tile->toggleSound(), 0);
    QVERIFY(tile->messageBox()->isVisible());
    QCOMPARE(tile->messageBox()->windowTitle(), QStringLiteral("Hint"));
    QCOMPARE(messageOf(tile), QStringLiteral("The device does not support audio!"));
    QVERIFY(!tile->getSoundOn());
    QVERIFY(!g->isSoundOn());
    // Without a record every action refuses.
    VideoForm* idle = g->getTile(3);
    QCOMPARE(idle->toggleSound(), -1);
    QCOMPARE(idle->toggleRecord(), -1);
    QCOMPARE(idle->capture(), -1);
    QCOMPARE(idle->toggleStream(), -1);
    QCOMPARE(idle->stop(), -1);
    QCOMPARE(idle->closeSound(), -1);
}

void TestTileGrid::menuEntriesAndOrder()
{
    addChannels(16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    MainviewVideoWidget* g = grid();
    g->setSplitCount(9);
    g->openChannel(m_f->channel(1));
    VideoForm* tile = g->getTile(0);
    QTest::mousePress(tile, Qt::RightButton, Qt::NoModifier, QPoint(30, 30));
    QMenu* menu = tile->menu();
    // The wait allows for a menu that is not on screen at the moment the press returns.
    QTRY_VERIFY(menu->isVisible());
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text();
    // Nine tiles play on stream 1, so the entry offers the main stream.
    QCOMPARE(texts, (QStringList{"Video Manage", "Sys.Setting", "Stop", "Show main stream",
                                 "Manual recording", "Turn on the sound", "Capture"}));
    // The intercom entry exists but is not offered.
    QStringList all;
    // The action is a child of the tile but is not in the menu, so looking through the tile's
    // children finds it.
    for (QAction* a : tile->findChildren<QAction*>())
        all << a->text();
    QVERIFY(all.contains(QStringLiteral("Open the intercom")));
    menu->hide();

    // On the main stream the entry offers the sub stream, and the other way.
    g->setSplitCount(4);
    QTest::mousePress(tile, Qt::RightButton);
    menu->hide();
    // The text names the stream a click would switch to, not the one playing. The change to four
    // tiles moved this one to stream 0.
    QCOMPARE(tile->streamAction()->text(), QStringLiteral("Show sub-stream"));
    tile->onStream();
    QCOMPARE(tile->getStream(), 1);
    QCOMPARE(tile->streamAction()->text(), QStringLiteral("Show main stream"));
    tile->onStream();
    QCOMPARE(tile->getStream(), 0);
    QCOMPARE(tile->streamAction()->text(), QStringLiteral("Show sub-stream"));
    tile->onStop();
    // Stop drops the record as well, so the tile cannot be reopened the way a paused one can.
    QVERIFY(!tile->isPlaying());
    QVERIFY(!tile->getDevice());
}

void TestTileGrid::doubleClickSwitchesSingleView()
{
    MainView* page = m_f->control->mainView();
    // The tap keeps 1003 from the page, so the split does not change by itself and the test sets
    // it below.
    EventTap tap(page);
    MainviewVideoWidget* g = grid();
    g->setSplitCount(9);
    QTest::mouseDClick(g->getTile(2), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(page, 0);
    QCOMPARE(tap.events, (QList<QPair<int, int>>{{1003, 1}}));
    // The split to go back to is saved in the grid before the page acts on the event.
    QCOMPARE(g->getSavedSplit(), 9);
    // The page's answer to 1003.
    g->setSplitCount(1);
    tap.events.clear();
    QTest::mouseDClick(g->getSelected(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(page, 0);
    // The second double click asks for the saved split of 9 and clears it, which is why a third
    // one has nothing to post.
    QCOMPARE(tap.events, (QList<QPair<int, int>>{{1003, 9}}));
    QCOMPARE(g->getSavedSplit(), 0);
    // Single view with nothing saved: nothing is posted.
    tap.events.clear();
    QTest::mouseDClick(g->getSelected(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(page, 0);
    QVERIFY(tap.events.isEmpty());
}

void TestTileGrid::pauseKeepsTheRecordAndReopenPlaysIt()
{
    addChannels(4, {1, 2, 3, 4});
    MainviewVideoWidget* g = grid();
    g->setSplitCount(4);
    g->openChannel(m_f->channel(1));
    g->openChannel(m_f->channel(2));
    // The stream is switched by hand to the one a split of four would not choose, so the check
    // after reopening proves that the tile's own stream is kept.
    g->getTile(1)->toggleStream();
    g->pauseAll();
    // A paused tile is not playing and counts as stopped, yet it still has its record; reopenAll()
    // starts it again from that record.
    QVERIFY(!g->getTile(0)->isPlaying());
    QCOMPARE(g->getTile(0)->getDevice(), m_f->channel(1));
    QVERIFY(g->getTile(0)->isStopped());
    g->reopenAll();
    QCOMPARE(channelsOf(g, 4), QStringLiteral("1 2 - -"));
    QCOMPARE(g->getTile(1)->getStream(), 1);
    QVERIFY(!g->getTile(0)->isStopped());
    g->stopAll();
    QCOMPARE(channelsOf(g, 4), QStringLiteral("- - - -"));
    // Unlike pauseAll(), stopAll() lets go of the records, so a later reopenAll() has nothing to
    // start.
    QVERIFY(!g->getTile(0)->getDevice());
}

void TestTileGrid::stopChannelAndSelectTileOf()
{
    addChannels(4, {1, 2, 3, 4});
    MainviewVideoWidget* g = grid();
    g->setSplitCount(4);
    g->openChannel(m_f->channel(1));
    g->openChannel(m_f->channel(2));
    g->openChannel(m_f->channel(3));
    QCOMPARE(g->selectTileOf(m_f->channel(3)), 0);
    QCOMPARE(g->getSelectedIndex(), 2);
    // Unlike opening a channel that is already open, this moves the frame along with the index.
    QVERIFY(g->getTile(2)->isSelected());
    // A result of 0 does not mean a tile was found: a channel on no tile also returns 0 and leaves
    // the selection alone. Just a null record gives -1.
    QCOMPARE(g->selectTileOf(m_f->channel(4)), 0); // no tile shows it
    QCOMPARE(g->getSelectedIndex(), 2);
    QCOMPARE(g->selectTileOf(nullptr), -1);
    // The argument is a channel number, not a tile index: channel 2 plays in tile 1, and that is
    // the tile that goes idle while tile 2 plays on.
    g->stopChannel(2);
    QCOMPARE(channelsOf(g, 4), QStringLiteral("1 - 3 -"));
    // Replies for the channel window: only a text is handed on.
    QCOMPARE(g->onSearchReply(ControlFixture::kHandle, nullptr), -1);
    QCOMPARE(g->onChannelListReply(ControlFixture::kHandle, "<ChannelInfo/>"), 0);
}

void TestTileGrid::consoleAndStatusStripsLayout()
{
    addChannels(4, {1, 2, 3, 4});
    MainviewVideoWidget* g = grid();
    g->setSplitCount(4);
    g->layoutTileConsoles();
    VideoForm* tile = g->getTile(0);
    const int w = tile->width();
    QCOMPARE(tile->console()->geometry(), QRect(0, tile->height() - 20, w, 20));
    // The buttons are 20 pixels wide and are laid from the right edge inwards: close, snapshot,
    // voice, record.
    QCOMPARE(tile->console()->findChild<QPushButton*>("m_btnClose")->geometry(), QRect(w - 20, 0, 20, 20));
    QCOMPARE(tile->console()->findChild<QPushButton*>("m_btnSnap")->geometry(), QRect(w - 40, 0, 20, 20));
    QCOMPARE(tile->console()->findChild<QPushButton*>("m_btnVoice")->geometry(), QRect(w - 60, 0, 20, 20));
    QCOMPARE(tile->console()->findChild<QPushButton*>("m_btnRecord")->geometry(), QRect(w - 80, 0, 20, 20));
    QCOMPARE(tile->console()->findChild<QPushButton*>("m_btnClose")->toolTip(), QStringLiteral("Close"));
    // The talk button is hidden and takes no room in the row.
    QVERIFY(tile->console()->findChild<QPushButton*>("m_btnTalk")->isHidden());
    QCOMPARE(tile->recordStatus()->geometry(), QRect(0, 0, w, 20));
    // The label is 22 pixels high and starts 2 above the strip, so its lower edge meets the
    // strip's at -2 + 22 = 20.
    QCOMPARE(tile->recordStatus()->findChild<QLabel*>("m_lbStatus_1")->geometry(),
             QRect(w - 22, -2, 22, 22));

    // The hover strip shows over a playing tile only.
    QEvent enter(QEvent::Enter);
    // Enter and leave are sent by hand, so the result does not depend on where the real pointer
    // is.
    QCoreApplication::sendEvent(tile, &enter);
    QVERIFY(tile->console()->isHidden());
    g->openChannel(m_f->channel(1));
    QCoreApplication::sendEvent(tile, &enter);
    QVERIFY(tile->console()->isVisible());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(tile, &leave);
    QVERIFY(tile->console()->isHidden());
}

void TestTileGrid::unsafeNamesStayBelowTheFolder_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QString>("component");
    QTest::newRow("plain") << QByteArray("192.168.1.88") << QStringLiteral("192.168.1.88");
    // A name that is nothing but ".." would climb out of the folder, so it is replaced as a whole.
    QTest::newRow("parent") << QByteArray("..") << QStringLiteral("_");
    // Each slash becomes "_", which leaves one path component. The dots can stay, because
    // ".._.._etc" is an ordinary name.
    QTest::newRow("slashes") << QByteArray("../../etc") << QStringLiteral(".._.._etc");
    // Backslashes are replaced on every platform, as they separate folders on Windows.
    QTest::newRow("backslash") << QByteArray("a\\..\\b") << QStringLiteral("a_.._b");
    QTest::newRow("absolute") << QByteArray("/tmp") << QStringLiteral("_tmp");
}

void TestTileGrid::unsafeNamesStayBelowTheFolder()
{
    QFETCH(QByteArray, address);
    QFETCH(QString, component);
    DeviceRecord rec;
    rec.kind = 1;
    rec.channelNumber = 3;
    copyField(rec.address, address.constData());
    SYSCNF_LOCAL_CONFIG_INFO config{};
    // One path is given without a trailing slash and the other with one; both must end up with
    // exactly one slash before the next component.
    copyField(config.manualRecordPath, "/base/rec");
    copyField(config.screenshotPath, "/base/pic/");
    // The channel number is padded to two digits, 3 to "CH_03", and the date is written as year,
    // month and day without separators.
    QCOMPARE(VideoForm::recordFolder(&rec, config, QDate(2024, 3, 7)),
             QStringLiteral("/base/rec/") + component + QStringLiteral("/CH_03/20240307/"));
    QCOMPARE(VideoForm::snapshotFolder(&rec, config),
             QStringLiteral("/base/pic/") + component + QStringLiteral("/CH_03/"));
    // Another kind of record: its address, or its name for snapshots.
    rec.kind = 0;
    copyField(rec.displayName, address.constData());
    QCOMPARE(VideoForm::recordFolder(&rec, config, QDate(2024, 3, 7)),
             QStringLiteral("/base/rec/") + component + QStringLiteral("/20240307/"));
    QCOMPARE(VideoForm::snapshotFolder(&rec, config),
             QStringLiteral("/base/pic/") + component + QStringLiteral("/"));

    // An empty setting falls back below the default local folder, never
    // into the application folder.
    SYSCNF_LOCAL_CONFIG_INFO empty{};
    QVERIFY(VideoForm::snapshotFolder(&rec, empty).startsWith(AppSettings::defaultLocalFolder() + "Picture/"));
    QVERIFY(VideoForm::recordFolder(&rec, empty, QDate(2024, 3, 7))
                .startsWith(AppSettings::defaultLocalFolder() + "Video/"));
}

void TestTileGrid::folderThatCannotBeMadeIsReported()
{
    addChannels(4, {1, 2, 3, 4});
    MainviewVideoWidget* g = grid();
    g->setSplitCount(4);
    g->openChannel(m_f->channel(1));
    VideoForm* tile = g->getTile(0);
    // The record folder is made even when the recording then fails (no
    // stream here): below the settings' folder, in safe names.
    VideoForm::setDateSource([] { return QDate(2023, 12, 31); });
    const QString out = m_dir->filePath(QStringLiteral("out"));
    // Just a non-zero result is required, so that this failure is not tied to one error code of
    // the library.
    QVERIFY(tile->toggleRecord() != 0);
    // The last component comes from the date source set above, so the test does not depend on the
    // day it runs.
    QVERIFY(QFileInfo(out + "/192.168.1.88/CH_01/20231231").isDir());
    QCOMPARE(tile->recordAction()->text(), QStringLiteral("Manual recording"));
    QCOMPARE(messageOf(tile), QStringLiteral("Failure!"));
    tile->messageBox()->hide();

    // The folder's place is taken by a file: nothing can be made below it.
    QVERIFY(QDir(out).removeRecursively());
    QFile file(out);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The folder is made before the recording is tried, so this ends with -1 and its own message
    // and not with the "Failure!" seen above.
    QCOMPARE(tile->toggleRecord(), -1);
    QCOMPARE(messageOf(tile), QStringLiteral("Failed to create file directory"));
    tile->messageBox()->hide();
    QCOMPARE(tile->capture(), -1);
    QCOMPARE(messageOf(tile), QStringLiteral("Failed to create file directory"));
    QCOMPARE(tile->messageBox()->windowTitle(), QStringLiteral("Hint"));
}

void TestTileGrid::menuOpensTheGridsWindows()
{
    RequestRecorder& requests = m_f->recorder;
    MainviewVideoWidget* g = grid();
    VideoForm* tile = g->getTile(0);
    tile->onMenuChannel();
    // Opening the channel window sends these two commands in this order, with one recorded pause
    // of 100. No channel is open in the tile, so the window is opened for the recorder itself.
    QCOMPARE(requests.commands(), (QList<int>{3803, 3801}));
    QCOMPARE(requests.pauses, (QList<int>{100}));
    QVERIFY(g->channelManageWidget()->isVisible());
    QCOMPARE(g->channelManageWidget()->device(), m_f->nvr);
    QVERIFY(g->isDialogShown());
    // While a window is open "Sys.Setting" does nothing.
    tile->onNVRConfig();
    QVERIFY(!g->nvrConfig()->isVisible());
    // The window is closed through its own slot, since closing has to clear the grid's flag; as
    // long as the flag is set, the other window does not open.
    g->channelManageWidget()->onbtnCloseclicked();
    QVERIFY(!g->isDialogShown());
    tile->onNVRConfig();
    QVERIFY(g->nvrConfig()->isVisible());
    QCOMPARE(g->nvrConfig()->device(), m_f->nvr);
    QVERIFY(g->isDialogShown());
    g->nvrConfig()->onCloseBtnClicked();
    QVERIFY(!g->isDialogShown());
}

void TestTileGrid::fullScreenGridHasItsOwnTiles()
{
    // The grid lives on the stack with the page as its parent. It is destroyed at the end of this
    // test, before the page, so the parent does not delete it a second time.
    MainviewVideoWidget full(m_f->control->mainView(), 6);
    QVERIFY(full.isWindow());
    QCOMPARE(full.tileCount(), 6);
    // An index past the last tile gives null, so callers can probe without knowing the count.
    QVERIFY(!full.getTile(6));
    QCOMPARE(full.getSplitCount(), 6);
    QCOMPARE(full.repaintIntervalMs(), 20);
    QCOMPARE(grid()->repaintIntervalMs(), 40);
    // Only the page's grid has the two windows.
    QVERIFY(!full.nvrConfig() && !full.channelManageWidget());
    full.resize(600, 600);
    full.relayout();
    // Six tiles make a 3x3 raster of 200-pixel cells, and the first tile spans two of them each
    // way: 400 - 2 = 398.
    QCOMPARE(full.getTile(0)->geometry(), QRect(1, 1, 398, 398));
    full.setSplitCount(16); // more than it has: only its own tiles are placed
    full.stopAll();
    // Escape leaves full screen.
    EventTap tap(m_f->control->mainView());
    QTest::keyClick(&full, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(m_f->control->mainView(), 0);
    QCOMPARE(tap.events, (QList<QPair<int, int>>{{1005, 0}}));
}

void TestTileGrid::tilesInFullScreen()
{
    addChannels(4, {1, 2, 3, 4});
    MainView* page = m_f->control->mainView();
    MainviewVideoWidget* g = grid();
    g->setSplitCount(4);
    g->openChannel(m_f->channel(1));
    // Full screen shows the page's open channels in a second grid with tiles of its own, so the
    // checks below go to that grid's tile and not to the one the channel was opened in.
    page->setFullScreen(true);
    MainviewVideoWidget* full = page->fullScreenGrid();
    QVERIFY(full);
    VideoForm* tile = full->getTile(0);
    QCOMPARE(tile->getDevice(), m_f->channel(1));
    // A right press opens no menu and selects nothing.
    QTest::mousePress(tile, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    QCoreApplication::sendPostedEvents(full, 0);
    QVERIFY(!tile->menu()->isVisible());
    QVERIFY(!tile->isSelected());
    // A double click leaves full screen.
    EventTap tap(page);
    QTest::mouseDClick(tile, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(page, 0);
    // Other events may reach the page as well, so the list is searched and not compared as a
    // whole.
    QVERIFY(tap.events.contains(qMakePair(1005, 0)));
    // The tap kept the page from acting on 1005, so full screen is left by hand; the channel must
    // then be back in the page's own grid.
    page->setFullScreen(false);
    QCOMPARE(g->getTile(0)->getDevice(), m_f->channel(1));
}

// No tile plays: the page's grid and the full-screen one paint nothing on
// their ticks. A grid that is not shown has no tick at all; a minimised
// window's grid ticks on (its tiles' silence watches run on the ticks).
void TestTileGrid::idleGridsPaintNothingAndHiddenOnesDoNotTick()
{
    PaintCounter paints;
    MainView* page = m_f->control->mainView();
    MainviewVideoWidget* g = grid();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->control));
    QVERIFY(g->repaintTimerId() != 0);
    page->setFullScreen(true);
    MainviewVideoWidget* full = page->fullScreenGrid();
    QVERIFY(QTest::qWaitForWindowExposed(full));
    QVERIFY(full->repaintTimerId() != 0);
    paints.watch(g->tileSurface());
    paints.watch(full->tileSurface());
    // Each tick is sent straight to both grids under their current timer ids, which makes the
    // number of ticks exact. The events are processed after every round, so that a repaint merely
    // requested by a tick is carried out and counted.
    auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i) {
            for (MainviewVideoWidget* grid : {g, full}) {
                QTimerEvent tick(grid->repaintTimerId());
                QCoreApplication::sendEvent(grid, &tick);
            }
            QCoreApplication::processEvents();
        }
    };
    auto quiet = [&] {
        paints.reset();
        ticks(5);
        return paints.all() == 0;
    };
    // Exposing a window can bring late paints, so rounds of five ticks are tried until one passes
    // without any. The fifty ticks that follow are the real check.
    QTRY_VERIFY(quiet()); // the surfaces' first paints are over
    ticks(50);
    QCOMPARE(paints.all(), 0);
    page->setFullScreen(false);

    page->hide();
    // Hiding the page from the program stops the timer, and an id of 0 means that none runs.
    QCOMPARE(g->repaintTimerId(), 0);
    page->show();
    QVERIFY(g->repaintTimerId() != 0);
    QCOMPARE(g->repaintIntervalMs(), 40);

    // Minimised, the grid has a hide of the window system's own.
    GridTap tap(g);
    m_f->control->showMinimized();
    // To the grid, minimising is a hide too, but a spontaneous one. The grid has to tell the two
    // apart and keep its timer in this case.
    QCOMPARE(tap.spontaneousHides, 1);
    QVERIFY(g->repaintTimerId() != 0);
    const int ticked = tap.ticks;
    QTRY_VERIFY(tap.ticks > ticked); // its timer runs
    m_f->control->showNormal();
    QVERIFY(g->repaintTimerId() != 0);
}

// The class is declared in a source file and not in a header, so the moc output is included at the
// end, after the declaration it needs.
QTEST_MAIN(TestTileGrid)
#include "tst_tilegrid.moc"
