// The live view against the simulated recorder as the live-view benches set
// it up: a recorder of 64 channels and settings of our own, the control
// logged in, tiles opened as the grid opens them (main stream up to 4
// tiles, sub stream above), and a thin sink between each stream and its
// tile. The library calls of the live path (VX_RealPlayEx,
// SV_InputVideoData, SV_SetDecodeCallback) are taken over here and passed
// on, so that pictures are counted without changing the program: this file
// is compiled into each bench that uses it.
#ifndef LIVEVIEWSETUP_H
#define LIVEVIEWSETUP_H

#include "SimulatorCapture.h"
#include "device/FrameSink.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class Coravel;
class MainviewVideoWidget;
class QCoravelMessageBox;
class VideoForm;
struct DeviceRecord;

namespace liveview_bench {

using Clock = std::chrono::steady_clock;
long long nowNs();

constexpr int kChannels = 64;
constexpr int kArrivals = 1024; // arrival times kept per tile

// Per-picture counts of the live path. A picture counts as decoded only
// while the sink of its stream is in place (from tap() to untap()), and as
// handed when that sink received it, so the two compare exactly.
struct Counters {
    std::atomic<long> delivered{0};  // video frames the recorder delivered
    std::atomic<long> accepted{0};   // taken by the decoder's input
    std::atomic<long> refused{0};    // refused by it (input full or no port)
    std::atomic<long> decoded{0};    // pictures out of the decoder
    std::atomic<long> handed{0};     // of those, pictures that reached the sink
    std::atomic<long long> pathNs{0}; // time in the live path's decode callback
    std::atomic<long long> videoBytes{0}; // of the delivered frames, trailers included
    void reset()
    {
        delivered = accepted = refused = decoded = handed = 0;
        pathNs = videoBytes = 0;
    }
};
extern Counters g_counters;
extern std::atomic<bool> g_counting;

// Where a thread is, for a bench that counts allocations: inside the live
// path's decode callback, its stream-data callback, the decoder's input, or
// on a decoder thread.
extern thread_local bool t_inOurPath;
extern thread_local bool t_inOurInput;
extern thread_local bool t_inDecoderInput;
extern thread_local bool t_decoderThread;

// The decoder's number of a delivered picture, from the block before its
// Y plane; 0 when the block is not the decoder's.
unsigned pictureNumber(const unsigned char* picture);

// Pictures of other paths than the live one: the decoder's pictures of
// the ports this says yes to (asked on a decoder thread, before and after
// the port's callback) count as decoded, and as handed when markHanded()
// was called inside that callback.
using PortWatch = bool (*)(int port);
void setPortWatch(PortWatch watch);
void markHanded();

// Read-back only: a copy of each picture carries the low 16 bits of its
// number in its top sixteenth as 16 black or white blocks.
constexpr int kBits = 16;
extern bool g_stampPictures;

// The arrival (nowNs) of the first picture after a moment, once watched
// from then on; 0 until one came. Pictures are noted on decoder threads.
class FirstPictureWatch {
public:
    void watchFrom(long long ns)
    {
        m_first.store(0, std::memory_order_relaxed);
        m_from.store(ns, std::memory_order_relaxed);
    }
    void note(long long now)
    {
        const long long from = m_from.load(std::memory_order_relaxed);
        long long none = 0;
        if (from != 0 && now >= from)
            m_first.compare_exchange_strong(none, now, std::memory_order_relaxed);
    }
    long long first() const { return m_first.load(std::memory_order_relaxed); }

private:
    std::atomic<long long> m_from{0};
    std::atomic<long long> m_first{0};
};

// Sits between a stream and its tile: notes each picture's arrival at
// inputFrame, then hands it on unchanged.
class TapSink : public FrameSink {
public:
    explicit TapSink(VideoForm* tile);
    void inputFrame(const unsigned char* data, int len, int width, int height) override;
    VideoForm* tile() const { return m_tile; }
    // Whether the picture of this number (its low bits under mask) was
    // counted as handed; true once only, so that a picture drawn counts at
    // most once and only when its hand counted.
    bool takeHanded(unsigned number, unsigned mask);

