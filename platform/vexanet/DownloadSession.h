// One download of a channel's recordings between two times of a day into an
// MP4 file: its own thread writes the main stream's pictures from the key
// frame at or before the start, gaps left out, faster than they were
// recorded, and reports the position of what is written (status 55) every
// half second, and at least once a second while a slow disk holds it back;
// the file is closed before the last position ("100") and the end (status
// 80). The file is made by the download's call, before the session starts,
// and written by a writer thread of its own, whose pace the session
// follows. A file that cannot be written, or is removed, ends it with reply
// 3013 -1.
#ifndef VEXANET_DOWNLOADSESSION_H
#define VEXANET_DOWNLOADSESSION_H

#include "Dispatcher.h"
#include "ReplaySession.h"
#include "SimProfile.h"
#include "domains/RecordingSchedule.h"
#include <QDate>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vexanet {

struct EncodedLoop;
class QueuedSaver;
class SaveFile;

class DownloadSession : public std::enable_shared_from_this<DownloadSession> {
public:
    using Logger = std::function<void(int level, const std::string& text)>;

    struct Setup {
        int loginHandle = 0;
        int channel = 1; // 1-based
        SimPictures pictures = SimPictures::Plain;
        bool audio = false;
        QDate day;
        int startMs = 0; // after midnight of day
        int endMs = 0;
        std::string path;
        int speed = 60; // recorded milliseconds written per millisecond
        bool stall = false; // stops at stallPercent and reports nothing more
        int stallPercent = 0;
        bool fail = false; // ends with reply 3013 and failResult at failPercent
        int failResult = 0;
        int failPercent = 0;
        bool noTimestamp = false;
        int timestampShiftMs = 0;
        std::shared_ptr<const RecordingSchedule> schedule;
        CallGate gate;
        std::function<ReplaySession::LoginPhase()> loginPhase;
        Logger log;
    };

    // Writes into file, which it closes (removed when no picture reached it).
    DownloadSession(Setup setup, std::unique_ptr<SaveFile> file);
    ~DownloadSession();

    void start();
    // The file is closed and playable when it returns, with what reached
    // the disk whole: what is queued and the write under way are given up,
    // so that it never waits for the disk. Nothing of the download is
    // reported after it.
    void stop();
    // The login's connection is lost: the download ends as failed, its
    // file closed whole, with reply 3013 and -1.
    void lose();
    bool running() const;
    int loginHandle() const { return m_setup.loginHandle; }
    int channel() const { return m_setup.channel; }

private:
    void run();
    void transfer();
    void endLost();
    // Ended by itself before it wrote anything: no file is left.
    void endUnwritten();
    bool stopping() const;
    // False when stopped while it waited.
    bool waitUntil(std::chrono::steady_clock::time_point due);
    void report(const std::string& position, int positionMs);
    int percentOf(int positionMs) const;
    // Status 55 with the position of the last picture written, once one is.
    void reportWritten();
    // Until there is room for the next picture, told meanwhile; false when
    // the download ends.
    bool waitForRoom();
    // False when the file failed or the download is ending.
    bool write(const std::shared_ptr<const EncodedLoop>& loop, const RecordedSpan& span, int pos, int64_t fileMs);
    void finish();
    void failWriting();
    // Ends it by itself with reply 3013 and result, its file closed.
    void endFailed(int result);

    Setup m_setup;
    std::thread m_thread;
    std::shared_ptr<QueuedSaver> m_writer; // made with the session; fed by its thread, closed by it or stop()
    std::shared_ptr<const std::vector<uint8_t>> m_sound; // shared with the writer
    mutable std::mutex m_mutex; // guards m_stop, m_lost, m_running
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_lost = false;
    bool m_running = true;
    std::chrono::steady_clock::time_point m_nextReport; // its thread's own
};

} // namespace vexanet

#endif
