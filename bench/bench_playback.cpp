// The playback window against the simulated recorder, under Xvfb as the
// live-view bench runs: the time from a click on a channel to its first
// picture drawn, from a seek to the first picture of the new time, and the
// pictures that still come after a pause; the cursor's rate at normal, 2x,
// 4x and 8x against the frame times; and with four cells replaying the
// main stream, the pictures lost on the way to the cells, allocations on
// that way per picture, and the decoders' CPU beside ffmpeg -threads 1
// decoding the same stream and beside four bare decoders paced as the
// replays are (BareDecoders.h), run once the replays have stopped; and the
// window's CPU (GUI thread and GL driver) with no replay, with one replay
// paused, and while one and four cells replay, the last two beside the bare
// one-surface program (bench_bare_surface) drawing as many cells of the same
// size at the same rate in a window of the same size.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_playback [--seconds S]
//       [--shot FILE.png] [--pictures plain|textured]
//
// --pictures textured records the cameras' textured pictures at the bit
// rates of real cameras (the recorder's profile key "pictures") in place
// of the nearly still test picture, on which fixed costs per picture
// outweigh the decoding.
#include "BareDecoders.h"
#include "BareSurfaceRun.h"
#include "FfmpegDecode.h"
#include "LiveViewSetup.h"

#include "app/Coravel.h"
#include "common/AppSettings.h"
#include "playback/CRecordPlayBack.h"
#include "playback/DeviceTree.h"
#include "playback/MyCalendar.h"
#include "playback/MySortFilterProxyModel.h"
#include "playback/RecordWnd.h"
#include "playback/TimeLine.h"
#include "playback/VideoWidget.h"
#include "playback/VideoWnd.h"
#include "playback/device/Global.h"
#include "playback/device/PlaybackRenderer.h"
#include "playback/device/VexanetTask.h"
#include "vexanet_sim.h"

#include <QApplication>
#include <QDir>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QWheelEvent>
#include <QSaveFile>
#include <QStandardItemModel>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

using namespace liveview_bench;

// ---- allocations on the way from the device to a cell ----

extern "C" {
void* __libc_malloc(size_t);
}

namespace {

thread_local bool t_inTap = false;
std::atomic<long> g_tapAllocations{0};

} // namespace

extern "C" void* malloc(size_t n)
{
    if (t_inTap)
        g_tapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}

namespace {

constexpr int kCells = RecordWnd::kCellCount;

// Between a device and its cell: counts the pictures handed to the cell.
class TapRenderer : public PlaybackRenderer {
public:
    explicit TapRenderer(VideoWidget* cell) : m_cell(cell) {}
    void inputFrame(const unsigned char* data, int len, int width, int height) override
    {
        t_inTap = true;
        m_cell->inputFrame(data, len, width, height);
        t_inTap = false;
        pictures.fetch_add(1, std::memory_order_relaxed);
    }
    void setStopped(bool on) override { m_cell->setStopped(on); }
    void setPaused(bool on) override { m_cell->setPaused(on); }
    void setFrameWatch(bool on) override { m_cell->setFrameWatch(on); }
    bool capture(const char* path) override { return m_cell->capture(path); }
    std::atomic<long> pictures{0};

private:
    VideoWidget* m_cell;
};

PlayerDevicePtr channelDevice(int index)
{
    const std::string id = VexanetTask::makeChannelId(AppSettings::deviceId().toStdString(), index);
    return Global::instance()->findDevice(id.c_str());
}

VXSIM_REPLAY_STATE replayOf(const PlayerDevicePtr& dev)
{
    VXSIM_REPLAY_STATE s{};
    vxsim_replay_state(int(dev->loginId.load()), &s);
    return s;
}

double ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// CPU seconds of the process's threads: the decoders', the GUI thread's
// and the GL driver's (llvmpipe's).
struct ThreadSeconds {
    double decoder = 0, gui = 0, driver = 0;
    double window() const { return gui + driver; }
};

ThreadSeconds threadSeconds()
{
    const double tick = double(sysconf(_SC_CLK_TCK));
    const QString self = QString::number(getpid());
    ThreadSeconds t;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        const QByteArray name = line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1);
        const QList<QByteArray> f = line.mid(close + 2).split(' ');
        if (f.size() <= 12)
            continue;
        const double seconds = double(f[11].toLongLong() + f[12].toLongLong()) / tick;
        if (name == "decoder")
            t.decoder += seconds;
        else if (task == self)
            t.gui += seconds;
        else if (name.startsWith("llvmpipe"))
            t.driver += seconds;
    }
    return t;
}

