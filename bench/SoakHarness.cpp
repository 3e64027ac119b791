/*
 * Runs a soak workload in a child process, watches that child from the parent and measures what
 * the workload leaves behind. The parent starts its own executable again with --child, passes the
 * child's lines on, and replaces a child that crashed, hung or failed while time remains. In the
 * child, Phases lays out the run on a time axis, and each phase goes through beginPhase,
 * logInAndWork and logOutUntil, which fill one PhaseEnd. The samples taken after the logouts feed
 * the slopes in printMemory, while ReturnWatch and TimedStatuses time how the login and the
 * pictures come back. After the last child the parent checks the files left in the run's folder,
 * and both results decide the exit code.
 */
#include "SoakHarness.h"

#include "app/Coravel.h"
#include "common/KorvanaEvent.h"
#include "device/DeviceEventInfo.h"

#include "FfmpegOwners.h"
#include "vexanet_sim.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace soak {

using liveview_bench::Clock;

namespace {

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

const char* signalName(int sig)
{
    const char* name = strsignal(sig);
    return name ? name : "?";
}

struct InputFormatClose {
    // The call wants the address of a pointer so that it can null it; here that is the deleter's
    // own copy.
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
using InputFormatPtr = std::unique_ptr<AVFormatContext, InputFormatClose>;

} // namespace

Sample sample()
{
    const struct mallinfo2 mi = mallinfo2();
    Sample s;
    s.rssKb = liveview_bench::statusKb("VmRSS:");
    s.anonKb = liveview_bench::statusKb("RssAnon:");
    // Blocks that malloc maps one by one are not part of its arenas, so hblkhd is added both to
    // the bytes in use and to the bytes held.
    s.heapKb = long((mi.uordblks + mi.hblkhd) / 1024);
    s.mallocKb = long((mi.arena + mi.hblkhd) / 1024);
    s.fds = openDescriptors();
    // The Threads line holds a plain count, so the result is not in kB despite the helper's name.
    s.threads = int(liveview_bench::statusKb("Threads:"));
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

// Uses the closed form of the least-squares line, then turns per second into per minute. For (0 s,
// 10) and (60 s, 12) the sums give d = 2 * 3600 - 60 * 60 = 3600 and (2 * 720 - 60 * 22) / 3600 =
// 0.033 per second, which is 2 per minute. With no point, one point or equal times d is 0, and so
// is the slope.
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

void printMemory(const std::vector<PhaseEnd>& phases)
{
    if (phases.empty())
        return;
    const PhaseEnd& first = phases.front();
    const PhaseEnd& last = phases.back();
    std::printf("   start (end of phase 0, warm):  %s\n", describe(first.playing).constData());
    std::printf("   end (end of phase %d):         %s\n", last.index, describe(last.playing).constData());
    std::printf("   logged out after phase 0:      %s\n", describe(first.loggedOut).constData());
    std::printf("   logged out after phase %d:     %s\n", last.index, describe(last.loggedOut).constData());
    // The logged-out state is the same after every phase, whatever its fault.
    std::vector<std::pair<double, double>> rss, heap, fds, threads;
    // Phase 0 is the warm-up and would tilt the slopes, but with only two phases it stays in,
    // since one point has no slope.
    for (size_t i = phases.size() > 2 ? 1 : 0; i < phases.size(); ++i) {
        const double t = phases[i].endSeconds;
        const Sample& s = phases[i].loggedOut;
        rss.emplace_back(t, s.rssKb / 1024.0);
        heap.emplace_back(t, s.heapKb / 1024.0);
        fds.emplace_back(t, s.fds);
        threads.emplace_back(t, s.threads);
    }
    std::printf("   logged out, slope per minute after warm-up: rss %+.3f MB, heap %+.3f MB,"
                " fds %+.2f, threads %+.2f\n",
                slopePerMinute(rss), slopePerMinute(heap), slopePerMinute(fds), slopePerMinute(threads));
}

std::pair<long, long> pictureTotals(const std::vector<PhaseEnd>& phases)
{
    std::pair<long, long> totals{0, 0};
    for (const PhaseEnd& p : phases) {
        totals.first += p.decoded;
        totals.second += p.handed;
    }
    return totals;
}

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
    // fopen takes the name as bytes in the file system's encoding, not as a QString.
    const QByteArray xml = QFile::encodeName(dir.filePath(QString::asprintf("malloc-%02d.xml", phase)));
    if (FILE* f = std::fopen(xml.constData(), "w")) {
        malloc_info(0, f);
        std::fclose(f);
    }
}

// Lays the restarts on multiples of restartEvery and fills the gaps with ordinary phases. For 600
// s with phases of 120 s and restarts of 50 s every 120 s, and a minimum of at most 70 s, restarts
// begin at 120, 240, 360 and 480. The gaps are 0 to 120 and then 70 s after each restart: 9 phases
// in all. A restart at 600 would not fit and ends the loop.
Phases::Phases(const RunOptions& options, double restartSeconds)
    : seconds(options.seconds), m_restartEvery(options.restartEvery), m_restartSeconds(restartSeconds)
{
    const double length = std::max(options.minPhaseSeconds, options.phaseSeconds);
    double from = 0;
    // Each restart phase needs a phase before it and a last one after it.
    for (int k = 1; m_restartEvery > 0; ++k) {
        const double at = k * m_restartEvery;
        // The first restart that does not fit ends the search, even if a later multiple would have
        // a longer gap before it. When restartEvery is below the shortest phase, the run therefore
        // has no restart at all.
        if (at - from < options.minPhaseSeconds || at + restartSeconds + options.minPhaseSeconds > seconds)
            break;
        fill(from, at, length);
        from = at + restartSeconds;
        m_ends.push_back(from);
        m_restarts.push_back(true);
    }
    if (m_ends.empty()) {
        // No restart: phases of one length, as many as fit.
        const int n = std::max(2, int(seconds / options.phaseSeconds + 0.5));
        // The phases share the whole time equally, so their length can differ from the one asked
        // for: 100 s at 120 s a phase still gives two phases of 50 s.
        for (int k = 0; k < n; ++k) {
            m_ends.push_back(seconds * (k + 1) / n);
            m_restarts.push_back(false);
        }
    } else {
        fill(from, seconds, length);
    }
    count = int(m_ends.size());
}

// Rounds to the nearest number of phases and stretches or shrinks them to fit: 300 s at a length
// of 120 gives int(2.5 + 0.5) = 3 phases of 100 s. A gap shorter than half a length still gets one
// phase. Each end is worked out from the whole gap, so rounding errors do not add up.
void Phases::fill(double from, double to, double length)
{
    const int n = std::max(1, int((to - from) / length + 0.5));
    for (int k = 1; k <= n; ++k) {
        m_ends.push_back(from + (to - from) * k / n);
        m_restarts.push_back(false);
    }
}

double Phases::elapsed() const
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int Phases::restarts() const
{
    return int(std::count(m_restarts.begin(), m_restarts.end(), true));
}

QByteArray Phases::describe() const
{
    std::vector<long> lengths;
    for (int k = 0; k < count; ++k) {
        // Whole seconds make lengths that differ only by a fraction count as one.
        const long length = std::lround(end(k) - (k > 0 ? end(k - 1) : 0));
        if (std::find(lengths.begin(), lengths.end(), length) == lengths.end())
            lengths.push_back(length);
    }
    QByteArray text = QByteArray::number(count) + " phases of ";
    for (size_t i = 0; i < lengths.size(); ++i)
        text += (i == 0 ? "" : i + 1 < lengths.size() ? ", " : " and ") + QByteArray::number(qlonglong(lengths[i]));
    return text
           + QString::asprintf(" s, a login each, %d of them restarts of %.0f s every %.0f s", restarts(),
                               m_restartSeconds, m_restartEvery)
                 .toLatin1();
}

size_t Phases::fault(int k, size_t n, int only) const
{
    if (k == 0 || k == count - 1 || n < 2 || restart(k))
        return 0;
    if (only > 0)
        return size_t(only);
    // The rotation goes on past the restart phases.
    const int turn = int(std::count(m_restarts.begin() + 1, m_restarts.begin() + k, false));
    // turn counts the ordinary phases between phase 0 and k. With restarts in phases 1, 3, 5 and 7
    // of 9 and a list of n = 3, phases 2, 4 and 6 have turns 0, 1 and 2 and get faults 1, 2 and 1.
    return 1 + size_t(turn) % (n - 1);
}

void beginPhase(const Phases& phases, int index, const char* fault, PhaseEnd* phase)
{
    phase->index = index;
    // Only the pointer is kept, so the text must live as long as the PhaseEnd; a string literal
    // does.
    phase->fault = fault;
    phase->restart = phases.restart(index);
    std::printf("phase %2d at %5.0f s: %s\n", index, phases.elapsed(), fault);
}

void logInAndWork(Coravel* control, const Phases& phases, double end, PhaseEnd* phase,
                  const std::function<void()>& work)
{
    // The counters run on over the whole process, so a phase's own pictures are the difference
    // between its end and its start.
    const long decoded0 = liveview_bench::g_counters.decoded;
    const long handed0 = liveview_bench::g_counters.handed;
    phase->loggedIn = liveview_bench::logIn(control, 30);
    if (phase->loggedIn) {
        work();
    } else {
        std::printf("   no login\n");
        // The last second is left for the logout, so that a phase without a login still ends about
        // on time.
        liveview_bench::runFor(std::max(0.0, end - phases.elapsed() - 1.0));
    }
    phase->decoded = liveview_bench::g_counters.decoded - decoded0;
    phase->handed = liveview_bench::g_counters.handed - handed0;
    phase->playing = sample();
}

void logOutUntil(Coravel* control, const Phases& phases, double end, const QString& dump, PhaseEnd* phase)
{
    control->onTabClicked(Coravel::kTabLogout);
    liveview_bench::waitFor([&] { return control->loginScreen() != nullptr; }, 10);
    // A phase that has overrun still gets half a second logged out before the sample, so the phase
    // can end later than planned.
    liveview_bench::runFor(std::max(0.5, end - phases.elapsed()));
    phase->loggedOut = sample();
    dumpMemory(dump, phase->index);
    // Noted after the dump as the real end; printMemory uses it as the time of the logged-out
    // sample.
    phase->endSeconds = phases.elapsed();
}

void printSamples(const PhaseEnd& phase)
{
    std::printf("   playing:    %s\n   logged out: %s\n", describe(phase.playing).constData(),
                describe(phase.loggedOut).constData());
}

// Sees the statuses as an event filter on the control, and only those of the given login. The
// control must outlive this object, because the destructor calls it to remove the filter.
TimedStatuses::TimedStatuses(QObject* control, int loginHandle) : m_control(control), m_handle(loginHandle)
{
    m_control->installEventFilter(this);
}

TimedStatuses::~TimedStatuses()
{
    m_control->removeEventFilter(this);
}

int TimedStatuses::count(int status) const
{
    return int(std::count(m_seen.begin(), m_seen.end(), status));
}

long long TimedStatuses::lastNs(int status) const
{
    // Goes backwards, so the first match is the latest one. m_seen and m_times grow together and
    // share their indices.
    for (size_t i = m_seen.size(); i-- > 0;)
        if (m_seen[i] == status)
            return m_times[i];
    return 0;
}

bool TimedStatuses::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Type(KorvanaEvent::DeviceStatus)) {
        auto* info = reinterpret_cast<const STATUS_EVENT_INFO*>(static_cast<KorvanaEvent*>(event)->param1());
        if (info && info->loginHandle == m_handle) {
            m_seen.push_back(info->status);
            // The time at which the event reaches the control, which includes its wait in the
            // event queue.
            m_times.push_back(liveview_bench::nowNs());
        }
    }
    // Never takes the event away: the control must still handle its own statuses.
    return false;
}

