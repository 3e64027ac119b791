/*
 * Carries input from the pushing threads to the decoder through a ring of items under one mutex.
 * Data is copied into a reserved slot and queued as an item; pop() hands items out in order, and a
 * slot stays busy until release() gives it back. pushOpen() has to come first for a kind, as
 * pushData() refuses a kind that was not opened. stop() wakes the waiters but leaves the ring as
 * it is, and dropData() then clears the data from it.
 */
#include "InputQueue.h"

#include "strevo.h"

#include <algorithm>
#include <cstring>

namespace strevo {

namespace {
constexpr int kDefaultDepth = 40;
constexpr int kMaxDepth = 4096;
constexpr int kMaxInput = 16 << 20;
// Input buffers grow in steps, so that frames of varying size settle on a
// buffer size quickly.
constexpr int kSlotGranule = 16 << 10;
constexpr size_t kSpareSlots = 4;
} // namespace

// Also turns input on, even before start(), so data can queue up while nothing is popped yet.
// Commands do not count against the depth.
void InputQueue::pushOpen(int kind, CodecContextPtr codec, const StreamFormat& format, int depth)
{
    QueueItem item;
    item.kind = kind == SV_STREAM_VIDEO ? QueueItem::OpenVideo : QueueItem::OpenAudio;
    item.codec = std::move(codec);
    item.format = format;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_depth[kind] = depth > 0 ? std::min(depth, kMaxDepth) : kDefaultDepth;
    m_partOpen[kind] = true;
    m_accepting = true;
    append(std::move(item));
    m_wake.notify_all();
}

int InputQueue::pushData(int kind, const unsigned char* data, int len, int flag, int64_t stamp)
{
    if (len > kMaxInput)
        return SV_ERR_ARG;
    PacketSlot* slot;
    {
        // Reserving the slot and counting it under one lock keeps concurrent callers from
        // overrunning the depth. From here on, the item must be appended or both steps undone.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_accepting || !m_partOpen[kind])
            return SV_ERR_PORT;
        if (m_queued[kind] >= m_depth[kind])
            return SV_ERR_INPUT_FULL;
        slot = reserveSlot(len);
        ++m_queued[kind];
    }

    // The slot is ours alone now: grow and fill it outside the lock.
    const int needed = len + AV_INPUT_BUFFER_PADDING_SIZE;
    bool ok = true;
    if (!slot->buffer || slot->buffer->size < static_cast<size_t>(needed)) {
        // Rounds up to whole granules: 1000 bytes plus 64 of padding give 16384, 16321 bytes give
        // 32768.
        const int size = (needed + kSlotGranule - 1) / kSlotGranule * kSlotGranule;
        slot->buffer.reset(av_buffer_alloc(size));
        ok = slot->buffer != nullptr;
    }
    if (ok) {
        std::memcpy(slot->buffer->data, data, len);
        std::memset(slot->buffer->data + len, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    }

    std::lock_guard<std::mutex> lock(m_mutex);
    // A stop may have come while the lock was released, so acceptance is tested again.
    if (!ok || !m_accepting) {
        slot->busy = false;
        --m_queued[kind];
        return ok ? SV_ERR_PORT : SV_ERR_ARG;
    }
    QueueItem item;
    item.kind = kind == SV_STREAM_VIDEO ? QueueItem::Video : QueueItem::Audio;
    item.slot = slot;
    item.len = len;
    item.flag = flag;
    item.stamp = stamp;
    append(std::move(item));
    m_wake.notify_all();
    return SV_OK;
}

PacketSlot* InputQueue::reserveSlot(int len)
{
    // Best fit, and a few spare buffers beyond the queue's depth, so that
    // small frames leave the large buffers to the key frames: once warm no
    // buffer grows any more.
    const size_t needed = static_cast<size_t>(len) + AV_INPUT_BUFFER_PADDING_SIZE;
    PacketSlot* best = nullptr;
    PacketSlot* fallback = nullptr;
    for (auto& slot : m_slots) {
        if (slot->busy)
            continue;
        // The decoder may still hold a reference to the last packet.
        if (slot->buffer && av_buffer_get_ref_count(slot->buffer.get()) != 1)
            continue;
        const size_t size = slot->buffer ? slot->buffer->size : 0;
        if (size >= needed) {
            if (!best || size < best->buffer->size)
                best = slot.get();
        } else if (!fallback || size > (fallback->buffer ? fallback->buffer->size : 0)) {
            fallback = slot.get();
        }
    }
    const size_t spare = static_cast<size_t>(m_depth[0] + m_depth[1]) + kSpareSlots;
    // For 1000 bytes the limit is 4 * 1064 + 16384 = 20640, so a free 32768-byte buffer is passed
    // over as long as slots may be added: with both depths at 40, while there are fewer than 84.
    // Beyond that, a slot is added only when none is free.
    const bool oversized = best && best->buffer->size > 4 * needed + kSlotGranule;
    if ((!best && !fallback) || ((!best || oversized) && m_slots.size() < spare)) {
        m_slots.push_back(std::make_unique<PacketSlot>());
        best = m_slots.back().get();
    } else if (!best) {
        best = fallback;
    }
    best->busy = true;
    return best;
}

void InputQueue::append(QueueItem&& item)
{
    if (m_size == m_ring.size()) {
        // Unrolls the ring from m_head, so the order survives with the head back at 0. The first
        // append finds both sizes 0 and gets 16 places.
        std::vector<QueueItem> grown(std::max<size_t>(16, m_ring.size() * 2));
        for (size_t i = 0; i < m_size; ++i)
            grown[i] = std::move(m_ring[(m_head + i) % m_ring.size()]);
        m_ring.swap(grown);
        m_head = 0;
    }
    m_ring[(m_head + m_size) % m_ring.size()] = std::move(item);
    ++m_size;
}

// Needs the lock held and m_size above 0. The count drops here, so the depth limits waiting items
// and not the one being decoded.
QueueItem InputQueue::take()
{
    QueueItem item = std::move(m_ring[m_head]);
    m_head = (m_head + 1) % m_ring.size();
    --m_size;
    if (item.kind == QueueItem::Video)
        --m_queued[SV_STREAM_VIDEO];
    else if (item.kind == QueueItem::Audio)
        --m_queued[SV_STREAM_AUDIO];
    return item;
}

bool InputQueue::pop(QueueItem* out)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait(lock, [this] { return !m_running || m_size > 0; });
    if (!m_running)
        return false;
    *out = take();
    return true;
}

void InputQueue::release(PacketSlot* slot)
{
    if (!slot)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    slot->busy = false;
}

void InputQueue::start()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = true;
    m_accepting = true;
}

bool InputQueue::isRunning()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

void InputQueue::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = false;
    m_accepting = false;
    m_wake.notify_all();
}

void InputQueue::dropData()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<QueueItem> kept;
    const size_t n = m_size;
    // n is fixed beforehand because take() shrinks m_size. The kept commands go back in their old
    // order and fit without growth.
    for (size_t i = 0; i < n; ++i) {
        QueueItem item = take();
        if (item.slot)
            item.slot->busy = false;
        else
            kept.push_back(std::move(item));
    }
    for (auto& item : kept)
        append(std::move(item));
}

bool InputQueue::sleepUntil(Clock::time_point when)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Pushes notify the same condition; the predicate sends the sleeper back to wait after them.
    m_wake.wait_until(lock, when, [this] { return !m_running; });
    return m_running;
}

} // namespace strevo
