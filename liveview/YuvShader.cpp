/*
 * Builds and runs the GLSL program that turns the textures of YuvTextures into RGB pixels.
 * create() compiles, links, looks up the locations and ties the samplers to units 0 to 2; draw()
 * relies on all of that, and on textures uploaded with the same yuvStyle. The GL calls need the
 * program's context to be current. destroy() deletes the GL names while that context lives, drop()
 * only forgets them, and after either create() can build anew.
 */
#include "liveview/YuvShader.h"

#include "common/DebugLog.h"
#include "liveview/YuvTextures.h"

#include <QByteArray>
#include <QOpenGLFunctions>

namespace {

// Precision words exist only in GL ES; elsewhere they are defined away.
#define CORAVEL_GLSL_PRECISION \
    "#ifdef GL_ES\n"           \
    "precision highp float;\n" \
    "#else\n"                  \
    "#define highp\n"          \
    "#define mediump\n"        \
    "#define lowp\n"           \
    "#endif\n"

// The positions are clip coordinates already and pass through unchanged, which is why the quad
// fills whatever viewport is set.
const char kVertexShader[] = CORAVEL_GLSL_PRECISION
    "attribute vec4 vPosition;\n"
    "attribute vec2 textureCoords;\n"
    "varying vec2 tc;\n"
    "void main()\n"
    "{\n"
    "    gl_Position = vPosition;\n"
    "    tc = textureCoords;\n"
    "}\n";

// The three pictures are read whatever the style: a software rasterizer
// runs both sides of a branch, so that a fetch inside one costs always.
const char kFragmentShader[] = CORAVEL_GLSL_PRECISION
    "varying highp vec2 tc;\n"
    "uniform sampler2D yTexture;\n"
    "uniform sampler2D uTexture;\n"
    "uniform sampler2D vTexture;\n"
    "uniform int iYuvStyle;\n"
    "void main()\n"
    "{\n"
    "    highp float y = texture2D(yTexture, tc).r;\n"
    "    highp vec4 c = texture2D(uTexture, tc);\n"
    "    highp float v = texture2D(vTexture, tc).r;\n"
    "    if (iYuvStyle != 2)\n"
    "        y = y - 0.063;\n"
    "    if (iYuvStyle == 0)\n"
    "        v = c.a;\n"
    "    highp float u = c.r - 0.5;\n"
    "    v = v - 0.5;\n"
    "    highp float r = y + 1.13983 * v;\n"
    "    highp float g = y - 0.39465 * u - 0.58060 * v;\n"
    "    highp float b = y + 2.03211 * u;\n"
    "    gl_FragColor = vec4(r, g, b, 1.0);\n"
    "}\n";

// Strip order: top left, bottom left, top right, bottom right. The texture coordinates below pair
// with it corner by corner and put t = 0 at the top, because the first row uploaded is the
// picture's top row; otherwise the picture would stand on its head.
const GLfloat kVertices[] = {-1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f, -1.0f};
const GLfloat kTexCoords[] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f};

// The index is the texture unit, and has to agree with the plane numbers YuvTextures::upload()
// uses: 0 for Y, 1 for U or the joint chroma, 2 for V.
const char* const kSamplers[] = {"yTexture", "uTexture", "vTexture"};

using GetParameter = void (QOpenGLFunctions::*)(GLuint, GLenum, GLint*);
using GetLog = void (QOpenGLFunctions::*)(GLuint, GLsizei, GLsizei*, char*);

// The log of a shader or program that failed is read and dropped: nothing
// shows it, but the driver keeps it until read.
void dropInfoLog(QOpenGLFunctions* gl, GLuint object, GetParameter parameter, GetLog getLog)
{
    // Stays 0 if the query fails, so that no log is then asked for.
    GLint logLength = 0;
    (gl->*parameter)(object, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength > 0) {
        QByteArray log(logLength, '\0');
        (gl->*getLog)(object, logLength, nullptr, log.data());
    }
}

} // namespace

QSurfaceFormat YuvShader::surfaceFormat()
{
    QSurfaceFormat format;
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRenderableType(QSurfaceFormat::DefaultRenderableType);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    // The code here depends on old GL: attribute and varying in the shaders, luminance textures
    // and vertices in client memory are not part of a core profile.
    format.setVersion(2, 0);
    // Profiles begin with GL 3.2, so beside a request for 2.0 this has no effect.
    format.setProfile(QSurfaceFormat::CoreProfile);
    return format;
}

