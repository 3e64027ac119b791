// Soak run of the other half of a user's day, beside bench_soak's live
// view and with its harness: the playback window replaying yesterday in its
// four cells, with a seek, a speed change, a pause, a single frame or a
// return to normal speed every few seconds; downloads started, ended from
// the button, finished, stalled and restarted by the window; the channel
// window opened (its search and its list refresh running, a second search)
// and the configuration window's pages visited. Each phase is a login of
// its own, ended by a logout, and the recorder injects one fault per phase:
// replays that stall or end with an error, the replay and download limits,
// the login ended or the connection lost under replays and a download,
// malformed, oversized and stray replies, garbage frames and bad headers
// in replays, download stalls, download results and shifted or missing
// time stamps in the download status. The first and the last phase have
// no fault. Every two minutes (--restart-every) a phase of its own has the
// recorder restart under the replays and a download: away 20 s, then
// back; the download must end as failed, and the user (the soak) chooses
// each cell's replay again on the time line until it plays, which must
// be within 10 s of the return for every cell that played; a download
// after the return must finish. The workload runs in a child process, so
// that a crash or a hang is seen; the parent then reads back every
// downloaded file.
//
// Printed: crashes and hangs; per phase and in all the pictures the
// decoders delivered to replaying cells and those handed to the cells; per
// restart the time from the recorder's return (and from the login's) to
// the last cell's first picture, and the cells that played again within
// 10 s; memory, descriptors and threads as bench_soak prints them; every
// download with its asked span and how it ended, and its file read back:
// a finished one must be H.264 of its asked length (within 2 s), one ended
// early must still play (a download asked into NAME.mp4.part is read under
// NAME.mp4 once the window renamed it). Run by hand under a display, never
// as a test:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_soak_playback
//       [--minutes N | --seconds N] [--phase-seconds S] [--restart-every S] [--fault N]
//       [--keep DIR] [--dump DIR]
//
// --fault N gives every phase but the first, the last and the restarts the
// list's fault N (1 on), to see one fault again; --restart-every 0 leaves
// the restart phases out.

#include "LiveViewSetup.h"
#include "SoakHarness.h"

#include "app/Coravel.h"
#include "channels/MainChannelManageWidget.h"
#include "common/AppSettings.h"
#include "common/QCoravelMessageBox.h"
#include "config/CNVRConfig.h"
#include "config/QSysConfigLabel.h"
#include "device/DeviceRecord.h"
#include "liveview/MainView.h"
#include "liveview/MainviewVideoWidget.h"
#include "playback/CRecordPlayBack.h"
#include "playback/DeviceTree.h"
#include "playback/DownloadFileNames.h"
#include "playback/MyCalendar.h"
#include "playback/MySortFilterProxyModel.h"
#include "playback/RecordWnd.h"
#include "playback/TimeLine.h"
#include "playback/VideoWidget.h"
#include "playback/VideoWnd.h"
#include "playback/device/Global.h"
#include "playback/device/PlaybackRenderer.h"
#include "playback/device/QVexanetEvent.h"
#include "playback/device/VexanetTask.h"

#include "vexanet.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTimer>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using namespace liveview_bench;
using namespace soak;