    std::atomic<long long> arrivalNs[kArrivals];
    std::atomic<long> pictures{0};
    // The first picture after the moment a bench watches from.
    FirstPictureWatch firstPicture;
    // GUI thread, for the bench that watches the paints.
    long paints = 0;
    long drawn = 0;
    int shown = 0;

private:
    VideoForm* m_tile;
    // The numbers of the pictures counted as handed, 0 for none.
    std::atomic<unsigned> m_handed[kArrivals];
};

// While on, each live stream that starts keeps its header and its first
// loop of frames from a key frame on (VXSIM_LOOP_FRAMES of them), so that
// the same streams can be decoded elsewhere (turning it on forgets the
// loops kept before); the loops kept so far, in the order their streams
// started.
void captureLoops(bool on);
std::vector<CapturedStream> capturedLoops();

void runFor(double seconds);
bool waitFor(const std::function<bool()>& done, double seconds);
// The recorder, or its channel n, in the device layer's registry; or null.
DeviceRecord* recorder();
DeviceRecord* channel(int n);
// The recorder's login handle; 0 without its record.
int recorderHandle();
// A window size "WxH" of at least 400x300.
bool parseSize(const char* text, QSize* size);
// A value of /proc/self/status in kB (VmRSS:, VmHWM:, ...).
long statusKb(const char* key);

// The recorder's profile and the program's settings in a folder of their
// own (a temporary one unless given); made before the QApplication.
// "pictures" names the cameras' pictures for the profile's key of that name.
class SimSetup {
public:
    // pictures: the cameras' pictures of the profile, "plain" or "textured".
    explicit SimSetup(const QString& folder = QString(), const QByteArray& pictures = "plain");
    bool ok() const { return m_ok; }
    // The profile the next VX_Init reads (the first login after a logout):
    // 64 channels and these members of "faults" (a JSON object's inside,
    // may be empty).
    bool setFaults(const QByteArray& faults);
    // Where manual recordings go.
    QString recordingFolder() const;

private:
    QTemporaryDir m_temporary;
    QString m_folder;
    QByteArray m_pictures;
    bool m_ok = false;
};

// The control at the given size, shown, on the login screen.
std::unique_ptr<Coravel> makeControl(const QSize& size);
// Logs in and waits until every channel is online; the password warning
// goes out of the way of the tiles.
bool logIn(Coravel* control, double seconds);
// The text the box shows; empty while it is hidden.
QString shownMessage(QCoravelMessageBox* box);

// The first count tiles of the grid, each playing its channel (tile i
// channel i + 1).
class LiveTiles {
public:
    LiveTiles(MainviewVideoWidget* grid, int count);
    ~LiveTiles();
    LiveTiles(const LiveTiles&) = delete;
    LiveTiles& operator=(const LiveTiles&) = delete;

    // The grid split for the count; its shown tiles get their GL contexts.
    void layout();
    // Opens the channels; true once every tile's player runs, except on
    // the channels in silent (their streams are expected not to start).
    bool play(double seconds, const std::vector<int>& silent = {});
    // A TapSink between each stream and its tile; the streams' pictures
    // are counted from then on.
    void tap();
    void untap();
    // Untaps and stops every tile.
    void stop();

    VideoForm* tile(int i) const;
    int count() const { return m_count; }
    int stream() const { return m_count < 5 ? 0 : 1; }
    MainviewVideoWidget* grid() const { return m_grid; }
    const std::vector<std::unique_ptr<TapSink>>& taps() const { return m_taps; }

private:
    MainviewVideoWidget* m_grid;
    int m_count;
    std::vector<std::unique_ptr<TapSink>> m_taps;
};

} // namespace liveview_bench

#endif // LIVEVIEWSETUP_H
