/*
 * Carries out login, live view, replay and record search for one device by passing each request to
 * VexanetImpl, and keeps the cell's renderer and the sound output in step. Requests carry
 * canonical(), the object Global stores under this id, so a device has to be registered there
 * before it is used and until it is closed. Decoded pictures pass through feedRenderer and frame
 * times through onReplayProgress, whose position then serves the end check and a restart.
 * Renderer, records and audio format each have their own lock, so a picture being copied does not
 * hold up the record list.
 */
#include "playback/device/PlayerDevice.h"

#include "common/AppSettings.h"
#include "common/DebugLog.h"
#include "device/AudioPlayer.h"
#include "playback/device/Global.h"
#include "playback/device/PlaybackRenderer.h"
#include "playback/device/VexanetImpl.h"

#include <QDateTime>
#include <QThread>

#include <cstdlib>

namespace {

// Milliseconds before the end from which a replay counts as finishing. The first is measured
// against the current record of a direct or cloud device, the second against the last record of a
// recorder channel.
const int64_t kDirectEndMs = 3000;
const int64_t kChannelEndMs = 74000;
const char* const kTimeFormat = "yyyyMMddHHmmss";

enum TaskCode { kRecordEnd = 3 };
enum Command { kSeek = 5, kSingleFrame = 6 };

} // namespace

PlayerDevicePtr PlayerDevice::create()
{
    return PlayerDevicePtr(new PlayerDevice, [](PlayerDevice* d) {
        // When the last reference goes on another thread, the deletion is only queued and then
        // runs in the event loop of the object's own thread.
        if (QThread::currentThread() == d->thread())
            delete d;
        else
            d->deleteLater();
    });
}

PlayerDevice::PlayerDevice(QObject* parent)
    : QObject(parent), block{}, cloudUser(AppSettings::cloudUser().toStdString()),
      cloudPassword(AppSettings::cloudPassword().toStdString()),
      fileQuery(std::make_unique<RecordFileQuery>())
{
}

// The renderer is the window's; the link is only dropped.
PlayerDevice::~PlayerDevice() = default;

// Empty when Global does not exist or has no device under this id.
PlayerDevicePtr PlayerDevice::canonical() const
{
    std::shared_ptr<Global> global = Global::instance();
    return global ? global->findDevice(id.c_str()) : PlayerDevicePtr();
}

QString PlayerDevice::displayName() const
{
    if (parentDevice) {
        if (!channelName.isEmpty())
            return channelName;
        // Channel numbers are shown from 1: index 0 gives "CH_01".
        return QString::asprintf("CH_%02d", channelIndex + 1);
    }
    if (!name.empty())
        return QString::fromStdString(name);
    return QString::fromUtf8(block.address);
}

bool PlayerDevice::isNvr() const
{
    return !parentDevice && (kind == Recorder || kind == RecorderLike);
}

bool PlayerDevice::isNvrChannel() const
{
    return parentDevice && (kind == Recorder || kind == RecorderLike);
}

std::string PlayerDevice::capabilities() const
{
    return parentDevice ? parentDevice->capabilityString : capabilityString;
}

void PlayerDevice::setRenderer(PlaybackRenderer* renderer)
{
    std::lock_guard<std::mutex> lock(m_rendererLock);
    m_renderer = renderer;
}

PlaybackRenderer* PlayerDevice::renderer() const
{
    // The lock covers only the reading of the pointer. Code on a decoder thread must go through
    // feedRenderer, which holds the lock for the whole call.
    std::lock_guard<std::mutex> lock(m_rendererLock);
    return m_renderer;
}

bool PlayerDevice::feedRenderer(const unsigned char* data, int len, int width, int height)
{
    // Held while the renderer copies, so that a renderer taken away is
    // never written to afterwards; its pool lock is taken inside.
    std::lock_guard<std::mutex> lock(m_rendererLock);
    if (!m_renderer)
        return false;
    m_renderer->inputFrame(data, len, width, height);
    return true;
}

int PlayerDevice::login()
{
    // An open login is reused and its id returned, with no second request.
    if (isLoggedIn())
        return int(loginId.load());
    return VexanetImpl::instance()->deviceLogin(canonical());
}

