#include "liveview/OpenglRender.h"

#include "common/AppFolder.h"
#include "common/DebugLog.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QOpenGLContext>
#include <QPainter>
#include <QSurfaceFormat>

#include <cstring>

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

const char kVertexShader[] = CORAVEL_GLSL_PRECISION
    "attribute vec4 vPosition;\n"
    "attribute vec2 textureCoords;\n"
    "varying vec2 tc;\n"
    "void main()\n"
    "{\n"
    "    gl_Position = vPosition;\n"
    "    tc = textureCoords;\n"
    "}\n";

// iYuvStyle 1: planar with video-range luma; 2: planar, full range; 0: the
// chroma interleaved in one two-channel texture.
const char kFragmentShader[] = CORAVEL_GLSL_PRECISION
    "varying highp vec2 tc;\n"
    "uniform sampler2D yTexture;\n"
    "uniform sampler2D uTexture;\n"
    "uniform sampler2D vTexture;\n"
    "uniform int iYuvStyle;\n"
    "void main()\n"
    "{\n"
    "    highp float y = texture2D(yTexture, tc).r;\n"
    "    highp float u;\n"
    "    highp float v;\n"
    "    if (iYuvStyle == 0) {\n"
    "        y = y - 0.063;\n"
    "        highp vec4 uv = texture2D(uTexture, tc);\n"
    "        u = uv.r - 0.5;\n"
    "        v = uv.a - 0.5;\n"
    "    } else {\n"
    "        if (iYuvStyle == 1)\n"
    "            y = y - 0.063;\n"
    "        u = texture2D(uTexture, tc).r - 0.5;\n"
    "        v = texture2D(vTexture, tc).r - 0.5;\n"
    "    }\n"
    "    highp float r = y + 1.13983 * v;\n"
    "    highp float g = y - 0.39465 * u - 0.58060 * v;\n"
    "    highp float b = y + 2.03211 * u;\n"
    "    gl_FragColor = vec4(r, g, b, 1.0);\n"
    "}\n";

const GLfloat kVertices[] = {-1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f, -1.0f};
const GLfloat kTexCoords[] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f};

qint64 systemClock()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Bytes a picture of this size needs: the block and the three planes.
qint64 pictureBytes(int width, int height)
{
    const qint64 w = width;
    const qint64 h = height;
    return OpenglRender::kPictureBlock + w * h + 2 * (w / 2) * (h / 2);
}

} // namespace

// Makes the widget's context current outside the paint functions, and
// releases it again unless it was current already (a slot called from
// paintGL must not take the context away from the paint in progress).
class OpenglRender::ContextScope {
public:
    explicit ContextScope(OpenglRender* render)
        : m_render(render)
    {
        QOpenGLContext* ctx = render->context();
        if (!ctx)
            return;
        m_wasCurrent = QOpenGLContext::currentContext() == ctx;
        render->makeCurrent();
        m_current = QOpenGLContext::currentContext() == ctx;
    }
    ~ContextScope()
    {
        if (m_current && !m_wasCurrent)
            m_render->doneCurrent();
    }
    explicit operator bool() const { return m_current; }

private:
    OpenglRender* m_render;
    bool m_wasCurrent = false;
    bool m_current = false;
};

OpenglRender::OpenglRender(QWidget* parent)
    : QOpenGLWidget(parent)
    , m_clock(systemClock)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QOpenGLWidget {border:0px solid red}"));
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);

    QSurfaceFormat format;
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRenderableType(QSurfaceFormat::DefaultRenderableType);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setVersion(2, 0);
    format.setProfile(QSurfaceFormat::CoreProfile);
    setFormat(format);

    auto* layout = new QHBoxLayout(this);
    m_waitLabel = new QLabel(this);
    m_waitLabel->setFixedSize(40, 40);
    m_waitLabel->setStyleSheet(QStringLiteral("QLabel {background: transparent; border:none}"));
    // A missing animation leaves the label empty; nothing else depends on it.
    m_waitMovie = new QMovie(appFolder() + QStringLiteral("/images/wait.gif"), QByteArray(), this);
    m_waitMovie->setScaledSize(QSize(32, 32));
    m_waitLabel->setMovie(m_waitMovie);
    m_waitLabel->hide();
    layout->addWidget(m_waitLabel);
}

OpenglRender::~OpenglRender()
{
    // The base class destroys the context after this object is gone; its
    // signal must not reach cleanup then.
    if (QOpenGLContext* ctx = context())
        disconnect(ctx, nullptr, this, nullptr);
    cleanup();
}

void OpenglRender::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(systemClock);
}

