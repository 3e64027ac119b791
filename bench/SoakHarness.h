// What the soak runs share: the workload in a child process that the
// parent watches for a crash or a hang (and runs again for the rest of the
// time), the process's memory, descriptors and threads and their slopes
// over the phases, the statuses a login reaches the control with, and the
// read-back of the MP4 files a run leaves.
#ifndef SOAKHARNESS_H
#define SOAKHARNESS_H

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <utility>
#include <vector>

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
// What a phase ended with: while playing, before its logout, and after it.
struct PhaseSamples {
    int index = 0;
    double endSeconds = 0;
    Sample playing;
    Sample loggedOut;
};
// The first and the last phase's samples, and the slopes of those taken
// after each logout from the second phase on (the first is the warm-up).
void printMemory(const std::vector<PhaseSamples>& phases);
// The mappings and malloc's arenas, for telling where resident memory went
// (nothing without a folder).
void dumpMemory(const QString& folder, int phase);

// Counts the statuses of one login that reach the control.
class StatusWatch : public QObject {
public:
    StatusWatch(QObject* control, int loginHandle);
    ~StatusWatch() override;
    int count(int status) const;

protected:
    bool eventFilter(QObject*, QEvent* event) override;

private:
    QObject* m_control;
    int m_handle;
    std::vector<int> m_seen;
};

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
// The MP4 files under a folder, sorted.
QStringList mp4Files(const QString& folder);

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

} // namespace soak

#endif // SOAKHARNESS_H
