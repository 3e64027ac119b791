// Renderer benchmark: N tiles on one GL surface in a window, each fed by its
// own thread at 25 pictures a second while a 40 ms timer repaints them, as
// the live grid does. Prints per layout the pictures handed in and drawn, the
// repaint rate, the delay from inputFrame to the end of the paint that drew
// the picture, CPU time, memory, and allocations on the decode path after
// warm-up. Run by hand under a display (xvfb-run), never as a test:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_renderer
//       [--seconds S] [--layouts 1,4,16,36,64] [--main 1280x720] [--sub 352x288]
//       [--no-readback]
//
// --no-readback measures the repaint rate alone: the per-paint read-back
// that finds the drawn pictures makes the GL driver finish each paint's work.

#include "common/AppFolder.h"
#include "liveview/OpenglRender.h"
#include "liveview/TileSurface.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace {

// Allocations made by feeder threads, counted once warm-up is over.
thread_local bool t_onDecodePath = false;
std::atomic<bool> g_countAllocations{false};
std::atomic<long> g_decodeAllocations{0};

void* allocate(std::size_t size)
{
    if (t_onDecodePath && g_countAllocations.load(std::memory_order_relaxed))
        g_decodeAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

using Clock = std::chrono::steady_clock;

qint64 nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
        .count();
}

constexpr int kBits = 16;        // picture number, written into the top strip
constexpr int kArrivals = 1024;  // arrival times kept per renderer

// One tile: the arrival time of each picture it was handed, what its
// paints showed.
struct BenchTile {
    OpenglRender* render = nullptr;
    std::atomic<qint64> arrivalUs[kArrivals];
    long drawn = 0;
    int lastNumber = 0;

    BenchTile()
    {
        for (auto& a : arrivalUs)
            a.store(0);
    }
};

// The tiles' surface, reading back after each paint the number of the
// picture every tile shows, and so knowing which picture a paint drew and
// when.
class BenchSurface : public TileSurface {
public:
    using TileSurface::TileSurface;

    std::vector<BenchTile*> tiles;
    long paints = 0;
    qint64 paintUs = 0; // in the surface's own paintGL
    std::vector<double>* delaysMs = nullptr;
    bool measuring = false;
    bool readBack = true; // off: only the repaint rate, without the read-back's stall

protected:
    void paintGL() override
    {
        const qint64 begin = nowUs();
        TileSurface::paintGL();
        if (!measuring)
            return;
        paintUs += nowUs() - begin;
        ++paints;
        if (!readBack)
            return;
        for (BenchTile* tile : tiles)
            readTile(tile);
    }

private:
    void readTile(BenchTile* tile)
    {
        const QRect r = tileRect(tile->render);
        if (r.width() < kBits || r.height() < 16)
            return;
        m_row.resize(size_t(r.width()) * 4);
        // A row in the middle of the numbered strip (GL counts from below).
        glReadPixels(r.x(), height() - 1 - (r.y() + r.height() / 16), r.width(), 1, GL_RGBA,
                     GL_UNSIGNED_BYTE, m_row.data());
        const qint64 end = nowUs();
        int number = 0;
        for (int b = 0; b < kBits; ++b) {
            const int x = (2 * b + 1) * r.width() / (2 * kBits);
            if (m_row[size_t(x) * 4] > 110)
                number |= 1 << b;
        }
        if (number == 0 || number == tile->lastNumber)
            return;
        tile->lastNumber = number;
        ++tile->drawn;
        const qint64 arrived = tile->arrivalUs[number % kArrivals].load();
        if (arrived > 0)
            delaysMs->push_back((end - arrived) / 1000.0);
    }

    std::vector<unsigned char> m_row;
};

struct Options {
    double seconds = 5;
    std::vector<int> layouts{1, 4, 16, 36, 64};
    QSize main{1280, 720};
    QSize sub{352, 288};
    bool readBack = true;
};

// A grey picture whose top eighth carries the picture number as 16 black or
// white blocks (chroma neutral everywhere).
class Picture {
public:
    explicit Picture(QSize size)
        : m_w(size.width())
        , m_h(size.height())
        , m_data(size_t(OpenglRender::kPictureBlock + m_w * m_h + 2 * (m_w / 2) * (m_h / 2)))
    {
        std::memset(m_data.data(), 0, size_t(OpenglRender::kPictureBlock));
        std::memset(y(), 100, size_t(m_w * m_h));
        std::memset(y() + m_w * m_h, 128, m_data.size() - size_t(OpenglRender::kPictureBlock + m_w * m_h));
    }

    void setNumber(int number)
    {
        for (int row = 0; row < m_h / 8; ++row) {
            unsigned char* line = y() + row * m_w;
            for (int b = 0; b < kBits; ++b) {
                const int x0 = b * m_w / kBits;
                const int x1 = (b + 1) * m_w / kBits;
                std::memset(line + x0, (number >> b) & 1 ? 235 : 16, size_t(x1 - x0));
            }
        }
    }

