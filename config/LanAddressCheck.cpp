/*
 * Recognises dotted IPv4 texts and tests whether a LAN's address fits its mask and gateway,
 * working on 32-bit numbers.
 */
#include "config/LanAddressCheck.h"

namespace {
// The branches cover 0 to 199, 200 to 249 and 250 to 255; "007" passes, "256" does not.
const char kPart[] = "([01]?\\d\\d?|2[0-4]\\d|25[0-5])";
}

const QRegularExpression& LanAddressCheck::dottedIpv4()
{
    static const QRegularExpression expression(QStringLiteral("^%1\\.%1\\.%1\\.%1$")
                                                   .arg(QLatin1String(kPart)));
    return expression;
}

bool LanAddressCheck::isDottedIpv4(const QString& text)
{
    return dottedIpv4().match(text).hasMatch();
}

uint32_t LanAddressCheck::parse(const char* text)
{
    const QString t = QString::fromUtf8(text ? text : "");
    if (!isDottedIpv4(t))
        return 0xFFFFFFFFu;
    uint32_t value = 0;
    for (const QString& part : t.split(QLatin1Char('.')))
        value = (value << 8) | uint32_t(part.toUInt());
    return value;
}

LanAddressCheck::Subnet LanAddressCheck::subnet(const char* address, const char* netmask,
                                                const char* gateway)
{
    const uint32_t ip = parse(address);
    const uint32_t mask = parse(netmask);
    const uint32_t gw = parse(gateway);
    if ((ip & mask) != (gw & mask))
        return OutsideGatewaySubnet;
    const uint32_t host = ip & ~mask;
    if (host == 0 || host == ~mask)
        return InvalidHost;
    return SubnetOk;
}
