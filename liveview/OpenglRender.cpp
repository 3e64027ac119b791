/*
 * Holds a tile's state and its queue of pictures, while a surface does the GL drawing. Decoder
 * threads fill the pool through inputFrame; the surface's paint takes the oldest picture out and
 * then calls updateWaiting, which drives the waiting animation and the time-out. The pool accepts
 * pictures only while the surface's program is ready and the tile is not stopped, so clear(false)
 * has to come before a stream delivers.
 */
#include "liveview/OpenglRender.h"

#include "liveview/TileSurface.h"
#include "liveview/WaitAnimation.h"
#include "liveview/YuvShader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QOpenGLContext>

#include <cstring>

namespace {
constexpr qint64 kAnimationAfterMs = 3000;
constexpr qint64 kTimeoutAfterMs = 10000;

QOpenGLFunctions* currentFunctions()
{
    QOpenGLContext* ctx = QOpenGLContext::currentContext();
    return ctx ? ctx->functions() : nullptr;
}
} // namespace

OpenglRender::OpenglRender(QWidget* parent)
    : QWidget(parent), m_watch(kAnimationAfterMs, kTimeoutAfterMs)
{
    build();
    m_ownSurface = true;
    m_surface = new TileSurface(this);
    m_surface->setGeometry(rect());
    m_surface->lower(); // beneath the waiting animation
    m_surface->addTile(this);
}

OpenglRender::OpenglRender(QWidget* parent, TileSurface* surface)
    : QWidget(parent), m_watch(kAnimationAfterMs, kTimeoutAfterMs)
{
    build();
    m_surface = surface;
    if (surface)
        surface->addTile(this);
}

void OpenglRender::build()
{
    // The picture lies beneath, on the surface, which clears the tile to
    // black itself: a filled background here would hide it.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QOpenGLWidget {border:0px solid red}"));
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setContextMenuPolicy(Qt::CustomContextMenu);

    auto* layout = new QHBoxLayout(this);
    m_wait = std::make_unique<WaitAnimation>(this);
    layout->addWidget(m_wait->label());
}

// A surface of the tile's own is a child, deleted by the QWidget base after this class's members
// are gone, so the tile must leave its list here.
OpenglRender::~OpenglRender()
{
    // The textures go with the surface's context while it is still there.
    if (m_surface)
        m_surface->removeTile(this);
}

void OpenglRender::setClock(Clock clock)
{
    m_watch.setClock(std::move(clock));
}

GLuint OpenglRender::loadShader(GLenum type, const char* source)
{
    QOpenGLFunctions* gl = currentFunctions();
    return gl ? YuvShader::loadShader(gl, type, source) : 0;
}

void OpenglRender::checkGlError(const char* op)
{
    if (QOpenGLFunctions* gl = currentFunctions())
        YuvShader::checkGlError(gl, op);
}

void OpenglRender::inputFrame(const unsigned char* data, int len, int width, int height)
{
    m_pool.input(data, len, width, height);
}

void OpenglRender::setGlReady(bool ready)
{
    m_glReady = ready;
    // A program that becomes ready does not open a stopped tile: the pool stays shut until
    // clear(false).
    m_pool.setAccepting(m_glReady && !m_stopped);
}

void OpenglRender::clear(bool stop)
{
    m_stopped = stop;
    // Set before the pool is emptied: on a stop, no picture can slip in between the two and
    // survive into the next start.
    m_pool.setAccepting(m_glReady && !m_stopped);
    if (stop)
        m_wait->stop();
    m_pool.clear();
    // Each start counts its silence anew: a picture of the last stream must
    // neither hold back the animation nor end in a time-out at once.
    m_watch.reset();
    m_hasPicture = false;
    markChanged();
}

void OpenglRender::setSelected(bool selected)
{
    m_selected = selected;
    markChanged();
}

void OpenglRender::markChanged()
{
    m_changed = true;
    if (m_surface)
        m_surface->update();
}

void OpenglRender::refresh()
{
    // The surface goes through all its tiles, so one call serves the whole grid.
    if (m_surface)
        m_surface->refresh();
}

TileSurface* OpenglRender::surface() const
{
    return m_surface;
}

QImage OpenglRender::grabFramebuffer()
{
    return m_surface ? m_surface->grabTile(this) : QImage();
}

void OpenglRender::cleanup()
{
    // The tile stays stopped even when a new context arrives; only clear(false) lets it take
    // pictures again.
    m_stopped = true;
    m_pool.setAccepting(false);
    m_hasPicture = false;
    m_changed = true;
    if (m_surface)
        m_surface->releaseTextures(this);
}

void OpenglRender::updateWaiting(bool drew, qint64 now)
{
    if (drew) {
        if (m_wait->isShown())
            m_wait->stop();
        m_watch.pictureDrawn(now);
        return;
    }
    if (m_watch.animationDue(now, m_wait->isShown()))
        m_wait->start();
    // The signal comes last because its slot may clear or remove this tile.
    if (m_watch.takeTimeout(now))
        emit renderTimeout(m_index);
}

void OpenglRender::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Only this tile's flag changes here; the frame of a tile selected earlier stays red until
        // setSelected(false) is called on it.
        m_selected = true;
        markChanged();
        emit checked();
    }
    QWidget::mousePressEvent(event);
}

// Wherever a tile moves, appears or goes, the surface is drawn anew.
void OpenglRender::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // A surface of the tile's own moves along as its child, so its content stays valid; a shared
    // one must also repaint the place the tile left.
    if (m_surface && !m_ownSurface)
        m_surface->layoutChanged();
}

void OpenglRender::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_surface)
        return;
    // The layout holds only the animation's label, so the surface is resized by hand.
    if (m_ownSurface)
        m_surface->setGeometry(rect());
    m_surface->layoutChanged();
}

void OpenglRender::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_surface)
        m_surface->layoutChanged();
}

void OpenglRender::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_surface)
        m_surface->layoutChanged();
}
