/*
 * Counts pictures on their way from the recorder library to the tiles by defining three library
 * functions itself and forwarding to the real ones. The stream and decode callbacks are swapped
 * for wrappers that count, capture or stamp, then call the program's own. A wrapper and the sink
 * it reaches run on the same thread and talk through thread-local flags, while counters and port
 * entries are atomics shared between threads. A bench makes the settings first, then the control,
 * logs in, lays out and plays the tiles, and taps them last; untapping must come before the
 * streams stop.
 */
#include "LiveViewSetup.h"

#include "app/Coravel.h"
#include "common/AppFolder.h"
#include "common/AppSettings.h"
#include "common/HeapRelease.h"
#include "common/QCoravelMessageBox.h"
#include "config/PasswordWarningDlg.h"
#include "device/DeviceManager.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRegistry.h"
#include "device/LiveControl.h"
#include "liveview/MainviewVideoWidget.h"
#include "liveview/VideoForm.h"

#include "strevo.h"
#include "vexanet.h"
#include "vexanet_sim.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QSaveFile>
#include <QSettings>
#include <QTimer>

#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace liveview_bench {

Counters g_counters;
std::atomic<bool> g_counting{false};
// Plain thread-locals (no constructors), usable inside malloc.
thread_local bool t_inOurPath = false;
thread_local bool t_inOurInput = false;
thread_local bool t_inDecoderInput = false;
thread_local bool t_decoderThread = false;
bool g_stampPictures = false;

long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

unsigned pictureNumber(const unsigned char* picture)
{
    // Copied out because the bytes need not be aligned for the struct. The caller must have at
    // least a whole block there.
    SV_PICTURE_BLOCK block;
    std::memcpy(&block, picture, sizeof block);
    return block.magic == SV_PICTURE_MAGIC ? block.frameNo : 0;
}

