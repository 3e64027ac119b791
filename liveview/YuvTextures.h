#ifndef YUVTEXTURES_H
#define YUVTEXTURES_H

#include <qopengl.h>

class QOpenGLFunctions;

// The three textures (Y, U, V) one picture is drawn from, in the current
// context. A picture of the size of the last one only replaces the texels.
class YuvTextures {
public:
    static constexpr int kPlanes = 3;

    bool isCreated() const { return m_names[0] != 0; }
    // Clamp-to-edge and linear filtering, each step checked.
    void create(QOpenGLFunctions* gl);
    void destroy(QOpenGLFunctions* gl);
    // Forgets the names without deleting them: their context is gone.
    void drop();

    // picture: a complete decoded picture (YuvPicture), block first.
    // yuvStyle 0 uploads the chroma as one two-channel texture.
    void upload(QOpenGLFunctions* gl, const unsigned char* picture, int width, int height,
                int yuvStyle);

    GLuint name(int plane) const { return m_names[plane]; }

private:
    void uploadPlane(QOpenGLFunctions* gl, int plane, const unsigned char* pixels, int w, int h,
                     GLenum format);

    GLuint m_names[kPlanes] = {0, 0, 0};
    int m_width[kPlanes] = {0, 0, 0};
    int m_height[kPlanes] = {0, 0, 0};
    GLenum m_format[kPlanes] = {0, 0, 0};
};

#endif // YUVTEXTURES_H
