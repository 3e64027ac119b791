/*
 * Runs one replay on a thread of its own and steers it from outside. Callers of control(), stop()
 * and lose() set flags under m_mutex and wake the thread; run() picks the flags up at the top of
 * its loop and does the work. The thread waits for the login, fetches the encoded picture loop,
 * sends a header, and then moves a cursor through the day's recorded spans, one frame per turn.
 * Cursor, buffers and frame counter belong to that thread alone and need no lock. Callbacks,
 * replies and login checks are made with m_mutex released.
 */
#include "ReplaySession.h"

#include "CallbackRegistry.h"
#include "LoopCache.h"
#include "StreamMaterial.h"
#include "ThreadEnd.h"
#include "domains/RecordSearch.h"
#include "vexanet.h"
#include "vexanet_sim.h"

#include <cstring>

namespace vexanet {

namespace {

using Clock = std::chrono::steady_clock;
// Whole milliseconds: 25 frames a second give 40, while 30 would give 33. The key interval is
// built from this rounded value, so key frames fall exactly on frame positions.
const int kFrameMs = 1000 / VXSIM_FPS;
const int kKeyMs = VXSIM_KEY_INTERVAL * kFrameMs;
// A replay whose connection was lost ends with this result.
const int kConnectionLost = -1;
// Fast replays from this speed on send key frames only.
const int kKeyFramesFrom = 4;

} // namespace

// The random state is seeded from the login handle, so garbled frames repeat from run to run for
// the same handle. It reads m_setup, since the parameter has already been moved from.
ReplaySession::ReplaySession(Setup setup)
    : m_setup(std::move(setup)), m_random(0x2545F491u ^ static_cast<uint32_t>(m_setup.loginHandle))
{
    m_state.channel = m_setup.channel;
    m_state.startText = m_setup.startText;
    m_state.day = m_setup.day.toString(QStringLiteral("yyyyMMdd")).toStdString();
    m_state.mask = m_setup.mask;
}

ReplaySession::~ReplaySession()
{
    // A session that was never started has no thread to end.
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    endThread(m_thread);
}

void ReplaySession::start()
{
    // The thread holds a reference to the session, so the object lives until run() returns. The
    // session must therefore be owned by a shared_ptr already, and start() may be called once
    // only: assigning over a running std::thread terminates the program.
    std::shared_ptr<ReplaySession> self = shared_from_this();
    m_thread = std::thread([self] { self->run(); });
}

// Clearing running at once makes control() refuse from here on, even before the thread has
// noticed. As m_stop is set, finish() sends no end reply.
void ReplaySession::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_state.running = false;
    }
    m_wake.notify_all();
    endThread(m_thread);
}

void ReplaySession::lose()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lost = true;
    }
    m_wake.notify_all();
}

// The lock is dropped before loginPhase() is asked, because that call takes the recorder's own
// mutex; the two are thus not held together. A loss reported by lose() wins over whatever the
// login says by then.
int ReplaySession::loginEnd()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_lost)
            return kConnectionLost;
    }
    switch (m_setup.loginPhase()) {
    case LoginPhase::Online:
        return 0;
    case LoginPhase::Away:
        return kConnectionLost;
    default:
        return 1;
    }
}

bool ReplaySession::running() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state.running;
}

ReplaySession::State ReplaySession::state() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

int ReplaySession::control(int command, int value, const char* seekText)
{
    QDate day;
    int ms = 0;
    // The time is parsed before anything is touched, so a bad seek leaves the state as it was.
    if (command == 6 && !RecordSearch::parseTime(seekText, &day, &ms))
        return -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_state.running)
            return -1;
        // Noted before the value is checked, so a refused speed or an unknown command also shows
        // up in state().
        m_state.lastControl = command;
        m_state.lastValue = value;
        switch (command) {
        case 1:
            m_paused = false;
            break;
        case 2:
            m_paused = true;
            break;
        case 4:
        case 5: {
            const bool fast = command == 4;
            const int lo = fast ? 2 : -32;
            const int hi = fast ? 32 : -2;
            if (value != 0 && (value < lo || value > hi))
                return -1;
            // Speed 0 is the normal pace. Asking for the speed already set raises no flag, so no
            // second header is sent.
            if (value != m_speed) {
                m_speed = value;
                m_speedChanged = true;
            }
            break;
        }
        case 6:
            // The seek is only stored; run() carries it out, and of two seeks in quick succession
            // the later one counts. While paused the cursor moves, but no picture goes out until a
            // resume or a step.
            m_state.lastSeek = seekText;
            m_seek = true;
            m_seekDay = day;
            m_seekMs = ms;
            break;
        case 7:
            m_paused = true;
            m_step = true;
            break;
        default:
            return -1;
        }
        m_state.speed = m_speed;
        m_state.paused = m_paused;
    }
    m_wake.notify_all();
    return 0;
}

