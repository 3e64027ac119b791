// Reply 2005 (LAN settings) through DeviceReplyParser::parseLanConfig.
#include "FuzzCheck.h"

#include "app/DeviceReplyParser.h"
#include "device/DeviceRecord.h"

#include <memory>

namespace {

// Arbitrary text goes through the LAN reply parser into a fresh record. A refused reply must leave
// the netmask untouched, and whether or not parsing succeeds the five address fields must keep a
// terminator inside their arrays.
template <size_t N>
bool terminated(const char (&field)[N])
{
    return strnlen(field, N) < N;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    auto rec = std::make_unique<DeviceRecord>();
    // Set before the parse, so that a write made by a failed parse shows up.
    copyField(rec->netmask, "255.255.255.0");
    const bool ok = DeviceReplyParser::parseLanConfig(text.c_str(), rec.get());
    if (!ok)
        FUZZ_CHECK(std::strcmp(rec->netmask, "255.255.255.0") == 0);
    FUZZ_CHECK(terminated(rec->netmask) && terminated(rec->gateway) && terminated(rec->mac)
               && terminated(rec->dns1) && terminated(rec->dns2));
    return 0;
}
