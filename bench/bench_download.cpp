// Downloads on a slow disk, through the playback window against the
// simulated recorder: how long End Download, the Start right after it and a
// stall's restart held the GUI thread (the window's own pauses, 1 s after
// a Start and an End and 0.5 s in a restart, are the user's wait and are
// counted apart), on a disk slowed by the recorder's profile and on one
// that takes nothing for a while; then downloads of 20 s and 5 minutes on
// disks of 35 kB/s and 130 kB/s, each with how it ended: the window's
// words, its files and what they hold, how long it took and the longest
// hold of the GUI thread meanwhile.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_download
//       [--pictures plain|textured] [--rates 35000,130000] [--spans 20,300]
//
// With textured pictures (the default here) the main stream is 2 Mbit/s
// with its sound: both disks are slower than the stream.
#include "LiveViewSetup.h"
#include "support/Mp4ReadBack.h"

#include "app/Coravel.h"
#include "common/AppSettings.h"
#include "common/QCoravelMessageBox.h"
#include "device/DeviceRequests.h"
#include "playback/CRecordPlayBack.h"
#include "playback/DeviceTree.h"
#include "playback/MyCalendar.h"
#include "playback/MySortFilterProxyModel.h"
#include "playback/RecordWnd.h"
#include "playback/device/Global.h"
#include "playback/device/VexanetTask.h"
#include "vexanet.h"
#include "vexanet_sim.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace liveview_bench;

namespace {

// The GUI thread's holds: a tick every 10 ms notes how late it came, less
// the window's own pauses that fell in between.
class GuiHolds : public QObject {
public:
    GuiHolds()
    {
        DeviceRequests::setPauseHook([this](int ms) {
            QThread::msleep(static_cast<unsigned long>(ms));
            m_paused += ms;
        });
        connect(&m_tick, &QTimer::timeout, this, [this] { tick(); });
        m_tick.start(kTickMs);
        m_last = nowNs();
    }
    ~GuiHolds() override { DeviceRequests::setPauseHook({}); }

    // The longest since the last reset, in ms.
    double longest() const { return m_longest; }
    void reset()
    {
        m_longest = 0;
        m_last = nowNs();
        m_paused = 0;
    }
    double paused() const { return m_paused; }

    // One call on the GUI thread: how long it held it, less its pauses.
    template <typename F>
    double time(F call)
    {
        const double pausedBefore = m_paused;
        const long long begin = nowNs();
        call();
        return (nowNs() - begin) / 1e6 - (m_paused - pausedBefore);
    }

private:
    static constexpr int kTickMs = 10;
    void tick()
    {
        const long long now = nowNs();
        const double late = (now - m_last) / 1e6 - kTickMs - m_paused;
        m_longest = std::max(m_longest, late);
        m_last = now;
        m_paused = 0;
    }

    QTimer m_tick;
    long long m_last = 0;
    double m_paused = 0;
    double m_longest = 0;
};

PlayerDevicePtr channelDevice(int index)
{
    const std::string id = VexanetTask::makeChannelId(AppSettings::deviceId().toStdString(), index);
    return Global::instance()->findDevice(id.c_str());
}

QString boxText(RecordWnd* w)
{
    return shownMessage(w->messageBox());
}

// The files below the folder and the seconds each holds.
QString filesIn(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const FileFacts f = readBack(it.filePath());
        out << QStringLiteral("%1 (%2 s)").arg(it.fileName()).arg(f.seconds, 0, 'f', 1);
    }
    out.sort();
    return out.isEmpty() ? QStringLiteral("none") : out.join(QStringLiteral(", "));
}

class Bench {
public:
    Bench(Coravel* control, SimSetup& setup, const QByteArray& pictures)
        : m_control(control), m_setup(setup), m_pictures(pictures)
    {
    }

