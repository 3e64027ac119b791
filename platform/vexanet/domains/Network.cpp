#include "Network.h"

#include "BodyText.h"

#include "coravel_defaults.h"

#include <arpa/inet.h>

#include <vector>

namespace vexanet {

namespace {

// The second LAN sits in the next subnet, so the two never share an address.
std::string nextSubnet(const std::string& address)
{
    in_addr a;
    if (inet_pton(AF_INET, address.c_str(), &a) != 1)
        return "192.168.2.88";
    uint32_t h = ntohl(a.s_addr);
    h = (h & 0xFFFF00FFu) | (((((h >> 8) & 0xFF) + 1) & 0xFF) << 8);
    in_addr b;
    b.s_addr = htonl(h);
    char buf[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &b, buf, sizeof(buf));
    return buf;
}

} // namespace

Network::Network(const SimProfile& profile) : m_profileAddress(profile.address)
{
    reset();
}

void Network::reset()
{
    m_lan[0] = LanInterface();
    m_lan[0].ip = m_profileAddress;
    m_lan[0].gateway = withHost(m_profileAddress, 1);
    m_lan[0].mac = macFor(0x000001);
    m_lan[1] = LanInterface();
    m_lan[1].ip = nextSubnet(m_profileAddress);
    m_lan[1].gateway = withHost(m_lan[1].ip, 1);
    m_lan[1].mac = macFor(0x000002);
    m_dns1 = m_lan[0].gateway;
    m_dns2 = "0.0.0.0";
    m_mtu = 1500;
    m_lanMode = 0;
    m_defaultRoute = 0;
    m_cloudId = CORAVEL_DEVICE_ID;
}

void Network::restore(Recovery kind)
{
    if (kind == Recovery::Full)
        reset();
}

int Network::lanConfig(const Request&, Replies& out)
{
    const LanInterface& a = m_lan[0];
    const LanInterface& b = m_lan[1];
    out.add(join({ElementWriter("LANConfig")("DHCP", a.dhcp)("IPAddress", a.ip)("Netmask", a.netmask)(
                      "Gateway", a.gateway)("MacAddress", a.mac)("DNS1", m_dns1)("DNS2", m_dns2)(
                      "Login", 0)("CloundID", m_cloudId)("MTU", m_mtu)("ConflictSelfAda",
                                                                       a.conflictSelfAda)
                      .done(),
                  ElementWriter("NetworkLanMode")("Mode", m_lanMode)("DefaultGateWayIndex",
                                                                      m_defaultRoute)
                      .done(),
                  ElementWriter("LAN1Config")("DHCP", b.dhcp)("IPAddress", b.ip)("Netmask", b.netmask)(
                      "Gateway", b.gateway)("MacAddress", b.mac)("ConflictSelfAda", b.conflictSelfAda)
                      .done()}));
    return 0;
}

int Network::writeLanConfig(const Request& r, Replies&)
{
    std::vector<Element> els;
    if (!parseElements(r.body, &els))
        return -1;
    // Checked whole before anything changes: a recorder keeps its old
    // settings when one value is wrong.
    for (const Element& e : els) {
        if (e.name != "LANConfig" && e.name != "LAN1Config")
            continue;
        for (const char* key : {"IPAddress", "Netmask", "Gateway"})
            if (hasAttr(e.attrs, key) && !isIpv4(attr(e.attrs, key)))
                return -1;
    }
    for (const Element& e : els) {
        const Attributes& a = e.attrs;
        LanInterface* lan = e.name == "LANConfig" ? &m_lan[0] : e.name == "LAN1Config" ? &m_lan[1]
                                                                                        : nullptr;
        if (lan) {
            lan->dhcp = number(attr(a, "DHCP"), lan->dhcp) ? 1 : 0;
            if (hasAttr(a, "IPAddress"))
                lan->ip = attr(a, "IPAddress");
            if (hasAttr(a, "Netmask"))
                lan->netmask = attr(a, "Netmask");
            if (hasAttr(a, "Gateway"))
                lan->gateway = attr(a, "Gateway");
            lan->conflictSelfAda = number(attr(a, "ConflictSelfAda"), lan->conflictSelfAda) ? 1 : 0;
        }
        if (e.name == "LANConfig") {
            if (hasAttr(a, "DNS1"))
                m_dns1 = attr(a, "DNS1").substr(0, 63);
            if (hasAttr(a, "DNS2"))
                m_dns2 = attr(a, "DNS2").substr(0, 63);
            int mtu = number(attr(a, "MTU"), m_mtu);
            if (mtu >= 500 && mtu <= 1500)
                m_mtu = mtu;
        } else if (e.name == "NetworkLanMode") {
            m_lanMode = number(attr(a, "Mode"), m_lanMode) ? 1 : 0;
            m_defaultRoute = number(attr(a, "DefaultGateWayIndex"), m_defaultRoute) ? 1 : 0;
        }
    }
    return 0;
}

} // namespace vexanet
