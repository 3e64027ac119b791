/*
 * Builds the replay cells, lays them out in two columns and connects their signals to the
 * RecordWnd that owns the grid. The map from index to cell serves all later calls, while Qt's
 * parent relation owns the cells. RecordWnd also creates a second grid for full screen, and Escape
 * pressed there goes back to it.
 */
#include "playback/VideoWnd.h"

#include "playback/RecordWnd.h"
#include "playback/VideoWidget.h"

#include <QGridLayout>
#include <QKeyEvent>

VideoWnd::VideoWnd(RecordWnd* parent, int count)
    : QWidget(parent), m_count(count), m_layout(new QGridLayout(this)), m_window(parent)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    for (int i = 0; i < count; ++i) {
        auto* cell = new VideoWidget(this);
        // RecordWnd finds a cell's device by this index, so it must match the map key.
        cell->setIndex(i);
        m_cells[i] = cell;
        m_layout->addWidget(cell, i / 2, i % 2);
        if (!parent)
            continue;
        connect(cell, &OpenglRender2::checked, parent, &RecordWnd::onRenderChecked);
        // Directly: the picture's bytes live only while the signal runs.
        connect(cell, &OpenglRender2::captured, parent, &RecordWnd::onCaptured, Qt::DirectConnection);
        connect(cell, &QWidget::customContextMenuRequested, parent,
                &RecordWnd::onRenderCustomContextMenuRequested);
        connect(cell, &OpenglRender2::mousePress, parent, &RecordWnd::onRenderMousePress);
        connect(cell, &OpenglRender2::renderTimeout, parent, &RecordWnd::onRenderTimeout);
        connect(cell, &OpenglRender2::mouseDoubleClick, parent, &RecordWnd::onRenderMouseDoubleClick);
    }
}

VideoWnd::~VideoWnd() = default;

VideoWidget* VideoWnd::cellAt(int index) const
{
    // Uses find because operator[] would add a null cell for an unknown index.
    auto it = m_cells.find(index);
    return it == m_cells.end() ? nullptr : it->second;
}

int VideoWnd::firstFreeCell() const
{
    for (const auto& c : m_cells) {
        // A cell handed over to full screen is paused, so it is not given away meanwhile.
        if (c.second->isStopped() && !c.second->isPaused())
            return c.first;
    }
    return -1;
}

void VideoWnd::setCellSelected(int index, bool on)
{
    if (VideoWidget* cell = index < m_count ? cellAt(index) : nullptr)
        cell->setSelected(on);
}

void VideoWnd::resetCells()
{
    for (const auto& c : m_cells) {
        c.second->setSelected(false);
        if (c.second->isActive()) {
            c.second->setStopped(true);
            // repaint draws at once, where update would wait for the event loop.
            c.second->repaint();
        }
    }
}

void VideoWnd::toggleSingleCell(int index)
{
    // With four cells shown, index 2 hides 0, 1 and 3; calling again with 2 brings them back. The
    // way back needs the same index: 1 would hide cell 2, show 0 and 3 and leave 1 hidden.
    for (const auto& c : m_cells) {
        VideoWidget* cell = c.second;
        if (!cell->isHidden())
            cell->setVisible(c.first == index);
        else
            cell->setVisible(c.first != index);
    }
}

void VideoWnd::refresh()
{
    for (const auto& c : m_cells)
        c.second->refresh();
}

void VideoWnd::onTimerEvent(QTimerEvent* e)
{
    timerEvent(e);
}

void VideoWnd::timerEvent(QTimerEvent*) {}

void VideoWnd::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && m_window && m_window->isFullScreenMode())
        m_window->setFullScreen(false);
}

void VideoWnd::paintEvent(QPaintEvent* e)
{
    for (const auto& c : m_cells) {
        if (c.second->isActive())
            c.second->update();
    }
    QWidget::paintEvent(e);
}