namespace {

struct Options : RunOptions {
    // A phase is at least 70 s, also between two restarts: its work must
    // have closed the configuration window before its logout (which the
    // window would refuse).
    Options() : RunOptions(90, 70) {}
    int fault = 0; // the one fault of every phase between the first and the last, or 0 for all in turn
};

constexpr int kCells = RecordWnd::kCellCount;

// ---------------------------------------------------------------------------
// The faults, one per phase.

struct Fault {
    const char* name;
    QByteArray faults;     // members of the profile's "faults"
    QByteArray recordings; // more members of its "recordings"
    int dropStatus = 0;    // the login ends under the replays and a download
};

// The recorder goes away once the replays and a long download run (its
// time counts from the login) and is back well before the phase ends.
const Fault kRestart{"recorder restarts under replays and a download (away 20 s, back)",
                     R"("restart": {"afterMs": 10000, "downMs": 20000})", "", 0};
constexpr double kRestartPhaseSeconds = 50;
// Every cell that replayed replays again this soon after the return.
constexpr double kBackWithinSeconds = 10;

std::vector<Fault> faults()
{
    return {
        {"no fault", "", "", 0},
        {"replays stall after 8 s", R"("replayStallMs": 8000)", "", 0},
        {"replays end with an error after 8 s", R"("replayErrorMs": 8000)", "", 0},
        {"replay limit 2, download limit 0", "", R"(, "maxReplays": 2, "maxDownloads": 0)", 0},
        {"login ended under replays and a download (57)", "", "", 57},
        {"malformed replies", R"("malformedReplies": true)", "", 0},
        {"oversized replies, each also for a stray handle", R"("oversizedReplies": true, "strayReplies": true)", "",
         0},
        {"malformed replies of the file search, replays and downloads, each also for a stray handle",
         R"("malformedReplies": [1021, 3002, 3010, 3013, 3016], "strayReplies": [1021, 3001, 3002, 3010, 3013, 3016, 3017])",
         "", 0},
        // (Oversized day searches leave no record to replay: the phase of all
        // replies oversized has them.)
        {"oversized replies of the month and file searches, replays and downloads",
         R"("oversizedReplies": [1021, 3002, 3010, 3013, 3016])", "", 0},
        {"garbage in every 10th frame of replays, ch 1-2", R"("garbageFrames": 10, "channels": [1, 2])", "", 0},
        {"replay headers with impossible lengths, ch 3-4", R"("badHeader": "lengths", "channels": [3, 4])", "", 0},
        {"connection lost under replays and a download (2)", "", "", 2},
        {"replay headers cut short, ch 1-4", R"("badHeader": "short", "channels": [1, 2, 3, 4])", "", 0},
        {"downloads stall at 40 %", R"("downloadStall": {"atPercent": 40, "downloads": 2})", "", 0},
        {"downloads end with the recorder's results at 20 %",
         R"("downloadResults": [-14, -15, -16, -3], "downloadResultAt": 20)", "", 0},
        {"download time stamps shifted by -90 s", R"("downloadTimestamp": {"shiftMs": -90000})", "", 0},
        {"download time stamps shifted by +30 s", R"("downloadTimestamp": {"shiftMs": 30000})", "", 0},
        {"download time stamps missing", R"("downloadTimestamp": "missing")", "", 0},
    };
}

// Yesterday recorded all day on every channel, channel 1 with a gap; the
// replays on the main stream.
bool writeProfile(const QString& folder, const Fault& fault, int dropMs)
{
    QSaveFile f(QDir(folder).filePath(QStringLiteral("profile.json")));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray faultMembers = fault.faults;
    if (fault.dropStatus)
        faultMembers = QString::asprintf("\"dropAfterMs\": %d, \"dropStatus\": %d", dropMs, fault.dropStatus).toLatin1();
    f.write("{\"channels\": " + QByteArray::number(kChannels) + R"(, "pictures": "plain",
        "recordings": {"days": 3, "stream": 0, "maxReplays": 16)"
            + fault.recordings + R"(, "segments": [
          {"channel": 1, "daysBack": 1, "start": "00:00:00", "end": "10:05:00", "type": "A"},
          {"channel": 1, "daysBack": 1, "start": "10:06:00", "end": "24:00:00", "type": "A"},
          {"channel": 2, "daysBack": 1, "start": "00:00:00", "end": "24:00:00", "type": "A"},
          {"channel": 3, "daysBack": 1, "start": "00:00:00", "end": "24:00:00", "type": "A"},
          {"channel": 4, "daysBack": 1, "start": "00:00:00", "end": "24:00:00", "type": "M"}]},
        "faults": {)" + faultMembers + "}}");
    return f.commit();
}

// ---------------------------------------------------------------------------
// The downloads, as the window asks the library for them.

struct Download {
    std::string path;
    std::string start, end; // yyyyMMddHHmmss
    int result = 0;
    std::string outcome; // how it ended, set by the workload
};

std::mutex g_downloadLock;
std::vector<Download> g_downloads; // guarded by g_downloadLock

using DownloadFn = int (*)(int, int, const char*, const char*, const char*);

} // namespace

extern "C" int VX_DownloadByTime(int loginHandle, int channelNo, const char* start, const char* end,
                                 const char* path)
{
    static const auto real = reinterpret_cast<DownloadFn>(dlsym(RTLD_NEXT, "VX_DownloadByTime"));
    const int rc = real ? real(loginHandle, channelNo, start, end, path) : -1;
    std::lock_guard<std::mutex> lock(g_downloadLock);
    Download d;
    d.path = path ? path : "";
    d.start = start ? start : "";
    d.end = end ? end : "";
    d.result = rc;
    g_downloads.push_back(d);
    return rc;
}

