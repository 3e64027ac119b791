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

    // The first LAN's address; the recorder answers there, and in the
    // multi-IP mode at its second LAN's address too.
    const std::string& address() const { return m_state.lan[0].ip; }
    bool answersAt(const std::string& address) const;
    const std::string& gateway() const { return m_state.lan[0].gateway; }
    const std::string& netmask() const { return m_state.lan[0].netmask; }
    const std::string& cloudId() const { return m_cloudId; }

    int lanConfig(const Request& r, Replies& out);
    // Refused whole (-1) when the settings it leaves would not hold: MTU
    // outside 500..1500, a LAN's address outside its gateway's subnet or
    // with a host part of zero or all ones, an address equal to its gateway,
    // DNS servers that are no addresses without DHCP, both LANs at one
    // address. The second LAN is tested in the multi-IP mode only.
    int writeLanConfig(const Request& r, Replies& out);

    // Only a full recovery takes the network back to the profile's.
    void restore(Recovery kind) override;

private:
    struct State {
        LanInterface lan[2];
        std::string dns1;
        std::string dns2;
        int mtu = 1500;
        int lanMode = 0;
        int defaultRoute = 0;
    };

    void reset();
    static bool holds(const State& s);

    const std::string m_profileAddress;
    State m_state;
    std::string m_cloudId;
};

} // namespace vexanet

#endif
