// Reply 2560 (the channels' encoding) through StreamFormatXml into the
// Stream page's records, and the write built from those records.
#include "FuzzCheck.h"

#include "config/StreamFormatXml.h"

#include <cstring>

// Arbitrary text is read into encode items, which are filled into four channel records through a
// map. The records are then written out as blocks and read again, so a value that breaks the
// written form shows up as a wrong count, channel or lock flag. The second half runs even when no
// item was applied.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    const QList<EncodeReplyItem> items = StreamFormatXml::readEncode(text.c_str());
    ChannelEncodeRecord records[4];
    QMap<int, ChannelEncodeRecord*> map;
    for (int i = 0; i < 4; ++i) {
        records[i].channelIndex = i;
        // The map points into the local array, so whatever is filled through it is what the loops
        // below read from records.
        map.insert(i, &records[i]);
    }
    const int applied = StreamFormatXml::fillRecords(items, map);
    // Items may go unapplied, for instance when their channel is not among 0 to 3.
    FUZZ_CHECK(applied >= 0 && applied <= items.size());
    for (const EncodeReplyItem& item : items)
        for (const EncodeReplyStream& s : item.streams)
            FUZZ_CHECK(s.stream == 1 || s.stream == 2);
    QList<QByteArray> blocks;
    for (int i = 0; i < 4; ++i) {
        const ChannelEncodeRecord& r = records[i];
        FUZZ_CHECK(r.channelIndex == i);
        for (const char* t : {r.mainResolution, r.mainEncodeFormat, r.mainBitRateControl, r.subResolution,
                              r.subEncodeFormat, r.subBitRateControl})
            FUZZ_CHECK(std::strlen(t) < sizeof(r.mainResolution));
        // Streams 1 and 2 both go into the block, hence the two streams expected of each item read
        // back.
        blocks.append(StreamFormatXml::block(i, r.lockPara, StreamFormatXml::recordStream(r, 1),
                                             StreamFormatXml::recordStream(r, 2)));
    }
    // Whatever the records hold goes out as four blocks that read back as four.
    const QList<EncodeReplyItem> back = StreamFormatXml::readEncode(StreamFormatXml::writeBody(blocks).constData());
    FUZZ_CHECK(back.size() == 4);
    for (int i = 0; i < 4; ++i)
        FUZZ_CHECK(back[i].channelId == i && back[i].lockPara == records[i].lockPara && back[i].streams.size() == 2);
    return 0;
}
