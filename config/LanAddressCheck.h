#ifndef LANADDRESSCHECK_H
#define LANADDRESSCHECK_H

#include <QRegularExpression>
#include <QString>

#include <cstdint>

// The address rules of the network pages: the one dotted IPv4 expression,
// and the subnet test of a LAN's address, mask and gateway.
class LanAddressCheck {
public:
    enum Subnet {
        SubnetOk,
        OutsideGatewaySubnet, // address AND mask differs from gateway AND mask
        InvalidHost,          // host part zero or all ones
    };

    // The expression, matched as a whole (also the edits' validator).
    static const QRegularExpression& dottedIpv4();
    static bool isDottedIpv4(const QString& text);
    // A dotted address as a 32-bit number; a text that does not parse
    // counts as all ones, as the sockets library's parser answers.
    static uint32_t parse(const char* text);
    static Subnet subnet(const char* address, const char* netmask, const char* gateway);
};

#endif // LANADDRESSCHECK_H