int PlayerDevice::logout()
{
    // With sharedLogin set the login is left open, and the result is 0 as for a device that is not
    // logged in.
    if (!isLoggedIn() || sharedLogin)
        return 0;
    return VexanetImpl::instance()->deviceLogout(canonical());
}

std::vector<ArchiveRecordPtr> PlayerDevice::records() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}

void PlayerDevice::addRecord(ArchiveRecordPtr r)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.push_back(std::move(r));
}

// Empties only the list. The current record and its index stay, so a running replay keeps its
// record during a new search.
void PlayerDevice::clearRecords()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.clear();
}

void PlayerDevice::setCurrentRecord(ArchiveRecordPtr r, int index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_current = std::move(r);
    m_currentIndex = index;
}

ArchiveRecordPtr PlayerDevice::currentRecord() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_current;
}

int PlayerDevice::currentRecordIndex() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_currentIndex;
}

bool PlayerDevice::nextRecord()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // With three records, index 2 is the last: 2 + 1 >= 3 ends the walk and changes nothing. The
    // initial index -1 moves to record 0.
    if (m_currentIndex + 1 >= int(m_records.size()))
        return false;
    ++m_currentIndex;
    m_current = m_records[size_t(m_currentIndex)];
    // The old position belongs to the previous record and would distort the end check of the new
    // one.
    replayPosition = 0;
    return true;
}

bool PlayerDevice::isReplayAtEnd() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // While a later record is still in the list, the replay is not at its end, wherever the
    // position stands.
    if (m_records.empty() || m_currentIndex + 1 < int(m_records.size()) || !m_current)
        return false;
    const double position = replayPosition.load();
    // Here the position counts from the start of the record: at 57500 of 60000 ms, 2500 are left,
    // which is below 3000 and so the end.
    if (kind == Direct || kind == Cloud)
        return double(m_current->duration()) - position < double(kDirectEndMs);
    if (isNvrChannel()) {
        const ArchiveRecord& last = *m_records.back();
        // Here both sides are absolute times: the end of the last record against day base plus
        // position. With 70 seconds left, 70000 is below 74000 and the replay counts as ended.
        return double(last.startTime() + last.duration()) - (replayBase + position) < double(kChannelEndMs);
    }
    return false;
}

void PlayerDevice::addChannel(PlayerDevicePtr child)
{
    // A second child with a known id is ignored, and the first one stays.
    if (!child || m_channels.count(child->id))
        return;
    // The recorder owns the child, while the child's link back is a QPointer: it forms no
    // ownership cycle and turns null when the recorder is deleted.
    child->parentDevice = this;
    m_channels[child->id] = child;
}

std::string PlayerDevice::monthDays(const char* yyyyMM) const
{
    if (!yyyyMM)
        return std::string();
    auto it = m_monthCache.find(yyyyMM);
    return it == m_monthCache.end() ? std::string() : it->second;
}

void PlayerDevice::setMonthDays(const char* yyyyMM, const char* days)
{
    // An empty answer is not stored, so days already known for the month remain.
    if (!yyyyMM || !days || !*days)
        return;
    m_monthCache[yyyyMM] = days;
}

int PlayerDevice::startRealPlay(int index)
{
    // The renderer is opened first, because it accepts no pictures while stopped and would lose
    // those that arrive during the start.
    if (PlaybackRenderer* r = renderer())
        r->setStopped(false);
    return VexanetImpl::instance()->startRealPlay(index, canonical());
}

int PlayerDevice::stopRealPlay()
{
    const int result = VexanetImpl::instance()->stopRealPlay(canonical());
    if (PlaybackRenderer* r = renderer())
        r->setStopped(true);
    return result;
}

int PlayerDevice::openReplayFile(int index, const char* fileName)
{
    aboutToFinish = false;
    if (PlaybackRenderer* r = renderer())
        r->setStopped(false);
    const int result = VexanetImpl::instance()->openReplay(index, canonical(), fileName);
    if (std::shared_ptr<Global> global = Global::instance())
        global->notifyDevStatusChange(id.c_str());
    return result;
}

