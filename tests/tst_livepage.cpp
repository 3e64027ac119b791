// The live page inside a control whose recorder the test plays: its layout
// and list toggle, the console bar, drops from the tree, tile drags and
// full screen.
#include "tests/support/LivePageFixture.h"

#include "common/KorvanaEvent.h"
#include "liveview/MainViewConsoleForm.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {

// In the order of the buttons from left to right. The tests compute a button's place from its
// index here, so the order matters as much as the values.
const int kSplits[] = {1, 4, 6, 8, 9, 10, 13, 16, 25, 36, 49, 64};

// Turns a point in w into page coordinates, and without a point takes the centre. A negative x
// stands for "no point given". The page must be an ancestor of w, as mapTo() demands.
QPoint onPage(MainView* page, QWidget* w, QPoint at = QPoint(-1, -1))
{
    return w->mapTo(page, at.x() < 0 ? w->rect().center() : at);
}

// Press on one tile, move with the button held and release over another,
// as the mouse does: the tiles leave the moves and the release to the page.
void dragTile(MainView* page, VideoForm* from, VideoForm* to)
{
    QTest::mousePress(from, Qt::LeftButton);
    // Whatever the press posted to the grid is delivered before the move, as an event loop would
    // do between the two.
    deliver(from->parentWidget());
    // The target is given in coordinates of the pressed tile and usually lies outside it. Qt keeps
    // sending the mouse to the widget that was pressed, so the move and the release both go to
    // from.
    const QPoint target = from->mapFrom(page, onPage(page, to));
    // A move changes no button, hence NoButton, while LeftButton in the next argument says that it
    // is still held.
    QMouseEvent move(QEvent::MouseMove, target, from->mapToGlobal(target), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(from, &move);
    QTest::mouseRelease(from, Qt::LeftButton, {}, target);
}

bool rendersTo(const DeviceRecord* rec, int stream, const VideoForm* tile)
{
    // The cast only satisfies the element type of the list; the tile itself is not changed.
    return rec->streamSlots[stream].renderers.contains(const_cast<VideoForm*>(tile));
}

void post(QObject* to, int type, int value)
{
    // The queue takes ownership of the event, so it must be made with new. deliver() then hands it
    // over at once, and the caller can check the result on its next line.
    QCoreApplication::postEvent(to, new KorvanaEvent(type, quintptr(value), 0));
    deliver(to);
}

} // namespace

// Every test builds a fixture of its own, so no streams, selection or split carry over from one to
// the next.
class TestLivePage : public QObject {
    Q_OBJECT
private slots:
    void pageLayoutAndToggle();
    void consoleBarLayout();
    void recorderSizeKeepsItsSplits_data();
    void recorderSizeKeepsItsSplits();
    void consoleButtonsDriveTheGrid();
    void patrolSwitch();
    void dropFromTheTree();
    void dropInSingleViewGoesToTheShownTile();
    void tileDragMovesAndSwapsPictures();
    void aReleaseAfterAnOldDragDoesNothing();
    void fullScreenTakesTheStreamsAndGivesThemBack();
    void fullScreenFromASingleView();
    void patrolDuringFullScreenLeavesNoStreamBehind();
    void fullScreenLeavesByEscapeOrDoubleClick();
    void closingInFullScreenReleasesTheStreams();
};

void TestLivePage::pageLayoutAndToggle()
{
    LivePageFixture f;
    QVERIFY(f.ready);
    MainView* page = f.page();
    auto* toggle = page->findChild<QPushButton*>(QStringLiteral("m_btnLeftShow"));
    QVERIFY(toggle);
    // The numbers below add up to this size. Across, 217 for the list, 10 for the toggle and 971
    // for the grid make 1198. Down, 627 for the grid, a gap of 1 and 30 for the bar make 658.
    QCOMPARE(page->size(), QSize(1198, 658));
    QVERIFY(page->acceptDrops());
    QCOMPARE(f.list()->geometry(), QRect(0, 0, 217, 658));
    QCOMPARE(toggle->geometry(), QRect(217, 304, 10, 10));
    QVERIFY(toggle->styleSheet().contains(QStringLiteral("mv_leftShow.png")));
    QCOMPARE(f.grid()->geometry(), QRect(227, 0, 971, 627));
    QCOMPARE(page->consoleForm()->geometry(), QRect(227, 628, 971, 30));

    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(!page->isDeviceListShown());
    QVERIFY(f.list()->isHidden());
    QCOMPARE(toggle->text(), QStringLiteral(">"));
    // With the list gone the toggle moves to the left edge, and the grid takes over the 217
    // pixels: 971 + 217 = 1188.
    QCOMPARE(toggle->geometry(), QRect(0, 304, 10, 10));
    QVERIFY(toggle->styleSheet().contains(QStringLiteral("mv_leftHide.png")));
    QCOMPARE(f.grid()->geometry(), QRect(10, 0, 1188, 627));
    QCOMPARE(page->consoleForm()->geometry(), QRect(10, 628, 1188, 30));

    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(f.list()->isVisible());
    QCOMPARE(toggle->text(), QStringLiteral("<"));
    QCOMPARE(f.grid()->geometry(), QRect(227, 0, 971, 627));
}