bool ReplaySession::stopping()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stop;
}

// Ends the replay from its own thread; a result other than 1 is sent as
// the end reply 3010.
void ReplaySession::finish(int endResult)
{
    {
        // running turns false before the reply goes out, so whoever receives the reply finds the
        // replay ended.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop)
            return; // stopped by the program: no reply follows
        m_state.running = false;
    }
    if (endResult != 1)
        m_setup.reply(VX_REPLY_REPLAY_END, endResult);
}

// A replay is taken while its login still connects and starts once the
// login is online.
bool ReplaySession::waitForLogin()
{
    // Holds back every callback until the opening call has returned. The gate has no way to wake
    // this thread, so it is polled.
    while (m_setup.gate && !m_setup.gate->load()) {
        if (stopping())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (;;) {
        if (stopping())
            return false;
        const LoginPhase phase = m_setup.loginPhase();
        if (phase == LoginPhase::Online)
            return true;
        if (phase == LoginPhase::Ended || phase == LoginPhase::Away)
            return false;
        std::unique_lock<std::mutex> lock(m_mutex);
        // A change of the login does not signal m_wake, hence the short timeout; a stop does and
        // ends the wait early.
        m_wake.wait_for(lock, std::chrono::milliseconds(5), [this] { return m_stop; });
    }
}

// Multiplying before dividing keeps fractions of a millisecond: with 40 ms frames, speed 2 gives
// 20000 microseconds and -2 gives 80000.
std::chrono::microseconds ReplaySession::frameInterval(int speed)
{
    using std::chrono::microseconds;
    if (speed >= kKeyFramesFrom)
        return microseconds(kKeyMs * 1000 / speed); // a key frame stands for its whole interval
    if (speed > 0)
        return microseconds(kFrameMs * 1000 / speed);
    if (speed < 0)
        return microseconds(kFrameMs * 1000 * -speed);
    return microseconds(kFrameMs * 1000);
}

// The span that holds ms, or the next one after it; the key frame at or
// before ms inside the span. False when the day has nothing more.
bool ReplaySession::locate(Cursor& c, int ms)
{
    c.spans = m_setup.schedule->spans(m_setup.channel - 1, c.day, m_setup.mask);
    for (size_t i = 0; i < c.spans.size(); ++i) {
        const RecordedSpan& s = c.spans[i];
        if (s.endMs <= ms)
            continue;
        c.index = i;
        // Rounds down to a key frame counted from the span's start. With a key interval of 1000
        // ms, a time 2500 ms into the span starts at 2000. A time in a gap starts at the next
        // span's beginning.
        c.pos = ms <= s.startMs ? s.startMs : s.startMs + (ms - s.startMs) / kKeyMs * kKeyMs;
        return true;
    }
    return false;
}

// One frame on, and at key-frame speeds up to the next key frame, which from a key frame makes one
// whole key interval. The result may lie past the span; settle() has to run before the cursor is
// used for sending.
void ReplaySession::advance(Cursor& c, int speed)
{
    c.pos += kFrameMs;
    if (speed >= kKeyFramesFrom)
        toKeyFrame(c);
}

// The key frame at or after the cursor; the recordings of a span begin
// with one.
void ReplaySession::toKeyFrame(Cursor& c)
{
    // With a key interval of 1000 ms, an offset of 1040 leaves 40, so the cursor moves 960 on to
    // 2000.
    const int off = (c.pos - c.spans[c.index].startMs) % kKeyMs;
    if (off != 0)
        c.pos += kKeyMs - off;
}

// After a step past its span the cursor moves to the next matching span;
// today's span that is still being recorded makes the replay wait.
ReplaySession::Settle ReplaySession::settle(Cursor& c)
{
    if (c.pos < c.spans[c.index].endMs)
        return Settle::Ready;
    // A copy, since the next line replaces the list it comes from. The list is read afresh because
    // a span still being recorded may have grown since; it is recognised by its start.
    const RecordedSpan was = c.spans[c.index];
    c.spans = m_setup.schedule->spans(m_setup.channel - 1, c.day, m_setup.mask);
    for (size_t i = 0; i < c.spans.size(); ++i) {
        const RecordedSpan& s = c.spans[i];
        if (s.startMs == was.startMs && c.pos < s.endMs) {
            c.index = i;
            return Settle::Ready;
        }
        if (s.startMs == was.startMs && s.growing) {
            c.index = i;
            return Settle::Wait;
        }
        // Takes the first span from the old end on, which relies on the list being in order of
        // time. The position jumps over the gap.
        if (s.startMs >= was.endMs) {
            c.index = i;
            c.pos = s.startMs;
            return Settle::Ready;
        }
    }
    return Settle::End;
}

// Must be called without m_mutex held: the program's callback may call back into control() or
// stop(), which lock it.
void ReplaySession::deliver(int type, const uint8_t* data, int len, uint32_t flag, double ms)
{
    RealFrameInfo info;
    info.frameFlag = flag;
    info.reserved = 0;
    info.timestamp = ms;
    info.user = nullptr; // the registry gives the replay callback's user value
    CallbackRegistry::instance().replay(m_setup.loginHandle, type, data, len, &info);
}

void ReplaySession::sendHeader(const EncodedLoop& loop, bool first)
{
    const std::string& bad = m_setup.faults.badHeader;
    if (first && bad == "short") {
        // A cut header first: the program must refuse it and take the next.
        const std::vector<uint8_t> cut = streamHeader(loop, m_setup.channel, m_setup.stream, m_setup.audio, bad);
        deliver(VX_DATA_HEADER, cut.data(), static_cast<int>(cut.size()), 0, 0.0);
    }
    // The "lengths" fault spoils each header, also those after a speed change, whereas "short"
    // adds one cut header at the start and leaves the following one whole.
    const std::vector<uint8_t> head =
        streamHeader(loop, m_setup.channel, m_setup.stream, m_setup.audio, bad == "lengths" ? bad : "");
    deliver(VX_DATA_HEADER, head.data(), static_cast<int>(head.size()), 0, 0.0);
}

void ReplaySession::sendFrame(const EncodedLoop& loop, const Cursor& c)
{
    const int loopFrames = static_cast<int>(loop.frames.size());
    // The picture depends on the distance from the span's start, so the loop begins anew with each
    // span and repeats when the span is longer than the loop.
    const int k = (c.pos - c.spans[c.index].startMs) / kFrameMs % loopFrames;
    const std::vector<uint8_t>& frame = loop.frames[k];
    // The encoded loop is shared and const, so the garbage fault works on a copy. The buffer fits,
    // as run() sized it for the largest frame.
    std::memcpy(m_buffer.data(), frame.data(), frame.size());
    const int every = m_setup.faults.garbageEvery;
    // With every at 5, the frames counted 4, 9, 14 and so on from zero are garbled, so the first
    // one stays whole.
    if (every > 0 && m_sent % uint32_t(every) == uint32_t(every - 1))
        garble(m_buffer, frame.size(), m_random);
    deliver(VX_DATA_VIDEO, m_buffer.data(), static_cast<int>(frame.size()),
            loop.key[k] ? VX_FRAME_KEY : VX_FRAME_P, double(c.pos));
    ++m_sent;
}

void ReplaySession::run()
{
    CallbackRegistry::markLibraryThread();
    if (!waitForLogin()) {
        const int end = loginEnd();
        return finish(end != 0 ? end : 1);
    }
    std::string error;
    std::shared_ptr<const EncodedLoop> loop = LoopCache::instance().get(
        m_setup.channel, m_setup.stream, m_setup.pictures, [this] { return stopping(); }, &error);
    // An empty error here means no failure to report, as when the fetch was given up for a stop.
    // Either way the replay ends without a reply.
    if (!loop) {
        if (!error.empty())
            m_setup.log(0, "replay on login " + std::to_string(m_setup.loginHandle) + ": " + error);
        return finish(1);
    }
    m_buffer.resize(loop->largestFrame);
    if (m_setup.audio)
        m_sound = toneLoop(m_setup.channel);
    if (stopping())
        return;
    sendHeader(*loop, true);

    Cursor c;
    c.day = m_setup.day;
    if (!locate(c, m_setup.startMs))
        return finish(0);
    const Clock::time_point t0 = Clock::now();
    Clock::time_point due = t0;
    const SimFaults& f = m_setup.faults;
    for (;;) {
        bool seek, speedChanged, stepping;
        QDate seekDay;
        int seekMs, speed;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || m_lost || !m_paused || m_step || m_seek || m_speedChanged; });
            if (m_stop)
                return;
            seek = m_seek;
            seekDay = m_seekDay;
            seekMs = m_seekMs;
            speedChanged = m_speedChanged;
            stepping = m_step;
            speed = m_speed;
            // Seek and speed change are used up here, but m_step stays set until a frame has
            // really gone out. A step that must wait for a growing span is thus not lost.
            m_seek = m_speedChanged = false;
        }
        if (const int end = loginEnd(); end != 0)
            return finish(end);
        // The fault times run from the first header and include pauses. They are looked at once
        // per turn, so a paused replay meets them when it next wakes.
        const auto elapsed = Clock::now() - t0;
        if (f.replayErrorMs > 0 && elapsed >= std::chrono::milliseconds(f.replayErrorMs))
            return finish(-1);
        if (f.replayStallMs > 0 && elapsed >= std::chrono::milliseconds(f.replayStallMs)) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_state.stalled = true;
                // Only a stop or a lost connection ends the stall; after a stop, finish() stays
                // silent.
                m_wake.wait(lock, [this] { return m_stop || m_lost; });
            }
            return finish(kConnectionLost);
        }
        if (speedChanged) {
            // The program sets its decoder's pace from the new header.
            sendHeader(*loop, false);
            // The pictures after a new header begin with a key frame. A seek in the same turn
            // comes afterwards and sets the cursor anew.
            toKeyFrame(c);
            due = Clock::now();
        }
        if (seek) {
            c.day = seekDay;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_state.day = seekDay.toString(QStringLiteral("yyyyMMdd")).toStdString();
            }
            if (!locate(c, seekMs))
                return finish(0);
            due = Clock::now();
        }
        // A step shows its picture at once, without waiting out the interval of a slow replay.
        if (stepping)
            due = Clock::now();
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // True means a command arrived before the frame was due. The turn starts over, so the
            // old frame is not sent after a seek or a pause.
            const bool interrupted = m_wake.wait_until(lock, due, [this] {
                return m_stop || m_lost || m_seek || m_speedChanged || (m_paused && !m_step);
            });
            if (interrupted)
                continue;
        }
        const Settle at = settle(c);
        if (at == Settle::End)
            return finish(0);
        if (at == Settle::Wait) {
            // The cursor stays where it is, and the growing span is looked at again one frame
            // later.
            due = Clock::now() + std::chrono::milliseconds(kFrameMs);
            continue;
        }
        sendFrame(*loop, c);
        // Sound goes out at normal speed only, one packet per picture, taken from the tone loop by
        // the count of frames sent.
        if (speed == 0 && !m_sound.empty()) {
            const size_t from = (size_t(m_sent) * VXSIM_AUDIO_PACKET) % m_sound.size();
            deliver(VX_DATA_AUDIO, m_sound.data() + from, VXSIM_AUDIO_PACKET, 0, double(c.pos));
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_state.positionMs = c.pos;
            ++m_state.frames;
            if (m_step) {
                m_step = false;
                m_paused = true;
            }
            m_state.paused = m_paused;
        }
        advance(c, speed);
        // Counted from the previous due time and not from now, so the time spent sending does not
        // slow the replay down.
        due += frameInterval(speed);
        // Held up for long by the program: go on from now, do not race.
        if (Clock::now() - due > std::chrono::seconds(1))
            due = Clock::now();
    }
}

} // namespace vexanet
