/*
 * Draws one replay cell: decoder threads put YUV pictures into a pool, and a paint takes the
 * oldest one, places it by the display mode and draws it with the YUV shader. Whether the pool
 * takes pictures depends on three flags, GL ready, stopped and paused, so code that changes one of
 * them calls updateAcceptance(). The GL objects are made at a resize and given up in cleanup(),
 * which the context's signal or the destructor calls. Drawn pictures restart the silence watch; a
 * long gap brings the wait animation and then a time-out signal.
 */
#include "playback/OpenglRender2.h"

#include "liveview/GlContextGuard.h"
#include "liveview/WaitAnimation.h"
#include "liveview/YuvPicture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr qint64 kAnimationAfterMs = 10000;
constexpr qint64 kTimeoutAfterMs = 15000;
} // namespace

OpenglRender2::OpenglRender2(QWidget* parent)
    : QOpenGLWidget(parent), m_watch(kAnimationAfterMs, kTimeoutAfterMs)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    m_wait = std::make_unique<WaitAnimation>(this);
    m_overlay = new QLabel(this);
    m_overlay->setFont(font());
    m_overlay->setStyleSheet(QStringLiteral("QLabel{color:white;font:bold 14px;}"));
    layout->addStretch();
    layout->addWidget(m_wait->label(), 0, Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(m_overlay, 0, Qt::AlignLeft | Qt::AlignBottom);

    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setStyleSheet(QStringLiteral("QOpenGLWidget {border:0px solid red}"));
    // The frame buffer keeps its content between paints, which paintGL() relies on: while paused
    // it returns without drawing and the last picture stays on screen.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    // Has to be set before the widget is first shown, because its context is created with the
    // format it has then.
    setFormat(YuvShader::surfaceFormat());
}

OpenglRender2::~OpenglRender2()
{
    // The base class destroys the context after this object is gone; its
    // signal must not reach cleanup then.
    if (QOpenGLContext* ctx = context())
        disconnect(ctx, nullptr, this, nullptr);
    cleanup();
}

void OpenglRender2::updateAcceptance()
{
    m_pool.setAccepting(m_glReady && !m_stopped && !m_paused);
}

void OpenglRender2::inputFrame(const unsigned char* data, int len, int width, int height)
{
    m_pool.input(data, len, width, height);
}

bool OpenglRender2::capture(const char* path)
{
    // Arms the next picture that is drawn. The data comes later through captured(), so the return
    // value says nothing about a picture; a second call before that picture replaces the path.
    m_capturePath = QByteArray(path ? path : "");
    m_captureArmed = true;
    return true;
}

void OpenglRender2::restartWatch()
{
    // Counts as a drawn picture, so that time spent paused, stopped or with the watch off is not
    // taken for silence when the replay goes on.
    if (m_frameWatch)
        m_watch.pictureDrawn(m_watch.now());
}

void OpenglRender2::stopWaitAnimation()
{
    m_wait->stop();
}

void OpenglRender2::setFrameWatch(bool on)
{
    m_frameWatch = on;
    restartWatch();
}

void OpenglRender2::setPaused(bool on)
{
    m_paused = on;
    updateAcceptance();
    if (on)
        stopWaitAnimation();
    else
        restartWatch();
}

void OpenglRender2::setStopped(bool on)
{
    m_stopped = on;
    updateAcceptance();
    if (on)
        stopWaitAnimation();
    else
        restartWatch();
    // No picture of the last stream shows at the next start.
    m_pool.clear();
    // Immediate, not queued: when a visible cell is stopped, paintGL() has cleared it to black
    // before this call returns.
    repaint();
}

void OpenglRender2::setSelected(bool on)
{
    m_selected = on;
    update();
}

void OpenglRender2::setOverlayText(QString text)
{
    m_overlay->setText(text);
}

QString OpenglRender2::overlayText() const
{
    return m_overlay->text();
}

