// Soak run: the live view of 64 tiles against the simulated recorder for a
// long, fixed time (10 minutes unless told otherwise), logging out and in
// again every phase, each login with a fault of the recorder's profile: the
// login ended or the connection lost under the playing tiles, malformed or
// oversized replies, every reply also sent for a login handle no record
// has, stream headers with impossible lengths or cut short, frames of
// garbage. The first and the last phase have no fault. Every two minutes
// (--restart-every) a phase of its own has the recorder restart under the
// tiles: away 20 s, then back, and every tile that played must play again
// within 10 s of its return, without a hand. Manual recordings start and
// stop on four tiles meanwhile, and the replies are asked for every few
// seconds. The workload runs in a child process, so that a crash or a hang
// is seen and reported (and the rest of the time run in a new child); the
// parent then reads back every recording file written.
//
// Printed: crashes and hangs; per phase and in all the pictures the
// decoder delivered and those handed to the tiles (the difference is lost
// before the renderer); per restart the time from the recorder's return
// (and from the login's) to the last tile's first picture, and the tiles
// that played again within 10 s; resident memory, heap in use, open descriptors and
// threads at the start (the end of the first phase, once warm) and at the
// end (the end of the last phase, the same state), and after each logout;
// the recording files, each with whether it opens as an MP4 with the
// stream's H.264 parameters and frames, and whether it starts on a key
// frame and its pictures decode. Run by hand under a display, never as a test:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_soak
//       [--minutes N | --seconds N] [--phase-seconds S] [--restart-every S]
//       [--size WxH] [--keep DIR] [--dump DIR] [--pictures plain|textured]
//
// --restart-every 0 leaves the restart phases out.
// --pictures textured gives the cameras textured, moving pictures at the bit
// rates of real cameras (the recorder's profile key "pictures").
// --keep leaves the recordings (and the profile and settings) in DIR.
// --dump writes, after each logout, the child's memory mappings
// (smaps-NN.txt) and malloc's account of its arenas (malloc-NN.xml) to DIR.

#include "LiveViewSetup.h"
#include "SoakHarness.h"

#include "app/Coravel.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRequests.h"
#include "liveview/MainView.h"
#include "liveview/MainviewVideoWidget.h"
#include "liveview/VideoForm.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace liveview_bench;
using namespace soak;

namespace {

struct Options : RunOptions {
    Options() : RunOptions(30, 10) {}
    QSize size{1600, 1000};
    QByteArray pictures = "plain"; // the cameras' pictures (the profile's key)
};

// ---------------------------------------------------------------------------
// The faults, one per phase.

struct Fault {
    const char* name;
    QByteArray profile;      // members of the profile's "faults"
    std::vector<int> silent; // channels whose streams never start
    int dropStatus = 0;      // the login ends under the tiles with this status
};

// The recorder goes away well after the tiles began to play (its time
// counts from the login) and is back in time for the tiles' return to be
// watched.
const Fault kRestart{"recorder restarts (away 20 s, back)",
                     R"("restart": {"afterMs": 10000, "downMs": 20000})", {}, 0};
constexpr double kRestartPhaseSeconds = 60;
// Every tile that played plays again this soon after the return.
constexpr double kBackWithinSeconds = 10;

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
// The child: the workload.

struct PhaseResult : PhaseEnd {
    bool started = false; // every stream that should play did
    int tilesWithPictures = 0;
    int tilesExpected = 0;
};

// A manual recording as its files come: one from its start while the
// recorder answers, and one more from each return of the recorder while
// it is on (the file open at a loss is closed whole).
struct Recording {
    bool on = false;
    int files = 0;
};

class Soak {
public:
    Soak(SimSetup& setup, const Options& options)
        : m_setup(setup), m_options(options), m_phases(options, kRestartPhaseSeconds)
    {
    }

    int run()
    {
        m_control = makeControl(m_options.size);
        m_phases.start = Clock::now();
        const std::vector<Fault> all = faults();
        std::printf("== soak: %d tiles for %.0f s, %s; recording on tiles %d %d %d %d\n", kChannels,
                    m_phases.seconds, m_phases.describe().constData(), kRecordingTiles[0] + 1,
                    kRecordingTiles[1] + 1, kRecordingTiles[2] + 1, kRecordingTiles[3] + 1);
        g_counting = true;
        for (int k = 0; k < m_phases.count; ++k) {
            const Fault& fault = m_phases.restart(k) ? kRestart : all[m_phases.fault(k, all.size())];
            m_results.push_back(runPhase(k, fault, m_phases.end(k)));
        }
        g_counting = false;
        report();
        m_control.reset();
        return 0;
    }

private:
    double elapsed() const { return m_phases.elapsed(); }

