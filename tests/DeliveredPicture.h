// Reads a picture as strevo's decode callback delivers it.
#ifndef DELIVEREDPICTURE_H
#define DELIVEREDPICTURE_H

#include "strevo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A sample of plane 0 (Y), 1 (the first quarter plane, V) or 2 (U); x and y
// in that plane's own pixels.
inline int deliveredSample(const std::vector<uint8_t>& pic, int w, int h, int plane, int x, int y)
{
    const size_t quarter = size_t(w / 2) * (h / 2);
    if (plane == 0)
        return pic[SV_PICTURE_PREFIX + size_t(y) * w + x];
    const size_t base = SV_PICTURE_PREFIX + size_t(w) * h + (plane == 2 ? quarter : 0);
    return pic[base + size_t(y) * (w / 2) + x];
}

#endif
