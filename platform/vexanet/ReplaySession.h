// One replay of a channel's recordings on one login: its own thread sends
// the stream header, then the recorded pictures from the key frame at or
// before the asked time, each stamped with its time in milliseconds after
// local midnight of the replayed day. It skips gaps and spans outside the
// record-type mask, paces itself at every speed, and ends with reply 3010
// after the day's last matching span. Never a frame later than now.
#ifndef VEXANET_REPLAYSESSION_H
#define VEXANET_REPLAYSESSION_H

#include "Dispatcher.h"
#include "EncodedLoop.h"
#include "SimProfile.h"
#include "domains/RecordingSchedule.h"

#include <QDate>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vexanet {

class ReplaySession : public std::enable_shared_from_this<ReplaySession> {
public:
    // Away: lost after it was online, the library tries it again.
    enum class LoginPhase { Connecting, Online, Away, Ended };
    using Logger = std::function<void(int level, const std::string& text)>;
    using ReplySender = std::function<void(int code, int result)>;

    struct Setup {
        int loginHandle = 0;
        int channel = 1; // 1-based
        int stream = 1;  // whose pictures: 0 main, 1 sub
        SimPictures pictures = SimPictures::Plain;
        bool audio = false;
        QDate day;
        int startMs = 0; // after midnight of day
        std::string startText;
        int mask = 0;
        SimFaults faults;
        std::shared_ptr<const RecordingSchedule> schedule;
        std::function<LoginPhase()> loginPhase;
        CallGate gate; // the opening call has returned
        Logger log;
        ReplySender reply;
    };

    // What the test hook shows.
    struct State {
        int channel = 0;
        std::string startText;
        std::string day; // yyyyMMdd being replayed
        int mask = 0;
        int speed = 0;
        bool paused = false;
        int lastControl = 0;
        int lastValue = 0;
        std::string lastSeek;
        int positionMs = -1; // stamp of the last frame sent
        int frames = 0;
        bool running = true;
        bool stalled = false; // held by the stall fault
    };

    explicit ReplaySession(Setup setup);
    ~ReplaySession();

    void start();
    // Once it returns no callback of this replay runs or follows, unless it
    // is called from the replay's own callback, which then is the last.
    void stop();
    bool running() const;
    // The login's connection is lost: the replay ends with reply 3010 and
    // a failure result (at once, also while paused).
    void lose();
    int channel() const { return m_setup.channel; }
    // 1 resume, 2 pause, 4 fast (0 or 2..32), 5 slow (0 or -2..-32), 6 seek
    // to seekText, 7 one frame and stay paused; 0 taken, -1 refused. The
    // stop (3) is stop().
    int control(int command, int value, const char* seekText);
    State state() const;

private:
    // Where the replay stands: a span of the day and a time inside it.
    struct Cursor {
        QDate day;
        std::vector<RecordedSpan> spans;
        size_t index = 0;
        int pos = 0;
    };
    enum class Settle { Ready, Wait, End };

    void run();
    bool waitForLogin();
    bool stopping();
    // 0 while the login is online; else what the replay ends with: a
    // failure once the login's connection is lost, else nothing (1).
    int loginEnd();
    void finish(int endResult);
    bool locate(Cursor& c, int ms);
    Settle settle(Cursor& c);
    void advance(Cursor& c, int speed);
    static void toKeyFrame(Cursor& c);
    void sendHeader(const EncodedLoop& loop, bool first);
    void sendFrame(const EncodedLoop& loop, const Cursor& c);
    void deliver(int type, const uint8_t* data, int len, uint32_t flag, double ms);
    static std::chrono::microseconds frameInterval(int speed);

    Setup m_setup;
    std::thread m_thread;
    std::vector<uint8_t> m_buffer;
    std::vector<uint8_t> m_sound;
    uint32_t m_random;
    uint32_t m_sent = 0; // video frames sent, for the sound and the garbage fault

    mutable std::mutex m_mutex; // guards the control fields and m_state
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_lost = false;
    bool m_paused = false;
    bool m_step = false;
    int m_speed = 0;
    bool m_speedChanged = false;
    bool m_seek = false;
    QDate m_seekDay;
    int m_seekMs = 0;
    State m_state;
};

} // namespace vexanet

#endif
