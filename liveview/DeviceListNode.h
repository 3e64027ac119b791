#ifndef DEVICELISTNODE_H
#define DEVICELISTNODE_H

#include <QVariant>

#include <cstdint>

struct DeviceRecord;
class QModelIndex;
class QStandardItem;

// What every item of the live device tree carries: the registry record it
// stands for. Owned by the device list; the item holds its address as an
// integer under kRole, which the live page's drop handler reads too.
struct DeviceListNode {
    static constexpr int kRole = Qt::UserRole + 1;
    // The only kind there is: a device entry. Readers act only on it.
    static constexpr int32_t kDeviceEntry = 2;

    int32_t kind = kDeviceEntry;
    char name[272];
    DeviceRecord* device = nullptr;

    // A node of the record, its name copied from the record's displayName.
    explicit DeviceListNode(DeviceRecord* rec);
    DeviceListNode(const DeviceListNode&) = delete;
    DeviceListNode& operator=(const DeviceListNode&) = delete;

    void setName(const char* text);

    void attachTo(QStandardItem* item);
    // The node of an item or index, null when it carries none.
    static DeviceListNode* of(const QStandardItem* item);
    static DeviceListNode* of(const QModelIndex& index);
    // The record of a device entry, null for anything else.
    static DeviceRecord* deviceOf(const QModelIndex& index);
};

#endif // DEVICELISTNODE_H
