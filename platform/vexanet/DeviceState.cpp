/*
 * Holds the state of a simulated recorder, namely its accounts, LAN settings, channels and the
 * cameras on its network, and translates it to and from message bodies. The constructor fills it
 * from a profile. Requests are flattened by parseElements into names with attributes, which the
 * write methods check and apply; answers are put together with ElementWriter and join. A channel
 * owns a copy of its camera, separate from the list of cameras on the network, so a change to one
 * has to be carried over to the other. Nothing here takes a lock.
 */
#include "DeviceState.h"

#include "coravel_defaults.h"

#include <tinyxml.h>

#include <arpa/inet.h>
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace vexanet {

namespace {

using Attributes = std::map<std::string, std::string>;
// One element with its nesting and text dropped; the request handlers need only the name and the
// attributes.
struct Element {
    std::string name;
    Attributes attrs;
};

// Every element of a body in document order, the body's blocks having no
// root of their own; false when it is not XML.
bool parseElements(const std::string& body, std::vector<Element>* out)
{
    TiXmlDocument doc;
    // The added root lets several blocks side by side parse as one document. It is not reported
    // itself, and a body without elements gives an empty list and true.
    std::string wrapped = "<MESSAGE_BODY>" + body + "</MESSAGE_BODY>";
    doc.Parse(wrapped.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (doc.Error() || !doc.RootElement())
        return false;
    // A stack in place of recursion, so deeply nested input does not deepen the call stack in this
    // walk.
    std::vector<const TiXmlElement*> stack;
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(); e;
         e = e->NextSiblingElement()) {
        stack.push_back(e);
        while (!stack.empty()) {
            const TiXmlElement* cur = stack.back();
            stack.pop_back();
            Element el;
            el.name = cur->Value();
            for (const TiXmlAttribute* a = cur->FirstAttribute(); a; a = a->Next())
                el.attrs[a->Name()] = a->Value();
            out->push_back(el);
            std::vector<const TiXmlElement*> children;
            for (const TiXmlElement* c = cur->FirstChildElement(); c; c = c->NextSiblingElement())
                children.push_back(c);
            // Pushed in reverse so that the first child is popped first: a holding b and c comes
            // out as a, b, c.
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
    }
    return true;
}

// A missing attribute and an empty one look the same here; callers that must tell them apart ask
// hasAttr.
std::string attr(const Attributes& a, const char* name)
{
    auto it = a.find(name);
    return it == a.end() ? std::string() : it->second;
}

bool hasAttr(const Attributes& a, const char* name)
{
    return a.count(name) != 0;
}

// The text must be a decimal number to its last character: 80 is taken, while 80x, an empty text
// or anything beyond a thousand million either way gives the fallback. The bounds also catch the
// values strtol returns on overflow and keep the cast within int.
int number(const std::string& text, int fallback)
{
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || v < -1000000000L || v > 1000000000L)
        return fallback;
    return static_cast<int>(v);
}

// Takes the four-number dotted form alone, so an empty text or a host name is refused.
bool isIpv4(const std::string& text)
{
    in_addr a;
    return inet_pton(AF_INET, text.c_str(), &a) == 1;
}

// Goes character by character, so the ampersands it adds are not escaped again. Text that already
// holds entities has their ampersands escaped once more and so reads back unchanged.
std::string escape(const std::string& v)
{
    std::string out;
    out.reserve(v.size());
    for (char c : v) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// An attribute-style element: one attribute per line, lines ended by CR LF.
class ElementWriter {
public:
    explicit ElementWriter(const char* name) { m_text = std::string("<") + name + "\r\n"; }
    // The name goes out as given and only the value is escaped. Returning the writer lets calls be
    // chained, and the attributes keep the order of the calls.
    ElementWriter& operator()(const char* name, const std::string& value)
    {
        m_text += std::string(name) + "=\"" + escape(value) + "\"\r\n";
        return *this;
    }
    ElementWriter& operator()(const char* name, int value)
    {
        return (*this)(name, std::to_string(value));
    }
    // Adds the end to a copy, so the writer itself stays open.
    std::string done() const { return m_text + "/>"; }

private:
    std::string m_text;
};

// The separator stands between parts only; an empty list gives an empty text.
std::string join(const std::vector<std::string>& parts)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += "\r\n";
        out += parts[i];
    }
    return out;
}

// Channel names travel as hexadecimal text of their GBK bytes.
std::string gbkHex(const std::string& utf8)
{
    std::string bytes;
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd != reinterpret_cast<iconv_t>(-1)) {
        std::string in = utf8;
        // GBK takes at most two bytes for a character, so twice the input plus a little room
        // cannot run out.
        std::vector<char> out(in.size() * 2 + 8);
        char* ip = in.data();
        char* op = out.data();
        size_t il = in.size(), ol = out.size();
        // Fails as a whole when a character has no place in GBK, and bytes then stays empty.
        if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1))
            bytes.assign(out.data(), op);
        iconv_close(cd);
    }
    // Without a conversion the UTF-8 bytes are sent as they are, so the name is not lost.
    if (bytes.empty())
        bytes = utf8;
    static const char digits[] = "0123456789abcdef";
    // Two lower-case digits for each byte: IPC-01 becomes 4950432d3031.
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// "a.b.c.d" with its last number replaced.
std::string withHost(const std::string& address, int host)
{
    size_t dot = address.rfind('.');
    std::string prefix = isIpv4(address) && dot != std::string::npos ? address.substr(0, dot + 1)
                                                                     : std::string("192.168.1.");
    return prefix + std::to_string(host);
}

