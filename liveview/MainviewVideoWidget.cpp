/*
 * Runs a grid of video tiles: it places them for a chosen split, decides which tile and stream a
 * channel gets, and drives their repainting. The tiles are made once in build and from then on
 * only shown, hidden and moved, with m_splitCount and m_selectedIndex deciding which are seen. A
 * channel enters through openChannel and plays in its tile, and a timer that runs while the grid
 * is shown makes the surface beneath draw the waiting pictures. A patrol pages through the online
 * channels using the same openChannel. Replies from recorders are passed on to the channel
 * management window, if this grid has one.
 */
#include "liveview/MainviewVideoWidget.h"

#include "app/Coravel.h"
#include "channels/MainChannelManageWidget.h"
#include "common/KorvanaEvent.h"
#include "common/LocalConfig.h"
#include "common/UiHelpers.h"
#include "config/CNVRConfig.h"
#include "device/DeviceManager.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRegistry.h"
#include "device/LiveControl.h"
#include "liveview/MainView.h"
#include "liveview/MainviewDeviceList.h"
#include "liveview/TileSurface.h"
#include "liveview/VideoForm.h"

#include "ui_MainviewVideoWidget.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMap>
#include <QTimerEvent>

#include <climits>
#include <cstring>

namespace {

// A tile's place in cells: column, row, columns and rows it spans.
struct Cell {
    int c, r, sc, sr;
};

// No cells means the split is unknown; columns and rows are then 0, so the cells must be checked
// before dividing by them.
struct Layout {
    int columns = 0;
    int rows = 0;
    QVector<Cell> cells;
};

// The order of the cells is the order of the tiles: cell i is the place of m_tiles[i]. Spans and
// single cells together must fill the whole raster, or background shows through.
Layout layoutFor(int split)
{
    Layout l;
    switch (split) {
    case 1:
        l = {1, 1, {{0, 0, 1, 1}}};
        break;
    case 6:
        // One tile of 2 by 2 and five single ones: 4 + 5 fill the 9 cells.
        l = {3, 3, {{0, 0, 2, 2}, {2, 0, 1, 1}, {2, 1, 1, 1},
                    {0, 2, 1, 1}, {1, 2, 1, 1}, {2, 2, 1, 1}}};
        break;
    case 8:
        // One tile of 3 by 3 and seven single ones along the right and bottom edges: 9 + 7 fill
        // the 16 cells.
        l = {4, 4, {{0, 0, 3, 3}, {3, 0, 1, 1}, {3, 1, 1, 1}, {3, 2, 1, 1},
                    {0, 3, 1, 1}, {1, 3, 1, 1}, {2, 3, 1, 1}, {3, 3, 1, 1}}};
        break;
    case 10:
        // Two tiles of double width on top, then two rows of four: 4 + 8 fill the 12 cells.
        l = {4, 3, {{0, 0, 2, 1}, {2, 0, 2, 1}}};
        for (int r = 1; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                l.cells.append({c, r, 1, 1});
        break;
    case 13:
        // The large tile sits in the middle and is number 5, since the cells are listed row by
        // row.
        l = {4, 4, {{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}, {3, 0, 1, 1},
                    {0, 1, 1, 1}, {1, 1, 2, 2}, {3, 1, 1, 1}, {0, 2, 1, 1}, {3, 2, 1, 1},
                    {0, 3, 1, 1}, {1, 3, 1, 1}, {2, 3, 1, 1}, {3, 3, 1, 1}}};
        break;
    case 4:
    case 9:
    case 16:
    case 25:
    case 36:
    case 49:
    case 64: {
        const int n = split == 4 ? 2 : split == 9 ? 3 : split == 16 ? 4 : split == 25 ? 5
                    : split == 36 ? 6 : split == 49 ? 7 : 8;
        l.columns = l.rows = n;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                l.cells.append({c, r, 1, 1});
        break;
    }
    default:
        break;
    }
    return l;
}

// Main stream for up to four tiles, the sub stream for more.
int streamForSplit(int split)
{
    return split < 5 ? 0 : 1;
}

// Compares by address and channel number, so two different record objects for one channel still
// match. The length limit keeps the comparison inside the address field.
bool sameChannel(const DeviceRecord* a, const DeviceRecord* b)
{
    return a && b && std::strncmp(a->address, b->address, sizeof(a->address)) == 0
        && a->channelNumber == b->channelNumber;
}

constexpr int kDefaultPatrolSeconds = 10;

} // namespace

MainviewVideoWidget::MainviewVideoWidget(MainView* page)
    : QWidget(page), ui(new Ui::MainviewVideoWidget), m_page(page)
{
    build(kMaxTiles, kRepaintMs);
    // Only the page's grid has the two windows; the full-screen one opens
    // neither.
    m_nvrConfig = new CNVRConfig(this);
    m_channelManage = new MainChannelManageWidget(this);
    m_nvrConfig->initLayout();
}

// The Dialog flag makes this grid a window of its own, although the page stays its parent.
MainviewVideoWidget::MainviewVideoWidget(MainView* page, int count)
    : QWidget(page, Qt::Dialog), ui(new Ui::MainviewVideoWidget), m_page(page)
{
    // Only the number of tiles made is bounded; m_splitCount keeps the count as given, and
    // shownTiles takes the smaller of the two.
    const int tiles = qBound(1, count, int(kMaxTiles));
    m_splitCount = count;
    build(tiles, kFullScreenRepaintMs);
}

void MainviewVideoWidget::build(int count, int repaintMs)
{
    ui->setupUi(this);
    const QColor background(75, 75, 75);
    setBackgroundColour(this, background);
    // Made before the tiles, so that it lies beneath them and goes first.
    m_surface = new TileSurface(this);
    m_surface->setBackground(background);
    m_surface->setGeometry(rect());
    m_surface->lower();
    m_tileCount = count;
    for (int i = 0; i < count; ++i)
        m_tiles[i] = new VideoForm(this, i);
    // The repaint timer runs while the grid is shown (showEvent).
    m_repaintIntervalMs = repaintMs;
    m_surface->setRepaintInterval(repaintMs);
}

MainviewVideoWidget::~MainviewVideoWidget()
{
    delete ui;
}

// Must list the same counts as layoutFor. A count accepted here without cells there would leave
// setSplitCount with no places, and it would hide every tile.
bool MainviewVideoWidget::isSplitCount(int n)
{
    switch (n) {
    case 1: case 4: case 6: case 8: case 9: case 10: case 13:
    case 16: case 25: case 36: case 49: case 64:
        return true;
    default:
        return false;
    }
}

// Returns the places by tile index, or nothing for an unknown split. selectedIndex matters only
// for a split of 1 and must not be negative.
QVector<QRect> MainviewVideoWidget::tileGeometry(int split, const QSize& size, int selectedIndex)
{
    QVector<QRect> out;
    const Layout l = layoutFor(split);
    if (l.cells.isEmpty())
        return out;
    if (split == 1) {
        // Padded so that the one place sits at the selected tile's own index: with tile 3 selected
        // the list has four entries and only the last is filled.
        out.resize(selectedIndex + 1);
        out[selectedIndex] = QRect(1, 1, size.width() - 2, size.height() - 2);
        return out;
    }
    // Kept as fractions so that the rounding does not add up over the columns. In a split of 4 at
    // a width of 1200 a column is 600 wide, and the tiles start at 1 and 601 with a width of 598.
    const float cw = float(size.width()) / float(l.columns);
    const float ch = float(size.height()) / float(l.rows);
    for (const Cell& cell : l.cells) {
        // Truncated towards zero, a pixel of background between tiles.
        out.append(QRect(int(float(cell.c) * cw + 1), int(float(cell.r) * ch + 1),
                         int(float(cell.sc) * cw - 2), int(float(cell.sr) * ch - 2)));
    }
    return out;
}

// Keeps loops over the split inside m_tiles when the split is larger than the number of tiles
// made.
int MainviewVideoWidget::shownTiles() const
{
    return qMin(m_splitCount, m_tileCount);
}

// Null for an index outside the grid; callers rely on this instead of checking the range
// themselves.
VideoForm* MainviewVideoWidget::getTile(int index) const
{
    return index >= 0 && index < m_tileCount ? m_tiles[index] : nullptr;
}

VideoForm* MainviewVideoWidget::getSelected(int* index) const
{
    if (index)
        *index = m_selectedIndex;
    return getTile(m_selectedIndex);
}

void MainviewVideoWidget::selectTile(int index)
{
    VideoForm* next = getTile(index);
    if (!next)
        return;
    // The old tile is cleared before the new one is marked, so choosing the selected tile again
    // leaves it marked.
    if (VideoForm* old = getTile(m_selectedIndex))
        old->setSelected(false);
    m_selectedIndex = index;
    next->setSelected(true);
}

// Applies a split to the current size of the grid. An unknown count changes nothing and only
// repaints.
void MainviewVideoWidget::setSplitCount(int n)
{
    if (!isSplitCount(n)) {
        repaintTiles();
        return;
    }
    m_splitCount = n;
    m_singleView = n == 1;
    const QVector<QRect> places = tileGeometry(n, size(), m_selectedIndex);
    const int stream = streamForSplit(n);
    for (int i = 0; i < m_tileCount; ++i) {
        VideoForm* tile = m_tiles[i];
        // A split of 1 shows the selected tile and not tile 0, which is why tileGeometry is given
        // the selected index.
        const bool shown = n == 1 ? i == m_selectedIndex : i < places.size();
        if (!shown) {
            // Hiding is all that happens to a tile outside the split; no stop is called for it
            // here.
            tile->hide();
            continue;
        }
        tile->setGeometry(places[i]);
        tile->show();
        tile->update();
        // Going from 4 to 9 tiles moves the shown tiles from stream 0 to stream 1, and going back
        // reverses it.
        tile->switchStream(stream);
    }
}

void MainviewVideoWidget::layoutTileConsoles()
{
    for (int i = 0; i < m_tileCount; ++i)
        m_tiles[i]->layoutConsole();
}

// Applies the present split again, for when the size has changed: resizeEvent fits only the
// surface, not the tiles. The tiles are placed before their consoles are laid out.
void MainviewVideoWidget::relayout()
{
    setSplitCount(m_splitCount);
    layoutTileConsoles();
}

// Puts a channel into a tile. If a shown tile already plays it, that tile is selected and nothing
// is opened. Otherwise the first idle shown tile is taken, and failing that the selected one,
// whose channel is stopped. In a split of 4 with only tile 2 idle it goes there; with all four
// playing and tile 1 selected, it replaces tile 1.
int MainviewVideoWidget::openChannel(DeviceRecord* rec)
{
    if (!rec)
        return -1;
    const int shown = shownTiles();
    for (int i = 0; i < shown; ++i) {
        VideoForm* tile = m_tiles[i];
        if (tile->isPlaying() && sameChannel(tile->getDevice(), rec)) {
            m_selectedIndex = i;
            repaintTiles();
            return 0;
        }
    }
    VideoForm* target = nullptr;
    // With a single tile there is nothing to search: the selected tile is the one on show.
    if (m_splitCount != 1) {
        for (int i = 0; i < shown && !target; ++i) {
            if (!m_tiles[i]->isPlaying())
                target = m_tiles[i];
        }
    }
    if (!target)
        target = getSelected();
    if (!target)
        return -1;
    if (target->isPlaying())
        target->stop();
    return target->play(rec, streamForSplit(m_splitCount));
}

// Goes over all tiles made, not just the shown ones, so a channel in a hidden tile stops too.
void MainviewVideoWidget::stopAll()
{
    for (int i = 0; i < m_tileCount; ++i) {
        if (m_tiles[i]->isPlaying()) {
            m_tiles[i]->stop();
            m_tiles[i]->update();
        }
    }
}

void MainviewVideoWidget::pauseAll()
{
    for (int i = 0; i < m_tileCount; ++i) {
        if (m_tiles[i]->isPlaying()) {
            m_tiles[i]->pause();
            m_tiles[i]->update();
        }
    }
}

// Plays each tile's device again on the stream that tile had, not on the one the split would
// choose.
void MainviewVideoWidget::reopenAll()
{
    for (int i = 0; i < m_tileCount; ++i) {
        VideoForm* tile = m_tiles[i];
        if (tile->getDevice())
            tile->play(tile->getDevice(), tile->getStream());
    }
}

// Restarts tiles that count as playing although their stream slot holds no valid handle. The PTZ
// panel is refreshed once at the end, and only if at least one restart succeeded.
void MainviewVideoWidget::restartIdleTiles()
{
    bool restarted = false;
    for (int i = 0; i < m_tileCount; ++i) {
        VideoForm* tile = m_tiles[i];
        DeviceRecord* dev = tile->getDevice();
        const int stream = tile->getStream();
        // The stream number is checked before it is used as an index, as a record has just the
        // slots 0 and 1.
        if (tile->isPlaying() && dev && stream >= 0 && stream <= 1 && dev->streamSlots[stream].realHandle <= 0)
            restarted = tile->restartStream() == 0 || restarted;
    }
    if (restarted)
        ptzFollowSelectedTile();
}

// Once, for the selected tile, as the user's choice of it does: what the
// panel asked while the recorder was away was refused.
void MainviewVideoWidget::ptzFollowSelectedTile()
{
    MainviewDeviceList* list = m_page ? m_page->deviceList() : nullptr;
    VideoForm* selected = getSelected();
    // Only the grid the page itself holds may drive the panel; the full-screen grid returns here.
    if (!list || m_page->videoWidget() != this || !selected || !selected->isPlaying())
        return;
    list->resetPtzPanel();
    list->requestPtzLists(selected->getDevice());
}

// Stops the first tile that plays this channel number, whatever its recorder, and returns -1 if
// there is none.
int MainviewVideoWidget::stopChannel(int channelNo)
{
    for (int i = 0; i < m_tileCount; ++i) {
        VideoForm* tile = m_tiles[i];
        if (tile->isPlaying() && tile->getDevice() && tile->getDevice()->channelNumber == channelNo) {
            tile->stop();
            return 0;
        }
    }
    return -1;
}

// Called from the device list when a row is clicked. A channel that plays in no shown tile changes
// nothing and still returns 0.
int MainviewVideoWidget::selectTileOf(DeviceRecord* rec)
{
    if (!rec)
        return -1;
    if (!rec->isRecorderChannel())
        return 0;
    const int shown = shownTiles();
    for (int i = 0; i < shown; ++i) {
        VideoForm* tile = m_tiles[i];
        if (i == m_selectedIndex || !tile->isPlaying() || !sameChannel(tile->getDevice(), rec))
            continue;
        // The tree already stands on the clicked row, so the tile is selected directly, without
        // telling the list to select the channel.
        selectTile(i);
        if (MainviewDeviceList* list = m_page ? m_page->deviceList() : nullptr) {
            list->resetPtzPanel();
            list->requestPtzLists(rec);
        }
        break;
    }
    return 0;
}

void MainviewVideoWidget::closeSound()
{
    for (int i = 0; i < m_tileCount; ++i) {
        if (m_tiles[i]->getSoundOn()) {
            m_tiles[i]->closeSound();
            // At most one tile is expected to have sound, so the search ends at the first.
            break;
        }
    }
    m_soundOn = false;
    if (DeviceManager* layer = DeviceManager::instance())
        layer->liveControl()->stopSound();
}

void MainviewVideoWidget::repaintTiles()
{
    // The shown tiles are those the surface draws.
    if (isVisible())
        m_surface->update();
}

// Moves the selection and makes the tree follow; a tile without a device clears the tree's
// selection. A further click on the selected tile does nothing, except on tile 0, which is marked
// and reported again.
void MainviewVideoWidget::onTileClicked(int index)
{
    VideoForm* tile = getTile(index);
    if (!tile)
        return;
    MainviewDeviceList* list = m_page ? m_page->deviceList() : nullptr;
    if (index != m_selectedIndex) {
        if (VideoForm* old = getSelected())
            old->setSelected(false);
        m_selectedIndex = index;
        if (list)
            list->selectChannel(tile->getDevice());
        repaintTiles();
    } else if (index == 0) {
        tile->setSelected(true);
        if (list)
            list->selectChannel(tile->getDevice());
    }
}

void MainviewVideoWidget::customEvent(QEvent* event)
{
    if (int(event->type()) == KorvanaEvent::TileClicked)
        onTileClicked(int(static_cast<KorvanaEvent*>(event)->param1()));
    else
        QWidget::customEvent(event);
}

void MainviewVideoWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_page) {
        // Posted and not called, so the page acts only after this key handler has returned.
        QCoreApplication::postEvent(m_page, new KorvanaEvent(KorvanaEvent::FullScreen, 0, 0));
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainviewVideoWidget::timerEvent(QTimerEvent* event)
{
    // An id of 0 means that the timer is not running, so it must never count as a match.
    if (event->timerId() == m_repaintTimerId && m_repaintTimerId != 0) {
        // Each playing tile draws its oldest waiting picture, if any; a
        // tick without any costs no paint.
        m_surface->refresh();
    } else if (event->timerId() == m_patrolTimerId && m_patrolTimerId != 0) {
        // The control runs the step under its patrol lock.
        if (Coravel* control = Coravel::controlOf(this))
            QCoreApplication::postEvent(control, new KorvanaEvent(KorvanaEvent::PatrolTick, 0, 0));
    } else {
        QWidget::timerEvent(event);
    }
}

void MainviewVideoWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A restored window gets a show event although its timer was never stopped; the check keeps a
    // second one from starting.
    if (m_repaintTimerId == 0)
        m_repaintTimerId = startTimer(m_repaintIntervalMs, Qt::CoarseTimer);
}

