#ifndef SEARCHEDDEVICES_H
#define SEARCHEDDEVICES_H

#include "channels/ChannelRecord.h"

#include <QStringList>
#include <QVector>

#include <memory>

struct AddressChange;
struct IpChangeRequest;
class QStandardItemModel;

// What the channel window's LAN search found: the hits, unique by address,
// and the model of the searched table (address, protocol, name, version),
// whose sort role holds the numeric address in column 0 and the texts in
// the others.
class SearchedDevices {
public:
    enum Column { kAddress, kProtocol, kName, kVersion };
    enum Merge {
        Appended, // a new address
        Updated,  // a VXP report of a known address
        Dropped,  // an ONVIF report of a known address
    };

    SearchedDevices();
    ~SearchedDevices();
    SearchedDevices(const SearchedDevices&) = delete;
    SearchedDevices& operator=(const SearchedDevices&) = delete;

    QStandardItemModel* model() const { return m_model.get(); }
    const QVector<ChannelRecord>& records() const { return m_records; }
    ChannelRecord* find(const char* ip);
    const ChannelRecord* find(const char* ip) const;

    // A hit joins the records: a VXP report of a known address brings all
    // but the login, the ONVIF port and the add state (and shows in the
    // address's row); an ONVIF report of a known address adds nothing.
    Merge merge(const ChannelRecord& hit);
    // Rows and records both.
    void clear();

    void appendRow(const ChannelRecord& record);
    // The first row showing the address gets "VXP", the name and the version.
    bool updateRow(const char* ip, const char* name, const char* version);
    bool findRow(const char* ip, int* row) const;
    // Addresses of the rows whose box is checked, top to bottom.
    QStringList checkedAddresses() const;
    void setAllChecked(Qt::CheckState state);
    bool allChecked() const;

    // An address change: the first row showing the old address shows the
    // new one, and the first record of it takes the new address, netmask,
    // gateway, login, protocol and that protocol's port.
    void apply(const IpChangeRequest& request);
    // A change the recorder reported: applied from a copy of the old
    // address's record, when IsChangIP is "1" and the new address is a
    // dotted address.
    void apply(const AddressChange& change);

private:
    // The row shows (and sorts by) another address.
    void setRowAddress(int row, const QString& address);

    std::unique_ptr<QStandardItemModel> m_model;
    QVector<ChannelRecord> m_records;
};

#endif // SEARCHEDDEVICES_H