// A recorder channel's frame times count from local midnight of the
// replayed day: that midnight is the base of the position.
int PlayerDevice::openReplayAt(int index, const char* time)
{
    aboutToFinish = false;
    restartRenderIndex = index;
    replayStartText = time ? time : "";
    replayPosition = 0;
    // A text ending in 103000 sets the base to 00:00 of its day, and the first frames then report
    // about 37800000 ms. A text that does not parse leaves the base unchanged.
    const QDateTime start = QDateTime::fromString(QString::fromLatin1(replayStartText.c_str()),
                                                  QLatin1String(kTimeFormat));
    if (start.isValid())
        replayBase = double(QDateTime(start.date(), QTime(0, 0)).toMSecsSinceEpoch());
    if (PlaybackRenderer* r = renderer())
        r->setStopped(false);
    const int result = VexanetImpl::instance()->openReplay(index, canonical(), time);
    if (std::shared_ptr<Global> global = Global::instance())
        global->notifyDevStatusChange(id.c_str());
    return result;
}

int PlayerDevice::restartReplay()
{
    const PlayerDevicePtr self = canonical();
    // Calls the device layer directly and not this class's closeReplay, which would also stop the
    // renderer and the sound.
    VexanetImpl::instance()->closeReplay(renderIndex, self);
    const double position = replayPosition.load();
    // Position 0 means that no frame has come since the start, so the stored start text is used
    // again. Otherwise base plus position gives the new start, cut to whole seconds: 37800500 ms
    // after midnight becomes 103000.
    if (position != 0) {
        const qint64 at = qint64(replayBase + position);
        replayStartText = QDateTime::fromMSecsSinceEpoch(at).toString(QLatin1String(kTimeFormat)).toStdString();
    }
    return VexanetImpl::instance()->openReplay(restartRenderIndex, self, replayStartText.c_str());
}

int PlayerDevice::closeReplay()
{
    const PlayerDevicePtr self = canonical();
    // Without a registered object nothing is touched, neither renderer nor sound.
    if (!self)
        return 0;
    if (PlaybackRenderer* r = renderer()) {
        r->setPaused(false);
        r->setStopped(true);
    }
    AudioPlayer::instance()->stop(renderIndex);
    const int result = VexanetImpl::instance()->closeReplay(renderIndex, self);
    if (std::shared_ptr<Global> global = Global::instance())
        global->notifyDevStatusChange(id.c_str());
    return result;
}

int PlayerDevice::controlReplay(int cmd, intptr_t value)
{
    // For this kind the value of a seek is the address of a time text. It is copied, so that
    // restartReplay can start from the sought time even if no frame has arrived.
    if (cmd == kSeek && kind == Recorder && value)
        replayStartText = reinterpret_cast<const char*>(value);
    PlaybackRenderer* r = renderer();
    // In single-frame mode pictures come only on request, so the watch would take the gaps for a
    // lost stream. Any other command turns it on again and lets the sound run.
    if (cmd == kSingleFrame) {
        if (r)
            r->setFrameWatch(false);
    } else {
        if (r)
            r->setFrameWatch(true);
        AudioPlayer::instance()->setPause(false);
    }
    return VexanetImpl::instance()->ControlReplay(canonical(), cmd, value);
}

int PlayerDevice::clearRender()
{
    if (PlaybackRenderer* r = renderer())
        r->setStopped(true);
    return 0;
}

void PlayerDevice::closeAll()
{
    std::shared_ptr<Global> global = Global::instance();
    // channels() returns a copy, so the loop does not depend on the member map. Channels are
    // closed before the recorder's own streams and login.
    for (const auto& c : channels()) {
        if (global)
            global->removeDevice(c.second);
    }
    stopRealPlay();
    closeReplay();
    clearRender();
    logout();
    // Dropped last, because the steps above still use the renderer to clear the picture.
    setRenderer(nullptr);
}

