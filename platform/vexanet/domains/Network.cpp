/*
 * Keeps the recorder's LAN settings in one State that is replaced as a whole. reset builds it from
 * the profile's address, and writeLanConfig changes a copy that becomes the state only once holds
 * accepts it. lanConfig writes the state out under the same element names that writeLanConfig
 * reads. The cloud identifier stands outside the State, so a LAN write cannot change it.
 */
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

// The text must have passed isIpv4 first, since the result of the conversion is not looked at
// here.
uint32_t hostOrder(const std::string& address)
{
    in_addr a;
    inet_pton(AF_INET, address.c_str(), &a);
    return ntohl(a.s_addr);
}

// An address, its mask and its gateway that a LAN can work with.
bool lanHolds(const LanInterface& lan)
{
    if (!isIpv4(lan.ip) || !isIpv4(lan.netmask) || !isIpv4(lan.gateway) || lan.ip == lan.gateway)
        return false;
    const uint32_t ip = hostOrder(lan.ip);
    const uint32_t mask = hostOrder(lan.netmask);
    const uint32_t gw = hostOrder(lan.gateway);
    const uint32_t host = ip & ~mask;
    return (ip & mask) == (gw & mask) && host != 0 && host != ~mask;
}

// An attribute that is absent keeps the present value, so a body may carry only what changes.
// Nothing is validated here; that is left to holds. The MAC address is not read, so a write cannot
// alter it.
void applyLan(const Attributes& a, LanInterface* lan)
{
    lan->dhcp = number(attr(a, "DHCP"), lan->dhcp) ? 1 : 0;
    if (hasAttr(a, "IPAddress"))
        lan->ip = attr(a, "IPAddress");
    if (hasAttr(a, "Netmask"))
        lan->netmask = attr(a, "Netmask");
    if (hasAttr(a, "Gateway"))
        lan->gateway = attr(a, "Gateway");
    lan->conflictSelfAda = number(attr(a, "ConflictSelfAda"), lan->conflictSelfAda) ? 1 : 0;
}

} // namespace

// The address is copied because reset needs it again at every full recovery.
Network::Network(const SimProfile& profile) : m_profileAddress(profile.address)
{
    reset();
}

void Network::reset()
{
    // A fresh State brings back the defaults of the fields not set below, such as MTU 1500 and
    // DHCP off.
    State s;
    s.lan[0].ip = m_profileAddress;
    s.lan[0].gateway = withHost(m_profileAddress, 1);
    s.lan[0].mac = macFor(0x000001);
    s.lan[1].ip = nextSubnet(m_profileAddress);
    // Derived from the second LAN's own address, which has to be set first.
    s.lan[1].gateway = withHost(s.lan[1].ip, 1);
    s.lan[1].mac = macFor(0x000002);
    s.dns1 = s.lan[0].gateway;
    s.dns2 = "0.0.0.0";
    m_state = s;
    m_cloudId = CORAVEL_DEVICE_ID;
}

void Network::restore(Recovery kind)
{
    if (kind == Recovery::Full)
        reset();
}

// The second address counts in the multi-IP mode only. LanCameras relies on this to keep a camera
// off the recorder's own addresses.
bool Network::answersAt(const std::string& address) const
{
    return address == m_state.lan[0].ip || (m_state.lanMode == 1 && address == m_state.lan[1].ip);
}

int Network::lanConfig(const Request&, Replies& out)
{
    const State& s = m_state;
    const LanInterface& a = s.lan[0];
    const LanInterface& b = s.lan[1];
    // DNS, MTU and the cloud identifier travel with the first LAN's element. The second LAN is
    // sent in either mode.
    out.add(join({ElementWriter("LANConfig")("DHCP", a.dhcp)("IPAddress", a.ip)("Netmask", a.netmask)(
                      "Gateway", a.gateway)("MacAddress", a.mac)("DNS1", s.dns1)("DNS2", s.dns2)(
                      "Login", 0)("CloundID", m_cloudId)("MTU", s.mtu)("ConflictSelfAda",
                                                                       a.conflictSelfAda)
                      .done(),
                  ElementWriter("NetworkLanMode")("Mode", s.lanMode)("DefaultGateWayIndex",
                                                                      s.defaultRoute)
                      .done(),
                  ElementWriter("LAN1Config")("DHCP", b.dhcp)("IPAddress", b.ip)("Netmask", b.netmask)(
                      "Gateway", b.gateway)("MacAddress", b.mac)("ConflictSelfAda", b.conflictSelfAda)
                      .done()}));
    return 0;
}

bool Network::holds(const State& s)
{
    if (s.mtu < 500 || s.mtu > 1500 || !lanHolds(s.lan[0]))
        return false;
    // With DHCP on, the DNS texts are not checked.
    if (s.lan[0].dhcp == 0 && (!isIpv4(s.dns1) || !isIpv4(s.dns2)))
        return false;
    if (s.lanMode == 1 && !lanHolds(s.lan[1]))
        return false;
    // This comparison runs in either mode, and it compares the addresses as text.
    return s.lan[0].ip != s.lan[1].ip;
}

int Network::writeLanConfig(const Request& r, Replies&)
{
    std::vector<Element> els;
    if (!parseElements(r.body, &els))
        return -1;
    // The body is applied to a copy and kept only when the whole holds: a
    // recorder keeps its old settings when one value is wrong.
    State next = m_state;
    // Elements are applied in body order, so a later one wins over an earlier one of the same
    // name. Other names are passed over.
    for (const Element& e : els) {
        const Attributes& a = e.attrs;
        if (e.name == "LANConfig") {
            applyLan(a, &next.lan[0]);
            if (hasAttr(a, "DNS1"))
                next.dns1 = attr(a, "DNS1").substr(0, 63);
            if (hasAttr(a, "DNS2"))
                next.dns2 = attr(a, "DNS2").substr(0, 63);
            // An MTU that is no number becomes -1, which holds refuses, instead of quietly keeping
            // the old value.
            if (hasAttr(a, "MTU"))
                next.mtu = number(attr(a, "MTU"), -1);
        } else if (e.name == "LAN1Config") {
            applyLan(a, &next.lan[1]);
        } else if (e.name == "NetworkLanMode") {
            next.lanMode = number(attr(a, "Mode"), next.lanMode) ? 1 : 0;
            next.defaultRoute = number(attr(a, "DefaultGateWayIndex"), next.defaultRoute) ? 1 : 0;
        }
    }
    if (!holds(next))
        return -1;
    m_state = next;
    return 0;
}

} // namespace vexanet
