#include "liveview/TileSurface.h"

#include "liveview/GlContextGuard.h"
#include "liveview/OpenglRender.h"
#include "liveview/TileFrame.h"

#include <QTimerEvent>

#include <algorithm>
#include <cmath>

TileSurface::TileSurface(QWidget* parent) : QOpenGLWidget(parent)
{
    // The surface keeps what it drew between paints: unchanged tiles are
    // not drawn again.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    // The tiles above it take the mouse; between them it goes to whoever
    // lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFormat(YuvShader::surfaceFormat());
    m_tiles.reserve(64); // a grid's tiles, so that adding them does not reallocate
}

TileSurface::~TileSurface()
{
    // The base class destroys the context after this object is gone; its
    // signal must not reach cleanup then.
    if (QOpenGLContext* ctx = context())
        disconnect(ctx, nullptr, this, nullptr);
    cleanup();
    for (OpenglRender* tile : m_tiles)
        tile->detachSurface();
}

void TileSurface::setBackground(const QColor& colour)
{
    m_background = colour;
    layoutChanged();
}

void TileSurface::addTile(OpenglRender* tile)
{
    m_tiles.push_back(tile);
    tile->setGlReady(isReady());
    layoutChanged();
}

void TileSurface::removeTile(OpenglRender* tile)
{
    releaseTextures(tile);
    m_tiles.erase(std::remove(m_tiles.begin(), m_tiles.end(), tile), m_tiles.end());
    tile->detachSurface();
    layoutChanged();
}

void TileSurface::releaseTextures(OpenglRender* tile)
{
    if (!tile->m_textures.isCreated())
        return;
    GlContextGuard guard(this);
    if (guard)
        tile->m_textures.destroy(this);
    else
        tile->m_textures.drop(); // no context left to delete them in
}

void TileSurface::layoutChanged()
{
    m_fullRedraw = true;
    update();
}

void TileSurface::cleanup()
{
    GlContextGuard guard(this);
    for (OpenglRender* tile : m_tiles) {
        if (guard)
            tile->m_textures.destroy(this);
        else
            tile->m_textures.drop();
        tile->setGlReady(false);
        tile->cleanup();
    }
    if (guard)
        m_shader.destroy(this);
    else
        m_shader.drop();
    m_fullRedraw = true;
}

void TileSurface::initializeGL()
{
    initializeOpenGLFunctions();
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &TileSurface::cleanup,
            Qt::UniqueConnection);
    // A context that replaces a lost one comes without a resize; without
    // this the tiles could never draw again.
    if (width() > 0 && height() > 0)
        createProgram();
}

void TileSurface::createProgram()
{
    if (isReady() || !m_shader.create(this))
        return; // tried again on the next resize
    for (OpenglRender* tile : m_tiles)
        tile->setGlReady(true);
}