double decoderSeconds()
{
    return threadSeconds().decoder;
}

// The window's CPU over a while, in seconds a second.
struct WindowLoad {
    double gui = 0, driver = 0;
    double total() const { return gui + driver; }
};

WindowLoad windowLoad(double seconds)
{
    const ThreadSeconds a = threadSeconds();
    const Clock::time_point t0 = Clock::now();
    runFor(seconds);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const ThreadSeconds b = threadSeconds();
    return {(b.gui - a.gui) / wall, (b.driver - a.driver) / wall};
}

void printIdleLoad(const char* what, const WindowLoad& load)
{
    std::printf("window CPU, %s: %.1f %% of a core (GUI %.1f %%, GL driver %.1f %%; goal at most 1 %%)\n", what,
                100 * load.total(), 100 * load.gui, 100 * load.driver);
    std::fflush(stdout);
}

// A replaying load beside the bare one-surface program drawing as many
// cells of the same size at the pictures' rate in a window of the same
// size (run once the replays have stopped).
struct ReplayLoad {
    int cells = 0;
    WindowLoad load;
    QSize window;
    QRect surface;
};

void printReplayLoad(const ReplayLoad& r, const QSize& picture, double seconds)
{
    BareSurfaceRun run;
    run.tiles = r.cells;
    run.window = r.window;
    run.surface = r.surface;
    run.picture = picture;
    run.intervalMs = 1000 / VXSIM_FPS;
    const BareFigures bare = run.run(seconds);
    std::printf("window CPU, replaying %d cell%s: %.1f %% of a core (GUI %.1f %%, GL driver %.1f %%); bare one"
                " surface, %d cell%s %dx%d in %dx%d at %d/s: %s%.1f %% (paints %.1f/s); program/bare %.2f (goal at"
                " most 1.1)\n",
                r.cells, r.cells == 1 ? "" : "s", 100 * r.load.total(), 100 * r.load.gui, 100 * r.load.driver,
                r.cells, r.cells == 1 ? "" : "s", picture.width(), picture.height(), r.surface.width(),
                r.surface.height(), VXSIM_FPS, bare.ok ? "" : "did not run, ", 100 * bare.cpu, bare.paints,
                bare.cpu > 0 ? r.load.total() / bare.cpu : 0.0);
    std::fflush(stdout);
}

class Bench {
public:
    Bench(RecordWnd* w, double seconds) : m_w(w), m_seconds(seconds) {}

    bool clickToFirstPicture(int index, double* out)
    {
        PlayerDevicePtr dev = channelDevice(index);
        DeviceTree* tree = m_w->deviceTree();
        QStandardItem* item = dev ? tree->findItemById(dev->id.c_str()) : nullptr;
        if (!item)
            return false;
        const QModelIndex node = tree->proxy()->mapFromSource(item->index());
        const int cellIndex = m_w->grid()->firstFreeCell();
        VideoWidget* cell = m_w->grid()->cellAt(cellIndex);
        if (!cell)
            return false;
        int swaps = 0;
        auto c = QObject::connect(cell, &QOpenGLWidget::frameSwapped, [&] {
            if (!cell->lastViewport().isEmpty())
                ++swaps;
        });
        const Clock::time_point t0 = Clock::now();
        m_w->onDeviceItemClicked(node); // what the tree's click reaches
        const bool ok = waitFor([&] { return swaps > 0; }, 10);
        *out = ms(t0, Clock::now());
        QObject::disconnect(c);
        return ok;
    }

    // The time from a seek until a picture of the new time is drawn.
    bool seekToFirstPicture(const PlayerDevicePtr& dev, int64_t to, double* out)
    {
        VideoWidget* cell = m_w->grid()->cellAt(dev->renderIndex);
        const double target = double(to - m_w->timeLine()->dayStart());
        bool decoded = false;
        int swaps = 0;
        auto c = QObject::connect(cell, &QOpenGLWidget::frameSwapped, [&] {
            if (decoded)
                ++swaps;
        });
        const Clock::time_point t0 = Clock::now();
        m_w->timeLine()->seek(to);
        const bool ok = waitFor(
            [&] {
                const double p = dev->replayPosition.load();
                decoded = decoded || (p >= target && p < target + 5000);
                return swaps > 0;
            },
            10);
        *out = ms(t0, Clock::now());
        QObject::disconnect(c);
        return ok;
    }

