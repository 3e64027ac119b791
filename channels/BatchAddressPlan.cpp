/*
 * Gives consecutive addresses to the checked cameras and builds one change request for each. The
 * first address that fails a check ends the run and drops the requests already built, so a caller
 * gets the whole batch or nothing. An empty result with refusal untouched means that no checked
 * row had a record.
 */
#include "channels/BatchAddressPlan.h"

#include "channels/SearchedDevices.h"
#include "common/Ipv4Address.h"
#include "device/DeviceRecord.h"

namespace {

// The last number of an address this high leaves no host in a /24.
const int kLastHost = 254;

} // namespace

QVector<IpChangeRequest> BatchAddressPlan::make(const QString& startAddress, const QString& netmask,
                                                const QString& gateway, SearchedDevices& searched,
                                                const Occupied& occupied, QString* refusal)
{
    const int dot = startAddress.lastIndexOf(QLatin1Char('.'));
    const QString prefix = startAddress.left(dot + 1);
    const int first = startAddress.mid(dot + 1).toInt();
    QVector<IpChangeRequest> requests;
    for (const QString& shown : searched.checkedAddresses()) {
        const ChannelRecord* record = searched.find(shown.toLatin1().constData());
        if (!record)
            continue;
        const int last = first + requests.size();
        const QString address = prefix + QString::number(last);
        IpChangeRequest request = IpChangeRequest::zeroed();
        // A copy, so the search list's own record keeps its netmask and gateway.
        request.device = *record;
        copyField(request.device.netmask, netmask.toLatin1().constData());
        copyField(request.device.gateway, gateway.toLatin1().constData());
        copyField(request.newAddress, address.toLatin1().constData());
        QString why;
        // Tested first to give the clearer reason: a start at .253 with three cameras reaches 255
        // and is refused.
        if (last > kLastHost)
            why = tr("Not enough IP addresses after the start address");
        else if (!Ipv4Address::isDotted(address))
            why = tr("IP address %1 is not legal").arg(address);
        else if (!Ipv4Address::hasValidHost(address, netmask))
            why = tr("IP address %1 is invalid").arg(address);
        else if (occupied(request.newAddress))
            why = tr("The IP address %1 is occupied").arg(address);
        if (!why.isEmpty()) {
            if (refusal)
                *refusal = why;
            return {};
        }
        requests.append(request);
    }
    return requests;
}
