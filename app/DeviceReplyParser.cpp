/*
 * Turns the recorder's reply and status texts into flags, numbers and fields of a DeviceRecord.
 * The functions keep no state of their own: results go to the caller's out parameters, the record
 * or the return value. Replies in XML go through an XML parser, while the short status texts are
 * read character by character or as one number. The only order that matters is that channelState
 * reads what parseChannelStates stored earlier.
 */
#include "app/DeviceReplyParser.h"

#include "device/DeviceRecord.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>

#include <tinyxml.h>

#include <cstring>
#include <limits>
#include <string>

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
    // A token counts wherever it occurs in the attribute, so the separators between tokens do not
    // matter. A missing attribute has become an empty text, in which no token is found.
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
    // XML allows one root element, so the wrapper lets a reply hold several LANConfig elements
    // side by side.
    const QByteArray wrapped = QByteArrayLiteral("<MESSAGE_BODY>") + QByteArray(xml)
        + QByteArrayLiteral("</MESSAGE_BODY>");
    QDomDocument doc;
    if (!doc.setContent(wrapped))
        return false;
    const QString tag = QStringLiteral("LANConfig");
    // Each element writes the same fields, so the last one wins, and a missing attribute is copied
    // as an empty text. A well-formed reply without a LANConfig child changes nothing and still
    // returns true.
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

int DeviceReplyParser::parseChannelCount(const char* text, int max)
{
    if (!text)
        return 0;
    bool ok = false;
    // With max 32, " 16 " gives 16, while "40" and "16ch" both give 0.
    const int count = QByteArray(text).trimmed().toInt(&ok);
    return ok && count >= 1 && count <= max ? count : 0;
}

bool DeviceReplyParser::parseChannelStates(const char* text, DeviceRecord* rec)
{
    if (!text || !rec)
        return false;
    char states[sizeof(rec->channelStates)];
    // The text is cut before it is compared. Otherwise one longer than the field would differ from
    // the stored states every time and be reported as a change again and again.
    copyField(states, text);
    if (std::strcmp(rec->channelStates, states) == 0)
        return false;
    copyField(rec->channelStates, states);
    return true;
}

int DeviceReplyParser::parseLiveHandle(const char* text)
{
    if (!text || text[0] < '1' || text[0] > '9')
        return 0;
    long long value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return 0;
        value = value * 10 + (*c - '0');
        // Checking after each digit keeps the next multiplication by ten within long long, however
        // long the text is. With a 32-bit int, "2147483647" is accepted and "2147483648" gives 0.
        if (value > std::numeric_limits<int>::max())
            return 0;
    }
    return int(value);
}

bool DeviceReplyParser::parseSaveEnd(const char* text, int* handle, int* result)
{
    const char* space = text ? std::strchr(text, ' ') : nullptr;
    // The rest after the first space must match as a whole: "12 0" yields 12 and 0, but "12  0"
    // with two spaces is refused.
    if (!space || (std::strcmp(space + 1, "0") != 0 && std::strcmp(space + 1, "-1") != 0))
        return false;
    const std::string first(text, size_t(space - text));
    const int h = parseLiveHandle(first.c_str());
    if (h <= 0)
        return false;
    *handle = h;
    *result = space[1] == '0' ? 0 : -1;
    return true;
}

int DeviceReplyParser::channelState(const DeviceRecord& rec, int channel)
{
    // The bounded count also holds for a field filled to its last byte without a terminator. For
    // states "102", channel 3 gives 2 and channel 4 gives 0.
    const int covered = int(strnlen(rec.channelStates, sizeof(rec.channelStates)));
    if (channel < 1 || channel > covered)
        return 0;
    const char c = rec.channelStates[channel - 1];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}
