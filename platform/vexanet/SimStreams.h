// The part of the profile that describes what each channel's camera can
// encode: its capabilities by stream, and which channels also report best
// parameters.
#ifndef VEXANET_SIMSTREAMS_H
#define VEXANET_SIMSTREAMS_H

#include <map>
#include <string>
#include <vector>

class QJsonObject;

namespace vexanet {

// One combination a channel can encode, with its ranges.
struct SimStreamCap {
    int stream = 0; // 0 main, 1 sub
    std::string resolution;
    std::string format;
    int minBitRate = 0; // kbps
    int maxBitRate = 0;
    int defaultBitRate = 0;
    int minFrameRate = 1;
    int maxFrameRate = 25;
    int defaultFrameRate = 25;
    bool isDefault = false; // the stream's default combination
};

struct SimStreams {
    // Every channel's capabilities unless it has its own list.
    std::vector<SimStreamCap> caps = defaultCaps();
    std::map<int, std::vector<SimStreamCap>> byChannel; // channel number to its list
    // Channels whose capability reply also carries best parameters.
    std::vector<bool> best; // index channel - 1

    const std::vector<SimStreamCap>& capsOf(int channelIndex) const;
    bool hasBest(int channelIndex) const;

    static std::vector<SimStreamCap> defaultCaps();
    // Reads "streamCaps" and "bestParameters" of the profile.
    void read(const QJsonObject& profile, int channels, std::vector<std::string>* warnings);
};

} // namespace vexanet

#endif
