// The channels' encoding: what each channel's camera can encode (2561), the
// main and sub stream settings and the lock of each channel (2560) and
// their write (2565), which takes only what the capabilities allow.
#ifndef VEXANET_STREAMS_H
#define VEXANET_STREAMS_H

#include "Domain.h"
#include "SimProfile.h"

#include <string>
#include <vector>

namespace vexanet {

class Streams : public Domain {
public:
    explicit Streams(const SimProfile& profile);

    int capabilities(const Request& r, Replies& out);
    // One channel, or all with ChannelId "0xff".
    int encoding(const Request& r, Replies& out);
    // Refused whole (-1) for a channel the recorder lacks, a combination
    // its camera does not offer, a value out of its range, or a count that
    // is not the number of blocks.
    int writeEncoding(const Request& r, Replies& out);

    void restore(Recovery kind) override;

private:
    struct StreamSetting {
        std::string resolution;
        std::string format;
        std::string bitRateControl = "CBR";
        int initquant = 50;
        int bitRate = 0;
        int frameRate = 0;
    };
    struct Encoding {
        int lockPara = 0;
        StreamSetting stream[2]; // main, sub
    };

    void reset();
    std::string encodeElement(int index) const;
    std::string capList(int index) const;
    std::string bestList(int index) const;
    // The capability of a channel that allows s on stream (0 main, 1 sub).
    bool allowed(int index, int stream, const StreamSetting& s) const;

    const SimProfile& m_profile;
    std::vector<Encoding> m_encodings; // index channel - 1
};

} // namespace vexanet

#endif
