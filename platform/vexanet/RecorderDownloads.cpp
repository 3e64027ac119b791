// The recorder's downloads by time: VX_DownloadByTime and VX_StopDownload.
// The call makes the download's file; each download writes its MP4 file on
// a thread of its own (DownloadSession).
#include "Recorder.h"

#include "CallbackRegistry.h"
#include "DownloadSession.h"
#include "SaveFile.h"
#include "domains/Channels.h"
#include "domains/RecordSearch.h"
#include "domains/Recordings.h"

#include <cstring>
#include <vector>

namespace vexanet {

namespace {

// A folder and a file name in it: the library makes no file anywhere else.
bool namesAFile(const char* path)
{
    // Null, a bare "a.mp4" and a folder alone such as "out/" are turned away; "out/a.mp4" passes.
    // Whether the folder exists is not looked at here.
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    return slash && slash[1] != '\0';
}

} // namespace

// Checks the call and copies what the download needs under m_mutex, releases it, then settles the
// place in m_downloads under m_downloadMutex. Returns -1 without a reply for a call it does not
// take, the no-right result together with a reply, and 0 once taken, even when the reply then
// refuses it.
int Recorder::downloadByTime(int loginHandle, int channelNo, const char* start, const char* end,
                             const char* path, const CallGate& gate)
{
    DownloadSession::Setup setup;
    QDate endDay;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Taken while the login connects: the download starts once it is online.
        auto session = m_sessions.find(loginHandle);
        const Session* s = session == m_sessions.end() || !takesRecordings(session->second)
                               ? nullptr
                               : &session->second;
        const Recordings& recordings = m_model.recordings();
        // The order matters: each parse fills the fields the later tests read. Both times must
        // fall on one day, so 23:00 to 01:00 of the next day is refused, as is an empty range.
        if (!s || channelNo < 1 || channelNo > recordings.channelCount() || !namesAFile(path)
            || !RecordSearch::parseTime(start, &setup.day, &setup.startMs)
            || !RecordSearch::parseTime(end, &endDay, &setup.endMs) || endDay != setup.day
            || setup.startMs >= setup.endMs)
            return -1;
        if (const int right = recordRight(*s); right != 0) {
            postReplies(loginHandle, {Reply{VX_REPLY_DOWNLOAD, right, std::string()}}, gate);
            return right;
        }
        setup.schedule = recordings.schedule();
        const Channels& channels = m_model.channels();
        // Channel numbers start at 1, indexes at 0. The recordings may count more channels than
        // m_model.channels() holds, so the bound is tested before the index; a channel beyond it
        // gets no audio.
        setup.audio = channelNo <= channels.count() && channels.channel(channelNo - 1).audio;
    }
    bool recorded = false;
    // Touching ends are no overlap: for a span from 10:00 to 11:00, a request from 11:00 to 12:00
    // finds nothing, one from 10:59 does.
    for (const RecordedSpan& span : setup.schedule->spans(channelNo - 1, setup.day))
        recorded = recorded || (span.startMs < setup.endMs && span.endMs > setup.startMs);
    if (setup.day == RecordingSchedule::today() && setup.startMs >= RecordingSchedule::nowMs())
        recorded = false;

    setup.loginHandle = loginHandle;
    setup.channel = channelNo;
    setup.path = path;
    setup.pictures = m_profile.pictures;
    setup.speed = m_profile.recordings.downloadSpeed;
    setup.gate = gate;
    setup.loginPhase = [this, loginHandle] { return loginPhase(loginHandle); };
    // Held weakly, so a writer that logs after the dispatcher is gone just drops the line.
    std::weak_ptr<Dispatcher> events = m_dispatcher;
    setup.log = [events](int level, const std::string& text) {
        if (auto d = events.lock())
            d->post(0, [level, text] { CallbackRegistry::instance().log(level, text.c_str()); });
    };