    // Pictures decoded after the pause was pressed.
    double picturesAfterPause(const PlayerDevicePtr& dev)
    {
        QPushButton* play = m_w->findChild<QPushButton*>(QStringLiteral("btn_play"));
        const double at = dev->replayPosition.load();
        play->click();
        runFor(1.0);
        const double after = dev->replayPosition.load();
        play->click();
        return (after - at) / (1000.0 / VXSIM_FPS);
    }

    void cursorRates(const PlayerDevicePtr& dev)
    {
        TimeLine* line = m_w->timeLine();
        std::printf("cursor rate (cursor ms per frame-time ms, per wall ms):\n");
        for (int speed : {0, 2, 4, 8}) {
            while (dev->speed != speed)
                QMetaObject::invokeMethod(m_w, "onBtnFastClicked", Q_ARG(bool, false));
            runFor(1.0); // the new speed's pictures
            const int64_t c0 = line->cursorTime();
            const double p0 = dev->replayPosition.load();
            const Clock::time_point t0 = Clock::now();
            runFor(m_seconds);
            const double wall = ms(t0, Clock::now());
            const double cursor = double(line->cursorTime() - c0);
            const double frames = dev->replayPosition.load() - p0;
            std::printf("  %2dx: cursor %.0f ms, frame times %.0f ms, wall %.0f ms: %.3f of the frame times, %.2fx wall\n",
                        speed == 0 ? 1 : speed, cursor, frames, wall, frames > 0 ? cursor / frames : 0.0, cursor / wall);
        }
        while (dev->speed != 0)
            QMetaObject::invokeMethod(m_w, "onBtnFastClicked", Q_ARG(bool, false));
    }

    // The window's CPU while the cells from first to first + cells - 1
    // replay as they are, and where those cells lie in the window.
    ReplayLoad replayLoad(int firstCell, int cells)
    {
        ReplayLoad r;
        r.cells = cells;
        for (int i = firstCell; i < firstCell + cells; ++i) {
            VideoWidget* cell = m_w->grid()->cellAt(i);
            r.surface |= QRect(cell->mapTo(cell->window(), QPoint()), cell->size());
            r.window = cell->window()->size();
        }
        r.load = windowLoad(m_seconds);
        return r;
    }

    // The window's CPU while the replay of the device is paused.
    WindowLoad pausedLoad(const PlayerDevicePtr& dev)
    {
        QPushButton* play = m_w->findChild<QPushButton*>(QStringLiteral("btn_play"));
        play->click();
        const bool paused = waitFor([&] { return dev->replayState == PlayerDevice::Paused; }, 5);
        runFor(0.5);
        const WindowLoad load = windowLoad(m_seconds);
        play->click();
        waitFor([&] { return dev->replayState == PlayerDevice::Playing; }, 5);
        runFor(1.0);
        if (!paused)
            std::printf("the replay did not pause\n");
        return load;
    }

    // Four cells at normal speed, each device drawing through a tap; the
    // decoders' CPU seconds a picture.
    double fourCells()
    {
        std::vector<std::unique_ptr<TapRenderer>> taps;
        std::vector<PlayerDevicePtr> devs;
        for (int i = 0; i < kCells; ++i) {
            PlayerDevicePtr d = channelDevice(i);
            VideoWidget* cell = d ? m_w->grid()->cellAt(d->renderIndex) : nullptr;
            if (!cell || !d->replayOpen) {
                std::printf("four cells: channel %d does not replay\n", i + 1);
                return 0;
            }
            taps.push_back(std::make_unique<TapRenderer>(cell));
            d->setRenderer(taps.back().get());
            devs.push_back(d);
        }
        runFor(1.0);
        std::vector<int> sent0;
        std::vector<long> got0;
        for (int i = 0; i < kCells; ++i) {
            sent0.push_back(replayOf(devs[size_t(i)]).frames);
            got0.push_back(taps[size_t(i)]->pictures.load());
        }
        const long alloc0 = g_tapAllocations.load();
        const double cpu0 = decoderSeconds();
        g_counters.reset();
        g_counting = true; // the time in the decode callbacks
        const Clock::time_point t0 = Clock::now();
        runFor(m_seconds);
        const double wall = ms(t0, Clock::now()) / 1000.0;
        const double cpu = decoderSeconds() - cpu0;
        g_counting = false;
        long sent = 0, got = 0;
        for (int i = 0; i < kCells; ++i) {
            sent += replayOf(devs[size_t(i)]).frames - sent0[size_t(i)];
            got += taps[size_t(i)]->pictures.load() - got0[size_t(i)];
        }
        const long allocations = g_tapAllocations.load() - alloc0;
        for (int i = 0; i < kCells; ++i)
            devs[size_t(i)]->setRenderer(m_w->grid()->cellAt(devs[size_t(i)]->renderIndex));
        std::printf("four cells, main stream, normal speed, %.1f s: %ld pictures sent by the recorder, %ld reached the"
                    " cells, %ld lost (pictures in flight at the window's ends count); %ld allocations on the way"
                    " into the cells (%.3f a picture)\n",
                    wall, sent, got, sent - got, allocations, got > 0 ? double(allocations) / double(got) : 0.0);
        m_decoderLoad = cpu / wall;
        m_callbackPerPicture = got > 0 ? double(g_counters.pathNs.load()) / 1e9 / double(got) : 0;
        return got > 0 ? cpu / double(got) : 0;
    }