namespace {

constexpr int kMaxPorts = 1024;

// Set by a TapSink inside the decode callback that handed it the picture;
// whether that hand is counted, set before the callback.
thread_local bool t_handed = false;
thread_local bool t_handCounts = false;
thread_local bool t_recorderNamed = false;
thread_local bool t_decoderNamed = false;

void nameThread(const char* name, bool& named)
{
    // The flag is the calling thread's own, so the system call is made once per thread and not at
    // every picture.
    if (named)
        return;
    named = true;
    pthread_setname_np(pthread_self(), name);
}

// One decoder port: the live path's callback it was given, and whether the
// pictures of its stream are counted (a TapSink is in place).
struct PortTap {
    // Atomics, since decoder threads read these while another thread may be registering or
    // watching the port.
    std::atomic<SV_DecodeCallback> callback{nullptr};
    std::atomic<void*> user{nullptr};
    std::atomic<bool> watched{false};
};
PortTap g_ports[kMaxPorts];
std::atomic<PortWatch> g_portWatch{nullptr};

bool portWatched(int port, const PortTap* tap)
{
    if (tap->watched.load())
        return true;
    PortWatch watch = g_portWatch.load();
    return watch && watch(port);
}

VX_DataCallback g_realData = nullptr;

// The loops kept while capturing, by live handle.
std::atomic<bool> g_capturing{false};
std::mutex g_captureLock; // guards g_captured and g_captureOrder
std::map<int, CapturedStream> g_captured;
std::vector<int> g_captureOrder;

// Keeps one loop per handle: the header opens the entry, and video without one is dropped. With
// frames P, P, K, P after the header, storing starts at K, so that the loop can be decoded from
// its first frame.
void capture(int handle, int type, const unsigned char* data, int len, const RealFrameInfo* info)
{
    std::lock_guard<std::mutex> lock(g_captureLock);
    if (type == VX_DATA_HEADER) {
        // A repeated header replaces the old one but keeps the stream's place in the order and the
        // frames stored so far.
        if (g_captured.find(handle) == g_captured.end())
            g_captureOrder.push_back(handle);
        g_captured[handle].header.assign(data, data + len);
        return;
    }
    auto found = g_captured.find(handle);
    if (type != VX_DATA_VIDEO || found == g_captured.end())
        return;
    CapturedStream& s = found->second;
    const bool key = info && info->frameFlag == VX_FRAME_KEY;
    if (s.delivered.size() >= size_t(VXSIM_LOOP_FRAMES) || (s.delivered.empty() && !key))
        return;
    s.delivered.emplace_back(data, data + len);
    s.key.push_back(key);
}

int tappedRealData(int handle, int type, const unsigned char* data, int len, RealFrameInfo* info)
{
    nameThread("vexanet", t_recorderNamed);
    if (type == VX_DATA_VIDEO && g_counting.load(std::memory_order_relaxed)) {
        g_counters.delivered.fetch_add(1, std::memory_order_relaxed);
        g_counters.videoBytes.fetch_add(len, std::memory_order_relaxed);
    }
    if (g_capturing.load(std::memory_order_relaxed) && data && len > 0)
        capture(handle, type, data, len, info);
    // Raised only around the program's callback, so that allocations made by the capture above are
    // not charged to the live path.
    t_inOurInput = true;
    const int rc = g_realData ? g_realData(handle, type, data, len, info) : 0;
    t_inOurInput = false;
    return rc;
}

// Writes bit b of n as block b from the left, 235 for one and 16 for zero, into the top h / 16
// rows. At 704x576 that is 36 rows of blocks 44 pixels wide; n = 5 makes blocks 0 and 2 white.
// Rows are taken to be w bytes apart.
void stamp(unsigned char* picture, int w, int h, unsigned n)
{
    unsigned char* y = picture + SV_PICTURE_PREFIX;
    for (int row = 0; row < h / 16; ++row) {
        unsigned char* line = y + size_t(row) * size_t(w);
        for (int b = 0; b < kBits; ++b) {
            const int x0 = b * w / kBits;
            const int x1 = (b + 1) * w / kBits;
            std::memset(line + x0, (n >> b) & 1 ? 235 : 16, size_t(x1 - x0));
        }
    }
}

// The decoder may still read its pictures (as references), so a copy is
// stamped.
thread_local std::vector<unsigned char>* t_stamped = nullptr;

// A picture counts when its port was watched both before and after the
// callback: the sink is put in and taken out under the renderer list's
// lock, so a picture the callback handed to the tile itself is never
// counted as lost.
void tappedDecode(int port, const unsigned char* data, int len, DecodeFrameInfo* info, void* user)
{
    auto* tap = static_cast<PortTap*>(user);
    t_decoderThread = true;
    nameThread("decoder", t_decoderNamed);
    // Read once, so that one picture is treated alike before and after the callback even if
    // counting is switched meanwhile.
    const bool counting = g_counting.load(std::memory_order_relaxed);
    const bool picture = info && info->nIsVideo && data && len > SV_PICTURE_PREFIX;
    const bool watched = picture && counting && portWatched(port, tap);
    // At least 16 pixels of width give each block a column, and 32 lines give the stamp two rows.
    if (picture && g_stampPictures && info->width >= kBits && info->height >= 32) {
        if (!t_stamped)
            t_stamped = new std::vector<unsigned char>; // one per decoder thread, kept
        t_stamped->assign(data, data + len);
        stamp(t_stamped->data(), info->width, info->height, pictureNumber(data) & 0xFFFF);
        data = t_stamped->data();
    }
    SV_DecodeCallback callback = tap->callback.load();
    // Taken after the stamping, so the cost of the copy stays out of pathNs.
    const long long begin = nowNs();
    t_inOurPath = true;
    // Cleared for each picture: a mark left by the previous one would count this one as handed
    // even if it never reached a sink.
    t_handed = false;
    t_handCounts = watched;
    if (callback)
        callback(port, data, len, info, tap->user.load());
    t_inOurPath = false;
    if (watched && portWatched(port, tap)) {
        g_counters.decoded.fetch_add(1, std::memory_order_relaxed);
        if (t_handed)
            g_counters.handed.fetch_add(1, std::memory_order_relaxed);
    }
    if (counting)
        g_counters.pathNs.fetch_add(nowNs() - begin, std::memory_order_relaxed);
}

template <typename F>
F realSymbol(const char* name)
{
    // RTLD_NEXT looks past this object in the search order. An ordinary lookup could find the
    // wrapper itself, which would then call itself without end.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void watchPort(int port, bool on)
{
    // Port 0 and numbers beyond the table are ignored, so a stream without a usable port can be
    // passed in.
    if (port > 0 && port < kMaxPorts)
        g_ports[port].watched = on;
}

} // namespace

void setPortWatch(PortWatch watch)
{
    g_portWatch = watch;
}

void markHanded()
{
    t_handed = true;
}

} // namespace liveview_bench

