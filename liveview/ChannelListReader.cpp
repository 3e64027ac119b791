/*
 * Turns the channel list XML into entries, one per ChannelInfo directly under the root, in
 * document order. Null text gives an empty list.
 */
#include "liveview/ChannelListReader.h"

#include <QDomDocument>
#include <QDomElement>

namespace {

int protocolOf(const QString& protocol)
{
    if (protocol == QLatin1String("VXP"))
        return 0;
    if (protocol == QLatin1String("ONVIF"))
        return 1;
    if (protocol == QLatin1String("RTSP"))
        return 2;
    // The match is case-sensitive; an unknown protocol still yields an entry, so later positions
    // do not shift.
    return -1;
}

} // namespace

QVector<ChannelListEntry> ChannelListReader::read(const char* xml)
{
    QVector<ChannelListEntry> entries;
    if (!xml)
        return entries;
    QDomDocument doc;
    // XML allows a single root element, so the wrapper lets several top-level elements parse
    // together.
    doc.setContent(QStringLiteral("<MESSAGE_BODY>") + QString::fromUtf8(xml)
                   + QStringLiteral("</MESSAGE_BODY>"));
    const QDomElement root = doc.documentElement();
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() != QLatin1String("ChannelInfo"))
            continue;
        ChannelListEntry entry;
        entry.protocol = protocolOf(e.attribute(QStringLiteral("Protocol")));
        entry.channelId = e.attribute(QStringLiteral("ChannelId"));
        // Keep the triple n: a name that is not found reads as an empty string.
        entry.hexName = e.attribute(QStringLiteral("ChannnelName"));
        entries.append(entry);
    }
    return entries;
}
