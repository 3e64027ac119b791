/*
 * Holds the encoding settings of every channel in m_encodings and turns them, and the profile's
 * capabilities, into reply texts. Construction and every recovery fill the settings from the
 * capabilities through reset. A write is parsed into a copy, each stream is checked by allowed,
 * and the copy replaces the settings only once the whole body has passed. Channels are indexes
 * from 0 throughout; streams are 0 and 1 inside and in the capability lists, but 1 and 2 in the
 * encoding texts.
 */
#include "Streams.h"

#include "BodyText.h"

#include <climits>

namespace vexanet {

namespace {

const char* const kBitRateControls[] = {"CBR", "VBR", "CVBR"};

// The channel a request names: its index, kAll for "0xff", -1 for none.
constexpr int kAll = 255;

int channelOf(const std::string& body, bool allowAll)
{
    std::vector<Element> els;
    if (!parseElements(body, &els) || els.empty())
        return -1;
    // Only the first element is looked at; a ChannelId further on has no effect.
    const std::string id = attr(els[0].attrs, "ChannelId");
    if (allowAll && id == "0xff")
        return kAll;
    return number(id, -1);
}

// "ChannelCount=N" at the start of a write, -1 without it.
int countOf(const std::string& body)
{
    static const std::string head = "ChannelCount=";
    if (body.compare(0, head.size(), head) != 0)
        return -1;
    // The number ends at a line break or the first tag: "ChannelCount=2\r\n<Encode" yields "2".
    // With neither, the rest of the body is taken.
    const size_t end = body.find_first_of("\r\n<", head.size());
    return number(body.substr(head.size(), end == std::string::npos ? std::string::npos : end - head.size()), -1);
}

} // namespace

Streams::Streams(const SimProfile& profile) : m_profile(profile)
{
    reset();
}

void Streams::reset()
{
    // Fresh entries also bring back what the loop below does not set: the lock at 0, CBR and an
    // initquant of 50.
    m_encodings.assign(size_t(m_profile.channels), Encoding());
    for (int i = 0; i < m_profile.channels; ++i) {
        // Each stream starts at its default combination (its first without one).
        for (int k = 0; k < 2; ++k) {
            const SimStreamCap* pick = nullptr;
            for (const SimStreamCap& c : m_profile.streams.capsOf(i)) {
                // The first capability of the stream is taken provisionally; after that only a
                // default one may replace it, and that ends the search.
                if (c.stream != k || (pick && !c.isDefault))
                    continue;
                pick = &c;
                if (c.isDefault)
                    break;
            }
            // Without any capability the stream keeps an empty resolution and format and zero
            // rates.
            if (!pick)
                continue;
            StreamSetting& s = m_encodings[size_t(i)].stream[k];
            s.resolution = pick->resolution;
            s.format = pick->format;
            s.bitRate = pick->defaultBitRate;
            s.frameRate = pick->defaultFrameRate;
        }
    }
}

// The kind of recovery makes no difference: each one puts all channels back to their starting
// settings.
void Streams::restore(Recovery)
{
    reset();
}

std::string Streams::capList(int index) const
{
    std::string list;
    for (const SimStreamCap& c : m_profile.streams.capsOf(index)) {
        if (!list.empty())
            list += ";";
        // The order is fixed: resolution, format, stream, then default, minimum and maximum of the
        // bit rate and of the frame rate, a constant 0 and the default flag.
        list += c.resolution + "," + c.format + "," + std::to_string(c.stream) + ","
                + std::to_string(c.defaultBitRate) + "," + std::to_string(c.minBitRate) + ","
                + std::to_string(c.maxBitRate) + "," + std::to_string(c.defaultFrameRate) + ","
                + std::to_string(c.minFrameRate) + "," + std::to_string(c.maxFrameRate) + ",0,"
                + (c.isDefault ? "1" : "0");
    }
    return list;
}

// The camera's advice: its default combinations at a variable bit rate.
std::string Streams::bestList(int index) const
{
    std::string list;
    for (const SimStreamCap& c : m_profile.streams.capsOf(index)) {
        if (!c.isDefault)
            continue;
        if (!list.empty())
            list += ";";
        // Unlike in capList, the stream comes first and the format stands before the resolution.
        list += std::to_string(c.stream) + "," + c.format + "," + c.resolution + ",VBR,25,"
                + std::to_string(c.defaultBitRate) + "," + std::to_string(c.defaultFrameRate);
    }
    return list;
}

int Streams::capabilities(const Request& r, Replies& out)
{
    const int index = channelOf(r.body, false);
    if (index < 0 || index >= m_profile.channels)
        return -1;
    // The channel as a text child before the lists, as the recorder writes it.
    std::string body = "<ChannelInfo>ChannelId=\"" + std::to_string(index) + "\";";
    body += ElementWriter("VideoCap")("CapList", capList(index)).done();
    // The audio list may be shorter than the channel count; a channel beyond its end has no audio
    // and its reply no AudioCap.
    const bool audio = index < int(m_profile.audio.size()) && m_profile.audio[size_t(index)];
    if (audio)
        body += ElementWriter("AudioCap")("CapList", "G711A,8000,16").done();
    if (m_profile.streams.hasBest(index))
        body += ElementWriter("VideoBestParameter")("CapList", bestList(index)).done();
    body += "</ChannelInfo>";
    out.add(body);
    return 0;
}

std::string Streams::encodeElement(int index) const
{
    const Encoding& e = m_encodings[size_t(index)];
    // The element is left open so that both stream elements nest inside it; the closing tag is
    // added by hand at the end.
    std::string text = ElementWriter("Encode")("ChannelId", index)("LockPara", e.lockPara).open();
    for (int k = 0; k < 2; ++k) {
        const StreamSetting& s = e.stream[k];
        text += "\r\n" + ElementWriter("EncodeConfig")("Stream", k + 1)("Resolution", s.resolution)(
                             "EncodeFormat", s.format)("BitRateControl", s.bitRateControl)(
                             "Initquant", s.initquant)("BitRate", s.bitRate)("FrameRate", s.frameRate)
                             .done();
    }
    return text + "\r\n</Encode>";
}

int Streams::encoding(const Request& r, Replies& out)
{
    const int index = channelOf(r.body, true);
    // This has to come before the range check, which would refuse 255 on a recorder with 255
    // channels or fewer.
    if (index == kAll) {
        std::vector<std::string> all;
        for (int i = 0; i < m_profile.channels; ++i)
            all.push_back(encodeElement(i));
        out.add(join(all));
        return 0;
    }
    if (index < 0 || index >= m_profile.channels)
        return -1;
    out.add(encodeElement(index));
    return 0;
}

bool Streams::allowed(int index, int stream, const StreamSetting& s) const
{
    bool control = false;
    for (const char* c : kBitRateControls)
        control = control || s.bitRateControl == c;
    if (!control || s.initquant < 1 || s.initquant > 200)
        return false;
    for (const SimStreamCap& c : m_profile.streams.capsOf(index)) {
        // The first capability with this stream, resolution and format decides alone, limits
        // included; a later one with the same three is not tried.
        if (c.stream == stream && c.resolution == s.resolution && c.format == s.format)
            return s.bitRate >= c.minBitRate && s.bitRate <= c.maxBitRate && s.frameRate >= c.minFrameRate
                   && s.frameRate <= c.maxFrameRate;
    }
    return false;
}

int Streams::writeEncoding(const Request& r, Replies&)
{
    std::vector<Element> els;
    if (!parseElements(r.body, &els))
        return -1;
    // All changes go into this copy, so a refusal at any later block leaves the current settings
    // untouched. Streams and channels the body does not mention keep their values.
    std::vector<Encoding> next = m_encodings;
    int blocks = 0;
    int index = -1;
    for (const Element& e : els) {
        if (e.name == "Encode") {
            // The index stays in force for the EncodeConfig elements that follow, up to the next
            // Encode. One that comes before any Encode finds -1 and is refused.
            index = number(attr(e.attrs, "ChannelId"), -1);
            const int lock = number(attr(e.attrs, "LockPara"), -1);
            if (index < 0 || index >= m_profile.channels || (lock != 0 && lock != 1))
                return -1;
            next[size_t(index)].lockPara = lock;
            ++blocks;
        } else if (e.name == "EncodeConfig") {
            // Streams 1 and 2 of the text become 0 and 1; the fallback 0 becomes -1 and is
            // refused.
            const int stream = number(attr(e.attrs, "Stream"), 0) - 1;
            if (index < 0 || (stream != 0 && stream != 1))
                return -1;
            StreamSetting s;
            s.resolution = attr(e.attrs, "Resolution");
            s.format = attr(e.attrs, "EncodeFormat");
            s.bitRateControl = attr(e.attrs, "BitRateControl");
            // The fallback INT_MIN lies below the lowest initquant of 1, so allowed refuses the
            // setting instead of a default slipping in.
            s.initquant = number(attr(e.attrs, "Initquant"), INT_MIN);
            s.bitRate = number(attr(e.attrs, "BitRate"), INT_MIN);
            s.frameRate = number(attr(e.attrs, "FrameRate"), INT_MIN);
            if (!allowed(index, stream, s))
                return -1;
            next[size_t(index)].stream[stream] = s;
        } else {
            return -1;
        }
    }
    // The count is of Encode elements, not of streams: "ChannelCount=2" with one Encode is
    // refused. A body without a count gives -1, which never matches, and a count of 0 with no
    // blocks is refused too.
    if (blocks == 0 || countOf(r.body) != blocks)
        return -1;
    m_encodings = next;
    return 0;
}

} // namespace vexanet