// The recorder counts on the steady clock in microseconds, as nowNs does in
// nanoseconds.
RecorderReturns recorderReturns()
{
    VXSIM_RECORDER_PHASE p{};
    RecorderReturns out;
    if (vxsim_recorder_phase(&p) != 0)
        return out;
    out.away = p.away == 1;
    out.returns = p.returns;
    // Zero stays zero and means that no return has been seen.
    out.lastReturnNs = p.lastReturnUs > 0 ? p.lastReturnUs * 1000 : 0;
    return out;
}

long long ReturnWatch::followReturn()
{
    // Once a return is noted, later calls keep its time and do not ask the recorder again, so all
    // figures of this watch refer to the same moment.
    if (m_lost && m_returnNs == 0) {
        const RecorderReturns recorder = recorderReturns();
        if (recorder.returns > 0)
            m_returnNs = recorder.lastReturnNs;
    }
    return m_returnNs;
}

// Only sinks that had pictures at the loss count. With the return at 10 s, the login back at 12 s
// and the last sink's first picture at 15.5 s, seconds is 5.5 and fromLogin 3.5.
ReturnFigures ReturnWatch::figures(long long loginNs, double withinSeconds) const
{
    ReturnFigures f;
    f.returned = m_returnNs != 0;
    long long last = 0;
    for (size_t i = 0; i < m_played.size(); ++i) {
        if (!m_played[i])
            continue;
        ++f.before;
        const long long first = m_watches[i]->first();
        if (first == 0)
            continue;
        ++f.back;
        f.inTime += first - m_returnNs <= withinSeconds * 1e9 ? 1 : 0;
        last = std::max(last, first);
    }
    // A time to the last sink means something only when every counted sink has come back;
    // otherwise both times stay at -1. fromLogin is also -1 when the login's time is not after the
    // recorder's return.
    if (f.returned && f.back == f.before && last != 0) {
        f.seconds = double(last - m_returnNs) / 1e9;
        f.fromLogin = loginNs > m_returnNs ? double(last - loginNs) / 1e9 : -1;
    }
    return f;
}

