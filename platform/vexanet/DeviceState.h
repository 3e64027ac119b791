// What the simulated recorder knows: accounts, channels and their cameras,
// network settings and presets, with the reply bodies that show them and
// the writes that change them. No threads and no lock of its own: the
// recorder calls it under its own lock.
#ifndef VEXANET_DEVICESTATE_H
#define VEXANET_DEVICESTATE_H

#include "CameraPtz.h"
#include "SimProfile.h"

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vexanet {

struct LanInterface {
    int dhcp = 0;
    std::string ip;
    std::string netmask = "255.255.255.0";
    std::string gateway;
    std::string mac;
    int conflictSelfAda = 0;
};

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

struct ChannelState {
    bool hasCamera = true;
    Camera camera;
    std::string name; // UTF-8
    bool audio = false;
    bool cameraUp = true; // the camera answers (profile, schedule)
    // Read by the channel's live streams on their own threads.
    std::shared_ptr<std::atomic<bool>> online = std::make_shared<std::atomic<bool>>(true);
    CameraPtz ptz;
    int refusedStarts = 0; // live starts refused so far (profile fault)
};

class DeviceState {
public:
    explicit DeviceState(const SimProfile& profile);

    // The address the recorder answers at: its first LAN's address.
    const std::string& address() const { return m_lan[0].ip; }
    int channelCount() const { return static_cast<int>(m_channels.size()); }
    ChannelState& channel(int index) { return m_channels[index]; }
    const ChannelState& channel(int index) const { return m_channels[index]; }
    std::string channelStates() const;
    void setCameraUp(int index, bool up);

    // The account of user and password when it may log in.
    const SimAccount* checkLogin(const std::string& user, const std::string& password) const;
    // Remote right 1..10 of a user; the first account (the recorder's
    // administrator) holds all of them whatever its rights text says.
    bool hasRemoteRight(const std::string& user, int right) const;

    // Reply bodies.
    std::string capabilities() const;
    std::string lanConfig() const;
    std::string accountList(const std::set<std::string>& loggedIn) const;
    std::string channelList() const;
    std::vector<std::string> searchHits() const;

    // Writes: the reply's result (0 applied, -1 refused).
    int writeLanConfig(const std::string& body);
    int writeAccount(const std::string& body);
    int addChannels(const std::string& body);
    int deleteChannels(const std::string& body);
    // Camera address changes; the reply body lists each change.
    int changeCameraAddresses(const std::string& body, std::string* replyBody);

    // A PTZ text for channel index; answer receives the text of status 21
    // when the command asks for one. 0 accepted, -1 not understood.
    int ptzCommand(int channelIndex, const std::string& command, std::string* answer);

    // Fault forms of a reply body.
    static std::string malformed(const std::string& body);
    static std::string oversized(const std::string& body);

private:
    void refreshOnline(int index);
    Camera* findLanCamera(const std::string& ip);

    std::vector<ChannelState> m_channels;
    std::vector<Camera> m_lanCameras; // every camera on the recorder's LAN
    std::vector<SimAccount> m_accounts;
    int m_maxUsers;
    std::string m_capabilities;
    LanInterface m_lan[2];
    std::string m_dns1;
    std::string m_dns2 = "0.0.0.0";
    int m_mtu = 1500;
    int m_lanMode = 0;
    int m_defaultRoute = 0;
    std::string m_cloudId;
};

} // namespace vexanet

#endif
