/*
 * Hands out encoded loops by channel, stream and kind of pictures, encoding on the first request
 * and sharing the result afterwards. m_mutex covers only the map and the encoder count; an entry's
 * own mutex is held through its encoding, so requests for other loops are not held up by it.
 */
#include "LoopCache.h"

#include "LoopEncoder.h"

#include <chrono>
#include <thread>

namespace vexanet {

namespace {
// Encoders at once: 64 tiles opening together must not start 64 of them.
const int kMaxEncoders = 4;
} // namespace

LoopCache& LoopCache::instance()
{
    static LoopCache cache;
    return cache;
}

bool LoopCache::acquireEncoder(const std::function<bool()>& abort)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (m_encoding >= kMaxEncoders) {
        if (abort())
            return false;
        // The wait ends after 10 ms even without a notify, because abort() turning true wakes
        // nobody.
        m_encoderFree.wait_for(lock, std::chrono::milliseconds(10));
    }
    ++m_encoding;
    return true;
}

void LoopCache::releaseEncoder()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_encoding;
    }
    m_encoderFree.notify_one();
}

std::shared_ptr<const EncodedLoop> LoopCache::get(int channel, int stream, SimPictures pictures,
                                                  const std::function<bool()>& abort,
                                                  std::string* error)
{
    std::shared_ptr<Entry> entry;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::shared_ptr<Entry>& slot = m_entries[{channel, stream, pictures}];
        if (!slot)
            slot = std::make_shared<Entry>();
        // The entry is locked only after m_mutex is released: acquireEncoder() takes m_mutex with
        // the entry held, so the opposite order here could deadlock.
        entry = slot;
    }
    // try_lock in a loop, so that a stop is seen while another thread encodes.
    std::unique_lock<std::mutex> lock(entry->mutex, std::defer_lock);
    while (!lock.try_lock()) {
        if (abort())
            return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (entry->loop)
        return entry->loop;
    if (!acquireEncoder(abort))
        return nullptr;
    std::shared_ptr<EncodedLoop> loop = LoopEncoder::encode(channel, stream, pictures, abort, error);
    releaseEncoder();
    // After a failure or an abort this stores null, so the next caller encodes again.
    entry->loop = loop;
    return loop;
}

} // namespace vexanet
