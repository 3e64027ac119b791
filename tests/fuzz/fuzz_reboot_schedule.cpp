// Reply 3020 (reboot schedule) through RebootScheduleXml, as the Maintain
// page reads it.
#include "FuzzCheck.h"

#include "config/RebootScheduleXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    const RebootScheduleReply r = RebootScheduleXml::read(text.c_str());
    if (!r.valid)
        FUZZ_CHECK(!r.row && !r.hasTime);
    FUZZ_CHECK(!r.row || (*r.row >= 0 && *r.row < RebootScheduleXml::kRows));
    FUZZ_CHECK(!r.time.isValid() || r.hasTime);
    return 0;
}
