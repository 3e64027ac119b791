// The recorder's GB28181 access: its registration with a SIP platform and
// one 20-digit SIP device ID per channel; the read (2015) and write (2035).
#ifndef VEXANET_GB28181_H
#define VEXANET_GB28181_H

#include "BodyText.h"
#include "Domain.h"
#include "SimProfile.h"

#include <string>
#include <vector>

namespace vexanet {

class Gb28181 : public Domain {
public:
    explicit Gb28181(const SimProfile& profile);

    int read(const Request& r, Replies& out);
    // Refused whole (-1) for a value out of its range, an ID that is not 20
    // digits, a channel the recorder lacks, or two channels with one ID.
    int write(const Request& r, Replies& out);

    void restore(Recovery kind) override;

private:
    struct State {
        int enable = 0;
        int defaultLanIndex = 0;
        int localPort = 5060;
        std::string serverId;
        std::string serverDomain;
        std::string serverIp;
        int serverPort = 5060;
        std::string userId;
        std::string userPassword; // none until the platform's is entered
        int regExpires = 3600;
        int heartBeatCycle = 60;
        int heartBeatTimeOutNum = 3;
        std::vector<std::string> channelIds; // index channel - 1
    };

    void reset();
    static bool apply(const Attributes& a, State* s);
    static bool channelsDistinct(const State& s);

    const std::string m_profileAddress;
    const int m_channels;
    State m_state;
};

} // namespace vexanet

#endif
