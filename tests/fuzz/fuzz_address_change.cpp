// Replies 3809 and 3810 (address changes) as the channel window reads them:
// AddressChangeReader, then each change as the window takes it, copied
// bounded into an address-change request.
#include "FuzzCheck.h"

#include "channels/AddressChangeReader.h"
#include "channels/IpChangeRequest.h"
#include "common/Ipv4Address.h"
#include "device/DeviceRecord.h"

namespace {

void take(const AddressChange& c)
{
    IpChangeRequest r = IpChangeRequest::zeroed();
    copyField(r.device.ipAddress, c.oldAddress.constData());
    copyField(r.newAddress, c.newAddress.constData());
    copyField(r.device.netmask, c.netmask.constData());
    copyField(r.device.gateway, c.gateway.constData());
    FUZZ_CHECK(strnlen(r.device.ipAddress, sizeof(r.device.ipAddress)) < sizeof(r.device.ipAddress));
    FUZZ_CHECK(strnlen(r.newAddress, sizeof(r.newAddress)) < sizeof(r.newAddress));
    // Only a dotted address, which always fits the 16-byte field, is taken.
    if (Ipv4Address::isDotted(QString::fromLatin1(c.newAddress)))
        FUZZ_CHECK(c.newAddress.size() < int(sizeof(r.device.ipAddress)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    AddressChange one;
    if (AddressChangeReader::readSingle(text.c_str(), &one))
        take(one);
    for (const AddressChange& c : AddressChangeReader::readBatch(text.c_str()))
        take(c);
    return 0;
}