GLuint YuvShader::loadShader(QOpenGLFunctions* gl, GLenum type, const char* source)
{
    GLuint shader = gl->glCreateShader(type);
    if (!shader)
        return 0;
    gl->glShaderSource(shader, 1, &source, nullptr);
    gl->glCompileShader(shader);
    // Starts at 0 so that a query that sets nothing counts as a failed compile.
    GLint compiled = 0;
    gl->glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        dropInfoLog(gl, shader, &QOpenGLFunctions::glGetShaderiv, &QOpenGLFunctions::glGetShaderInfoLog);
        gl->glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// glGetError() hands out one pending error and clears it, hence the loop. An error left by an
// earlier, unchecked call is logged under this op too.
void YuvShader::checkGlError(QOpenGLFunctions* gl, const char* op)
{
    // Bounded: a lost context may report its error on every call.
    for (int i = 0; i < 16; ++i) {
        GLenum error = gl->glGetError();
        if (error == GL_NO_ERROR)
            break;
        debugLog(0, "after %s() glError (0x%x)", op, error);
    }
}

void YuvShader::logDriver(QOpenGLFunctions* gl)
{
    struct {
        const char* name;
        GLenum id;
    } const strings[] = {{"Version", GL_VERSION},
                         {"Vendor", GL_VENDOR},
                         {"Renderer", GL_RENDERER},
                         {"Extensions", GL_EXTENSIONS}};
    for (const auto& s : strings) {
        // Null when the string can't be had, for instance without a current context; %s needs a
        // real string.
        const GLubyte* text = gl->glGetString(s.id);
        debugLog(0, "GL %s = %s", s.name, text ? reinterpret_cast<const char*>(text) : "");
    }
}

// Deletes only the program when linking fails; the two shaders stay the caller's, and create()
// deletes them.
GLuint YuvShader::link(QOpenGLFunctions* gl, GLuint vertex, GLuint fragment)
{
    GLuint program = gl->glCreateProgram();
    if (!program)
        return 0;
    gl->glAttachShader(program, vertex);
    checkGlError(gl, "glAttachShader");
    gl->glAttachShader(program, fragment);
    checkGlError(gl, "glAttachShader");
    gl->glLinkProgram(program);
    GLint linked = 0;
    gl->glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked)
        return program;
    dropInfoLog(gl, program, &QOpenGLFunctions::glGetProgramiv, &QOpenGLFunctions::glGetProgramInfoLog);
    gl->glDeleteProgram(program);
    return 0;
}

bool YuvShader::create(QOpenGLFunctions* gl)
{
    if (isReady())
        return true;
    logDriver(gl);
    // Each step runs only if the one before gave a name, so a nonzero program means that all three
    // objects exist.
    GLuint vertex = loadShader(gl, GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = vertex ? loadShader(gl, GL_FRAGMENT_SHADER, kFragmentShader) : 0;
    GLuint program = fragment ? link(gl, vertex, fragment) : 0;
    // No member has been set yet, so isReady() stays false and the next call starts from the
    // beginning.
    if (!program) {
        if (vertex)
            gl->glDeleteShader(vertex);
        if (fragment)
            gl->glDeleteShader(fragment);
        return false;
    }
    m_program = program;
    m_vertexShader = vertex;
    m_fragmentShader = fragment;
    m_positionLoc = gl->glGetAttribLocation(m_program, "vPosition");
    checkGlError(gl, "glGetAttribLocation");
    m_texCoordLoc = gl->glGetAttribLocation(m_program, "textureCoords");
    checkGlError(gl, "glGetAttribLocation");
    m_yuvStyleLoc = gl->glGetUniformLocation(m_program, "iYuvStyle");
    // Each sampler reads its own texture unit, for good.
    gl->glUseProgram(m_program);
    // Uniforms belong to the program, and glUniform1i() sets those of the program in use, hence
    // the glUseProgram() before the loop. The values last until the program is linked again, so
    // draw() needn't repeat them.
    for (int unit = 0; unit < 3; ++unit)
        gl->glUniform1i(gl->glGetUniformLocation(m_program, kSamplers[unit]), unit);
    gl->glUseProgram(0);
    return true;
}

void YuvShader::destroy(QOpenGLFunctions* gl)
{
    if (!isReady())
        return;
    // Shaders still attached are only marked here; GL frees them once the program they hang on is
    // deleted.
    gl->glDeleteShader(m_vertexShader);
    gl->glDeleteShader(m_fragmentShader);
    gl->glDeleteProgram(m_program);
    drop();
}

void YuvShader::drop()
{
    m_program = m_vertexShader = m_fragmentShader = 0;
    // -1 is what GL itself returns for a location not found; 0 would be a valid one.
    m_positionLoc = m_texCoordLoc = m_yuvStyleLoc = -1;
}

void YuvShader::draw(QOpenGLFunctions* gl, const YuvTextures& textures, int yuvStyle)
{
    if (!isReady())
        return;
    // Whoever drew before (the window's composition) may have left a
    // buffer bound; the vertices come from client memory.
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glUseProgram(m_program);
    // Two floats per vertex feed a vec4 attribute; GL fills in z = 0 and w = 1. With no buffer
    // bound the last argument is a real address, read at glDrawArrays().
    gl->glVertexAttribPointer(GLuint(m_positionLoc), 2, GL_FLOAT, GL_FALSE, 0, kVertices);
    gl->glEnableVertexAttribArray(GLuint(m_positionLoc));
    gl->glVertexAttribPointer(GLuint(m_texCoordLoc), 2, GL_FLOAT, GL_FALSE, 0, kTexCoords);
    gl->glEnableVertexAttribArray(GLuint(m_texCoordLoc));
    // Selects the conversion in the fragment shader: a luma byte of 16 (16 / 255 = 0.063) becomes
    // about 0 in styles 0 and 1 and stays 0.063 in style 2.
    gl->glUniform1i(m_yuvStyleLoc, yuvStyle);
    // Style 0 has no third texture of its own. The shader still samples unit 2, but replaces the
    // result with the alpha of unit 1.
    const int planes = yuvStyle == 0 ? 2 : 3;
    for (int unit = 0; unit < planes; ++unit) {
        gl->glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        gl->glBindTexture(GL_TEXTURE_2D, textures.name(unit));
    }
    gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The arrays are switched off and unit 0 is made active again, so that later drawing in this
    // context doesn't read these vertices. The program and the textures stay bound.
    gl->glDisableVertexAttribArray(GLuint(m_positionLoc));
    gl->glDisableVertexAttribArray(GLuint(m_texCoordLoc));
    gl->glActiveTexture(GL_TEXTURE0);
}
