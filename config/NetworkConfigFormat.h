#ifndef NETWORKCONFIGFORMAT_H
#define NETWORKCONFIGFORMAT_H

#include "config/LanConfigRecord.h"

#include <QByteArray>
#include <QString>

// What reply 2005 carries for the network page: the first LAN
// (LANConfig), the multi-IP mode (NetworkLanMode) and the second LAN
// (LAN1Config). A part the reply lacks is marked absent; of several
// elements of one tag the last counts. Absent attributes read as empty
// texts, or 0 where a number is taken.
struct NetworkConfigReply {
    bool valid = false; // false: no text, or not XML

    bool hasLan = false;
    LanConfigRecord lan;
    // The texts as received, for the edits (the record holds them cut).
    QString ipAddress, netmask, gateway, macAddress;
    QString dns1, dns2, cloudId, mtuText;
    int login = 0; // 1 online, 0 offline, other values: unknown

    bool hasMode = false;
    int mode = 0;
    int defaultRoute = 0;

    bool hasLan1 = false;
    LanConfigRecord lan1;
};

// What a save writes with 2025.
struct NetworkConfigBody {
    LanConfigRecord lan[2];
    QString dns1, dns2, cloudId;
    int login = 0;
    int mtu = 0;
    int mode = 0;
    int defaultRoute = 0;
};

// The network page's format of reply 2005 and write 2025. The reply is
// outside input: every text is cut to its field.
class NetworkConfigFormat {
public:
    static NetworkConfigReply read(const char* xml);
    // LANConfig, NetworkLanMode and LAN1Config joined by CR LF.
    static QByteArray body(const NetworkConfigBody& values);
};

#endif // NETWORKCONFIGFORMAT_H
