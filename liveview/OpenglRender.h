#ifndef OPENGLRENDER_H
#define OPENGLRENDER_H

#include "device/FrameSink.h"
#include "liveview/FramePool.h"
#include "liveview/FrameWatch.h"
#include "liveview/YuvPicture.h"
#include "liveview/YuvTextures.h"

#include <QImage>
#include <QWidget>

#include <memory>

#include <qopengl.h>

class QLabel;
class QMovie;
class TileSurface;
class WaitAnimation;

// A live video tile: takes decoded YUV 4:2:0 pictures on decoder threads
// into a three-picture pool and, on each repaint, draws the oldest waiting
// one with a shader that converts to RGB. Without pictures it shows a
// waiting animation and, after a longer silence, reports a time-out.
//
// The picture is drawn by a GL surface beneath the tile, so that a grid of
// tiles composes one surface per window instead of one per tile; the tile
// itself is a plain widget that keeps the mouse, menus and overlays. A
// renderer made without a surface draws into one of its own.
class OpenglRender : public QWidget, public FrameSink {
    Q_OBJECT
public:
    using Clock = FrameWatch::Clock;

    // Bytes before the Y plane of a decoded picture.
    static constexpr int kPictureBlock = YuvPicture::kBlock;

    explicit OpenglRender(QWidget* parent = nullptr);
    // A tile of a grid: drawn by the grid's surface, which must outlive
    // the tile or tell it that it goes.
    OpenglRender(QWidget* parent, TileSurface* surface);
    ~OpenglRender() override;

    // Decoder thread. A picture: the 16-byte block, then Y (width x height),
    // then the quarter planes V and U (width/2 x height/2 each).
    void inputFrame(const unsigned char* data, int len, int width, int height) override;

    // stop false before a stream starts, true when it stops. Drops every
    // waiting picture and clears the tile to black.
    void clear(bool stop);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    bool isStopped() const { return m_stopped; }
    // A picture of this start was drawn; it stays shown through a silence.
    bool hasPicture() const { return m_hasPicture; }

    void setIndex(int index) { m_index = index; }
    int index() const { return m_index; }

    void setClock(Clock clock);

    // A repaint tick: the oldest waiting picture is drawn, if any; without
    // one only the silence watch runs. Cheap when nothing changed.
    void refresh();
    // The tile's pixels as its surface shows them, after a paint (which
    // draws the oldest waiting picture as any repaint does).
    QImage grabFramebuffer();
    TileSurface* surface() const;

    // The shared routines of the YUV renderers, for the current context.
    static GLuint loadShader(GLenum type, const char* source);
    static void checkGlError(const char* op);

public slots:
    void cleanup();

signals:
    void checked();
    void renderTimeout(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class TileSurface;

    void build();
    // The surface's side: its program came or went, it goes.
    void setGlReady(bool ready);
    void detachSurface() { m_surface = nullptr; }
    // After a paint that drew a picture (drew) or none, at now.
    void updateWaiting(bool drew, qint64 now);
    // The surface draws this tile again at its next paint.
    void markChanged();

    int m_index = -1;
    bool m_stopped = true;
    bool m_glReady = false;
    int m_iYuvStyle = 1;
    bool m_selected = false;
    FramePool m_pool;

    // GUI thread, kept by the surface: the textures of the last picture,
    // whether they hold one to show, and whether the tile must be drawn
    // again even without a new picture.
    YuvTextures m_textures;
    bool m_hasPicture = false;
    bool m_changed = true;
    bool m_drewInPaint = false;
    qint64 m_paintTime = 0;

    TileSurface* m_surface = nullptr; // not owned; tells this tile when it goes
    bool m_ownSurface = false; // a child that covers this renderer alone
    std::unique_ptr<WaitAnimation> m_wait;
    FrameWatch m_watch;
};

#endif // OPENGLRENDER_H
