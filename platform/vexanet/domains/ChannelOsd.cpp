/*
 * Keeps an overlay state per channel, renders it as XML for a read and replaces it on a write. The
 * title is not in that state: it is the channel's name, held by Channels as UTF-8 and sent as
 * hexadecimal GBK. A write collects its changes in Block copies and applies them after the last
 * check, so a bad element leaves all channels as they were. The Channels object must be complete
 * before this one is built, since its count sizes m_osd, and must outlive it.
 */
#include "ChannelOsd.h"

#include "BodyText.h"

#include <iconv.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace vexanet {

namespace {

constexpr int kAllChannels = 255;
// Counted in GBK bytes, so the hexadecimal text may have up to 510 digits.
constexpr size_t kMaxTitleBytes = 255;

const char* const kFormats[] = {"yyyy-mm-dd hh:mm:ss", "yyyy/mm/dd hh:mm:ss", "yy-mm-dd hh:mm:ss",
                                "yy/mm/dd hh:mm:ss",   "hh:mm:ss dd/mm/yyyy", "hh:mm:ss dd-mm-yyyy",
                                "hh:mm:ss mm/dd/yyyy", "hh:mm:ss mm-dd-yyyy"};

// An exact match, case and spaces included; an empty format is refused.
bool knownFormat(const std::string& f)
{
    for (const char* k : kFormats)
        if (f == k)
            return true;
    return false;
}

// Left-top, left-bottom, right-top, right-bottom, or not shown.
bool knownPlace(int x, int y)
{
    // The value 2 is valid just as the pair 2,2: 2,0 is refused. Coordinates missing from a
    // request arrive as -1 and fail here.
    return (x == 2 && y == 2) || (x >= 0 && x <= 1 && y >= 0 && y <= 1);
}

// A channel index in decimal, or "0x.." in hexadecimal; -1 when neither.
int channelNumber(const std::string& text)
{
    // "0xff" gives 255, which read() takes for all channels. A bare "0x" goes on to number() and
    // ends as -1.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        char* end = nullptr;
        long v = std::strtol(text.c_str() + 2, &end, 16);
        return *end || v > 0xffff ? -1 : int(v);
    }
    return number(text, -1);
}

// GBK bytes written as hexadecimal digits back to UTF-8; false for digits
// that are not pairs of hexadecimal digits, or a title past 255 bytes.
bool titleFromHex(const std::string& hex, std::string* utf8)
{
    if (hex.size() % 2 || hex.size() > 2 * kMaxTitleBytes)
        return false;
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        if (!std::isxdigit(static_cast<unsigned char>(hex[i]))
            || !std::isxdigit(static_cast<unsigned char>(hex[i + 1])))
            return false;
        bytes += char(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
    }
    utf8->clear();
    // An empty title is valid and leaves the channel without a name.
    if (bytes.empty())
        return true;
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // Sized for the longest result, as a GBK character of two bytes can take three in UTF-8.
    std::vector<char> out(bytes.size() * 3 + 8);
    char* ip = bytes.data();
    char* op = out.data();
    size_t il = bytes.size(), ol = out.size();
    const bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && il == 0;
    iconv_close(cd);
    if (ok)
        utf8->assign(out.data(), op);
    return ok;
}

// The pending change of one channel. It starts from the current state and title, so that what the
// request leaves out keeps its value.
struct Block {
    int channel = -1;
    OsdState osd;
    std::string title;
};

} // namespace

ChannelOsd::ChannelOsd(Channels& channels) : m_channels(channels)
{
    // Sizes m_osd, which state() and overlay() index without a check.
    restore(Recovery::Full);
}

// Resets the overlays whatever the kind of recovery; the titles are left to Channels.
void ChannelOsd::restore(Recovery)
{
    m_osd.assign(m_channels.count(), OsdState());
}

std::string ChannelOsd::defaultTitle(int index)
{
    char buf[16];
    // The index counts from 0 and the title from 1: index 0 gives "CH01", index 99 "CH100".
    std::snprintf(buf, sizeof(buf), "CH%02d", index + 1);
    return buf;
}

