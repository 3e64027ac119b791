/*
 * Keeps the search's results twice, as records and as rows of a table model, and brings both up to
 * date when a camera reports again or changes its address. merge() stores a new address as a
 * record only; its row comes from a separate call of appendRow(), while news of a known address
 * reaches the row at once. Records and rows are matched by address text and not by index, so
 * sorting the table needs no change to the records. For the same reason an address change has to
 * reach both sides, or later lookups would miss one of them.
 */
#include "channels/SearchedDevices.h"

#include "channels/AddressChangeReader.h"
#include "channels/IpChangeRequest.h"
#include "common/Ipv4Address.h"
#include "device/DeviceRecord.h"
#include "common/TextHelpers.h"

#include <QStandardItemModel>

#include <cstring>

namespace {

// The sort key is kept apart from the shown text so that addresses order by number: one ending in
// .9 comes before one ending in .10, which text order would reverse.
QStandardItem* centredItem(const QString& text, const QVariant& sortKey)
{
    auto* item = new QStandardItem(text);
    item->setData(sortKey, Qt::UserRole);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// Both fields must have the same width or the call does not compile; the whole field is copied,
// bytes after the terminator included.
template <size_t N>
void take(char (&to)[N], const char (&from)[N])
{
    std::memcpy(to, from, N);
}

} // namespace

SearchedDevices::SearchedDevices() : m_model(std::make_unique<QStandardItemModel>(0, 4))
{
    m_model->setSortRole(Qt::UserRole);
}

SearchedDevices::~SearchedDevices() = default;

// The result points into m_records, so it holds only until the next append or clear.
ChannelRecord* SearchedDevices::find(const char* ip)
{
    if (!ip)
        return nullptr;
    for (ChannelRecord& r : m_records) {
        if (std::strncmp(r.ipAddress, ip, sizeof(r.ipAddress)) == 0)
            return &r;
    }
    return nullptr;
}

const ChannelRecord* SearchedDevices::find(const char* ip) const
{
    return const_cast<SearchedDevices*>(this)->find(ip);
}

// A camera that answers in both protocols ends as VXP whichever reply comes first: ONVIF then VXP
// gives Appended and Updated, VXP then ONVIF gives Appended and Dropped.
SearchedDevices::Merge SearchedDevices::merge(const ChannelRecord& hit)
{
    ChannelRecord* known = find(hit.ipAddress);
    if (!known) {
        m_records.append(hit);
        return Appended;
    }
    if (hit.protocol != 0)
        return Dropped;
    known->protocol = hit.protocol;
    known->vxpPort = hit.vxpPort;
    take(known->serialNumber, hit.serialNumber);
    take(known->macAddress, hit.macAddress);
    take(known->netmask, hit.netmask);
    take(known->gateway, hit.gateway);
    take(known->dns1, hit.dns1);
    take(known->dns2, hit.dns2);
    take(known->deviceName, hit.deviceName);
    take(known->version, hit.version);
    // A record whose row has not been built yet is updated all the same; the row's absence does
    // not alter the result.
    updateRow(known->ipAddress, known->deviceName, known->version);
    return Updated;
}

void SearchedDevices::clear()
{
    // The model's own clear() would also drop its columns and header labels.
    m_model->removeRows(0, m_model->rowCount());
    m_records.clear();
}

// No search for an existing row is made here, so calling this for anything but a new address would
// show the camera twice.
void SearchedDevices::appendRow(const ChannelRecord& record)
{
    const QString ip = QString::fromLatin1(record.ipAddress);
    QStandardItem* address = centredItem(ip, Ipv4Address::value(ip));
    address->setCheckable(true);
    address->setCheckState(Qt::Unchecked);
    const QString protocol = record.protocol == 0 ? QStringLiteral("VXP") : QStringLiteral("ONVIF");
    const QString name = fromGbk(record.deviceName);
    const QString version = QString::fromLatin1(record.version);
    m_model->appendRow({address, centredItem(protocol, protocol), centredItem(name, name),
                        centredItem(version, version)});
}

bool SearchedDevices::updateRow(const char* ip, const char* name, const char* version)
{
    int row = 0;
    if (!findRow(ip, &row))
        return false;
    const QString texts[] = {QStringLiteral("VXP"), fromGbk(name), QString::fromLatin1(version)};
    // The address column is skipped, hence the shifted index: column 2, the name, takes texts[1].
    // Text and sort key change together so that the next sort uses what is shown.
    for (int c = kProtocol; c <= kVersion; ++c) {
        QStandardItem* item = m_model->item(row, c);
        item->setText(texts[c - kProtocol]);
        item->setData(texts[c - kProtocol], Qt::UserRole);
    }
    return true;
}

// row is written only on a match and may be null when the caller just wants to know whether the
// address is shown.
bool SearchedDevices::findRow(const char* ip, int* row) const
{
    if (!ip)
        return false;
    const QString text = QString::fromLatin1(ip);
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QStandardItem* item = m_model->item(r, kAddress);
        if (item && item->text() == text) {
            if (row)
                *row = r;
            return true;
        }
    }
    return false;
}