// A grid that is not shown (its page is not the current one) draws nothing
// on its ticks, which would only wake the program. A minimised window's
// grid goes on: its tiles' silence watches run on the ticks.
void MainviewVideoWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous() || m_repaintTimerId == 0)
        return;
    killTimer(m_repaintTimerId);
    m_repaintTimerId = 0;
}

void MainviewVideoWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_surface->setGeometry(rect());
}

// Starts from the first device and shows the first page at once, not after the first interval.
// Calling it during a patrol starts over, with the old timer killed so that only one runs.
void MainviewVideoWidget::startPatrol()
{
    if (m_patrolTimerId != 0)
        killTimer(m_patrolTimerId);
    m_patrolTimerId = 0;
    m_patrolRunning = true;
    m_patrolCursor = nullptr;
    if (DeviceManager* layer = DeviceManager::instance()) {
        QMap<QString, DeviceRecord*> devices;
        layer->registry()->getDeviceMap(&devices);
        if (!devices.isEmpty())
            m_patrolCursor = devices.first();
    }
    patrolStep();
    SYSCNF_LOCAL_CONFIG_INFO config;
    VideoForm::localConfigOf(this, &config);
    // A setting that is no positive number of seconds (or would overflow
    // the timer) means the default.
    int seconds = config.patrolInterval;
    // 0 and negative values become 10 seconds. The upper limit is 2147483, the largest number of
    // seconds whose milliseconds still fit an int.
    if (seconds <= 0 || seconds > INT_MAX / 1000)
        seconds = kDefaultPatrolSeconds;
    m_patrolIntervalMs = seconds * 1000;
    m_patrolTimerId = startTimer(m_patrolIntervalMs, Qt::CoarseTimer);
}

