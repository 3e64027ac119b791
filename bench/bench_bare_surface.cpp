// The bare one-surface program: a window whose one QOpenGLWidget draws N
// YUV 4:2:0 pictures into N viewports (three luminance textures and one
// quad each, the pictures uploaded anew at every paint), repainted every
// 40 ms. None of the program's code: it shows what one surface costs on
// this machine, so that the live view's figures can be read against it.
// bench_liveview runs it after each layout and prints its line beside its
// own; it can also be run by hand under a display:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_bare_surface
//       [--tiles N] [--seconds S] [--window WxH] [--surface X,Y,WxH]
//       [--picture WxH] [--interval MS]
//
// Prints one line: paints per second (each draws every tile), the GUI
// thread's time in paintGL, CPU seconds per second of the whole process.

#include <QApplication>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char kVertex[] =
    "attribute vec2 position;\n"
    "attribute vec2 coord;\n"
    "varying vec2 tc;\n"
    "void main() { gl_Position = vec4(position, 0.0, 1.0); tc = coord; }\n";
// Takes limited-range luma and two chroma planes to RGB. Subtracting 0.5 centres the chroma
// samples, so a neutral chroma byte adds next to no colour.
const char kFragment[] =
    "varying vec2 tc;\n"
    "uniform sampler2D ty;\n"
    "uniform sampler2D tu;\n"
    "uniform sampler2D tv;\n"
    "void main() {\n"
    "    float y = texture2D(ty, tc).r - 0.063;\n"
    "    float u = texture2D(tu, tc).r - 0.5;\n"
    "    float v = texture2D(tv, tc).r - 0.5;\n"
    "    gl_FragColor = vec4(y + 1.13983 * v, y - 0.39465 * u - 0.58060 * v, y + 2.03211 * u, 1.0);\n"
    "}\n";
// Four vertices of x, y, s, t in strip order: top left, bottom left, top right, bottom right. t is
// 0 at the top because the first uploaded row is the top of the picture.
const GLfloat kQuad[] = {-1, 1, 0, 0, -1, -1, 0, 1, 1, 1, 1, 0, 1, -1, 1, 1};

struct Options {
    int tiles = 64;
    double seconds = 8;
    QSize window{1600, 1000};
    // Empty unless --surface is given; main then makes it cover the whole window.
    QRect surface;
    QSize picture{352, 288};
    int intervalMs = 40;
};

class BareSurface : public QOpenGLWidget, protected QOpenGLFunctions {
public:
    // Keeps a reference to the options, not a copy, so they must outlive the widget. In main they
    // are declared before the window that owns it.
    BareSurface(QWidget* parent, const Options& options) : QOpenGLWidget(parent), m_options(options)
    {
        const int w = options.picture.width();
        const int h = options.picture.height();
        // A few pictures to cycle through, so that every upload is new data.
        for (int k = 0; k < 4; ++k) {
            // One luma plane, then two chroma planes of a quarter its size: 352x288 gives 101376 +
            // 2 * 25344 = 152064 bytes. Odd sizes round the chroma down, as initializeGL and
            // paintGL do too.
            std::vector<unsigned char> p(size_t(w * h + 2 * (w / 2) * (h / 2)));
            // Luma runs from 16 to 215, and each picture's pattern is shifted by 31 from the one
            // before.
            for (size_t i = 0; i < size_t(w * h); ++i)
                p[i] = (unsigned char)(16 + (i * 7 + size_t(k) * 31) % 200);
            // Both chroma planes get one flat value: 100, 120, 140 or 160 by picture.
            std::memset(p.data() + w * h, 100 + 20 * k, p.size() - size_t(w * h));
            m_pictures.push_back(std::move(p));
        }
    }