namespace {

double spanSeconds(const Download& d)
{
    const QString format = QStringLiteral("yyyyMMddHHmmss");
    const QDateTime a = QDateTime::fromString(QString::fromStdString(d.start), format);
    const QDateTime b = QDateTime::fromString(QString::fromStdString(d.end), format);
    return a.isValid() && b.isValid() ? double(a.secsTo(b)) : 0.0;
}

// ---------------------------------------------------------------------------
// Between a replaying device and its cell: marks the pictures handed on.

class CellTap : public PlaybackRenderer {
public:
    explicit CellTap(VideoWidget* cell) : m_cell(cell) {}
    void inputFrame(const unsigned char* data, int len, int width, int height) override
    {
        m_cell->inputFrame(data, len, width, height);
        markHanded();
        pictures.fetch_add(1, std::memory_order_relaxed);
        firstPicture.note(nowNs());
    }
    void setStopped(bool on) override { m_cell->setStopped(on); }
    void setPaused(bool on) override { m_cell->setPaused(on); }
    void setFrameWatch(bool on) override { m_cell->setFrameWatch(on); }
    bool capture(const char* path) override { return m_cell->capture(path); }
    VideoWidget* cell() const { return m_cell; }
    std::atomic<long> pictures{0};
    FirstPictureWatch firstPicture;

private:
    VideoWidget* m_cell;
};

// The devices whose decoder ports are watched, and the taps: a picture
// counts while its device's replay is open and its renderer is a tap.
std::mutex g_watchLock;
std::vector<PlayerDevicePtr> g_watched; // guarded by g_watchLock
std::array<CellTap*, kCells> g_taps{};   // guarded by g_watchLock

bool isTap(PlaybackRenderer* r)
{
    for (CellTap* t : g_taps)
        if (t && r == t)
            return true;
    return false;
}

bool replayPortWatched(int port)
{
    std::lock_guard<std::mutex> lock(g_watchLock);
    for (const PlayerDevicePtr& d : g_watched)
        if (d->replayPort.load() == port && d->replayOpen.load() && isTap(d->renderer()))
            return true;
    return false;
}

// The recorder's download replies (3013) that end a download, as they
// reach the window: a download it ends with "done" (-16) early is not one
// that finished.
class DownloadReplies : public QObject {
public:
    int last = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Type(QVexanetEvent::Reply))
            return false;
        const int type = static_cast<QVexanetEvent*>(event)->fields().argument;
        const int result = int(int8_t(uint32_t(type) >> 24));
        if ((type & 0xFFFFFF) == 3013 && result != 0 && result != -101)
            last = result;
        return false;
    }
};

PlayerDevicePtr channelDevice(int index)
{
    const std::string id = VexanetTask::makeChannelId(AppSettings::deviceId().toStdString(), index);
    std::shared_ptr<Global> global = Global::instance();
    return global ? global->findDevice(id.c_str()) : PlayerDevicePtr();
}

QString recordText(const char* source)
{
    return QCoreApplication::translate("RecordWnd", source);
}

// ---------------------------------------------------------------------------
// The child: the workload.

struct PhaseResult : PhaseEnd {
    // A restart: the tree's channels offline while the recorder was away
    // and online again after.
    bool treeOffline = false;
    bool treeOnline = false;
    int replaysClicked = 0;
    int cellsWithPictures = 0;
    int downloads = 0;
    int downloadsFinished = 0;
    int downloadsEndedByUser = 0;
    int boxes = 0;
    int searchHits = 0;
    int channelRows = 0;
    int pagesVisited = 0;
    int actions = 0;
};

class PlaybackSoak {
public:
    explicit PlaybackSoak(const Options& options)
        : m_options(options), m_phases(options, kRestartPhaseSeconds)
    {
    }

    int run()
    {
        m_control = makeControl(QSize(1600, 1000));
        m_phases.start = Clock::now();
        RecordWnd::setQuestionHook([](const QString&, const QString&) { return true; });
        setPortWatch(&replayPortWatched);
        // The window's message boxes wait for a click; a user gives it.
        QTimer dismiss;
        QObject::connect(&dismiss, &QTimer::timeout, [this] { dismissBoxes(); });
        dismiss.start(300);
        QTimer tapper;
        QObject::connect(&tapper, &QTimer::timeout, [this] { retap(); });
        tapper.start(20);
        const std::vector<Fault> all = faults();
        std::printf("== playback soak: %d cells for %.0f s, %s\n", kCells, m_phases.seconds,
                    m_phases.describe().constData());
        g_counting = true;
        for (int k = 0; k < m_phases.count; ++k) {
            const Fault& fault =
                m_phases.restart(k) ? kRestart : all[m_phases.fault(k, all.size(), m_options.fault)];
            m_results.push_back(runPhase(k, fault, m_phases.end(k)));
        }
        g_counting = false;
        tapper.stop();
        dismiss.stop();
        setPortWatch(nullptr);
        report();
        m_control.reset();
        RecordWnd::setQuestionHook({});
        return 0;
    }

private:
    double elapsed() const { return m_phases.elapsed(); }
    RecordWnd* window() const { return m_control->playbackTab()->window(); }
    QPushButton* button(const char* name) const
    {
        return window()->findChild<QPushButton*>(QLatin1String(name));
    }

    void dismissBoxes()
    {
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<QDialog*>(modal);
        if (!box || qobject_cast<CNVRConfig*>(box) || qobject_cast<MainChannelManageWidget*>(box))
            return;
        ++m_boxes;
        box->reject();
    }

