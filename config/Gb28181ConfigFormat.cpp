/*
 * Translates the GB28181 settings from a reply into a struct and from the struct into a write
 * body. One table pairs attribute names with struct members and drives both directions, so a text
 * read under a name is written under that name. The two integer attributes are handled beside the
 * table, and the channel IDs get their names from channelAttribute in both directions.
 */
#include "config/Gb28181ConfigFormat.h"

#include "config/AttributeElement.h"
#include "config/ReplyText.h"

#include <QDomDocument>
#include <QDomElement>

namespace {

// The text attributes in the body's order, and where each is kept.
struct TextAttribute {
    const char* name;
    // A pointer to member: it names a field, and s.*value picks that field in a given settings
    // object.
    QString Gb28181Settings::*value;
};
// A new text attribute needs only a row here to be read and written; its place decides its line in
// the body.
const TextAttribute kTextAttributes[] = {
    {"LocalPort", &Gb28181Settings::localPort},
    {"SipServerID", &Gb28181Settings::serverId},
    {"SipServerDomain", &Gb28181Settings::serverDomain},
    {"SipServerIP", &Gb28181Settings::serverIp},
    {"SipServerPort", &Gb28181Settings::serverPort},
    {"SipUserID", &Gb28181Settings::userId},
    {"SipUserPassword", &Gb28181Settings::userPassword},
    {"SipRegExpires", &Gb28181Settings::regExpires},
    {"SipHeartBeatCycle", &Gb28181Settings::heartBeatCycle},
    {"SipHeartBeatTimeOutNum", &Gb28181Settings::heartBeatTimeOutNum},
};

Gb28181Settings settingsOf(const QDomElement& e)
{
    Gb28181Settings s;
    // A missing or non-numeric Enable counts as 0. Any other number is on, so "2" is read as true
    // and goes back as 1.
    s.enable = e.attribute(QStringLiteral("Enable")).toInt() != 0;
    s.defaultLanIndex = e.attribute(QStringLiteral("DefaultLanIndex")).toInt();
    for (const TextAttribute& a : kTextAttributes)
        s.*a.value = e.attribute(QLatin1String(a.name));
    return s;
}

} // namespace

QString Gb28181ConfigFormat::channelAttribute(int channel)
{
    return QStringLiteral("ch%1_SipDeviceID").arg(channel);
}

Gb28181Reply Gb28181ConfigFormat::read(const char* xml, int channelCount)
{
    Gb28181Reply out;
    QDomDocument doc;
    if (!ReplyText::readWrapped(xml, &doc))
        return out;
    out.valid = true;
    QDomElement last;
    const QString tag = QStringLiteral("GB28181Config");
    for (QDomElement e = doc.documentElement().firstChildElement(tag); !e.isNull();
         e = e.nextSiblingElement(tag))
        last = e;
    // A well-formed reply without the element stays valid, but hasConfig is false and channelIds
    // is empty.
    if (last.isNull())
        return out;
    out.hasConfig = true;
    out.settings = settingsOf(last);
    // Channels count from 1 and the list from 0, so ch1_SipDeviceID lands at index 0. Missing IDs
    // still take a place, which keeps the positions aligned.
    for (int n = 1; n <= channelCount; ++n)
        out.channelIds.append(last.attribute(channelAttribute(n)));
    return out;
}

QByteArray Gb28181ConfigFormat::body(const Gb28181Settings& s, const std::vector<SipChannelEntry>& channels)
{
    AttributeElement e("GB28181Config");
    e.add(QStringLiteral("Enable"), s.enable ? 1 : 0);
    e.add(QStringLiteral("DefaultLanIndex"), s.defaultLanIndex);
    for (const TextAttribute& a : kTextAttributes)
        e.add(QLatin1String(a.name), s.*a.value);
    // The name follows the entry's own channel, not its position: entries for 1 and 3 write
    // ch1_SipDeviceID and ch3_SipDeviceID.
    for (const SipChannelEntry& c : channels)
        e.add(channelAttribute(c.channel), QString::fromUtf8(c.sipId));
    return e.blankLine().text();
}
