#ifndef CHANNELOSDXML_H
#define CHANNELOSDXML_H

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

struct ChannelNameOsdRecord;
struct ChannelOsdRecord;
struct DeviceRecord;

// One Overlay of an OSD reply, its texts already bounded to the records'
// fields.
struct OsdOverlay {
    int channelId = 0;
    int enable = 0;
    int transparency = 0;
    bool hasTime = false;
    int timePosX = 0;
    int timePosY = 0;
    int weekDisplayEn = 0;
    QByteArray timeFormat;     // UTF-8, at most 127 bytes
    bool hasTitle = false;
    int titlePosX = 0;
    int titlePosY = 0;
    QByteArray osdTitle;       // lower-case hexadecimal, at most 255 bytes' worth
    QByteArray defaultOsdTitle; // UTF-8, at most 511 bytes, never cut inside a character
};

// One Overlay block of the OSD set body.
struct OsdBlock {
    int channelId = 0;
    int enable = 0;
    int transparency = 0;
    int timePosX = 0;
    int timePosY = 0;
    QByteArray timeFormat;
    int weekDisplayEn = 0;
    int titlePosX = 0;
    int titlePosY = 0;
    QByteArray osdTitle; // hexadecimal
};

// The recorder's OSD texts: the request (2550), its reply and the set body
// (2555), and the check that keeps channels the recorder cannot set out of
// them. The two screens that edit the OSD share all of it.
class ChannelOsdXml {
public:
    static constexpr int kAllChannels = 255;
    static constexpr int kMaxTitleBytes = 255;

    enum Refusal { Allowed, NotOnline, OnvifAccess, RtspAccess };

    // The channel's DeviceRecord (key recorder address, index + 1) decides:
    // a channel the registry does not know is allowed.
    static Refusal checkChannel(const DeviceRecord* nvr, int channelIndex);

    // The request body; 255 asks for every channel.
    static QByteArray requestBody(int channelIndex);
    // Check, request through the configuration writer, debug line. -1 when
    // nothing was sent (no recorder, refused; why in refusal), else the
    // writer's result. allowed runs once the check passed, before the
    // request goes out.
    static int requestChannel(const DeviceRecord* nvr, int channelIndex, Refusal* refusal = nullptr,
                              const std::function<void()>& allowed = {});

    // The Overlays of a reply in order, up to the first whose channel
    // hasRecord denies. A text that does not parse gives none.
    static QVector<OsdOverlay> readReply(const char* xml, const std::function<bool(int)>& hasRecord);
    // Writes an Overlay into a record and marks it filled.
    static void fill(const OsdOverlay& overlay, ChannelOsdRecord* record);
    static void fill(const OsdOverlay& overlay, ChannelNameOsdRecord* record);

    // The title as GBK hexadecimal; false when it takes more than 255 bytes.
    static bool encodeTitle(const QString& title, QByteArray* hex);
    // A received hexadecimal title as text (empty for none).
    static QString decodeTitle(const char* hex);

    // "ChannelCount=N" and the blocks, every line ended by CR LF; the
    // channel name dialog writes no WeekDisplayEn line.
    static QByteArray setBody(const QVector<OsdBlock>& blocks, bool withWeek);
    static OsdBlock blockOf(const ChannelOsdRecord& record);
    static OsdBlock blockOf(const ChannelNameOsdRecord& record);
    // Sends a set body with command 2555 after its debug line (tag names
    // the screen). The writer's result.
    static int sendSetBody(const DeviceRecord* nvr, const QByteArray& body, const char* tag);

    // The bytes cut to at most max without splitting a GBK character.
    static QByteArray cutGbk(const QByteArray& bytes, int max);
};

#endif // CHANNELOSDXML_H
