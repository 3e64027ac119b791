// A user's round on the live page against the simulated recorder, started
// as the program's command line starts it: the tree and its names, a
// channel going offline, a real drag from the tree, group play of the whole
// recorder, a tile swap, full screen and back, other splits and the logout.
// The pictures on the screen are checked for the right channel and for
// movement. With CORAVEL_SHOTS naming a folder, screen shots are kept there.
#include "app/Coravel.h"
#include "app/LoginParentWidget.h"
#include "app/StandaloneStart.h"
#include "app/ToolPage.h"
#include "common/AppFolder.h"
#include "config/PasswordWarningDlg.h"
#include "device/DeviceManager.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRegistry.h"
#include "liveview/MainView.h"
#include "liveview/MainViewConsoleForm.h"
#include "liveview/MainviewDeviceList.h"
#include "liveview/MainviewVideoWidget.h"
#include "liveview/VideoForm.h"
#include "tests/support/ProgramTestMain.h"
#include "tests/support/LivePageFixture.h"
#include "tests/support/SimProfileFile.h"
#include "vexanet_sim.h"
#include "tests/support/SimTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStandardItem>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

constexpr int kWait = 20000;

DeviceRecord* channel(int n)
{
    DeviceRecord* rec = nullptr;
    if (DeviceManager* layer = DeviceManager::instance())
        layer->registry()->findDevice(QStringLiteral("192.168.1.88_%1").arg(n), &rec);
    return rec;
}

QImage screenShot()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

void keepShot(const char* name)
{
    const QString folder = qEnvironmentVariable("CORAVEL_SHOTS");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    QTest::qWait(300); // the last changes reach the screen
    screenShot().save(QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".png")));
}