void TestLivePage::consoleBarLayout()
{
    // Twelve channels leave the bar as it is, as the row "12" of recorderSizeKeepsItsSplits_data()
    // has it, so all twelve split buttons can be checked.
    LivePageFixture f(R"({"channels": 12})");
    QVERIFY(f.ready);
    MainViewConsoleForm* bar = f.page()->consoleForm();
    const int w = bar->width();
    // Each x is 28 more than the one before: 24 for the button and 4 for the gap.
    const struct {
        const char* name;
        int x;
        const char* tip;
    } left[] = {{"m_btnFull", 15, "Full screen"},
                {"m_btnStop", 43, "Stop All"},
                {"m_btnPatrol", 71, "Start Patrol"},
                {"m_btnRecord", 99, ""}};
    for (const auto& b : left) {
        auto* button = bar->findChild<QPushButton*>(QLatin1String(b.name));
        QVERIFY2(button, b.name);
        QCOMPARE(button->geometry(), QRect(b.x, 3, 24, 24));
        QCOMPARE(button->toolTip(), QLatin1String(b.tip));
    }
    // The record button has its place in the row but is not shown.
    QVERIFY(bar->findChild<QPushButton*>(QStringLiteral("m_btnRecord"))->isHidden());
    auto* label = bar->findChild<QLabel*>(QStringLiteral("m_labPatrol"));
    QCOMPARE(label->text(), QStringLiteral("Patroling..."));
    QVERIFY(label->isHidden());
    for (int i = 0; i < 12; ++i) {
        QPushButton* button = bar->splitButton(kSplits[i]);
        QCOMPARE(button->objectName(), QStringLiteral("m_btn%1").arg(kSplits[i]));
        // The twelfth button has i = 11 and sits at w - 347 + 308 = w - 39. Its right edge is then
        // 15 from the end of the bar, the same margin as on the left.
        QCOMPARE(button->geometry(), QRect(w - 347 + 28 * i, 3, 24, 24));
        QVERIFY(button->isVisible());
        // Both the plain and the A picture must be named in the style.
        QVERIFY(button->styleSheet().contains(QStringLiteral("mvc_%1.png").arg(kSplits[i])));
        QVERIFY(button->styleSheet().contains(QStringLiteral("mvc_%1A.png").arg(kSplits[i])));
    }
    QCOMPARE(bar->splitButton(64)->x(), w - 39);
}

void TestLivePage::recorderSizeKeepsItsSplits_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("largest"); // 0: the bar stays as it was
    QTest::newRow("4") << 4 << 4;
    QTest::newRow("6") << 6 << 6;
    // Not always the number itself: 8 channels keep the split of 9 as well, and 32, which is no
    // split, goes up to 36.
    QTest::newRow("8") << 8 << 9;
    QTest::newRow("10") << 10 << 10;
    QTest::newRow("16") << 16 << 16;
    QTest::newRow("25") << 25 << 25;
    QTest::newRow("32") << 32 << 36;
    QTest::newRow("36") << 36 << 36;
    QTest::newRow("49") << 49 << 49;
    QTest::newRow("64") << 64 << 64;
    // A number of channels that leaves all the buttons in place.
    QTest::newRow("12") << 12 << 0;
}