using namespace liveview_bench;

extern "C" int VX_RealPlayEx(int loginHandle, const char* url, const char* user,
                             const char* password, VX_DataCallback cb, RealPlayRequest* request)
{
    static auto real = realSymbol<decltype(&VX_RealPlayEx)>("VX_RealPlayEx");
    // The second test keeps the wrapper from being stored as its own target, which would recurse.
    // The target is stored before the real call, as data may arrive before that returns.
    if (cb && cb != &tappedRealData) {
        g_realData = cb; // the live path registers one callback for all streams
        cb = &tappedRealData;
    }
    return real(loginHandle, url, user, password, cb, request);
}

extern "C" int SV_InputVideoData(int port, const unsigned char* data, int len, int frameFlag,
                                 int64_t timestamp)
{
    static auto real = realSymbol<decltype(&SV_InputVideoData)>("SV_InputVideoData");
    t_inDecoderInput = true;
    const int rc = real(port, data, len, frameFlag, timestamp);
    t_inDecoderInput = false;
    // Zero from the decoder's input means that the frame was taken; any other result counts as
    // refused.
    if (g_counting.load(std::memory_order_relaxed))
        (rc == 0 ? g_counters.accepted : g_counters.refused).fetch_add(1, std::memory_order_relaxed);
    return rc;
}

extern "C" int SV_SetDecodeCallback(int port, SV_DecodeCallback cb, void* user)
{
    static auto real = realSymbol<decltype(&SV_SetDecodeCallback)>("SV_SetDecodeCallback");
    // Ports outside the table go straight through, uncounted, and so does the wrapper itself,
    // which must not become its own target.
    if (port < 0 || port >= kMaxPorts || cb == &tappedDecode)
        return real(port, cb, user);
    // A new stream on the port is not watched until its sink is in place.
    PortTap& tap = g_ports[port];
    tap.watched = false;
    tap.callback = cb;
    tap.user = user;
    // The entry travels as the user pointer, which is how tappedDecode finds the program's
    // callback. It lies in a static table, so it outlives the stream. A null callback is passed on
    // as null and really unregisters.
    return cb ? real(port, &tappedDecode, &tap) : real(port, cb, user);
}

