/*
 * Moves decoded pictures from decoder threads to the painter through a fixed set of reusable
 * buffers. input claims a buffer with acquire, copies with the lock released and publishes it with
 * commit; the Writing state, set under the lock, keeps others off the buffer during the copy.
 * clear can run in the middle of that copy, so it only marks such a buffer and commit carries out
 * the drop.
 */
#include "liveview/FramePool.h"

#include "liveview/YuvPicture.h"

#include <chrono>
#include <cstring>

FramePool::FramePool()
{
    for (auto& buffer : m_buffers)
        buffer = std::make_unique<FrameBuffer>();
}

void FramePool::setAccepting(bool accepting)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_accepting = accepting;
}

FrameBuffer* FramePool::acquire()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_accepting)
        return nullptr;
    FrameBuffer* taken = nullptr;
    for (auto& buffer : m_buffers) {
        if (buffer->state == FrameBuffer::Free) {
            taken = buffer.get();
            break;
        }
    }
    // Searching from the back gives up the latest picture in the queue: with Filled, Filled,
    // Writing the middle buffer is taken, and the oldest picture still gets drawn.
    if (!taken) {
        // Never a buffer another decoder is still writing.
        for (auto it = m_buffers.rbegin(); it != m_buffers.rend(); ++it) {
            if ((*it)->state == FrameBuffer::Filled) {
                taken = it->get();
                break;
            }
        }
    }
    // Every buffer is being written, so input drops its picture instead of waiting for a writer.
    if (!taken)
        return nullptr;
    taken->state = FrameBuffer::Writing;
    taken->discard = false;
    return taken;
}

void FramePool::commit(FrameBuffer* buffer)
{
    if (!buffer)
        return;
    const long long now = steadyNow();
    std::lock_guard<std::mutex> lock(m_lock);
    buffer->state = buffer->discard ? FrameBuffer::Free : FrameBuffer::Filled;
    buffer->discard = false;
    // Also set on a discarded buffer, which does no harm: oldestWaitingAge reads it only in the
    // Filled state.
    buffer->filledAt = now;
}

void FramePool::clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& buffer : m_buffers) {
        if (buffer->state == FrameBuffer::Writing)
            buffer->discard = true; // its writer still owns it until commit
        else
            buffer->state = FrameBuffer::Free;
    }
}

int FramePool::waiting()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return int(std::count_if(m_buffers.begin(), m_buffers.end(),
                             [](const std::unique_ptr<FrameBuffer>& b) {
                                 return b->state == FrameBuffer::Filled;
                             }));
}

long long FramePool::oldestWaitingAge(long long now)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (const auto& buffer : m_buffers) {
        if (buffer->state == FrameBuffer::Filled)
            return now - buffer->filledAt;
    }
    return -1;
}

long long FramePool::steadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void FramePool::input(const unsigned char* data, int len, int width, int height)
{
    // A picture shorter than its planes would make the upload read past it.
    if (!YuvPicture::isComplete(data, len, width, height))
        return;
    FrameBuffer* buffer = acquire();
    if (!buffer)
        return;
    buffer->width = width;
    buffer->height = height;
    // The vector's size is not the picture's length: a small picture after a large one leaves old
    // bytes behind its own, so readers must go by width and height.
    if (buffer->data.size() < size_t(len))
        buffer->data.resize(size_t(len));
    std::memcpy(buffer->data.data(), data, size_t(len));
    commit(buffer);
}
