// Write requests of the channel window with the bodies they must carry,
// byte for byte: the same cases are checked where the window sends them and
// where the simulated recorder receives them.
#ifndef CHANNELREQUESTCASES_H
#define CHANNELREQUESTCASES_H

#include "channels/DeviceEntry.h"
#include "channels/IpChangeRequest.h"
#include "channels/MainChannelManageWidget.h"
#include "device/DeviceRecord.h"

#include <QByteArray>
#include <QTest>
#include <QVector>

// Pairs each expected request, a code and its exact body, with the window call that should produce
// it. The link between them is the position in the list: addChannelRequestRows hands it out as the
// index column, and sendChannelRequestCase switches on it. Inserting or reordering a case
// therefore means changing the switch too. The values typed into the bodies and those set in the
// senders must also be kept equal by hand.
struct ChannelRequestCase {
    const char* name;
    int code;
    QByteArray body;
};

inline QVector<ChannelRequestCase> channelRequestCases()
{
    // The channel ids have gaps on purpose of the check: 0 and 2, or 1 and 4, would differ from a
    // plain count of the entries.
    return {
        {"add two entries", 3804,
         "<ChannelInfo\nChannelId=\"0\"\nProtocol=\"VXP\"\nIPAddress=\"192.168.1.9\"\nCtrlPort=\"8091\"\n"
         "Username=\"admin\"\nPassword=\"123456\"\n/>\n"
         "<ChannelInfo\nChannelId=\"2\"\nProtocol=\"ONVIF\"\nIPAddress=\"192.168.1.10\"\nCtrlPort=\"80\"\n"
         "Username=\"root\"\nPassword=\"pass\"\n/>\n"},
        {"delete row 3", 3805, "<REQUEST_PARAM \nChannelId=\"3\"\n/>"},
        {"delete rows 1 and 4", 3811, "<ChannelInfo\nChannelId=\"1\"\n/>\n<ChannelInfo\nChannelId=\"4\"\n/>\n"},
        {"batch of two", 3810,
         "<ChannelInfo\nProtocol=\"VXP\"\nIPAddressOld=\"192.168.1.9\"\nIPAddressNew=\"192.168.1.50\"\n"
         "Username=\"admin\"\nPassword=\"123456\"\nSN=\"SN9\"\nMacAddress=\"00:09\"\n"
         "Netmask=\"255.255.255.0\"\nGateway=\"192.168.1.1\"\nDNS1=\"192.168.1.1\"\nDNS2=\"0.0.0.0\"\n"
         "CtrlPort=\"8091\"\n/>\n"
         "<ChannelInfo\nProtocol=\"ONVIF\"\nIPAddressOld=\"192.168.1.10\"\nIPAddressNew=\"192.168.1.51\"\n"
         "Username=\"admin\"\nPassword=\"123456\"\nSN=\"\"\nMacAddress=\"\"\n"
         "Netmask=\"255.255.255.0\"\nGateway=\"192.168.1.1\"\nDNS1=\"\"\nDNS2=\"\"\nCtrlPort=\"80\"\n/>\n"},
    };
}

// The cases as the rows of a test's data: index, code, body.
inline void addChannelRequestRows()
{
    // The columns have to exist before the first row, and in the order the values are streamed
    // below. Index and code are both int, so swapping them would go unnoticed by the type check.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("body");
    const QVector<ChannelRequestCase> cases = channelRequestCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << i << cases[i].code << cases[i].body;
}

inline DeviceEntry channelEntry(int row, unsigned protocol, int port, const char* ip, const char* user,
                                const char* password)
{
    // Fields not set below stay as zeroed() leaves them.
    DeviceEntry e = DeviceEntry::zeroed();
    e.channelId = row;
    // In the expected bodies 0 appears as VXP and 1 as ONVIF.
    e.protocol = protocol;
    e.port = port;
    copyField(e.ipAddress, ip);
    copyField(e.username, user);
    copyField(e.password, password);
    return e;
}

// Sends case i through the window; the set call's result.
inline int sendChannelRequestCase(int i, MainChannelManageWidget* window)
{
    // Each case repeats in calls what the body at the same position spells out.
    switch (i) {
    case 0: {
        const DeviceEntry entries[] = {channelEntry(0, 0, 8091, "192.168.1.9", "admin", "123456"),
                                       channelEntry(2, 1, 80, "192.168.1.10", "root", "pass")};
        return window->addDevices(entries, 2);
    }
    case 1:
        return window->deleteChannel(3);
    case 2: {
        const int rows[] = {1, 4};
        return window->deleteChannels(rows, 2);
    }
    case 3: {
        IpChangeRequest r[2] = {IpChangeRequest::zeroed(), IpChangeRequest::zeroed()};
        const char* const olds[] = {"192.168.1.9", "192.168.1.10"};
        const char* const news[] = {"192.168.1.50", "192.168.1.51"};
        for (int k = 0; k < 2; ++k) {
            // k doubles as the protocol, so the first request is VXP and the second ONVIF.
            r[k].device.protocol = unsigned(k);
            copyField(r[k].device.ipAddress, olds[k]);
            copyField(r[k].newAddress, news[k]);
            copyField(r[k].device.username, "admin");
            copyField(r[k].device.password, "123456");
            copyField(r[k].device.netmask, "255.255.255.0");
            copyField(r[k].device.gateway, "192.168.1.1");
        }
        // Only the first request gets these four fields; the second body expects them as empty
        // attributes.
        copyField(r[0].device.serialNumber, "SN9");
        copyField(r[0].device.macAddress, "00:09");
        copyField(r[0].device.dns1, "192.168.1.1");
        copyField(r[0].device.dns2, "0.0.0.0");
        // Each body has a single CtrlPort, taken from the port field of its protocol: 8091 for the
        // first, 80 for the second.
        r[0].device.vxpPort = 8091;
        r[1].device.onvifPort = 80;
        r[1].device.vxpPort = 8091; // not sent for an ONVIF camera
        return window->NVRChannelBatchModifyIP(r, 2);
    }
    default:
        // Reached when the list has a case the switch does not know.
        return -100;
    }
}

#endif // CHANNELREQUESTCASES_H