    // Logged in again with these members of the profile's "faults".
    bool useFaults(const QByteArray& faults)
    {
        m_control->onTabClicked(Coravel::kTabLogout);
        if (!waitFor([this] { return m_control->loginScreen() != nullptr; }, 10) || !m_setup.setFaults(faults)
            || !logIn(m_control, 30))
            return false;
        m_control->onTabClicked(Coravel::kTabPlayback);
        runFor(1.0);
        window()->calendar()->setSelectedDate(QDate::currentDate().addDays(-1));
        runFor(1.0);
        return true;
    }

    RecordWnd* window() const { return m_control->playbackTab()->window(); }

    // A download of yesterday from 10:00 on, as the user starts it; how
    // long the Start held the GUI thread.
    double start(int seconds, int startHour = 10)
    {
        RecordWnd* w = window();
        PlayerDevicePtr dev = channelDevice(0);
        DeviceTree* tree = w->deviceTree();
        if (QStandardItem* item = dev ? tree->findItemById(dev->id.c_str()) : nullptr)
            w->onDeviceItemClicked(tree->proxy()->mapFromSource(item->index()));
        w->messageBox()->hide();
        const QDate day = QDate::currentDate().addDays(-1);
        w->startTimeEdit()->setDateTime(QDateTime(day, QTime(startHour, 0)));
        w->endTimeEdit()->setDateTime(QDateTime(day, QTime(startHour, 0).addSecs(seconds)));
        return m_holds.time([this] { click("btn_Start_Download"); });
    }
    double end()
    {
        return m_holds.time([this] { click("btn_End_Download"); });
    }
    GuiHolds& holds() { return m_holds; }
    QString folder() const { return m_setup.recordingFolder(); }
    // The download folder emptied, for the next run's files.
    void clearFolder() const
    {
        for (const QString& sub : QDir(folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QDir(QDir(folder()).filePath(sub)).removeRecursively();
    }

private:
    void click(const char* name)
    {
        if (auto* b = window()->findChild<QPushButton*>(QLatin1String(name)))
            b->click();
    }

    Coravel* m_control;
    SimSetup& m_setup;
    QByteArray m_pictures;
    GuiHolds m_holds;
};

QByteArray slowDisk(int bytesPerSecond, const QByteArray& more = QByteArray())
{
    return "\"writeBytesPerSecond\": " + QByteArray::number(bytesPerSecond) + more;
}

// End Download 5 s into a 5-minute download, then a new one at once.
void endAndStartAgain(Bench& bench, bool held)
{
    bench.clearFolder();
    const double started = bench.start(300);
    runFor(5.0);
    if (held)
        vxsim_hold_disk(1);
    const double ended = bench.end();
    const double again = bench.start(20, 13);
    if (held) {
        runFor(2.0);
        vxsim_hold_disk(0);
    }
    std::printf("   %s: Start held the GUI thread %.1f ms; End Download %.1f ms (the window's own pause: 1000 ms"
                " each), the Start right after it %.1f ms (\"%s\"%s%s)\n",
                held ? "the disk held from the End on for 2 s" : "slowed disk", started, ended, again,
                qPrintable(bench.window()->progressLabel()->text()), boxText(bench.window()).isEmpty() ? "" : ", said: ",
                qPrintable(boxText(bench.window())));
    bench.end();
    std::printf("     files: %s\n", qPrintable(filesIn(bench.folder())));
    std::fflush(stdout);
}

// How a download of span seconds went on the disk as the profile slows it.
void downloadWhole(Bench& bench, int rate, int span)
{
    bench.clearFolder();
    RecordWnd* w = bench.window();
    QStringList said;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString text = boxText(w);
        if (!text.isEmpty() && (said.isEmpty() || said.last() != text))
            said << text;
    });
    watch.start(20);
    bench.holds().reset();
    const long long begin = nowNs();
    bench.start(span);
    waitFor([w] { return !w->downloadDevice(); }, 4 * 3600);
    const double took = (nowNs() - begin) / 1e9;
    runFor(0.1); // a box shown at the end
    watch.stop();
    if (!boxText(w).isEmpty() && (said.isEmpty() || said.last() != boxText(w)))
        said << boxText(w);
    std::printf("   %3d s span on %3d kB/s: %s after %.0f s; said \"%s\"; longest hold of the GUI thread %.1f ms"
                " (the window's pauses aside)\n     files: %s\n",
                span, rate / 1000, qPrintable(w->progressLabel()->text()), took,
                qPrintable(said.join(QStringLiteral(" | ")).replace(QLatin1Char('\n'), QLatin1Char(' '))),
                bench.holds().longest(), qPrintable(filesIn(bench.folder())));
    std::fflush(stdout);
}