// The low 24 bits of n fill the last three bytes: 0x100001 gives 00:1A:2B:10:00:01. The
// constructor uses 1 and 2 for the LAN ports and starts the cameras at 0x100001, which keeps them
// apart.
std::string macFor(int n)
{
    char buf[32];
    std::snprintf(buf, sizeof(buf), "00:1A:2B:%02X:%02X:%02X", (n >> 16) & 0xFF, (n >> 8) & 0xFF,
                  n & 0xFF);
    return buf;
}

// Cameras on the network that no channel holds at the start, so a search also finds some that can
// still be added. Eight channels make twelve cameras.
const int kSpareCameras = 4;

} // namespace

DeviceState::DeviceState(const SimProfile& profile)
    : m_accounts(profile.accounts),
      m_maxUsers(profile.maxUsers),
      m_capabilities(profile.capabilities),
      m_cloudId(CORAVEL_DEVICE_ID)
{
    m_lan[0].ip = profile.address;
    m_lan[0].gateway = withHost(profile.address, 1);
    m_lan[0].mac = macFor(0x000001);
    m_dns1 = m_lan[0].gateway;
    // The second LAN sits in the next subnet, so the two never share an address.
    in_addr a;
    if (inet_pton(AF_INET, profile.address.c_str(), &a) == 1) {
        uint32_t h = ntohl(a.s_addr);
        h = (h & 0xFFFF00FFu) | (((((h >> 8) & 0xFF) + 1) & 0xFF) << 8);
        in_addr b;
        b.s_addr = htonl(h);
        char buf[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &b, buf, sizeof(buf));
        m_lan[1].ip = buf;
    } else {
        m_lan[1].ip = "192.168.2.88";
    }
    m_lan[1].gateway = withHost(m_lan[1].ip, 1);
    m_lan[1].mac = macFor(0x000002);

    int n = profile.channels;
    m_channels.resize(n);
    for (int i = 0; i < n + kSpareCameras; ++i) {
        Camera cam;
        // Cameras take the host numbers from 101 up in the recorder's own subnet.
        cam.ip = withHost(profile.address, 100 + i + 1);
        cam.user = "admin";
        cam.password = CORAVEL_DEFAULT_PASSWORD;
        cam.gateway = m_lan[0].gateway;
        cam.mac = macFor(0x100000 + i + 1);
        char sn[32];
        std::snprintf(sn, sizeof(sn), "CAM%08d", i + 1);
        cam.serial = sn;
        m_lanCameras.push_back(cam);
    }
    for (int i = 0; i < n; ++i) {
        ChannelState& ch = m_channels[i];
        // A copy, so later changes to the network list do not reach the channel by themselves.
        ch.camera = m_lanCameras[i];
        // The profile's lists may be shorter than the channel count: a channel past their end has
        // no name and no sound, but its camera is up.
        ch.name = i < static_cast<int>(profile.channelNames.size()) ? profile.channelNames[i] : "";
        ch.audio = i < static_cast<int>(profile.audio.size()) && profile.audio[i];
        ch.cameraUp = i >= static_cast<int>(profile.online.size()) || profile.online[i];
        refreshOnline(i);
    }
}

// A channel is online only when it has a camera and that camera answers, so an empty channel stays
// offline even after setCameraUp. The index counts from 0 and is not checked.
void DeviceState::refreshOnline(int index)
{
    ChannelState& ch = m_channels[index];
    ch.online->store(ch.hasCamera && ch.cameraUp);
}

