// What the recorder tells about itself: model, serial number, versions and
// its cloud identifier (the network's); the system information (3000).
#ifndef VEXANET_SYSTEMINFO_H
#define VEXANET_SYSTEMINFO_H

#include "Domain.h"
#include "SimProfile.h"

namespace vexanet {

class Network;

class SystemInfo : public Domain {
public:
    SystemInfo(const SimProfile& profile, const Network& network)
        : m_info(profile.systemInfo), m_network(network)
    {
    }

    int read(const Request& r, Replies& out);

private:
    const SimSystemInfo m_info; // fixed by the recorder's firmware
    const Network& m_network;
};

} // namespace vexanet

#endif
