#include "LiveStream.h"

#include "CallbackRegistry.h"
#include "LocalDisk.h"
#include "LoopCache.h"
#include "QueuedSaver.h"
#include "StreamMaterial.h"
#include "ThreadEnd.h"
#include "vexanet_sim.h"

#include <cstring>

namespace vexanet {

namespace {

using Clock = std::chrono::steady_clock;
const auto kFrameTime = std::chrono::milliseconds(1000 / VXSIM_FPS);

} // namespace

LiveStream::LiveStream(Setup setup) : m_setup(std::move(setup)) {}

LiveStream::~LiveStream()
{
    if (m_thread.joinable()) {
        m_stop = true;
        endThread(m_thread);
    }
    stopSaving(); // a recording of a stream whose thread never ran
}

void LiveStream::start()
{
    std::shared_ptr<LiveStream> self = shared_from_this();
    m_thread = std::thread([self] { self->run(); });
}

void LiveStream::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_stop = true;
    }
    m_wake.notify_all();
    endThread(m_thread);
}

bool LiveStream::stopping() const
{
    return m_stop;
}

bool LiveStream::sleepUntil(Clock::time_point due)
{
    std::unique_lock<std::mutex> lock(m_wakeMutex);
    m_wake.wait_until(lock, due, [this] { return m_stop.load(); });
    return !stopping();
}

int LiveStream::startSaving(const std::string& folder, int maxSeconds, int maxMegabytes)
{
    std::shared_ptr<const EncodedLoop> format;
    if (folder.empty() || !makeWayForRecording(&format))
        return -1;
    // The file is made here, outside the lock the frames take: a folder
    // that takes no file fails now, not later. Its header is the writer's.
    auto saver = std::make_unique<StreamSaver>(folder, maxSeconds, maxMegabytes, m_setup.audio);
    if (!saver->begin(format.get()))
        return -1;
    QueuedSaver::Setup setup = writerSetup(std::move(saver), format);
    std::lock_guard<std::mutex> lock(m_saverMutex);
    if (m_writer)
        return -1; // another start came first; our file goes with its saver
    m_writer = QueuedSaver::start(std::move(setup));
    return 0;
}

bool LiveStream::makeWayForRecording(std::shared_ptr<const EncodedLoop>* format)
{
    std::shared_ptr<QueuedSaver> failed = writer();
    if (failed && !failed->failedByItself())
        return false;
    std::lock_guard<std::mutex> lock(m_saverMutex);
    if (m_writer != failed)
        return false;
    m_writer.reset();
    *format = m_format;
    return true;
}

// The writer may outlive the stream: what it tells goes through copies.
QueuedSaver::Setup LiveStream::writerSetup(std::unique_ptr<StreamSaver> saver,
                                          std::shared_ptr<const EncodedLoop> format) const
{
    QueuedSaver::Setup setup;
    setup.saver = std::move(saver);
    setup.format = std::move(format);
    setup.disk = &LocalDisk::instance();
    const std::string name = "live " + std::to_string(m_setup.handle);
    setup.failed = [log = m_setup.log, told = m_setup.saveFailed, name](QueuedSaver::Failure failure) {
        log(0, name + ": saving failed, "
                   + (failure == QueuedSaver::Failure::QueueFull ? "its disk is slower than the stream"
                                                                 : "a write failed"));
        if (told)
            told();
    };
    return setup;
}

std::shared_ptr<QueuedSaver> LiveStream::writer()
{
    std::lock_guard<std::mutex> lock(m_saverMutex);
    return m_writer;
}

void LiveStream::closeSavedFile()
{
    if (std::shared_ptr<QueuedSaver> w = writer())
        w->endFile();
}

int LiveStream::stopSaving()
{
    std::shared_ptr<QueuedSaver> w;
    {
        std::lock_guard<std::mutex> lock(m_saverMutex);
        w = std::move(m_writer);
    }
    // What the stream handed over before is written first, by the writer.
    auto told = m_setup.saveEnded;
    return w && w->finish([told](bool whole) {
        if (told)
            told(whole ? 0 : -1);
    })
               ? 0
               : -1;
}

void LiveStream::saveVideo(const uint8_t* garbled, const std::vector<uint8_t>& frame, bool key, int64_t ms,
                           const std::shared_ptr<const EncodedLoop>& loop)
{
    std::shared_ptr<QueuedSaver> w = writer();
    if (!w)
        return;
    const int len = static_cast<int>(frame.size());
    if (!garbled) {
        w->video(loop, frame.data(), len, key, ms, loop);
        return;
    }
    // Only a garbled picture differs from the loop's: it alone is copied.
    auto copy = std::make_shared<const std::vector<uint8_t>>(garbled, garbled + len);
    w->video(copy, copy->data(), len, key, ms, loop);
}

void LiveStream::saveAudio(const std::shared_ptr<const std::vector<uint8_t>>& sound, size_t at, int64_t ms)
{
    if (std::shared_ptr<QueuedSaver> w = writer())
        w->audio(sound, sound->data() + at, VXSIM_AUDIO_PACKET, ms);
}