void OpenglRender::inputFrame(const unsigned char* data, int len, int width, int height)
{
    // A picture shorter than its planes would make the upload read past it.
    if (!data || width <= 0 || height <= 0 || len < pictureBytes(width, height))
        return;
    FrameBuffer* buffer = m_pool.acquire();
    if (!buffer)
        return;
    buffer->width = width;
    buffer->height = height;
    if (buffer->data.size() < size_t(len))
        buffer->data.resize(size_t(len));
    std::memcpy(buffer->data.data(), data, size_t(len));
    m_pool.commit(buffer);
}

void OpenglRender::clear(bool stop)
{
    m_stopped = stop;
    m_pool.setAccepting(m_glReady && !m_stopped);
    if (stop) {
        m_waitMovie->stop();
        m_waitLabel->hide();
    }
    m_pool.clear();
    // Each start counts its silence anew: a picture of the last stream must
    // neither hold back the animation nor end in a time-out at once.
    m_lastFrameTime = 0;
    if (ContextScope scope{this}) {
        clearSurface();
    }
    update();
}

void OpenglRender::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void OpenglRender::cleanup()
{
    m_stopped = true;
    m_pool.setAccepting(false);
    ContextScope scope{this};
    if (!scope)
        return;
    clearSurface();
    glDeleteTextures(3, m_textures);
    for (int i = 0; i < 3; ++i) {
        m_textures[i] = 0;
        m_textureWidth[i] = m_textureHeight[i] = 0;
    }
    if (m_glReady) {
        m_glReady = false;
        glDeleteShader(m_vertexShader);
        glDeleteShader(m_fragmentShader);
        glDeleteProgram(m_program);
        m_vertexShader = m_fragmentShader = m_program = 0;
    }
}

void OpenglRender::initializeGL()
{
    initializeOpenGLFunctions();
    // A context that replaces a lost one comes without a resize; without
    // this the renderer could never draw again.
    if (!m_glReady && width() > 0 && height() > 0)
        createProgram(width(), height());
}

GLuint OpenglRender::loadShader(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    if (!shader)
        return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        GLint logLength = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
        if (logLength > 0) {
            QByteArray log(logLength, '\0');
            glGetShaderInfoLog(shader, logLength, nullptr, log.data());
        }
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

void OpenglRender::checkGlError(const char* op)
{
    // Bounded: a lost context may report its error on every call.
    for (int i = 0; i < 16; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        debugLog(0, "after %s() glError (0x%x)", op, error);
    }
}

void OpenglRender::createProgram(int w, int h)
{
    struct {
        const char* name;
        GLenum id;
    } const strings[] = {{"Version", GL_VERSION},
                         {"Vendor", GL_VENDOR},
                         {"Renderer", GL_RENDERER},
                         {"Extensions", GL_EXTENSIONS}};
    for (const auto& s : strings) {
        const GLubyte* text = glGetString(s.id);
        debugLog(0, "GL %s = %s", s.name, text ? reinterpret_cast<const char*>(text) : "");
    }

    m_width = w;
    m_height = h;
    GLuint vertex = loadShader(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = vertex ? loadShader(GL_FRAGMENT_SHADER, kFragmentShader) : 0;
    GLuint program = fragment ? glCreateProgram() : 0;
    if (program) {
        glAttachShader(program, vertex);
        checkGlError("glAttachShader");
        glAttachShader(program, fragment);
        checkGlError("glAttachShader");
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            GLint logLength = 0;
            glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
            if (logLength > 0) {
                QByteArray log(logLength, '\0');
                glGetProgramInfoLog(program, logLength, nullptr, log.data());
            }
            glDeleteProgram(program);
            program = 0;
        }
    }
    if (!program) {
        // Tried again on the next resize.
        if (vertex)
            glDeleteShader(vertex);
        if (fragment)
            glDeleteShader(fragment);
        return;
    }
    m_program = program;
    m_vertexShader = vertex;
    m_fragmentShader = fragment;

    m_positionLoc = glGetAttribLocation(m_program, "vPosition");
    checkGlError("glGetAttribLocation");
    m_texCoordLoc = glGetAttribLocation(m_program, "textureCoords");
    checkGlError("glGetAttribLocation");
    m_samplerLoc[0] = glGetUniformLocation(m_program, "yTexture");
    m_samplerLoc[1] = glGetUniformLocation(m_program, "uTexture");
    m_samplerLoc[2] = glGetUniformLocation(m_program, "vTexture");
    m_yuvStyleLoc = glGetUniformLocation(m_program, "iYuvStyle");

    glGenTextures(3, m_textures);
    for (GLuint texture : m_textures) {
        glBindTexture(GL_TEXTURE_2D, texture);
        checkGlError("glBindTexture");
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        checkGlError("glTexParameteri-1");
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        checkGlError("glTexParameteri-2");
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        checkGlError("glTexParameteri-3");
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        checkGlError("glTexParameteri-4");
    }
    for (int i = 0; i < 3; ++i)
        m_textureWidth[i] = m_textureHeight[i] = 0;

    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &OpenglRender::cleanup,
            Qt::UniqueConnection);
    m_glReady = true;
    m_pool.setAccepting(!m_stopped);
}

