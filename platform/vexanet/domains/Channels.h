// The recorder's channels: the camera each holds, its name, sound and
// state, and the PTZ side of its camera; the channel list (3803), adding
// (3804), deleting (3805, 3811) and re-addressing cameras (3809, 3810).
#ifndef VEXANET_CHANNELS_H
#define VEXANET_CHANNELS_H

#include "CameraPtz.h"
#include "Domain.h"
#include "LanCameras.h"
#include "SimProfile.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace vexanet {

struct ChannelState {
    bool hasCamera = true;
    Camera camera; // the address, protocol, port and login the channel reaches it with
    std::string name; // UTF-8
    bool audio = false;
    bool cameraUp = true; // the camera answers (profile, schedule)
    // Read by the channel's live streams on their own threads.
    std::shared_ptr<std::atomic<bool>> online = std::make_shared<std::atomic<bool>>(true);
    CameraPtz ptz;
    int refusedStarts = 0; // live starts refused so far (profile fault)
};

class Channels : public Domain {
public:
    Channels(const SimProfile& profile, LanCameras& lan);

    int count() const { return static_cast<int>(m_channels.size()); }
    ChannelState& channel(int index) { return m_channels[index]; }
    const ChannelState& channel(int index) const { return m_channels[index]; }
    // One '0' or '1' per channel (status 51).
    std::string states() const;
    void setCameraUp(int index, bool up);
    // Grows with every change of a channel's camera.
    int revision() const { return m_revision; }

    int list(const Request& r, Replies& out);
    int add(const Request& r, Replies& out);
    int remove(const Request& r, Replies& out);
    // Camera address changes; the reply lists each change.
    int changeCameraAddresses(const Request& r, Replies& out);

    // A PTZ text for channel index; answer receives the text of status 21
    // when the command asks for one. 0 accepted, -1 not understood.
    int ptzCommand(int channelIndex, const std::string& command, std::string* answer);

    // Each channel holds its camera of the LAN again, with the profile's
    // name and state; positions and presets of the cameras stay.
    void restore(Recovery kind) override;

private:
    void refreshOnline(int index);
    void refreshAll();
    // The channel list's Status of a channel.
    int status(const ChannelState& ch) const;

    const SimProfile& m_profile;
    LanCameras& m_lan;
    std::vector<ChannelState> m_channels;
    int m_revision = 0;
};

} // namespace vexanet

#endif