    // The window hands each replay its cell; the tap goes between.
    void retap()
    {
        if (!m_tapping || !m_control->playbackTab())
            return;
        std::lock_guard<std::mutex> lock(g_watchLock);
        for (const PlayerDevicePtr& d : g_watched) {
            PlaybackRenderer* r = d->renderer();
            if (!r || isTap(r))
                continue;
            for (int i = 0; i < kCells; ++i)
                if (g_taps[size_t(i)] && r == static_cast<PlaybackRenderer*>(g_taps[size_t(i)]->cell()))
                    d->setRenderer(g_taps[size_t(i)]);
        }
    }

    void tapCells()
    {
        std::lock_guard<std::mutex> lock(g_watchLock);
        g_watched.clear();
        // Only the channels the soak replays: the watch is asked twice a picture.
        for (int i = 0; i < kCells; ++i)
            if (PlayerDevicePtr d = channelDevice(i))
                g_watched.push_back(d);
        for (int i = 0; i < kCells; ++i) {
            m_taps[size_t(i)] = std::make_unique<CellTap>(window()->grid()->cellAt(i));
            g_taps[size_t(i)] = m_taps[size_t(i)].get();
        }
        m_tapping = true;
    }

    // Every device back on its cell before the window lets go of them.
    void untapCells()
    {
        m_tapping = false;
        std::lock_guard<std::mutex> lock(g_watchLock);
        for (const PlayerDevicePtr& d : g_watched) {
            PlaybackRenderer* r = d->renderer();
            for (CellTap* t : g_taps)
                if (t && r == t)
                    d->setRenderer(t->cell());
        }
        g_watched.clear();
        g_taps.fill(nullptr);
    }

    PhaseResult runPhase(int index, const Fault& fault, double end)
    {
        PhaseResult r;
        beginPhase(m_phases, index, fault.name, &r);
        m_boxes = 0;
        if (!writeProfile(m_options.folder, fault, 20000))
            std::printf("   the profile could not be written\n");
        logInAndWork(m_control.get(), m_phases, end, &r, [&] {
            if (r.restart)
                restartWork(end, &r);
            else
                work(fault, end, &r);
        });
        untapCells();
        logOutUntil(m_control.get(), m_phases, end, m_options.dump, &r);
        // Nothing touches the download between the logout and here.
        endDownload("the logout");
        r.boxes = m_boxes;
        writeManifest();
        std::printf("   %s; replays clicked %d, cells with pictures %d of %d; decoded %ld, handed %ld, lost %ld\n",
                    fault.dropStatus || r.restart ? (r.dropped ? "login dropped" : "NO drop seen") : "logged in",
                    r.replaysClicked, r.cellsWithPictures, kCells, r.decoded, r.handed, r.decoded - r.handed);
        if (r.restart) {
            printReturn(r.back, "cell", kBackWithinSeconds);
            std::printf("   the tree's channels offline while away: %s, online after: %s\n",
                        r.treeOffline ? "yes" : "NO", r.treeOnline ? "yes" : "NO");
        }
        std::printf("   transport actions %d; downloads %d (finished %d, ended from the button %d); message boxes"
                    " closed %d; channel window: search hits %d, channel rows %d; configuration pages visited %d\n",
                    r.actions, r.downloads, r.downloadsFinished, r.downloadsEndedByUser, r.boxes, r.searchHits,
                    r.channelRows, r.pagesVisited);
        printSamples(r);
        std::fflush(stdout);
        return r;
    }

    bool openPlayback()
    {
        m_control->onTabClicked(Coravel::kTabPlayback);
        const bool ready = waitFor(
            [&] {
                PlayerDevicePtr d = channelDevice(kCells);
                return d && window()->deviceTree()->findItemById(d->id.c_str());
            },
            10);
        window()->calendar()->setSelectedDate(QDate::currentDate().addDays(-1));
        window()->removeEventFilter(&m_replies);
        window()->installEventFilter(&m_replies);
        runFor(0.3);
        tapCells();
        return ready;
    }

    bool clickChannel(int index)
    {
        PlayerDevicePtr dev = channelDevice(index);
        DeviceTree* tree = window()->deviceTree();
        QStandardItem* item = dev ? tree->findItemById(dev->id.c_str()) : nullptr;
        if (!item)
            return false;
        window()->onDeviceItemClicked(tree->proxy()->mapFromSource(item->index()));
        return true;
    }

    void selectCell(int cell)
    {
        if (VideoWidget* c = window()->grid()->cellAt(cell))
            emit c->checked();
    }