    // Set by main around the timed run only, so that warm-up paints stay out of the two sums
    // below. Paints run on the GUI thread as main does, so no locking is needed.
    bool measuring = false;
    long paints = 0;
    long long paintNs = 0;

protected:
    void initializeGL() override
    {
        // Has to come before the first gl call: it resolves the functions for the context that Qt
        // has made current.
        initializeOpenGLFunctions();
        auto compile = [&](GLenum type, const char* text) {
            GLuint s = glCreateShader(type);
            glShaderSource(s, 1, &text, nullptr);
            glCompileShader(s);
            return s;
        };
        m_program = glCreateProgram();
        glAttachShader(m_program, compile(GL_VERTEX_SHADER, kVertex));
        glAttachShader(m_program, compile(GL_FRAGMENT_SHADER, kFragment));
        // Attribute locations take effect at the link, so they are bound before it; paintGL relies
        // on 0 and 1.
        glBindAttribLocation(m_program, 0, "position");
        glBindAttribLocation(m_program, 1, "coord");
        glLinkProgram(m_program);
        // glUniform1i sets the program in use. The samplers get units 0, 1 and 2, the order in
        // which paintGL binds the planes.
        glUseProgram(m_program);
        glUniform1i(glGetUniformLocation(m_program, "ty"), 0);
        glUniform1i(glGetUniformLocation(m_program, "tu"), 1);
        glUniform1i(glGetUniformLocation(m_program, "tv"), 2);
        // Tile i owns textures 3i, 3i + 1 and 3i + 2, for Y, U and V.
        m_textures.resize(size_t(m_options.tiles) * 3);
        glGenTextures(GLsizei(m_textures.size()), m_textures.data());
        for (size_t i = 0; i < m_textures.size(); ++i) {
            const bool luma = i % 3 == 0;
            const int w = luma ? m_options.picture.width() : m_options.picture.width() / 2;
            const int h = luma ? m_options.picture.height() : m_options.picture.height() / 2;
            glBindTexture(GL_TEXTURE_2D, m_textures[i]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Only reserves the storage; paintGL fills it with glTexSubImage2D, which needs a
            // texture of this size to exist.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, w, h, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr);
        }
    }

    void paintGL() override
    {
        const auto begin = Clock::now();
        // The nearest square grid that holds all tiles: 64 give 8 columns and 8 rows, 5 give 3
        // columns and (5 + 2) / 3 = 2 rows.
        const int columns = int(std::ceil(std::sqrt(double(m_options.tiles))));
        const int rows = (m_options.tiles + columns - 1) / columns;
        const double cw = double(width()) / columns;
        const double ch = double(height()) / rows;
        const int pw = m_options.picture.width();
        const int ph = m_options.picture.height();
        glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(m_program);
        // With no buffer bound, the pointers below are plain addresses into kQuad.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), kQuad);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), kQuad + 2);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        // Rows are packed without padding. The default alignment of 4 would skew planes whose
        // width is no multiple of 4, such as the 175-byte chroma rows of a 350-wide picture.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int i = 0; i < m_options.tiles; ++i) {
            // Neighbouring tiles show different pictures, and each tile moves on to the next one
            // at every paint.
            const std::vector<unsigned char>& p = m_pictures[size_t(m_frame + i) % m_pictures.size()];
            // V lies before U in memory, so the second pointer skips it: for 352x288, Y is at 0, U
            // at 126720 and V at 101376.
            const unsigned char* planes[3] = {p.data(), p.data() + pw * ph + (pw / 2) * (ph / 2),
                                              p.data() + pw * ph};
            for (int plane = 0; plane < 3; ++plane) {
                glActiveTexture(GL_TEXTURE0 + GLenum(plane));
                glBindTexture(GL_TEXTURE_2D, m_textures[size_t(i) * 3 + size_t(plane)]);
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, plane ? pw / 2 : pw, plane ? ph / 2 : ph,
                                GL_LUMINANCE, GL_UNSIGNED_BYTE, planes[plane]);
            }
            const int c = i % columns;
            const int r = i / columns;
            // One pixel is left free on each side of a tile, where the clear colour shows. Cells
            // 200 wide give tiles 198 wide at x = 1, 201 and so on.
            const int x = int(c * cw + 1);
            const int w = int(cw - 2);
            const int h = int(ch - 2);
            // GL counts y from the bottom while rows count from the top. In a surface 1000 high
            // with 8 rows, h is 123, the top row lies at 1000 - 1 - 123 = 876 and the last at 1.
            const int y = height() - int(r * ch + 1) - h;
            // The quad fills clip space, so the viewport alone places and scales the tile.
            glViewport(x, y, w, h);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glActiveTexture(GL_TEXTURE0);
        ++m_frame;
        if (measuring) {
            ++paints;
            // Time spent issuing the GL calls; nothing here waits for the driver to finish, so
            // drawing it puts off is not included.
            paintNs += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - begin).count();
        }
    }

