#include "liveview/MainView.h"

#include "common/KorvanaEvent.h"
#include "common/UiHelpers.h"
#include "device/DeviceRecord.h"
#include "liveview/DeviceListNode.h"
#include "liveview/MainViewConsoleForm.h"
#include "liveview/MainviewDeviceList.h"
#include "liveview/MainviewVideoWidget.h"
#include "liveview/VideoForm.h"

#include "ui_MainView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QScreen>
#include <QTreeView>

namespace {
constexpr int kDeviceListWidth = 217;
constexpr int kToggleSize = 10;
constexpr int kConsoleHeight = 30;

// Splits of up to four tiles show the main stream, larger ones the sub
// stream.
int streamForSplit(int split)
{
    return split < 5 ? 0 : 1;
}
} // namespace

MainView::MainView(QWidget* parent) : QWidget(parent), m_parent(parent), ui(new Ui::MainView)
{
    ui->setupUi(this);
    setBackgroundColour(this, QColor(235, 235, 235));
    setAcceptDrops(true);
    m_deviceList = new MainviewDeviceList(this);
    m_videoWidget = new MainviewVideoWidget(this);
    m_consoleForm = new MainViewConsoleForm(this);
    const QString image = QStringLiteral("mv_leftShow.png");
    setButtonImages(ui->m_btnLeftShow, image, image, image);
    ui->m_btnLeftShow->raise();
}

MainView::~MainView()
{
    // Tiles of the full-screen grid are renderers of live streams: they
    // leave the streams before they go.
    if (m_fullGrid) {
        m_fullGrid->removeEventFilter(this);
        m_fullGrid->stopAll();
        delete m_fullGrid;
        m_fullGrid = nullptr;
    }
    delete ui;
}

void MainView::relayout()
{
    const int w = width();
    const int h = height();
    int toggleX = 0;
    QString image;
    if (m_deviceListShown) {
        m_deviceList->setGeometry(0, 0, kDeviceListWidth, h);
        m_deviceList->show();
        toggleX = kDeviceListWidth;
        image = QStringLiteral("mv_leftShow.png");
    } else {
        m_deviceList->hide();
        image = QStringLiteral("mv_leftHide.png");
    }
    ui->m_btnLeftShow->setGeometry(toggleX, (h - kConsoleHeight) / 2 - 10, kToggleSize,
                                   kToggleSize);
    setButtonImages(ui->m_btnLeftShow, image, image, image);
    const int x = toggleX + kToggleSize;
    // One row of the page shows between the grid and the bar.
    m_videoWidget->setGeometry(x, 0, w - x, h - kConsoleHeight - 1);
    m_consoleForm->setGeometry(x, h - kConsoleHeight, w - x, kConsoleHeight);
    m_deviceList->layoutWidgets();
    m_videoWidget->relayout();
    m_consoleForm->relayout();
}

void MainView::on_m_btnLeftShow_clicked()
{
    m_deviceListShown = !m_deviceListShown;
    ui->m_btnLeftShow->setText(m_deviceListShown ? QStringLiteral("<") : QStringLiteral(">"));
    relayout();
}

int MainView::updateDeviceIcon(DeviceRecord* rec)
{
    return m_deviceList->updateDeviceIcon(rec);
}

void MainView::onRecordingFailed(DeviceRecord* rec, int stream)
{
    for (MainviewVideoWidget* grid : {m_videoWidget, m_fullGrid}) {
        for (int i = 0; grid && i < grid->tileCount(); ++i) {
            VideoForm* tile = grid->getTile(i);
            if (tile && tile->isPlaying() && tile->getDevice() == rec && tile->getStream() == stream)
                tile->onRecordingFailed();
        }
    }
    updateDeviceIcon(rec);
}

void MainView::onRecordingSaved(int realHandle, int result)
{
    for (MainviewVideoWidget* grid : {m_videoWidget, m_fullGrid}) {
        for (int i = 0; grid && i < grid->tileCount(); ++i) {
            VideoForm* tile = grid->getTile(i);
            if (tile && tile->onRecordingSaved(realHandle, result))
                return;
        }
    }
}

