/*
 * A table cell that holds its device entry by value and is recognised by its own item type.
 */
#include "channels/DeviceEntryItem.h"

namespace {
// Tells the cells with an entry from the plain ones.
const int kType = QTableWidgetItem::UserType + 1;
}

DeviceEntryItem::DeviceEntryItem(const QString& text, const DeviceEntry& entry)
    : QTableWidgetItem(text, kType), m_entry(entry)
{
}

DeviceEntry* DeviceEntryItem::entryOf(QTableWidgetItem* item)
{
    // The type test is what makes the cast below valid.
    if (!item || item->type() != kType)
        return nullptr;
    return &static_cast<DeviceEntryItem*>(item)->m_entry;
}

QVariant DeviceEntryItem::data(int role) const
{
    // The pointer leads into this cell and must not outlive it.
    if (role == Qt::UserRole)
        return QVariant::fromValue(static_cast<void*>(const_cast<DeviceEntry*>(&m_entry)));
    return QTableWidgetItem::data(role);
}