    // One user action on a cell's replay, in turn.
    void transport(int step, PhaseResult* r)
    {
        selectCell(step % kCells);
        PlayerDevicePtr dev = window()->currentDevice();
        if (!dev || !dev->replayOpen)
            return;
        ++r->actions;
        switch ((step / kCells) % 6) {
        case 0: { // a seek somewhere in yesterday
            const QDateTime day(QDate::currentDate().addDays(-1), QTime(0, 0));
            const int second = int((step * 7919L) % (23 * 3600)) + 1800;
            window()->timeLine()->seek(day.addSecs(second).toMSecsSinceEpoch());
            break;
        }
        case 1:
            if (QPushButton* fast = button("btn_fast"))
                fast->click();
            break;
        case 2:
            QMetaObject::invokeMethod(window(), "onBtnSlowClicked", Q_ARG(bool, false));
            break;
        case 3:
            if (dev->replayState == PlayerDevice::Playing)
                if (QPushButton* play = button("btn_play"))
                    play->click();
            break;
        case 4:
            QMetaObject::invokeMethod(window(), "onBtnFrameSkipClicked", Q_ARG(bool, false));
            break;
        default: // back to playing at normal speed
            if (dev->replayState == PlayerDevice::Paused)
                if (QPushButton* play = button("btn_play"))
                    play->click();
            for (int i = 0; i < 8 && dev->speed != 0; ++i)
                QMetaObject::invokeMethod(window(), "onBtnFastClicked", Q_ARG(bool, false));
            break;
        }
    }

    // A channel whose replay ended (a fault, a download) is clicked again.
    void replayAgain(int tick, PhaseResult* r)
    {
        for (int i = 0; i < kCells; ++i) {
            PlayerDevicePtr dev = channelDevice(i);
            if (!dev)
                continue;
            const bool replaying = dev->replayOpen || dev->replayState == PlayerDevice::Paused;
            if (replaying) {
                m_idleSince[size_t(i)] = tick;
                continue;
            }
            if (tick - m_idleSince[size_t(i)] >= 5 && (!window()->downloadDevice() || i != m_downloadChannel)) {
                m_idleSince[size_t(i)] = tick;
                r->replaysClicked += clickChannel(i) ? 1 : 0;
            }
        }
    }

    // A download of yesterday's span on channel index, as the user starts it.
    void startDownload(int index, QTime from, int seconds, PhaseResult* r)
    {
        if (window()->downloadDevice())
            return;
        clickChannel(index);
        m_downloadChannel = index;
        const QDate day = QDate::currentDate().addDays(-1);
        window()->startTimeEdit()->setDateTime(QDateTime(day, from));
        window()->endTimeEdit()->setDateTime(QDateTime(day, from.addSecs(seconds)));
        const size_t before = downloadCount();
        m_replies.last = 0;
        if (QPushButton* start = button("btn_Start_Download"))
            start->click();
        r->downloads += downloadCount() > before ? 1 : 0;
        m_watchedDownload = downloadCount() > before ? int(downloadCount()) - 1 : -1;
    }

    static size_t downloadCount()
    {
        std::lock_guard<std::mutex> lock(g_downloadLock);
        return g_downloads.size();
    }

    // How the download on the window's files went: a new file (the window
    // restarted it), or none left running.
    void followDownload(PhaseResult* r)
    {
        if (m_watchedDownload < 0)
            return;
        const size_t count = downloadCount();
        if (size_t(m_watchedDownload) + 1 < count) {
            setOutcome(size_t(m_watchedDownload), "restarted by the window into a new file");
            m_watchedDownload = int(count) - 1;
        }
        if (window()->downloadDevice())
            return;
        const QString progress = window()->progressLabel()->text();
        if (m_replies.last != 0) {
            setOutcome(size_t(m_watchedDownload), "ended by the recorder's result " + std::to_string(m_replies.last));
        } else if (progress == recordText("Download finished...100%")) {
            ++r->downloadsFinished;
            setOutcome(size_t(m_watchedDownload), "finished");
        } else {
            setOutcome(size_t(m_watchedDownload), "ended by the window (" + progress.toStdString() + ")");
        }
        m_watchedDownload = -1;
    }

    void endDownload(const char* by)
    {
        if (m_watchedDownload < 0)
            return;
        setOutcome(size_t(m_watchedDownload), std::string("ended by ") + by);
        m_watchedDownload = -1;
    }

    static void setOutcome(size_t i, const std::string& outcome)
    {
        std::lock_guard<std::mutex> lock(g_downloadLock);
        if (i < g_downloads.size() && g_downloads[i].outcome.empty())
            g_downloads[i].outcome = outcome;
    }

    void userEndsDownload(PhaseResult* r)
    {
        if (!window()->downloadDevice())
            return;
        if (QPushButton* end = button("btn_End_Download"))
            end->click();
        ++r->downloadsEndedByUser;
        endDownload("the user");
    }

    MainChannelManageWidget* channelWindow() const
    {
        return m_control->mainView()->videoWidget()->channelManageWidget();
    }
    CNVRConfig* configWindow() const { return m_control->mainView()->videoWidget()->nvrConfig(); }

