// Reply 2005 (LAN settings) as the network page reads it, through
// NetworkConfigFormat; what it read goes back out in the page's write.
#include "FuzzCheck.h"

#include "config/NetworkConfigFormat.h"

namespace {

template <size_t N>
bool terminated(const char (&field)[N])
{
    return strnlen(field, N) < N;
}

bool terminated(const LanConfigRecord& r)
{
    return terminated(r.ipAddress) && terminated(r.netmask) && terminated(r.gateway)
        && terminated(r.macAddress);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    const NetworkConfigReply r = NetworkConfigFormat::read(text.c_str());
    if (!r.valid)
        FUZZ_CHECK(!r.hasLan && !r.hasMode && !r.hasLan1);
    FUZZ_CHECK(terminated(r.lan) && terminated(r.lan1));
    NetworkConfigBody body;
    body.lan[0] = r.lan;
    body.lan[1] = r.lan1;
    body.dns1 = r.dns1;
    body.dns2 = r.dns2;
    body.cloudId = r.cloudId;
    const QByteArray out = NetworkConfigFormat::body(body);
    // Whatever the recorder sent, the write stays three elements.
    FUZZ_CHECK(out.startsWith("<LANConfig\r\n") && out.endsWith("\r\n/>"));
    FUZZ_CHECK(out.count("/>") == 3 && out.count('<') == 3);
    return 0;
}