namespace {

QByteArray secondsText(double s)
{
    // Negative is the mark for a figure that does not exist, not a time.
    return s < 0 ? QByteArray("-") : QByteArray::number(s, 'f', 2);
}

} // namespace

void printReturn(const ReturnFigures& f, const char* things, double withinSeconds)
{
    if (!f.returned) {
        std::printf("   the recorder did NOT come back in the phase\n");
        return;
    }
    std::printf("   after the return: %ss with pictures before %d, again %d, within %.0f s %d; return to the"
                " last %s's first picture %s s (from the login's return %s s)\n",
                things, f.before, f.back, withinSeconds, f.inTime, things, secondsText(f.seconds).constData(),
                secondsText(f.fromLogin).constData());
}

void printReturns(const std::vector<PhaseEnd>& phases, const char* things, double withinSeconds)
{
    int restarts = 0, back = 0, inTime = 0;
    QByteArray seconds, fromLogin;
    for (const PhaseEnd& phase : phases) {
        if (!phase.restart)
            continue;
        const ReturnFigures& f = phase.back;
        ++restarts;
        back += f.returned && f.back == f.before ? 1 : 0;
        inTime += f.returned && f.inTime == f.before ? 1 : 0;
        // Each restart adds one entry, a dash when there is no figure, so the two lists stay in
        // step with each other and with the order of the restarts.
        seconds += " " + secondsText(f.seconds);
        fromLogin += " " + secondsText(f.fromLogin);
    }
    std::printf("   restarts %d: every %s had pictures again in %d, within %.0f s of the return in %d;"
                " return to the last %s's first picture (s):%s; from the login's return:%s\n",
                restarts, things, back, withinSeconds, inTime, things,
                seconds.isEmpty() ? " -" : seconds.constData(), fromLogin.isEmpty() ? " -" : fromLogin.constData());
}