void DeviceState::setCameraUp(int index, bool up)
{
    m_channels[index].cameraUp = up;
    refreshOnline(index);
}

// One character for each channel in order: 101 means that the second of three is offline.
std::string DeviceState::channelStates() const
{
    std::string s;
    for (const ChannelState& ch : m_channels)
        s += ch.online->load() ? '1' : '0';
    return s;
}

// The first account of that name decides. An unknown name, a wrong password and a disabled account
// all give null, so the caller cannot tell them apart. The pointer leads into m_accounts and does
// not outlast adding or deleting an account.
const SimAccount* DeviceState::checkLogin(const std::string& user,
                                          const std::string& password) const
{
    for (const SimAccount& a : m_accounts)
        if (a.user == user)
            return a.password == password && a.enabled ? &a : nullptr;
    return nullptr;
}

bool DeviceState::hasRemoteRight(const std::string& user, int right) const
{
    for (size_t i = 0; i < m_accounts.size(); ++i) {
        if (m_accounts[i].user != user)
            continue;
        // The first account is the administrator and holds every right, whatever its text of
        // rights says.
        if (i == 0)
            return true;
        const std::string& r = m_accounts[i].remoteRights;
        // Rights count from 1, one character each: with 0110, rights 2 and 3 are granted, while 1
        // and anything past 4 are refused.
        return right >= 1 && right <= static_cast<int>(r.size()) && r[right - 1] == '1';
    }
    return false;
}

std::string DeviceState::capabilities() const
{
    return ElementWriter("RESPONSE_PARAM")("SystemConfigString", m_capabilities).done();
}

std::string DeviceState::lanConfig() const
{
    // The first block also carries what belongs to the recorder as a whole, such as DNS and MTU;
    // writeLanConfig reads those two from the same block.
    const LanInterface& a = m_lan[0];
    const LanInterface& b = m_lan[1];
    return join({ElementWriter("LANConfig")("DHCP", a.dhcp)("IPAddress", a.ip)("Netmask", a.netmask)(
                     "Gateway", a.gateway)("MacAddress", a.mac)("DNS1", m_dns1)("DNS2", m_dns2)(
                     "Login", 0)("CloundID", m_cloudId)("MTU", m_mtu)("ConflictSelfAda",
                                                                      a.conflictSelfAda)
                     .done(),
                 ElementWriter("NetworkLanMode")("Mode", m_lanMode)("DefaultGateWayIndex",
                                                                     m_defaultRoute)
                     .done(),
                 ElementWriter("LAN1Config")("DHCP", b.dhcp)("IPAddress", b.ip)("Netmask", b.netmask)(
                     "Gateway", b.gateway)("MacAddress", b.mac)("ConflictSelfAda", b.conflictSelfAda)
                     .done()});
}

std::string DeviceState::accountList(const std::set<std::string>& loggedIn) const
{
    std::vector<std::string> parts;
    // The enclosing element is written by hand, since ElementWriter makes only elements that close
    // themselves.
    parts.push_back("<UserConfig MaxUserNum=\"" + std::to_string(m_maxUsers) + "\">");
    for (const SimAccount& a : m_accounts)
        parts.push_back(ElementWriter("Account")("Username", a.user)("Password", a.password)(
                            "LoginStat", loggedIn.count(a.user) ? "2" : "0")(
                            "Status", a.enabled ? "1" : "0")("Email", a.email)(
                            "LocalAuthority", a.localRights)("RemoteAuthority", a.remoteRights)
                            .done());
    parts.push_back("</UserConfig>");
    return join(parts);
}

std::string DeviceState::channelList() const
{
    std::vector<std::string> parts;
    for (size_t i = 0; i < m_channels.size(); ++i) {
        const ChannelState& ch = m_channels[i];
        // 2 when online, 7 when a camera is attached but down, 0 when the channel is empty.
        int status = ch.online->load() ? 2 : ch.hasCamera ? 7 : 0;
        ElementWriter w("ChannelInfo");
        // Channels count from 1 in this list. An empty channel is listed too, with blank camera
        // fields and port 0.
        w("ChannelId", static_cast<int>(i + 1))("IpAddr", ch.hasCamera ? ch.camera.ip : "")(
            "Protocol", ch.hasCamera ? ch.camera.protocol : "")(
            "ChannnelName", ch.name.empty() ? std::string() : gbkHex(ch.name))("Status", status)(
            "Username", ch.hasCamera ? ch.camera.user : "")(
            "Password", ch.hasCamera ? ch.camera.password : "")(
            "CtrlPort", ch.hasCamera ? ch.camera.ctrlPort : 0);
        parts.push_back(w.done());
    }
    return join(parts);
}

