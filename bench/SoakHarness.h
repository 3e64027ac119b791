// What the soak runs share: their common options, the workload in a child
// process that the parent watches for a crash or a hang (and runs again for
// the rest of the time), the phases of a login each and their steps around
// each soak's own work, the process's memory, descriptors and threads and
// their slopes over the phases, the statuses a login reaches the control
// with, and the read-back of the MP4 files a run leaves.
#ifndef SOAKHARNESS_H
#define SOAKHARNESS_H

#include "LiveViewSetup.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class Coravel;

namespace soak {

// What the process holds.
struct Sample {
    long rssKb = 0;
    long anonKb = 0;
    long heapKb = 0;   // in use, by malloc's count
    long mallocKb = 0; // what malloc holds from the system
    int fds = 0;
    int threads = 0;
};

Sample sample();
QByteArray describe(const Sample& s);
// Least-squares slope per minute of (seconds, value) points.
double slopePerMinute(const std::vector<std::pair<double, double>>& points);
// How the pictures came back after the recorder restarted: of the sinks
// (tiles, cells) that had pictures before it went away, those with
// pictures again, and those that had them within a bound of its return;
// the seconds from its return, and from the login's, to the last one's
// first picture (-1 when not every one came back).
struct ReturnFigures {
    bool returned = false;
    int before = 0;
    int back = 0;
    int inTime = 0;
    double seconds = -1;
    double fromLogin = -1;
};
// What every phase ends with; each soak adds its own figures.
struct PhaseEnd {
    int index = 0;
    const char* fault = "";
    bool restart = false; // the recorder restarted in the phase
    ReturnFigures back;   // a restart: the sinks' pictures after the return
    bool loggedIn = false;
    bool dropped = false; // the login the fault ends was seen to end
    long decoded = 0;     // pictures the decoders delivered to the watched sinks
    long handed = 0;      // of those, the pictures the sinks handed on
    Sample playing;       // at the end of the work, before the logout
    Sample loggedOut;     // after the logout, at the end of the phase
    double endSeconds = 0;
};
// The first and the last phase's samples, and the slopes of those taken
// after each logout from the second phase on (the first is the warm-up).
void printMemory(const std::vector<PhaseEnd>& phases);
// The decoded and handed pictures of all phases.
std::pair<long, long> pictureTotals(const std::vector<PhaseEnd>& phases);
// The mappings and malloc's arenas, for telling where resident memory went
// (nothing without a folder).
void dumpMemory(const QString& folder, int phase);

struct RunOptions;

// The run's phases, a login each: at least two, of about phaseSeconds each;
// the first and the last have no fault. With restarts (restartEvery), a
// phase of restartSeconds begins at every multiple of restartEvery (while
// one fits before the last phase), and the phases between fill the gaps,
// each at least minPhaseSeconds long.
struct Phases {
    Phases(const RunOptions& options, double restartSeconds);
    int count = 2;
    double seconds = 0;
    liveview_bench::Clock::time_point start = liveview_bench::Clock::now();

    double elapsed() const;
    // Seconds into the run at which phase k ends.
    double end(int k) const { return m_ends[size_t(k)]; }
    // Whether the recorder restarts in phase k.
    bool restart(int k) const { return m_restarts[size_t(k)]; }
    int restarts() const;
    // Phase k's fault out of a list of n whose first is no fault: none in
    // the first and the last phase, in between the others (those that are
    // no restart) in turn, or always the list's fault `only` when it is
    // given (1 on).
    size_t fault(int k, size_t n, int only = 0) const;
    // "9 phases of 120, 50 and 70 s, a login each, 4 of them restarts of
    // 50 s every 120 s": the phases' lengths in the order they first come.
    QByteArray describe() const;

private:
    // Phases of about `length` filling [from, to).
    void fill(double from, double to, double length);