int distance(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

// The channel whose patch the tile shows on a screen shot, 0 for none.
int channelShown(const QImage& shot, VideoForm* tile, int channels)
{
    int x, y, w, h;
    vxsim_patch_rect(tile->getStream(), &x, &y, &w, &h);
    const double sw = tile->getStream() == 0 ? VXSIM_MAIN_WIDTH : VXSIM_SUB_WIDTH;
    const double sh = tile->getStream() == 0 ? VXSIM_MAIN_HEIGHT : VXSIM_SUB_HEIGHT;
    const QPoint local(int((x + w / 2) / sw * tile->width()), int((y + h / 2) / sh * tile->height()));
    const QColor seen = shot.pixelColor(tile->mapToGlobal(local));
    int best = 0;
    int bestDistance = 40; // a few steps of the encoder per part
    for (int c = 1; c <= channels; ++c) {
        const int d = distance(seen, shownPatchColour(c, tile->getStream()));
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

// The moving bar's rows of a tile on a shot (rows 80 % to 92 % of the
// picture).
QImage barOf(const QImage& shot, VideoForm* tile)
{
    const QPoint origin = tile->mapToGlobal(QPoint(0, 0));
    const int top = origin.y() + tile->height() * 82 / 100;
    return shot.copy(origin.x(), top, tile->width(), qMax(1, tile->height() * 8 / 100));
}

// Every listed tile shows its own channel, and its picture moves.
bool tilesShowTheirChannels(const QList<VideoForm*>& tiles, QString* why)
{
    QList<int> wanted;
    for (VideoForm* t : tiles)
        wanted << (t->getDevice() ? t->getDevice()->channelNumber : -1);
    QList<int> seen;
    const bool shown = QTest::qWaitFor(
        [&] {
            const QImage shot = screenShot();
            seen.clear();
            for (VideoForm* t : tiles)
                seen << channelShown(shot, t, 16);
            return seen == wanted;
        },
        kWait);
    if (!shown) {
        auto text = [](const QList<int>& l) {
            QStringList out;
            for (int c : l)
                out << QString::number(c);
            return out.join(QLatin1Char(','));
        };
        *why = QStringLiteral("tiles show %1, want %2").arg(text(seen), text(wanted));
        return false;
    }
    const QImage before = screenShot();
    QList<VideoForm*> still = tiles;
    const bool moved = QTest::qWaitFor(
        [&] {
            const QImage now = screenShot();
            for (int i = still.size() - 1; i >= 0; --i) {
                if (barOf(now, still[i]) != barOf(before, still[i]))
                    still.removeAt(i);
            }
            return still.isEmpty();
        },
        kWait);
    if (!moved) {
        *why = QStringLiteral("%1 tile(s) frozen, the first shows channel %2")
                   .arg(still.size())
                   .arg(still.first()->getDevice() ? still.first()->getDevice()->channelNumber : 0);
        return false;
    }
    return true;
}

QList<VideoForm*> playingTiles(MainviewVideoWidget* grid)
{
    QList<VideoForm*> out;
    for (int i = 0; i < grid->tileCount(); ++i) {
        if (grid->getTile(i)->isPlaying())
            out << grid->getTile(i);
    }
    return out;
}

QPoint inWindow(QWidget* w, QPoint at = QPoint(-1, -1))
{
    return w->mapTo(w->window(), at.x() < 0 ? w->rect().center() : at);
}

} // namespace

class TestLivePageSim : public QObject {
    Q_OBJECT
private slots:
    void aUsersRound();

private:
    void dragFromTree(QTreeView* tree, QStandardItem* item, VideoForm* tile);
};

// A real drag: the tree starts it, the window system's drag carries it to
// the tile, the page takes the drop.
void TestLivePageSim::dragFromTree(QTreeView* tree, QStandardItem* item, VideoForm* tile)
{
    QWindow* window = tree->window()->windowHandle();
    const QPoint start = inWindow(tree->viewport(), tree->visualRect(item->index()).center());
    const QPoint end = inWindow(tile);
    // The drag runs in a loop of its own; once the tree has started it, the
    // mouse carries it to the tile.
    auto done = std::make_shared<bool>(false);
    auto* poll = new QTimer(tree);
    int tries = 0;
    QObject::connect(poll, &QTimer::timeout, [=]() mutable {
        if (!tree->findChild<QDrag*>() && ++tries < 250)
            return;
        poll->stop();
        poll->deleteLater();
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window, start + (end - start) * step / 10, 20);
        QTest::mouseRelease(window, Qt::LeftButton, {}, end, 50);
        *done = true;
    });
    poll->start(20);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    // Far enough for the tree to start its drag, which runs until the drop.
    QTest::mouseMove(window, start + QPoint(QApplication::startDragDistance() + 5, 0), 20);
    QTest::mouseMove(window, start + QPoint(QApplication::startDragDistance() + 10, 5), 20);
    QTRY_VERIFY_WITH_TIMEOUT(*done, kWait);
}

void TestLivePageSim::aUsersRound()
{
    const SimProfileFile profile(R"({"channels": 16, "channelNames": ["大门", "Yard", "Hall", "", "Lift"],
                      "schedule": [{"atMs": 2500, "channel": 3, "online": false}]})");
    QVERIFY(profile.ok());

    // As "coravel 192.168.1.88" starts.
    const char* const argv[] = {"coravel", "192.168.1.88"};
    const StandaloneStart start = StandaloneStart::fromArguments(2, argv);
    auto* control = new Coravel(nullptr);
    QVERIFY(start.login);
    start.open(*control);
    QVERIFY(QTest::qWaitForWindowExposed(control));
    QTRY_VERIFY_WITH_TIMEOUT(control->isLoggedIn(), kWait);
    MainView* page = control->mainView();
    MainviewDeviceList* list = page->deviceList();
    MainviewVideoWidget* grid = page->videoWidget();
    MainViewConsoleForm* bar = page->consoleForm();
    auto* tree = list->findChild<QTreeView*>(QStringLiteral("m_treeDevlist"));

    // The tree: the recorder, its 16 channels, the channel list's names.
    QTRY_VERIFY_WITH_TIMEOUT(list->itemOf(QStringLiteral("192.168.1.88_16")), kWait);
    QStandardItem* top = list->itemOf(QStringLiteral("192.168.1.88"));
    QCOMPARE(top->rowCount(), 16);
    QTRY_COMPARE_WITH_TIMEOUT(top->child(0)->text(), QStringLiteral("01-大门"), kWait);
    QCOMPARE(top->child(1)->text(), QStringLiteral("02-Yard"));
    QCOMPARE(top->child(3)->text(), QStringLiteral("CH_04"));
    QCOMPARE(top->child(15)->text(), QStringLiteral("CH_16"));
    // The user closes the default-password warning.
    control->passwordWarning()->hide();
    keepShot("1-logged-in");

    // Channel 3 goes offline on the recorder's schedule; its icon follows.
    const QImage online = top->child(2)->icon().pixmap(16).toImage();
    QTRY_COMPARE_WITH_TIMEOUT(int(channel(3)->onlineState), 0, kWait);
    QVERIFY(top->child(2)->icon().pixmap(16).toImage() != online);
    QCOMPARE(top->child(2)->icon().pixmap(16).toImage(),
             QIcon(imagePath(QStringLiteral("icnOffline.png"))).pixmap(16).toImage());

    // A real drag of channel 5 onto tile 4.
    dragFromTree(tree, top->child(4), grid->getTile(4));
    QTRY_VERIFY_WITH_TIMEOUT(grid->getTile(4)->isPlaying(), 5000);
    QCOMPARE(grid->getTile(4)->getDevice(), channel(5));
    QCOMPARE(top->rowCount(), 16); // the tree keeps its row
    QCOMPARE(list->itemOf(QStringLiteral("192.168.1.88_5")), top->child(4));

    // 16 tiles, then the whole recorder at once: channel 3 is passed over.
    QTest::mouseClick(bar->splitButton(16), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(grid->getSplitCount(), 16, 2000);
    const QPoint recorderAt = tree->visualRect(top->index()).center();
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, recorderAt);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, recorderAt,
                                tree->viewport()->mapToGlobal(recorderAt));
    QCoreApplication::sendEvent(tree->viewport(), &menuEvent);
    QMenu* menu = list->contextMenu();
    QTRY_VERIFY(menu->isVisible());
    menu->actions().first()->trigger();
    menu->hide();
    QCOMPARE(playingChannels(grid, 16), QStringLiteral("1 2 4 5 6 7 8 9 10 11 12 13 14 15 16 -"));
    QString why;
    QVERIFY2(tilesShowTheirChannels(playingTiles(grid), &why), qPrintable(why));
    keepShot("2-group-play-16");

    // Swapping two playing tiles moves the pictures, not the streams.
    VideoForm* t0 = grid->getTile(0);
    VideoForm* t1 = grid->getTile(1);
    const int handle1 = channel(1)->streamSlots[1].realHandle;
    const int handle2 = channel(2)->streamSlots[1].realHandle;
    QVERIFY(handle1 > 0 && handle2 > 0 && handle1 != handle2);
    QWindow* window = control->windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(t0));
    QTRY_COMPARE(grid->getSelectedIndex(), 0);
    QTest::mousePress(window, Qt::LeftButton, {}, inWindow(t0));
    QTest::mouseMove(window, inWindow(t0) + QPoint(30, 0), 20);
    QTest::mouseMove(window, inWindow(t1), 20);
    QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow(t1), 20);
    QCOMPARE(playingChannels(grid, 2), QStringLiteral("2 1"));
    QCOMPARE(int(channel(1)->streamSlots[1].realHandle), handle1);
    QCOMPARE(int(channel(2)->streamSlots[1].realHandle), handle2);
    QVERIFY2(tilesShowTheirChannels({t0, t1}, &why), qPrintable(why));
    QCOMPARE(int(channel(1)->streamSlots[1].realHandle), handle1);
    QCOMPARE(int(channel(2)->streamSlots[1].realHandle), handle2);

    // Full screen and back: the same tiles play, none frozen.
    const QString before = playingChannels(grid, 16);
    QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("m_btnFull")), Qt::LeftButton);
    QTRY_VERIFY(page->fullScreenGrid());
    MainviewVideoWidget* full = page->fullScreenGrid();
    QVERIFY(QTest::qWaitForWindowExposed(full));
    QCOMPARE(playingChannels(full, 16), before);
    QVERIFY2(tilesShowTheirChannels(playingTiles(full), &why), qPrintable(why));
    keepShot("3-full-screen");
    QTest::keyClick(full, Qt::Key_Escape);
    QTRY_VERIFY(!page->fullScreenGrid());
    QCOMPARE(playingChannels(grid, 16), before);
    QCOMPARE(int(channel(1)->streamSlots[1].realHandle), handle1);
    QVERIFY2(tilesShowTheirChannels(playingTiles(grid), &why), qPrintable(why));
    keepShot("4-back-from-full-screen");

    // Other splits: their tiles keep playing, on the split's stream.
    for (int split : {4, 9, 1, 16}) {
        QTest::mouseClick(bar->splitButton(split), Qt::LeftButton);
        QTRY_COMPARE(grid->getSplitCount(), split);
        QList<VideoForm*> shown;
        for (VideoForm* t : playingTiles(grid)) {
            if (t->isVisible())
                shown << t;
        }
        QCOMPARE(shown.size(), split == 1 ? 1 : qMin(split, 15));
        for (VideoForm* t : shown)
            QCOMPARE(t->getStream(), split < 5 ? 0 : 1);
        QVERIFY2(tilesShowTheirChannels(shown, &why), qPrintable(QString::number(split) + why));
        if (split == 4)
            keepShot("5-split-4");
    }

    // Logout: back to the login screen, no stream left with a tile.
    QList<DeviceRecord*> channels;
    for (int n = 1; n <= 16; ++n)
        channels << channel(n);
    QTest::mousePress(control->toolPage(7), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(control->loginScreen() && control->loginScreen()->isVisible(), kWait);
    QVERIFY(!control->mainView());
    for (DeviceRecord* ch : channels) {
        for (const StreamSlot& slot : ch->streamSlots) {
            QVERIFY(slot.renderers.isEmpty());
            QVERIFY(!slot.inUse);
        }
    }
    keepShot("6-logged-out");
    delete control;
}

CORAVEL_PROGRAM_TEST_MAIN(TestLivePageSim)

#include "tst_livepagesim.moc"
