/*
 * Builds the capability and encode requests, parses their replies and assembles the encode write.
 * A capability reply becomes an ordered list of steps, whose CapList texts capabilityList and
 * bestParameters split further. An encode reply goes through readEncode into items and through
 * fillRecords into the channel records. For the write, recordStream turns a record back into
 * texts, block frames the two streams of a channel, and writeBody joins the blocks. The only
 * lasting effect on shared data is what fillRecords writes into the caller's records.
 */
#include "config/StreamFormatXml.h"

#include "config/ConfigXml.h"
#include "config/ReplyText.h"
#include "config/Utf8Field.h"

#include <QDomDocument>
#include <QLoggingCategory>
#include <QStringList>

#include <cstring>

// The capability items as they arrive; off unless the logging rules switch it on.
Q_LOGGING_CATEGORY(lcStreamFormats, "korvana.streams", QtInfoMsg)

namespace {

// Comma-separated fields in one list item: a capability item may carry more than this, a
// best-parameter item must match its count exactly.
constexpr int kCapabilityFields = 11;
constexpr int kBestParameterFields = 7;

QByteArray channelRequest(const QByteArray& id)
{
    return "<REQUEST_PARAM\r\nChannelId=\"" + id + "\"\r\n/>";
}

// A missing attribute or a text that is no whole number counts as 0, and blanks around the digits
// are accepted: " 25 " gives 25, "25k" gives 0.
int number(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

// N is taken from the array itself, so the text is cut to N - 1 bytes and the closing zero always
// fits. Bytes behind that zero keep what they held.
template <size_t N>
void copyLatin1Field(char (&field)[N], const QString& text)
{
    const QByteArray bytes = text.toLatin1().left(int(N - 1));
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
    field[bytes.size()] = 0;
}

void fillStream(const EncodeReplyStream& s, ChannelEncodeRecord* r)
{
    // Every stream other than 1 would land in the sub fields; readEncode lets only 1 and 2
    // through.
    const bool main = s.stream == 1;
    copyUtf8Field(main ? r->mainResolution : r->subResolution, s.resolution);
    copyUtf8Field(main ? r->mainEncodeFormat : r->subEncodeFormat, s.encodeFormat);
    copyUtf8Field(main ? r->mainBitRateControl : r->subBitRateControl, s.bitRateControl);
    (main ? r->mainInitquant : r->subInitquant) = s.initquant;
    (main ? r->mainBitRate : r->subBitRate) = s.bitRate;
    (main ? r->mainFrameRate : r->subFrameRate) = s.frameRate;
}

} // namespace

QByteArray StreamFormatXml::capabilityRequest(int channelIndex)
{
    return channelRequest(QByteArray::number(channelIndex));
}

QByteArray StreamFormatXml::encodeRequest(int channelIndex)
{
    return channelRequest(channelIndex == kAllChannels ? "0x" + QByteArray::number(channelIndex, 16)
                                                       : QByteArray::number(channelIndex));
}

int StreamFormatXml::channelOfText(const QString& text)
{
    // For ChannelId="3"; the part after the last equals sign is "3"; and dropping quotes and
    // semicolons leaves 3. A text without an equals sign is read whole, and one that holds no
    // number gives channel 0.
    const int eq = text.lastIndexOf(QLatin1Char('='));
    QString value = eq > 0 ? text.mid(eq + 1) : text;
    value.remove(QLatin1Char('"'));
    value.remove(QLatin1Char(';'));
    return number(value);
}

CapabilityReply StreamFormatXml::readCapabilities(const char* xml)
{
    CapabilityReply reply;
    QDomDocument doc;
    // Latin-1 maps each byte to one character, so no byte sequence is refused as broken encoding.
    // The toLatin1 calls behind capabilityList turn those characters back into the same bytes.
    if (!xml || !doc.setContent(QString::fromLatin1(xml)))
        return reply;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("ChannelInfo"))
        return reply;
    if (!root.hasChildNodes()) {
        reply.result = -2;
        return reply;
    }
    reply.result = 0;
    // The last channel named stays in force for the elements after it: text 3, VideoCap, text 4,
    // VideoCap gives one step for channel 3 and one for 4. Elements ahead of the first text carry
    // no channel.
    std::optional<int> channel;
    for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
        // An element has no node value, so it falls through to the tag checks below.
        if (!n.nodeValue().isEmpty()) {
            channel = channelOfText(n.nodeValue());
            continue;
        }
        const QDomElement e = n.toElement();
        if (e.isNull())
            continue;
        if (e.tagName() == QLatin1String("VideoCap")) {
            qCDebug(lcStreamFormats, "VideoCap");
            reply.steps.append({CapabilityReplyStep::VideoCap, channel, e.attribute(QStringLiteral("CapList"))});
        } else if (e.tagName() == QLatin1String("AudioCap")) {
            qCDebug(lcStreamFormats, "AudioCap");
        } else if (e.tagName() == QLatin1String("VideoBestParameter")) {
            reply.steps.append(
                {CapabilityReplyStep::BestParameter, channel, e.attribute(QStringLiteral("CapList"))});
        }
    }
    return reply;
}