void TestLivePage::recorderSizeKeepsItsSplits()
{
    QFETCH(int, channels);
    QFETCH(int, largest);
    LivePageFixture f(QStringLiteral(R"({"channels": %1})").arg(channels).toLatin1());
    QVERIFY(f.ready);
    MainViewConsoleForm* bar = f.page()->consoleForm();
    const int w = bar->width();
    QList<int> kept;
    // For 10 channels this keeps 1, 4, 6, 8, 9 and 10. With largest at 0 it keeps all twelve.
    for (int split : kSplits) {
        if (largest == 0 || split <= largest)
            kept << split;
    }
    for (int i = 0; i < 12; ++i) {
        QPushButton* button = bar->splitButton(kSplits[i]);
        // The place among the kept buttons, or -1 for one that must be hidden.
        const int at = kept.indexOf(kSplits[i]);
        QCOMPARE(button->isVisible(), at >= 0);
        // With six kept, split 1 is at place 0 and sits at w - 39 - 28 * 5 = w - 179. With all
        // twelve kept the same sum gives w - 347, the place in the full bar.
        if (at >= 0) // right-aligned: the last kept one at w - 39
            QCOMPARE(button->geometry(), QRect(w - 39 - 28 * (kept.size() - 1 - at), 3, 24, 24));
    }
    // The next page layout puts the kept buttons back at their places in
    // the full bar; the others stay hidden.
    f.page()->relayout();
    for (int i = 0; i < 12; ++i) {
        QPushButton* button = bar->splitButton(kSplits[i]);
        QCOMPARE(button->isVisible(), kept.contains(kSplits[i]));
        // Checked for hidden buttons too. For 10 channels the button of split 10 moves from w - 39
        // back to w - 207.
        QCOMPARE(button->x(), w - 347 + 28 * i);
    }
}

void TestLivePage::consoleButtonsDriveTheGrid()
{
    LivePageFixture f;
    QVERIFY(f.ready);
    MainViewConsoleForm* bar = f.page()->consoleForm();
    // Goes up and down in size and ends on 9, the split that the tile text below relies on.
    for (int split : {4, 16, 1, 6, 9}) {
        const int before = f.grid()->getSplitCount();
        QTest::mouseClick(bar->splitButton(split), Qt::LeftButton);
        QCOMPARE(f.grid()->getSplitCount(), before); // posted, not yet delivered
        deliver(f.page());
        QCOMPARE(f.grid()->getSplitCount(), split);
    }
    f.list()->openChannel(f.channel(1));
    f.list()->openChannel(f.channel(2));
    QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("m_btnStop")), Qt::LeftButton);
    // The text has one entry per tile in order: the number of the channel playing there, or a
    // dash.
    QCOMPARE(f.tiles(9), QStringLiteral("- - - - - - - - -"));
    QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("m_btnFull")), Qt::LeftButton);
    // The click only posts the request, so the page changes when the event is delivered and not
    // before.
    QVERIFY(!f.page()->isFullScreen());
    deliver(f.page());
    QVERIFY(f.page()->isFullScreen());
    QVERIFY(f.page()->fullScreenGrid());
    post(f.page(), KorvanaEvent::FullScreen, 0);
    QVERIFY(!f.page()->fullScreenGrid());
}

void TestLivePage::patrolSwitch()
{
    LivePageFixture f(R"({"channels": 16})"); // the patrol goes round sixteen cameras
    QVERIFY(f.ready);
    MainViewConsoleForm* bar = f.page()->consoleForm();
    auto* button = bar->findChild<QPushButton*>(QStringLiteral("m_btnPatrol"));
    auto* label = bar->findChild<QLabel*>(QStringLiteral("m_labPatrol"));
    // Kept so that the end of the test can demand exactly the same style again, not just one that
    // looks alike.
    const QString normal = button->styleSheet();
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(bar->isPatrolling());
    QVERIFY(f.grid()->isPatrolRunning());
    QVERIFY(label->isVisible());
    QCOMPARE(button->toolTip(), QStringLiteral("Stop Patrol"));
    QVERIFY(!button->styleSheet().contains(QStringLiteral("mvc_patrol.png")));
    QVERIFY(button->styleSheet().contains(QStringLiteral("mvc_patrolA.png")));
    // The patrol takes the channels in the order of their names as text, where "10" comes before
    // "2". The nine tiles therefore end with 2, and 3 to 9 are left for a later step.
    QCOMPARE(f.tiles(9), QStringLiteral("1 10 11 12 13 14 15 16 2"));

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!bar->isPatrolling());
    QVERIFY(!f.grid()->isPatrolRunning());
    QVERIFY(label->isHidden());
    QCOMPARE(button->toolTip(), QStringLiteral("Start Patrol"));
    QCOMPARE(button->styleSheet(), normal);
}

