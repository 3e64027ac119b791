// Reply 2505 (time settings) through TimeConfigXml, as the Time page reads
// it.
#include "FuzzCheck.h"

#include "config/TimeConfigXml.h"

namespace {

void checkRule(const std::optional<DstRule>& r)
{
    if (!r)
        return;
    FUZZ_CHECK(r->monthRow >= -1 && r->monthRow < 12);
    FUZZ_CHECK(r->weekRow >= -1 && r->weekRow < 5);
    FUZZ_CHECK(r->weekdayRow >= -1 && r->weekdayRow < 7);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    const TimeConfigReply r = TimeConfigXml::read(text.c_str());
    if (!r.valid)
        FUZZ_CHECK(!r.zone && !r.format && !r.time && !r.dstEnabled && !r.advance && !r.start && !r.end);
    // The zone indexes the page's offset table, the format its combo.
    FUZZ_CHECK(!r.zone || (*r.zone >= 0 && *r.zone < TimeConfigXml::kZones));
    FUZZ_CHECK(!r.format || (*r.format >= 0 && *r.format < TimeConfigXml::kFormats));
    FUZZ_CHECK(!r.time || r.time->isValid());
    FUZZ_CHECK(!r.advance || !*r.advance || !r.adjustText.startsWith(QLatin1Char('-')));
    checkRule(r.start);
    checkRule(r.end);
    return 0;
}
