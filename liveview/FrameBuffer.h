#ifndef FRAMEBUFFER_H
#define FRAMEBUFFER_H

#include <cstdint>
#include <vector>

// One slot of a renderer's picture pool. Free: nobody uses it. Writing: a
// decoder thread copies into it, and nobody else touches it. Filled: a
// picture waits to be drawn.
struct FrameBuffer {
    enum State : std::uint8_t { Free, Writing, Filled };

    std::uint8_t state = Free;
    int width = 0;
    int height = 0;
    // The decoded picture as delivered. Only ever grows, so that a warm pool
    // allocates nothing per picture.
    std::vector<unsigned char> data;
    // Set when the pool was cleared while this buffer was being written:
    // the picture is dropped once the copy ends.
    bool discard = false;
    // When the picture became Filled, in nanoseconds of the steady clock.
    long long filledAt = 0;
};

#endif // FRAMEBUFFER_H
