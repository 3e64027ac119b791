/*
 * Builds request bodies as text. Each static builder fills a local ChannelRequestBody through
 * blockStart, attribute and protocol, and ends with done. All text passes through raw, the one
 * place where the size limit is kept. Once a piece does not fit, m_overflow stays set and later
 * pieces are dropped too, so a shorter one cannot slip in after a gap; done then returns false and
 * leaves the caller's output as it was.
 */
#include "channels/ChannelRequestBody.h"

#include "channels/ChannelRecord.h"
#include "channels/DeviceEntry.h"
#include "channels/IpChangeRequest.h"
#include "common/TextHelpers.h"

#include <QRegularExpression>

#include <cstring>

namespace {

// A fixed field's text, never read past its end.
template <size_t N>
QByteArray field(const char (&text)[N])
{
    // A 16-byte field filled to its last byte, with no zero, gives 16 bytes; otherwise the text
    // ends at the first zero.
    return QByteArray(text, int(strnlen(text, N)));
}

} // namespace

void ChannelRequestBody::raw(const QByteArray& text)
{
    // One byte is kept for the terminating zero, so the text may reach 51199 bytes. With 51190
    // present, 9 more fit and 10 are refused.
    if (m_overflow || m_text.size() + text.size() > kLimit - 1) {
        m_overflow = true;
        return;
    }
    m_text.append(text);
}

void ChannelRequestBody::attribute(const char* name, const QByteArray& value)
{
    // The name goes out unescaped, so it must be a plain literal as in the builders below; only
    // the value may hold typed text.
    raw(QByteArray(name) + "=\"" + xmlEscaped(value, XmlDropNul) + "\"\n");
}

void ChannelRequestBody::attribute(const char* name, int value)
{
    attribute(name, QByteArray::number(value));
}

void ChannelRequestBody::protocol(unsigned protocol)
{
    attribute("Protocol", protocol == 0 ? QByteArray("VXP") : QByteArray("ONVIF"));
}

bool ChannelRequestBody::done(QByteArray* out) const
{
    if (m_overflow || !out)
        return false;
    *out = m_text;
    return true;
}

bool ChannelRequestBody::add(const DeviceEntry* entries, int count, QByteArray* out)
{
    // An empty list is refused, so no body without a block is made.
    if (!entries || count < 1)
        return false;
    ChannelRequestBody b;
    for (int i = 0; i < count; ++i) {
        const DeviceEntry& e = entries[i];
        b.blockStart();
        // The number is written as the entry holds it, so the caller must have put the 0-based row
        // there.
        b.attribute("ChannelId", e.channelId);
        b.protocol(e.protocol);
        b.attribute("IPAddress", field(e.ipAddress));
        b.attribute("CtrlPort", e.port);
        b.attribute("Username", field(e.username));
        b.attribute("Password", field(e.password));
        b.blockEnd();
    }
    return b.done(out);
}

bool ChannelRequestBody::deleteOne(int channelId, QByteArray* out)
{
    ChannelRequestBody b;
    // A single channel's attributes sit on REQUEST_PARAM itself, while the bodies for several use
    // one ChannelInfo block each.
    b.raw("<REQUEST_PARAM \n");
    b.attribute("ChannelId", channelId);
    b.raw("/>");
    return b.done(out);
}

bool ChannelRequestBody::deleteSeveral(const int* channelIds, int count, QByteArray* out)
{
    if (!channelIds || count < 1)
        return false;
    ChannelRequestBody b;
    for (int i = 0; i < count; ++i) {
        b.blockStart();
        b.attribute("ChannelId", channelIds[i]);
        b.blockEnd();
    }
    return b.done(out);
}

bool ChannelRequestBody::batchModify(const IpChangeRequest* requests, int count, QByteArray* out)
{
    if (!requests || count < 1)
        return false;
    ChannelRequestBody b;
    for (int i = 0; i < count; ++i) {
        const ChannelRecord& d = requests[i].device;
        b.blockStart();
        b.protocol(d.protocol);
        // The device must still hold its present address here; the wanted one travels separately
        // in newAddress.
        b.attribute("IPAddressOld", field(d.ipAddress));
        b.attribute("IPAddressNew", field(requests[i].newAddress));
        b.attribute("Username", field(d.username));
        b.attribute("Password", field(d.password));
        b.attribute("SN", field(d.serialNumber));
        b.attribute("MacAddress", field(d.macAddress));
        b.attribute("Netmask", field(d.netmask));
        b.attribute("Gateway", field(d.gateway));
        b.attribute("DNS1", field(d.dns1));
        b.attribute("DNS2", field(d.dns2));
        // The protocol picks the port: with protocol 1, vxpPort 0 and onvifPort 80 this writes 80.
        b.attribute("CtrlPort", int(d.protocol == 0 ? d.vxpPort : d.onvifPort));
        b.blockEnd();
    }
    return b.done(out);
}

bool ChannelRequestBody::modifyOne(const ChannelRecord& d, const QByteArray& newAddress,
                                   const QByteArray& username, const QByteArray& password,
                                   const QByteArray& netmask, const QByteArray& gateway,
                                   QByteArray* out)
{
    ChannelRequestBody b;
    b.raw("<REQUEST_PARAM \n");
    b.protocol(d.protocol);
    b.attribute("IPAddressOld", field(d.ipAddress));
    // The five values passed in replace the record's own, and are escaped like the others.
    b.attribute("IPAddressNew", newAddress);
    b.attribute("Username", username);
    b.attribute("Password", password);
    b.attribute("SN", field(d.serialNumber));
    b.attribute("MacAddress", field(d.macAddress));
    b.attribute("Netmask", netmask);
    b.attribute("Gateway", gateway);
    b.attribute("DNS1", field(d.dns1));
    b.attribute("DNS2", field(d.dns2));
    b.attribute("CtrlPort", int(d.protocol == 0 ? d.vxpPort : d.onvifPort));
    b.raw("/>");
    return b.done(out);
}

QByteArray ChannelRequestBody::withoutPasswords(const QByteArray& body)
{
    // Values are escaped, so no quote ends one early.
    static const QRegularExpression password(QStringLiteral("Password=\"[^\"]*\""));
    // Latin-1 maps each byte to one character and back, so UTF-8 names in the body come through
    // unchanged.
    return QString::fromLatin1(body).replace(password, QStringLiteral("Password=\"\"")).toLatin1();
}