    const unsigned char* data() const { return m_data.data(); }
    int size() const { return int(m_data.size()); }
    int width() const { return m_w; }
    int height() const { return m_h; }

private:
    unsigned char* y() { return m_data.data() + OpenglRender::kPictureBlock; }
    int m_w;
    int m_h;
    std::vector<unsigned char> m_data;
};

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long currentRssKb()
{
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double percentile(std::vector<double>& values, double p)
{
    if (values.empty())
        return 0;
    const size_t k = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    std::nth_element(values.begin(), values.begin() + long(k), values.end());
    return values[k];
}

void runLayout(int tiles, const Options& options)
{
    const QSize pictureSize = tiles <= 4 ? options.main : options.sub;
    const int columns = int(std::ceil(std::sqrt(double(tiles))));
    const int rows = (tiles + columns - 1) / columns;

    // The tiles above the one surface that draws them, as the live grid
    // has them, one pixel of background between them.
    QWidget window;
    window.resize(1280, 720);
    auto* surface = new BenchSurface(&window);
    surface->setGeometry(window.rect());
    surface->setBackground(QColor(75, 75, 75));
    std::vector<std::unique_ptr<BenchTile>> benchTiles;
    std::vector<double> delays;
    surface->delaysMs = &delays;
    surface->readBack = options.readBack;
    const double cw = double(window.width()) / columns;
    const double ch = double(window.height()) / rows;
    for (int i = 0; i < tiles; ++i) {
        auto tile = std::make_unique<BenchTile>();
        tile->render = new OpenglRender(&window, surface);
        tile->render->setIndex(i);
        const int c = i % columns;
        const int r = i / columns;
        tile->render->setGeometry(int(c * cw + 1), int(r * ch + 1), int(cw - 2), int(ch - 2));
        surface->tiles.push_back(tile.get());
        benchTiles.push_back(std::move(tile));
    }
    window.show();
    for (int i = 0; i < 20; ++i) // let the surface get its context
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    for (auto& tile : benchTiles)
        tile->render->clear(false);

    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, surface, &TileSurface::refresh);
    repaint.start(40);

    std::atomic<bool> stop{false};
    std::atomic<long> fed{0};
    std::vector<std::thread> feeders;
    const auto start = Clock::now();
    for (int i = 0; i < tiles; ++i) {
        feeders.emplace_back([&, i] {
            t_onDecodePath = true;
            Picture picture(pictureSize);
            BenchTile* tile = benchTiles[size_t(i)].get();
            // Streams are not in step with each other.
            auto next = start + std::chrono::microseconds(i * 40000 / std::max(1, tiles));
            for (int n = 1; !stop.load(); n = n % ((1 << kBits) - 1) + 1) {
                std::this_thread::sleep_until(next);
                next += std::chrono::milliseconds(40);
                picture.setNumber(n);
                tile->arrivalUs[n % kArrivals].store(nowUs());
                tile->render->inputFrame(picture.data(), picture.size(), picture.width(),
                                         picture.height());
                if (g_countAllocations.load(std::memory_order_relaxed))
                    fed.fetch_add(1, std::memory_order_relaxed);
            }
        });
    }

    auto runFor = [](double seconds) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < until)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    runFor(1.0); // warm-up: pools grow, textures get their size
    const long rssWarm = currentRssKb();
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    surface->measuring = true;
    g_decodeAllocations = 0;
    g_countAllocations = true;
    runFor(options.seconds);
    g_countAllocations = false;
    surface->measuring = false;
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = cpuSeconds() - cpu0;
    stop = true;
    for (auto& t : feeders)
        t.join();

    long drawn = 0;
    long slowestTile = benchTiles.empty() ? 0 : benchTiles.front()->drawn;
    for (const auto& tile : benchTiles) {
        drawn += tile->drawn;
        slowestTile = std::min(slowestTile, tile->drawn);
    }
    const double median = percentile(delays, 0.5);
    const double p99 = percentile(delays, 0.99);
    std::printf("%3d tiles %4dx%-4d  handed %6ld", tiles, pictureSize.width(),
                pictureSize.height(), fed.load());
    if (options.readBack)
        std::printf("  drawn %6ld (slowest tile %5.1f/s)  not drawn %5ld", drawn,
                    slowestTile / wall, fed.load() - drawn);
    std::printf("  surface paints/s %5.1f  paintGL ms %5.2f (gui %3.0f%%)", surface->paints / wall,
                surface->paints ? surface->paintUs / 1000.0 / surface->paints : 0.0,
                surface->paintUs / 1e4 / wall);
    if (options.readBack)
        std::printf("  delay ms median %5.1f p99 %5.1f", median, p99);
    std::printf("  cpu s/s %5.2f  rss MB %6.1f (%+5.1f since warm-up)  peak MB %6.1f"
                "  decode-path allocations %ld\n",
                cpu / wall, currentRssKb() / 1024.0, (currentRssKb() - rssWarm) / 1024.0,
                peakRssKb() / 1024.0, g_decodeAllocations.load());
    std::fflush(stdout);
}

bool parseSize(const char* text, QSize* size)
{
    int w = 0;
    int h = 0;
    if (std::sscanf(text, "%dx%d", &w, &h) != 2 || w < kBits || h < 16)
        return false;
    *size = QSize(w, h);
    return true;
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setAppFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    Options options;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--seconds" && i + 1 < argc) {
            options.seconds = std::max(1.0, std::atof(value));
            ++i;
        } else if (arg == "--layouts" && i + 1 < argc) {
            options.layouts.clear();
            for (const QByteArray& n : QByteArray(value).split(','))
                if (n.toInt() >= 1 && n.toInt() <= 64)
                    options.layouts.push_back(n.toInt());
            ++i;
        } else if (arg == "--no-readback") {
            options.readBack = false;
        } else if (arg == "--main" && parseSize(value, &options.main)) {
            ++i;
        } else if (arg == "--sub" && parseSize(value, &options.sub)) {
            ++i;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--seconds S] [--layouts 1,4,16,36,64] [--main WxH] [--sub WxH]"
                         " [--no-readback]\n",
                         argv[0]);
            return 2;
        }
    }
    for (int tiles : options.layouts)
        runLayout(tiles, options);
    return 0;
}
