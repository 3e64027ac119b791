// Live-view benchmark: the program's own objects (control, login, tile grid,
// tiles, live streams, decoder, renderers) against the simulated recorder.
// Opens 1, 4, 16, 36 and 64 tiles as the grid's rules open them (main
// stream up to 4 tiles, sub stream above), runs each for a fixed time and
// prints per layout what the recorder delivered, what the decoder decoded,
// what reached the renderers, what was drawn and dropped, CPU time (and
// whose), peak memory, the delay from a picture's arrival at inputFrame to
// the end of the paint that drew it (and to the end of the window update
// that put it on the screen), and allocations per picture on the decode
// path once warm. After each layout the bare one-surface program
// (bench_bare_surface) runs with the same tiles, window and picture size,
// and its figures are printed beside (--no-bare: not). A long run checks
// that memory stays flat. Run by hand under a display, never as a test:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_liveview
//       [--seconds S] [--layouts 1,4,16,36,64] [--watch upload|readback|none]
//       [--long MINUTES [--long-layout N]] [--size WxH] [--no-bare]
//       [--shots DIR] [--pictures plain|textured] [--recording N]
//
// Then a manual recording of the first of N tiles (4 by default, main
// stream, with sound; --recording 0: none): on the normal disk for S
// seconds and four more short ones, each Stop timed; then on a disk slowed
// to half the rate the recording wrote there (the recorder's profile fault
// writeBytesPerSecond, after a logout and a login): recordings of 5 s ended
// by a Stop, a tile close, a split change and a logout, each end's hold of
// the GUI thread and the time until its file was closed (the Stop: its
// box); the same with the disk held from the end on for 2 s (vxsim_hold_disk);
// and one that runs until the tile says "Failure!" (its writer's queue full)
// or 40 s, with what its file holds once the queue is written. The full
// runs print the recorded tile's pictures, the slowest other tile and the
// spread of the window's update intervals, to read beside the layouts'.
//
// --pictures textured gives the cameras textured, moving pictures at the
// bit rates of real cameras (the recorder's profile key "pictures"); each
// layout then also prints, beside the decoders' CPU, what ffmpeg -threads 1
// spends decoding the same streams (the loops they delivered) and what bare
// decoders spend on them once the tiles have stopped: a thread a tile, each
// decoding its own copy of its tile's loop with plain libavcodec at the
// streams' 25 pictures a second (BareDecoders.h).
// --shots DIR saves two screen shots of the window a second apart at the end
// of each layout, the tenth tile selected (DIR/tiles-N.png, tiles-N-later.png),
// and counts the tiles whose picture changed between them.
//
// How it watches without changing the program: the set-up it shares with
// the soak run (LiveViewSetup.h) takes over the library calls the live path
// makes per stream and per picture and puts a thin sink between each stream
// and its tile, which notes the arrival time at inputFrame. Pictures are
// known by the number the decoder writes into the block before their Y
// plane. Drawn and dropped are counted over the pictures handed to the
// renderers inside the window, whenever they are drawn. Which picture a
// paint of the grid's surface drew for which tile is read from the Y plane
// the renderer uploads and the viewport it then draws the tile in (--watch
// upload, the default: glXGetProcAddress hands out a
// counting glTexSubImage2D and glViewport; the block lies before the
// plane), or from each tile's place on the surface after the paint
// (--watch readback: the number is then also written into the top rows of
// a copy of each picture; reading back makes the GL driver finish the
// paint's drawing at once and so slows the paints down). malloc and
// friends are counted here too.

#include "BareDecoders.h"
#include "BareSurfaceRun.h"
#include "FfmpegDecode.h"
#include "LiveViewSetup.h"
#include "support/Mp4ReadBack.h"

#include "app/Coravel.h"
#include "common/QCoravelMessageBox.h"
#include "device/DeviceRecord.h"
#include "liveview/MainView.h"
#include "liveview/MainviewVideoWidget.h"
#include "liveview/TileSurface.h"
#include "liveview/VideoForm.h"

#include "strevo.h"
#include "vexanet.h"
#include "vexanet_sim.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QScreen>

extern "C" {
#include <libavutil/log.h>
}

#include <dlfcn.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

using namespace liveview_bench;

// ---------------------------------------------------------------------------
// Allocation counting. Every allocation of the process passes here; the
// counters are spread over cache lines so that threads do not fight over one.

extern "C" {
void* __libc_malloc(size_t);
void __libc_free(void*);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {

struct alignas(64) Shard {
    std::atomic<long> allocations{0};
    std::atomic<long> frees{0};
    std::atomic<long> bytesIn{0};
    std::atomic<long> bytesOut{0};
};
constexpr int kShards = 64;
Shard g_shards[kShards];
std::atomic<int> g_nextShard{0};

// A plain thread-local (no constructor), usable inside malloc; so are the
// set-up's notes of where a thread is.
thread_local int t_shard = -1;
using liveview_bench::t_decoderThread;
using liveview_bench::t_inDecoderInput;
using liveview_bench::t_inOurInput;
using liveview_bench::t_inOurPath;

std::atomic<bool> g_countPath{false};
std::atomic<long> g_ourAllocations{0};
// GUI thread: inside a paint event of the grid's surface (paintGL within),
// and what was allocated there by the GL driver and by everyone else.
thread_local bool t_inSurfacePaint = false;
thread_local bool t_inDladdr = false;
std::atomic<long> g_paintDriverAllocations{0};
std::atomic<long> g_paintOtherAllocations{0};

bool calledFromGlDriver(const void* caller)
{
    if (t_inDladdr || !caller)
        return false;
    t_inDladdr = true;
    Dl_info info{};
    const bool driver = dladdr(caller, &info) && info.dli_fname && std::strstr(info.dli_fname, "_dri.so");
    t_inDladdr = false;
    return driver;
}
std::atomic<long> g_ourInputAllocations{0};
std::atomic<long> g_decoderInputAllocations{0};
std::atomic<long> g_decoderAllocations{0};

Shard& shard()
{
    if (t_shard < 0)
        t_shard = g_nextShard.fetch_add(1, std::memory_order_relaxed) % kShards;
    return g_shards[t_shard];
}

void noteAllocation(void* p, const void* caller)
{
    if (!p)
        return;
    Shard& s = shard();
    s.allocations.fetch_add(1, std::memory_order_relaxed);
    s.bytesIn.fetch_add(long(malloc_usable_size(p)), std::memory_order_relaxed);
    if (g_countPath.load(std::memory_order_relaxed)) {
        if (t_inOurPath)
            g_ourAllocations.fetch_add(1, std::memory_order_relaxed);
        else if (t_inDecoderInput)
            g_decoderInputAllocations.fetch_add(1, std::memory_order_relaxed);
        else if (t_inOurInput)
            g_ourInputAllocations.fetch_add(1, std::memory_order_relaxed);
        else if (t_decoderThread)
            g_decoderAllocations.fetch_add(1, std::memory_order_relaxed);
        else if (t_inSurfacePaint)
            (calledFromGlDriver(caller) ? g_paintDriverAllocations : g_paintOtherAllocations)
                .fetch_add(1, std::memory_order_relaxed);
    }
}

void noteFree(void* p)
{
    if (!p)
        return;
    Shard& s = shard();
    s.frees.fetch_add(1, std::memory_order_relaxed);
    s.bytesOut.fetch_add(long(malloc_usable_size(p)), std::memory_order_relaxed);
}

struct HeapState {
    long liveAllocations = 0;
    long liveBytes = 0;
};

HeapState heapState()
{
    HeapState h;
    for (const Shard& s : g_shards) {
        h.liveAllocations += s.allocations.load() - s.frees.load();
        h.liveBytes += s.bytesIn.load() - s.bytesOut.load();
    }
    return h;
}

} // namespace

extern "C" {
void* malloc(size_t n)
{
    void* p = __libc_malloc(n);
    noteAllocation(p, __builtin_return_address(0));
    return p;
}
void free(void* p)
{
    noteFree(p);
    __libc_free(p);
}
void* calloc(size_t n, size_t size)
{
    void* p = __libc_calloc(n, size);
    noteAllocation(p, __builtin_return_address(0));
    return p;
}
void* realloc(void* old, size_t n)
{
    noteFree(old);
    void* p = __libc_realloc(old, n);
    if (p)
        noteAllocation(p, __builtin_return_address(0));
    else if (old && n)
        noteAllocation(old, __builtin_return_address(0)); // the old block stays
    return p;
}
int posix_memalign(void** out, size_t alignment, size_t n)
{
    void* p = __libc_memalign(alignment, n);
    if (!p)
        return ENOMEM;
    noteAllocation(p, __builtin_return_address(0));
    *out = p;
    return 0;
}
void* aligned_alloc(size_t alignment, size_t n)
{
    void* p = __libc_memalign(alignment, n);
    noteAllocation(p, __builtin_return_address(0));
    return p;
}
void* memalign(size_t alignment, size_t n)
{
    void* p = __libc_memalign(alignment, n);
    noteAllocation(p, __builtin_return_address(0));
    return p;
}
}

// ---------------------------------------------------------------------------
// The renderer's texture uploads and viewports. Inside a paint of the
// grid's surface, the first luminance upload of a tile is its Y plane,
// whose block carries the picture number; the surface then sets the tile's
// viewport to draw it, which tells whose picture it was.

namespace {

using GlFunction = void (*)();
using TexImage2D = void (*)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*);
using TexSubImage2D = void (*)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*);
using Viewport = void (*)(int, int, int, int);
constexpr unsigned kGlLuminance = 0x1909;

