#ifndef YUVPICTURE_H
#define YUVPICTURE_H

#include <cstddef>

// The layout of a decoded picture as the decoder delivers it: a block of
// kBlock bytes, then the Y plane (width x height), then two quarter planes
// of width/2 x height/2 each, V first, then U.
class YuvPicture {
public:
    static constexpr int kBlock = 16;

    // Bytes a picture of this size needs (never overflows for int sizes).
    static long long bytes(int width, int height);
    // Whether a delivered picture can be drawn: a positive size and at
    // least the bytes its planes need, so that no upload reads past it.
    static bool isComplete(const unsigned char* data, long long len, int width, int height);

    // Offsets from the start of the Y plane.
    static std::size_t vOffset(int width, int height);
    // The U plane follows the V plane: at 5/4 of Y only when both sides are
    // even.
    static std::size_t uOffset(int width, int height);
};

#endif // YUVPICTURE_H
