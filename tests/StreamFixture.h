// Streams made inside the tests: H.264 of a known picture through
// libx264, G.711 A-law sound, and the stream header and frame trailer as the
// device library lays them out.
#ifndef STREAMFIXTURE_H
#define STREAMFIXTURE_H

#include <cstdint>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
}

struct EncodedFrame {
    std::vector<uint8_t> data;
    bool key = false;
};

struct EncodedStream {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> config; // Annex B SPS and PPS when sent out of band
    std::vector<EncodedFrame> frames;
};

// The known picture: a flat background and one flat block; frame i moves a
// small bar along the bottom so that frames differ.
struct TestPicture {
    static constexpr uint8_t kBackY = 60, kBackU = 128, kBackV = 128;
    static constexpr uint8_t kBlockY = 170, kBlockU = 80, kBlockV = 200;
    // Block rectangle in luma pixels: [x0, x1) x [y0, y1).
    static int x0(int w) { return w / 4; }
    static int x1(int w) { return w / 2; }
    static int y0(int h) { return h / 4; }
    static int y1(int h) { return h / 2; }
};

class StreamFixture {
public:
    // outOfBandConfig: parameter sets in config only (not in the key frames).
    // moving: a textured scene that pans, costly to decode like a camera's
    // picture, in place of the known picture.
    static EncodedStream encodeH264(int width, int height, int count, bool outOfBandConfig = false,
                                    AVPixelFormat format = AV_PIX_FMT_YUV420P, int gop = 25,
                                    bool moving = false);
    // The frames as one Annex B elementary stream, repeated.
    static std::vector<uint8_t> elementaryStream(const EncodedStream& stream, int repeat);
    // The 1360-byte stream header; video from the stream when given, audio
    // when audioCodec is non-zero.
    static std::vector<uint8_t> streamHeader(const EncodedStream* video, uint32_t audioCodec,
                                             int sampleRate = 8000, int channels = 1);
    static std::vector<uint8_t> withTrailer(const std::vector<uint8_t>& frame, uint32_t frameNo,
                                            uint32_t sequenceA, uint32_t sequenceB);
    // Decodes with libavcodec's own buffers and lays each picture out as the
    // decode callback delivers it, without the 16-byte block.
    static std::vector<std::vector<uint8_t>> decodePlanes(const EncodedStream& stream);
    static std::vector<uint8_t> encodeAlaw(const std::vector<int16_t>& samples);
};

#endif