TexImage2D g_texImage2D = nullptr;
TexSubImage2D g_texSubImage2D = nullptr;
Viewport g_viewport = nullptr;
// GUI thread: inside a watched surface paint, the number the last upload
// carried (until a viewport takes it), and who is told of each drawn one.
bool g_inSurfacePaint = false;
int g_uploadNumber = -1;
std::function<void(int x, int y, int w, int h, int number)> g_drawn;

// The renderer uploads the Y plane from its copy of the delivered picture,
// so the decoder's block lies right before it.
void noteUpload(unsigned format, const void* pixels)
{
    if (g_inSurfacePaint && g_uploadNumber < 0 && format == kGlLuminance && pixels)
        g_uploadNumber = int(pictureNumber(static_cast<const unsigned char*>(pixels) - SV_PICTURE_PREFIX));
}

void tappedTexImage2D(unsigned target, int level, int internal, int w, int h, int border,
                      unsigned format, unsigned type, const void* pixels)
{
    noteUpload(format, pixels);
    g_texImage2D(target, level, internal, w, h, border, format, type, pixels);
}

void tappedTexSubImage2D(unsigned target, int level, int x, int y, int w, int h, unsigned format,
                         unsigned type, const void* pixels)
{
    noteUpload(format, pixels);
    g_texSubImage2D(target, level, x, y, w, h, format, type, pixels);
}

void tappedViewport(int x, int y, int w, int h)
{
    if (g_inSurfacePaint && g_uploadNumber >= 0 && g_drawn) {
        g_drawn(x, y, w, h, g_uploadNumber);
        g_uploadNumber = -1;
    }
    g_viewport(x, y, w, h);
}

GlFunction tapGl(const unsigned char* name, GlFunction real)
{
    if (!real || !name)
        return real;
    const char* n = reinterpret_cast<const char*>(name);
    if (std::strcmp(n, "glTexSubImage2D") == 0) {
        g_texSubImage2D = reinterpret_cast<TexSubImage2D>(real);
        return reinterpret_cast<GlFunction>(&tappedTexSubImage2D);
    }
    if (std::strcmp(n, "glTexImage2D") == 0) {
        g_texImage2D = reinterpret_cast<TexImage2D>(real);
        return reinterpret_cast<GlFunction>(&tappedTexImage2D);
    }
    if (std::strcmp(n, "glViewport") == 0) {
        g_viewport = reinterpret_cast<Viewport>(real);
        return reinterpret_cast<GlFunction>(&tappedViewport);
    }
    return real;
}

template <typename F>
F glxSymbol(const char* name)
{
    static void* gl = dlopen("libGL.so.1", RTLD_LAZY);
    return reinterpret_cast<F>(gl ? dlsym(gl, name) : nullptr);
}

} // namespace

extern "C" GlFunction glXGetProcAddress(const unsigned char* name)
{
    static auto real = glxSymbol<GlFunction (*)(const unsigned char*)>("glXGetProcAddress");
    return tapGl(name, real ? real(name) : nullptr);
}

extern "C" GlFunction glXGetProcAddressARB(const unsigned char* name)
{
    static auto real = glxSymbol<GlFunction (*)(const unsigned char*)>("glXGetProcAddressARB");
    return tapGl(name, real ? real(name) : nullptr);
}

// ---------------------------------------------------------------------------
// The grid under watch.