namespace liveview_bench {

TapSink::TapSink(VideoForm* tile) : m_tile(tile)
{
    // Set by hand because atomics without an initialiser hold no defined value before C++20; 0
    // stands for no picture.
    for (auto& a : arrivalNs)
        a.store(0);
    for (auto& h : m_handed)
        h.store(0);
}

void TapSink::inputFrame(const unsigned char* data, int len, int width, int height)
{
    const unsigned number = pictureNumber(data);
    const long long now = nowNs();
    // The slot is the number modulo 1024: picture 1500 goes to slot 476 and stays until picture
    // 2524 replaces it.
    arrivalNs[number % kArrivals].store(now, std::memory_order_relaxed);
    firstPicture.note(now);
    // Stored before the tile gets the picture, so a paint that follows at once finds it. An
    // uncounted picture writes 0, which also wipes the slot's older number.
    m_handed[number % kArrivals].store(t_handCounts ? number : 0, std::memory_order_relaxed);
    pictures.fetch_add(1, std::memory_order_relaxed);
    t_handed = true;
    m_tile->inputFrame(data, len, width, height);
}

bool TapSink::takeHanded(unsigned number, unsigned mask)
{
    // Slots are kept by the low bits, so a 16-bit number finds its own.
    std::atomic<unsigned>& slot = m_handed[number % kArrivals];
    // Picture 70000 is read back from its stamp as 4464; both give slot 368 and agree under the
    // mask 0xFFFF. The exchange fails if the slot was taken or refilled since the load, so one
    // hand is not counted twice.
    unsigned seen = slot.load(std::memory_order_relaxed);
    return seen != 0 && (seen & mask) == (number & mask) && slot.compare_exchange_strong(seen, 0);
}

void captureLoops(bool on)
{
    if (on) {
        // Emptied before the flag goes up, so no frame of the new capture is lost to the clearing.
        // Turning capture off leaves the loops for capturedLoops().
        std::lock_guard<std::mutex> lock(g_captureLock);
        g_captured.clear();
        g_captureOrder.clear();
    }
    g_capturing = on;
}

std::vector<CapturedStream> capturedLoops()
{
    std::vector<CapturedStream> out;
    std::lock_guard<std::mutex> lock(g_captureLock);
    for (int handle : g_captureOrder) {
        CapturedStream s = g_captured[handle];
        // Streams that have not yet filled their loop, or whose header has an unexpected size, are
        // left out, so the result can be shorter than the number of streams started.
        if (s.header.size() != VX_STREAM_HEADER_SIZE || s.delivered.size() < size_t(VXSIM_LOOP_FRAMES))
            continue;
        SimulatorCapture::readParts(&s);
        out.push_back(std::move(s));
    }
    return out;
}

void runFor(double seconds)
{
    // An event loop instead of a sleep, so that timers, queued signals and paints go on meanwhile.
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()>& done, double seconds)
{
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the clock, so one that already holds succeeds even with 0
    // seconds. Events are processed between tests, as the condition may depend on them.
    while (!done()) {
        if (Clock::now() > until)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

namespace {

DeviceRecord* findRecord(const QString& key)
{
    DeviceRecord* rec = nullptr;
    if (DeviceManager* layer = DeviceManager::instance())
        layer->registry()->findDevice(key, &rec);
    return rec;
}

} // namespace

DeviceRecord* recorder()
{
    return findRecord(AppSettings::defaultRecorderIp());
}

DeviceRecord* channel(int n)
{
    return findRecord(AppSettings::defaultRecorderIp() + QStringLiteral("_%1").arg(n));
}

int recorderHandle()
{
    DeviceRecord* nvr = recorder();
    return nvr ? nvr->loginHandle.load() : 0;
}

bool parseSize(const char* text, QSize* size)
{
    int w = 0;
    int h = 0;
    if (std::sscanf(text, "%dx%d", &w, &h) != 2 || w < 400 || h < 300)
        return false;
    *size = QSize(w, h);
    return true;
}

long statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The key includes its colon: "VmRSS:" on a line "VmRSS: 51200 kB" leaves "51200 kB", of which
    // the first word is the value.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').first().toLong();
    }
    return 0;
}

SimSetup::SimSetup(const QString& folder, const QByteArray& pictures)
    : m_folder(folder), m_pictures(pictures)
{
    if (m_folder.isEmpty()) {
        if (!m_temporary.isValid())
            return;
        m_folder = m_temporary.path();
    }
    // An early return leaves ok() false, and the environment and the program's settings are then
    // untouched.
    if (!QDir().mkpath(m_folder) || !setFaults(QByteArray()))
        return;
    qputenv("VEXANET_SIM_PROFILE", QDir(m_folder).filePath(QStringLiteral("profile.json")).toLocal8Bit());
    qputenv("QT_LOGGING_RULES", "korvana.debug=false");
    const QString ini = QDir(m_folder).filePath(QStringLiteral("coravel.ini"));
    {
        // The inner block destroys this object, which writes the file out before the program's
        // settings are pointed at it.
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("local/defaultFolder"), recordingFolder());
    }
    AppSettings::setFile(ini);
    m_ok = true;
}

bool SimSetup::setFaults(const QByteArray& faults)
{
    // Written to a temporary file and renamed at commit, so a reader sees the old profile or the
    // new one, not half of one. The faults go in as they are and must be valid JSON members.
    QSaveFile f(QDir(m_folder).filePath(QStringLiteral("profile.json")));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("{\"channels\": " + QByteArray::number(kChannels) + ", \"pictures\": \"" + m_pictures
            + "\", \"faults\": {" + faults + "}}");
    return f.commit();
}