private:
    const Options& m_options;
    std::vector<std::vector<unsigned char>> m_pictures;
    std::vector<GLuint> m_textures;
    GLuint m_program = 0;
    long m_frame = 0;
};

// User and system time of all threads together, so a driver's own rendering threads count and the
// rate can exceed one second per second.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop, and with it the repaint timer and the paints, until the deadline. A paint
// under way is finished first, so it can overrun; main therefore divides by the time it measured
// itself.
void runFor(double seconds)
{
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Leaves *size alone on failure, so the default stays. Sides below 16 are refused.
bool parseSize(const char* text, QSize* size)
{
    int w = 0, h = 0;
    if (std::sscanf(text, "%dx%d", &w, &h) != 2 || w < 16 || h < 16)
        return false;
    *size = QSize(w, h);
    return true;
}

// As parseSize, with a position in front that may be negative.
bool parseRect(const char* text, QRect* rect)
{
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(text, "%d,%d,%dx%d", &x, &y, &w, &h) != 4 || w < 16 || h < 16)
        return false;
    *rect = QRect(x, y, w, h);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Takes Qt's own options out of argv, so the loop below sees only what is left.
    QApplication app(argc, argv);
    Options options;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        // Every option takes a value, so one that comes last without it is an error, and the loop
        // steps over two arguments each round.
        bool ok = i + 1 < argc;
        if (arg == "--tiles")
            options.tiles = std::max(1, std::atoi(value));
        else if (arg == "--seconds")
            options.seconds = std::max(1.0, std::atof(value));
        else if (arg == "--window")
            ok = ok && parseSize(value, &options.window);
        else if (arg == "--surface")
            ok = ok && parseRect(value, &options.surface);
        else if (arg == "--picture")
            ok = ok && parseSize(value, &options.picture);
        else if (arg == "--interval")
            options.intervalMs = std::max(1, std::atoi(value));
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "usage: %s [--tiles N] [--seconds S] [--window WxH] [--surface X,Y,WxH]"
                                 " [--picture WxH] [--interval MS]\n", argv[0]);
            return 2;
        }
        ++i;
    }
    if (options.surface.isEmpty())
        options.surface = QRect(QPoint(0, 0), options.window);

    QWidget window;
    window.resize(options.window);
    auto* surface = new BareSurface(&window, options);
    surface->setGeometry(options.surface);
    window.show();
    QTimer repaint;
    // update() only asks for a paint, and requests still pending are merged. The paint rate can
    // thus fall below the timer's 25 a second at 40 ms, which is what the run shows.
    QObject::connect(&repaint, &QTimer::timeout, surface, QOverload<>::of(&QWidget::update));
    repaint.start(options.intervalMs);
    runFor(2.0); // warm-up
    // Read after the warm-up, so that start-up, shader compilation and the first paints are not
    // charged to the run.
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    surface->measuring = true;
    runFor(options.seconds);
    surface->measuring = false;
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = cpuSeconds() - cpu0;
    std::printf("bare one surface: %d tiles %dx%d in %dx%d, paints %.1f/s (each draws every tile),"
                " paintGL %.2f ms each, CPU %.2f s/s\n",
                options.tiles, options.picture.width(), options.picture.height(),
                options.surface.width(), options.surface.height(), surface->paints / wall,
                surface->paints ? surface->paintNs / 1e6 / double(surface->paints) : 0.0, cpu / wall);
    return 0;
}