namespace {

enum class WatchMode { Upload, Readback, None };

// Longer than a picture's way from its hand to its paint at 64 tiles.
constexpr double kDrainSeconds = 0.5;

struct Options {
    double seconds = 10;
    std::vector<int> layouts{1, 4, 16, 36, 64};
    WatchMode watch = WatchMode::Upload;
    double longMinutes = 0;
    int longLayout = 64;
    QSize size{1600, 1000};
    bool bare = true;     // the bare one-surface program after each layout
    QString shots;        // a screen shot of each layout into this folder
    bool textured = false; // the cameras' textured pictures, at real bit rates
    int recordingTiles = 4; // the tiles of the recording phases; 0: none
};

// Runs each paint of the grid's surface itself and notes which picture
// each tile drew in it; runs each update of the window (the surface's
// paint, the composition and the swap) and notes when the pictures drawn
// in it reached the screen.
class Watch : public QObject {
public:
    Watch(QWidget* window, TileSurface* surface, std::map<VideoForm*, TapSink*> taps,
          WatchMode mode)
        : m_window(window), m_surface(surface), m_taps(std::move(taps)), m_mode(mode)
    {
        m_paintDelaysMs.reserve(1 << 20);
        m_screenDelaysMs.reserve(1 << 20);
        m_updateStartsNs.reserve(1 << 16);
        m_drawnNow.reserve(kChannels);
        m_drawnInUpdate.reserve(4 * kChannels);
        m_window->installEventFilter(this);
        m_surface->installEventFilter(this);
        g_drawn = [this](int x, int y, int w, int h, int number) { noteDrawn(QRect(x, y, w, h), number); };
    }
    ~Watch() override
    {
        g_drawn = nullptr;
        m_window->removeEventFilter(this);
        m_surface->removeEventFilter(this);
    }
    void start()
    {
        measuring = true;
        paintNs = updateNs = 0;
        updates = paints = 0;
        m_paintDelaysMs.clear();
        m_screenDelaysMs.clear();
        m_updateStartsNs.clear();
        // Where each tile lies on the surface, as GL counts (from below).
        m_byViewport.clear();
        for (auto& t : m_taps) {
            t.second->paints = t.second->drawn = 0;
            const QRect r = m_surface->tileRect(t.first);
            m_byViewport[key(QRect(r.x(), m_surface->height() - r.y() - r.height(), r.width(), r.height()))] = t.second;
        }
    }

    bool measuring = false;
    // Off for the long run: the delays of ten minutes would be memory that
    // grows, and the run is about memory.
    bool keepDelays = true;
    long long paintNs = 0;
    long long updateNs = 0;
    long updates = 0;
    long paints = 0;
    const std::vector<double>& paintDelays() const { return m_paintDelaysMs; }
    const std::vector<double>& screenDelays() const { return m_screenDelaysMs; }
    // The time between the starts of two window updates in a row.
    std::vector<double> updateIntervals() const
    {
        std::vector<double> out;
        for (size_t i = 1; i < m_updateStartsNs.size(); ++i)
            out.push_back((m_updateStartsNs[i] - m_updateStartsNs[i - 1]) / 1e6);
        return out;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == m_window && event->type() == QEvent::UpdateRequest && !m_inUpdate)
            return runUpdate(event);
        if (object == m_surface && event->type() == QEvent::Paint && !m_inPaint)
            return runPaint(event);
        return false;
    }

private:
    static long long key(const QRect& r)
    {
        using W = long long;
        return (W(r.x()) << 48) ^ (W(r.y()) << 32) ^ (W(r.width()) << 16) ^ W(r.height());
    }

    bool runUpdate(QEvent* event)
    {
        m_inUpdate = true;
        const long long begin = nowNs();
        // QObject::event is public: the window's own handling runs as usual.
        static_cast<QObject*>(m_window)->event(event);
        const long long end = nowNs();
        m_inUpdate = false;
        if (measuring) {
            ++updates;
            updateNs += end - begin;
            if (keepDelays)
                m_updateStartsNs.push_back(begin);
            for (long long arrived : m_drawnInUpdate)
                if (keepDelays)
                    m_screenDelaysMs.push_back((end - arrived) / 1e6);
        }
        m_drawnInUpdate.clear();
        return true;
    }

    void noteDrawn(const QRect& viewport, int number)
    {
        auto found = m_byViewport.find(key(viewport));
        if (found != m_byViewport.end() && m_mode == WatchMode::Upload)
            m_drawnNow.push_back({found->second, number});
    }

    bool runPaint(QEvent* event)
    {
        m_inPaint = true;
        g_inSurfacePaint = true;
        g_uploadNumber = -1;
        m_drawnNow.clear();
        const long long begin = nowNs();
        t_inSurfacePaint = true;
        static_cast<QObject*>(m_surface)->event(event);
        t_inSurfacePaint = false;
        g_inSurfacePaint = false;
        m_inPaint = false;
        if (m_mode == WatchMode::Readback)
            readNumbers();
        const long long end = nowNs();
        if (measuring) {
            paintNs += end - begin;
            ++paints;
            for (auto& t : m_taps)
                ++t.second->paints;
        }
        // Only a picture whose hand was counted counts as drawn, also when
        // it is drawn just after the window: drawn and handed are counted
        // over the same pictures.
        const unsigned mask = m_mode == WatchMode::Readback ? (1u << kBits) - 1 : ~0u;
        for (const Drawn& d : m_drawnNow) {
            if (!d.tap->takeHanded(unsigned(d.number), mask))
                continue;
            ++d.tap->drawn;
            const long long arrived = d.tap->arrivalNs[d.number % kArrivals].load();
            if (arrived > 0 && keepDelays && measuring) {
                m_paintDelaysMs.push_back((end - arrived) / 1e6);
                if (m_inUpdate)
                    m_drawnInUpdate.push_back(arrived);
            }
        }
        return true;
    }

    // The number in the top rows of each tile's picture, after the paint.
    void readNumbers()
    {
        if (!m_surface->context())
            return;
        m_surface->makeCurrent();
        QOpenGLFunctions* gl = m_surface->context()->functions();
        for (auto& t : m_taps) {
            const QRect r = m_surface->tileRect(t.first);
            if (r.width() < 2 * kBits || r.height() < 32)
                continue;
            m_row.resize(size_t(r.width()) * 4);
            // A row in the middle of the numbered strip (GL counts from below).
            gl->glReadPixels(r.x(), m_surface->height() - 1 - (r.y() + r.height() / 32), r.width(), 1,
                             GL_RGBA, GL_UNSIGNED_BYTE, m_row.data());
            int number = 0;
            for (int b = 0; b < kBits; ++b) {
                const unsigned char* p = &m_row[size_t((2 * b + 1) * r.width() / (2 * kBits)) * 4];
                if (p[0] + p[1] + p[2] > 3 * 110)
                    number |= 1 << b;
            }
            TapSink* tap = t.second;
            // The same picture as before: nothing new was drawn.
            if (number > 0 && number != tap->shown) {
                tap->shown = number;
                m_drawnNow.push_back({tap, number});
            }
        }
    }

    struct Drawn {
        TapSink* tap;
        int number;
    };

    QWidget* m_window;
    TileSurface* m_surface;
    std::map<VideoForm*, TapSink*> m_taps;
    std::map<long long, TapSink*> m_byViewport;
    WatchMode m_mode;
    bool m_inPaint = false;
    bool m_inUpdate = false;
    std::vector<Drawn> m_drawnNow;
    std::vector<long long> m_drawnInUpdate;
    std::vector<unsigned char> m_row;
    std::vector<double> m_paintDelaysMs;
    std::vector<double> m_screenDelaysMs;
    std::vector<long long> m_updateStartsNs;
};

// CPU seconds of the process's threads, grouped by whose they are.
struct ThreadTimes {
    double gui = 0, llvmpipe = 0, decoder = 0, recorder = 0, other = 0;
    double total() const { return gui + llvmpipe + decoder + recorder + other; }
};

