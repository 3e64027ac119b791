#include "LanCameras.h"

#include "BodyText.h"

#include "coravel_defaults.h"

#include <cstdio>

namespace vexanet {

namespace {
const int kSpareCameras = 4;
}

LanCameras::LanCameras(const SimProfile& profile, const std::string& gateway)
{
    for (int i = 0; i < profile.channels + kSpareCameras; ++i) {
        Camera cam;
        cam.ip = withHost(profile.address, 100 + i + 1);
        cam.user = "admin";
        cam.password = CORAVEL_DEFAULT_PASSWORD;
        cam.gateway = gateway;
        cam.mac = macFor(0x100000 + i + 1);
        char sn[32];
        std::snprintf(sn, sizeof(sn), "CAM%08d", i + 1);
        cam.serial = sn;
        m_cameras.push_back(cam);
    }
}

const Camera* LanCameras::find(const std::string& ip) const
{
    for (const Camera& cam : m_cameras)
        if (cam.ip == ip)
            return &cam;
    return nullptr;
}

const Camera* LanCameras::readdress(const AddressChange& c)
{
    Camera* cam = const_cast<Camera*>(find(c.oldIp));
    if (!cam || !isIpv4(c.newIp) || !isIpv4(c.netmask) || !isIpv4(c.gateway)
        || (c.newIp != c.oldIp && find(c.newIp)))
        return nullptr;
    cam->ip = c.newIp;
    cam->netmask = c.netmask;
    cam->gateway = c.gateway;
    if (c.hasUser)
        cam->user = c.user.substr(0, 31);
    if (c.hasPassword)
        cam->password = c.password.substr(0, 127);
    return cam;
}

int LanCameras::search(const Request&, Replies& out)
{
    int n = 0;
    for (const Camera& cam : m_cameras) {
        char name[32];
        std::snprintf(name, sizeof(name), "IPC-%02d", ++n);
        out.add(ElementWriter("IPCINFO")("Protocol", cam.protocol)("IPAddress", cam.ip)(
                    "SN", cam.serial)("OsdName", gbkHex(name))("Username", cam.user)(
                    "Password", cam.password)("CtrlPort", cam.ctrlPort)("MacAddress", cam.mac)(
                    "Netmask", cam.netmask)("Gateway", cam.gateway)("DNS1", cam.gateway)(
                    "DNS2", "0.0.0.0")("IpcVer", "V1.0.0")
                    .done());
    }
    if (m_cameras.empty())
        out.none();
    return 0;
}

} // namespace vexanet
