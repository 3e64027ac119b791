/*
 * Holds what the recorder knows of its channels and serves the requests that list, add, remove and
 * readdress their cameras. A channel keeps its own copy of the camera's settings, and status()
 * asks LanCameras whether a camera can be reached with them. The online flags are a stored result
 * of status(), so a change to a camera must be followed by a refresh. The request handlers skip
 * entries they cannot use and fail when none remains.
 */
#include "Channels.h"

#include "BodyText.h"

namespace vexanet {

Channels::Channels(const SimProfile& profile, LanCameras& lan)
    : m_profile(profile), m_lan(lan), m_channels(profile.channels)
{
    // The constructor has already sized m_channels from the profile; restore() refills the entries
    // and does not resize.
    restore(Recovery::Full);
}

void Channels::restore(Recovery)
{
    for (int i = 0; i < count(); ++i) {
        ChannelState& ch = m_channels[i];
        // An empty protocol marks a channel without a camera.
        const std::string protocol = m_profile.lan.protocolOf(i);
        ch.hasCamera = !protocol.empty();
        ch.camera = ch.hasCamera ? m_lan.camera(i) : Camera();
        // Overrides what the LAN camera reports; 554 is the standard RTSP port.
        if (protocol == "RTSP") {
            ch.camera.protocol = "RTSP";
            ch.camera.ctrlPort = 554;
        }
        // The profile's lists may be shorter than the channel count. Past their ends a name is
        // empty and audio is off, but the camera counts as up: with two online entries, the
        // channels at index 2 and 3 are up.
        ch.name = i < static_cast<int>(m_profile.channelNames.size()) ? m_profile.channelNames[i] : "";
        ch.audio = i < static_cast<int>(m_profile.audio.size()) && m_profile.audio[i];
        ch.cameraUp = i >= static_cast<int>(m_profile.online.size()) || m_profile.online[i];
        // Comes last, as status() reads the camera and cameraUp set above.
        refreshOnline(i);
    }
    ++m_revision;
}

// The order matters: a channel without a camera gives 0 even when cameraUp is false, and a camera
// that is down gives 7 without asking the LAN.
int Channels::status(const ChannelState& ch) const
{
    if (!ch.hasCamera)
        return 0;
    if (!ch.cameraUp)
        return 7;
    return m_lan.reach(ch.camera);
}

void Channels::refreshOnline(int index)
{
    ChannelState& ch = m_channels[index];
    // Status 2 alone counts as online.
    ch.online->store(status(ch) == 2);
}

void Channels::refreshAll()
{
    for (int i = 0; i < count(); ++i)
        refreshOnline(i);
    // Raised once per call, whether or not a flag changed.
    ++m_revision;
}

// Refreshes this one channel and leaves m_revision as it is.
void Channels::setCameraUp(int index, bool up)
{
    m_channels[index].cameraUp = up;
    refreshOnline(index);
}

// One digit per channel in index order, from the stored flags: "101" means that the channels at
// index 0 and 2 are online.
std::string Channels::states() const
{
    std::string s;
    for (const ChannelState& ch : m_channels)
        s += ch.online->load() ? '1' : '0';
    return s;
}

int Channels::list(const Request&, Replies& out)
{
    std::vector<std::string> parts;
    for (size_t i = 0; i < m_channels.size(); ++i) {
        const ChannelState& ch = m_channels[i];
        ElementWriter w("ChannelInfo");
        // The list counts channels from 1 while requests count from 0, so the channel listed as 1
        // is changed as 0.
        w("ChannelId", static_cast<int>(i + 1))("IpAddr", ch.hasCamera ? ch.camera.ip : "")(
            "Protocol", ch.hasCamera ? ch.camera.protocol : "")(
            "ChannnelName", ch.name.empty() ? std::string() : gbkHex(ch.name))("Status", status(ch))(
            "Username", ch.hasCamera ? ch.camera.user : "")(
            "Password", ch.hasCamera ? ch.camera.password : "")(
            "CtrlPort", ch.hasCamera ? ch.camera.ctrlPort : 0);
        parts.push_back(w.done());
    }
    out.add(join(parts));
    return 0;
}

int Channels::add(const Request& r, Replies&)
{
    std::vector<Element> els;
    if (!parseElements(r.body, &els))
        return -1;
    int added = 0;
    for (const Element& e : els) {
        if (e.name != "ChannelInfo")
            continue;
        // Write requests number channels from 0.
        int index = number(attr(e.attrs, "ChannelId"), -1);
        std::string ip = attr(e.attrs, "IPAddress");
        // A bad entry does not spoil the others: one good and one bad still return 0.
        if (index < 0 || index >= count() || !isIpv4(ip))
            continue;
        ChannelState& ch = m_channels[index];
        // The channel keeps what it was told; whether the camera answers
        // so shows in its status.
        const Camera* known = m_lan.find(ip);
        // Copying the known camera fills in what the request does not carry, such as the netmask;
        // the request's own values then replace the rest.
        ch.camera = known ? *known : Camera();
        ch.camera.ip = ip;
        // Any protocol other than "VXP" is stored as "ONVIF".
        ch.camera.protocol = attr(e.attrs, "Protocol") == "VXP" ? "VXP" : "ONVIF";
        ch.camera.ctrlPort = number(attr(e.attrs, "CtrlPort"), 0);
        ch.camera.user = attr(e.attrs, "Username").substr(0, 31);
        ch.camera.password = attr(e.attrs, "Password").substr(0, 127);
        ch.hasCamera = true;
        ch.cameraUp = true;
        ++added;
    }
    if (!added)
        return -1;
    refreshAll();
    return 0;
}

int Channels::remove(const Request& r, Replies&)
{
    std::vector<Element> els;
    if (!parseElements(r.body, &els))
        return -1;
    int deleted = 0;
    for (const Element& e : els) {
        if (e.name != "ChannelInfo" && e.name != "REQUEST_PARAM")
            continue;
        int index = number(attr(e.attrs, "ChannelId"), -1);
        if (index < 0 || index >= count())
            continue;
        ChannelState& ch = m_channels[index];
        // The name and audio setting stay with the channel. One that was already empty counts as
        // deleted too.
        ch.hasCamera = false;
        ch.camera = Camera();
        ++deleted;
    }
    if (!deleted)
        return -1;
    refreshAll();
    return 0;
}

int Channels::changeCameraAddresses(const Request& r, Replies& out)
{
    std::vector<Element> els;
    if (!parseElements(r.body, &els))
        return -1;
    std::vector<std::string> parts;
    bool changed = false;
    for (const Element& e : els) {
        if (e.name != "ChannelInfo" && e.name != "REQUEST_PARAM")
            continue;
        LanCameras::AddressChange c;
        c.protocol = attr(e.attrs, "Protocol");
        c.oldIp = attr(e.attrs, "IPAddressOld");
        c.newIp = attr(e.attrs, "IPAddressNew");
        c.netmask = attr(e.attrs, "Netmask");
        c.gateway = attr(e.attrs, "Gateway");
        // Kept apart from the value, so that a missing user name differs from an empty one.
        c.hasUser = hasAttr(e.attrs, "Username");
        c.user = attr(e.attrs, "Username");
        c.hasPassword = hasAttr(e.attrs, "Password");
        c.password = attr(e.attrs, "Password");
        const Camera* cam = m_lan.readdress(c);
        if (cam) {
            changed = true;
            // A channel that held the camera follows it to its new address.
            for (ChannelState& ch : m_channels) {
                // Found by the old address; the channel's user and password stay as they were.
                if (ch.hasCamera && ch.camera.ip == c.oldIp) {
                    ch.camera.ip = cam->ip;
                    ch.camera.netmask = cam->netmask;
                    ch.camera.gateway = cam->gateway;
                }
            }
        }
        // A refused change is answered too, with "0", so the request succeeds even when no camera
        // moved; it fails when it holds no entry at all.
        parts.push_back(ElementWriter("REQUEST_PARAM")("IsChangIP", cam ? "1" : "0")(
                            "IPAddressOld", c.oldIp)("IPAddressNew", c.newIp)("Netmask", c.netmask)(
                            "Gateway", c.gateway)
                            .done());
    }
    if (parts.empty())
        return -1;
    if (changed)
        refreshAll();
    out.add(join(parts));
    return 0;
}

int Channels::ptzCommand(int channelIndex, const std::string& command, std::string* answer)
{
    if (channelIndex < 0 || channelIndex >= count())
        return -1;
    return m_channels[channelIndex].ptz.command(command, answer);
}

} // namespace vexanet