ThreadTimes threadTimes()
{
    ThreadTimes t;
    const double tick = double(sysconf(_SC_CLK_TCK));
    const pid_t pid = getpid();
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const int open = line.indexOf('(');
        const int close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QByteArray name = line.mid(open + 1, close - open - 1);
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() < 13)
            continue;
        // After the name: state is field 3, utime 14 and stime 15.
        const double seconds = (fields[11].toLongLong() + fields[12].toLongLong()) / tick;
        if (task.toInt() == pid)
            t.gui += seconds;
        else if (name.startsWith("llvmpipe"))
            t.llvmpipe += seconds;
        else if (name == "decoder")
            t.decoder += seconds;
        else if (name == "vexanet")
            t.recorder += seconds;
        else
            t.other += seconds;
    }
    return t;
}

ThreadTimes operator-(const ThreadTimes& a, const ThreadTimes& b)
{
    return {a.gui - b.gui, a.llvmpipe - b.llvmpipe, a.decoder - b.decoder,
            a.recorder - b.recorder, a.other - b.other};
}

void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    const size_t k = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    std::nth_element(values.begin(), values.begin() + long(k), values.end());
    return values[k];
}

// The spread of the intervals between window updates.
QByteArray describeIntervals(const std::vector<double>& intervals)
{
    const double longest = intervals.empty() ? 0 : *std::max_element(intervals.begin(), intervals.end());
    return QByteArray("interval median ") + QByteArray::number(percentile(intervals, 0.5), 'f', 1) + " ms, p99 "
           + QByteArray::number(percentile(intervals, 0.99), 'f', 1) + " ms, max "
           + QByteArray::number(longest, 'f', 1) + " ms";
}

// The bare one-surface program with the grid's tile count, window, surface
// and picture size.
BareFigures runBare(int tiles, QWidget* window, MainviewVideoWidget* grid, const QSize& picture,
                    double seconds)
{
    BareSurfaceRun bare;
    bare.tiles = tiles;
    bare.window = window->size();
    bare.surface = QRect(grid->mapTo(window, QPoint()), grid->size());
    bare.picture = picture;
    return bare.run(seconds);
}

// ffmpeg -threads 1 on the loops the layout's streams delivered, as many
// pictures as the decoders decoded: its CPU seconds per picture.
double ffmpegSecondsPerPicture(long pictures)
{
    const std::vector<CapturedStream> loops = capturedLoops();
    if (loops.empty() || pictures <= 0)
        return 0;
    std::vector<uint8_t> once;
    double perRound = 0;
    for (const CapturedStream& loop : loops) {
        const std::vector<uint8_t> es = StreamFixture::elementaryStream(loop.elementary, 1);
        once.insert(once.end(), es.begin(), es.end());
        perRound += double(loop.elementary.frames.size());
    }
    const long rounds = std::max(1L, long(double(pictures) / perRound + 0.5));
    std::vector<uint8_t> all;
    for (long r = 0; r < rounds; ++r)
        all.insert(all.end(), once.begin(), once.end());
    EncodedStream head = loops.front().elementary;
    head.frames.resize(std::min<size_t>(head.frames.size(), 50));
    const FfmpegRun f = FfmpegDecode::marginal(all, perRound * double(rounds),
                                               StreamFixture::elementaryStream(head, 1),
                                               double(head.frames.size()),
                                               QDir::tempPath().toStdString());
    return f.pictures > 0 ? f.cpuSeconds / f.pictures : 0;
}

// The decoders' CPU a picture beside ffmpeg -threads 1 on the same streams
// and beside the bare decoders: a thread a tile, each on its own copy of
// its tile's loop, paced as the recorder paces the streams.
void printDecoding(int tiles, double seconds, double ours, double oursPerSecond, double ffmpeg,
                   double renderer)
{
    std::vector<EncodedStream> loops;
    for (const CapturedStream& loop : capturedLoops())
        loops.push_back(loop.elementary);
    const BareRun bare = BareDecoders::run(loops, tiles, VXSIM_FPS, seconds);
    const double perPicture = bare.secondsPerPicture();
    std::printf("   decoding: decoders %.2f s/s, %.3f ms a picture; ffmpeg -threads 1 on the same"
                " streams %.3f ms a picture (start-up taken out); bare decoders, %d threads at %d"
                " pictures/s, %.3f ms a picture (%.2f s/s); decoders/ffmpeg %.2f, decoders/bare %.2f;"
                " renderer (GUI and llvmpipe) %.2f s/s\n",
                oursPerSecond, ours * 1e3, ffmpeg * 1e3, tiles, VXSIM_FPS, perPicture * 1e3,
                bare.wallSeconds > 0 ? bare.cpuSeconds / bare.wallSeconds : 0.0,
                ffmpeg > 0 ? ours / ffmpeg : 0.0, perPicture > 0 ? ours / perPicture : 0.0, renderer);
}

class Session {
public:
    Session(MainviewVideoWidget* grid, int tiles, const Options& options)
        : m_tiles(grid, tiles), m_options(options)
    {
    }

    bool open()
    {
        const HeapState before = heapState();
        m_tiles.layout();
        const HeapState shown = heapState();
        // The streams' loops, for ffmpeg to decode the same pictures.
        captureLoops(m_options.textured);
        const bool playing = m_tiles.play(60);
        if (!playing)
            return false;
        m_tiles.tap();
        std::map<VideoForm*, TapSink*> taps;
        for (const auto& tap : m_tiles.taps())
            taps[tap->tile()] = tap.get();
        m_watch = std::make_unique<Watch>(m_tiles.grid()->window(), m_tiles.grid()->tileSurface(),
                                          taps, m_options.watch);
        runFor(m_options.textured ? 5.0 : 2.0); // warm-up: pools and textures reach their size, the loops are kept
        captureLoops(false);
        const HeapState warm = heapState();
        m_heapNote = QString::asprintf("heap %+.1f MB when the tiles were shown, %+.1f MB once "
                                       "their streams ran", (shown.liveBytes - before.liveBytes) / 1048576.0,
                                       (warm.liveBytes - shown.liveBytes) / 1048576.0);
        return true;
    }

    void close()
    {
        release();
        m_tiles.stop();
    }
    // The tiles go on as the program's own, to be ended by it.
    void release()
    {
        m_tiles.untap();
        m_watch.reset();
    }

    VideoForm* tile(int i) const { return m_tiles.tile(i); }

    void startMeasuring() { m_watch->start(); }
    void stopMeasuring() { m_watch->measuring = false; }

    Watch* watch() const { return m_watch.get(); }
    QString heapNote() const { return m_heapNote; }
    const std::vector<std::unique_ptr<TapSink>>& taps() const { return m_tiles.taps(); }
    int stream() const { return m_tiles.stream(); }

private:
    LiveTiles m_tiles;
    const Options& m_options;
    std::unique_ptr<Watch> m_watch;
    QString m_heapNote;
};

