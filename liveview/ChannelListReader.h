#ifndef CHANNELLISTREADER_H
#define CHANNELLISTREADER_H

#include <QString>
#include <QVector>

// One ChannelInfo element of the channel list (reply 3803), in the order of
// the reply: the position, not ChannelId, picks the channel.
struct ChannelListEntry {
    int protocol = -1; // 0 VXP, 1 ONVIF, 2 RTSP, -1 none of them
    QString channelId;
    QString hexName; // ChannnelName: GBK bytes as hexadecimal digits
};

// Reader of the channel list. The text is outside input: malformed XML gives
// the elements read before the fault (none at all for most faults).
class ChannelListReader {
public:
    static QVector<ChannelListEntry> read(const char* xml);
};

#endif // CHANNELLISTREADER_H
