#include "QueuedSaver.h"

#include "LocalDisk.h"
#include "WritingFiles.h"
#include "vexanet_sim.h"

namespace vexanet {

namespace {

// Ten seconds of the stream: room for a disk that stalls now and then.
const int kQueuedPictures = 10 * VXSIM_FPS;

} // namespace

std::shared_ptr<QueuedSaver> QueuedSaver::start(Setup setup)
{
    std::shared_ptr<QueuedSaver> saver(new QueuedSaver(std::move(setup)));
    QueuedSaver* raw = saver.get();
    WritingFiles::instance().start(saver, [raw] { raw->run(); });
    return saver;
}

QueuedSaver::QueuedSaver(Setup setup) : m_setup(std::move(setup))
{
    if (m_setup.disk)
        m_setup.saver->setWriteGate([this](size_t bytes) { return pace(bytes); });
}

// WritingFiles let go of it once its thread had ended.
QueuedSaver::~QueuedSaver() = default;

bool QueuedSaver::video(Keep keep, const uint8_t* data, int len, bool key, int64_t ms, Format format,
                        int64_t mark)
{
    Frame frame;
    frame.kind = Frame::Video;
    frame.keep = std::move(keep);
    frame.format = std::move(format);
    frame.data = data;
    frame.len = len;
    frame.key = key;
    frame.ms = ms;
    frame.mark = mark;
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

int QueuedSaver::stepOf(Life life)
{
    switch (life) {
    case Life::Taking: return 0;
    case Life::Finishing: return 1;
    case Life::CutShort: return 2;
    case Life::Cut: return 3;
    case Life::Failed:
    case Life::FailedTold: return 4; // the first of the two stays
    }
    return 0;
}

void QueuedSaver::moveTo(Life life)
{
    if (stepOf(life) > stepOf(m_life))
        m_life = life;
}

bool QueuedSaver::takes() const
{
    return m_life == Life::Taking;
}

bool QueuedSaver::full() const
{
    return m_pictures >= kQueuedPictures;
}

bool QueuedSaver::cutOff() const
{
    return m_life == Life::CutShort || m_life == Life::Cut;
}

bool QueuedSaver::push(Frame frame)
{
    const bool picture = frame.kind == Frame::Video;
    // Only a picture opens a file, so only a picture needs the time.
    if (picture)
        frame.given = m_setup.wallClock ? m_setup.wallClock() : WallClock::now();
    bool taken = false;
    bool tell = false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_setup.whenFull == WhenFull::Wait)
            m_wake.wait(lock, [&] { return !(picture && full()) || !takes(); });
        if (!takes())
            return false;
        if (picture && full()) {
            // The disk is slower than the stream: the file ends as at a
            // failed write, never with pictures silently left out; what it
            // holds is still written.
            tell = m_setup.failed != nullptr;
            moveTo(tell ? Life::FailedTold : Life::Failed);
        } else {
            m_pictures += picture ? 1 : 0;
            m_queue.push_back(std::move(frame));
            taken = true;
        }
        m_wake.notify_all();
    }
    if (tell)
        m_setup.failed(Failure::QueueFull);
    return taken;
}

bool QueuedSaver::failedByItself() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_life == Life::Failed || m_life == Life::FailedTold;
}

bool QueuedSaver::waitForRoom(Clock::time_point until)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait_until(lock, until, [this] { return !full() || !takes(); });
    return !full() && takes();
}

bool QueuedSaver::waitWritten(Clock::time_point until)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto written = [this] { return m_queue.empty() && !m_busy; };
    auto writes = [this] { return m_life == Life::Taking || m_life == Life::Finishing; };
    m_wake.wait_until(lock, until, [&] { return written() || !writes(); });
    return written() && writes();
}

void QueuedSaver::cutShort(bool giveUpWrite)
{
    stopTaking(Life::CutShort, giveUpWrite);
}

void QueuedSaver::cutNow()
{
    stopTaking(Life::Cut, true);
}

void QueuedSaver::stopTaking(Life life, bool giveUpWrite)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        moveTo(life);
        m_queue.clear();
        m_pictures = 0;
        // Under the lock, so that the end sees it with the cut.
        if (giveUpWrite)
            m_givenUp = true;
        m_wake.notify_all();
    }
    if (giveUpWrite && m_setup.disk)
        m_setup.disk->wake();
}

FrameSaver::Cut QueuedSaver::cut() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cut;
}

bool QueuedSaver::fileClosed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_whole.has_value();
}

bool QueuedSaver::finish(Done done)
{
    std::optional<bool> whole;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_life == Life::FailedTold)
            return false;
        if (m_done)
            return true; // asked before: that call's done is the one told
        moveTo(Life::Finishing);
        whole = m_whole;
        m_done = whole ? Done() : std::move(done);
        m_wake.notify_all();
    }
    if (whole && done)
        done(*whole);
    return true;
}

bool QueuedSaver::close()
{
    finish();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait(lock, [this] { return m_whole.has_value(); });
    return *m_whole;
}

bool QueuedSaver::pace(size_t bytes)
{
    return m_setup.disk->take(bytes, [this] { return m_givenUp.load(); });
}

void QueuedSaver::run()
{
    bool written = !m_setup.format || m_setup.saver->writeHeader(*m_setup.format);
    m_setup.format.reset();
    Frame frame;
    while (written && next(&frame)) {
        written = write(frame);
        if (written && frame.kind == Frame::Video)
            m_writtenMark = frame.mark;
        frame = Frame(); // its data may go now
    }
    end(written);
}

// False once nothing more is to be written: all of it was, or the file
// was cut short.
bool QueuedSaver::next(Frame* frame)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_busy = false;
    // Room, or all written: the frame below is taken under this same lock,
    // so a giver woken now finds its room.
    m_wake.notify_all();
    m_wake.wait(lock, [this] { return !m_queue.empty() || !takes(); });
    if (cutOff() || m_queue.empty())
        return false;
    *frame = std::move(m_queue.front());
    m_queue.pop_front();
    m_pictures -= frame->kind == Frame::Video ? 1 : 0;
    m_busy = true;
    return true;
}

bool QueuedSaver::write(const Frame& frame)
{
    FrameSaver& saver = *m_setup.saver;
    switch (frame.kind) {
    case Frame::Video:
        return saver.video(frame.data, frame.len, frame.key, frame.ms, *frame.format, frame.given);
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
    bool tell = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!written && !m_givenUp && (m_life == Life::Taking || m_life == Life::Finishing)) {
            // A failed write (a full disk, the file removed).
            tell = m_life == Life::Taking && m_setup.failed != nullptr;
            moveTo(tell ? Life::FailedTold : Life::Failed);
        }
        m_queue.clear();
        m_pictures = 0;
        m_busy = false;
        m_wake.notify_all();
    }

    FrameSaver& saver = *m_setup.saver;
    bool whole = false;
    if (written && !m_givenUp)
        whole = saver.close();
    else
        saver.abandon(); // cut back to its last whole fragment
    const FrameSaver::Cut cut = saver.cut();
    // Before anybody hears of it, so that its file is closed by then.
    if (tell)
        m_setup.failed(Failure::Write);

    Done done;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_whole = whole;
        if (m_givenUp)
            m_cut = cut;
        if (m_done)
            done = std::move(*m_done);
        m_wake.notify_all();
    }
    m_setup.saver.reset();
    if (done)
        done(whole);
}

} // namespace vexanet