// Two screen shots of the window a second apart, a tile selected (the
// tenth, or the last of fewer): DIR/tiles-N.png and tiles-N-later.png, and
// how many tiles changed between them.
void takeShots(Session& session, MainviewVideoWidget* grid, int tiles, const QString& folder)
{
    QWidget* window = grid->window();
    grid->selectTile(std::min(9, tiles - 1));
    runFor(0.3);
    const QImage first = window->screen()->grabWindow(window->winId()).toImage();
    runFor(1.0);
    const QImage later = window->screen()->grabWindow(window->winId()).toImage();
    const QString file = QDir(folder).filePath(QStringLiteral("tiles-%1.png").arg(tiles));
    first.save(file);
    later.save(QDir(folder).filePath(QStringLiteral("tiles-%1-later.png").arg(tiles)));
    int changed = 0;
    for (int i = 0; i < tiles; ++i) {
        const VideoForm* tile = session.tile(i);
        const QRect r(tile->mapTo(window, QPoint()), tile->size());
        int differing = 0;
        for (int y = r.top() + 2; y < r.bottom() - 2; y += 3)
            for (int x = r.left() + 2; x < r.right() - 2; x += 3)
                differing += first.pixel(x, y) != later.pixel(x, y) ? 1 : 0;
        changed += differing > 20 ? 1 : 0;
    }
    std::printf("   screen shot %s (tile %d selected); a second later %d of %d tiles show another"
                " picture\n",
                qPrintable(file), std::min(9, tiles - 1), changed, tiles);
}

void runLayout(MainviewVideoWidget* grid, int tiles, const Options& options)
{
    Session session(grid, tiles, options);
    if (!session.open()) {
        std::printf("%2d tiles: streams did not start\n", tiles);
        session.close();
        return;
    }
    resetPeak();
    g_counters.reset();
    g_ourAllocations = 0;
    g_ourInputAllocations = 0;
    g_decoderInputAllocations = 0;
    g_decoderAllocations = 0;
    g_paintDriverAllocations = 0;
    g_paintOtherAllocations = 0;
    const ThreadTimes cpu0 = threadTimes();
    rusage u0{};
    getrusage(RUSAGE_SELF, &u0);
    session.startMeasuring();
    g_counting = true;
    g_countPath = true;
    const auto t0 = Clock::now();
    runFor(options.seconds);
    g_counting = false;
    g_countPath = false;
    session.stopMeasuring();
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    rusage u1{};
    getrusage(RUSAGE_SELF, &u1);
    const ThreadTimes cpu = threadTimes() - cpu0;
    const double processCpu = (u1.ru_utime.tv_sec - u0.ru_utime.tv_sec)
        + (u1.ru_stime.tv_sec - u0.ru_stime.tv_sec)
        + ((u1.ru_utime.tv_usec - u0.ru_utime.tv_usec) + (u1.ru_stime.tv_usec - u0.ru_stime.tv_usec)) / 1e6;
    // The pictures handed at the window's end still get their paint.
    runFor(kDrainSeconds);

    long drawn = 0;
    long slowest = -1;
    for (const auto& tap : session.taps()) {
        drawn += tap->drawn;
        slowest = slowest < 0 ? tap->drawn : std::min(slowest, tap->drawn);
    }
    const long decoded = g_counters.decoded.load();
    const long handed = g_counters.handed.load();
    const Watch* watch = session.watch();
    const bool identified = options.watch != WatchMode::None;
    const QSize picture = session.stream() == 0 ? QSize(1280, 720) : QSize(352, 288);
    const VideoForm* first = session.tile(0);
    std::printf("== %d tiles, %s stream %dx%d, tile %dx%d, %.1f s\n", tiles,
                session.stream() == 0 ? "main" : "sub", picture.width(), picture.height(),
                first->width(), first->height(), wall);
    std::printf("   recorder delivered %ld (%.0f kbit/s a stream)  decoder took %ld (refused %ld)"
                "  decoded %ld  handed to renderers %ld\n",
                g_counters.delivered.load(), g_counters.videoBytes.load() * 8 / 1000.0 / wall / tiles,
                g_counters.accepted.load(), g_counters.refused.load(), decoded, handed);
    if (identified)
        std::printf("   drawn %ld  dropped %ld (%.1f %%)  per tile: drawn %.1f/s (slowest tile %.1f/s)\n",
                    drawn, handed - drawn,
                    handed ? 100.0 * double(handed - drawn) / double(handed) : 0.0,
                    drawn / wall / tiles, slowest / wall);
    std::printf("   surface paints %.1f/s, GUI time in them %.2f ms each, %.0f %% of the GUI thread"
                " (each shown tile looked at in each, drawn only when it has a new picture)\n",
                watch->paints / wall,
                watch->paints ? watch->paintNs / 1e6 / double(watch->paints) : 0.0,
                watch->paintNs / 1e7 / wall);
    std::printf("   window updates %.1f/s, %.1f ms each (surface paint, composition and swap); %s\n",
                watch->updates / wall, watch->updates ? watch->updateNs / 1e6 / watch->updates : 0.0,
                describeIntervals(watch->updateIntervals()).constData());
    if (identified) {
        std::printf("   delay inputFrame -> end of paint: median %.1f ms  p99 %.1f ms;"
                    " -> end of window update: median %.1f ms  p99 %.1f ms\n",
                    percentile(watch->paintDelays(), 0.5), percentile(watch->paintDelays(), 0.99),
                    percentile(watch->screenDelays(), 0.5), percentile(watch->screenDelays(), 0.99));
    }
    std::printf("   CPU %.2f s/s: GUI %.2f  llvmpipe %.2f  decoders %.2f (our callback %.3f)"
                "  recorder %.2f  other %.2f\n",
                processCpu / wall, cpu.gui / wall, cpu.llvmpipe / wall, cpu.decoder / wall,
                g_counters.pathNs.load() / 1e9 / wall, cpu.recorder / wall, cpu.other / wall);
    // While the tiles still play, as before; the bare decoders once they stopped.
    const double ffmpeg = options.textured ? ffmpegSecondsPerPicture(decoded) : 0;
    const HeapState heap = heapState();
    std::printf("   memory: peak %.1f MB  now %.1f MB (heap %.1f MB in %ld blocks)\n",
                statusKb("VmHWM:") / 1024.0, statusKb("VmRSS:") / 1024.0,
                heap.liveBytes / 1048576.0, heap.liveAllocations);
    auto perPicture = [&](const std::atomic<long>& n) {
        return decoded ? double(n.load()) / double(decoded) : 0.0;
    };
    std::printf("   allocations per picture: ours on the decode path %.3f, ours on the stream-data"
                " path %.3f; the decoder library's input %.2f and decoding %.2f\n",
                perPicture(g_ourAllocations), perPicture(g_ourInputAllocations),
                perPicture(g_decoderInputAllocations), perPicture(g_decoderAllocations));
    std::printf("   allocations per surface paint (the paint event, our paintGL in it): %.2f by the GL"
                " driver, %.2f by anyone else\n",
                watch->paints ? double(g_paintDriverAllocations.load()) / double(watch->paints) : 0.0,
                watch->paints ? double(g_paintOtherAllocations.load()) / double(watch->paints) : 0.0);
    std::printf("   (%s)\n", qPrintable(session.heapNote()));
    std::fflush(stdout);
    QWidget* window = grid->window();
    const double surfacePaints = watch->paints / wall;
    if (!options.shots.isEmpty())
        takeShots(session, grid, tiles, options.shots);
    session.close();
    if (options.textured)
        printDecoding(tiles, options.seconds, decoded ? cpu.decoder / double(decoded) : 0, cpu.decoder / wall,
                      ffmpeg, (cpu.gui + cpu.llvmpipe) / wall);
    if (!options.bare)
        return;
    const BareFigures bare = runBare(tiles, window, grid, picture, options.seconds);
    if (!bare.ok) {
        std::printf("   bare one surface: did not run\n");
        return;
    }
    std::printf("   bare one surface, same run: paints %.1f/s, paintGL %.2f ms each, CPU %.2f s/s;"
                " program/bare: pictures drawn per tile %.2f, surface paints %.2f, CPU %.2f\n",
                bare.paints, bare.paintMs, bare.cpu, bare.paints > 0 ? drawn / wall / tiles / bare.paints : 0.0,
                bare.paints > 0 ? surfacePaints / bare.paints : 0.0,
                bare.cpu > 0 ? processCpu / wall / bare.cpu : 0.0);
    std::fflush(stdout);
}

