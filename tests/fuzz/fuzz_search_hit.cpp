// Reply 3801 (a LAN-search hit) as the channel window reads it:
// SearchHitReader, then the merge into the search list and the searched
// table's row (names read as GBK).
#include "FuzzCheck.h"

#include "channels/ChannelRecord.h"
#include "channels/SearchHitReader.h"
#include "channels/SearchedDevices.h"

namespace {

template <size_t N>
bool terminated(const char (&field)[N])
{
    return strnlen(field, N) < N;
}

bool allTerminated(const ChannelRecord& r)
{
    return terminated(r.ipAddress) && terminated(r.macAddress) && terminated(r.netmask)
        && terminated(r.gateway) && terminated(r.dns1) && terminated(r.dns2) && terminated(r.username)
        && terminated(r.password) && terminated(r.serialNumber) && terminated(r.deviceName)
        && terminated(r.version);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    ChannelRecord hit = ChannelRecord::zeroed();
    const SearchHitReader::Result result = SearchHitReader::read(text.c_str(), &hit);
    FUZZ_CHECK(allTerminated(hit));
    if (result != SearchHitReader::Hit)
        return 0;
    FUZZ_CHECK(hit.protocol <= 1 && hit.addState == 0);
    FUZZ_CHECK(hit.protocol == 0 ? hit.onvifPort == 0 : hit.vxpPort == 0);
    // The same camera twice, as the recorder may report it, then once more
    // over VXP: the list keeps one record and one row.
    SearchedDevices searched;
    searched.merge(hit);
    searched.appendRow(hit);
    ChannelRecord again = hit;
    again.protocol = 0;
    FUZZ_CHECK(searched.merge(again) == SearchedDevices::Updated);
    FUZZ_CHECK(searched.records().size() == 1 && allTerminated(searched.records().first()));
    int row = -1;
    FUZZ_CHECK(searched.findRow(hit.ipAddress, &row) && row == 0);
    return 0;
}