void OpenglRender2::setDeviceId(const char* id)
{
    m_deviceId = QString::fromLatin1(id ? id : "");
}

void OpenglRender2::setFullScreen(bool on)
{
    if (on && !m_fullScreen) {
        m_fullScreen = true;
        setWindowFlags(Qt::SplashScreen);
        showFullScreen();
        emit fullScreen(true);
        update();
    } else if (!on && m_fullScreen) {
        m_fullScreen = false;
        emit fullScreen(false);
        update();
    }
}

bool OpenglRender2::isWaitShown() const
{
    return m_wait->isShown();
}

void OpenglRender2::cleanup()
{
    m_stopped = true;
    // Cleared before anything is deleted, so that the pool refuses new pictures and a paint no
    // longer reaches the textures or the shader.
    m_glReady = false;
    updateAcceptance();
    GlContextGuard guard(this);
    if (guard) {
        clearBlack();
        m_textures.destroy(this);
        m_shader.destroy(this);
    } else {
        // No context left to delete them in.
        m_textures.drop();
        m_shader.drop();
    }
}

void OpenglRender2::onUpdate()
{
    if (isActive())
        update();
}

void OpenglRender2::timerEvent(QTimerEvent*)
{
    update();
}

void OpenglRender2::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit checked();
    QOpenGLWidget::mousePressEvent(e);
}

void OpenglRender2::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit mouseDoubleClick();
    QOpenGLWidget::mouseDoubleClickEvent(e);
}

void OpenglRender2::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && m_fullScreen) {
        m_fullScreen = false;
        emit fullScreen(false);
        update();
        return;
    }
    QOpenGLWidget::keyPressEvent(e);
}

void OpenglRender2::paintEvent(QPaintEvent* e)
{
    QOpenGLWidget::paintEvent(e);
}

void OpenglRender2::initializeGL()
{
    initializeOpenGLFunctions();
    // A new context runs initializeGL() again; the unique connection keeps one context from
    // calling cleanup() twice.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &OpenglRender2::cleanup,
            Qt::UniqueConnection);
    clearBlack();
}

void OpenglRender2::resizeGL(int w, int h)
{
    m_viewWidth = w - 1;
    m_viewHeight = h - 1;
    initProgram();
    setViewport(QRect(m_panX, m_panY, m_viewWidth, m_viewHeight));
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
}

void OpenglRender2::initProgram()
{
    // Once ready, later resizes pass by here. Until then the pool takes no pictures, since
    // m_glReady is one of its conditions.
    if (m_glReady || !createProgram())
        return; // tried again at the next resize
    m_textures.create(this);
    m_glReady = true;
    updateAcceptance();
}

bool OpenglRender2::createProgram()
{
    return m_shader.isReady() || m_shader.create(this);
}

void OpenglRender2::clearBlack()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The frame's painter finds its stencil and depth as it expects them.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void OpenglRender2::setViewport(const QRect& logical)
{
    const qreal ratio = devicePixelRatioF();
    // GL counts device pixels, the widget logical ones: at a ratio of 1.5 a width of 639 becomes
    // 958.5 and rounds to 959.
    const QRect r(int(std::lround(logical.x() * ratio)), int(std::lround(logical.y() * ratio)),
                  int(std::lround(logical.width() * ratio)), int(std::lround(logical.height() * ratio)));
    glViewport(r.x(), r.y(), r.width(), r.height());
    glScissor(r.x(), r.y(), r.width(), r.height());
}