void runLong(MainviewVideoWidget* grid, const Options& options)
{
    Session session(grid, options.longLayout, options);
    if (!session.open()) {
        std::printf("long run: streams did not start\n");
        session.close();
        return;
    }
    const double total = options.longMinutes * 60.0;
    const double warmUp = std::min(60.0, total / 5);
    std::printf("== long run: %d tiles for %.1f min (warm-up %.0f s), a sample every 10 s\n",
                options.longLayout, options.longMinutes, warmUp);
    session.watch()->keepDelays = false;
    session.startMeasuring();
    g_counting = true;
    runFor(warmUp);
    struct Sample {
        double t;
        long rssKb;
        long anonKb;
        long fileKb;
        long shmemKb;
        HeapState heap;
        size_t mallocSystem; // what malloc holds from the system
        size_t mallocFree;   // of that, free inside malloc
    };
    std::vector<Sample> samples;
    const auto start = Clock::now();
    for (;;) {
        const double t = std::chrono::duration<double>(Clock::now() - start).count();
        const struct mallinfo2 mi = mallinfo2();
        samples.push_back({t, statusKb("VmRSS:"), statusKb("RssAnon:"), statusKb("RssFile:"),
                           statusKb("RssShmem:"), heapState(), mi.arena + mi.hblkhd,
                           mi.fordblks});
        if (t + warmUp >= total)
            break;
        runFor(std::min(10.0, total - warmUp - t));
        if (samples.size() % 6 == 0)
            std::printf("   %5.0f s  rss %.1f MB  heap %.1f MB in %ld blocks\n", t + warmUp,
                        samples.back().rssKb / 1024.0, samples.back().heap.liveBytes / 1048576.0,
                        samples.back().heap.liveAllocations);
        std::fflush(stdout);
    }
    g_counting = false;
    session.stopMeasuring();
    // Least-squares slope per minute and the range after warm-up.
    auto slope = [&](auto value) {
        double st = 0, sv = 0, stt = 0, stv = 0;
        const double n = double(samples.size());
        for (const Sample& s : samples) {
            const double v = value(s);
            st += s.t;
            sv += v;
            stt += s.t * s.t;
            stv += s.t * v;
        }
        const double d = n * stt - st * st;
        return d != 0 ? (n * stv - st * sv) / d * 60.0 : 0.0;
    };
    long rssMin = samples.front().rssKb, rssMax = rssMin;
    long heapMin = samples.front().heap.liveBytes, heapMax = heapMin;
    for (const Sample& s : samples) {
        rssMin = std::min(rssMin, s.rssKb);
        rssMax = std::max(rssMax, s.rssKb);
        heapMin = std::min(heapMin, s.heap.liveBytes);
        heapMax = std::max(heapMax, s.heap.liveBytes);
    }
    const Sample& a = samples.front();
    const Sample& b = samples.back();
    std::printf("   after warm-up: rss %.1f -> %.1f MB (range %.1f MB, slope %+.3f MB/min);"
                " heap %.1f -> %.1f MB (range %.2f MB, slope %+.4f MB/min), blocks %ld -> %ld\n",
                a.rssKb / 1024.0, b.rssKb / 1024.0, (rssMax - rssMin) / 1024.0,
                slope([](const Sample& s) { return s.rssKb / 1024.0; }), a.heap.liveBytes / 1048576.0,
                b.heap.liveBytes / 1048576.0, (heapMax - heapMin) / 1048576.0,
                slope([](const Sample& s) { return s.heap.liveBytes / 1048576.0; }),
                a.heap.liveAllocations, b.heap.liveAllocations);
    std::printf("   of the rss: anonymous %.1f -> %.1f MB, files %.1f -> %.1f MB, shared %.1f -> %.1f MB\n",
                a.anonKb / 1024.0, b.anonKb / 1024.0, a.fileKb / 1024.0, b.fileKb / 1024.0,
                a.shmemKb / 1024.0, b.shmemKb / 1024.0);
    std::printf("   malloc holds %.1f -> %.1f MB from the system, of which free %.1f -> %.1f MB\n",
                a.mallocSystem / 1048576.0, b.mallocSystem / 1048576.0, a.mallocFree / 1048576.0,
                b.mallocFree / 1048576.0);
    std::printf("   pictures decoded %ld, handed %ld\n", g_counters.decoded.load(),
                g_counters.handed.load());
    session.close();
}

// ---------------------------------------------------------------------------
// A manual recording of the first tile, on the normal disk and on a slowed
// one.

constexpr double kSlowDiskLimitSeconds = 40;
// A recording on the slowed disk that is ended: its queue holds half of it.
constexpr double kEndRecordSeconds = 5;

bool showsFailure(VideoForm* tile)
{
    return shownMessage(tile->messageBox()) == QStringLiteral("Failure!");
}

bool recording(VideoForm* tile)
{
    DeviceRecord* dev = tile->getDevice();
    return dev && dev->streamSlots[tile->getStream()].recording;
}

// A press of the tile's record button; the milliseconds it held the GUI
// thread. Its message ("Save Path", "Failure!") goes out of the way.
double pressRecord(VideoForm* tile, int* result = nullptr)
{
    const long long begin = nowNs();
    const int rc = tile->toggleRecord();
    const double ms = (nowNs() - begin) / 1e6;
    if (result)
        *result = rc;
    tile->messageBox()->hide();
    return ms;
}

// The newest recording below the folder; empty for none.
QString newestRecording(const QString& folder)
{
    QDirIterator it(folder, {QStringLiteral("*.mp4")}, QDir::Files, QDirIterator::Subdirectories);
    QFileInfo newest;
    while (it.hasNext()) {
        it.next();
        if (!newest.exists() || it.fileInfo().fileName() > newest.fileName())
            newest = it.fileInfo();
    }
    return newest.exists() ? newest.filePath() : QString();
}

