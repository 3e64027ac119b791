// Soak run: the live view of 64 tiles against the simulated recorder for a
// long, fixed time (10 minutes unless told otherwise), logging out and in
// again every phase, each login with a fault of the recorder's profile: the
// login ended or the connection lost under the playing tiles, malformed or
// oversized replies, every reply also sent for a login handle no record
// has, stream headers with impossible lengths or cut short, frames of
// garbage. The first and the last phase have no fault. Manual recordings
// start and stop on four tiles meanwhile, and the replies are asked for
// every few seconds. The workload runs in a child process, so that a crash
// or a hang is seen and reported (and the rest of the time run in a new
// child); the parent then reads back every recording file written.
//
// Printed: crashes and hangs; per phase and in all the pictures the
// decoder delivered and those handed to the tiles (the difference is lost
// before the renderer); resident memory, heap in use, open descriptors and
// threads at the start (the end of the first phase, once warm) and at the
// end (the end of the last phase, the same state), and after each logout;
// the recording files, each with whether it opens as an MP4 with the
// stream's H.264 parameters and frames, and whether it starts on a key
// frame and its pictures decode. Run by hand under a display, never as a test:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_soak
//       [--minutes N | --seconds N] [--phase-seconds S] [--size WxH]
//       [--keep DIR] [--dump DIR]
//
// --keep leaves the recordings (and the profile and settings) in DIR.
// --dump writes, after each logout, the child's memory mappings
// (smaps-NN.txt) and malloc's account of its arenas (malloc-NN.xml) to DIR.

#include "LiveViewSetup.h"

#include "app/Coravel.h"
#include "common/KorvanaEvent.h"
#include "device/DeviceEventInfo.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRequests.h"
#include "liveview/MainView.h"
#include "liveview/MainviewVideoWidget.h"
#include "liveview/VideoForm.h"

#include "FfmpegOwners.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace liveview_bench;

