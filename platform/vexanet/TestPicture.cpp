#include "TestPicture.h"

#include "vexanet_sim.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vexanet {

namespace {

// 5 x 7 digits, one row a byte, bit 4 the left column.
const uint8_t kDigits[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};

const int kBackY = 48, kBackU = 128, kBackV = 128;
const int kDigitY = 235;
const int kBarY = 210, kBarU = 16, kBarV = 146;

} // namespace

TestPicture::TestPicture(int channel, int stream, int width, int height)
    : m_channel(channel), m_stream(stream), m_width(width), m_height(height)
{
}

// Fills a rectangle; chroma covers the 2 x 2 blocks the rectangle starts in.
void TestPicture::fill(uint8_t* y, int yStride, uint8_t* u, int uStride, uint8_t* v, int vStride,
                       int x, int top, int w, int h, int cy, int cu, int cv) const
{
    int x0 = std::max(0, x), y0 = std::max(0, top);
    int x1 = std::min(m_width, x + w), y1 = std::min(m_height, top + h);
    if (x0 >= x1 || y0 >= y1)
        return;
    for (int row = y0; row < y1; ++row)
        std::memset(y + row * yStride + x0, cy, x1 - x0);
    for (int row = y0 / 2; row < (y1 + 1) / 2; ++row) {
        std::memset(u + row * uStride + x0 / 2, cu, (x1 + 1) / 2 - x0 / 2);
        std::memset(v + row * vStride + x0 / 2, cv, (x1 + 1) / 2 - x0 / 2);
    }
}

void TestPicture::draw(int frameNo, uint8_t* y, int yStride, uint8_t* u, int uStride, uint8_t* v,
                       int vStride) const
{
    fill(y, yStride, u, uStride, v, vStride, 0, 0, m_width, m_height, kBackY, kBackU, kBackV);

    // The channel number, 45 % of the height, centred.
    char text[8];
    int n = std::snprintf(text, sizeof(text), "%d", m_channel);
    int scale = std::max(1, m_height * 45 / 100 / 7);
    int textW = n * 5 * scale + (n - 1) * scale;
    int left = (m_width - textW) / 2;
    int top = (m_height - 7 * scale) / 2;
    for (int i = 0; i < n; ++i) {
        const uint8_t* glyph = kDigits[text[i] - '0'];
        int gx = left + i * 6 * scale;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (glyph[row] & (0x10 >> col))
                    fill(y, yStride, u, uStride, v, vStride, gx + col * scale, top + row * scale,
                         scale, scale, kDigitY, 128, 128);
    }

    // The moving bar: once across per loop, so that the loop joins up.
    int barW = m_width / 8;
    int barTop = m_height * 80 / 100 & ~1;
    int barH = (m_height * 92 / 100 & ~1) - barTop;
    int pos = (frameNo % VXSIM_LOOP_FRAMES) * (m_width + barW) / VXSIM_LOOP_FRAMES - barW;
    fill(y, yStride, u, uStride, v, vStride, pos & ~1, barTop, barW, barH, kBarY, kBarU, kBarV);

    int px, py, pw, ph, cy, cu, cv;
    vxsim_patch_rect(m_stream, &px, &py, &pw, &ph);
    vxsim_patch_yuv(m_channel, m_stream, &cy, &cu, &cv);
    fill(y, yStride, u, uStride, v, vStride, px, py, pw, ph, cy, cu, cv);
}

} // namespace vexanet