// The tests go from the worst finding to the mildest, and the first that applies names the file.
const char* FileCheck::verdict() const
{
    if (!readable())
        return "NOT READABLE";
    if (decoded == 0)
        return "readable, no picture decodes";
    return firstKey ? "readable" : "readable, starts on no key frame";
}

// Returns early with whatever is known so far. Frames are counted only once a decoder is open, so
// readable() is false after each of these early returns.
FileCheck checkMp4(const QString& path)
{
    FileCheck c;
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return c;
    // Ownership starts only here: a failed avformat_open_input has already freed the context.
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
    int64_t endPts = AV_NOPTS_VALUE;
    auto drain = [&] {
        // One packet can give no picture or several, so the decoder is emptied until it has no
        // more to give.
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
                // Packets come in decoding order, in which a later packet can have an earlier
                // time, hence the maximum. AV_NOPTS_VALUE is the smallest 64-bit number, so the
                // first real time replaces it.
                endPts = std::max<int64_t>(endPts, pkt->pts + pkt->duration);
            }
            // A refused packet is counted and the reading goes on, so one damaged frame does not
            // hide the rest of the file.
            if (avcodec_send_packet(decoder.get(), pkt.get()) < 0)
                ++c.decodeErrors;
            drain();
        }
        av_packet_unref(pkt.get());
    }
    // A null packet tells the decoder that the input is over, and it then gives out the pictures
    // it still holds back for reordering.
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    // Time base units become seconds: 25 frames of 3600 units at 1/90000 span 90000 units, or 1 s.
    if (firstPts != AV_NOPTS_VALUE)
        c.seconds = double(endPts - firstPts) * av_q2d(st->time_base);
    return c;
}

