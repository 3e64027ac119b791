/*
 * Carries a channel's on-screen display settings between the recorder's XML and the records the
 * screens keep. requestChannel checks the channel and asks for its settings; readReply turns the
 * answer into overlays, and fill copies one into a record. For a write, blockOf turns records into
 * blocks, setBody makes the text of them and sendSetBody sends it. Titles travel as hexadecimal
 * digits of GBK bytes and are held to kMaxTitleBytes on both ways: a received title is cut, a
 * typed one is refused.
 */
#include "config/ChannelOsdXml.h"

#include "common/DebugLog.h"
#include "common/DvrConfigWriter.h"
#include "common/TextHelpers.h"
#include "config/ChannelNameOsdRecord.h"
#include "config/ChannelOsdRecord.h"
#include "device/DeviceManager.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRegistry.h"

#include <QDomDocument>
#include <QDomElement>

#include <cstring>
#include <vector>

namespace {

constexpr int kOsdRequest = 2550;
constexpr int kOsdWrite = 2555;
constexpr int kMaxFormatBytes = 127;
constexpr int kMaxDefaultTitleBytes = 511;

int number(const QDomElement& e, const char* name)
{
    return e.attribute(QLatin1String(name)).toInt(); // missing or not a number: 0
}

QByteArray text(const QDomElement& e, const char* name)
{
    return e.attribute(QLatin1String(name)).toUtf8();
}

// At most max bytes of UTF-8 text, ending on a whole character.
QByteArray cutUtf8(const QByteArray& bytes, int max)
{
    if (bytes.size() <= max)
        return bytes;
    // bytes.at(end) is the first byte to be dropped; while it continues a character, that
    // character has to go as a whole. Cutting 61 c3 a9 to 2 bytes sees a9, steps back to c3 and
    // keeps only 61.
    int end = max;
    while (end > 0 && (static_cast<unsigned char>(bytes.at(end)) & 0xc0) == 0x80)
        --end;
    return bytes.left(end);
}

// A received title back to hexadecimal digits only, at most 255 bytes'
// worth and ending on a whole character.
QByteArray normalisedTitle(const QByteArray& hex)
{
    if (hex.isEmpty())
        return QByteArray();
    // Enough for the 255 bytes kept and one more to see where they end.
    std::vector<char> bytes(ChannelOsdXml::kMaxTitleBytes + 2);
    if (hexToBytes(hex.constData(), bytes.data(), bytes.size()) != 0)
        return QByteArray();
    // A QByteArray made from a plain pointer ends at the first zero byte. toHex gives two digits a
    // byte, so the result is at most 510 digits.
    return ChannelOsdXml::cutGbk(QByteArray(bytes.data()), ChannelOsdXml::kMaxTitleBytes).toHex();
}

// Always leaves a closing zero, cutting to the field's own size: a default title of 511 bytes fits
// ChannelOsdRecord whole but is cut to at most 255 for ChannelNameOsdRecord.
template <size_t N>
void copyText(char (&field)[N], const QByteArray& value)
{
    const QByteArray cut = cutUtf8(value, int(N) - 1);
    std::memcpy(field, cut.constData(), size_t(cut.size()));
    field[cut.size()] = 0;
}

template <class Record>
void fillCommon(const OsdOverlay& o, Record* r)
{
    r->enable = o.enable;
    r->transparency = o.transparency;
    // A missing part keeps what the record held before, which may come from an earlier reply.
    if (o.hasTime) {
        r->timePosX = o.timePosX;
        r->timePosY = o.timePosY;
        copyText(r->timeFormat, o.timeFormat);
    }
    if (o.hasTitle) {
        r->titlePosX = o.titlePosX;
        r->titlePosY = o.titlePosY;
        copyText(r->osdTitle, o.osdTitle);
        copyText(r->defaultOsdTitle, o.defaultOsdTitle);
    }
    // An Overlay without its two parts leaves values the recorder never sent.
    if (o.hasTime && o.hasTitle)
        r->filled = 1;
}

template <class Record>
OsdBlock commonBlock(const Record& r)
{
    // The week flag is left out, since only ChannelOsdRecord has one; its blockOf adds it.
    OsdBlock b;
    b.channelId = r.channelId;
    b.enable = r.enable;
    b.transparency = r.transparency;
    b.timePosX = r.timePosX;
    b.timePosY = r.timePosY;
    b.timeFormat = QByteArray(r.timeFormat, int(strnlen(r.timeFormat, sizeof(r.timeFormat))));
    b.titlePosX = r.titlePosX;
    b.titlePosY = r.titlePosY;
    b.osdTitle = QByteArray(r.osdTitle, int(strnlen(r.osdTitle, sizeof(r.osdTitle))));
    return b;
}

} // namespace

