// Writes a live stream into MP4 files: the H.264 access units as they come
// (remuxed) and the A-law sound as AAC, which MP4 can carry.
#ifndef VEXANET_STREAMSAVER_H
#define VEXANET_STREAMSAVER_H

#include "FfmpegHolders.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vexanet {

class StreamSaver {
public:
    struct Format {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> config; // Annex B SPS and PPS
        bool audio = false;
    };

    // maxSeconds and maxMegabytes bound one file (0 or less: no bound); the
    // next file starts at the key frame after the bound.
    StreamSaver(std::string folder, int maxSeconds, int maxMegabytes);
    ~StreamSaver();

    // One file at exactly this path, unbounded (a download).
    static std::unique_ptr<StreamSaver> toFile(std::string path);

    // Frames before the first key frame are dropped: a file starts with one.
    // False once writing failed; the file is then closed.
    bool video(const uint8_t* data, int len, bool key, int64_t ms, const Format& format);
    bool audio(const uint8_t* alaw, int len, int64_t ms);
    void close();

    const std::string& currentPath() const { return m_path; }
    static std::string fileNameFor(const std::string& folder);

private:
    bool open(const Format& format, int64_t ms);
    bool openAudioEncoder(AVStream* st);
    bool encodeAudio(bool flush);
    bool write(AVPacket* pkt, AVStream* st, AVRational from);

    std::string m_folder;
    std::string m_fixedPath; // empty: a new name in m_folder per file
    int64_t m_maxMs;
    int64_t m_maxBytes;
    std::string m_path;
    OutputFormatPtr m_out;
    AVStream* m_video = nullptr;
    AVStream* m_audio = nullptr;
    CodecContextPtr m_aac;
    FramePtr m_aacFrame;
    PacketPtr m_pkt;
    std::vector<float> m_pcm; // samples waiting for a whole AAC frame
    int64_t m_firstMs = 0;
    int64_t m_audioSamples = 0;
    bool m_headerWritten = false;
    bool m_failed = false;
};

} // namespace vexanet

#endif
