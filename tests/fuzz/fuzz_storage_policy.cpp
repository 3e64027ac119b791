// Reply 3502 (storage policy) through DiskListXml, as the Disk page reads
// it.
#include "FuzzCheck.h"

#include "config/DiskListXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    const std::optional<int> policy = DiskListXml::readPolicy(text.c_str());
    FUZZ_CHECK(!policy || *policy == 0 || *policy == 1);
    return 0;
}