namespace {

struct Options {
    double seconds = 600;
    double phaseSeconds = 30;
    QSize size{1600, 1000};
    QString folder; // the child's, or where --keep puts the files
    QString dump;   // --dump: mappings and arenas after each logout
    bool keep = false;
    bool child = false;
};

// ---------------------------------------------------------------------------
// The faults, one per phase.

struct Fault {
    const char* name;
    QByteArray profile;      // members of the profile's "faults"
    std::vector<int> silent; // channels whose streams never start
    int dropStatus = 0;      // the login ends under the tiles with this status
};

const std::vector<int> kBadHeaderChannels{5, 6, 7, 8};

std::vector<Fault> faults()
{
    return {
        {"no fault", "", {}, 0},
        {"login ended under the tiles (57)", "", {}, 57},
        {"malformed replies", R"("malformedReplies": true)", {}, 0},
        {"stream headers with impossible lengths, ch 5-8",
         R"("badHeader": "lengths", "channels": [5, 6, 7, 8])", kBadHeaderChannels, 0},
        {"garbage in every 10th frame, ch 9-17",
         R"("garbageFrames": 10, "channels": [9, 10, 11, 12, 13, 14, 15, 16, 17])", {}, 0},
        {"connection lost under the tiles (2)", "", {}, 2},
        {"oversized replies, each also for a stray handle",
         R"("oversizedReplies": true, "strayReplies": true)", {}, 0},
        {"stream headers cut short, ch 5-8", R"("badHeader": "short", "channels": [5, 6, 7, 8])",
         kBadHeaderChannels, 0},
    };
}

// Tiles that record: channels 1, 17 (garbage in one phase), 33 and 49.
const int kRecordingTiles[] = {0, 16, 32, 48};

// ---------------------------------------------------------------------------
// What the process holds.

struct Sample {
    long rssKb = 0;
    long anonKb = 0;
    long heapKb = 0;   // in use, by malloc's count
    long mallocKb = 0; // what malloc holds from the system
    int fds = 0;
    int threads = 0;
};

// The mappings and malloc's arenas, for telling where resident memory went.
void dumpMemory(const QString& folder, int phase)
{
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QDir dir(folder);
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    QFile out(dir.filePath(QString::asprintf("smaps-%02d.txt", phase)));
    if (smaps.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
        out.write(smaps.readAll());
    const QByteArray xml = QFile::encodeName(dir.filePath(QString::asprintf("malloc-%02d.xml", phase)));
    if (FILE* f = std::fopen(xml.constData(), "w")) {
        malloc_info(0, f);
        std::fclose(f);
    }
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

Sample sample()
{
    const struct mallinfo2 mi = mallinfo2();
    Sample s;
    s.rssKb = statusKb("VmRSS:");
    s.anonKb = statusKb("RssAnon:");
    s.heapKb = long((mi.uordblks + mi.hblkhd) / 1024);
    s.mallocKb = long((mi.arena + mi.hblkhd) / 1024);
    s.fds = openDescriptors();
    s.threads = int(statusKb("Threads:"));
    return s;
}

QByteArray describe(const Sample& s)
{
    return QString::asprintf("rss %6.1f MB (anonymous %6.1f)  heap %6.1f MB (malloc holds %6.1f)"
                             "  fds %3d  threads %3d",
                             s.rssKb / 1024.0, s.anonKb / 1024.0, s.heapKb / 1024.0,
                             s.mallocKb / 1024.0, s.fds, s.threads)
        .toLatin1();
}

// Least-squares slope per minute.
double slopePerMinute(const std::vector<std::pair<double, double>>& points)
{
    double st = 0, sv = 0, stt = 0, stv = 0;
    const double n = double(points.size());
    for (const auto& p : points) {
        st += p.first;
        sv += p.second;
        stt += p.first * p.first;
        stv += p.first * p.second;
    }
    const double d = n * stt - st * st;
    return d != 0 ? (n * stv - st * sv) / d * 60.0 : 0.0;
}

// ---------------------------------------------------------------------------
// The child: the workload.

// Counts the statuses of a login that reach the control.
class StatusWatch : public QObject {
public:
    StatusWatch(QObject* control, int loginHandle) : m_control(control), m_handle(loginHandle)
    {
        m_control->installEventFilter(this);
    }
    ~StatusWatch() override { m_control->removeEventFilter(this); }
    int count(int status) const { return int(std::count(m_seen.begin(), m_seen.end(), status)); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Type(KorvanaEvent::DeviceStatus)) {
            auto* info = reinterpret_cast<const STATUS_EVENT_INFO*>(
                static_cast<KorvanaEvent*>(event)->param1());
            if (info && info->loginHandle == m_handle)
                m_seen.push_back(info->status);
        }
        return false;
    }

private:
    QObject* m_control;
    int m_handle;
    std::vector<int> m_seen;
};

struct PhaseResult {
    int index = 0;
    const char* fault = "";
    bool loggedIn = false;
    bool started = false; // every stream that should play did
    bool dropped = false;
    int tilesWithPictures = 0;
    int tilesExpected = 0;
    long decoded = 0;
    long handed = 0;
    Sample playing;   // at the end, before the logout
    Sample loggedOut; // after the logout
    double endSeconds = 0;
};

class Soak {
public:
    Soak(SimSetup& setup, const Options& options) : m_setup(setup), m_options(options) {}

    int run()
    {
        m_control = makeControl(m_options.size);
        m_start = Clock::now();
        const double total = m_options.seconds;
        const int phases = std::max(2, int(total / m_options.phaseSeconds + 0.5));
        const std::vector<Fault> all = faults();
        std::printf("== soak: %d tiles for %.0f s, %d phases of %.0f s, a login each;"
                    " recording on tiles %d %d %d %d\n",
                    kChannels, total, phases, total / phases, kRecordingTiles[0] + 1,
                    kRecordingTiles[1] + 1, kRecordingTiles[2] + 1, kRecordingTiles[3] + 1);
        g_counting = true;
        for (int k = 0; k < phases; ++k) {
            const bool plain = k == 0 || k == phases - 1;
            const Fault& fault = plain ? all[0] : all[1 + (k - 1) % int(all.size() - 1)];
            m_results.push_back(runPhase(k, fault, total * (k + 1) / phases));
        }
        g_counting = false;
        report();
        m_control.reset();
        return 0;
    }

private:
    double elapsed() const { return std::chrono::duration<double>(Clock::now() - m_start).count(); }

    PhaseResult runPhase(int index, const Fault& fault, double end)
    {
        PhaseResult r;
        r.index = index;
        r.fault = fault.name;
        std::printf("phase %2d at %5.0f s: %s\n", index, elapsed(), fault.name);
        QByteArray profile = fault.profile;
        if (fault.dropStatus) {
            // Well after the tiles began to play, well before the phase ends.
            const int dropMs = std::max(3000, int((end - elapsed()) * 600));
            profile = QString::asprintf("\"dropAfterMs\": %d, \"dropStatus\": %d", dropMs,
                                        fault.dropStatus)
                          .toLatin1();
        }
        m_setup.setFaults(profile);
        const long decoded0 = g_counters.decoded;
        const long handed0 = g_counters.handed;

        r.loggedIn = logIn(m_control.get(), 30);
        if (r.loggedIn) {
            play(fault, end, &r);
        } else {
            std::printf("   no login\n");
            runFor(std::max(0.0, end - elapsed() - 1.0));
        }
        r.decoded = g_counters.decoded - decoded0;
        r.handed = g_counters.handed - handed0;
        r.playing = sample();

        m_control->onTabClicked(Coravel::kTabLogout);
        waitFor([&] { return m_control->loginScreen() != nullptr; }, 10);
        runFor(std::max(0.5, end - elapsed()));
        r.loggedOut = sample();
        dumpMemory(m_options.dump, index);
        r.endSeconds = elapsed();
        std::printf("   %s%s; tiles with pictures %d of %d; decoded %ld, handed %ld, lost %ld\n",
                    r.started ? "streams started" : "streams did NOT all start",
                    fault.dropStatus ? (r.dropped ? ", login dropped" : ", NO drop seen") : "",
                    r.tilesWithPictures, r.tilesExpected, r.decoded, r.handed, r.decoded - r.handed);
        std::printf("   playing:    %s\n   logged out: %s\n", describe(r.playing).constData(),
                    describe(r.loggedOut).constData());
        std::fflush(stdout);
        return r;
    }

    void play(const Fault& fault, double end, PhaseResult* r)
    {
        StatusWatch statuses(m_control.get(), recorderHandle());
        LiveTiles tiles(m_control->mainView()->videoWidget(), kChannels);
        tiles.layout();
        r->started = tiles.play(20, fault.silent);
        tiles.tap();
        r->tilesExpected = kChannels - int(fault.silent.size());

        // A tick a second: recordings start at 2 s and stop at 10 s on the
        // first tile (a second later on each next one) and start again at
        // 14 s, left to end with the phase; the replies are asked for every
        // 5 s.
        const auto t0 = Clock::now();
        for (int tick = 1; elapsed() < end - 1.5; ++tick) {
            const auto at = t0 + std::chrono::seconds(tick);
            runFor(std::max(0.0, std::chrono::duration<double>(at - Clock::now()).count()));
            const bool silent = fault.dropStatus && statuses.count(fault.dropStatus) > 0;
            for (int k = 0; k < 4; ++k) {
                const int t = tick - k;
                if (t == 2 || t == 10 || t == 14)
                    toggleRecording(tiles.tile(kRecordingTiles[k]), silent);
            }
            if (tick % 5 == 0 && recorderHandle() > 0) {
                for (int code : {1020, 2005, 2510, 3803})
                    DeviceRequests::getConfig(recorderHandle(), code);
            }
        }
        for (const auto& tap : tiles.taps())
            r->tilesWithPictures += tap->pictures > 0 ? 1 : 0;
        r->dropped = fault.dropStatus && statuses.count(fault.dropStatus) > 0;
        tiles.untap();
    }

    static int recorderHandle()
    {
        DeviceRecord* nvr = recorder();
        return nvr ? nvr->loginHandle.load() : 0;
    }

    // A recording begun after the login dropped gets no frame, so no file.
    void toggleRecording(VideoForm* tile, bool streamSilent)
    {
        DeviceRecord* dev = tile->getDevice();
        if (!dev)
            return;
        const bool was = dev->streamSlots[tile->getStream()].recording;
        tile->recordAction()->trigger();
        const bool is = dev->streamSlots[tile->getStream()].recording;
        if (!was && is) {
            ++m_recordingsStarted;
            m_recordingsSilent += streamSilent ? 1 : 0;
        } else if (!was) {
            ++m_recordingsRefused;
        } else if (!is) {
            ++m_recordingsStopped;
        }
    }

    void report()
    {
        long decoded = 0;
        long handed = 0;
        for (const PhaseResult& r : m_results) {
            decoded += r.decoded;
            handed += r.handed;
        }
        std::printf("== figures\n");
        std::printf("   pictures: recorder delivered %ld, decoder took %ld (refused %ld), decoded %ld,"
                    " handed to the tiles %ld; lost before the renderer %ld\n",
                    g_counters.delivered.load(), g_counters.accepted.load(), g_counters.refused.load(),
                    decoded, handed, decoded - handed);
        int started = 0, dropsSeen = 0, drops = 0;
        for (const PhaseResult& r : m_results) {
            started += r.started ? 1 : 0;
            const bool drop = std::strstr(r.fault, "under the tiles") != nullptr;
            drops += drop ? 1 : 0;
            dropsSeen += drop && r.dropped ? 1 : 0;
        }
        std::printf("   phases %zu: streams started in %d, logins dropped %d of %d\n", m_results.size(),
                    started, dropsSeen, drops);
        const PhaseResult& first = m_results.front();
        const PhaseResult& last = m_results.back();
        std::printf("   start (end of phase 0, warm):  %s\n", describe(first.playing).constData());
        std::printf("   end (end of phase %d):         %s\n", last.index, describe(last.playing).constData());
        std::printf("   logged out after phase 0:      %s\n", describe(first.loggedOut).constData());
        std::printf("   logged out after phase %d:     %s\n", last.index,
                    describe(last.loggedOut).constData());
        // The logged-out state is the same after every phase, whatever its fault.
        std::vector<std::pair<double, double>> rss, heap, fds, threads;
        for (const PhaseResult& r : m_results) {
            rss.emplace_back(r.endSeconds, r.loggedOut.rssKb / 1024.0);
            heap.emplace_back(r.endSeconds, r.loggedOut.heapKb / 1024.0);
            fds.emplace_back(r.endSeconds, r.loggedOut.fds);
            threads.emplace_back(r.endSeconds, r.loggedOut.threads);
        }
        if (rss.size() > 2) {
            // From phase 1 on: phase 0 is the warm-up.
            rss.erase(rss.begin());
            heap.erase(heap.begin());
            fds.erase(fds.begin());
            threads.erase(threads.begin());
        }
        std::printf("   logged out, slope per minute after warm-up: rss %+.3f MB, heap %+.3f MB,"
                    " fds %+.2f, threads %+.2f\n",
                    slopePerMinute(rss), slopePerMinute(heap), slopePerMinute(fds),
                    slopePerMinute(threads));
        std::printf("   recordings: started %d (%d of them after the login dropped), stopped from the"
                    " menu %d, ended by a drop or the logout %d, refused %d\n",
                    m_recordingsStarted, m_recordingsSilent, m_recordingsStopped,
                    m_recordingsStarted - m_recordingsStopped, m_recordingsRefused);
        std::fflush(stdout);
        // For the parent, which counts the files (a child after a crash adds its own).
        QFile expected(QDir(m_options.folder).filePath(QStringLiteral("expected-recordings")));
        if (expected.open(QIODevice::Append))
            expected.write(QByteArray::number(m_recordingsStarted - m_recordingsSilent) + '\n');
    }

    SimSetup& m_setup;
    const Options& m_options;
    std::unique_ptr<Coravel> m_control;
    Clock::time_point m_start;
    std::vector<PhaseResult> m_results;
    int m_recordingsStarted = 0;
    int m_recordingsStopped = 0;
    int m_recordingsRefused = 0;
    int m_recordingsSilent = 0;
};

int runChild(int argc, char** argv, const Options& options)
{
    setvbuf(stdout, nullptr, _IOLBF, 0); // the parent reads the lines as they come
    // The recorder's AAC encoder talks at its close, the decoder at every
    // garbage frame.
    av_log_set_level(AV_LOG_FATAL);
    SimSetup setup(options.folder);
    if (!setup.ok()) {
        std::fprintf(stderr, "no folder for the recorder's profile\n");
        return 1;
    }
    QApplication app(argc, argv);
    Soak soak(setup, options);
    return soak.run();
}

// ---------------------------------------------------------------------------
// The parent: runs the child, sees it crash or hang, reads the recordings.

struct InputFormatClose {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
using InputFormatPtr = std::unique_ptr<AVFormatContext, InputFormatClose>;

struct FileCheck {
    bool opened = false;
    bool h264 = false;
    bool parameterSets = false;
    int width = 0;
    int height = 0;
    long frames = 0;
    bool firstKey = false;
    long decoded = 0;
    long decodeErrors = 0;
    double seconds = 0;
    // An MP4 with the stream's H.264 parameters and frames.
    bool readable() const { return opened && h264 && parameterSets && frames > 0; }
    const char* verdict() const
    {
        if (!readable())
            return "NOT READABLE";
        if (decoded == 0)
            return "readable, no picture decodes";
        return firstKey ? "readable" : "readable, starts on no key frame";
    }
};

// Opens a recording and decodes it. A recording of a garbage phase whose
// key frames all fell on garbage frames (every 10th frame, key frames every
// 50th: then all of them) reads, but the muxer dropped those frames, so it
// starts on no key frame and no picture decodes.
FileCheck checkRecording(const QString& path)
{
    FileCheck c;
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return c;
    InputFormatPtr input(raw);
    if (avformat_find_stream_info(input.get(), nullptr) < 0)
        return c;
    c.opened = true;
    const AVCodec* codec = nullptr;
    const int video = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (video < 0 || !codec)
        return c;
    const AVStream* st = input->streams[video];
    c.h264 = st->codecpar->codec_id == AV_CODEC_ID_H264;
    c.parameterSets = st->codecpar->extradata_size > 0;
    c.width = st->codecpar->width;
    c.height = st->codecpar->height;
    ffmpegowners::CodecContextPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), st->codecpar) < 0
        || avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return c;
    ffmpegowners::PacketPtr pkt(av_packet_alloc());
    ffmpegowners::FramePtr frame(av_frame_alloc());
    int64_t firstPts = AV_NOPTS_VALUE;
    int64_t lastPts = AV_NOPTS_VALUE;
    auto drain = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            ++c.decoded;
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(input.get(), pkt.get()) >= 0) {
        if (pkt->stream_index == video) {
            if (c.frames++ == 0)
                c.firstKey = (pkt->flags & AV_PKT_FLAG_KEY) != 0;
            if (pkt->pts != AV_NOPTS_VALUE) {
                if (firstPts == AV_NOPTS_VALUE)
                    firstPts = pkt->pts;
                lastPts = pkt->pts;
            }
            if (avcodec_send_packet(decoder.get(), pkt.get()) < 0)
                ++c.decodeErrors;
            drain();
        }
        av_packet_unref(pkt.get());
    }
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    if (firstPts != AV_NOPTS_VALUE)
        c.seconds = double(lastPts - firstPts) * av_q2d(st->time_base);
    return c;
}