void SearchedDevices::setRowAddress(int row, const QString& address)
{
    if (QStandardItem* item = m_model->item(row, kAddress)) {
        item->setText(address);
        // The sort key follows, or the row would sort under its old address.
        item->setData(Ipv4Address::value(address), Qt::UserRole);
    }
}

QStringList SearchedDevices::checkedAddresses() const
{
    QStringList out;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QStandardItem* item = m_model->item(r, kAddress);
        if (item && item->checkState() == Qt::Checked)
            out.append(item->text());
    }
    return out;
}

void SearchedDevices::setAllChecked(Qt::CheckState state)
{
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (QStandardItem* item = m_model->item(r, kAddress))
            item->setCheckState(state);
    }
}

// An empty table counts as all checked.
bool SearchedDevices::allChecked() const
{
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QStandardItem* item = m_model->item(r, kAddress);
        if (item && item->checkState() != Qt::Checked)
            return false;
    }
    return true;
}

void SearchedDevices::apply(const IpChangeRequest& request)
{
    const ChannelRecord& d = request.device;
    char oldAddress[sizeof(d.ipAddress)];
    copyField(oldAddress, d.ipAddress);
    // strnlen() stops at the field's end, so an address that fills the field without a terminator
    // is not read past it.
    const QByteArray newAddress(request.newAddress, int(strnlen(request.newAddress, sizeof(request.newAddress))));
    int row = 0;
    if (findRow(oldAddress, &row))
        setRowAddress(row, QString::fromLatin1(newAddress));
    // Row and record are looked up separately; a row without a record has already been changed
    // when the function returns below.
    ChannelRecord* record = find(oldAddress);
    if (!record)
        return;
    // A 32-byte address never runs past the 16-byte field.
    copyField(record->ipAddress, newAddress.constData());
    take(record->netmask, d.netmask);
    take(record->gateway, d.gateway);
    take(record->username, d.username);
    take(record->password, d.password);
    record->protocol = d.protocol;
    // The port of the protocol not in use keeps its value.
    if (d.protocol == 1)
        record->onvifPort = d.onvifPort;
    else
        record->vxpPort = d.vxpPort;
}

void SearchedDevices::apply(const AddressChange& change)
{
    // Only a dotted address may become a camera's address.
    if (change.isChangIP != "1" || !Ipv4Address::isDotted(QString::fromLatin1(change.newAddress)))
        return;
    // An address without a record ends here, before its row is touched, unlike in the overload
    // above.
    const ChannelRecord* record = find(change.oldAddress.constData());
    if (!record)
        return;
    // The report carries no login, protocol or port. Starting from a copy of the record lets the
    // other overload write those back unchanged.
    IpChangeRequest request = IpChangeRequest::zeroed();
    request.device = *record;
    copyField(request.device.ipAddress, change.oldAddress.constData());
    copyField(request.newAddress, change.newAddress.constData());
    copyField(request.device.netmask, change.netmask.constData());
    copyField(request.device.gateway, change.gateway.constData());
    apply(request);
}
