/*
 * Paints a simulated camera's picture for a given frame number: a plain or textured background,
 * then the channel number, a moving bar and a colour patch, each over what came before. The
 * textured scene is computed once, at construction; draw only reads it, shifted a step further per
 * frame. The noise on top is seeded from the frame number, so a frame drawn again gets the same
 * noise.
 */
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

// Scrambles the bits so that neighbouring inputs give unrelated values. It keeps no state: equal
// inputs give equal results, on which the repeating lattice relies.
uint32_t mix(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Smooth noise of one lattice size, repeating after `period` columns
// (period is a multiple of cell): 0..255.
int latticeNoise(int x, int y, int cell, int period, uint32_t seed)
{
    const int cells = period / cell;
    const int i = x / cell, j = y / cell;
    const int fx = x % cell, fy = y % cell;
    // Columns wrap and rows do not: right of the last cell comes column 0 again, so the noise
    // joins up at period. period must be at least cell, or cells is 0 and the remainder undefined.
    auto at = [&](int ci, int cj) {
        return int(mix(seed ^ mix(uint32_t(ci % cells) * 73856093u ^ uint32_t(cj) * 19349663u)) & 0xFF);
    };
    // Smoothstep weights, in 1/256.
    auto weight = [&](int f) {
        const int t = f * 256 / cell;
        // With cell 40 and f 20, t is 128 and the weight 128 * 128 * 512 / 65536 = 128, half way.
        return t * t * (768 - 2 * t) / 65536;
    };
    const int wx = weight(fx), wy = weight(fy);
    const int top = at(i, j) * (256 - wx) + at(i + 1, j) * wx;
    const int bottom = at(i, j + 1) * (256 - wx) + at(i + 1, j + 1) * wx;
    return (top * (256 - wy) + bottom * wy) >> 16;
}

uint8_t clampByte(int v)
{
    return uint8_t(std::clamp(v, 16, 235));
}

} // namespace

TestPicture::TestPicture(int channel, int stream, int width, int height, bool textured)
    : m_channel(channel), m_stream(stream), m_width(width), m_height(height), m_textured(textured)
{
    if (m_textured)
        makeTexture();
}

// The scene: three octaves of smooth noise in the luma, slow colour in the
// chroma, different for every channel. It repeats after the width it pans
// in one loop, so that the loop joins up.
void TestPicture::makeTexture()
{
    // Rounded up, then up to even: were the loop 100 frames, a width of 480 would give 5, then 6,
    // and a period of 600. The period is thus no narrower than the picture, and the half-size
    // chroma pans by whole samples.
    m_step = ((m_width + VXSIM_LOOP_FRAMES - 1) / VXSIM_LOOP_FRAMES + 1) & ~1;
    m_period = m_step * VXSIM_LOOP_FRAMES;
    const uint32_t seed = mix(uint32_t(m_channel) * 2654435761u + uint32_t(m_stream));
    m_sceneY.resize(size_t(m_period) * size_t(m_height));
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_period; ++x) {
            // The weights add up to 200, so the luma runs from 24 to 224 and the noise of
            // drawTexture stays inside 16..235. Each octave has its own seed, or their patterns
            // would be related.
            const int coarse = latticeNoise(x, y, 40, m_period, seed);
            const int middle = latticeNoise(x, y, 10, m_period, seed + 1);
            const int fine = latticeNoise(x, y, 2, m_period, seed + 2);
            m_sceneY[size_t(y) * size_t(m_period) + size_t(x)] =
                clampByte(24 + (coarse * 100 + middle * 60 + fine * 40) / 255);
        }
    }
    const int cw = m_period / 2, ch = m_height / 2;
    m_sceneU.resize(size_t(cw) * size_t(ch));
    m_sceneV.resize(size_t(cw) * size_t(ch));
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
            const size_t at = size_t(y) * size_t(cw) + size_t(x);
            m_sceneU[at] = uint8_t(114 + latticeNoise(x, y, 20, cw, seed + 3) * 28 / 255);
            m_sceneV[at] = uint8_t(114 + latticeNoise(x, y, 20, cw, seed + 4) * 28 / 255);
        }
    }
}

void TestPicture::drawTexture(int frameNo, uint8_t* y, int yStride, uint8_t* u, int uStride,
                              uint8_t* v, int vStride) const
{
    const int shift = (frameNo % VXSIM_LOOP_FRAMES) * m_step;
    uint32_t noise = mix(uint32_t(frameNo) * 40503u ^ uint32_t(m_channel) << 8 ^ uint32_t(m_stream));
    for (int row = 0; row < m_height; ++row) {
        const uint8_t* scene = m_sceneY.data() + size_t(row) * size_t(m_period);
        uint8_t* out = y + row * yStride;
        for (int x = 0; x < m_width; ++x) {
            // One xorshift sequence runs through the whole picture; its remainder by 9, less 4,
            // changes the luma by -4 to 4.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            out[x] = clampByte(scene[(x + shift) % m_period] + int(noise % 9) - 4);
        }
    }
    const int cw = m_period / 2;
    for (int row = 0; row < m_height / 2; ++row) {
        const size_t base = size_t(row) * size_t(cw);
        for (int x = 0; x < m_width / 2; ++x) {
            const size_t at = base + size_t((x + shift / 2) % cw);
            u[row * uStride + x] = m_sceneU[at];
            v[row * vStride + x] = m_sceneV[at];
        }
    }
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
    // The end rounds up: luma columns 3 to 5 (x1 = 6) fill chroma samples 1 and 2.
    for (int row = y0 / 2; row < (y1 + 1) / 2; ++row) {
        std::memset(u + row * uStride + x0 / 2, cu, (x1 + 1) / 2 - x0 / 2);
        std::memset(v + row * vStride + x0 / 2, cv, (x1 + 1) / 2 - x0 / 2);
    }
}

void TestPicture::draw(int frameNo, uint8_t* y, int yStride, uint8_t* u, int uStride, uint8_t* v,
                       int vStride) const
{
    if (m_textured)
        drawTexture(frameNo, y, yStride, u, uStride, v, vStride);
    else
        fill(y, yStride, u, uStride, v, vStride, 0, 0, m_width, m_height, kBackY, kBackU, kBackV);

    // The channel number, 45 % of the height, centred.
    char text[8];
    // The channel must have 1 to 7 digits and no minus sign, since each character is an index into
    // kDigits.
    int n = std::snprintf(text, sizeof(text), "%d", m_channel);
    // A height of 576 gives 259 and a scale of 37; "12" is then 2 * 5 * 37 + 37 = 407 pixels wide.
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
    // At width 704 the bar is 88 wide and travels 792 per loop, starting at -88, where fill clips
    // it away entirely.
    int pos = (frameNo % VXSIM_LOOP_FRAMES) * (m_width + barW) / VXSIM_LOOP_FRAMES - barW;
    fill(y, yStride, u, uStride, v, vStride, pos & ~1, barTop, barW, barH, kBarY, kBarU, kBarV);

    int px, py, pw, ph, cy, cu, cv;
    // Drawn last, so that neither the digits nor the bar can cover the patch.
    vxsim_patch_rect(m_stream, &px, &py, &pw, &ph);
    vxsim_patch_yuv(m_channel, m_stream, &cy, &cu, &cv);
    fill(y, yStride, u, uStride, v, vStride, px, py, pw, ph, cy, cu, cv);
}

} // namespace vexanet
