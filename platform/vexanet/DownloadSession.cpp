#include "DownloadSession.h"

#include "CallbackRegistry.h"
#include "LocalDisk.h"
#include "LoopCache.h"
#include "QueuedSaver.h"
#include "SaveFile.h"
#include "StreamMaterial.h"
#include "StreamSaver.h"
#include "ThreadEnd.h"
#include "vexanet.h"
#include "vexanet_sim.h"

namespace vexanet {

namespace {

using Clock = std::chrono::steady_clock;
const int kFrameMs = 1000 / VXSIM_FPS;
const int kKeyMs = VXSIM_KEY_INTERVAL * kFrameMs;
const int kReportMs = 500;
// The longest a slow disk keeps the position untold.
const auto kReportWait = std::chrono::seconds(1);

std::shared_ptr<QueuedSaver> writerOf(std::unique_ptr<SaveFile> file, bool sound)
{
    QueuedSaver::Setup setup;
    setup.saver = StreamSaver::toFile(std::move(file), sound);
    // Not live: the recorder sends no faster than the disk takes it.
    setup.whenFull = QueuedSaver::WhenFull::Wait;
    setup.disk = &LocalDisk::instance();
    return QueuedSaver::start(std::move(setup));
}

} // namespace

DownloadSession::DownloadSession(Setup setup, std::unique_ptr<SaveFile> file)
    : m_setup(std::move(setup)), m_writer(writerOf(std::move(file), m_setup.audio))
{
}

DownloadSession::~DownloadSession()
{
    stop();
}

void DownloadSession::start()
{
    std::shared_ptr<DownloadSession> self = shared_from_this();
    m_thread = std::thread([self] { self->run(); });
}

void DownloadSession::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_running = false;
    }
    m_wake.notify_all();
    // At once: what is still queued goes, a wait for the writer ends, and
    // a write the disk is slow to take is given up.
    m_writer->cutShort(true);
    endThread(m_thread);
    // The thread has ended, or this is the thread itself inside one of its
    // reports, after which it writes nothing more.
    m_writer->close();
}

void DownloadSession::lose()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lost = true;
    }
    m_wake.notify_all();
    m_writer->cutShort(false);
}

bool DownloadSession::running() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

bool DownloadSession::stopping() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stop || m_lost;
}

bool DownloadSession::waitUntil(Clock::time_point due)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return !m_wake.wait_until(lock, due, [this] { return m_stop || m_lost; });
}

// Status 55: the position in percent and, unless the fault drops it, the
// time of the last written picture in milliseconds after local midnight.
void DownloadSession::report(const std::string& position, int positionMs)
{
    std::string text = "<RESPONSE_PARAM DownloadPos=\"" + position + "\"";
    if (!m_setup.noTimestamp)
        text += " Timestamp=\"" + std::to_string(positionMs + m_setup.timestampShiftMs) + "\"";
    text += "/>";
    CallbackRegistry::instance().status(m_setup.loginHandle, VX_STATUS_DOWNLOAD_POS, text.c_str());
}

int DownloadSession::percentOf(int positionMs) const
{
    const int64_t length = std::max(1, m_setup.endMs - m_setup.startMs);
    return int(std::max<int64_t>(0, int64_t(positionMs - m_setup.startMs)) * 100 / length);
}

void DownloadSession::reportWritten()
{
    m_nextReport = Clock::now() + kReportWait;
    const int64_t at = m_writer->writtenMark();
    if (at >= 0 && !stopping())
        report(std::to_string(std::min(99, percentOf(int(at)))), int(at));
}

bool DownloadSession::waitForRoom()
{
    while (!m_writer->waitForRoom(m_nextReport)) {
        if (stopping() || m_writer->failedByItself())
            return false;
        reportWritten();
    }
    if (Clock::now() >= m_nextReport)
        reportWritten();
    return true;
}

bool DownloadSession::write(const std::shared_ptr<const EncodedLoop>& loop, const RecordedSpan& span, int pos,
                            int64_t fileMs)
{
    const int loopFrames = static_cast<int>(loop->frames.size());
    const int k = (pos - span.startMs) / kFrameMs % loopFrames;
    const std::vector<uint8_t>& frame = loop->frames[k];
    if (!waitForRoom()
        || !m_writer->video(loop, frame.data(), static_cast<int>(frame.size()), loop->key[k], fileMs, loop, pos))
        return false;
    if (m_sound->empty())
        return true;
    const size_t from = (size_t((pos - span.startMs) / kFrameMs) * VXSIM_AUDIO_PACKET) % m_sound->size();
    return m_writer->audio(m_sound, m_sound->data() + from, VXSIM_AUDIO_PACKET, fileMs);
}

// The file could not be made or written, or it was removed: the download
// failed, and what reached the disk stays (nothing when no picture did).
void DownloadSession::failWriting()
{
    m_setup.log(0, "download on login " + std::to_string(m_setup.loginHandle) + ": cannot write " + m_setup.path);
    endFailed(-1);
}