// Lists every camera on the network, whether or not a channel holds it. The shown names follow the
// position in the list, IPC-01 first.
std::vector<std::string> DeviceState::searchHits() const
{
    std::vector<std::string> hits;
    int n = 0;
    for (const Camera& cam : m_lanCameras) {
        char name[32];
        std::snprintf(name, sizeof(name), "IPC-%02d", ++n);
        hits.push_back(ElementWriter("IPCINFO")("Protocol", cam.protocol)("IPAddress", cam.ip)(
                           "SN", cam.serial)("OsdName", gbkHex(name))("Username", cam.user)(
                           "Password", cam.password)("CtrlPort", cam.ctrlPort)("MacAddress", cam.mac)(
                           "Netmask", cam.netmask)("Gateway", cam.gateway)("DNS1", cam.gateway)(
                           "DNS2", "0.0.0.0")("IpcVer", "V1.0.0")
                           .done());
    }
    return hits;
}

int DeviceState::writeLanConfig(const std::string& body)
{
    std::vector<Element> els;
    if (!parseElements(body, &els))
        return -1;
    // Checked whole before anything changes: a recorder keeps its old
    // settings when one value is wrong.
    for (const Element& e : els) {
        if (e.name != "LANConfig" && e.name != "LAN1Config")
            continue;
        // A missing address is fine and keeps its old value later on; one that is present but
        // empty fails the whole request.
        for (const char* key : {"IPAddress", "Netmask", "Gateway"})
            if (hasAttr(e.attrs, key) && !isIpv4(attr(e.attrs, key)))
                return -1;
    }
    for (const Element& e : els) {
        const Attributes& a = e.attrs;
        // Null for any other element, which then skips the fields that both LAN ports share.
        LanInterface* lan = e.name == "LANConfig" ? &m_lan[0] : e.name == "LAN1Config" ? &m_lan[1]
                                                                                        : nullptr;
        if (lan) {
            // Any number but 0 counts as 1; a missing or unreadable one keeps the setting.
            lan->dhcp = number(attr(a, "DHCP"), lan->dhcp) ? 1 : 0;
            if (hasAttr(a, "IPAddress"))
                lan->ip = attr(a, "IPAddress");
            if (hasAttr(a, "Netmask"))
                lan->netmask = attr(a, "Netmask");
            if (hasAttr(a, "Gateway"))
                lan->gateway = attr(a, "Gateway");
            lan->conflictSelfAda = number(attr(a, "ConflictSelfAda"), lan->conflictSelfAda) ? 1 : 0;
        }
        if (e.name == "LANConfig") {
            // DNS entries are cut to 63 characters and, unlike the addresses above, are not
            // checked for form.
            if (hasAttr(a, "DNS1"))
                m_dns1 = attr(a, "DNS1").substr(0, 63);
            if (hasAttr(a, "DNS2"))
                m_dns2 = attr(a, "DNS2").substr(0, 63);
            int mtu = number(attr(a, "MTU"), m_mtu);
            // An MTU outside 500 to 1500 is passed over without failing the request: 9000 leaves
            // the old value in place.
            if (mtu >= 500 && mtu <= 1500)
                m_mtu = mtu;
        } else if (e.name == "NetworkLanMode") {
            m_lanMode = number(attr(a, "Mode"), m_lanMode) ? 1 : 0;
            m_defaultRoute = number(attr(a, "DefaultGateWayIndex"), m_defaultRoute) ? 1 : 0;
        }
    }
    return 0;
}

