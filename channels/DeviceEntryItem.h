#ifndef DEVICEENTRYITEM_H
#define DEVICEENTRYITEM_H

#include "channels/DeviceEntry.h"

#include <QTableWidgetItem>

// The "IP" cell of a channel that holds a camera: it owns the channel's
// device entry, which therefore goes exactly once, with the cell (rebuilt
// for another address or an empty channel, the table emptied, the window
// gone). Its user data (Qt::UserRole) points at the entry.
class DeviceEntryItem : public QTableWidgetItem {
public:
    DeviceEntryItem(const QString& text, const DeviceEntry& entry);

    DeviceEntry& entry() { return m_entry; }
    const DeviceEntry& entry() const { return m_entry; }
    // The entry a cell holds, or null.
    static DeviceEntry* entryOf(QTableWidgetItem* item);

    QVariant data(int role) const override;

private:
    DeviceEntry m_entry;
};

#endif // DEVICEENTRYITEM_H