void TileSurface::resizeGL(int w, int h)
{
    createProgram();
    glViewport(0, 0, w, h);
    glScissor(0, 0, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    m_fullRedraw = true;
}

bool TileSurface::isShown(const OpenglRender* tile) const
{
    QWidget* top = window();
    return tile->isVisibleTo(top) && tile->width() > 0 && tile->height() > 0;
}

QRect TileSurface::tileRect(const OpenglRender* tile) const
{
    QWidget* top = window();
    const QPoint origin = tile->mapTo(top, QPoint()) - mapTo(top, QPoint());
    return QRect(origin, tile->size());
}

QRect TileSurface::glRect(const QRect& logical) const
{
    return TileFrame::glRect(logical, devicePixelRatioF(), height());
}

void TileSurface::fillRect(const QRect& logical, const QColor& colour)
{
    const QRect r = glRect(logical);
    glScissor(r.x(), r.y(), r.width(), r.height());
    glClearColor(GLfloat(colour.redF()), GLfloat(colour.greenF()), GLfloat(colour.blueF()), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The one-pixel frame of the tile, red when it is selected.
void TileSurface::drawFrame(const QRect& rect, bool selected)
{
    const QColor colour = selected ? QColor(Qt::red) : QColor(Qt::black);
    for (const QRect& bar : TileFrame::bars(rect))
        if (!bar.isEmpty())
            fillRect(bar, colour);
}

void TileSurface::drawTile(OpenglRender* tile, const QRect& rect)
{
    // The picture covers the whole tile; only a tile without one is
    // cleared (a clear under the picture would cost as much as the draw).
    if (!tile->m_stopped && tile->m_hasPicture && isReady()) {
        const QRect r = glRect(rect);
        glScissor(r.x(), r.y(), r.width(), r.height());
        glViewport(r.x(), r.y(), r.width(), r.height());
        m_shader.draw(this, tile->m_textures, tile->m_iYuvStyle);
    } else {
        fillRect(rect, Qt::black);
    }
    drawFrame(rect, tile->m_selected);
}

void TileSurface::paintGL()
{
    const bool full = m_fullRedraw;
    m_fullRedraw = false;
    // Whoever drew before (the window's composition) may have left its own
    // state behind.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    if (full)
        fillRect(rect(), m_background);
    for (OpenglRender* tile : m_tiles) {
        tile->m_drewInPaint = false;
        if (!isShown(tile)) {
            tile->m_changed = true; // drawn anew when it shows again
            continue;
        }
        const QRect r = tileRect(tile);
        if (!tile->m_stopped) {
            tile->m_paintTime = tile->m_watch.now();
            if (isReady()) {
                tile->m_drewInPaint = tile->m_pool.drawOldest([&](const FrameBuffer& picture) {
                    tile->m_textures.create(this);
                    tile->m_textures.upload(this, picture.data.data(), picture.width,
                                            picture.height, tile->m_iYuvStyle);
                });
            }
            tile->m_hasPicture = tile->m_hasPicture || tile->m_drewInPaint;
        }
        if (full || tile->m_changed || tile->m_drewInPaint)
            drawTile(tile, r);
        tile->m_changed = false;
    }
    glDisable(GL_SCISSOR_TEST);
    const QRect all = glRect(rect());
    glViewport(0, 0, all.width(), all.height());
    catchUpLatePictures();
    // Outside the GL work and the pool locks: a slot of renderTimeout may
    // clear a tile, or stop it. By index, as such a slot may also remove
    // a tile.
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        OpenglRender* tile = m_tiles[i];
        if (!tile->m_stopped && isShown(tile))
            tile->updateWaiting(tile->m_drewInPaint, tile->m_paintTime);
    }
}

// Pictures come as often as the repaint ticks: a queue that stood (after a
// late tick, say) would stand for good, each picture a tick late. A picture
// that came just before this paint is drawn at the next tick in time; one
// that has waited half a tick already would be late.
void TileSurface::catchUpLatePictures()
{
    const long long now = FramePool::steadyNow();
    const long long late = m_repaintMs * 1000000LL / 2;
    for (OpenglRender* tile : m_tiles) {
        if (!tile->m_stopped && tile->m_drewInPaint && tile->m_pool.oldestWaitingAge(now) > late) {
            if (!m_catchUp.isActive())
                m_catchUp.start(0, this);
            return;
        }
    }
}

void TileSurface::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_catchUp.timerId()) {
        QOpenGLWidget::timerEvent(event);
        return;
    }
    m_catchUp.stop();
    update();
}

void TileSurface::refresh()
{
    if (!isVisible())
        return;
    bool paint = m_fullRedraw;
    for (OpenglRender* tile : m_tiles) {
        if (paint)
            break;
        if (!tile->m_stopped && isShown(tile))
            paint = tile->m_changed || tile->m_pool.waiting() > 0;
    }
    if (paint) {
        update();
        return;
    }
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        OpenglRender* tile = m_tiles[i];
        if (!tile->m_stopped && isShown(tile))
            tile->updateWaiting(false, tile->m_watch.now());
    }
}

QImage TileSurface::grabTile(OpenglRender* tile)
{
    const QImage all = grabFramebuffer();
    if (all.isNull())
        return all;
    const QRect device = glRect(tileRect(tile));
    // grabFramebuffer's image runs from the top.
    const int h = int(std::lround(height() * devicePixelRatioF()));
    return all.copy(QRect(device.x(), h - device.y() - device.height(), device.width(),
                          device.height()));
}