int DeviceState::writeAccount(const std::string& body)
{
    std::vector<Element> els;
    if (!parseElements(body, &els))
        return -1;
    // Only the first Account element of a body is carried out.
    auto it = std::find_if(els.begin(), els.end(), [](const Element& e) { return e.name == "Account"; });
    if (it == els.end())
        return -1;
    const Attributes& a = it->attrs;
    const std::string user = attr(a, "Username");
    // A missing operation reads as 0, which the switch below refuses.
    int op = number(attr(a, "OperationType"), 0);
    auto acc = std::find_if(m_accounts.begin(), m_accounts.end(),
                            [&](const SimAccount& s) { return s.user == user; });
    // The administrator is known by its place at the front, so the order of m_accounts must be
    // kept.
    const bool isAdmin = acc == m_accounts.begin();
    // Sets only the attributes that the request names, so a change request can carry a single
    // field. Longer texts are cut to 31 characters.
    auto fill = [&](SimAccount* s) {
        if (hasAttr(a, "Password"))
            s->password = attr(a, "Password").substr(0, 31);
        if (hasAttr(a, "Email"))
            s->email = attr(a, "Email").substr(0, 31);
        // The administrator can neither be switched off nor lose rights.
        if (hasAttr(a, "Status") && s != &m_accounts.front())
            s->enabled = attr(a, "Status") == "1";
        if (hasAttr(a, "LocalAuthority") && s != &m_accounts.front())
            s->localRights = attr(a, "LocalAuthority").substr(0, 31);
        if (hasAttr(a, "RemoteAuthority") && s != &m_accounts.front())
            s->remoteRights = attr(a, "RemoteAuthority").substr(0, 31);
    };
    switch (op) {
    case 1: {
        // A new name must be 1 to 31 characters long and not taken, and the user limit must leave
        // room. A long name is refused, not cut, since cutting could make two names equal.
        if (user.empty() || user.size() > 31 || acc != m_accounts.end()
            || static_cast<int>(m_accounts.size()) >= m_maxUsers)
            return -1;
        SimAccount s;
        s.user = user;
        // Added before it is filled, because fill tells the administrator by comparing addresses
        // with the front of the list. acc is no longer valid after this and is not used again.
        m_accounts.push_back(s);
        fill(&m_accounts.back());
        return 0;
    }
    case 2:
        // The test for the end comes first, so an unknown name is refused before anything is
        // erased.
        if (acc == m_accounts.end() || isAdmin)
            return -1;
        m_accounts.erase(acc);
        return 0;
    case 3:
        if (acc == m_accounts.end())
            return -1;
        fill(&*acc);
        return 0;
    default:
        return -1;
    }
}

// The pointer leads into m_lanCameras, so a change made through it changes the camera on the
// network itself.
Camera* DeviceState::findLanCamera(const std::string& ip)
{
    for (Camera& cam : m_lanCameras)
        if (cam.ip == ip)
            return &cam;
    return nullptr;
}

// Elements with a bad channel number or address are skipped while the others are applied; the
// result is 0 as soon as one was taken. A channel that already has a camera gets the new one in
// its place.
int DeviceState::addChannels(const std::string& body)
{
    std::vector<Element> els;
    if (!parseElements(body, &els))
        return -1;
    int added = 0;
    for (const Element& e : els) {
        if (e.name != "ChannelInfo")
            continue;
        // Write requests number channels from 0.
        int index = number(attr(e.attrs, "ChannelId"), -1);
        std::string ip = attr(e.attrs, "IPAddress");
        if (index < 0 || index >= channelCount() || !isIpv4(ip))
            continue;
        ChannelState& ch = m_channels[index];
        Camera* known = findLanCamera(ip);
        // A camera found on the network brings its serial, MAC and gateway along; an unknown
        // address starts from the defaults. The fields that the request carries then go over the
        // copy, and the network list stays as it was.
        ch.camera = known ? *known : Camera();
        ch.camera.ip = ip;
        // Any other protocol, or none, is taken as ONVIF.
        ch.camera.protocol = attr(e.attrs, "Protocol") == "VXP" ? "VXP" : "ONVIF";
        ch.camera.ctrlPort = number(attr(e.attrs, "CtrlPort"), 80);
        ch.camera.user = attr(e.attrs, "Username").substr(0, 31);
        ch.camera.password = attr(e.attrs, "Password").substr(0, 127);
        ch.hasCamera = true;
        // A camera that is not on the LAN never answers.
        ch.cameraUp = known != nullptr;
        refreshOnline(index);
        ++added;
    }
    return added ? 0 : -1;
}

int DeviceState::deleteChannels(const std::string& body)
{
    std::vector<Element> els;
    if (!parseElements(body, &els))
        return -1;
    int deleted = 0;
    for (const Element& e : els) {
        // Either element name may carry the channel number, which counts from 0 as in addChannels.
        if (e.name != "ChannelInfo" && e.name != "REQUEST_PARAM")
            continue;
        int index = number(attr(e.attrs, "ChannelId"), -1);
        if (index < 0 || index >= channelCount())
            continue;
        ChannelState& ch = m_channels[index];
        // Only the channel lets go of the camera. It stays in m_lanCameras, so a search still
        // finds it and it can be added again.
        ch.hasCamera = false;
        ch.camera = Camera();
        refreshOnline(index);
        // Counts a channel that was already empty too, so repeating a deletion still succeeds.
        ++deleted;
    }
    return deleted ? 0 : -1;
}

