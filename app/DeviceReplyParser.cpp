#include "app/DeviceReplyParser.h"

#include "device/DeviceRecord.h"

#include <QDomDocument>
#include <QDomElement>

#include <tinyxml.h>

#include <cstring>

bool DeviceReplyParser::parseCapabilities(const char* xml, CapabilityFlags* out)
{
    if (!out)
        return false;
    *out = CapabilityFlags();
    if (!xml)
        return false;
    TiXmlDocument doc;
    doc.Parse(xml, nullptr, TIXML_ENCODING_LEGACY);
    if (doc.Error())
        return false;
    const TiXmlElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Value(), "RESPONSE_PARAM") != 0)
        return false;
    const char* value = root->Attribute("SystemConfigString");
    const char* caps = value ? value : "";
    auto has = [caps](const char* token) { return std::strstr(caps, token) != nullptr; };
    out->gb28181Nvr = has("GB28181_NVR");
    // The alarm input only counts on a recorder that speaks GB28181.
    out->alarmInGb28181 = out->gb28181Nvr && has("GB28181_ALARM_INPUT");
    out->multipleIp = has("Multiple_IP");
    out->useVxp = has("stream_on_vxp");
    out->agingDataReset = has("AgingData_Reset");
    out->dateFormatV2 = has("DateFormat_V2");
    out->ptzOrbitLocusLocate = has("Ptz_Orbit_Locus_Locate");
    out->iotPtzControl = has("iot_ptz_control");
    return true;
}

bool DeviceReplyParser::parseLanConfig(const char* xml, DeviceRecord* rec)
{
    if (!xml || !rec)
        return false;
    const QByteArray wrapped = QByteArrayLiteral("<MESSAGE_BODY>") + QByteArray(xml)
        + QByteArrayLiteral("</MESSAGE_BODY>");
    QDomDocument doc;
    if (!doc.setContent(wrapped))
        return false;
    const QString tag = QStringLiteral("LANConfig");
    for (QDomElement e = doc.documentElement().firstChildElement(tag); !e.isNull();
         e = e.nextSiblingElement(tag)) {
        copyField(rec->netmask, e.attribute(QStringLiteral("Netmask")).toUtf8().constData());
        copyField(rec->gateway, e.attribute(QStringLiteral("Gateway")).toUtf8().constData());
        copyField(rec->mac, e.attribute(QStringLiteral("MacAddress")).toUtf8().constData());
        copyField(rec->dns1, e.attribute(QStringLiteral("DNS1")).toUtf8().constData());
        copyField(rec->dns2, e.attribute(QStringLiteral("DNS2")).toUtf8().constData());
    }
    return true;
}