void TestLivePage::dropFromTheTree()
{
    LivePageFixture f;
    QVERIFY(f.ready);
    MainView* page = f.page();
    MainviewVideoWidget* g = f.grid();
    QTreeView* tree = f.tree();
    // dropFromTree() takes the channel from the current item of the tree, so choosing the item
    // stands in for picking it up.
    tree->setCurrentIndex(f.item(3)->index());
    QCOMPARE(page->dropFromTree(tree, onPage(page, g->getTile(4))), 0);
    QCOMPARE(f.tiles(9), QStringLiteral("- - - - 3 - - - -"));
    // With nine tiles a dropped channel plays the sub stream, number 1.
    QCOMPARE(g->getTile(4)->getStream(), 1);
    // The drop also selects its tile.
    QCOMPARE(g->getSelectedIndex(), 4);
    QVERIFY(g->getTile(4)->isSelected());

    // Refused: a channel that plays, the recorder, a point off the tiles,
    // no current item.
    QCOMPARE(page->dropFromTree(tree, onPage(page, g->getTile(0))), -1);
    tree->setCurrentIndex(f.recorderItem()->index());
    QCOMPARE(page->dropFromTree(tree, onPage(page, g->getTile(0))), -1);
    tree->setCurrentIndex(f.item(5)->index());
    QCOMPARE(page->dropFromTree(tree, onPage(page, page->consoleForm())), -1);
    QCOMPARE(page->dropFromTree(tree, onPage(page, f.list())), -1);
    tree->setCurrentIndex(QModelIndex());
    QCOMPARE(page->dropFromTree(tree, onPage(page, g->getTile(0))), -1);
    QCOMPARE(page->dropFromTree(nullptr, onPage(page, g->getTile(0))), -1);
    // None of the six refused drops may have touched the grid.
    QCOMPARE(f.tiles(9), QStringLiteral("- - - - 3 - - - -"));

    // Onto a playing tile: the old channel stops.
    tree->setCurrentIndex(f.item(5)->index());
    QCOMPARE(page->dropFromTree(tree, onPage(page, g->getTile(4))), 0);
    QCOMPARE(f.tiles(9), QStringLiteral("- - - - 5 - - - -"));
    // Replacing a picture must release the old stream as well: no renderer left and the slot free.
    QVERIFY(!f.channel(3)->streamSlots[1].inUse);
    QVERIFY(f.channel(3)->streamSlots[1].renderers.isEmpty());
    // The one-pixel gap between tiles is no tile.
    const QPoint gap = onPage(page, g->getTile(0), QPoint(g->getTile(0)->width(), 5));
    tree->setCurrentIndex(f.item(6)->index());
    QCOMPARE(page->dropFromTree(tree, gap), -1);

    // Up to four tiles the main stream.
    post(page, KorvanaEvent::SplitCount, 4);
    QCOMPARE(page->dropFromTree(tree, onPage(page, g->getTile(2))), 0);
    QCOMPARE(g->getTile(2)->getStream(), 0);
    QVERIFY(rendersTo(f.channel(6), 0, g->getTile(2)));
}

void TestLivePage::dropInSingleViewGoesToTheShownTile()
{
    LivePageFixture f;
    QVERIFY(f.ready);
    MainView* page = f.page();
    MainviewVideoWidget* g = f.grid();
    // The selected tile is the one a single view shows, so tile 5 has to be clicked before the
    // split changes.
    QTest::mouseClick(g->getTile(5), Qt::LeftButton);
    deliver(g);
    post(page, KorvanaEvent::SplitCount, 1);
    QVERIFY(g->isSingleView());
    // Tile 0 is hidden but keeps its old place under the point.
    const QPoint point = onPage(page, g, QPoint(20, 20));
    // Proves that the test means something: the point really lies in the old rectangle of hidden
    // tile 0, so a search by position alone would choose the wrong tile.
    QVERIFY(QRect(g->pos() + g->getTile(0)->pos(), g->getTile(0)->size()).contains(point));
    f.tree()->setCurrentIndex(f.item(2)->index());
    QCOMPARE(page->dropFromTree(f.tree(), point), 0);
    QCOMPARE(g->getTile(5)->getDevice(), f.channel(2));
    QVERIFY(g->getTile(5)->isPlaying());
    QCOMPARE(g->getTile(5)->getStream(), 0);
    QVERIFY(!g->getTile(0)->isPlaying());
}