    // Hovers the next tab or page label, as the pointer going down them.
    void visitConfig(int step, PhaseResult* r)
    {
        CNVRConfig* w = configWindow();
        if (!w || !w->isVisible())
            return;
        const int tab = (step / 4) % 5;
        QSysConfigLabel* label = step % 4 == 0 ? w->tabLabel(tab) : w->pageLabel(step % 4 - 1);
        if (!label || !label->isVisibleTo(w))
            return;
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(label, &enter);
        r->pagesVisited += step % 4 == 0 ? 0 : 1;
    }

    // The playback window open and a channel replaying in each cell; each
    // cell's pictures so far.
    std::vector<long> startReplays(PhaseResult* r)
    {
        if (!openPlayback())
            std::printf("   the playback window shows no channels\n");
        for (int i = 0; i < kCells; ++i) {
            r->replaysClicked += clickChannel(i) ? 1 : 0;
            runFor(0.2);
        }
        std::vector<long> pictures;
        for (const auto& tap : m_taps)
            pictures.push_back(tap->pictures.load());
        return pictures;
    }

    // A tick a second: the replays from the start, a transport action every
    // 2 s, downloads at 6, 14 (ended from the button at 24 if still
    // running), 30 and 40 s; the channel window from 45 s (a second search
    // at 52 s) to 56 s, the configuration window from 57 s to 3 s before
    // the end of the phase.
    void work(const Fault& fault, double end, PhaseResult* r)
    {
        TimedStatuses statuses(m_control.get(), recorderHandle());
        const std::vector<long> pictures0 = startReplays(r);
        m_idleSince.fill(0);
        const double length = end - elapsed();
        const int configEnd = int(length) - 3;
        const auto t0 = Clock::now();
        int configStep = 0;
        for (int tick = 1; elapsed() < end - 2.0; ++tick) {
            const auto at = t0 + std::chrono::seconds(tick);
            runFor(std::max(0.0, std::chrono::duration<double>(at - Clock::now()).count()));
            followDownload(r);
            replayAgain(tick, r);
            if (tick % 2 == 0)
                transport(tick / 2, r);
            switch (tick) {
            case 6:
                startDownload(1, QTime(1, 0), 90, r);
                break;
            case 14:
                startDownload(2, QTime(2, 0), 1800, r);
                break;
            case 24:
                userEndsDownload(r);
                break;
            case 30:
                startDownload(3, QTime(3, 0), 120, r);
                break;
            case 40:
                startDownload(1, QTime(4, 0), 300, r);
                break;
            case 45:
                m_control->onTabClicked(Coravel::kTabVideoManage);
                break;
            case 52:
                if (auto* search = channelWindow()->findChild<QPushButton*>(QStringLiteral("m_SearchDevBtn")))
                    search->click();
                break;
            case 56:
                r->searchHits = channelWindow()->searchList().size();
                if (auto* table = channelWindow()->findChild<QTableWidget*>(QStringLiteral("m_AddDevTableWidget")))
                    r->channelRows = table->rowCount();
                if (auto* close = channelWindow()->findChild<QPushButton*>(QStringLiteral("m_btnClose")))
                    close->click();
                break;
            case 57:
                m_control->onTabClicked(Coravel::kTabSysSetting);
                break;
            default:
                break;
            }
            if (tick > 57 && tick < configEnd)
                visitConfig(configStep++, r);
            if (tick == configEnd && configWindow()->isVisible()) {
                configWindow()->onCloseBtnClicked();
                m_control->onTabClicked(Coravel::kTabPlayback);
            }
        }
        for (int i = 0; i < kCells; ++i)
            r->cellsWithPictures += m_taps[size_t(i)]->pictures.load() > pictures0[size_t(i)] ? 1 : 0;
        r->dropped = fault.dropStatus && statuses.count(fault.dropStatus) > 0;
    }

    // Whether the tree shows the replayed channels offline (or online).
    bool treeShows(DeviceTree::Icon which) const
    {
        DeviceTree* tree = window()->deviceTree();
        for (int i = 0; i < kCells; ++i) {
            PlayerDevicePtr dev = channelDevice(i);
            QStandardItem* item = dev ? tree->findItemById(dev->id.c_str()) : nullptr;
            if (!item || item->icon().cacheKey() != tree->icon(which).cacheKey())
                return false;
        }
        return true;
    }

    // The user asks for a channel's replay again: on the time line when it
    // is the current device (the tree leaves that one alone), else in the
    // tree, which replays it in the first free cell.
    // True when it asked.
    bool replayAgainAfterReturn(int index, PhaseResult* r)
    {
        PlayerDevicePtr dev = channelDevice(index);
        if (!dev || dev->replayOpen)
            return false;
        ++r->replaysClicked;
        if (dev != window()->currentDevice()) {
            clickChannel(index);
            return true;
        }
        const QDateTime day(QDate::currentDate().addDays(-1), QTime(0, 0));
        window()->timeLine()->seek(day.addSecs(3600 * (5 + index)).toMSecsSinceEpoch());
        return true;
    }