CapabilityTable StreamFormatXml::capabilityList(const QString& list)
{
    CapabilityTable table;
    const QStringList items = list.split(QLatin1Char(';'));
    // The slot number is the item number, so a skipped item leaves a gap: when the second of three
    // items is too short, slots 0 and 2 are filled and slot 1 stays empty. Items from the 65th on
    // are dropped.
    for (int i = 0; i < items.size() && i < kCapabilitySlots; ++i) {
        qCDebug(lcStreamFormats) << "list_video =" << items[i];
        const QStringList f = items[i].split(QLatin1Char(','));
        if (f.size() < kCapabilityFields)
            continue;
        CapabilityEntry e;
        copyLatin1Field(e.resolution, f[0]);
        copyLatin1Field(e.encodeFormat, f[1]);
        // This order is the wire order of fields 2 to 10, from stream to isDefault. Moving one
        // entry would put numbers into the wrong members without any error.
        int32_t* numbers[] = {&e.stream,           &e.defaultBitRate, &e.minBitRate, &e.maxBitRate,
                              &e.defaultFrameRate, &e.minFrameRate,   &e.maxFrameRate, &e.spare,
                              &e.isDefault};
        for (int k = 0; k < 9; ++k)
            *numbers[k] = ConfigXml::decimal(f[2 + k].toLatin1().constData());
        table[size_t(i)] = e;
    }
    return table;
}

QList<BestParameterItem> StreamFormatXml::bestParameters(const QString& list)
{
    QList<BestParameterItem> out;
    for (const QString& item : list.split(QLatin1Char(';'))) {
        const QStringList f = item.split(QLatin1Char(','));
        if (f.size() != kBestParameterFields)
            continue;
        bool ok = false;
        const int stream = f[0].trimmed().toInt(&ok);
        // Streams are 0 and 1 in this list, unlike the 1 and 2 of the encode replies, so the two
        // numbers must not be compared directly.
        if (!ok || (stream != 0 && stream != 1))
            continue;
        // The values are matched to the members of BestParameterItem by position. Here the encode
        // format comes before the resolution, the reverse of a capability item.
        out.append({stream, f[1], f[2], f[3], f[4], f[5], f[6]});
    }
    return out;
}

QList<EncodeReplyItem> StreamFormatXml::readEncode(const char* xml)
{
    QList<EncodeReplyItem> out;
    QDomDocument doc;
    if (!ReplyText::readWrapped(xml, &doc))
        return out;
    // The document element is the wrapper that readWrapped adds, which lets a reply hold several
    // Encode elements side by side.
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement()) {
        if (e.tagName() != QLatin1String("Encode"))
            continue;
        EncodeReplyItem item;
        item.channelId = number(e.attribute(QStringLiteral("ChannelId")));
        item.lockPara = number(e.attribute(QStringLiteral("LockPara")));
        for (QDomElement c = e.firstChildElement(QStringLiteral("EncodeConfig")); !c.isNull();
             c = c.nextSiblingElement(QStringLiteral("EncodeConfig"))) {
            const QString stream = c.attribute(QStringLiteral("Stream"));
            // Compared as text, so "01" is skipped and the toInt below cannot fail.
            if (stream != QLatin1String("1") && stream != QLatin1String("2"))
                continue;
            EncodeReplyStream s;
            s.stream = stream.toInt();
            s.resolution = c.attribute(QStringLiteral("Resolution"));
            s.encodeFormat = c.attribute(QStringLiteral("EncodeFormat"));
            s.bitRateControl = c.attribute(QStringLiteral("BitRateControl"));
            s.initquant = number(c.attribute(QStringLiteral("Initquant")));
            s.bitRate = number(c.attribute(QStringLiteral("BitRate")));
            s.frameRate = number(c.attribute(QStringLiteral("FrameRate")));
            item.streams.append(s);
        }
        // An Encode without a usable stream is still kept; fillRecords then sets only its lockPara
        // and counts it as applied.
        out.append(item);
    }
    return out;
}