    double m_restartEvery = 0;
    double m_restartSeconds = 0;
    std::vector<double> m_ends;
    std::vector<bool> m_restarts;
};

// The steps of a phase around its own work. Says which phase begins, and
// notes whether the recorder restarts in it.
void beginPhase(const Phases& phases, int index, const char* fault, PhaseEnd* phase);
// Logs in (then runs work) and notes the pictures and the process while
// playing; without a login says so and lets the phase run nearly out.
void logInAndWork(Coravel* control, const Phases& phases, double end, PhaseEnd* phase,
                  const std::function<void()>& work);
// Logs out, lets the phase run out and notes the process then (with the
// memory dump of --dump).
void logOutUntil(Coravel* control, const Phases& phases, double end, const QString& dump, PhaseEnd* phase);
// The phase's process while playing and logged out.
void printSamples(const PhaseEnd& phase);

// Counts the statuses of one login that reach the control, in their order
// and with the time (nowNs) each reached it.
class TimedStatuses : public QObject {
public:
    TimedStatuses(QObject* control, int loginHandle);
    ~TimedStatuses() override;
    int count(int status) const;
    size_t size() const { return m_seen.size(); }
    int at(size_t i) const { return m_seen[i]; }
    // When the latest status of this code came; 0 for none.
    long long lastNs(int status) const;

protected:
    bool eventFilter(QObject*, QEvent* event) override;

private:
    QObject* m_control;
    int m_handle;
    std::vector<int> m_seen;
    std::vector<long long> m_times;
};

// Follows the sinks (tiles, cells) across a restart of the recorder: at
// the loss, which of them had pictures; after its return, each one's first
// picture.
class ReturnWatch {
public:
    // The loss: a sink played when it had more pictures than since[i] (0
    // without). Pictures on their way at the loss come within a second, so
    // each watches for its first from then on. Taps hold pointers to sinks
    // with `pictures` and `firstPicture`.
    template <class Taps>
    void lose(const Taps& taps, const std::vector<long>& since = {})
    {
        const long long from = liveview_bench::nowNs() + 1000000000LL;
        for (const auto& tap : taps) {
            const size_t i = m_played.size();
            m_played.push_back(tap->pictures.load() > (i < since.size() ? since[i] : 0));
            tap->firstPicture.watchFrom(from);
            m_watches.push_back(&tap->firstPicture);
        }
        m_lost = true;
    }
    bool lost() const { return m_lost; }
    // After the loss, notes the recorder's return once it came; its time
    // (nowNs), 0 before.
    long long followReturn();
    long long returnNs() const { return m_returnNs; }
    // The figures by now; loginNs: when the login came back (nowNs).
    ReturnFigures figures(long long loginNs, double withinSeconds) const;

private:
    bool m_lost = false;
    std::vector<bool> m_played;
    std::vector<const liveview_bench::FirstPictureWatch*> m_watches;
    long long m_returnNs = 0;
};
// A phase's line, and the run's over its restart phases; things names the
// sinks.
void printReturn(const ReturnFigures& f, const char* things, double withinSeconds);
void printReturns(const std::vector<PhaseEnd>& phases, const char* things, double withinSeconds);

// The recorder's returns: whether it is away, how often it came back and
// when last (nowNs); the default without a recorder.
struct RecorderReturns {
    bool away = false;
    int returns = 0;
    long long lastReturnNs = 0;
};
RecorderReturns recorderReturns();

// An MP4 file read back and decoded.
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
    double seconds = 0; // from the first picture's time to the end of the last
    // An MP4 with the stream's H.264 parameters and frames.
    bool readable() const { return opened && h264 && parameterSets && frames > 0; }
    // Readable, from a key frame, and its pictures decode.
    bool playable() const { return readable() && firstKey && decoded > 0; }
    const char* verdict() const;
};
FileCheck checkMp4(const QString& path);
// The MP4 files under a folder, sorted; with parts, the downloads not whole
// yet (NAME.mp4.part) as well.
QStringList mp4Files(const QString& folder, bool parts = false);

// The end of one child.
struct ChildEnd {
    bool crashed = false;
    bool hung = false;
    int status = 0;
};

// Runs this executable again with the arguments (the first is its name);
// its lines are passed on. A child silent for hangSeconds is taken for hung
// and aborted.
ChildEnd runChildProcess(std::vector<std::string> args, double hangSeconds);

struct Supervision {
    int crashes = 0;
    int hangs = 0;
    int failures = 0; // children that ended with an error of their own
    bool clean() const { return crashes == 0 && hangs == 0 && failures == 0; }
};

// Runs children until one ends cleanly, each for the time left (given to
// argsFor), a new one after a crash or a hang while two phases still fit,
// at most three that fail.
Supervision supervise(double seconds, double phaseSeconds,
                      const std::function<std::vector<std::string>(double left)>& argsFor);

// What both soaks take on their command lines; each adds its own.
struct RunOptions {
    RunOptions(double phaseSeconds, double minPhaseSeconds)
        : phaseSeconds(phaseSeconds), minPhaseSeconds(minPhaseSeconds)
    {
    }
    double seconds = 600;
    double phaseSeconds;
    double minPhaseSeconds;
    double restartEvery = 120; // a restart phase this often (0: none)
    QString folder; // the child's, or where --keep puts the files
    QString dump;   // --dump: mappings and arenas after each logout
    bool keep = false;
    bool child = false;
};
// Takes the option at argv[*i] when it is one of RunOptions' (--child,
// --minutes N, --seconds N, --phase-seconds S, --restart-every S, --keep
// DIR, --dump DIR), moving *i past its value.
bool takeOption(int argc, char** argv, int* i, RunOptions* options);

// The child's start: its lines go to the parent as they come, the
// libraries speak only of fatal errors, the recorder's profile and the
// program's settings are in the run's folder; work runs in the application.
int runChild(int argc, char** argv, const RunOptions& options, const QByteArray& pictures,
             const std::function<int(liveview_bench::SimSetup& setup)>& work);

// The parent: children run supervised in the run's folder (a temporary one
// unless kept), each given the run's options and its own extra ones; then
// check(folder) counts the faults in the files they left. 1 when a child
// crashed, hung or failed, or a fault was found.
int runParent(const char* self, RunOptions options, const std::vector<std::string>& extra,
              const std::function<int(const QString& folder)>& check);

} // namespace soak

#endif // SOAKHARNESS_H
