/*
 * Keeps one GL texture per plane and fills them from a decoded picture. create() makes the names
 * and sets their sampling, and has to come before upload(), which finds where each plane starts
 * and passes it to uploadPlane(). The size and format remembered there decide between new storage
 * and replaced texels.
 */
#include "liveview/YuvTextures.h"

#include "liveview/YuvPicture.h"
#include "liveview/YuvShader.h"

#include <QOpenGLFunctions>

void YuvTextures::create(QOpenGLFunctions* gl)
{
    if (isCreated())
        return;
    gl->glGenTextures(kPlanes, m_names);
    for (GLuint texture : m_names) {
        gl->glBindTexture(GL_TEXTURE_2D, texture);
        YuvShader::checkGlError(gl, "glBindTexture");
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        YuvShader::checkGlError(gl, "glTexParameteri-1");
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        YuvShader::checkGlError(gl, "glTexParameteri-2");
        // GL's default minifying filter wants mipmaps; with only level 0 uploaded, the texture
        // would be incomplete and not show the picture.
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        YuvShader::checkGlError(gl, "glTexParameteri-3");
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        YuvShader::checkGlError(gl, "glTexParameteri-4");
    }
}

void YuvTextures::destroy(QOpenGLFunctions* gl)
{
    if (isCreated())
        gl->glDeleteTextures(kPlanes, m_names);
    drop();
}

void YuvTextures::drop()
{
    for (int i = 0; i < kPlanes; ++i) {
        m_names[i] = 0;
        // Newly made textures have no storage, so the old sizes must go too, or the next upload
        // would try to replace texels that don't exist.
        m_width[i] = m_height[i] = 0;
        m_format[i] = 0;
    }
}

void YuvTextures::uploadPlane(QOpenGLFunctions* gl, int plane, const unsigned char* pixels, int w,
                              int h, GLenum format)
{
    gl->glActiveTexture(GL_TEXTURE0 + GLenum(plane));
    gl->glBindTexture(GL_TEXTURE_2D, m_names[plane]);
    // The format counts as well: at the same size, plane 1 changes between one and two channels
    // when the style does.
    if (m_width[plane] != w || m_height[plane] != h || m_format[plane] != format) {
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
        m_width[plane] = w;
        m_height[plane] = h;
        m_format[plane] = format;
    } else {
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, format, GL_UNSIGNED_BYTE, pixels);
    }
}

void YuvTextures::upload(QOpenGLFunctions* gl, const unsigned char* picture, int width, int height,
                         int yuvStyle)
{
    const unsigned char* y = picture + YuvPicture::kBlock;
    // Rows follow each other without padding. With GL's default alignment of 4, a row of 6 bytes
    // would be read as 8 and the picture would slant.
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    uploadPlane(gl, 0, y, width, height, GL_LUMINANCE);
    if (yuvStyle == 0) {
        // The interleaved chroma (two bytes per texel) starts right after Y;
        // read from the U plane it would run past the picture.
        uploadPlane(gl, 1, y + YuvPicture::vOffset(width, height), width / 2, height / 2,
                    GL_LUMINANCE_ALPHA);
    } else {
        uploadPlane(gl, 1, y + YuvPicture::uOffset(width, height), width / 2, height / 2,
                    GL_LUMINANCE);
        uploadPlane(gl, 2, y + YuvPicture::vOffset(width, height), width / 2, height / 2,
                    GL_LUMINANCE);
    }
    gl->glActiveTexture(GL_TEXTURE0);
}
