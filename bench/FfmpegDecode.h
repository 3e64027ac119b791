// The command-line decoder as the measure of what decoding a stream costs:
// ffmpeg -threads 1 -i stream.h264 -f null -, its CPU time as the kernel
// accounts it for the child process.
#ifndef FFMPEGDECODE_H
#define FFMPEGDECODE_H

#include <cstdint>
#include <string>
#include <vector>

struct FfmpegRun {
    double pictures = 0; // 0 when ffmpeg did not run or failed
    double cpuSeconds = 0;
    double wallSeconds = 0;
    double perCore() const { return cpuSeconds > 0 ? pictures / cpuSeconds : 0; }
};

class FfmpegDecode {
public:
    // Decodes an Annex B stream of `pictures` pictures, written for it into
    // a file in dir.
    static FfmpegRun run(const std::vector<uint8_t>& annexB, double pictures, const std::string& dir);
    // The same with ffmpeg's start-up taken out: the cost of decoding the
    // short head (headPictures pictures, a stream of its own) is subtracted.
    static FfmpegRun marginal(const std::vector<uint8_t>& annexB, double pictures,
                              const std::vector<uint8_t>& head, double headPictures,
                              const std::string& dir);
};

#endif
