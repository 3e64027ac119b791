/*
 * Chooses searched cameras for the free channels and turns a chosen record into an add entry.
 */
#include "channels/ChannelAddPlan.h"

#include "channels/ChannelRecord.h"
#include "device/DeviceRecord.h"

#include <cstring>

QByteArray ChannelAddPlan::subnetPrefix(const char* address)
{
    if (!address)
        return QByteArray();
    const QByteArray text(address);
    const int dot = text.lastIndexOf('.');
    return dot < 0 ? QByteArray() : text.left(dot + 1);
}

DeviceEntry ChannelAddPlan::entryFor(const ChannelRecord& record, int row)
{
    DeviceEntry e = DeviceEntry::zeroed();
    e.channelId = row;
    e.protocol = record.protocol;
    // Protocol 0 takes the VXP port, any other value the ONVIF port.
    e.port = int32_t(record.protocol == 0 ? record.vxpPort : record.onvifPort);
    copyField(e.ipAddress, record.ipAddress);
    copyField(e.username, record.username);
    copyField(e.password, record.password);
    copyField(e.deviceName, record.deviceName);
    return e;
}

QVector<int> ChannelAddPlan::pickForAddAll(const QVector<ChannelRecord>& records, const char* recorderAddress,
                                           int free, const IsAdded& isAdded)
{
    QVector<int> picked;
    QVector<bool> taken(records.size(), false);
    const QByteArray prefix = subnetPrefix(recorderAddress);
    auto added = [&isAdded](const ChannelRecord& r) { return isAdded && isAdded(r.ipAddress); };
    for (int i = 0; i < records.size() && picked.size() < free; ++i) {
        const ChannelRecord& r = records[i];
        if (std::strncmp(r.ipAddress, prefix.constData(), size_t(prefix.size())) == 0
            && !added(r)) {
            picked.append(i);
            taken[i] = true;
        }
    }
    // addState counts only in this pass; taken keeps an index from being picked twice.
    for (int i = 0; i < records.size() && picked.size() < free; ++i) {
        const ChannelRecord& r = records[i];
        if (!taken[i] && r.addState != 1 && !added(r))
            picked.append(i);
    }
    return picked;
}