void PlayerDevice::startAudio(const AudioStreamInfo* info)
{
    int rate;
    {
        std::lock_guard<std::mutex> lock(m_audioLock);
        if (info)
            m_audio = *info;
        rate = m_audio.sampleRate;
    }
    // Rate 0 means that no stream header has brought a format yet, so there is nothing to play
    // with.
    if (rate == 0)
        return;
    // The sound output is the GUI thread's.
    if (QThread::currentThread() == thread())
        applyAudioFormat();
    else
        QMetaObject::invokeMethod(this, [this] { applyAudioFormat(); }, Qt::QueuedConnection);
}

// Reads the format at the time it runs, so a queued call uses the newest one stored. A queued call
// is discarded if the device is deleted first.
void PlayerDevice::applyAudioFormat()
{
    const AudioStreamInfo format = audioFormat();
    AudioPlayer* player = AudioPlayer::instance();
    player->setFormat(format.sampleRate, format.bitsPerSample, format.channels);
    emit player->startPlay(renderIndex);
}

AudioStreamInfo PlayerDevice::audioFormat() const
{
    std::lock_guard<std::mutex> lock(m_audioLock);
    return m_audio;
}

void PlayerDevice::stopAudio()
{
    AudioPlayer::instance()->stop(renderIndex);
}

void PlayerDevice::setAudioPause(bool pause)
{
    AudioPlayer::instance()->setPause(pause);
}

int PlayerDevice::capture(const char* path)
{
    if (PlaybackRenderer* r = renderer())
        r->capture(path);
    return 0;
}

void PlayerDevice::onReplayProgress(double t)
{
    // A zero or negative time is ignored, and the last good position stays.
    if (t <= 0)
        return;
    replayPosition = t;
    if (kind != Direct && kind != Cloud)
        return; // a recorder channel's end is isReplayAtEnd's
    const ArchiveRecordPtr current = currentRecord();
    if (!current)
        return;
    // With a record of 60000 ms, a frame at 58000 leaves 2000 and sets aboutToFinish, while one at
    // 60000 leaves 0 and posts the end of the record.
    const int64_t remaining = current->duration() - int64_t(t);
    if (remaining <= 0) {
        // Late frames of a paused or stopped replay do not report an end.
        if (replayState == Playing) {
            if (std::shared_ptr<Global> global = Global::instance())
                global->postTaskCommand(kRecordEnd, id.c_str(), 0, 0);
            aboutToFinish = true;
        }
    } else if (remaining < kDirectEndMs) {
        // exchange returns the previous value, so the message is logged once per approach to the
        // end and not for every frame.
        if (!aboutToFinish.exchange(true))
            debugLog(0, "name=%s, replay about finish, diff=%lld", displayName().toUtf8().constData(),
                     static_cast<long long>(remaining));
    } else {
        // Reached again after a seek back, so that the next approach is noticed anew.
        aboutToFinish = false;
    }
}

int PlayerDevice::queryLocalRecords()
{
    clearRecords();
    return VexanetImpl::instance()->queryLocalRecords(canonical());
}

int PlayerDevice::queryDay()
{
    // Emptied before the request, since addRecord appends and new results would otherwise follow
    // the old ones.
    clearRecords();
    return VexanetImpl::instance()->queryDay(canonical());
}

// The month's answer only marks the calendar: the day's records stay, as
// a replay and its time line still use them.
int PlayerDevice::queryMonth(const char* yyyyMM)
{
    return VexanetImpl::instance()->queryMonth(canonical(), yyyyMM);
}

int PlayerDevice::searchRecordFiles(const char* startTime, const char* endTime, const char* mediaType,
                                    const char* streamIndexText, int page)
{
    clearRecords();
    fileQuery->StartTime = startTime ? startTime : "";
    fileQuery->EndTime = endTime ? endTime : "";
    fileQuery->MediaType = mediaType ? mediaType : "";
    // strtol gives 0 for a text without a leading number: "2" becomes 2, "abc" becomes 0, the same
    // as a null text.
    fileQuery->StreamIndex = streamIndexText ? int32_t(std::strtol(streamIndexText, nullptr, 10)) : 0;
    fileQuery->Page = page;
    // The query object is reused for every search and page, so the previous results have to go
    // before it is sent.
    fileQuery->clearResults();
    return fileQuery->send(canonical());
}