bool OpenglRender2::displayViewport(int W, int H, int fw, int fh, int mode, float zoom, int panX, int panY,
                                    QRect* out)
{
    if (fw <= 0 || fh <= 0 || !out)
        return false;
    switch (mode) {
    case OwnSize:
    case OwnSizeToo: {
        // A picture smaller than the view is centred at its own size, and a larger one has its
        // viewport limited to the view: with W at 800, a width of 640 gives x 80 and stays 640,
        // while 1280 gives x 0 and a width of 800.
        const int x = W > fw ? (W - fw) / 2 : 0;
        const int y = H > fh ? (H - fh) / 2 : 0;
        *out = QRect(x, y, fw + x > W ? W : fw, fh + y > H ? H : fh);
        return true;
    }
    case AspectInset:
    case AspectZoom: {
        // The smaller of the two scales fits the whole picture in, and the spare room is split
        // along the other axis. For 1280 x 720 in 640 x 480 the scale is 0.5, the picture 640 x
        // 360 and y 60; AspectInset then gives (1, 61, 638, 358), and AspectZoom without zoom or
        // pan (0, 60, 640, 360).
        const double s = std::min(double(W) / fw, double(H) / fh);
        const double pw = fw * s;
        const double ph = fh * s;
        double x = 0;
        double y = 0;
        if (pw > 0 && ph > 0 && W / pw > H / ph)
            x = (W - pw) / 2;
        else
            y = (H - ph) / 2;
        if (mode == AspectInset)
            *out = QRect(int(x + 1), int(y + 1), int(pw - 2), int(ph - 2));
        else
            *out = QRect(int(panX + x), int(panY + y), int(zoom * pw), int(zoom * ph));
        return true;
    }
    case Stretch:
        *out = QRect(0, 0, W, H);
        return true;
    default:
        return false;
    }
}

// Set in every paint: the window's composition and the frame's painter
// leave their own viewport behind.
void OpenglRender2::applyDisplayMode(int fw, int fh, int mode)
{
    QRect r;
    if (!displayViewport(m_viewWidth, m_viewHeight, fw, fh, mode, m_zoom, m_panX, m_panY, &r))
        return;
    m_lastViewport = r;
    setViewport(r);
}

void OpenglRender2::paintGL()
{
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    if (m_stopped) {
        clearBlack();
        return;
    }
    if (m_paused)
        return; // the last picture stays
    const qint64 now = m_watch.now();
    int width = 0;
    int height = 0;
    QByteArray shot;
    const bool armed = m_captureArmed;
    const bool drew = m_glReady && m_pool.drawOldest([&](const FrameBuffer& picture) {
        width = picture.width;
        height = picture.height;
        applyDisplayMode(width, height, m_displayMode);
        m_textures.upload(this, picture.data.data(), width, height, m_iYuvStyle);
        // Copied, so that the capture's receiver runs outside the pool lock.
        if (armed)
            shot = QByteArray(reinterpret_cast<const char*>(picture.data.data()),
                              int(YuvPicture::bytes(width, height)));
    });
    if (drew) {
        if (isWaitShown())
            stopWaitAnimation();
        m_watch.pictureDrawn(now);
        if (armed) {
            // Disarmed before the signal and with the path copied, so that a receiver that calls
            // capture() again arms the next picture.
            m_captureArmed = false;
            QByteArray path = m_capturePath;
            emit captured(path.data(), width, height, shot.data(), shot.size());
        }
        // The scissor test is off, so this also blackens the bars beside the viewport, which the
        // shader does not draw over.
        clearBlack();
        m_shader.draw(this, m_textures, m_iYuvStyle);
        return;
    }
    watchSilence(now);
}

void OpenglRender2::refresh()
{
    // A hidden cell draws nothing, so its silence is not watched either.
    if (!isActive() || !isVisible())
        return;
    if (m_pool.waiting() > 0)
        update();
    else
        watchSilence(m_watch.now());
}

void OpenglRender2::watchSilence(qint64 now)
{
    if (!m_frameWatch)
        return;
    if (m_watch.animationDue(now, isWaitShown()))
        m_wait->start();
    if (m_watch.takeTimeout(now)) {
        // Queued: its receiver may stop this cell, which repaints.
        const int index = m_index;
        QMetaObject::invokeMethod(this, [this, index] { emit renderTimeout(index); }, Qt::QueuedConnection);
    }
}