    // The decoders' CPU a picture of fourCells beside ffmpeg -threads 1 and
    // beside the bare decoders, a thread a cell on its own copy of the
    // stream, paced as the replays are.
    void printDecoding(double ours, double ffmpeg, const EncodedStream& stream) const
    {
        const BareRun bare = BareDecoders::run({stream}, kCells, VXSIM_FPS, m_seconds);
        const double perPicture = bare.secondsPerPicture();
        std::printf("decoders: %.2f CPU s/s, %.3f ms a picture (wall time in our decode callback %.3f ms); ffmpeg -threads 1"
                    " on the same stream %.3f ms a picture; bare decoders, %d threads at %d pictures/s, %.3f ms a"
                    " picture; decoders/ffmpeg %.2f, decoders/bare %.2f\n",
                    m_decoderLoad, ours * 1e3, m_callbackPerPicture * 1e3, ffmpeg * 1e3, kCells, VXSIM_FPS,
                    perPicture * 1e3,
                    ffmpeg > 0 ? ours / ffmpeg : 0.0, perPicture > 0 ? ours / perPicture : 0.0);
    }

private:
    RecordWnd* m_w;
    double m_seconds;
    double m_decoderLoad = 0; // CPU seconds a second of fourCells' decoders
    double m_callbackPerPicture = 0; // wall seconds in the decode callbacks, a picture
};