// Refuses only a channel the registry knows; with no manager or no entry the answer is Allowed.
// The online state is tested first, so an offline Onvif channel is reported as NotOnline.
ChannelOsdXml::Refusal ChannelOsdXml::checkChannel(const DeviceRecord* nvr, int channelIndex)
{
    DeviceManager* manager = DeviceManager::instance();
    if (!nvr || !manager)
        return Allowed;
    DeviceRecord* channel = nullptr;
    // Registry keys count channels from 1, so index 0 is looked up as channel 1.
    manager->registry()->findDevice(DeviceRegistry::channelKey(nvr->address, channelIndex + 1), &channel);
    if (!channel)
        return Allowed;
    if (channel->onlineState.load() != 1)
        return NotOnline;
    if (channel->accessProtocol == 1)
        return OnvifAccess;
    if (channel->accessProtocol == 2)
        return RtspAccess;
    return Allowed;
}

QByteArray ChannelOsdXml::requestBody(int channelIndex)
{
    QByteArray body("<REQUEST_PARAM\r\n");
    if (channelIndex == kAllChannels)
        body += "ChannelId=\"0x" + QByteArray::number(channelIndex, 16) + "\"\r\n";
    else
        body += "ChannelId=\"" + QByteArray::number(channelIndex) + "\"\r\n";
    body += "/>";
    return body;
}

int ChannelOsdXml::requestChannel(const DeviceRecord* nvr, int channelIndex, Refusal* refusal,
                                  const std::function<void()>& allowed)
{
    // A null recorder reports Allowed yet returns -1, so a caller can't take Allowed to mean that
    // the request went out.
    const Refusal why = nvr ? checkChannel(nvr, channelIndex) : Allowed;
    if (refusal)
        *refusal = why;
    if (!nvr || why != Allowed)
        return -1;
    if (allowed)
        allowed();
    const QByteArray body = requestBody(channelIndex);
    const int result =
        DvrConfigWriter::instance()->setVXLocDVRConfig(nvr->loginHandle.load(), kOsdRequest, body.constData());
    debugLog(0, "GetOneChannlOsdInfo is xmlbody=%s", body.constData());
    return result;
}

QVector<OsdOverlay> ChannelOsdXml::readReply(const char* xml, const std::function<bool(int)>& hasRecord)
{
    QVector<OsdOverlay> overlays;
    if (!xml)
        return overlays;
    QDomDocument doc;
    // The reply may hold several Overlay elements side by side, and XML allows one root only,
    // hence the wrapper.
    const QByteArray wrapped = QByteArray("<MESSAGE_BODY>") + xml + "</MESSAGE_BODY>";
    if (!doc.setContent(wrapped))
        return overlays;
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement()) {
        if (e.tagName() != QLatin1String("Overlay"))
            continue;
        OsdOverlay o;
        o.channelId = number(e, "ChannelId");
        // The first channel without a record ends the reading; the overlays gathered before it are
        // still returned. With no hasRecord function the list stays empty.
        if (!hasRecord || !hasRecord(o.channelId))
            break;
        o.enable = number(e, "Enable");
        o.transparency = number(e, "Transparency");
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            if (c.tagName() == QLatin1String("TimeOverlay")) {
                o.hasTime = true;
                o.timePosX = number(c, "PosX");
                o.timePosY = number(c, "PosY");
                o.weekDisplayEn = number(c, "WeekDisplayEn");
                o.timeFormat = cutUtf8(text(c, "Format"), kMaxFormatBytes);
            } else if (c.tagName() == QLatin1String("TitleOverlay")) {
                o.hasTitle = true;
                o.titlePosX = number(c, "PosX");
                o.titlePosY = number(c, "PosY");
                o.osdTitle = normalisedTitle(text(c, "OsdTitle"));
                o.defaultOsdTitle = cutUtf8(text(c, "DefaultOsdTitle"), kMaxDefaultTitleBytes);
            }
        }
        overlays.append(o);
    }
    return overlays;
}

