/*
 * Does the arithmetic that locates the planes inside a picture buffer and tells how long that
 * buffer must be.
 */
#include "liveview/YuvPicture.h"

long long YuvPicture::bytes(int width, int height)
{
    const long long w = width;
    const long long h = height;
    // Halves round down: 5 x 3 needs 16 + 15 + 2 * 2 * 1 = 35 bytes.
    return kBlock + w * h + 2 * (w / 2) * (h / 2);
}

bool YuvPicture::isComplete(const unsigned char* data, long long len, int width, int height)
{
    return data && width > 0 && height > 0 && len >= bytes(width, height);
}

std::size_t YuvPicture::vOffset(int width, int height)
{
    return std::size_t(width) * std::size_t(height);
}

std::size_t YuvPicture::uOffset(int width, int height)
{
    return vOffset(width, height) + std::size_t(width / 2) * std::size_t(height / 2);
}
