// Reply 3500 (disk list) through DiskListXml, as the Disk page reads it.
#include "FuzzCheck.h"

#include "config/DiskListXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    for (const DiskRow& row : DiskListXml::read(text.c_str())) {
        const DiskRecord& d = row.record;
        FUZZ_CHECK(strnlen(d.DevName, sizeof(d.DevName)) < sizeof(d.DevName));
        FUZZ_CHECK(d.Total != 0);
        FUZZ_CHECK(row.totalText.endsWith(QLatin1String("B")));
        FUZZ_CHECK(row.usedText.isEmpty() || row.usedText.endsWith(QLatin1String("B")));
        // What a format of it would send.
        FUZZ_CHECK(DiskListXml::formatBody(d).startsWith("<FORMAT_PARAM\r\nDevIndex=\""));
    }
    return 0;
}
