// Reply 2550 (the channels' on-screen display) through ChannelOsdXml into
// the Preview page's records, and the set body built from those records.
#include "FuzzCheck.h"

#include "config/ChannelOsdRecord.h"
#include "config/ChannelOsdRecords.h"
#include "config/ChannelOsdXml.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    ChannelOsdRecords<ChannelOsdRecord> records;
    records.ensure(4);
    const QVector<OsdOverlay> overlays =
        ChannelOsdXml::readReply(text.c_str(), [&](int index) { return records.find(index) != nullptr; });
    QVector<OsdBlock> blocks;
    for (const OsdOverlay& o : overlays) {
        ChannelOsdRecord* r = records.find(o.channelId);
        FUZZ_CHECK(r);
        FUZZ_CHECK(o.timeFormat.size() < int(sizeof(r->timeFormat)));
        FUZZ_CHECK(o.osdTitle.size() < int(sizeof(r->osdTitle)));
        FUZZ_CHECK(o.defaultOsdTitle.size() < int(sizeof(r->defaultOsdTitle)));
        ChannelOsdXml::fill(o, r);
        FUZZ_CHECK((r->filled == 1 || !(o.hasTime && o.hasTitle)) && r->channelId == o.channelId);
        FUZZ_CHECK(std::strlen(r->timeFormat) < sizeof(r->timeFormat));
        FUZZ_CHECK(std::strlen(r->osdTitle) < sizeof(r->osdTitle));
        // The title as the page shows it still fits when it goes back.
        FUZZ_CHECK(ChannelOsdXml::encodeTitle(ChannelOsdXml::decodeTitle(r->osdTitle), nullptr));
        blocks.append(ChannelOsdXml::blockOf(*r));
    }
    // Whatever the records hold goes out as blocks that read back as many.
    const QByteArray body = ChannelOsdXml::setBody(blocks, true);
    const QVector<OsdOverlay> back = ChannelOsdXml::readReply(body.constData(), [](int) { return true; });
    FUZZ_CHECK(back.size() == blocks.size());
    for (int i = 0; i < back.size(); ++i)
        FUZZ_CHECK(back[i].channelId == blocks[i].channelId && back[i].enable == blocks[i].enable);
    return 0;
}