    PhaseResult runPhase(int index, const Fault& fault, double end)
    {
        PhaseResult r;
        beginPhase(m_phases, index, fault.name, &r);
        QByteArray profile = fault.profile;
        if (fault.dropStatus) {
            // Well after the tiles began to play, well before the phase ends.
            const int dropMs = std::max(3000, int((end - elapsed()) * 600));
            profile = QString::asprintf("\"dropAfterMs\": %d, \"dropStatus\": %d", dropMs,
                                        fault.dropStatus)
                          .toLatin1();
        }
        m_setup.setFaults(profile);
        logInAndWork(m_control.get(), m_phases, end, &r, [&] { play(fault, end, &r); });
        logOutUntil(m_control.get(), m_phases, end, m_options.dump, &r);
        std::printf("   %s%s; tiles with pictures %d of %d; decoded %ld, handed %ld, lost %ld\n",
                    r.started ? "streams started" : "streams did NOT all start",
                    fault.dropStatus || r.restart ? (r.dropped ? ", login dropped" : ", NO drop seen") : "",
                    r.tilesWithPictures, r.tilesExpected, r.decoded, r.handed, r.decoded - r.handed);
        if (r.restart)
            printReturn(r.back, "tile", kBackWithinSeconds);
        printSamples(r);
        std::fflush(stdout);
        return r;
    }

    void play(const Fault& fault, double end, PhaseResult* r)
    {
        TimedStatuses statuses(m_control.get(), recorderHandle());
        LiveTiles tiles(m_control->mainView()->videoWidget(), kChannels);
        tiles.layout();
        r->started = tiles.play(20, fault.silent);
        tiles.tap();
        r->tilesExpected = kChannels - int(fault.silent.size());
        m_online = true;
        m_seenStatuses = 0;
        ReturnWatch returns;

        // A tick a second: recordings start at 2 s and stop at 10 s on the
        // first tile (a second later on each next one) and start again at
        // 14 s, left to end with the phase; the replies are asked for every
        // 5 s.
        const auto t0 = Clock::now();
        for (int tick = 1; elapsed() < end - 1.5; ++tick) {
            const auto at = t0 + std::chrono::seconds(tick);
            runFor(std::max(0.0, std::chrono::duration<double>(at - Clock::now()).count()));
            followLogin(statuses);
            if (r->restart && !returns.lost() && !m_online)
                returns.lose(tiles.taps());
            returns.followReturn();
            for (int k = 0; k < 4; ++k) {
                const int t = tick - k;
                if (t == 2 || t == 10 || t == 14)
                    toggleRecording(kRecordingTiles[k], tiles.tile(kRecordingTiles[k]));
            }
            if (tick % 5 == 0 && recorderHandle() > 0) {
                for (int code : {1020, 2005, 2510, 3803})
                    DeviceRequests::getConfig(recorderHandle(), code);
            }
        }
        for (const auto& tap : tiles.taps())
            r->tilesWithPictures += tap->pictures > 0 ? 1 : 0;
        r->dropped = (fault.dropStatus && statuses.count(fault.dropStatus) > 0)
                  || (r->restart && statuses.count(57) > 0);
        if (r->restart)
            r->back = returns.figures(statuses.lastNs(4), kBackWithinSeconds);
        endRecordings();
        tiles.untap();
    }

    // The losses and returns of the login, in their order: a recording on
    // at a return goes on into a new file.
    void followLogin(const TimedStatuses& statuses)
    {
        for (; m_seenStatuses < statuses.size(); ++m_seenStatuses) {
            const int status = statuses.at(m_seenStatuses);
            if (m_online && (status == 57 || status == 2 || status == 3)) {
                m_online = false;
            } else if (!m_online && status == 4) {
                m_online = true;
                for (auto& entry : m_recordings)
                    entry.second.files += entry.second.on ? 1 : 0;
            }
        }
    }