QString SimSetup::recordingFolder() const
{
    return QDir(m_folder).filePath(QStringLiteral("out"));
}

std::unique_ptr<Coravel> makeControl(const QSize& size)
{
    fixHeapThresholds(); // as the program's start does
    auto control = std::make_unique<Coravel>();
    setAppFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    control->InitCoravel(AppSettings::defaultRecorderAddress());
    control->setLanguage(1);
    control->resize(size);
    control->show();
    return control;
}

QString shownMessage(QCoravelMessageBox* box)
{
    const QLabel* text = box ? box->findChild<QLabel*>(QStringLiteral("m_labelText")) : nullptr;
    return box && box->isVisible() && text ? text->text() : QString();
}

bool logIn(Coravel* control, double seconds)
{
    control->LoginCoravel(AppSettings::defaultUser(), AppSettings::defaultPassword());
    // The record is tested before its state is read, as it can be missing until the login has
    // filled the registry.
    if (!waitFor([&] { return control->isLoggedIn() && channel(kChannels) && channel(kChannels)->onlineState == 1; },
                 seconds))
        return false;
    if (PasswordWarningDlg* warning = control->passwordWarning())
        warning->hide();
    return true;
}

LiveTiles::LiveTiles(MainviewVideoWidget* grid, int count) : m_grid(grid), m_count(count) {}

// The grid must still be there: no sink may stay in a stream's list.
LiveTiles::~LiveTiles()
{
    untap();
}

void LiveTiles::layout()
{
    m_grid->setSplitCount(m_count);
    m_grid->layoutTileConsoles();
    // Gives the events posted by the new layout time to run before streams are opened on the
    // tiles.
    runFor(0.5);
}

bool LiveTiles::play(double seconds, const std::vector<int>& silent)
{
    for (int n = 1; n <= m_count; ++n)
        m_grid->openChannel(channel(n));
    return waitFor([&] {
        for (int i = 0; i < m_count; ++i) {
            VideoForm* t = tile(i);
            // The list holds channel numbers, which start at 1, while tiles start at 0: a 3 in it
            // excuses tile 2.
            if (std::find(silent.begin(), silent.end(), i + 1) != silent.end())
                continue;
            if (!t->getDevice() || !t->getDevice()->streamSlots[t->getStream()].playerRunning)
                return false;
        }
        return true;
    }, seconds);
}

// Call it once the players run: registering a decode callback anew on a port clears its watch.
// Tiles without a device get no sink, so an index into taps() need not be the tile's index.
void LiveTiles::tap()
{
    LiveControl* live = DeviceManager::instance()->liveControl();
    for (int i = 0; i < m_count; ++i) {
        VideoForm* t = tile(i);
        if (!t->getDevice())
            continue;
        m_taps.push_back(std::make_unique<TapSink>(t));
        // The sink goes in before the port is watched. The other way round, pictures in between
        // would count as decoded but not as handed.
        live->moveRender(t->getDevice(), t, m_taps.back().get(), t->getStream());
        watchPort(t->getDevice()->streamSlots[t->getStream()].playerPort, true);
    }
}

void LiveTiles::untap()
{
    DeviceManager* layer = DeviceManager::instance();
    for (auto& tap : m_taps) {
        VideoForm* t = tap->tile();
        // The reverse order of tap(): counting ends first, then the tile takes its place back. The
        // sinks are destroyed only after this loop, when the streams have been moved off them.
        watchPort(t->getDevice()->streamSlots[t->getStream()].playerPort, false);
        if (layer)
            layer->liveControl()->moveRender(t->getDevice(), tap.get(), t, t->getStream());
    }
    m_taps.clear();
}

void LiveTiles::stop()
{
    // Must precede stopAll(), because untapping still reads each tile's device and stream.
    untap();
    m_grid->stopAll();
    runFor(0.5);
}

VideoForm* LiveTiles::tile(int i) const
{
    // With a single tile the grid's selected one is used, whatever its index.
    return m_count == 1 ? m_grid->getSelected() : m_grid->getTile(i);
}

} // namespace liveview_bench