void DownloadSession::endFailed(int result)
{
    m_writer->close();
    finish();
    CallbackRegistry::instance().reply(m_setup.loginHandle, VX_REPLY_TYPE(VX_REPLY_DOWNLOAD, result), "");
}

// Ended by itself: nothing more is reported, and stop() finds it ended.
void DownloadSession::finish()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = false;
}

void DownloadSession::endUnwritten()
{
    m_writer->close();
    finish();
}

void DownloadSession::run()
{
    CallbackRegistry::markLibraryThread();
    transfer();
    endLost();
}

// Ended by a lost connection before it ended by itself: the file is closed
// whole and the download reported as failed.
void DownloadSession::endLost()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_lost || m_stop || !m_running)
            return;
        m_running = false;
    }
    m_writer->close();
    m_setup.log(1, "download on login " + std::to_string(m_setup.loginHandle) + ": connection lost");
    CallbackRegistry::instance().reply(m_setup.loginHandle, VX_REPLY_TYPE(VX_REPLY_DOWNLOAD, -1), "");
}

void DownloadSession::transfer()
{
    while (m_setup.gate && !m_setup.gate->load()) {
        if (stopping())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (;;) {
        const ReplaySession::LoginPhase phase = m_setup.loginPhase();
        if (phase == ReplaySession::LoginPhase::Online)
            break;
        if (phase == ReplaySession::LoginPhase::Ended)
            return endUnwritten();
        if (!waitUntil(Clock::now() + std::chrono::milliseconds(5)))
            return;
    }
    std::string error;
    std::shared_ptr<const EncodedLoop> loop = LoopCache::instance().get(
        m_setup.channel, 0, m_setup.pictures, [this] { return stopping(); }, &error);
    if (!loop) {
        if (!error.empty())
            m_setup.log(0, "download on login " + std::to_string(m_setup.loginHandle) + ": " + error);
        // Cut short by a lost connection, it ends as failed.
        if (!stopping())
            endUnwritten();
        return;
    }
    m_sound = std::make_shared<const std::vector<uint8_t>>(m_setup.audio ? toneLoop(m_setup.channel)
                                                                         : std::vector<uint8_t>());

    const int from = m_setup.startMs;
    // Today's recording goes on while it is written: the download ends at
    // what had been recorded when it began.
    const int to = m_setup.day == RecordingSchedule::today()
                       ? std::min(m_setup.endMs, RecordingSchedule::nowMs())
                       : m_setup.endMs;
    const std::vector<RecordedSpan> spans = m_setup.schedule->spans(m_setup.channel - 1, m_setup.day);

    Clock::time_point due = Clock::now();
    int64_t fileMs = 0;
    int pos = from;
    int written = 0; // recorded milliseconds in this report's share
    const int share = m_setup.speed * kReportMs;
    for (const RecordedSpan& span : spans) {
        if (span.endMs <= from)
            continue;
        if (span.startMs >= to)
            break;
        pos = from <= span.startMs ? span.startMs : span.startMs + (from - span.startMs) / kKeyMs * kKeyMs;
        const int spanTo = std::min(span.endMs, to);
        for (; pos < spanTo; pos += kFrameMs, fileMs += kFrameMs, written += kFrameMs) {
            if (written >= share) {
                written = 0;
                due += std::chrono::milliseconds(kReportMs);
                if (!waitUntil(due))
                    return;
                const int percent = std::min(99, percentOf(pos));
                if (m_setup.fail && percent >= m_setup.failPercent)
                    return endFailed(m_setup.failResult);
                if (m_setup.stall && percent >= m_setup.stallPercent) {
                    // Stuck: no more pictures and no more reports until stopped.
                    std::unique_lock<std::mutex> lock(m_mutex);
                    m_wake.wait(lock, [this] { return m_stop || m_lost; });
                    return;
                }
                // The position told is of the last picture written; a slow
                // disk holds it back, not the report.
                if (!m_writer->waitWritten(Clock::now() + kReportWait) && m_writer->failedByItself())
                    return stopping() ? void() : failWriting();
                reportWritten();
            }
            if (stopping())
                return;
            if (!write(loop, span, pos, fileMs))
                return stopping() ? void() : failWriting();
        }
    }
    // The rest written, told as it goes; the file's end checked before it
    // is reported whole.
    while (!m_writer->waitWritten(m_nextReport)) {
        if (stopping())
            return;
        if (m_writer->failedByItself())
            return failWriting();
        reportWritten();
    }
    const bool whole = m_writer->close();
    if (stopping())
        return;
    if (!whole)
        return failWriting();
    report("100", std::min(pos, to));
    finish();
    CallbackRegistry::instance().status(m_setup.loginHandle, VX_STATUS_DOWNLOAD_END, nullptr);
}

} // namespace vexanet
