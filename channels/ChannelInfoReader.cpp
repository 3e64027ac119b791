/*
 * Turns the ChannelInfo elements of a reply into entries of attribute bytes, leaving their
 * interpretation to the caller.
 */
#include "channels/ChannelInfoReader.h"

#include "channels/ReplyElements.h"

QVector<ChannelInfoEntry> ChannelInfoReader::read(const char* xml)
{
    QVector<ChannelInfoEntry> out;
    for (const QDomElement& e : replyElements(xml, QStringLiteral("ChannelInfo"))) {
        auto bytes = [&e](const char* name) { return e.attribute(QLatin1String(name)).toLatin1(); };
        // The braces fill ChannelInfoEntry by position, so this order must follow its fields.
        out.append({bytes("ChannelId"), bytes("IpAddr"), bytes("Protocol"), bytes("ChannnelName"),
                    bytes("Status"), bytes("Username"), bytes("Password"), bytes("CtrlPort")});
    }
    return out;
}