int checkRecordings(const QString& folder)
{
    av_log_set_level(AV_LOG_ERROR); // a file of garbage key frames has no picture format
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.mp4")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    std::printf("== recording files: %lld\n", static_cast<long long>(files.size()));
    int readable = 0;
    int decoding = 0;
    for (const QString& path : files) {
        const FileCheck c = checkRecording(path);
        readable += c.readable() ? 1 : 0;
        decoding += c.readable() && c.firstKey && c.decoded > 0 ? 1 : 0;
        std::printf("   %-48s %8lld bytes  %s %dx%d  %4ld frames (decoded %4ld, errors %ld)"
                    "  %5.1f s  %s\n",
                    qPrintable(QDir(folder).relativeFilePath(path)), static_cast<long long>(QFileInfo(path).size()),
                    c.h264 ? "h264" : "----", c.width, c.height, c.frames, c.decoded, c.decodeErrors,
                    c.seconds, c.verdict());
    }
    long expected = 0;
    QFile counts(QDir(folder).filePath(QStringLiteral("expected-recordings")));
    if (counts.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : counts.readAll().split('\n'))
            expected += line.toLong();
    }
    std::printf("   readable %d of %lld, starting on a key frame whose pictures decode %d;"
                " recordings begun while their stream played: %ld\n",
                readable, static_cast<long long>(files.size()), decoding, expected);
    return int(files.size()) - readable;
}

