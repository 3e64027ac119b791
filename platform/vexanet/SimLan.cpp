#include "SimLan.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

/*
 * Profile keys of the LAN (see SimProfile.cpp for the rest):
 *   "lanCameras": [{"ip": "192.168.1.9", "protocol": "VXP", "port": 8091,
 *                   "onvifPort": 80, "user": "admin", "password": "...",
 *                   "name": "大门", "version": "V2.0", "serial": "...",
 *                   "mac": "...", "netmask": "255.255.255.0",
 *                   "gateway": "192.168.1.1", "dns1": "...", "dns2": "..."}]
 *                             cameras on no channel (default: a mixed LAN)
 *   "channelProtocols": ["VXP", "ONVIF", "RTSP", ""]   by channel, ""
 *                             a channel without camera, ONVIF past the list
 *                             (default: VXP on the odd channels, ONVIF on the even;
 *                             the built-in recorder's last two channels free, none
 *                             when the profile gives "channels")
 *   "lanSearch": {"firstHitMs": 300, "hitIntervalMs": 400, "lateHits": false}
 */

namespace vexanet {

namespace {

void warn(std::vector<std::string>* warnings, const std::string& text)
{
    if (warnings)
        warnings->push_back(text);
}

std::string text(const QJsonObject& o, const char* key, const std::string& fallback, int max = 63)
{
    return o.contains(key) ? o.value(key).toString().left(max).toStdString() : fallback;
}

SimLanCamera cameraOf(const QJsonObject& c)
{
    SimLanCamera cam;
    cam.ip = text(c, "ip", "");
    cam.protocol = text(c, "protocol", cam.protocol);
    const int defaultPort = cam.protocol == "VXP" ? 8091 : 80;
    cam.port = std::clamp(c.value("port").toInt(defaultPort), 0, 65535);
    cam.onvifPort = cam.protocol == "VXP" ? std::clamp(c.value("onvifPort").toInt(0), 0, 65535) : 0;
    cam.user = text(c, "user", cam.user, 31);
    cam.password = text(c, "password", cam.password, 31);
    cam.name = text(c, "name", cam.name);
    cam.version = text(c, "version", cam.version);
    cam.serial = text(c, "serial", cam.serial);
    cam.mac = text(c, "mac", cam.mac);
    cam.netmask = text(c, "netmask", cam.netmask);
    cam.gateway = text(c, "gateway", cam.gateway);
    cam.dns1 = text(c, "dns1", cam.dns1);
    cam.dns2 = text(c, "dns2", cam.dns2);
    return cam;
}

} // namespace

void SimLan::read(const QJsonObject& o, std::vector<std::string>* warnings)
{
    if (o.contains("lanCameras")) {
        given = true;
        cameras.clear();
        for (const QJsonValue& v : o.value("lanCameras").toArray()) {
            SimLanCamera cam = cameraOf(v.toObject());
            if (cam.ip.empty()) {
                warn(warnings, "lanCameras: camera without ip ignored");
                continue;
            }
            cameras.push_back(cam);
        }
    }
    if (o.contains("channelProtocols")) {
        protocolsGiven = true;
        channelProtocols.clear();
        for (const QJsonValue& v : o.value("channelProtocols").toArray()) {
            const std::string p = v.toString().toStdString();
            if (p != "VXP" && p != "ONVIF" && p != "RTSP" && !p.empty()) {
                warn(warnings, "channelProtocols: \"" + p + "\" read as ONVIF");
                channelProtocols.push_back("ONVIF");
                continue;
            }
            channelProtocols.push_back(p);
        }
    }
    const QJsonObject s = o.value("lanSearch").toObject();
    firstHitMs = std::clamp(s.value("firstHitMs").toInt(firstHitMs), 0, 60000);
    hitIntervalMs = std::clamp(s.value("hitIntervalMs").toInt(hitIntervalMs), 0, 60000);
    lateHits = s.value("lateHits").toBool(lateHits);
}

std::string SimLan::protocolOf(int index) const
{
    if (!protocolsGiven) {
        if (index >= freeFrom)
            return "";
        return index % 2 == 0 ? "VXP" : "ONVIF";
    }
    return index >= 0 && index < static_cast<int>(channelProtocols.size()) ? channelProtocols[size_t(index)] : "ONVIF";
}

} // namespace vexanet
