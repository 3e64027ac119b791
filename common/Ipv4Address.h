#ifndef IPV4ADDRESS_H
#define IPV4ADDRESS_H

#include <QString>
#include <QtGlobal>

// Dotted IPv4 texts as the dialogs and the channel window check them: the
// one regular expression (matched as a whole) and the subnet tests on
// 32-bit values.
class Ipv4Address {
public:
    // The expression of the line-edit validators.
    static QString pattern();
    static bool isDotted(const QString& text);
    // The text as inet_addr reads it, in host order; all ones for a text it
    // does not read.
    static quint32 value(const QString& text);
    // address AND mask equals gateway AND mask.
    static bool inSubnet(const QString& address, const QString& netmask, const QString& gateway);
    // The host part (address AND NOT mask) is neither zero nor all ones.
    static bool hasValidHost(const QString& address, const QString& netmask);
};

#endif // IPV4ADDRESS_H
