// Writes a live stream into MP4 files: the H.264 access units as they come
// (remuxed) and the A-law sound as AAC, which MP4 can carry. The files are
// fragmented, a fragment at each key frame handed to the kernel as it is
// written, so that a process killed while it writes leaves a file that
// plays up to its last fragment.
#ifndef VEXANET_STREAMSAVER_H
#define VEXANET_STREAMSAVER_H

#include "EncodedLoop.h"
#include "FfmpegHolders.h"
#include "FrameSaver.h"
#include "SaveFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vexanet {

class StreamSaver : public FrameSaver {
public:
    // maxSeconds and maxMegabytes bound one file (0 or less: no bound); the
    // next file starts at the key frame after the bound. sound: the stream
    // carries A-law sound.
    StreamSaver(std::string folder, int maxSeconds, int maxMegabytes, bool sound);
    ~StreamSaver() override;

    // Into this one file, unbounded (a download, whose call made the file).
    // It is closed as the saver's own: removed when no picture reached it.
    // Its fragments are short, so that what reaches a slow disk, and the
    // position told of it, moves on within a second.
    static std::unique_ptr<StreamSaver> toFile(std::unique_ptr<SaveFile> file, bool sound);

    // Asked before each write into each of its files.
    void setWriteGate(WriteGate gate) override;

    // Makes the first file at once, named by the clock now; its header is
    // writeHeader's. When that is due at once (the stream's format is known
    // already), a disk without room for it refuses the file here. False:
    // nothing of it is left.
    bool begin(const EncodedLoop* format);
    // Writes the current file's header to the disk, from the stream's
    // format (its loop's size and SPS and PPS). False as for video.
    bool writeHeader(const EncodedLoop& format) override;
    // Frames before the first key frame are dropped: a file starts with one,
    // and with its header when that was not written yet. False once writing
    // failed or the file was found removed; the file is then closed, and
    // nothing more is written.
    // A file after the first is named by the wall clock of its first
    // picture (given).
    bool video(const uint8_t* data, int len, bool key, int64_t ms, const EncodedLoop& format,
               WallClock::time_point given) override;
    bool audio(const uint8_t* alaw, int len, int64_t ms) override;
    // Ends the file. True when it is whole; otherwise it is cut back to its
    // last fragment, or removed when no picture of it reached the disk. A
    // recording's file whose header alone is written is whole, a download's
    // is not.
    bool close() override;
    // Ends the file as a failed write does; nothing more is written.
    void abandon() override { fail(); }
    // The current file holds a picture.
    bool holdsPictures() const override { return m_file && m_pictures > 0; }
    Cut cut() const override { return m_cut; }

private:
    bool openFile(WallClock::time_point at);
    bool open(const EncodedLoop& format);
    bool openAudioEncoder(AVStream* st);
    bool encodeAudio(bool flush);
    bool write(AVPacket* pkt, AVStream* st, AVRational from);
    bool endFile();
    bool fail();

    std::string m_folder;
    std::string m_fixedPath; // of the one file given; empty: a new name in m_folder per file
    int64_t m_maxMs;
    int64_t m_maxBytes;
    bool m_sound;
    WriteGate m_gate;
    int64_t m_fragmentMs = 0; // 0: a fragment from key frame to key frame
    std::unique_ptr<SaveFile> m_file;
    OutputFormatPtr m_out;
    AVStream* m_video = nullptr;
    AVStream* m_audio = nullptr;
    CodecContextPtr m_aac;
    FramePtr m_aacFrame;
    PacketPtr m_pkt;
    std::vector<float> m_pcm; // samples waiting for a whole AAC frame
    std::vector<uint8_t> m_unit; // a frame given its start code
    int64_t m_firstMs = 0;
    int64_t m_audioSamples = 0;
    int m_soundToSkip = 0; // as many as the encoder primes with
    int64_t m_pictures = 0;   // in the current file
    int64_t m_headerEnd = -1; // the current file's header on the disk up to here
    bool m_lastWhole = false;
    bool m_failed = false;
    Cut m_cut;
};

} // namespace vexanet

#endif
