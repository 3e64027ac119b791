#ifndef OPENGLRENDER_H
#define OPENGLRENDER_H

#include "device/FrameSink.h"
#include "liveview/FramePool.h"

#include <QOpenGLFunctions>
#include <QOpenGLWidget>

#include <functional>

class QLabel;
class QMovie;

// The live video surface: takes decoded YUV 4:2:0 pictures on decoder
// threads into a three-picture pool and, on each repaint, draws the oldest
// waiting one with a shader that converts to RGB. Without pictures it shows
// a waiting animation and, after a longer silence, reports a time-out.
class OpenglRender : public QOpenGLWidget, protected QOpenGLFunctions, public FrameSink {
    Q_OBJECT
public:
    // Milliseconds since the epoch; replaceable so that the silences can be
    // tried without waiting for them.
    using Clock = std::function<qint64()>;

    // Bytes before the Y plane of a decoded picture.
    static constexpr int kPictureBlock = 16;

    explicit OpenglRender(QWidget* parent = nullptr);
    ~OpenglRender() override;

    // Decoder thread. A picture: the 16-byte block, then Y (width x height),
    // then the quarter planes V and U (width/2 x height/2 each).
    void inputFrame(const unsigned char* data, int len, int width, int height) override;

    // stop false before a stream starts, true when it stops. Drops every
    // waiting picture and clears the surface to black.
    void clear(bool stop);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    bool isStopped() const { return m_stopped; }

    void setIndex(int index) { m_index = index; }
    int index() const { return m_index; }

    void setClock(Clock clock);

public slots:
    void cleanup();

signals:
    void checked();
    void renderTimeout(int index);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    GLuint loadShader(GLenum type, const char* source);
    void checkGlError(const char* op);

private:
    class ContextScope;

    void createProgram(int w, int h);
    void drawPicture(const FrameBuffer& buffer);
    void uploadPlane(int unit, const unsigned char* pixels, int w, int h, GLenum format);
    void clearSurface();
    void updateWaiting(bool drew, qint64 now);

    int m_index = -1;
    bool m_stopped = true;
    bool m_glReady = false;
    int m_width = 0;
    int m_height = 0;
    int m_iYuvStyle = 1;

    GLuint m_program = 0;
    GLuint m_vertexShader = 0;
    GLuint m_fragmentShader = 0;
    GLint m_positionLoc = -1;
    GLint m_texCoordLoc = -1;
    GLint m_yuvStyleLoc = -1;
    GLint m_samplerLoc[3] = {-1, -1, -1}; // yTexture, uTexture, vTexture
    GLuint m_textures[3] = {0, 0, 0};     // Y, U, V
    // Size each texture was last allocated with, so that pictures of the
    // same size only replace the texels.
    int m_textureWidth[3] = {0, 0, 0};
    int m_textureHeight[3] = {0, 0, 0};

    bool m_selected = false;
    FramePool m_pool;

    QLabel* m_waitLabel = nullptr;
    QMovie* m_waitMovie = nullptr;
    qint64 m_lastFrameTime = 0;
    Clock m_clock;
};

#endif // OPENGLRENDER_H