// Its size; -1 for none.
qint64 newestRecordingSize(const QString& folder)
{
    const QString file = newestRecording(folder);
    return file.isEmpty() ? -1 : QFileInfo(file).size();
}

// What the recorded tile (the first), the others and the window did while
// run ran the event loop.
struct RecordedFigures {
    double seconds = 0;
    long handed = 0;
    long drawn = 0;
    double slowestOther = -1; // drawn per second; -1: no other tile
    QByteArray intervals;
};

RecordedFigures measureRecorded(Session& session, const std::function<void()>& run)
{
    const auto& taps = session.taps();
    const long before = taps.front()->pictures.load();
    session.startMeasuring();
    g_counting = true;
    const auto t0 = Clock::now();
    run();
    g_counting = false;
    session.stopMeasuring();
    RecordedFigures f;
    f.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    f.handed = taps.front()->pictures.load() - before;
    runFor(kDrainSeconds);
    f.drawn = taps.front()->drawn;
    for (size_t i = 1; i < taps.size(); ++i) {
        const double rate = taps[i]->drawn / f.seconds;
        f.slowestOther = f.slowestOther < 0 ? rate : std::min(f.slowestOther, rate);
    }
    f.intervals = describeIntervals(session.watch()->updateIntervals());
    return f;
}

void printRecorded(const char* what, const RecordedFigures& f)
{
    std::printf("   %s, %.1f s: recorded tile handed %.1f pictures/s, drawn %.1f/s, dropped %ld;"
                " slowest other tile drawn %.1f/s\n     window updates: %s\n",
                what, f.seconds, f.handed / f.seconds, f.drawn / f.seconds, f.handed - f.drawn,
                f.slowestOther, f.intervals.constData());
}

bool logOut(Coravel* control)
{
    control->onTabClicked(Coravel::kTabLogout);
    return waitFor([control] { return control->loginScreen() != nullptr; }, 10);
}

// A login with these faults of the recorder's profile.
MainviewVideoWidget* logInWith(Coravel* control, SimSetup& setup, const QByteArray& faults)
{
    if (!logOut(control) || !setup.setFaults(faults) || !logIn(control, 30))
        return nullptr;
    return control->mainView()->videoWidget();
}

// On the normal disk: the bytes a second the recording wrote; 0 when it
// could not record.
double recordOnNormalDisk(MainviewVideoWidget* grid, SimSetup& setup, const Options& options)
{
    Session session(grid, options.recordingTiles, options);
    if (!session.open()) {
        std::printf("   normal disk: streams did not start\n");
        session.close();
        return 0;
    }
    VideoForm* tile = session.tile(0);
    int started = -1;
    const RecordedFigures f = measureRecorded(session, [&] {
        pressRecord(tile, &started);
        runFor(options.seconds);
    });
    std::vector<double> stops;
    int stopped = -1;
    stops.push_back(pressRecord(tile, &stopped));
    waitFor([] { return VX_GetWritingFileCount() == 0; }, 30); // its file closed after the Stop
    const double rate = std::max<qint64>(0, newestRecordingSize(setup.recordingFolder())) / f.seconds;
    for (int i = 0; i < 4 && started == 0; ++i) {
        pressRecord(tile);
        runFor(1.5);
        stops.push_back(pressRecord(tile));
    }
    printRecorded("normal disk", f);
    std::printf("     start %d, stop %d; the file took %.1f kB/s; Stop held the GUI thread %s ms\n",
                started, stopped, rate / 1000,
                [&] {
                    QByteArray list;
                    for (double ms : stops)
                        list += (list.isEmpty() ? "" : ", ") + QByteArray::number(ms, 'f', 1);
                    return list;
                }()
                    .constData());
    std::fflush(stdout);
    session.close();
    return started == 0 ? rate : 0;
}

// How a recording of the first tile ends.
enum class RecordingEnd { Stop, TileClose, SplitChange, Logout };

const char* nameOf(RecordingEnd end)
{
    switch (end) {
    case RecordingEnd::Stop: return "Stop";
    case RecordingEnd::TileClose: return "tile close";
    case RecordingEnd::SplitChange: return "split change";
    case RecordingEnd::Logout: return "logout";
    }
    return "";
}

QString boxOf(VideoForm* tile)
{
    return shownMessage(tile ? tile->messageBox() : nullptr);
}

struct EndFigures {
    double heldMs = -1;  // the end's call on the GUI thread
    double closedS = -1; // from the end until its file was closed (a Stop: its box)
    QString box;         // what the tile said by then
};

// A recording of recordSeconds ended one way, on the disk as the profile
// slows it; held: the disk takes nothing for a while from the end on.
EndFigures timeEnd(Coravel* control, MainviewVideoWidget* grid, RecordingEnd end, double recordSeconds, bool held,
                   const Options& options)
{
    EndFigures f;
    Session session(grid, options.recordingTiles, options);
    if (!session.open()) {
        session.close();
        return f;
    }
    QPointer<VideoForm> tile = session.tile(0);
    int started = -1;
    pressRecord(tile, &started);
    if (started != 0) {
        session.close();
        return f;
    }
    runFor(recordSeconds);
    session.release(); // a tile that the end stops or takes away is untapped first
    if (held)
        vxsim_hold_disk(1);
    const long long begin = nowNs();
    switch (end) {
    case RecordingEnd::Stop:
        tile->toggleRecord();
        break;
    case RecordingEnd::TileClose:
        tile->onStop();
        break;
    case RecordingEnd::SplitChange:
        grid->setSplitCount(options.recordingTiles == 9 ? 16 : 9);
        break;
    case RecordingEnd::Logout:
        control->onTabClicked(Coravel::kTabLogout);
        break;
    }
    f.heldMs = (nowNs() - begin) / 1e6;
    if (held) {
        runFor(2.0);
        vxsim_hold_disk(0);
    }
    const bool closed = waitFor(
        [&] { return end == RecordingEnd::Stop ? !boxOf(tile).isEmpty() : VX_GetWritingFileCount() == 0; }, 300);
    if (closed)
        f.closedS = (nowNs() - begin) / 1e9;
    f.box = boxOf(tile);
    if (tile)
        tile->messageBox()->hide();
    if (end == RecordingEnd::SplitChange)
        grid->setSplitCount(options.recordingTiles);
    if (end != RecordingEnd::Logout)
        session.close();
    return f;
}

void printEnd(RecordingEnd end, const EndFigures& f)
{
    std::printf("     %-12s held the GUI thread %7.1f ms; file closed %s after%s%s\n", nameOf(end), f.heldMs,
                f.closedS < 0 ? "never" : QByteArray::number(f.closedS, 'f', 1).append(" s").constData(),
                f.box.isEmpty() ? "" : ", the box: ", f.box.toUtf8().constData());
    std::fflush(stdout);
}