// Works through the elements one by one, and each gets its own answer whether or not it was
// changed. -1 therefore means a body that could not be read or held no matching element, not a
// refused change.
int DeviceState::changeCameraAddresses(const std::string& body, std::string* replyBody)
{
    std::vector<Element> els;
    if (!parseElements(body, &els))
        return -1;
    std::vector<std::string> parts;
    for (const Element& e : els) {
        if (e.name != "ChannelInfo" && e.name != "REQUEST_PARAM")
            continue;
        const std::string oldIp = attr(e.attrs, "IPAddressOld");
        const std::string newIp = attr(e.attrs, "IPAddressNew");
        const std::string mask = attr(e.attrs, "Netmask");
        const std::string gateway = attr(e.attrs, "Gateway");
        Camera* cam = findLanCamera(oldIp);
        // The camera must be on the network, all three values must be IPv4, and no other camera
        // may hold the new address. Equal old and new addresses pass, so the mask or gateway can
        // be changed alone.
        bool changed = cam && isIpv4(newIp) && isIpv4(mask) && isIpv4(gateway)
                       && (newIp == oldIp || !findLanCamera(newIp));
        if (changed) {
            cam->ip = newIp;
            cam->netmask = mask;
            cam->gateway = gateway;
            if (hasAttr(e.attrs, "Username"))
                cam->user = attr(e.attrs, "Username").substr(0, 31);
            if (hasAttr(e.attrs, "Password"))
                cam->password = attr(e.attrs, "Password").substr(0, 127);
            // Channels that hold this camera get the whole new record. They are matched by the old
            // address because their copies still have it, while cam already has the new one.
            for (ChannelState& ch : m_channels)
                if (ch.hasCamera && ch.camera.ip == oldIp)
                    ch.camera = *cam;
        }
        parts.push_back(ElementWriter("REQUEST_PARAM")("IsChangIP", changed ? "1" : "0")(
                            "IPAddressOld", oldIp)("IPAddressNew", newIp)("Netmask", mask)(
                            "Gateway", gateway)
                            .done());
    }
    *replyBody = join(parts);
    return parts.empty() ? -1 : 0;
}

int DeviceState::ptzCommand(int channelIndex, const std::string& command, std::string* answer)
{
    // Checked here because the index goes straight into the vector; it counts from 0.
    if (channelIndex < 0 || channelIndex >= channelCount())
        return -1;
    return m_channels[channelIndex].ptz.command(command, answer);
}

std::string DeviceState::malformed(const std::string& body)
{
    // Cut in the middle of a value, with a stray entity and no end.
    std::string out = body.substr(0, body.size() / 2);
    // The tail is added in any case, so even an empty body gives something broken.
    return out + "\"<&bad =\"";
}

std::string DeviceState::oversized(const std::string& body)
{
    const std::string pad(4096, 'X');
    std::string out;
    out.reserve(body.size() * 4);
    // Every value grows past any field that takes it.
    bool inValue = false;
    for (size_t i = 0; i < body.size(); ++i) {
        // Every second quote closes a value, and the filler goes in just before it: a value of 5
        // becomes 5 followed by 4096 times X. This relies on escape, which leaves no bare quote
        // inside a value.
        if (body[i] == '"') {
            if (inValue)
                out += pad;
            inValue = !inValue;
        }
        out += body[i];
    }
    // And far more elements than any count the reader expects.
    std::string extra;
    // The extra channels are numbered 100000 to 100999, each with a 64-character address.
    for (int i = 0; i < 1000; ++i)
        extra += "\r\n<ChannelInfo\r\nChannelId=\"" + std::to_string(100000 + i) + "\"\r\nIpAddr=\""
                 + pad.substr(0, 64) + "\"\r\n/>";
    // They go in before the last closing tag, so that they stand inside the enclosing element as
    // real entries would. A body without a closing tag gets them at its end.
    size_t close = out.rfind("</");
    if (close != std::string::npos && body.find("</") != std::string::npos)
        out.insert(close, extra + "\r\n");
    else
        out += extra;
    return out;
}

} // namespace vexanet
