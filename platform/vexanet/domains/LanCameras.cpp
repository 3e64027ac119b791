/*
 * Simulates the cameras on the recorder's LAN. The constructor fills one list, first with a camera
 * per channel, then with the profile's own cameras or a default mix. reach judges a channel's
 * access data against that list, readdress changes an entry in place, and search turns the list
 * into hits spread over time. Subnet checks ask Network at each call, so a changed LAN setting
 * counts from the next call on. A sweep counter ties delayed hits to the search that made them.
 */
#include "LanCameras.h"

#include "BodyText.h"
#include "Network.h"

#include "coravel_defaults.h"

#include <arpa/inet.h>

#include <cstdio>

namespace vexanet {

namespace {

bool ipv4(const std::string& text, uint32_t* out)
{
    in_addr a;
    if (inet_pton(AF_INET, text.c_str(), &a) != 1)
        return false;
    *out = ntohl(a.s_addr);
    return true;
}

// The same host in the subnet after the address's own.
std::string inNextSubnet(const std::string& address, int host)
{
    uint32_t h = 0;
    if (!ipv4(address, &h))
        return "192.168.2." + std::to_string(host);
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%u.%u.%u.%d", h >> 24, (h >> 16) & 0xFF, ((h >> 8) + 1) & 0xFF,
                  host);
    return buf;
}

// A LAN with something of every kind: addresses that sort apart as text and
// as numbers (.9, .10, .100), a Chinese name, a camera that answers both
// protocols, one whose protocol text is "vxp" (which is not the private
// protocol), and two cameras in another subnet.
std::vector<SimLanCamera> defaultLan(const std::string& address)
{
    auto cam = [](std::string ip, const char* protocol, int port, const char* name) {
        SimLanCamera c;
        c.ip = std::move(ip);
        c.protocol = protocol;
        c.port = port;
        c.name = name;
        return c;
    };
    std::vector<SimLanCamera> lan;
    lan.push_back(cam(withHost(address, 9), "VXP", 8091, "\xe5\xa4\xa7\xe9\x97\xa8")); // "main gate"
    lan.back().version = "V2.1.3";
    lan.push_back(cam(withHost(address, 10), "ONVIF", 80, "Lobby"));
    lan.push_back(cam(withHost(address, 100), "VXP", 8091, "Yard"));
    // A port above 0 on a VXP camera is what makes search report it twice.
    lan.back().onvifPort = 80;
    // Protocol comparisons are case-sensitive, so reach treats this one as an ONVIF camera.
    lan.push_back(cam(withHost(address, 20), "vxp", 80, "Stairs"));
    lan.push_back(cam(inNextSubnet(address, 30), "VXP", 8091, "Warehouse"));
    // Set here because cameraOf would otherwise fill in the recorder's gateway, which lies in the
    // other subnet.
    lan.back().gateway = inNextSubnet(address, 1);
    lan.push_back(cam(inNextSubnet(address, 31), "ONVIF", 80, "Dock"));
    lan.back().gateway = inNextSubnet(address, 1);
    return lan;
}

// Turns a profile entry into a full camera, filling in what the entry leaves empty. n must differ
// for each camera, as the default MAC and serial are made from it: n = 3 gives LAN00000003.
Camera cameraOf(const SimLanCamera& c, const std::string& gateway, int n)
{
    Camera cam;
    cam.ip = c.ip;
    cam.protocol = c.protocol;
    cam.ctrlPort = c.port;
    cam.onvifPort = c.onvifPort;
    cam.user = c.user;
    cam.password = c.password.empty() ? CORAVEL_DEFAULT_PASSWORD : c.password;
    cam.name = c.name;
    cam.version = c.version;
    cam.gateway = c.gateway.empty() ? gateway : c.gateway;
    cam.netmask = c.netmask;
    // Counting from 0x200000 keeps these apart from the channel cameras, which count from
    // 0x100000.
    cam.mac = c.mac.empty() ? macFor(0x200000 + n) : c.mac;
    char sn[32];
    std::snprintf(sn, sizeof(sn), "LAN%08d", n);
    cam.serial = c.serial.empty() ? sn : c.serial;
    // Falls back on the gateway settled above, so it has to come after that line.
    cam.dns1 = c.dns1.empty() ? cam.gateway : c.dns1;
    cam.dns2 = c.dns2;
    return cam;
}

// Protocol and port are passed in rather than read from the camera, because a camera that answers
// both protocols is reported once under each with the rest unchanged.
std::string hitOf(const Camera& cam, const std::string& protocol, int port)
{
    return ElementWriter("IPCINFO")("Protocol", protocol)("IPAddress", cam.ip)("SN", cam.serial)(
               "OsdName", gbkHex(cam.name))("Username", cam.user)("Password", cam.password)(
               "CtrlPort", port)("MacAddress", cam.mac)("Netmask", cam.netmask)(
               "Gateway", cam.gateway)("DNS1", cam.dns1)("DNS2", cam.dns2)("IpcVer", cam.version)
        .done();
}

} // namespace