const char* signalName(int sig)
{
    const char* name = strsignal(sig);
    return name ? name : "?";
}

struct ChildEnd {
    bool crashed = false;
    bool hung = false;
    int status = 0;
};

// Runs the workload in a child for the given time; its lines are passed on.
// A child silent for hangSeconds is taken for hung and aborted.
ChildEnd runChildProcess(const char* self, const Options& options, double seconds, double hangSeconds)
{
    ChildEnd end;
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        return end;
    std::vector<std::string> args = {self, "--child", "--seconds", std::to_string(seconds),
                                     "--phase-seconds", std::to_string(options.phaseSeconds),
                                     "--size",
                                     std::to_string(options.size.width()) + "x"
                                         + std::to_string(options.size.height()),
                                     "--keep", options.folder.toStdString()};
    if (!options.dump.isEmpty()) {
        args.push_back("--dump");
        args.push_back(options.dump.toStdString());
    }
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFd[1], STDOUT_FILENO);
        close(pipeFd[0]);
        close(pipeFd[1]);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(pipeFd[1]);
    if (pid < 0) {
        close(pipeFd[0]);
        return end;
    }
    std::string pending;
    std::string lastLine;
    auto quiet = Clock::now();
    for (;;) {
        pollfd p{pipeFd[0], POLLIN, 0};
        const int n = poll(&p, 1, 1000);
        if (n > 0) {
            char buf[4096];
            const ssize_t got = read(pipeFd[0], buf, sizeof buf);
            if (got <= 0)
                break;
            quiet = Clock::now();
            std::fwrite(buf, 1, size_t(got), stdout);
            std::fflush(stdout);
            pending.append(buf, size_t(got));
            for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
                lastLine = pending.substr(0, nl);
                pending.erase(0, nl + 1);
            }
        } else if (std::chrono::duration<double>(Clock::now() - quiet).count() > hangSeconds && !end.hung) {
            std::printf("!! child silent for %.0f s: taken for hung, aborted (last line: %s)\n",
                        hangSeconds, lastLine.c_str());
            end.hung = true;
            kill(pid, SIGABRT);
        }
    }
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    end.status = status;
    if (WIFSIGNALED(status) && !end.hung) {
        end.crashed = true;
        std::printf("!! child crashed: signal %d (%s); last line: %s\n", WTERMSIG(status),
                    signalName(WTERMSIG(status)), lastLine.c_str());
    } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        std::printf("!! child ended with exit code %d\n", WEXITSTATUS(status));
    }
    return end;
}