    // The phase of a restart, a tick a second: the replays from the start
    // and a long download at 2 s, a transport action every 2 s; the
    // recorder goes away under them. Once it is back, each channel is asked
    // for again until it replays, and 3 s after the return a short download
    // runs to its end.
    void restartWork(double end, PhaseResult* r)
    {
        TimedStatuses statuses(m_control.get(), recorderHandle());
        const std::vector<long> pictures0 = startReplays(r);
        ReturnWatch returns;
        std::array<int, kCells> asked{};
        asked.fill(-100);
        int returnTick = 0;
        bool downloadedAfter = false;
        const auto t0 = Clock::now();
        for (int tick = 1; elapsed() < end - 2.0; ++tick) {
            const auto at = t0 + std::chrono::seconds(tick);
            runFor(std::max(0.0, std::chrono::duration<double>(at - Clock::now()).count()));
            followDownload(r);
            if (tick == 2)
                startDownload(2, QTime(2, 0), 1800, r);
            if (tick % 2 == 0 && returns.returnNs() == 0)
                transport(tick / 2, r);
            if (!returns.lost() && statuses.count(57) > 0)
                returns.lose(m_taps, pictures0);
            else if (returns.lost() && returns.returnNs() == 0 && recorderReturns().away)
                r->treeOffline = r->treeOffline || treeShows(DeviceTree::Offline);
            if (returnTick == 0 && returns.followReturn() != 0)
                returnTick = tick;
            // The user asks once the login is back (its status 4 puts the
            // recorder online in the tree), each channel again after 3 s
            // while it does not replay, with a moment between two asks.
            const int back = statuses.count(4) > 0 ? tick - returnTick : -1;
            if (returnTick == 0 || back < 0)
                continue;
            for (int i = 0; i < kCells; ++i) {
                if (tick - asked[size_t(i)] >= 3 && replayAgainAfterReturn(i, r)) {
                    asked[size_t(i)] = tick;
                    runFor(0.3);
                }
            }
            if (back >= 3 && !downloadedAfter) {
                startDownload(3, QTime(3, 0), 120, r);
                downloadedAfter = true;
            }
            if (back >= 8 && !r->treeOnline)
                r->treeOnline = treeShows(DeviceTree::Online);
        }
        for (int i = 0; i < kCells; ++i)
            r->cellsWithPictures += m_taps[size_t(i)]->pictures.load() > pictures0[size_t(i)] ? 1 : 0;
        r->dropped = statuses.count(57) > 0;
        r->back = returns.figures(statuses.lastNs(4), kBackWithinSeconds);
    }

    void report()
    {
        const std::vector<PhaseEnd> phases(m_results.begin(), m_results.end());
        const auto [decoded, handed] = pictureTotals(phases);
        int dropsSeen = 0, drops = 0, downloads = 0, finished = 0;
        for (const PhaseResult& r : m_results) {
            const bool drop = !r.restart && std::strstr(r.fault, "under replays") != nullptr;
            drops += drop ? 1 : 0;
            dropsSeen += drop && r.dropped ? 1 : 0;
            downloads += r.downloads;
            finished += r.downloadsFinished;
        }
        std::printf("== figures\n");
        std::printf("   pictures of replaying cells: decoded %ld, handed to the cells %ld; lost before the cells %ld\n",
                    decoded, handed, decoded - handed);
        std::printf("   phases %zu: logins dropped %d of %d; downloads started %d, finished %d\n", m_results.size(),
                    dropsSeen, drops, downloads, finished);
        printReturns(phases, "cell", kBackWithinSeconds);
        printMemory(phases);
        std::fflush(stdout);
    }

    // After each phase, for the parent, which reads the files back (a child
    // after a crash adds its own).
    void writeManifest()
    {
        QFile out(QDir(m_options.folder).filePath(QStringLiteral("downloads.tsv")));
        if (!out.open(QIODevice::Append))
            return;
        std::lock_guard<std::mutex> lock(g_downloadLock);
        for (; m_written < g_downloads.size(); ++m_written) {
            const Download& d = g_downloads[m_written];
            out.write(QByteArray::fromStdString(d.path + '\t' + d.start + '\t' + d.end + '\t'
                                                + std::to_string(d.result) + '\t'
                                                + (d.outcome.empty() ? "ended with the run" : d.outcome) + '\n'));
        }
    }

    const Options& m_options;
    Phases m_phases;
    std::unique_ptr<Coravel> m_control;
    std::vector<PhaseResult> m_results;
    std::array<std::unique_ptr<CellTap>, kCells> m_taps;
    std::array<int, kCells> m_idleSince{};
    bool m_tapping = false;
    int m_boxes = 0;
    int m_downloadChannel = -1;
    int m_watchedDownload = -1;
    size_t m_written = 0; // downloads in the manifest
    DownloadReplies m_replies;
};

