#include "QueuedSaver.h"

#include "vexanet_sim.h"

namespace vexanet {

namespace {

// Ten seconds of the stream: room for a disk that stalls now and then.
const int kQueuedPictures = 10 * VXSIM_FPS;

} // namespace

QueuedSaver::QueuedSaver(Setup setup) : m_setup(std::move(setup)), m_pace(m_setup.bytesPerSecond)
{
    if (m_pace.on())
        m_setup.saver->setWriteGate([this](size_t bytes) { return pace(bytes); });
    m_thread = std::thread([this] { run(); });
}

QueuedSaver::~QueuedSaver()
{
    close();
}

bool QueuedSaver::video(Keep keep, const uint8_t* data, int len, bool key, int64_t ms, Format format)
{
    Frame frame;
    frame.kind = Frame::Video;
    frame.keep = std::move(keep);
    frame.format = std::move(format);
    frame.data = data;
    frame.len = len;
    frame.key = key;
    frame.ms = ms;
    return push(std::move(frame));
}

bool QueuedSaver::audio(Keep keep, const uint8_t* data, int len, int64_t ms)
{
    Frame frame;
    frame.kind = Frame::Audio;
    frame.keep = std::move(keep);
    frame.data = data;
    frame.len = len;
    frame.ms = ms;
    return push(std::move(frame));
}

void QueuedSaver::endFile()
{
    Frame frame;
    frame.kind = Frame::EndFile;
    push(std::move(frame));
}

bool QueuedSaver::push(Frame frame)
{
    const bool picture = frame.kind == Frame::Video;
    bool taken = false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        auto full = [&] { return picture && m_pictures >= kQueuedPictures; };
        if (m_setup.whenFull == WhenFull::Wait)
            m_wake.wait(lock, [&] { return !full() || m_failed || m_cutShort || m_closing; });
        if (m_failed || m_cutShort || m_closing)
            return false;
        if (full()) {
            // The disk is slower than the stream: the file ends as at a
            // failed write, never with pictures silently left out.
            m_failed = true;
            m_failure = Failure::QueueFull;
            m_queue.clear();
            m_pictures = 0;
        } else {
            m_pictures += picture ? 1 : 0;
            m_queue.push_back(std::move(frame));
            taken = true;
        }
    }
    m_wake.notify_all();
    return taken;
}

bool QueuedSaver::ended() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failed;
}

bool QueuedSaver::waitWritten()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait(lock, [this] { return (m_queue.empty() && !m_busy) || m_failed || m_cutShort; });
    return !m_failed && !m_cutShort;
}

void QueuedSaver::cutShort()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cutShort = true;
        m_queue.clear();
        m_pictures = 0;
    }
    m_wake.notify_all();
}

bool QueuedSaver::close()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closing = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    return m_whole;
}

bool QueuedSaver::pace(size_t bytes)
{
    const WritePace::Clock::time_point done = m_pace.take(bytes);
    std::unique_lock<std::mutex> lock(m_mutex);
    return !m_wake.wait_until(lock, done, [this] { return m_failed; });
}

void QueuedSaver::run()
{
    bool written = !m_setup.format || m_setup.saver->writeHeader(*m_setup.format);
    m_setup.format.reset();
    while (written) {
        Frame frame;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_busy = false;
            m_wake.notify_all(); // room, or all written
            m_wake.wait(lock, [this] { return !m_queue.empty() || m_closing || m_failed; });
            if (m_failed || m_queue.empty())
                break;
            frame = std::move(m_queue.front());
            m_queue.pop_front();
            m_pictures -= frame.kind == Frame::Video ? 1 : 0;
            m_busy = true;
        }
        written = write(frame);
    }
    end(written);
}

bool QueuedSaver::write(const Frame& frame)
{
    StreamSaver& saver = *m_setup.saver;
    switch (frame.kind) {
    case Frame::Video:
        return saver.video(frame.data, frame.len, frame.key, frame.ms, *frame.format);
    case Frame::Audio:
        return saver.audio(frame.data, frame.len, frame.ms);
    case Frame::EndFile:
        // A file without a picture yet stays open for the first key frame.
        return !saver.holdsPictures() || saver.close();
    }
    return false;
}

void QueuedSaver::end(bool written)
{
    bool failed, tell;
    Failure failure;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failed = m_failed || !written;
        failed = m_failed;
        failure = m_failure;
        tell = failed && !m_closing;
        m_queue.clear();
        m_pictures = 0;
        m_busy = false;
    }
    m_wake.notify_all();
    if (!failed) {
        m_whole = m_setup.saver->close();
        return;
    }
    // Cut back to its last whole fragment before anybody hears of it.
    m_setup.saver->abandon();
    if (tell && m_setup.failed)
        m_setup.failed(failure);
}

} // namespace vexanet