int runParent(const char* self, Options options)
{
    QTemporaryDir temporary;
    if (!options.keep) {
        if (!temporary.isValid())
            return 1;
        options.folder = temporary.path();
    }
    QDir().mkpath(options.folder);
    const double hangSeconds = std::max(180.0, 3 * options.phaseSeconds);
    const auto start = Clock::now();
    int crashes = 0;
    int hangs = 0;
    int failures = 0;
    for (bool first = true;; first = false) {
        const double left = options.seconds - std::chrono::duration<double>(Clock::now() - start).count();
        // A child after a crash runs only when two phases still fit.
        if (!first && left < 2 * options.phaseSeconds)
            break;
        const ChildEnd end = runChildProcess(self, options, left, hangSeconds);
        crashes += end.crashed ? 1 : 0;
        hangs += end.hung ? 1 : 0;
        const bool clean = WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0 && !end.hung;
        if (clean)
            break;
        failures += end.crashed || end.hung ? 0 : 1;
        if (crashes + hangs + failures >= 3)
            break;
        std::printf("!! a new child runs the rest of the time\n");
    }
    std::printf("== crashes %d, hangs %d, other failed children %d\n", crashes, hangs, failures);
    const int unreadable = checkRecordings(options.folder);
    if (options.keep)
        std::printf("   files kept in %s\n", qPrintable(options.folder));
    return crashes || hangs || failures || unreadable ? 1 : 0;
}

int usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--minutes N | --seconds N] [--phase-seconds S] [--size WxH] [--keep DIR]"
                 " [--dump DIR]\n",
                 program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg(argv[i]);
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--child") {
            options.child = true;
        } else if (arg == "--minutes" && value) {
            options.seconds = std::max(0.5, std::atof(value)) * 60;
            ++i;
        } else if (arg == "--seconds" && value) {
            options.seconds = std::max(20.0, std::atof(value));
            ++i;
        } else if (arg == "--phase-seconds" && value) {
            options.phaseSeconds = std::max(10.0, std::atof(value));
            ++i;
        } else if (arg == "--size" && value && parseSize(value, &options.size)) {
            ++i;
        } else if (arg == "--keep" && value) {
            options.folder = QString::fromLocal8Bit(value);
            options.keep = true;
            ++i;
        } else if (arg == "--dump" && value) {
            options.dump = QString::fromLocal8Bit(value);
            ++i;
        } else {
            return usage(argv[0]);
        }
    }
    if (options.child)
        return runChild(argc, argv, options);
    return runParent(argv[0], options);
}
