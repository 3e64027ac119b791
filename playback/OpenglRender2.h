#ifndef OPENGLRENDER2_H
#define OPENGLRENDER2_H

#include "liveview/FramePool.h"
#include "liveview/FrameWatch.h"
#include "liveview/YuvShader.h"
#include "liveview/YuvTextures.h"
#include "playback/device/PlaybackRenderer.h"

#include <QByteArray>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QRect>
#include <QString>

#include <atomic>
#include <memory>

class QLabel;
class WaitAnimation;

// A replay cell's renderer: decoded YUV pictures come on decoder threads
// into the live renderer's three-picture pool and are drawn, oldest first,
// with the same shader, placed in the cell by a display mode. A replay can
// pause (nothing taken, the last picture stays), the silence watch can be
// switched off for single steps, and the next drawn picture can be handed
// out as a capture.
class OpenglRender2 : public QOpenGLWidget, protected QOpenGLFunctions, public PlaybackRenderer {
    Q_OBJECT
public:
    using Clock = FrameWatch::Clock;

    enum DisplayMode { OwnSize = 0, AspectInset = 1, OwnSizeToo = 2, Stretch = 3, AspectZoom = 4 };

    explicit OpenglRender2(QWidget* parent = nullptr);
    ~OpenglRender2() override;

    // Decoder thread.
    void inputFrame(const unsigned char* data, int len, int width, int height) override;

    bool capture(const char* path) override;
    // A repaint tick: a paint only when a picture waits; otherwise only the
    // silence watch runs (no GL work, no window update).
    void refresh();
    void setFrameWatch(bool on) override;
    void setPaused(bool on) override;
    void setStopped(bool on) override;
    bool isPaused() const { return m_paused.load(); }
    bool isStopped() const { return m_stopped.load(); }
    bool isActive() const { return !isStopped() && !isPaused(); }
    bool frameWatch() const { return m_frameWatch; }
    bool isCaptureArmed() const { return m_captureArmed; }

    void setSelected(bool on);
    bool isSelected() const { return m_selected; }
    void setOverlayText(QString text);
    QString overlayText() const;
    void setDeviceId(const char* id);
    QString deviceId() const { return m_deviceId; }
    void setFullScreen(bool on);
    bool isOwnFullScreen() const { return m_fullScreen; }

    void setIndex(int index) { m_index = index; }
    int index() const { return m_index; }
    void setDisplayMode(int mode) { m_displayMode = mode; }
    int displayMode() const { return m_displayMode; }
    void setClock(Clock clock) { m_watch.setClock(std::move(clock)); }
    bool isWaitShown() const;
    bool isGlReady() const { return m_glReady.load(); }

    // The viewport of the last drawn picture, in the widget's pixels (GL's
    // origin, lower left); empty before the first.
    QRect lastViewport() const { return m_lastViewport; }
    // Where a picture of fw x fh goes in a view of W x H; false when the
    // mode leaves the viewport as it is.
    static bool displayViewport(int W, int H, int fw, int fh, int mode, float zoom, int panX, int panY,
                                QRect* out);

public slots:
    void cleanup();
    void onUpdate();

signals:
    void updateSurface();
    void checked();
    void captured(char* path, int width, int height, char* data, int size);
    void renderTimeout(int index);
    void fullScreen(bool val);
    void mouseDoubleClick();
    void mousePress(QMouseEvent* e);

protected:
    void timerEvent(QTimerEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    void initProgram();
    bool createProgram();
    void applyDisplayMode(int fw, int fh, int mode);
    void setViewport(const QRect& logical);
    void clearBlack();
    void updateAcceptance();
    void stopWaitAnimation();
    void restartWatch();
    void watchSilence(qint64 now);

    std::atomic<bool> m_stopped{true};
    std::atomic<bool> m_paused{false};
    bool m_frameWatch = true;
    std::atomic<bool> m_glReady{false};
    int m_index = -1;
    int m_iYuvStyle = 1;
    YuvShader m_shader;
    YuvTextures m_textures;
    bool m_selected = false;
    int m_displayMode = AspectZoom;
    float m_zoom = 1.0f;
    int m_panX = 0;
    int m_panY = 0;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    QString m_deviceId;
    FramePool m_pool;
    bool m_captureArmed = false;
    QByteArray m_capturePath;
    std::unique_ptr<WaitAnimation> m_wait;
    FrameWatch m_watch;
    QLabel* m_overlay = nullptr;
    QRect m_lastViewport;
    bool m_fullScreen = false;
};

#endif // OPENGLRENDER2_H