// Ends the paging only; the channels of the last page go on playing.
void MainviewVideoWidget::stopPatrol()
{
    if (!m_patrolRunning)
        return;
    m_patrolRunning = false;
    if (m_patrolTimerId != 0)
        killTimer(m_patrolTimerId);
    m_patrolTimerId = 0;
}

// Shows the next page of online channels. With a split of 4 and six channels online, the first
// step plays 1 to 4 and leaves the cursor on the fifth, the second plays the last two and sets the
// cursor back to the first device, and the third begins again.
void MainviewVideoWidget::patrolStep()
{
    DeviceManager* layer = DeviceManager::instance();
    if (!layer)
        return;
    stopAll();
    QMap<QString, DeviceRecord*> devices;
    layer->registry()->getDeviceMap(&devices);
    if (devices.isEmpty()) {
        m_patrolCursor = nullptr;
        return;
    }
    auto it = devices.begin();
    for (auto find = devices.begin(); find != devices.end(); ++find) {
        // The cursor is only compared, never followed, so a record that has since been removed
        // does no harm: it is not found, and the round starts from the front.
        if (find.value() == m_patrolCursor) {
            it = find;
            break;
        }
    }
    int played = 0;
    for (; it != devices.end(); ++it) {
        DeviceRecord* rec = it.value();
        // Recorder rows, numbered 0, and channels that are not online take up no place in the
        // page.
        if (!rec || rec->channelNumber == 0 || rec->onlineState != 1)
            continue;
        // Tested after the filter above, so the cursor always lands on a channel that could be
        // played at this moment.
        if (played >= m_splitCount) {
            m_patrolCursor = rec; // the next page starts here
            return;
        }
        openChannel(rec);
        ++played;
    }
    // The end of the map was reached, so the next step begins a new round, even if this page was
    // not full.
    m_patrolCursor = devices.first();
}

