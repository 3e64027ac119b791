// The on-screen display each channel burns into its video: the time overlay
// and the title overlay, the title being the channel's name. The OSD reply
// (2550) for one channel or all ("0xff"), and the OSD write (2555) of one or
// more channels, which renames the channels it titles.
#ifndef VEXANET_CHANNELOSD_H
#define VEXANET_CHANNELOSD_H

#include "Channels.h"
#include "Domain.h"

#include <string>
#include <vector>

namespace vexanet {

struct OsdState {
    int enable = 1;
    int transparency = 0;
    int timePosX = 0;
    int timePosY = 0;
    std::string timeFormat = "yyyy-mm-dd hh:mm:ss";
    int weekDisplayEn = 0;
    int titlePosX = 1;
    int titlePosY = 1;
};

class ChannelOsd : public Domain {
public:
    explicit ChannelOsd(Channels& channels);

    const OsdState& state(int index) const { return m_osd[index]; }
    // The title the recorder offers when the user asks for the default.
    static std::string defaultTitle(int index);

    int read(const Request& r, Replies& out);
    int write(const Request& r, Replies& out);

    void restore(Recovery kind) override;

private:
    std::string overlay(int index) const;

    Channels& m_channels;
    std::vector<OsdState> m_osd;
};

} // namespace vexanet

#endif
