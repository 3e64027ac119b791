#ifndef STREAMFORMATXML_H
#define STREAMFORMATXML_H

#include "config/CapabilityEntry.h"
#include "config/ChannelEncodeRecord.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

// The 64 slots of a channel's capabilities; slot i holds item i of the
// last VideoCap list, or nothing when that item was skipped.
constexpr int kCapabilitySlots = 64;
using CapabilityTable = std::array<std::optional<CapabilityEntry>, kCapabilitySlots>;

// One element of a capability reply (2561) that the Stream page acts on, in
// document order, with the channel the reply had named before it.
struct CapabilityReplyStep {
    enum Kind { VideoCap, BestParameter };
    Kind kind = VideoCap;
    std::optional<int> channel;
    QString capList; // empty when the attribute is missing
};

struct CapabilityReply {
    int result = -1; // -1 another root, -2 a root without children, else 0
    QList<CapabilityReplyStep> steps;
};

// An item of the best-parameter list, its fields as texts.
struct BestParameterItem {
    int stream = 0; // 0 main, 1 sub
    QString encodeFormat;
    QString resolution;
    QString bitRateControl;
    QString initquant;
    QString bitRate;
    QString frameRate;
};

// One EncodeConfig of an encode reply (2560).
struct EncodeReplyStream {
    int stream = 1; // 1 main, 2 sub
    QString resolution;
    QString encodeFormat;
    QString bitRateControl;
    int initquant = 0;
    int bitRate = 0;
    int frameRate = 0;
};

// One Encode of an encode reply.
struct EncodeReplyItem {
    int channelId = 0;
    int lockPara = 0;
    QList<EncodeReplyStream> streams; // only streams 1 and 2
};

// The six values of one stream element of the write (2565), as they go out.
struct EncodeStreamValues {
    QByteArray resolution;
    QByteArray encodeFormat;
    QByteArray bitRateControl;
    QByteArray initquant;
    QByteArray bitRate;
    QByteArray frameRate;
};

// The stream formats the recorder speaks: the capability (2561) and encode
// (2560) requests and their replies, and the encode write (2565). Reply
// texts are outside input: nothing here trusts them.
class StreamFormatXml {
public:
    static constexpr int kAllChannels = 255;

    static QByteArray capabilityRequest(int channelIndex);
    // 255 asks for all channels and goes out as "0xff".
    static QByteArray encodeRequest(int channelIndex);

    static CapabilityReply readCapabilities(const char* xml);
    // The channel a text child of the reply names ("ChannelId=\"3\";").
    static int channelOfText(const QString& text);
    static CapabilityTable capabilityList(const QString& list);
    static QList<BestParameterItem> bestParameters(const QString& list);

    // Every Encode of the reply in order; empty for a null or malformed text.
    static QList<EncodeReplyItem> readEncode(const char* xml);
    // Fills the records the items name, in order, up to the first item of a
    // channel without a record; returns how many were applied.
    static int fillRecords(const QList<EncodeReplyItem>& items, const QMap<int, ChannelEncodeRecord*>& records);
    // A record's stream (1 main, 2 sub) as the write sends it.
    static EncodeStreamValues recordStream(const ChannelEncodeRecord& record, int stream);
    // The record holds a channel's settings (an encode reply has filled it).
    static bool isFilled(const ChannelEncodeRecord& record);

    static QByteArray streamElement(int stream, const EncodeStreamValues& values);
    static QByteArray block(int channelId, int lockPara, const EncodeStreamValues& main,
                            const EncodeStreamValues& sub);
    static QByteArray writeBody(const QList<QByteArray>& blocks);
};

#endif // STREAMFORMATXML_H
