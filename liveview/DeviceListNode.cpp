/*
 * Ties a device record to a row of the item tree by storing the node's own address in the row's
 * data and turning it back into a pointer on lookup. Nothing here clears that address, so a node
 * must outlive the items it was attached to.
 */
#include "liveview/DeviceListNode.h"

#include "device/DeviceRecord.h"

#include <QModelIndex>
#include <QStandardItem>

// The address travels as a 64-bit integer: wide enough for a pointer.
static_assert(sizeof(qulonglong) >= sizeof(void*), "node address fits the item data");

DeviceListNode::DeviceListNode(DeviceRecord* rec) : device(rec)
{
    setName(rec ? rec->displayName : nullptr);
}

void DeviceListNode::setName(const char* text)
{
    copyField(name, text);
}

void DeviceListNode::attachTo(QStandardItem* item)
{
    if (item)
        item->setData(QVariant::fromValue(qulonglong(quintptr(this))), kRole);
}

namespace {

DeviceListNode* fromData(const QVariant& data)
{
    if (!data.isValid())
        return nullptr;
    return reinterpret_cast<DeviceListNode*>(quintptr(data.toULongLong()));
}

} // namespace

DeviceListNode* DeviceListNode::of(const QStandardItem* item)
{
    return item ? fromData(item->data(kRole)) : nullptr;
}

DeviceListNode* DeviceListNode::of(const QModelIndex& index)
{
    return index.isValid() ? fromData(index.data(kRole)) : nullptr;
}

DeviceRecord* DeviceListNode::deviceOf(const QModelIndex& index)
{
    DeviceListNode* node = of(index);
    // Null also comes back for a device entry that was built from a null record.
    return node && node->kind == kDeviceEntry ? node->device : nullptr;
}