std::string ChannelOsd::overlay(int index) const
{
    // The index must be in range; read() checks it before the call.
    const OsdState& s = m_osd[index];
    const std::string& name = m_channels.channel(index).name;
    std::string text = ElementWriter("Overlay")("ChannelId", index)("Enable", s.enable)(
                           "Transparency", s.transparency)
                           .open();
    text += "\r\n"
            + ElementWriter("TimeOverlay")("PosX", s.timePosX)("PosY", s.timePosY)(
                  "WeekDisplayEn", s.weekDisplayEn)("Format", s.timeFormat)
                  .done();
    text += "\r\n"
            + ElementWriter("TitleOverlay")("PosX", s.titlePosX)("PosY", s.titlePosY)(
                  "OsdTitle", name.empty() ? std::string() : gbkHex(name))(
                  "DefaultOsdTitle", defaultTitle(index))
                  .done();
    return text + "\r\n</Overlay>";
}

int ChannelOsd::read(const Request& r, Replies& out)
{
    std::vector<Element> els;
    if (!parseElements(r.body, &els) || els.empty())
        return -1;
    // The first element alone selects the channel. A missing ChannelId becomes -1 and is refused.
    const int index = channelNumber(attr(els.front().attrs, "ChannelId"));
    std::vector<std::string> parts;
    if (index == kAllChannels) {
        for (int i = 0; i < m_channels.count(); ++i)
            parts.push_back(overlay(i));
    } else if (index >= 0 && index < m_channels.count()) {
        parts.push_back(overlay(index));
    } else {
        return -1;
    }
    out.add(join(parts));
    return 0;
}

int ChannelOsd::write(const Request& r, Replies&)
{
    // "ChannelCount=N" on the first line, then N Overlay blocks.
    const size_t lineEnd = r.body.find("\r\n");
    const std::string first = r.body.substr(0, lineEnd);
    const std::string prefix = "ChannelCount=";
    if (lineEnd == std::string::npos || first.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const int count = number(first.substr(prefix.size()), -1);
    std::vector<Element> els;
    // The count line is not XML, so parsing starts after its CR LF.
    if (count < 1 || !parseElements(r.body.substr(lineEnd + 2), &els))
        return -1;
    std::vector<Block> blocks;
    for (const Element& e : els) {
        if (e.name == "Overlay") {
            Block b;
            // Decimal only: "0xff" gives -1 here, so a write has to name its channels one by one.
            b.channel = number(attr(e.attrs, "ChannelId"), -1);
            if (b.channel < 0 || b.channel >= m_channels.count())
                return -1;
            b.osd = m_osd[b.channel];
            b.title = m_channels.channel(b.channel).name;
            b.osd.enable = number(attr(e.attrs, "Enable"), -1);
            b.osd.transparency = number(attr(e.attrs, "Transparency"), -1);
            if (b.osd.enable < 0 || b.osd.enable > 1 || b.osd.transparency < 0 || b.osd.transparency > 3)
                return -1;
            blocks.push_back(b);
        } else if (e.name == "TimeOverlay" && !blocks.empty()) {
            // Elements come flat and in document order, so an overlay part belongs to the last
            // Overlay begun. One that comes before any Overlay is skipped.
            OsdState& s = blocks.back().osd;
            s.timePosX = number(attr(e.attrs, "PosX"), -1);
            s.timePosY = number(attr(e.attrs, "PosY"), -1);
            s.timeFormat = attr(e.attrs, "Format");
            if (hasAttr(e.attrs, "WeekDisplayEn"))
                s.weekDisplayEn = number(attr(e.attrs, "WeekDisplayEn"), 0) == 1 ? 1 : 0;
            if (!knownPlace(s.timePosX, s.timePosY) || !knownFormat(s.timeFormat))
                return -1;
        } else if (e.name == "TitleOverlay" && !blocks.empty()) {
            OsdState& s = blocks.back().osd;
            s.titlePosX = number(attr(e.attrs, "PosX"), -1);
            s.titlePosY = number(attr(e.attrs, "PosY"), -1);
            // A missing OsdTitle reads as empty text and so clears the name.
            if (!knownPlace(s.titlePosX, s.titlePosY)
                || !titleFromHex(attr(e.attrs, "OsdTitle"), &blocks.back().title))
                return -1;
        }
    }
    // All of a write or none of it.
    if (static_cast<int>(blocks.size()) != count)
        return -1;
    // Two blocks for one channel both count towards ChannelCount, and the later one wins whole.
    for (const Block& b : blocks) {
        m_osd[b.channel] = b.osd;
        m_channels.channel(b.channel).name = b.title;
    }
    return 0;
}

} // namespace vexanet