QStringList mp4Files(const QString& folder, bool parts)
{
    QStringList files;
    QStringList patterns{QStringLiteral("*.mp4")};
    // The first pattern must match the whole name, so it does not find NAME.mp4.part.
    if (parts)
        patterns << QStringLiteral("*.mp4.part");
    QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The iterator promises no order; sorting makes the lists of different runs comparable.
    files.sort();
    return files;
}

ChildEnd runChildProcess(std::vector<std::string> args, double hangSeconds)
{
    ChildEnd end;
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        return end;
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        // The child's standard output becomes the pipe. Both original descriptors are closed, so
        // that the pipe ends when the child's output does.
        dup2(pipeFd[1], STDOUT_FILENO);
        close(pipeFd[0]);
        close(pipeFd[1]);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        // Starts the running binary whatever the working directory or the name in args. execv
        // returns only on failure; _exit then ends the copy without running the parent's exit
        // handlers, and the parent reports exit code 127.
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    // While the parent held a writing end of its own, read would never report the end of the
    // child's output.
    close(pipeFd[1]);
    if (pid < 0) {
        close(pipeFd[0]);
        return end;
    }
    std::string pending;
    std::string lastLine;
    auto quiet = Clock::now();
    for (;;) {
        // Waking once a second lets the loop measure the silence even when nothing arrives.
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
            // A read can end in the middle of a line, so the rest waits in pending until its
            // newline comes. lastLine is always a complete line for the messages about a crash or
            // a hang.
            for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
                lastLine = pending.substr(0, nl);
                pending.erase(0, nl + 1);
            }
        } else if (std::chrono::duration<double>(Clock::now() - quiet).count() > hangSeconds && !end.hung) {
            std::printf("!! child silent for %.0f s: taken for hung, aborted (last line: %s)\n", hangSeconds,
                        lastLine.c_str());
            // Set before the signal, so the child is aborted only once and its death by SIGABRT is
            // not counted as a crash as well. The loop then reads on until the pipe closes.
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

Supervision supervise(double seconds, double phaseSeconds,
                      const std::function<std::vector<std::string>(double left)>& argsFor)
{
    // Three phases of silence, but at least three minutes: 180 s for phases of 30 s, 360 s for
    // phases of 120 s.
    const double hangSeconds = std::max(180.0, 3 * phaseSeconds);
    const auto start = Clock::now();
    Supervision s;
    for (bool first = true;; first = false) {
        const double left = seconds - std::chrono::duration<double>(Clock::now() - start).count();
        // A child after a crash runs only when two phases still fit.
        if (!first && left < 2 * phaseSeconds)
            break;
        const ChildEnd end = runChildProcess(argsFor(left), hangSeconds);
        s.crashes += end.crashed ? 1 : 0;
        s.hangs += end.hung ? 1 : 0;
        const bool clean = WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0 && !end.hung;
        if (clean)
            break;
        s.failures += end.crashed || end.hung ? 0 : 1;
        // Three bad ends of whatever kind stop the run, so a child that fails at once is not
        // started over and over.
        if (s.crashes + s.hangs + s.failures >= 3)
            break;
        std::printf("!! a new child runs the rest of the time\n");
    }
    std::printf("== crashes %d, hangs %d, other failed children %d\n", s.crashes, s.hangs, s.failures);
    return s;
}

bool takeOption(int argc, char** argv, int* i, RunOptions* options)
{
    const std::string arg(argv[*i]);
    const char* value = *i + 1 < argc ? argv[*i + 1] : nullptr;
    // The only option without a value, so it comes before the test for one.
    if (arg == "--child") {
        options->child = true;
        return true;
    }
    if (!value)
        return false;
    if (arg == "--minutes") {
        // atof gives 0 for text that is no number, and the lower bounds here and below turn that
        // into the shortest run or phase.
        options->seconds = std::max(0.5, std::atof(value)) * 60;
    } else if (arg == "--seconds") {
        options->seconds = std::max(20.0, std::atof(value));
    } else if (arg == "--phase-seconds") {
        options->phaseSeconds = std::max(options->minPhaseSeconds, std::atof(value));
    } else if (arg == "--restart-every") {
        options->restartEvery = std::max(0.0, std::atof(value));
    } else if (arg == "--keep") {
        options->folder = QString::fromLocal8Bit(value);
        options->keep = true;
    } else if (arg == "--dump") {
        options->dump = QString::fromLocal8Bit(value);
    } else {
        return false;
    }
    // Steps onto the value; the caller's own loop steps past it. When the option is not taken, *i
    // stays as it was, so the caller can try its own options.
    ++*i;
    return true;
}

int runChild(int argc, char** argv, const RunOptions& options, const QByteArray& pictures,
             const std::function<int(liveview_bench::SimSetup& setup)>& work)
{
    // On a pipe stdout is normally buffered in blocks. The parent would take a filling buffer for
    // silence, and the last lines before a crash would be lost.
    setvbuf(stdout, nullptr, _IOLBF, 0); // the parent reads the lines as they come
    // The recorder's AAC encoder talks at its close, the decoder at every
    // garbage frame.
    av_log_set_level(AV_LOG_FATAL);
    // Declared before the application, so it is destroyed after it.
    liveview_bench::SimSetup setup(options.folder, pictures);
    if (!setup.ok()) {
        std::fprintf(stderr, "no folder for the recorder's profile\n");
        return 1;
    }
    QApplication app(argc, argv);
    return work(setup);
}

int runParent(const char* self, RunOptions options, const std::vector<std::string>& extra,
              const std::function<int(const QString& folder)>& check)
{
    // Lives until the function returns, so the folder is still there for the check and is then
    // removed with its files.
    QTemporaryDir temporary;
    if (!options.keep) {
        if (!temporary.isValid())
            return 1;
        options.folder = temporary.path();
    }
    QDir().mkpath(options.folder);
    const Supervision run = supervise(options.seconds, options.phaseSeconds, [&](double left) {
        // The child always gets --keep, since that is how it learns the folder; only the parent's
        // own keep tells whether the files stay. Its --seconds is the time left, not the whole
        // run.
        std::vector<std::string> args = {self, "--child", "--seconds", std::to_string(left), "--phase-seconds",
                                         std::to_string(options.phaseSeconds), "--restart-every",
                                         std::to_string(options.restartEvery), "--keep",
                                         options.folder.toStdString()};
        args.insert(args.end(), extra.begin(), extra.end());
        if (!options.dump.isEmpty()) {
            args.push_back("--dump");
            args.push_back(options.dump.toStdString());
        }
        return args;
    });
    // The files are checked even after a crash. A crash counts against the run even when a later
    // child ended well.
    const int faults = check(options.folder);
    if (options.keep)
        std::printf("   files kept in %s\n", qPrintable(options.folder));
    return !run.clean() || faults ? 1 : 0;
}

} // namespace soak
