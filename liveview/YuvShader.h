#ifndef YUVSHADER_H
#define YUVSHADER_H

#include <QSurfaceFormat>

#include <qopengl.h>

class QOpenGLFunctions;
class YuvTextures;

// The GLSL program that draws a YUV picture from its three textures as a
// quad filling the current viewport, converting to RGB. One per context.
class YuvShader {
public:
    // The surface a widget needs to run the program in: double buffered,
    // GL 2.0, depth 24 and stencil 8.
    static QSurfaceFormat surfaceFormat();

    // Writes the driver's version, vendor, renderer and extensions to the
    // debug log, then compiles and links. False leaves nothing behind, so
    // that creation can be tried again later.
    bool create(QOpenGLFunctions* gl);
    void destroy(QOpenGLFunctions* gl);
    // Forgets the names without deleting them: their context is gone.
    void drop();
    bool isReady() const { return m_program != 0; }

    // iYuvStyle 1: planar, video-range luma; 2: planar, full range; 0: the
    // chroma in one two-channel texture (unit 1).
    void draw(QOpenGLFunctions* gl, const YuvTextures& textures, int yuvStyle);

    // A compiled shader, or 0 (its log read and dropped).
    static GLuint loadShader(QOpenGLFunctions* gl, GLenum type, const char* source);
    // Each pending GL error to the debug log as "after <op>() glError".
    static void checkGlError(QOpenGLFunctions* gl, const char* op);

private:
    static void logDriver(QOpenGLFunctions* gl);
    static GLuint link(QOpenGLFunctions* gl, GLuint vertex, GLuint fragment);

    GLuint m_program = 0;
    GLuint m_vertexShader = 0;
    GLuint m_fragmentShader = 0;
    GLint m_positionLoc = -1;
    GLint m_texCoordLoc = -1;
    GLint m_yuvStyleLoc = -1;
};

#endif // YUVSHADER_H
