#ifndef FRAMEPOOL_H
#define FRAMEPOOL_H

#include "liveview/FrameBuffer.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

// The three-picture pool between decoder threads and a renderer. A decoder
// takes a buffer (acquire), copies outside the lock and hands it back
// (commit); the painter draws the oldest waiting picture under the lock.
// When the painter falls behind, the newest waiting picture is overwritten,
// so latency stays at most three pictures.
class FramePool {
public:
    static constexpr int kSize = 3;

    FramePool();

    // Whether acquire hands out buffers at all (the renderer is ready and
    // not stopped).
    void setAccepting(bool accepting);

    // Decoder thread. The first free buffer in FIFO order, else the newest
    // waiting picture; null when stopped or every buffer is being written.
    // The buffer is in the Writing state until commit.
    FrameBuffer* acquire();
    // Decoder thread. The written buffer waits to be drawn (or becomes free
    // when the pool was cleared meanwhile).
    void commit(FrameBuffer* buffer);
    // Decoder thread. A decoded picture (YuvPicture) copied in, when it
    // holds all its planes and a buffer is to be had.
    void input(const unsigned char* data, int len, int width, int height);

    // GUI thread. Calls draw(const FrameBuffer&) with the oldest waiting
    // picture under the pool lock, frees it and moves it to the back of the
    // FIFO. False when nothing waits.
    template <class Draw>
    bool drawOldest(Draw&& draw);

    // How many pictures wait to be drawn.
    int waiting();
    // Nanoseconds since the oldest waiting picture came, at now (of
    // steadyNow); -1 when none waits.
    long long oldestWaitingAge(long long now);
    static long long steadyNow();

    // GUI thread. Drops every waiting picture and every picture being
    // written; acceptance is left as it is.
    void clear();

private:
    // Guards every buffer's state, size and discard flag, the FIFO order of
    // m_buffers and m_accepting. A leaf lock: nothing is called under it but
    // the painter's draw. std::mutex because the thread sanitizer sees it.
    std::mutex m_lock;
    std::array<std::unique_ptr<FrameBuffer>, kSize> m_buffers; // FIFO, oldest first
    bool m_accepting = false;
};

template <class Draw>
bool FramePool::drawOldest(Draw&& draw)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The first filled one: with several writers a buffer still being
    // written may stand ahead of a finished picture.
    auto it = std::find_if(m_buffers.begin(), m_buffers.end(),
                           [](const std::unique_ptr<FrameBuffer>& b) {
                               return b->state == FrameBuffer::Filled;
                           });
    if (it == m_buffers.end())
        return false;
    draw(static_cast<const FrameBuffer&>(**it));
    (*it)->state = FrameBuffer::Free;
    std::rotate(it, it + 1, m_buffers.end());
    return true;
}

#endif // FRAMEPOOL_H