// A download that stalls at 30 %, restarted by the window's stall check.
void stallRestart(Bench& bench, int rate)
{
    bench.clearFolder();
    RecordWnd* w = bench.window();
    bench.start(20);
    const QString first = w->currentFilePath();
    bench.holds().reset();
    waitFor([&] { return w->currentFilePath() != first || !w->downloadDevice(); }, 60);
    const double held = bench.holds().longest();
    std::printf("   a stall at 30 %% on %d kB/s: the restart held the GUI thread %.1f ms (its own pause: 500 ms)\n",
                rate / 1000, held);
    waitFor([w] { return !w->downloadDevice(); }, 3600);
    std::printf("     then %s, files: %s\n", qPrintable(w->progressLabel()->text()),
                qPrintable(filesIn(bench.folder())));
    std::fflush(stdout);
}

std::vector<int> numbers(const QByteArray& list)
{
    std::vector<int> out;
    for (const QByteArray& n : list.split(','))
        if (n.toInt() > 0)
            out.push_back(n.toInt());
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QByteArray pictures = "textured";
    std::vector<int> rates{35000, 130000};
    std::vector<int> spans{20, 300};
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        const QByteArray value = i + 1 < argc ? QByteArray(argv[i + 1]) : QByteArray();
        if (arg == "--pictures" && (value == "plain" || value == "textured")) {
            pictures = value;
        } else if (arg == "--rates" && !numbers(value).empty()) {
            rates = numbers(value);
        } else if (arg == "--spans" && !numbers(value).empty()) {
            spans = numbers(value);
        } else {
            std::fprintf(stderr,
                         "usage: %s [--pictures plain|textured] [--rates 35000,130000] [--spans 20,300]\n",
                         argv[0]);
            return 2;
        }
        ++i;
    }
    SimSetup setup(QString(), pictures);
    if (!setup.ok())
        return 1;
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    QApplication app(argc, argv);
    auto control = makeControl(QSize(1280, 800));
    if (!logIn(control.get(), 30)) {
        std::fprintf(stderr, "no login to the simulated recorder\n");
        return 1;
    }
    // The channel's click starts its replay: the Start's question, asked
    // then, is answered as the user who wants the download would.
    RecordWnd::setQuestionHook([](const QString&, const QString&) { return true; });
    Bench bench(control.get(), setup, pictures);
    std::printf("downloads of channel 1's main stream, %s pictures\n", pictures.constData());
    const int slowest = *std::min_element(rates.begin(), rates.end());
    if (!bench.useFaults(slowDisk(slowest)))
        return 1;
    std::printf("End Download on %d kB/s:\n", slowest / 1000);
    endAndStartAgain(bench, false);
    endAndStartAgain(bench, true);
    if (!bench.useFaults(slowDisk(slowest, R"(, "downloadStall": {"atPercent": 30, "downloads": 1})")))
        return 1;
    stallRestart(bench, slowest);
    for (int rate : rates) {
        if (!bench.useFaults(slowDisk(rate)))
            return 1;
        for (int span : spans)
            downloadWhole(bench, rate, span);
    }
    control.reset();
    return 0;
}
