#ifndef TILESURFACE_H
#define TILESURFACE_H

#include "liveview/YuvShader.h"

#include <QBasicTimer>
#include <QColor>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

#include <vector>

class OpenglRender;

// One GL surface that draws the pictures of many tiles, each into its own
// rectangle: a window composes one surface however many tiles it shows.
// The tiles are plain widgets stacked above it (siblings or ancestors), so
// that they keep their mouse handling and overlays. Only a tile with a new
// picture, or whose state changed, is drawn again; the rest of the surface
// keeps what it shows.
class TileSurface : public QOpenGLWidget, protected QOpenGLFunctions {
    Q_OBJECT
public:
    explicit TileSurface(QWidget* parent);
    ~TileSurface() override;

    // What shows between and around the tiles.
    void setBackground(const QColor& colour);

    // A repaint tick of the tiles: a paint when some shown tile has a
    // picture waiting or changed; otherwise only their silence watches run
    // (no GL work, no window update).
    void refresh();
    // Tiles moved, appeared or went: everything is drawn anew.
    void layoutChanged();
    // How often refresh is called (the repaint tick), 40 ms unless told.
    void setRepaintInterval(int ms) { m_repaintMs = ms; }

    // Where a tile lies on the surface, in the surface's pixels.
    QRect tileRect(const OpenglRender* tile) const;
    QImage grabTile(OpenglRender* tile);
    bool isReady() const { return m_shader.isReady(); }

public slots:
    void cleanup();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void timerEvent(QTimerEvent* event) override;

private:
    friend class OpenglRender;

    void addTile(OpenglRender* tile);
    void removeTile(OpenglRender* tile);
    void releaseTextures(OpenglRender* tile);
    void createProgram();
    bool isShown(const OpenglRender* tile) const;
    // The tile's rectangle in GL's framebuffer coordinates (from below).
    QRect glRect(const QRect& logical) const;
    void fillRect(const QRect& logical, const QColor& colour);
    void drawTile(OpenglRender* tile, const QRect& rect);
    void drawFrame(const QRect& rect, bool selected);
    // After a paint: a picture left waiting long enough that it would be
    // late at the next tick gets a paint of its own at once.
    void catchUpLatePictures();

    YuvShader m_shader;
    std::vector<OpenglRender*> m_tiles; // not owned; each removes itself
    QColor m_background = Qt::black;
    bool m_fullRedraw = true;
    int m_repaintMs = 40;
    QBasicTimer m_catchUp;
};

#endif // TILESURFACE_H
