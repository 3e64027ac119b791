/*
 * Checks dotted addresses by expression and compares them as host-order integers, so that masks
 * apply bitwise.
 */
#include "common/Ipv4Address.h"

#include <QRegularExpression>

#include <arpa/inet.h>

QString Ipv4Address::pattern()
{
    // The alternatives cover 0 to 199, 200 to 249 and 250 to 255; a leading zero as in "01"
    // passes.
    const QString part = QStringLiteral("([01]?\\d\\d?|2[0-4]\\d|25[0-5])");
    return QStringLiteral("^%1\\.%1\\.%1\\.%1$").arg(part);
}

bool Ipv4Address::isDotted(const QString& text)
{
    // "$" alone would also pass a text with a line feed at its end.
    static const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern()));
    return expression.match(text).hasMatch();
}

quint32 Ipv4Address::value(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return ntohl(inet_addr(bytes.constData()));
}

bool Ipv4Address::inSubnet(const QString& address, const QString& netmask, const QString& gateway)
{
    const quint32 mask = value(netmask);
    return (value(address) & mask) == (value(gateway) & mask);
}

bool Ipv4Address::hasValidHost(const QString& address, const QString& netmask)
{
    const quint32 mask = value(netmask);
    const quint32 host = value(address) & ~mask;
    return host != 0 && host != ~mask;
}