void LiveStream::deliver(int type, const uint8_t* data, int len, uint32_t flag, double ms)
{
    RealFrameInfo info;
    info.frameFlag = flag;
    info.reserved = 0;
    info.timestamp = ms;
    info.user = m_setup.user;
    m_setup.callback(m_setup.handle, type, data, len, &info);
}

void LiveStream::run()
{
    CallbackRegistry::markLibraryThread();
    play();
    // The end of the stream ends its recording as a stop does.
    stopSaving();
}

void LiveStream::play()
{
    const std::string name = "live " + std::to_string(m_setup.handle);
    // A real connection takes a moment; the program must hold the handle first.
    while (m_setup.gate && !m_setup.gate->load())
        if (!sleepUntil(Clock::now() + std::chrono::milliseconds(1)))
            return;
    if (!sleepUntil(Clock::now() + std::chrono::milliseconds(m_setup.startDelayMs)))
        return;

    std::string error;
    std::shared_ptr<const EncodedLoop> loop = LoopCache::instance().get(
        m_setup.channel, m_setup.stream, m_setup.pictures, [this] { return stopping(); }, &error);
    if (!loop) {
        if (!error.empty())
            m_setup.log(0, name + ": " + error);
        return;
    }
    if (stopping())
        return;
    const std::vector<uint8_t> head = streamHeader(*loop, m_setup.channel, m_setup.stream, m_setup.audio,
                                                   m_setup.faults.badHeader);

    // Shared with the recording's writer, as the loop's frames are.
    const auto sound = std::make_shared<const std::vector<uint8_t>>(
        m_setup.audio ? toneLoop(m_setup.channel) : std::vector<uint8_t>());
    std::vector<uint8_t> buffer(loop->largestFrame + sizeof(VX_FRAME_TRAILER));
    const SimFaults& faults = m_setup.faults;
    uint32_t random = 0x9E3779B9u ^ static_cast<uint32_t>(m_setup.handle);
    const int loopFrames = static_cast<int>(loop->frames.size());
    int pos = 0;
    bool resume = false;
    bool headerSent = false;
    bool away = false;
    Clock::time_point t0 = Clock::now();
    for (uint32_t frameNo = 0;; ++frameNo) {
        Clock::time_point due = t0 + frameNo * kFrameTime;
        // A callback that held us up for long: go on from now, do not race.
        if (Clock::now() - due > std::chrono::seconds(1)) {
            t0 = Clock::now() - frameNo * kFrameTime;
            due = Clock::now();
        }
        if (!sleepUntil(due))
            break;
        if (!m_setup.loginAlive->load()) {
            // The login's connection is lost: the stream keeps its handle
            // and waits; the file it records is closed whole.
            if (!away)
                closeSavedFile();
            away = true;
            continue;
        }
        if (!headerSent || away) {
            // Back after an outage: the header again, then a key frame.
            deliver(VX_DATA_HEADER, head.data(), static_cast<int>(head.size()), 0, 0.0);
            if (!headerSent) {
                std::lock_guard<std::mutex> lock(m_saverMutex);
                m_format = loop;
            }
            resume = resume || away;
            headerSent = true;
            away = false;
        }
        if (!m_setup.channelOnline->load()) {
            resume = true; // the camera is away; it comes back with a key frame
            continue;
        }
        if (m_forceKey.exchange(false) || resume) {
            pos = loop->nextKeyFrame(pos);
            resume = false;
        }
        const std::vector<uint8_t>& frame = loop->frames[pos];
        const bool key = loop->key[pos];
        std::memcpy(buffer.data(), frame.data(), frame.size());
        const bool garbled =
            faults.garbageEvery > 0 && frameNo % faults.garbageEvery == uint32_t(faults.garbageEvery - 1);
        if (garbled)
            garble(buffer, frame.size(), random);
        VX_FRAME_TRAILER trailer;
        trailer.marker = VX_TRAILER_MARKER;
        trailer.frameNo = frameNo;
        trailer.sequenceB = frameNo;
        const bool gap = faults.trailerGapStart >= 0 && frameNo >= uint32_t(faults.trailerGapStart)
                         && frameNo < uint32_t(faults.trailerGapStart) + uint32_t(faults.trailerGapFrames);
        trailer.sequenceA = gap ? frameNo + 1 : frameNo;
        std::memcpy(buffer.data() + frame.size(), &trailer, sizeof(trailer));
        const int len = static_cast<int>(frame.size() + sizeof(trailer));
        const int64_t ms = int64_t(frameNo) * (1000 / VXSIM_FPS);

        deliver(VX_DATA_VIDEO, buffer.data(), len, key ? VX_FRAME_KEY : VX_FRAME_P, double(ms));
        saveVideo(garbled ? buffer.data() : nullptr, frame, key, ms, loop);
        if (!sound->empty() && !stopping()) {
            size_t at = (size_t(frameNo) * VXSIM_AUDIO_PACKET) % sound->size();
            deliver(VX_DATA_AUDIO, sound->data() + at, VXSIM_AUDIO_PACKET, 0, double(ms));
            saveAudio(sound, at, ms);
        }
        pos = (pos + 1) % loopFrames;
    }
}

} // namespace vexanet