// What the first tile's recording wrote until its queue was full, and
// after: the queue is still written.
void fillTheQueue(MainviewVideoWidget* grid, SimSetup& setup, const Options& options)
{
    Session session(grid, options.recordingTiles, options);
    if (!session.open()) {
        std::printf("   slowed disk: streams did not start\n");
        session.close();
        return;
    }
    VideoForm* tile = session.tile(0);
    int started = -1;
    double failedAfter = -1;
    const RecordedFigures f = measureRecorded(session, [&] {
        pressRecord(tile, &started);
        const long long begin = nowNs();
        if (started == 0 && waitFor([tile] { return showsFailure(tile); }, kSlowDiskLimitSeconds))
            failedAfter = (nowNs() - begin) / 1e9;
    });
    const bool stillOn = recording(tile);
    tile->messageBox()->hide();
    printRecorded("slowed disk", f);
    if (failedAfter < 0) {
        std::printf("     start %d; no \"Failure!\" in %.0f s\n", started, kSlowDiskLimitSeconds);
        pressRecord(tile);
    } else {
        std::printf("     start %d; \"Failure!\" after %.1f s, the recording %s\n", started, failedAfter,
                    stillOn ? "still ON" : "ended (its mark off)");
    }
    session.close();
    const long long begin = nowNs();
    waitFor([] { return VX_GetWritingFileCount() == 0; }, 300);
    const QString file = newestRecording(setup.recordingFolder());
    const FileFacts held = readBack(file);
    std::printf("     what was queued written %.1f s after; the file holds %.1f s, %d pictures%s\n",
                (nowNs() - begin) / 1e9, held.seconds, held.pictures, file.isEmpty() ? " (none)" : "");
    std::fflush(stdout);
}

void recordOnSlowDisk(Coravel* control, MainviewVideoWidget* grid, SimSetup& setup, int bytesPerSecond,
                      const Options& options)
{
    std::printf("   slowed disk (%d B/s), each recording %.0f s:\n", bytesPerSecond, kEndRecordSeconds);
    for (bool held : {false, true}) {
        if (held)
            std::printf("   the same with the disk held (it takes nothing) for 2 s from the end on:\n");
        for (RecordingEnd end : {RecordingEnd::Stop, RecordingEnd::TileClose, RecordingEnd::SplitChange,
                                 RecordingEnd::Logout}) {
            printEnd(end, timeEnd(control, grid, end, kEndRecordSeconds, held, options));
            if (end == RecordingEnd::Logout) {
                grid = logInWith(control, setup, "\"writeBytesPerSecond\": " + QByteArray::number(bytesPerSecond));
                if (!grid)
                    return;
            }
        }
    }
    fillTheQueue(grid, setup, options);
}

void runRecordings(Coravel* control, SimSetup& setup, const Options& options)
{
    av_log_set_level(AV_LOG_FATAL); // the recordings' AAC encoders talk at their close
    std::printf("== recording tile 1 of %d (channel 1, %s stream, with sound)\n", options.recordingTiles,
                options.recordingTiles < 5 ? "main" : "sub");
    const double rate = recordOnNormalDisk(control->mainView()->videoWidget(), setup, options);
    if (rate <= 0)
        return;
    const int slowed = std::max(100, int(rate / 2));
    MainviewVideoWidget* grid = logInWith(control, setup, "\"writeBytesPerSecond\": " + QByteArray::number(slowed));
    if (!grid) {
        std::printf("   no login with the slowed disk\n");
        return;
    }
    recordOnSlowDisk(control, grid, setup, slowed, options);
    logInWith(control, setup, QByteArray());
}

int usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--seconds S] [--layouts 1,4,16,36,64] [--watch upload|readback|none]"
                 " [--long MINUTES [--long-layout N]] [--size WxH] [--pictures plain|textured]"
                 " [--no-bare] [--shots DIR] [--recording N]\n",
                 program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    bool layoutsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--seconds" && i + 1 < argc) {
            options.seconds = std::max(1.0, std::atof(value));
            ++i;
        } else if (arg == "--layouts" && i + 1 < argc) {
            options.layouts.clear();
            for (const QByteArray& n : QByteArray(value).split(','))
                if (MainviewVideoWidget::isSplitCount(n.toInt()))
                    options.layouts.push_back(n.toInt());
            layoutsGiven = true;
            ++i;
        } else if (arg == "--watch" && i + 1 < argc) {
            const QByteArray mode(value);
            if (mode == "upload")
                options.watch = WatchMode::Upload;
            else if (mode == "readback")
                options.watch = WatchMode::Readback;
            else if (mode == "none")
                options.watch = WatchMode::None;
            else
                return usage(argv[0]);
            ++i;
        } else if (arg == "--long" && i + 1 < argc) {
            options.longMinutes = std::max(0.5, std::atof(value));
            ++i;
        } else if (arg == "--long-layout" && i + 1 < argc
                   && MainviewVideoWidget::isSplitCount(std::atoi(value))) {
            options.longLayout = std::atoi(value);
            ++i;
        } else if (arg == "--size" && i + 1 < argc && parseSize(value, &options.size)) {
            ++i;
        } else if (arg == "--pictures" && i + 1 < argc
                   && (QByteArray(value) == "plain" || QByteArray(value) == "textured")) {
            options.textured = QByteArray(value) == "textured";
            ++i;
        } else if (arg == "--recording" && i + 1 < argc
                   && (std::atoi(value) == 0 || MainviewVideoWidget::isSplitCount(std::atoi(value)))) {
            options.recordingTiles = std::atoi(value);
            ++i;
        } else if (arg == "--no-bare") {
            options.bare = false;
        } else if (arg == "--shots" && i + 1 < argc && QDir().mkpath(QString::fromLocal8Bit(value))) {
            options.shots = QString::fromLocal8Bit(value);
            ++i;
        } else {
            return usage(argv[0]);
        }
    }
    if (options.longMinutes > 0 && !layoutsGiven)
        options.layouts.clear();
    g_stampPictures = options.watch == WatchMode::Readback;

    // A recorder with 64 channels, all online; settings of our own.
    SimSetup setup(QString(), options.textured ? "textured" : "plain");
    if (!setup.ok())
        return 1;
    QApplication app(argc, argv);
    auto control = makeControl(options.size);
    if (!logIn(control.get(), 30)) {
        std::fprintf(stderr, "no login to the simulated recorder\n");
        return 1;
    }
    MainviewVideoWidget* grid = control->mainView()->videoWidget();
    std::printf("window %dx%d, grid %dx%d, repaint every %d ms, %s, %s pictures\n",
                control->width(), control->height(), grid->width(), grid->height(),
                grid->repaintIntervalMs(),
                options.watch == WatchMode::Upload     ? "pictures seen at their upload"
                : options.watch == WatchMode::Readback ? "pictures read back after each paint"
                                                       : "pictures not identified",
                options.textured ? "textured" : "plain");
    for (int tiles : options.layouts)
        runLayout(grid, tiles, options);
    if (options.longMinutes > 0)
        runLong(grid, options);
    if (options.recordingTiles > 0)
        runRecordings(control.get(), setup, options);
    control.reset();
    return 0;
}
