#ifndef GB28181CONFIGFORMAT_H
#define GB28181CONFIGFORMAT_H

#include "config/SipChannelEntry.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <vector>

// The GB28181 registration, as the page shows and writes it.
struct Gb28181Settings {
    bool enable = false;
    int defaultLanIndex = 0;
    QString localPort;
    QString serverId;
    QString serverDomain;
    QString serverIp;
    QString serverPort;
    QString userId;
    QString userPassword;
    QString regExpires;
    QString heartBeatCycle;
    QString heartBeatTimeOutNum;
};

struct Gb28181Reply {
    bool valid = false;     // false: no text, or not XML
    bool hasConfig = false; // a GB28181Config element (the last one counts)
    Gb28181Settings settings;
    // ch1_SipDeviceID .. chN_SipDeviceID of that element, N the count asked
    // for; empty texts where one is missing.
    QVector<QString> channelIds;
};

// The GB28181 page's format of reply 2015 and write 2035. The reply is
// outside input.
class Gb28181ConfigFormat {
public:
    static Gb28181Reply read(const char* xml, int channelCount);
    // One GB28181Config element: the attribute lines, a line per channel
    // entry, an empty line, "/>".
    static QByteArray body(const Gb28181Settings& settings, const std::vector<SipChannelEntry>& channels);
    // "ch%d_SipDeviceID".
    static QString channelAttribute(int channel);
};

#endif // GB28181CONFIGFORMAT_H