void MainviewVideoWidget::setDialogShown(bool shown)
{
    m_dialogShown = shown;
}

// The shared path of the reply methods below: handler names the window's method to run. Returns -1
// only for a null text; a grid without the window drops the reply and returns 0.
int MainviewVideoWidget::forwardReply(ReplyHandler handler, int loginHandle, const char* xml)
{
    if (!xml)
        return -1;
    if (m_channelManage)
        (m_channelManage->*handler)(loginHandle, xml);
    return 0;
}

int MainviewVideoWidget::onSearchReply(int loginHandle, const char* xml)
{
    return forwardReply(&MainChannelManageWidget::onSearchReply, loginHandle, xml);
}

int MainviewVideoWidget::onChannelListReply(int loginHandle, const char* xml)
{
    return forwardReply(&MainChannelManageWidget::onChannelListReply, loginHandle, xml);
}

int MainviewVideoWidget::onModifyIPReply(int loginHandle, const char* xml)
{
    return forwardReply(&MainChannelManageWidget::onModifyIPReply, loginHandle, xml);
}

int MainviewVideoWidget::onBatchModifyIPReply(int loginHandle, const char* xml)
{
    return forwardReply(&MainChannelManageWidget::onBatchModifyIPReply, loginHandle, xml);
}

int MainviewVideoWidget::onChannelOsdReply(int loginHandle, const char* xml)
{
    return forwardReply(&MainChannelManageWidget::onChannelOsdReply, loginHandle, xml);
}
