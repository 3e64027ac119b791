// The cameras on the recorder's LAN, whether a channel holds them or not:
// what the LAN search (3801, ended by 3802) finds over several seconds, how
// a channel reaches a camera, and the address changes (3809, 3810).
#ifndef VEXANET_LANCAMERAS_H
#define VEXANET_LANCAMERAS_H

#include "Domain.h"
#include "SimProfile.h"

#include <string>
#include <vector>

namespace vexanet {

class Network;

struct Camera {
    std::string ip;
    std::string protocol = "ONVIF"; // on a channel: how the channel reaches it
    int ctrlPort = 80;
    int onvifPort = 0; // a VXP camera that also answers ONVIF on this port
    std::string user;
    std::string password;
    std::string name; // UTF-8
    std::string version = "V1.0.0";
    std::string serial;
    std::string mac;
    std::string netmask = "255.255.255.0";
    std::string gateway;
    std::string dns1;
    std::string dns2 = "0.0.0.0";
};

class LanCameras : public Domain {
public:
    // Camera i + 1 of the LAN is the one channel i + 1 holds at first; the
    // profile's cameras (or a default mix) stand on no channel.
    LanCameras(const SimProfile& profile, const Network& network);

    int count() const { return static_cast<int>(m_cameras.size()); }
    const Camera& camera(int index) const { return m_cameras[index]; }
    const Camera* find(const std::string& ip) const;

    // How a channel that reaches a camera with this address, protocol, port
    // and login fares, as a channel list status: 2 connected, 3 wrong login,
    // 4 outside the recorder's subnet, 5 a protocol or port the camera does
    // not answer, 7 no such camera.
    int reach(const Camera& access) const;

    struct AddressChange {
        std::string protocol;
        std::string oldIp, newIp, netmask, gateway;
        bool hasUser = false, hasPassword = false;
        std::string user, password;
    };
    // Gives the camera at oldIp its new address (and, over VXP, its login);
    // null when refused: no such camera, a value that is no address, the
    // recorder's own address or another camera's, an address outside the
    // recorder's subnet, or an ONVIF login that is not the camera's.
    const Camera* readdress(const AddressChange& change);

    // A new sweep: one hit per camera (two for a camera that answers both
    // protocols), spread out in time; the previous sweep ends.
    int search(const Request& r, Replies& out);
    // 3802: the sweep ends, unless the profile lets its hits come late.
    int endSearch(const Request& r, Replies& out);

    // Cameras are devices of their own: no recovery of the recorder
    // changes them.

private:
    bool inRecorderSubnet(const std::string& ip) const;

    const SimProfile& m_profile;
    const Network& m_network;
    std::vector<Camera> m_cameras;
    int m_sweep = 0; // the sweep whose hits are still wanted
};

} // namespace vexanet

#endif
