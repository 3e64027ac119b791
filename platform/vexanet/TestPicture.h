// Draws the simulated cameras' pictures (see vexanet_sim.h) in YUV 4:2:0.
#ifndef VEXANET_TESTPICTURE_H
#define VEXANET_TESTPICTURE_H

#include <cstdint>
#include <vector>

namespace vexanet {

class TestPicture {
public:
    // textured: the background is a textured scene that pans once round per
    // loop, with a little noise in every frame, as a camera's picture has.
    TestPicture(int channel, int stream, int width, int height, bool textured = false);

    // Frame number 0 .. VXSIM_LOOP_FRAMES - 1 into the three planes.
    void draw(int frameNo, uint8_t* y, int yStride, uint8_t* u, int uStride, uint8_t* v,
              int vStride) const;

private:
    void makeTexture();
    void drawTexture(int frameNo, uint8_t* y, int yStride, uint8_t* u, int uStride, uint8_t* v,
                     int vStride) const;
    void fill(uint8_t* y, int yStride, uint8_t* u, int uStride, uint8_t* v, int vStride, int x,
              int top, int w, int h, int cy, int cu, int cv) const;

    int m_channel;
    int m_stream;
    int m_width;
    int m_height;
    bool m_textured;
    int m_step = 0;   // pixels the scene pans per frame (even)
    int m_period = 0; // the scene's width: it repeats after this many pixels
    std::vector<uint8_t> m_sceneY; // m_period x m_height
    std::vector<uint8_t> m_sceneU; // m_period / 2 x m_height / 2
    std::vector<uint8_t> m_sceneV;
};

} // namespace vexanet

#endif
