// The recorder's network settings: its two LANs, DNS, MTU, the multi-IP
// mode and its cloud identifier; the LAN reply (2005) and write (2025).
#ifndef VEXANET_NETWORK_H
#define VEXANET_NETWORK_H

#include "Domain.h"
#include "SimProfile.h"

#include <string>

namespace vexanet {

struct LanInterface {
    int dhcp = 0;
    std::string ip;
    std::string netmask = "255.255.255.0";
    std::string gateway;
    std::string mac;
    int conflictSelfAda = 0;
};

class Network : public Domain {
public:
    explicit Network(const SimProfile& profile);

    // The address the recorder answers at: its first LAN's address.
    const std::string& address() const { return m_lan[0].ip; }
    const std::string& gateway() const { return m_lan[0].gateway; }
    const std::string& netmask() const { return m_lan[0].netmask; }

    int lanConfig(const Request& r, Replies& out);
    int writeLanConfig(const Request& r, Replies& out);

    // Only a full recovery takes the network back to the profile's.
    void restore(Recovery kind) override;

private:
    void reset();

    const std::string m_profileAddress;
    LanInterface m_lan[2];
    std::string m_dns1;
    std::string m_dns2;
    int m_mtu = 1500;
    int m_lanMode = 0;
    int m_defaultRoute = 0;
    std::string m_cloudId;
};

} // namespace vexanet

#endif
