// The part of the profile that describes the recorder's LAN: the cameras
// that stand on no channel, how the LAN search reports them, and which
// protocol each channel reaches its camera with.
#ifndef VEXANET_SIMLAN_H
#define VEXANET_SIMLAN_H

#include <string>
#include <vector>

class QJsonObject;

namespace vexanet {

struct SimLanCamera {
    std::string ip;
    std::string protocol = "ONVIF"; // as the search reports it; only "VXP" is the private one
    int port = 80;                  // control port of that protocol
    int onvifPort = 0;              // a VXP camera that also answers ONVIF there (reported twice)
    std::string user = "admin";
    std::string password;           // default: the default device password
    std::string name;               // UTF-8
    std::string version = "V1.0.0";
    std::string serial;
    std::string mac;
    std::string netmask = "255.255.255.0";
    std::string gateway;            // default: the recorder's gateway
    std::string dns1;
    std::string dns2 = "0.0.0.0";
};

struct SimLan {
    // Cameras on no channel; given is false when the profile has none, and
    // the recorder then makes its default LAN.
    std::vector<SimLanCamera> cameras;
    bool given = false;
    // By channel: "VXP", "ONVIF", "RTSP", or "" for a channel without a
    // camera. Channels past the list hold an ONVIF camera.
    std::vector<std::string> channelProtocols;
    bool protocolsGiven = false;
    // Without a list, channels from this index on hold no camera, so that the
    // built-in recorder has free channels to add cameras to.
    int freeFrom = 1 << 30;
    // The protocol channel index reaches its camera with. Without a list in
    // the profile the odd channels hold VXP cameras and the even ones ONVIF
    // cameras, so that both kinds are there to set up and to refuse.
    std::string protocolOf(int index) const;
    int firstHitMs = 300;   // the first search hit after 3801
    int hitIntervalMs = 400; // between hits
    bool lateHits = false;  // hits still come after 3802

    // Reads "lanCameras", "channelProtocols" and "lanSearch" of the profile.
    void read(const QJsonObject& profile, std::vector<std::string>* warnings);
};

} // namespace vexanet

#endif
