/*
 * Translates the network page's reply into records and texts, and the page's values into a body of
 * three elements. Reading walks the top-level children and dispatches on their tag, so their order
 * does not matter, whereas writing uses a fixed order. The two LAN elements share one reader and
 * one writer for their common attributes, and what only the first LAN has is added around those.
 */
#include "config/NetworkConfigFormat.h"

#include "config/AttributeElement.h"
#include "config/ReplyText.h"
#include "config/Utf8Field.h"

#include <QDomDocument>
#include <QDomElement>

namespace {

// A missing attribute gives an empty text, so callers cannot tell it from an empty value.
QString textOf(const QDomElement& e, const char* name)
{
    return e.attribute(QLatin1String(name));
}

int numberOf(const QDomElement& e, const char* name)
{
    return e.attribute(QLatin1String(name)).toInt(); // 0 when no number
}

// The attributes both LAN elements share.
void readLan(const QDomElement& e, LanConfigRecord* rec)
{
    *rec = LanConfigRecord();
    // The record has just been reset, so a repeated element leaves nothing of the earlier one
    // behind.
    rec->dhcp = numberOf(e, "DHCP");
    copyUtf8Field(rec->ipAddress, textOf(e, "IPAddress"));
    copyUtf8Field(rec->netmask, textOf(e, "Netmask"));
    copyUtf8Field(rec->gateway, textOf(e, "Gateway"));
    copyUtf8Field(rec->macAddress, textOf(e, "MacAddress"));
    rec->conflictSelfAda = numberOf(e, "ConflictSelfAda");
}

// The addresses are kept twice: in the record's fixed-size fields and as full texts in the reply.
void readFirstLan(const QDomElement& e, NetworkConfigReply* out)
{
    out->hasLan = true;
    readLan(e, &out->lan);
    out->ipAddress = textOf(e, "IPAddress");
    out->netmask = textOf(e, "Netmask");
    out->gateway = textOf(e, "Gateway");
    out->macAddress = textOf(e, "MacAddress");
    out->dns1 = textOf(e, "DNS1");
    out->dns2 = textOf(e, "DNS2");
    out->login = numberOf(e, "Login");
    out->cloudId = textOf(e, "CloundID");
    out->mtuText = textOf(e, "MTU");
    // This has to follow readLan, whose reset puts mtu back to 0. A text that is no number also
    // gives 0, while mtuText keeps it as received.
    out->lan.mtu = out->mtuText.toInt();
}

// The overload for a record's zero-terminated UTF-8 fields, the way back from copyUtf8Field.
QString textOf(const char* field)
{
    return QString::fromUtf8(field);
}

// The attributes both LAN elements begin with.
void addLanAddresses(AttributeElement& e, const LanConfigRecord& lan)
{
    // The order of these calls is the order of the lines in the body.
    e.add(QStringLiteral("DHCP"), lan.dhcp)
        .add(QStringLiteral("IPAddress"), textOf(lan.ipAddress))
        .add(QStringLiteral("Netmask"), textOf(lan.netmask))
        .add(QStringLiteral("Gateway"), textOf(lan.gateway))
        .add(QStringLiteral("MacAddress"), textOf(lan.macAddress));
}

} // namespace

NetworkConfigReply NetworkConfigFormat::read(const char* xml)
{
    NetworkConfigReply out;
    QDomDocument doc;
    if (!ReplyText::readWrapped(xml, &doc))
        return out;
    // Set before any element is seen: a reply with no known tag is valid, with hasLan, hasMode and
    // hasLan1 left false.
    out.valid = true;
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement()) {
        // Unknown tags are skipped, and a repeated one overwrites what the earlier one gave.
        const QString tag = e.tagName();
        if (tag == QLatin1String("LANConfig")) {
            readFirstLan(e, &out);
        } else if (tag == QLatin1String("NetworkLanMode")) {
            out.hasMode = true;
            out.mode = numberOf(e, "Mode");
            out.defaultRoute = numberOf(e, "DefaultGateWayIndex");
        } else if (tag == QLatin1String("LAN1Config")) {
            out.hasLan1 = true;
            readLan(e, &out.lan1);
        }
    }
    return out;
}

QByteArray NetworkConfigFormat::body(const NetworkConfigBody& v)
{
    // The first record is written as LANConfig, the second as LAN1Config.
    const LanConfigRecord& a = v.lan[0];
    const LanConfigRecord& b = v.lan[1];
    AttributeElement lan("LANConfig");
    addLanAddresses(lan, a);
    // ConflictSelfAda stays out of the shared helper because its place differs: after MTU here,
    // right after MacAddress in LAN1Config. The MTU comes from the body's own field, not from the
    // record's mtu.
    lan.add("DNS1", v.dns1)
        .add("DNS2", v.dns2)
        .add("Login", v.login)
        .add("CloundID", v.cloudId)
        .add("MTU", v.mtu)
        .add("ConflictSelfAda", a.conflictSelfAda);
    AttributeElement mode("NetworkLanMode");
    mode.add("Mode", v.mode).add("DefaultGateWayIndex", v.defaultRoute);
    AttributeElement lan1("LAN1Config");
    addLanAddresses(lan1, b);
    lan1.add("ConflictSelfAda", b.conflictSelfAda);
    return AttributeElement::join({lan.text(), mode.text(), lan1.text()});
}