// Both arguments are kept by reference and have to outlive this object.
LanCameras::LanCameras(const SimProfile& profile, const Network& network)
    : m_profile(profile), m_network(network)
{
    const std::string gateway = network.gateway();
    for (int i = 0; i < profile.channels; ++i) {
        Camera cam;
        // Channel 1 gets host 101, channel 2 host 102, which leaves the default mix's hosts up to
        // 100 free.
        cam.ip = withHost(profile.address, 100 + i + 1);
        // Any other protocol keeps the defaults of Camera: ONVIF on port 80.
        if (profile.lan.protocolOf(i) == "VXP") {
            cam.protocol = "VXP";
            cam.ctrlPort = 8091;
        }
        cam.user = "admin";
        cam.password = CORAVEL_DEFAULT_PASSWORD;
        cam.gateway = gateway;
        cam.dns1 = gateway;
        cam.mac = macFor(0x100000 + i + 1);
        char text[32];
        std::snprintf(text, sizeof(text), "CAM%08d", i + 1);
        cam.serial = text;
        std::snprintf(text, sizeof(text), "IPC-%02d", i + 1);
        cam.name = text;
        m_cameras.push_back(cam);
    }
    // The given flag decides, not the size of the list: a profile that gives an empty list adds no
    // cameras.
    const std::vector<SimLanCamera> others =
        profile.lan.given ? profile.lan.cameras : defaultLan(profile.address);
    int n = 0;
    for (const SimLanCamera& c : others) {
        // Addresses stay unique because find returns the first match only. A duplicate is dropped
        // before n is raised, so the numbering has no gaps.
        if (!find(c.ip))
            m_cameras.push_back(cameraOf(c, gateway, ++n));
    }
}

// The address is compared as text. The pointer leads into m_cameras, which does not grow after
// construction, so it stays usable, but readdress may change what it points to.
const Camera* LanCameras::find(const std::string& ip) const
{
    for (const Camera& cam : m_cameras)
        if (cam.ip == ip)
            return &cam;
    return nullptr;
}

// Compares the network parts under the mask of the recorder's first LAN. Text that is no address
// counts as outside.
bool LanCameras::inRecorderSubnet(const std::string& ip) const
{
    uint32_t a = 0, nvr = 0, mask = 0;
    if (!ipv4(ip, &a) || !ipv4(m_network.address(), &nvr) || !ipv4(m_network.netmask(), &mask))
        return false;
    return (a & mask) == (nvr & mask);
}