void MainView::restartIdleTiles()
{
    for (MainviewVideoWidget* grid : {m_videoWidget, m_fullGrid}) {
        if (grid)
            grid->restartIdleTiles();
    }
}

void MainView::customEvent(QEvent* event)
{
    auto* e = dynamic_cast<KorvanaEvent*>(event);
    if (!e)
        return;
    switch (e->eventType()) {
    case KorvanaEvent::SplitCount:
        m_videoWidget->setSplitCount(int(e->param1()));
        m_videoWidget->layoutTileConsoles();
        break;
    case KorvanaEvent::FullScreen:
        setFullScreen(e->param1() != 0);
        break;
    default:
        break;
    }
}

VideoForm* MainView::tileAt(const QPoint& pos) const
{
    MainviewVideoWidget* grid = m_videoWidget;
    const QPoint origin = grid->pos();
    auto contains = [&](const VideoForm* tile) {
        return tile && QRect(origin + tile->pos(), tile->size()).contains(pos);
    };
    // A single view shows only the selected tile; the others keep the
    // places of an earlier layout while hidden.
    if (grid->getSplitCount() == 1) {
        VideoForm* tile = grid->getSelected();
        return contains(tile) ? tile : nullptr;
    }
    for (int i = 0; i < grid->getSplitCount(); ++i) {
        VideoForm* tile = grid->getTile(i);
        if (contains(tile))
            return tile;
    }
    return nullptr;
}

int MainView::dropFromTree(QTreeView* tree, const QPoint& pos)
{
    if (!tree)
        return -1;
    DeviceRecord* rec = DeviceListNode::deviceOf(tree->currentIndex());
    if (!rec || rec->isRecorder())
        return -1;
    // A channel that plays is already shown somewhere.
    if (rec->streamSlots[0].inUse || rec->streamSlots[1].inUse)
        return -1;
    VideoForm* tile = tileAt(pos);
    if (!tile)
        return -1;
    if (tile->isPlaying())
        tile->stop();
    tile->play(rec, streamForSplit(m_videoWidget->getSplitCount()));
    m_videoWidget->selectTileOf(rec);
    return 0;
}

// The item data of a tree is read as a node's address: only the device
// list's own tree is taken at its word.
QTreeView* MainView::deviceTree(QObject* source) const
{
    auto* tree = qobject_cast<QTreeView*>(source);
    return tree && tree->parentWidget() == m_deviceList ? tree : nullptr;
}

