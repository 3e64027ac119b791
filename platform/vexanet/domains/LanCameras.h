// The cameras on the recorder's LAN, whether a channel holds them or not:
// what the LAN search (3801) finds and what address changes re-address.
#ifndef VEXANET_LANCAMERAS_H
#define VEXANET_LANCAMERAS_H

#include "Domain.h"
#include "SimProfile.h"

#include <string>
#include <vector>

namespace vexanet {

struct Camera {
    std::string ip;
    std::string protocol = "ONVIF";
    int ctrlPort = 80;
    std::string user;
    std::string password;
    std::string serial;
    std::string mac;
    std::string netmask = "255.255.255.0";
    std::string gateway;
};

class LanCameras : public Domain {
public:
    // Camera i + 1 of the LAN stands behind channel i + 1 at first; a few
    // more wait to be added.
    LanCameras(const SimProfile& profile, const std::string& gateway);

    int count() const { return static_cast<int>(m_cameras.size()); }
    const Camera& camera(int index) const { return m_cameras[index]; }
    const Camera* find(const std::string& ip) const;

    struct AddressChange {
        std::string oldIp, newIp, netmask, gateway;
        bool hasUser = false, hasPassword = false;
        std::string user, password;
    };
    // Gives the camera at oldIp its new address (and login); null when
    // there is no such camera, a value is no address or the new address is
    // another camera's.
    const Camera* readdress(const AddressChange& change);

    // One reply per camera found.
    int search(const Request& r, Replies& out);

    // Cameras are devices of their own: no recovery of the recorder
    // changes them.

private:
    std::vector<Camera> m_cameras;
};

} // namespace vexanet

#endif