void OpenglRender::resizeGL(int w, int h)
{
    if (!m_glReady)
        createProgram(w, h);
    glViewport(0, 0, w, h);
    glScissor(0, 0, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
}

void OpenglRender::paintGL()
{
    if (m_stopped)
        return;
    const qint64 now = m_clock();
    bool drew = false;
    if (m_glReady)
        drew = m_pool.drawOldest([this](const FrameBuffer& buffer) { drawPicture(buffer); });
    // Outside the pool lock: a slot of renderTimeout may clear the pool.
    updateWaiting(drew, now);
}

void OpenglRender::updateWaiting(bool drew, qint64 now)
{
    if (drew) {
        if (!m_waitLabel->isHidden()) {
            m_waitLabel->hide();
            m_waitMovie->stop();
        }
        m_lastFrameTime = now;
        return;
    }
    if (m_waitLabel->isHidden() && (m_lastFrameTime == 0 || now - m_lastFrameTime > 3000)) {
        m_waitMovie->start();
        m_waitLabel->show();
    }
    if (m_lastFrameTime != 0 && now - m_lastFrameTime > 10000) {
        m_lastFrameTime = 0; // once per silence
        emit renderTimeout(m_index);
    }
}

void OpenglRender::clearSurface()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void OpenglRender::uploadPlane(int unit, const unsigned char* pixels, int w, int h, GLenum format)
{
    glActiveTexture(GL_TEXTURE0 + GLenum(unit));
    glBindTexture(GL_TEXTURE_2D, m_textures[unit]);
    if (m_textureWidth[unit] != w || m_textureHeight[unit] != h) {
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
        m_textureWidth[unit] = w;
        m_textureHeight[unit] = h;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, format, GL_UNSIGNED_BYTE, pixels);
    }
    glUniform1i(m_samplerLoc[unit], unit);
}

void OpenglRender::drawPicture(const FrameBuffer& buffer)
{
    const int w = buffer.width;
    const int h = buffer.height;
    const unsigned char* y = buffer.data.data() + kPictureBlock;
    const size_t ySize = size_t(w) * size_t(h);
    // The U plane follows the V plane; at 5/4 of Y only when both sides are
    // even, and past the picture's end otherwise.
    const size_t uOffset = ySize + size_t(w / 2) * size_t(h / 2);

    // A painter may have left its own state behind on this surface.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    clearSurface();
    glUseProgram(m_program);
    glVertexAttribPointer(GLuint(m_positionLoc), 2, GL_FLOAT, GL_FALSE, 0, kVertices);
    glEnableVertexAttribArray(GLuint(m_positionLoc));
    glVertexAttribPointer(GLuint(m_texCoordLoc), 2, GL_FLOAT, GL_FALSE, 0, kTexCoords);
    glEnableVertexAttribArray(GLuint(m_texCoordLoc));

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    uploadPlane(0, y, w, h, GL_LUMINANCE);
    glUniform1i(m_yuvStyleLoc, m_iYuvStyle);
    if (m_iYuvStyle == 0) {
        // The interleaved chroma (two bytes per texel) starts right after Y;
        // read from the U plane it would run past the picture.
        uploadPlane(1, y + ySize, w / 2, h / 2, GL_LUMINANCE_ALPHA);
    } else {
        uploadPlane(1, y + uOffset, w / 2, h / 2, GL_LUMINANCE);
        uploadPlane(2, y + ySize, w / 2, h / 2, GL_LUMINANCE);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    glDisableVertexAttribArray(GLuint(m_positionLoc));
    glDisableVertexAttribArray(GLuint(m_texCoordLoc));
    glActiveTexture(GL_TEXTURE0);
}

void OpenglRender::paintEvent(QPaintEvent* event)
{
    if (!context()) {
        QOpenGLWidget::paintEvent(event);
        return;
    }
    if (m_stopped) {
        makeCurrent();
        clearSurface();
        glFlush();
    }
    QOpenGLWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(m_selected ? Qt::red : Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(1, 0, width() - 2, height() - 2));
}

void OpenglRender::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_selected = true;
        update();
        emit checked();
    }
    QOpenGLWidget::mousePressEvent(event);
}