int StreamFormatXml::fillRecords(const QList<EncodeReplyItem>& items,
                                 const QMap<int, ChannelEncodeRecord*>& records)
{
    int applied = 0;
    for (const EncodeReplyItem& item : items) {
        ChannelEncodeRecord* r = records.value(item.channelId);
        // The first unknown channel ends the run: with items for channels 1, 2, 9 and 3 and no
        // record for 9, the result is 2 and the record of 3 stays untouched.
        if (!r)
            break;
        r->lockPara = item.lockPara;
        // A stream that the item lacks keeps its earlier values in the record.
        for (const EncodeReplyStream& s : item.streams)
            fillStream(s, r);
        ++applied;
    }
    return applied;
}

bool StreamFormatXml::isFilled(const ChannelEncodeRecord& record)
{
    // Only the first byte of these four texts is tested. A reply that brought just one of the two
    // streams leaves a fresh record unfilled.
    return record.mainResolution[0] && record.subResolution[0] && record.mainEncodeFormat[0]
           && record.subEncodeFormat[0];
}

EncodeStreamValues StreamFormatXml::recordStream(const ChannelEncodeRecord& r, int stream)
{
    // The same split as in fillStream: 1 is main, anything else sub.
    const bool main = stream == 1;
    EncodeStreamValues v;
    v.resolution = main ? r.mainResolution : r.subResolution;
    v.encodeFormat = main ? r.mainEncodeFormat : r.subEncodeFormat;
    v.bitRateControl = main ? r.mainBitRateControl : r.subBitRateControl;
    v.initquant = QByteArray::number(main ? r.mainInitquant : r.subInitquant);
    v.bitRate = QByteArray::number(main ? r.mainBitRate : r.subBitRate);
    v.frameRate = QByteArray::number(main ? r.mainFrameRate : r.subFrameRate);
    return v;
}

QByteArray StreamFormatXml::streamElement(int stream, const EncodeStreamValues& v)
{
    // The values come back from the recorder's own texts: escaped, so that
    // none can end its attribute.
    QByteArray e = "<EncodeConfig\r\nStream=\"" + QByteArray::number(stream);
    // Each piece first closes the quote of the value before it, so a new attribute has to be added
    // as a whole piece, and the final one closes FrameRate.
    e += "\"\r\nResolution=\"" + ConfigXml::escaped(v.resolution);
    e += "\"\r\nEncodeFormat=\"" + ConfigXml::escaped(v.encodeFormat);
    e += "\"\r\nBitRateControl=\"" + ConfigXml::escaped(v.bitRateControl);
    e += "\"\r\nInitquant=\"" + ConfigXml::escaped(v.initquant);
    e += "\"\r\nBitRate=\"" + ConfigXml::escaped(v.bitRate);
    e += "\"\r\nFrameRate=\"" + ConfigXml::escaped(v.frameRate);
    e += "\"\r\n/>";
    return e;
}

QByteArray StreamFormatXml::block(int channelId, int lockPara, const EncodeStreamValues& main,
                                  const EncodeStreamValues& sub)
{
    // Main goes out as stream 1 and sub as 2, the numbers readEncode accepts.
    return "<Encode\r\nChannelId=\"" + QByteArray::number(channelId) + "\"\r\nLockPara=\""
           + QByteArray::number(lockPara) + "\"\r\n>\r\n" + streamElement(1, main) + "\r\n"
           + streamElement(2, sub) + "\r\n</Encode>";
}

QByteArray StreamFormatXml::writeBody(const QList<QByteArray>& blocks)
{
    // The count comes from the list itself, so it cannot disagree with the blocks. An empty list
    // gives "ChannelCount=0" and one line end.
    QByteArray body = "ChannelCount=" + QByteArray::number(blocks.size());
    for (const QByteArray& b : blocks)
        body += "\r\n" + b;
    body += "\r\n";
    return body;
}
