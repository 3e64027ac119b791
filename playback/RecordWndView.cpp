// The playback window's view controls: full screen with a grid of its own
// that the replays are handed to and back from, a cell's context menu, the
// double click on a cell, and the playback sound's mute and volume.
#include "playback/RecordWnd.h"

#include "device/AudioPlayer.h"
#include "playback/VideoWidget.h"
#include "playback/VideoWnd.h"
#include "playback/device/Global.h"
#include "playback/device/VexanetImpl.h"

#include <QMenu>
#include <QPushButton>

namespace {

const int kLocalSource = 0;

// Finds the device by the id stored in the cell. A null cell, a missing Global and an empty id all
// give a null pointer, so callers test just the result.
PlayerDevicePtr deviceOfCell(const VideoWidget* cell)
{
    std::shared_ptr<Global> global = Global::instance();
    if (!cell || !global)
        return PlayerDevicePtr();
    const QByteArray id = cell->deviceId().toLatin1();
    return id.isEmpty() ? PlayerDevicePtr() : global->findDevice(id.constData());
}

} // namespace

void RecordWnd::onBtnFullScreenClicked(bool)
{
    setFullScreen(true);
}

void RecordWnd::setFullScreen(bool on)
{
    if (on)
        enterFullScreen();
    else
        leaveFullScreen();
}

void RecordWnd::enterFullScreen()
{
    // A set m_fullGrid means the replays are already handed over, so a second call changes
    // nothing.
    if (m_fullGrid)
        return;
    m_fullGrid = new VideoWnd(this, kCellCount);
    // A child widget is not a window by itself, and showFullScreen needs one. Setting the flags
    // also hides the widget, so the show has to come after.
    m_fullGrid->setWindowFlags(Qt::Dialog);
    m_fullGrid->showFullScreen();
    m_fullScreen = true;
    int shown = 0;
    for (int index = 0; index < kCellCount; ++index) {
        VideoWidget* cell = m_grid->cellAt(index);
        if (!cell || !cell->isActive())
            continue;
        PlayerDevicePtr dev = deviceOfCell(cell);
        if (!dev)
            continue;
        // Both grids hold kCellCount cells, so the same index finds the partner cell and it cannot
        // be null.
        VideoWidget* full = m_fullGrid->cellAt(index);
        cell->setHandOver(true);
        full->setStopped(false);
        full->setDeviceId(dev->id.c_str());
        // From here on the device layer draws into the full-screen cell.
        dev->setRenderer(full);
        if (!cell->isHidden())
            ++shown;
        full->setOverlayText(dev->speed != 0 ? QStringLiteral("%1X").arg(dev->speed.load()) : QString());
    }
    // Counted are the handed-over cells that were not hidden in the window's grid. The new grid
    // starts with every cell shown, so the toggle hides all but m_selectedCell.
    if (shown == 1)
        m_fullGrid->toggleSingleCell(m_selectedCell);
}

void RecordWnd::leaveFullScreen()
{
    if (!m_fullGrid)
        return;
    for (int index = 0; index < kCellCount; ++index) {
        VideoWidget* cell = m_grid->cellAt(index);
        if (!cell || !cell->isHandedOver())
            continue;
        // The device gets its old cell back before the full-screen grid goes, or it would keep a
        // renderer that is about to be deleted. If the device is gone by now, the cell still ends
        // its pause below.
        if (PlayerDevicePtr dev = deviceOfCell(cell))
            dev->setRenderer(cell);
        cell->setHandOver(false);
    }
    // Reached from the grid's own key and mouse handlers: it goes once
    // they have returned.
    VideoWnd* grid = m_fullGrid;
    // Cleared before the hide, so a repeated call returns at the top and a new full screen can
    // start before the old grid is deleted.
    m_fullGrid = nullptr;
    m_fullScreen = false;
    grid->hide();
    grid->deleteLater();
}

void RecordWnd::onRenderCustomContextMenuRequested(QPoint pos)
{
    auto* cell = qobject_cast<VideoWidget*>(sender());
    std::shared_ptr<VexanetImpl> impl = VexanetImpl::instance();
    PlayerDevicePtr dev = cell && impl ? impl->findByRenderIndex(cell->index()) : PlayerDevicePtr();
    if (!dev || !dev->renderer())
        return;
    // Kept for the action slots, which are not told the cell and find it through this device's
    // renderIndex.
    m_menuDevice = dev;
    QMenu menu(this);
    // A single entry switches between two modes: AspectZoom offers the stretch, any other mode
    // offers AspectZoom.
    if (cell->displayMode() != OpenglRender2::AspectZoom)
        connect(menu.addAction(tr("Standard display")), &QAction::triggered, this, &RecordWnd::onActStandardMode);
    else
        connect(menu.addAction(tr("Full screen display")), &QAction::triggered, this, &RecordWnd::onActFullMode);
    connect(menu.addAction(tr("Capture")), &QAction::triggered, this, &RecordWnd::onActCapture);
    if (dev->searchSource == kLocalSource && m_currentDevice && m_currentDevice->currentRecord())
        connect(menu.addAction(tr("Browse the catalog")), &QAction::triggered, this, &RecordWnd::onOpenDirectory);
    // exec returns after the menu has closed, so the menu on the stack is still alive while an
    // action's slot runs. In full screen nothing pops up.
    if (!m_fullScreen)
        menu.exec(cell->mapToGlobal(pos));
}

void RecordWnd::onActStandardMode()
{
    if (VideoWidget* cell = m_menuDevice ? m_grid->cellAt(m_menuDevice->renderIndex) : nullptr)
        cell->setDisplayMode(OpenglRender2::AspectZoom);
}

void RecordWnd::onActFullMode()
{
    if (VideoWidget* cell = m_menuDevice ? m_grid->cellAt(m_menuDevice->renderIndex) : nullptr)
        cell->setDisplayMode(OpenglRender2::Stretch);
}

void RecordWnd::onActStop()
{
    if (m_menuDevice)
        m_menuDevice->stopRealPlay();
}

void RecordWnd::onRenderMouseDoubleClick()
{
    if (m_fullScreen) {
        setFullScreen(false);
        return;
    }
    VideoWidget* cell = m_currentDevice ? m_grid->cellAt(m_currentDevice->renderIndex) : nullptr;
    if (cell && cell->isOwnFullScreen())
        cell->setFullScreen(false);
    else
        m_grid->toggleSingleCell(m_selectedCell);
}

void RecordWnd::onBtnVolumeClicked(bool checked)
{
    // A checked button means muted, hence the negation; onVolumeEnable applies the same one the
    // other way round.
    AudioPlayer::instance()->setVolumeEnable(!checked);
}

void RecordWnd::onVolumeChanged(int value)
{
    // Hundredths to a fraction: 75 becomes 0.75.
    AudioPlayer::instance()->setVolume(value * 0.01);
}

// The button follows the mute switch, wherever it was changed.
void RecordWnd::onVolumeEnable(bool enable)
{
    if (QPushButton* volume = button("btn_volume"))
        volume->setChecked(!enable);
}