void TestLivePage::tileDragMovesAndSwapsPictures()
{
    LivePageFixture f;
    QVERIFY(f.ready);
    MainView* page = f.page();
    MainviewVideoWidget* g = f.grid();
    // The two channels fill tiles 0 and 1 in the order they are opened.
    f.list()->openChannel(f.channel(1));
    f.list()->openChannel(f.channel(2));
    VideoForm* t0 = g->getTile(0);
    VideoForm* t1 = g->getTile(1);
    VideoForm* t3 = g->getTile(3);

    // Onto an idle tile: the picture moves, the stream stays.
    dragTile(page, t0, t3);
    // Read by position: channel 2 is still in tile 1, and channel 1 has gone from tile 0 to tile
    // 3.
    QCOMPARE(f.tiles(9), QStringLiteral("- 2 - 1 - - - - -"));
    QVERIFY(!page->isDragging());
    QVERIFY(!t0->getDevice());
    QCOMPARE(t3->getStream(), 1);
    // The stream goes on, and only its list of renderers changes: the new tile is in and the old
    // one out.
    QVERIFY(rendersTo(f.channel(1), 1, t3));
    QVERIFY(!rendersTo(f.channel(1), 1, t0));
    QVERIFY(f.channel(1)->streamSlots[1].inUse);
    QCOMPARE(g->getSelectedIndex(), 3);
    QVERIFY(t3->isSelected());

    // Onto a playing tile: the two pictures change places.
    dragTile(page, t3, t1);
    QCOMPARE(f.tiles(9), QStringLiteral("- 1 - 2 - - - - -"));
    QVERIFY(rendersTo(f.channel(1), 1, t1));
    QVERIFY(rendersTo(f.channel(2), 1, t3));
    // Exactly one renderer each. A swap that added the new tile without removing the old would
    // show the picture twice.
    QCOMPARE(f.channel(1)->streamSlots[1].renderers.size(), 1);
    QCOMPARE(f.channel(2)->streamSlots[1].renderers.size(), 1);
    // The selection follows the dragged picture to its new tile.
    QCOMPARE(g->getSelectedIndex(), 1);

    // An idle selected tile has nothing to move; nor has a drop on itself.
    dragTile(page, t0, t1);
    QCOMPARE(f.tiles(9), QStringLiteral("- 1 - 2 - - - - -"));
    dragTile(page, t1, t1);
    QCOMPARE(f.tiles(9), QStringLiteral("- 1 - 2 - - - - -"));

    // One tile shown: no drag at all.
    post(page, KorvanaEvent::SplitCount, 1);
    QMouseEvent move(QEvent::MouseMove, QPoint(5, 5), g->getTile(1)->mapToGlobal(QPoint(5, 5)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g->getTile(1), &move);
    QVERIFY(!page->isDragging());
}

void TestLivePage::aReleaseAfterAnOldDragDoesNothing()
{
    LivePageFixture f;
    QVERIFY(f.ready);
    MainView* page = f.page();
    MainviewVideoWidget* g = f.grid();
    f.list()->openChannel(f.channel(1));
    // A drag that ends on the console bar moves nothing...
    VideoForm* t0 = g->getTile(0);
    QTest::mousePress(t0, Qt::LeftButton);
    // The press has to be dealt with before the move, just as in dragTile(). That helper is not
    // used here because the state between move and release is checked.
    deliver(g);
    const QPoint bar = t0->mapFrom(page, onPage(page, page->consoleForm()));
    QMouseEvent move(QEvent::MouseMove, bar, t0->mapToGlobal(bar), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(t0, &move);
    // Without this the test could pass although no drag had ever begun.
    QVERIFY(page->isDragging());
    QTest::mouseRelease(t0, Qt::LeftButton, {}, bar);
    QVERIFY(!page->isDragging());
    // ...and the next plain release over another tile is no drop.
    QTest::mouseRelease(g->getTile(2), Qt::LeftButton);
    QCOMPARE(f.tiles(9), QStringLiteral("1 - - - - - - - -"));
}

void TestLivePage::fullScreenTakesTheStreamsAndGivesThemBack()
{
    LivePageFixture f(R"({"channels": 4})");
    QVERIFY(f.ready);
    MainView* page = f.page();
    MainviewVideoWidget* g = f.grid();
    // Four channels give a page of four tiles, and there the main stream, number 0, is played.
    QCOMPARE(g->getSplitCount(), 4);
    for (int n = 1; n <= 4; ++n)
        f.list()->openChannel(f.channel(n));
    // Switched on before entering and off again inside full screen, so the setting is checked in
    // both directions.
    g->setSoundOn(true);

    post(page, KorvanaEvent::FullScreen, 1);
    MainviewVideoWidget* full = page->fullScreenGrid();
    QVERIFY(full);
    QVERIFY(page->isFullScreen());
    QVERIFY(full->isWindow());
    QVERIFY(full->isVisible());
    QVERIFY(full->windowState() & Qt::WindowFullScreen);
    QCOMPARE(full->geometry(), page->screen()->geometry());
    QCOMPARE(full->tileCount(), 4);
    QCOMPARE(full->getSplitCount(), 4);
    QVERIFY(full->isSoundOn());
    QCOMPARE(f.tiles(4, full), QStringLiteral("1 2 3 4"));
    // The pictures move over to the full-screen grid instead of being shown twice, so the page has
    // none meanwhile.
    QCOMPARE(f.tiles(4), QStringLiteral("- - - -"));
    for (int n = 1; n <= 4; ++n) {
        VideoForm* tile = full->getTile(n - 1);
        QCOMPARE(tile->getStream(), 0);
        QVERIFY(rendersTo(f.channel(n), 0, tile));
        QVERIFY(!rendersTo(f.channel(n), 0, g->getTile(n - 1)));
        // The page's tile holds on to its record while it shows nothing.
        QCOMPARE(g->getTile(n - 1)->getDevice(), f.channel(n));
        // Each tile fills a quarter of the screen.
        QCOMPARE(tile->width(), full->width() / 2 - 2);
    }
    // Entering again changes nothing.
    post(page, KorvanaEvent::FullScreen, 1);
    // The same pointer, so a second request neither builds another grid nor leaves the first one
    // behind.
    QCOMPARE(page->fullScreenGrid(), full);

    // A tile stopped in full screen is empty afterwards.
    full->getTile(2)->stop();
    full->setSoundOn(false);
    // A QPointer turns null when its object is destroyed. It shows that leaving deletes the grid
    // and does not merely hide it. The plain pointer full must not be used after that.
    QPointer<MainviewVideoWidget> gone(full);
    post(page, KorvanaEvent::FullScreen, 0);
    QVERIFY(!gone);
    QVERIFY(!page->isFullScreen());
    QVERIFY(!page->fullScreenGrid());
    QVERIFY(!g->isSoundOn());
    QCOMPARE(f.tiles(4), QStringLiteral("1 2 - 4"));
    QVERIFY(!g->getTile(2)->getDevice());
    QVERIFY(!f.channel(3)->streamSlots[0].inUse);
    for (int n : {1, 2, 4}) {
        QVERIFY(rendersTo(f.channel(n), 0, g->getTile(n - 1)));
        // A single renderer means that the tile of the deleted grid is no longer in the list.
        QCOMPARE(f.channel(n)->streamSlots[0].renderers.size(), 1);
    }
    // Leaving again changes nothing.
    post(page, KorvanaEvent::FullScreen, 0);
    QCOMPARE(f.tiles(4), QStringLiteral("1 2 - 4"));
}

void TestLivePage::fullScreenFromASingleView()
{
    LivePageFixture f;
    QVERIFY(f.ready);
    MainView* page = f.page();
    MainviewVideoWidget* g = f.grid();
    // Six channels fill tiles 0 to 5, and the click on tile 5 makes channel 6 the one for the
    // single view.
    for (int n = 1; n <= 6; ++n)
        f.list()->openChannel(f.channel(n));
    QTest::mouseClick(g->getTile(5), Qt::LeftButton);
    deliver(g);
    post(page, KorvanaEvent::SplitCount, 1);
    post(page, KorvanaEvent::FullScreen, 1);
    MainviewVideoWidget* full = page->fullScreenGrid();
    // The new grid takes the split of the page, here 1, not the number of tiles the page could
    // show.
    QCOMPARE(full->tileCount(), 1);
    QCOMPARE(full->getTile(0)->getDevice(), f.channel(6));
    QVERIFY(full->getTile(0)->isPlaying());
    QVERIFY(!g->getTile(5)->isPlaying());
    // The other page tiles were not shown and keep playing.
    QCOMPARE(f.tiles(5), QStringLiteral("1 2 3 4 5"));
    post(page, KorvanaEvent::FullScreen, 0);
    QVERIFY(g->getTile(5)->isPlaying());
    QCOMPARE(g->getTile(5)->getDevice(), f.channel(6));
    QVERIFY(rendersTo(f.channel(6), 0, g->getTile(5)));
}

void TestLivePage::patrolDuringFullScreenLeavesNoStreamBehind()
{
    LivePageFixture f;
    QVERIFY(f.ready);
    MainView* page = f.page();
    MainviewVideoWidget* g = f.grid();
    // Four tiles hold channels 5 to 8, none of which the first patrol step shows, so the two sets
    // cannot be confused.
    post(page, KorvanaEvent::SplitCount, 4);
    for (int n = 5; n <= 8; ++n)
        f.list()->openChannel(f.channel(n));
    post(page, KorvanaEvent::FullScreen, 1);
    // A patrol step fills the page's tiles behind the full-screen grid.
    g->startPatrol();
    g->stopPatrol();
    QCOMPARE(f.tiles(4), QStringLiteral("1 10 11 12"));
    post(page, KorvanaEvent::FullScreen, 0);
    // The borrowed channels win: on return they take the tiles back from the ones the patrol put
    // there.
    QCOMPARE(f.tiles(4), QStringLiteral("5 6 7 8"));
    // The channels of the patrol step lose their tiles and so must be stopped completely, with no
    // renderer, a free slot and no stream handle.
    for (int n : {1, 10, 11, 12}) {
        QVERIFY(f.channel(n)->streamSlots[0].renderers.isEmpty());
        QVERIFY(!f.channel(n)->streamSlots[0].inUse);
        QCOMPARE(int(f.channel(n)->streamSlots[0].realHandle), 0);
    }
    for (int n = 5; n <= 8; ++n)
        QCOMPARE(f.channel(n)->streamSlots[0].renderers.size(), 1);
}

void TestLivePage::fullScreenLeavesByEscapeOrDoubleClick()
{
    LivePageFixture f(R"({"channels": 4})");
    QVERIFY(f.ready);
    MainView* page = f.page();
    f.list()->openChannel(f.channel(1));
    post(page, KorvanaEvent::FullScreen, 1);
    QTest::keyClick(page->fullScreenGrid(), Qt::Key_Escape);
    // The key press reaches the full-screen grid, but the page is what leaves, so its events have
    // to be delivered first.
    deliver(page);
    QVERIFY(!page->isFullScreen());
    QCOMPARE(f.tiles(4), QStringLiteral("1 - - -"));

    // Entering a second time builds a new grid, so the pointer must be fetched again. The double
    // click goes to a tile, not to the grid itself.
    post(page, KorvanaEvent::FullScreen, 1);
    QTest::mouseDClick(page->fullScreenGrid()->getTile(0), Qt::LeftButton);
    deliver(page);
    QVERIFY(!page->fullScreenGrid());
    QCOMPARE(f.tiles(4), QStringLiteral("1 - - -"));
}

void TestLivePage::closingInFullScreenReleasesTheStreams()
{
    LivePageFixture f(R"({"channels": 4})");
    QVERIFY(f.ready);
    for (int n = 1; n <= 4; ++n)
        f.list()->openChannel(f.channel(n));
    post(f.page(), KorvanaEvent::FullScreen, 1);
    // Collected before the control is deleted. The records themselves are read afterwards, so they
    // must outlive it.
    QList<DeviceRecord*> channels;
    for (int n = 1; n <= 4; ++n)
        channels << f.channel(n);
    delete f.control;
    // Keeps the fixture from holding a pointer to the deleted control.
    f.control = nullptr;
    // No renderer of a deleted tile is left in a stream's list.
    for (DeviceRecord* ch : channels) {
        // A tile that stayed in the list would be a dangling pointer, and the next decoded picture
        // would be sent to it.
        QVERIFY(ch->streamSlots[0].renderers.isEmpty());
        QVERIFY(!ch->streamSlots[0].inUse);
    }
}

QTEST_MAIN(TestLivePage)
#include "tst_livepage.moc"