// ---------------------------------------------------------------------------
// The parent: runs the child, then reads back every download.

// Where a download's file is: one asked into NAME.mp4.part is renamed to
// NAME.mp4 by the window once it ended well (or was ended from the button),
// and keeps the part's name when it failed.
QString fileOf(const QString& asked, bool finished)
{
    const QLatin1String part(DownloadFileNames::kPartSuffix);
    if (!asked.endsWith(part))
        return asked;
    const QString whole = asked.chopped(part.size());
    return finished || QFileInfo::exists(whole) ? whole : asked;
}

int checkDownloads(const QString& folder)
{
    av_log_set_level(AV_LOG_ERROR);
    QFile manifest(QDir(folder).filePath(QStringLiteral("downloads.tsv")));
    std::map<QString, QStringList> asked; // by path
    if (manifest.open(QIODevice::ReadOnly))
        for (const QByteArray& line : manifest.readAll().split('\n'))
            if (!line.isEmpty()) {
                const QStringList f = QString::fromUtf8(line).split(QLatin1Char('\t'));
                if (f.size() == 5)
                    asked[f[0]] = f;
            }
    int failures = 0, finished = 0, finishedRight = 0, early = 0, earlyPlayable = 0, missing = 0;
    std::printf("== downloads asked for: %zu\n", asked.size());
    std::set<QString> found; // the files the downloads asked for ended in
    for (const auto& entry : asked) {
        const QStringList& f = entry.second;
        Download d;
        d.start = f[1].toStdString();
        d.end = f[2].toStdString();
        const double span = spanSeconds(d);
        const bool isFinished = f[4] == QLatin1String("finished");
        const QString file = fileOf(entry.first, isFinished);
        found.insert(file);
        if (isFinished && file != entry.first && QFileInfo::exists(entry.first) && QFileInfo::exists(file)) {
            ++failures;
            std::printf("   %-56s finished, but its part is left: FAULT\n",
                        qPrintable(QDir(folder).relativeFilePath(entry.first)));
        }
        QString verdict;
        if (!QFileInfo::exists(file)) {
            ++missing;
            const bool refused = f[3] != QLatin1String("0");
            verdict = refused ? QStringLiteral("no file (the call was refused)")
                              : QStringLiteral("no file (the recorder or the window ended it before any)");
            if (isFinished) {
                verdict += QStringLiteral(": FAULT, it finished");
                ++failures;
            }
            std::printf("   %-56s %6.0f s  %s: %s\n", qPrintable(QDir(folder).relativeFilePath(entry.first)), span,
                        qPrintable(f[4]), qPrintable(verdict));
            continue;
        }
        const FileCheck c = checkMp4(file);
        bool right;
        if (isFinished) {
            ++finished;
            right = c.readable() && c.playable() && std::fabs(c.seconds - span) <= 2.0;
            finishedRight += right ? 1 : 0;
        } else {
            ++early;
            right = c.playable();
            earlyPlayable += right ? 1 : 0;
        }
        failures += right ? 0 : 1;
        std::printf("   %-56s %6.0f s asked, %6.1f s read, %s %dx%d %5ld frames (decoded %5ld)  %s: %s%s\n",
                    qPrintable(QDir(folder).relativeFilePath(file)), span, c.seconds,
                    c.h264 ? "h264" : "----", c.width, c.height, c.frames, c.decoded, qPrintable(f[4]), c.verdict(),
                    right ? "" : "  << FAULT");
    }
    // Files nobody asked for would be the window's own.
    int strays = 0;
    for (const QString& path : mp4Files(folder, true))
        if (found.count(path) == 0) {
            ++strays;
            const FileCheck c = checkMp4(path);
            failures += c.playable() ? 0 : 1;
            std::printf("   %-56s not asked for: %s\n", qPrintable(QDir(folder).relativeFilePath(path)), c.verdict());
        }
    std::printf("   finished %d, of their asked length and playable %d; ended early %d, still playable %d;"
                " without a file %d; files not asked for %d; faults %d\n",
                finished, finishedRight, early, earlyPlayable, missing, strays, failures);
    return failures;
}

int usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--minutes N | --seconds N] [--phase-seconds S] [--restart-every S] [--fault N]"
                 " [--keep DIR] [--dump DIR]\n",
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
        } else if (arg == "--fault" && value) {
            options.fault = std::clamp(std::atoi(value), 0, int(faults().size()) - 1);
            ++i;
        } else {
            return usage(argv[0]);
        }
    }
    if (options.child) {
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
        return runChild(argc, argv, options, "plain", [&](SimSetup&) {
            PlaybackSoak soak(options);
            return soak.run();
        });
    }
    return runParent(argv[0], options, {"--fault", std::to_string(options.fault)}, &checkDownloads);
}