    std::shared_ptr<DownloadSession> ended;
    std::shared_ptr<DownloadSession> session;
    std::unique_ptr<SaveFile> file;
    int refused = 0;
    {
        std::lock_guard<std::mutex> lock(m_downloadMutex);
        const auto key = std::make_pair(loginHandle, channelNo);
        auto it = m_downloads.find(key);
        if (it != m_downloads.end() && it->second->running())
            return -1;
        // Taken here, exclusively, so that a second writer of the name (another
        // program in the same second) is refused now, not after it was told 0.
        file = SaveFile::create(path);
        if (!file)
            return -1;
        int running = 0;
        for (const auto& d : m_downloads)
            running += d.second->running() ? 1 : 0;
        if (!recorded) {
            refused = VX_RESULT_NO_VIDEO;
        } else if (running >= m_profile.recordings.maxDownloads) {
            refused = VX_RESULT_CONNECTION_LIMIT;
        } else {
            const SimFaults& f = m_profile.faults;
            // Only accepted downloads are numbered. With stallDownloads 2 and one entry in
            // downloadResults, numbers 0 and 1 stall, number 2 (after = 0) fails with that entry,
            // and number 3 does neither; a negative after means no failure.
            const int n = m_downloadsStarted++;
            setup.stall = n < f.stallDownloads;
            setup.stallPercent = f.stallPercent;
            const int after = n - f.stallDownloads;
            setup.fail = after >= 0 && after < int(f.downloadResults.size());
            setup.failResult = setup.fail ? f.downloadResults[size_t(after)] : 0;
            setup.failPercent = f.downloadResultPercent;
            setup.noTimestamp = f.downloadNoTimestamp;
            setup.timestampShiftMs = f.downloadTimestampShiftMs;
            if (it != m_downloads.end()) {
                ended = it->second;
                m_downloads.erase(it);
            }
            // From here the session owns the file; on the refused paths it is still held here, to
            // be removed below.
            session = std::make_shared<DownloadSession>(std::move(setup), std::move(file));
            m_downloads[key] = session;
        }
    }
    if (refused != 0) {
        // Taken, and answered by the reply: no file is left.
        file->remove();
        postReplies(loginHandle, {Reply{VX_REPLY_DOWNLOAD, refused, std::string()}}, gate);
        log(2, "download on login " + std::to_string(loginHandle) + ": channel " + std::to_string(channelNo)
                   + " refused with " + std::to_string(refused));
        return 0;
    }
    if (ended)
        ended->stop();
    session->start();
    log(2, "download on login " + std::to_string(loginHandle) + ": channel " + std::to_string(channelNo)
               + " from " + start + " to " + end);
    return 0;
}

int Recorder::stopDownload(int loginHandle, int channelNo)
{
    // The entry goes first, under the lock, so a second stop of the same download finds nothing
    // and gets -1. A download that has ended but keeps its entry still gives 0.
    std::shared_ptr<DownloadSession> session;
    {
        std::lock_guard<std::mutex> lock(m_downloadMutex);
        auto it = m_downloads.find(std::make_pair(loginHandle, channelNo));
        if (it == m_downloads.end())
            return -1;
        session = it->second;
        m_downloads.erase(it);
    }
    session->stop();
    return 0;
}

void Recorder::loseDownloads(int loginHandle)
{
    // The entries stay in the map; a stop, the logout or the next download on the channel takes
    // them out.
    std::lock_guard<std::mutex> lock(m_downloadMutex);
    for (auto& d : m_downloads)
        if (d.first.first == loginHandle)
            d.second->lose();
}

void Recorder::stopDownloads(int loginHandle)
{
    // Collected under the lock and stopped after it, so that stop() runs without m_downloadMutex
    // held. 0 can mean every login because handles start at 1.
    std::vector<std::shared_ptr<DownloadSession>> sessions;
    {
        std::lock_guard<std::mutex> lock(m_downloadMutex);
        for (auto it = m_downloads.begin(); it != m_downloads.end();) {
            if (loginHandle == 0 || it->first.first == loginHandle) {
                sessions.push_back(it->second);
                it = m_downloads.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& s : sessions)
        s->stop();
}

} // namespace vexanet