// ffmpeg's CPU seconds a picture on a stream (channel 1's main stream).
double ffmpegPerPicture(const CapturedStream& cap)
{
    if (cap.elementary.frames.empty())
        return 0;
    const std::vector<uint8_t> es = StreamFixture::elementaryStream(cap.elementary, 1);
    std::vector<uint8_t> all;
    const int rounds = 8;
    for (int r = 0; r < rounds; ++r)
        all.insert(all.end(), es.begin(), es.end());
    EncodedStream head = cap.elementary;
    head.frames.resize(std::min<size_t>(head.frames.size(), 50));
    const FfmpegRun f = FfmpegDecode::marginal(all, double(cap.elementary.frames.size() * rounds),
                                               StreamFixture::elementaryStream(head, 1), double(head.frames.size()),
                                               QDir::tempPath().toStdString());
    return f.pictures > 0 ? f.cpuSeconds / f.pictures : 0;
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 5;
    QString shot;
    QByteArray pictures = "plain";
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        const QByteArray value = i + 1 < argc ? QByteArray(argv[i + 1]) : QByteArray();
        if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::max(1.0, value.toDouble());
            ++i;
        } else if (arg == "--shot" && i + 1 < argc) {
            shot = QString::fromLocal8Bit(value);
            ++i;
        } else if (arg == "--pictures" && (value == "plain" || value == "textured")) {
            pictures = value;
            ++i;
        } else {
            std::fprintf(stderr, "usage: %s [--seconds S] [--shot FILE.png] [--pictures plain|textured]\n", argv[0]);
            return 2;
        }
    }
    QTemporaryDir dir;
    SimSetup setup(dir.path(), pictures);
    if (!setup.ok())
        return 1;
    // The recordings: channels 1 to 4 all yesterday on the main stream,
    // channel 1 with a gap.
    {
        QSaveFile f(dir.filePath(QStringLiteral("profile.json")));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write("{\"channels\": " + QByteArray::number(kChannels) + ", \"pictures\": \"" + pictures + R"(",
            "recordings": {"days": 3, "stream": 0, "maxReplays": 16, "segments": [
              {"channel": 1, "daysBack": 1, "start": "00:00:00", "end": "10:05:00", "type": "A"},
              {"channel": 1, "daysBack": 1, "start": "10:06:00", "end": "24:00:00", "type": "A"},
              {"channel": 2, "daysBack": 1, "start": "00:00:00", "end": "24:00:00", "type": "A"},
              {"channel": 3, "daysBack": 1, "start": "00:00:00", "end": "24:00:00", "type": "A"},
              {"channel": 4, "daysBack": 1, "start": "00:00:00", "end": "24:00:00", "type": "A"}]}})");
        if (!f.commit())
            return 1;
    }
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    QApplication app(argc, argv);
    CapturedStream stream;
    SimulatorCapture::capture(0, VXSIM_LOOP_FRAMES, &stream);
    const double ffmpeg = ffmpegPerPicture(stream);
    auto control = makeControl(QSize(1280, 800));
    if (!logIn(control.get(), 30)) {
        std::fprintf(stderr, "no login to the simulated recorder\n");
        return 1;
    }
    control->onTabClicked(Coravel::kTabPlayback);
    RecordWnd* w = control->playbackTab()->window();
    runFor(1.0);
    w->calendar()->setSelectedDate(QDate::currentDate().addDays(-1));
    Bench bench(w, seconds);
    std::printf("playback window %dx%d, %d ms repaint, %.0f s a measure\n", w->width(), w->height(),
                RecordWnd::kRepaintMs, seconds);
    runFor(1.0); // the day's search
    printIdleLoad("no replay", windowLoad(seconds));
    ReplayLoad one;
    for (int i = 0; i < kCells; ++i) {
        double t = 0;
        const bool ok = bench.clickToFirstPicture(i, &t);
        std::printf("click on channel %d to its first picture drawn: %s%.0f ms\n", i + 1, ok ? "" : "none in ", t);
        runFor(0.5);
        if (i == 0) {
            one = bench.replayLoad(channelDevice(0)->renderIndex, 1);
            printIdleLoad("one replay paused", bench.pausedLoad(channelDevice(0)));
        }
    }
    // The first channel's cell for the transport (a month search of the
    // calendar leaves its day's records alone).
    PlayerDevicePtr first = channelDevice(0);
    emit w->grid()->cellAt(first->renderIndex)->checked();
    runFor(1.0);
    const QDateTime day(QDate::currentDate().addDays(-1), QTime(0, 0));
    for (const QTime& t : {QTime(10, 4, 58), QTime(14, 30), QTime(3, 15)}) {
        double took = 0;
        const bool ok = bench.seekToFirstPicture(first, QDateTime(day.date(), t).toMSecsSinceEpoch(), &took);
        std::printf("seek to %s to its first picture drawn: %s%.0f ms (position %s)\n", qPrintable(t.toString()),
                    ok ? "" : "none in ", took,
                    qPrintable(QTime::fromMSecsSinceStartOfDay(int(first->replayPosition.load())).toString()));
        runFor(1.0);
    }
    std::printf("pictures decoded after pause: %.1f frames\n", bench.picturesAfterPause(first));
    runFor(1.0);
    bench.cursorRates(first);
    const double ours = bench.fourCells();
    runFor(1.0);
    const ReplayLoad four = bench.replayLoad(0, kCells);
    if (!shot.isEmpty()) {
        // The window during the replay, the time line zoomed in around the cursor.
        TimeLine* line = w->timeLine();
        const QPointF at(line->xOf(line->cursorTime()), line->height() / 2);
        for (int i = 0; i < 12; ++i) {
            QWheelEvent e(at, line->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(line, &e);
        }
        runFor(1.0);
        const bool saved = control->screen()->grabWindow(control->winId()).save(shot);
        std::printf("shot %s: %s, time line zoom %.2f\n", qPrintable(shot), saved ? "saved" : "not saved",
                    double(line->zoom()));
    }
    control.reset();
    // Once every replay has stopped, as the live-view bench runs them.
    bench.printDecoding(ours, ffmpeg, stream.elementary);
    const QSize picture = stream.elementary.width > 0 ? QSize(stream.elementary.width, stream.elementary.height)
                                                      : QSize(1280, 720);
    for (const ReplayLoad& r : {one, four})
        printReplayLoad(r, picture, seconds);
    return 0;
}