void ChannelOsdXml::fill(const OsdOverlay& overlay, ChannelOsdRecord* record)
{
    if (!record)
        return;
    fillCommon(overlay, record);
    if (overlay.hasTime)
        record->weekDisplayEn = overlay.weekDisplayEn;
}

void ChannelOsdXml::fill(const OsdOverlay& overlay, ChannelNameOsdRecord* record)
{
    if (record)
        fillCommon(overlay, record);
}

bool ChannelOsdXml::encodeTitle(const QString& title, QByteArray* hex)
{
    const QByteArray digits = toGbkHex(title).toLatin1();
    // Two digits a byte make 510 the limit. 127 Chinese characters at two GBK bytes each give 508
    // digits and pass; 128 give 512 and are refused, not cut, with *hex left alone.
    if (digits.size() > 2 * kMaxTitleBytes)
        return false;
    if (hex)
        *hex = digits;
    return true;
}

QString ChannelOsdXml::decodeTitle(const char* hex)
{
    char bytes[kMaxTitleBytes + 1] = {};
    if (hexToBytes(hex, bytes, sizeof(bytes)) != 0)
        return QString();
    return fromGbk(bytes);
}

QByteArray ChannelOsdXml::setBody(const QVector<OsdBlock>& blocks, bool withWeek)
{
    // The count comes as a plain line ahead of the Overlay elements, so the whole is not one XML
    // document.
    QByteArray body = "ChannelCount=" + QByteArray::number(blocks.size()) + "\r\n";
    auto line = [&body](const QByteArray& text) { body += text + "\r\n"; };
    auto value = [&line](const char* name, const QByteArray& v) {
        // Values are escaped here, so blocks must hold them unescaped or they would be escaped
        // twice.
        line(QByteArray(name) + "=\"" + xmlEscaped(v, XmlEscapeApostrophe) + "\"");
    };
    auto num = [&value](const char* name, int v) { value(name, QByteArray::number(v)); };
    for (const OsdBlock& b : blocks) {
        line("<Overlay");
        num("ChannelId", b.channelId);
        num("Enable", b.enable);
        num("Transparency", b.transparency);
        line(">");
        line("<TimeOverlay");
        num("PosX", b.timePosX);
        num("PosY", b.timePosY);
        value("Format", b.timeFormat);
        if (withWeek)
            num("WeekDisplayEn", b.weekDisplayEn);
        line("/>");
        line("<TitleOverlay");
        num("PosX", b.titlePosX);
        num("PosY", b.titlePosY);
        value("OsdTitle", b.osdTitle);
        line("/>");
        line("</Overlay>");
    }
    return body;
}

OsdBlock ChannelOsdXml::blockOf(const ChannelOsdRecord& record)
{
    OsdBlock b = commonBlock(record);
    b.weekDisplayEn = record.weekDisplayEn;
    return b;
}

OsdBlock ChannelOsdXml::blockOf(const ChannelNameOsdRecord& record)
{
    return commonBlock(record);
}

int ChannelOsdXml::sendSetBody(const DeviceRecord* nvr, const QByteArray& body, const char* tag)
{
    if (!nvr)
        return -1;
    debugLog(0, "%s xml=%s", tag ? tag : "", body.constData());
    return DvrConfigWriter::instance()->setVXLocDVRConfig(nvr->loginHandle.load(), kOsdWrite, body.constData());
}

QByteArray ChannelOsdXml::cutGbk(const QByteArray& bytes, int max)
{
    // Walks from the front because a GBK trail byte can look like a lead byte, so a cut can't be
    // placed by looking back. With max 255, a two-byte character starting at 254 would reach 256
    // and is dropped, leaving 254 bytes. A lead byte at the very end counts as one.
    int end = 0;
    while (end < bytes.size()) {
        const unsigned char b = static_cast<unsigned char>(bytes.at(end));
        const int len = (b >= 0x81 && b <= 0xfe && end + 1 < bytes.size()) ? 2 : 1;
        if (end + len > max)
            break;
        end += len;
    }
    return bytes.left(end);
}
