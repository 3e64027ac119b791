// Draws the simulated cameras' pictures (see vexanet_sim.h) in YUV 4:2:0.
#ifndef VEXANET_TESTPICTURE_H
#define VEXANET_TESTPICTURE_H

#include <cstdint>

namespace vexanet {

class TestPicture {
public:
    TestPicture(int channel, int stream, int width, int height);

    // Frame number 0 .. VXSIM_LOOP_FRAMES - 1 into the three planes.
    void draw(int frameNo, uint8_t* y, int yStride, uint8_t* u, int uStride, uint8_t* v,
              int vStride) const;

private:
    void fill(uint8_t* y, int yStride, uint8_t* u, int uStride, uint8_t* v, int vStride, int x,
              int top, int w, int h, int cy, int cu, int cv) const;

    int m_channel;
    int m_stream;
    int m_width;
    int m_height;
};

} // namespace vexanet

#endif