void MainView::dragEnterEvent(QDragEnterEvent* event)
{
    if (deviceTree(event->source()) && (event->possibleActions() & Qt::MoveAction)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void MainView::dropEvent(QDropEvent* event)
{
    QTreeView* tree = deviceTree(event->source());
    if (!tree) {
        event->ignore();
        return;
    }
    dropFromTree(tree, event->pos());
    // The tree keeps its row: a move reported back to it would make it
    // take the dragged item out of the model.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MainView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_videoWidget->getSplitCount() != 1)
        m_dragging = true;
    QWidget::mouseMoveEvent(event);
}

void MainView::mouseReleaseEvent(QMouseEvent* event)
{
    // Every release ends a drag, so that a later plain click cannot act
    // as the end of an old one.
    const bool dragged = m_dragging;
    m_dragging = false;
    if (dragged)
        dropSelectedTileAt(event->pos());
    QWidget::mouseReleaseEvent(event);
}

int MainView::dropSelectedTileAt(const QPoint& pos)
{
    VideoForm* target = tileAt(pos);
    VideoForm* source = m_videoWidget->getSelected();
    if (!target || !source || target == source)
        return -1;
    DeviceRecord* sourceDev = source->getDevice();
    const int sourceStream = source->getStream();
    const bool sourceSound = source->getSoundOn();
    if (target->isPlaying() && target->getDevice() && sourceDev) {
        // Both pictures change places; both streams keep running.
        DeviceRecord* targetDev = target->getDevice();
        const int targetStream = target->getStream();
        const bool targetSound = target->getSoundOn();
        source->swapWith(target);
        target->swapWith(source);
        target->setStreamIndex(sourceStream);
        target->setDevice(sourceDev);
        target->setSoundOn(sourceSound);
        source->setStreamIndex(targetStream);
        source->setDevice(targetDev);
        source->setSoundOn(targetSound);
    } else if (!target->isPlaying() && sourceDev) {
        source->swapWith(target);
        source->setDevice(nullptr);
        source->setSoundOn(false);
        source->setPlaying(false);
        target->setStreamIndex(sourceStream);
        target->setDevice(sourceDev);
        target->setSoundOn(sourceSound);
        target->setPlaying(true);
    } else {
        return -1;
    }
    m_videoWidget->selectTile(target->getIndex());
    return 0;
}

void MainView::setFullScreen(bool on)
{
    if (on) {
        m_fullScreen = true;
        if (m_fullGrid)
            return;
        m_fullGrid = new MainviewVideoWidget(this, m_videoWidget->getSplitCount());
        // Without a window manager nobody sizes a full-screen window.
        if (QScreen* screen = this->screen())
            m_fullGrid->setGeometry(screen->geometry());
        m_fullGrid->installEventFilter(this);
        m_fullGrid->showFullScreen();
        m_fullGrid->relayout();
        moveStreamsIntoFullScreen();
        m_fullGrid->setSoundOn(m_videoWidget->isSoundOn());
        return;
    }
    if (!m_fullScreen)
        return;
    m_fullScreen = false;
    if (!m_fullGrid)
        return;
    moveStreamsBack();
    m_videoWidget->setSoundOn(m_fullGrid->isSoundOn());
    m_fullGrid->removeEventFilter(this);
    delete m_fullGrid;
    m_fullGrid = nullptr;
}

bool MainView::eventFilter(QObject* watched, QEvent* event)
{
    // The full-screen grid lays its tiles out again when the window
    // manager gives it its final size.
    if (watched == m_fullGrid && event->type() == QEvent::Resize)
        m_fullGrid->relayout();
    return QWidget::eventFilter(watched, event);
}

VideoForm* MainView::pageTileFor(int i) const
{
    if (m_videoWidget->getSplitCount() == 1)
        return m_videoWidget->getSelected();
    return m_videoWidget->getTile(i);
}

void MainView::moveStreamsIntoFullScreen()
{
    const int count = qMin(m_videoWidget->getSplitCount(), m_fullGrid->tileCount());
    for (int i = 0; i < count; ++i) {
        VideoForm* pageTile = pageTileFor(i);
        VideoForm* fullTile = m_fullGrid->getTile(i);
        if (!pageTile || !fullTile || !pageTile->isPlaying())
            continue;
        fullTile->setStreamIndex(pageTile->getStream());
        fullTile->setDevice(pageTile->getDevice());
        fullTile->setSoundOn(pageTile->getSoundOn());
        pageTile->swapWith(fullTile);
        fullTile->setPlaying(true);
    }
}

void MainView::moveStreamsBack()
{
    const int count = qMin(m_videoWidget->getSplitCount(), m_fullGrid->tileCount());
    for (int i = 0; i < count; ++i) {
        VideoForm* pageTile = pageTileFor(i);
        VideoForm* fullTile = m_fullGrid->getTile(i);
        if (!pageTile || !fullTile)
            continue;
        // The full-screen tile goes with its grid: what it still has to
        // tell, or tells, is told by the page's tile.
        fullTile->handResultsTo(pageTile);
        if (fullTile->isPlaying()) {
            // A page tile that plays by now (a patrol step ran meanwhile)
            // lets its own stream go before it takes this one.
            if (pageTile->isPlaying())
                pageTile->stop();
            pageTile->setStreamIndex(fullTile->getStream());
            pageTile->setDevice(fullTile->getDevice());
            pageTile->setSoundOn(fullTile->getSoundOn());
            fullTile->swapWith(pageTile);
            pageTile->setPlaying(true);
        } else if (pageTile->getDevice() && !pageTile->isPlaying()) {
            // Stopped in full screen: the page tile has nothing to show.
            pageTile->setDevice(nullptr);
            pageTile->setSoundOn(false);
            pageTile->setPlaying(false);
        }
    }
}