// The first failing check decides the status: a wrong port together with a wrong login gives 5,
// not 3.
int LanCameras::reach(const Camera& access) const
{
    const Camera* cam = find(access.ip);
    if (!cam)
        return 7;
    if (!inRecorderSubnet(cam->ip))
        return 4;
    // RTSP reaches the camera's stream, not its control protocol.
    const bool vxpCamera = cam->protocol == "VXP";
    // RTSP passes with any port, though the login is still checked below. A protocol other than
    // the three named here stays false and ends as 5.
    bool answers = access.protocol == "RTSP";
    if (access.protocol == "VXP")
        answers = vxpCamera && access.ctrlPort == cam->ctrlPort;
    else if (access.protocol == "ONVIF")
        answers = vxpCamera ? cam->onvifPort > 0 && access.ctrlPort == cam->onvifPort
                            : access.ctrlPort == cam->ctrlPort;
    if (!answers)
        return 5;
    if (access.user != cam->user || access.password != cam->password)
        return 3;
    return 2;
}

// All checks come before the first assignment, so a refused change leaves the camera as it was.
const Camera* LanCameras::readdress(const AddressChange& c)
{
    Camera* cam = const_cast<Camera*>(find(c.oldIp));
    // A new address equal to the old one is allowed, so that the mask or gateway can be changed
    // alone.
    if (!cam || !isIpv4(c.newIp) || !isIpv4(c.netmask) || !isIpv4(c.gateway)
        || m_network.answersAt(c.newIp) || (c.newIp != c.oldIp && find(c.newIp))
        || !inRecorderSubnet(c.newIp))
        return nullptr;
    // Everything but VXP takes the ONVIF path, where the login has to match and is not changed.
    const bool onvif = c.protocol != "VXP";
    if (onvif && (c.user != cam->user || c.password != cam->password))
        return nullptr;
    cam->ip = c.newIp;
    cam->netmask = c.netmask;
    cam->gateway = c.gateway;
    // Over VXP the request also sets the camera's login.
    if (!onvif && c.hasUser)
        cam->user = c.user.substr(0, 31);
    if (!onvif && c.hasPassword)
        cam->password = c.password.substr(0, 127);
    return cam;
}

int LanCameras::search(const Request&, Replies& out)
{
    const SimLan& lan = m_profile.lan;
    // The lambda keeps this sweep's number by value but reads m_sweep when it is called. A later
    // search or endSearch raises m_sweep, and the older hits are then no longer wanted.
    const int sweep = ++m_sweep;
    auto wanted = [this, sweep] { return m_sweep == sweep; };
    std::vector<std::string> hits;
    std::vector<std::string> last; // the second report of a camera answering both protocols
    for (const Camera& cam : m_cameras) {
        if (cam.protocol == "VXP" && cam.onvifPort > 0) {
            hits.push_back(hitOf(cam, "ONVIF", cam.onvifPort));
            last.push_back(hitOf(cam, "VXP", cam.ctrlPort));
        } else {
            hits.push_back(hitOf(cam, cam.protocol, cam.ctrlPort));
        }
        // Each camera adds exactly one entry to hits, so this is true after the first camera only.
        // The junk is one hit without a protocol and one element of another name.
        if (hits.size() == 1 && m_profile.faults.junkHits) {
            hits.push_back(ElementWriter("IPCINFO")("IPAddress", withHost(cam.ip, 250))("SN", "x").done());
            hits.push_back(
                ElementWriter("DEVINFO")("Protocol", "VXP")("IPAddress", withHost(cam.ip, 251)).done());
        }
    }
    // Second reports follow all the first ones, so a client meets the same camera again after
    // others have come in between.
    hits.insert(hits.end(), last.begin(), last.end());
    // With a first delay of 500 ms and an interval of 200 ms, the third hit is due at 900 ms.
    for (size_t i = 0; i < hits.size(); ++i)
        out.addLater(hits[i], lan.firstHitMs + static_cast<int>(i) * lan.hitIntervalMs, wanted);
    if (hits.empty())
        out.none();
    return 0;
}

// With lateHits the counter stays, and hits still pending remain wanted until the next search.
int LanCameras::endSearch(const Request&, Replies&)
{
    if (!m_profile.lan.lateHits)
        ++m_sweep;
    return 0;
}

} // namespace vexanet
