// Reply 2561 (a channel's encoding capabilities) through StreamFormatXml,
// as the Stream page reads it: the reply, its VideoCap list and its best
// parameters.
#include "FuzzCheck.h"

#include "config/StreamFormatXml.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    const CapabilityReply r = StreamFormatXml::readCapabilities(text.c_str());
    FUZZ_CHECK(r.result == 0 || r.result == -1 || r.result == -2);
    FUZZ_CHECK(r.result == 0 || r.steps.isEmpty());
    for (const CapabilityReplyStep& s : r.steps) {
        if (s.kind == CapabilityReplyStep::BestParameter) {
            for (const BestParameterItem& b : StreamFormatXml::bestParameters(s.capList))
                FUZZ_CHECK(b.stream == 0 || b.stream == 1);
            continue;
        }
        const CapabilityTable table = StreamFormatXml::capabilityList(s.capList);
        for (const auto& e : table) {
            if (!e)
                continue;
            FUZZ_CHECK(std::strlen(e->resolution) < sizeof(e->resolution));
            FUZZ_CHECK(std::strlen(e->encodeFormat) < sizeof(e->encodeFormat));
            // What a page would send back from the entry stays one element.
            const EncodeStreamValues v{e->resolution, e->encodeFormat, "CBR", "1",
                                       QByteArray::number(e->minBitRate), QByteArray::number(e->maxFrameRate)};
            const QByteArray body = StreamFormatXml::writeBody({StreamFormatXml::block(0, 0, v, v)});
            const QList<EncodeReplyItem> back = StreamFormatXml::readEncode(body.constData());
            FUZZ_CHECK(back.size() == 1 && back[0].streams.size() == 2);
        }
    }
    return 0;
}
