/*
 * Turns one search reply into a camera record. The checks run before the record is touched, so out
 * keeps its old content for NotAHit and NoProtocol. After them it is zeroed and filled from the
 * attributes, with the port going to the field that the protocol selects.
 */
#include "channels/SearchHitReader.h"

#include "channels/ChannelRecord.h"
#include "common/TextHelpers.h"
#include "device/DeviceRecord.h"

#include <QDomDocument>
#include <QDomElement>

namespace {

// The attribute's bytes as they came (the text is read as Latin-1).
template <size_t N>
void copyAttribute(const QDomElement& e, const char* name, char (&field)[N])
{
    copyField(field, e.attribute(QLatin1String(name)).toLatin1().constData());
}

} // namespace

SearchHitReader::Result SearchHitReader::read(const char* xml, ChannelRecord* out)
{
    if (!xml || !out)
        return NotAHit;
    QDomDocument doc;
    if (!doc.setContent(QString::fromLatin1(xml)))
        return NotAHit;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("IPCINFO"))
        return NotAHit;
    if (!root.hasAttribute(QStringLiteral("Protocol")))
        return NoProtocol;

    *out = ChannelRecord::zeroed();
    // The comparison minds case and has no third outcome: any text but "VXP", "vxp" included,
    // gives 1.
    out->protocol = root.attribute(QStringLiteral("Protocol")) == QLatin1String("VXP") ? 0 : 1;
    copyAttribute(root, "IPAddress", out->ipAddress);
    copyAttribute(root, "SN", out->serialNumber);
    // The name travels as hex digits. The decoded bytes are stored as they are; SearchedDevices
    // reads them as GBK for its table.
    const QByteArray name = root.attribute(QStringLiteral("OsdName")).toLatin1();
    hexToBytes(name.constData(), out->deviceName, sizeof(out->deviceName));
    copyAttribute(root, "Username", out->username);
    copyAttribute(root, "Password", out->password);
    // A missing or non-numeric port becomes 0, and the other protocol's port is 0 from the
    // zeroing.
    bool ok = false;
    const uint port = root.attribute(QStringLiteral("CtrlPort")).toUInt(&ok);
    (out->protocol == 0 ? out->vxpPort : out->onvifPort) = ok ? port : 0;
    copyAttribute(root, "MacAddress", out->macAddress);
    copyAttribute(root, "Netmask", out->netmask);
    copyAttribute(root, "Gateway", out->gateway);
    copyAttribute(root, "DNS1", out->dns1);
    copyAttribute(root, "DNS2", out->dns2);
    copyAttribute(root, "IpcVer", out->version);
    return Hit;
}
