#ifndef CHANNELINFOREADER_H
#define CHANNELINFOREADER_H

#include <QByteArray>
#include <QVector>

// One ChannelInfo element of the channel list (reply 3803) as the channel
// window reads it: the attributes' bytes as they came, missing ones empty.
struct ChannelInfoEntry {
    QByteArray channelId; // 1-based
    QByteArray ipAddr;    // empty for a channel without a camera
    QByteArray protocol;  // "VXP", "ONVIF" or "RTSP"
    QByteArray hexName;   // ChannnelName: GBK bytes as hexadecimal digits
    QByteArray status;
    QByteArray username;
    QByteArray password;
    QByteArray ctrlPort;
};

// Reader of the channel list for the channel window. The text is outside
// input: one that does not parse gives no element.
class ChannelInfoReader {
public:
    static QVector<ChannelInfoEntry> read(const char* xml);
};

#endif // CHANNELINFOREADER_H