    // A recording begun while the recorder is away gets its first file's
    // pictures only once it is back.
    void toggleRecording(int index, VideoForm* tile)
    {
        DeviceRecord* dev = tile->getDevice();
        if (!dev)
            return;
        Recording& rec = m_recordings[index];
        const bool was = dev->streamSlots[tile->getStream()].recording;
        tile->recordAction()->trigger();
        const bool is = dev->streamSlots[tile->getStream()].recording;
        if (!was && is) {
            ++m_recordingsStarted;
            m_recordingsAway += m_online ? 0 : 1;
            rec = Recording{true, m_online ? 1 : 0};
        } else if (!was) {
            ++m_recordingsRefused;
        } else if (!is) {
            ++m_recordingsStopped;
            endRecording(rec);
        }
    }

    void endRecording(Recording& rec)
    {
        if (!rec.on)
            return;
        m_filesExpected += rec.files;
        m_headerOnly += rec.files == 0 ? 1 : 0;
        rec = Recording{};
    }

    // The logout ends the recordings still on.
    void endRecordings()
    {
        for (auto& entry : m_recordings)
            endRecording(entry.second);
    }

    void report()
    {
        const std::vector<PhaseEnd> phases(m_results.begin(), m_results.end());
        const auto [decoded, handed] = pictureTotals(phases);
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
        printReturns(phases, "tile", kBackWithinSeconds);
        printMemory(phases);
        std::printf("   recordings: started %d (%d of them while the recorder was away), stopped from the"
                    " menu %d, ended by the logout %d, refused %d; files expected %d (%d of them begun and"
                    " ended while away, with the header alone)\n",
                    m_recordingsStarted, m_recordingsAway, m_recordingsStopped,
                    m_recordingsStarted - m_recordingsStopped, m_recordingsRefused, m_filesExpected + m_headerOnly,
                    m_headerOnly);
        std::fflush(stdout);
        // For the parent, which counts the files (a child after a crash adds its own).
        QFile expected(QDir(m_options.folder).filePath(QStringLiteral("expected-recordings")));
        if (expected.open(QIODevice::Append))
            expected.write(QByteArray::number(m_filesExpected) + '\n');
    }

    SimSetup& m_setup;
    const Options& m_options;
    Phases m_phases;
    std::unique_ptr<Coravel> m_control;
    std::vector<PhaseResult> m_results;
    int m_recordingsStarted = 0;
    int m_recordingsStopped = 0;
    int m_recordingsRefused = 0;
    int m_recordingsAway = 0;
    int m_filesExpected = 0; // with pictures
    int m_headerOnly = 0;
    std::map<int, Recording> m_recordings; // by tile
    bool m_online = true; // the recorder's login, as its statuses tell
    size_t m_seenStatuses = 0;
};

// ---------------------------------------------------------------------------
// The parent: runs the child, sees it crash or hang, reads the recordings.

// A recording of a garbage phase keeps its garbled frames whole: it reads,
// and the decoder refuses those frames and the pictures that follow them
// up to the next key frame.
int checkRecordings(const QString& folder)
{
    av_log_set_level(AV_LOG_ERROR);
    const QStringList files = mp4Files(folder);
    std::printf("== recording files: %lld\n", static_cast<long long>(files.size()));
    int readable = 0;
    int decoding = 0;
    for (const QString& path : files) {
        const FileCheck c = checkMp4(path);
        readable += c.readable() ? 1 : 0;
        decoding += c.playable() ? 1 : 0;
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
                " files of pictures the recordings should have left: %ld\n",
                readable, static_cast<long long>(files.size()), decoding, expected);
    return int(files.size()) - readable;
}

int usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--minutes N | --seconds N] [--phase-seconds S] [--restart-every S] [--size WxH]"
                 " [--keep DIR] [--dump DIR] [--pictures plain|textured]\n",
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
        if (takeOption(argc, argv, &i, &options)) {
            continue;
        } else if (arg == "--size" && value && parseSize(value, &options.size)) {
            ++i;
        } else if (arg == "--pictures" && value
                   && (std::strcmp(value, "plain") == 0 || std::strcmp(value, "textured") == 0)) {
            options.pictures = value;
            ++i;
        } else {
            return usage(argv[0]);
        }
    }
    if (options.child)
        return runChild(argc, argv, options, options.pictures, [&](SimSetup& setup) {
            Soak soak(setup, options);
            return soak.run();
        });
    const std::string size = std::to_string(options.size.width()) + "x" + std::to_string(options.size.height());
    return runParent(argv[0], options, {"--size", size, "--pictures", options.pictures.toStdString()},
                     &checkRecordings);
}
