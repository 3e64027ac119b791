#ifndef ADDEDCHANNELTABLE_H
#define ADDEDCHANNELTABLE_H

#include <QString>

#include <functional>

struct ChannelInfoEntry;
struct DeviceEntry;
class QPushButton;
class QTableWidget;

// The rows of the channel window's channel table (row r for channel r + 1)
// as the channel lists build them. Columns 0 and 1, the check mark, the
// device entry and the delete button are made anew only when a channel's
// address changes, so check marks survive the refreshes; columns 2 to 4
// follow every list.
class AddedChannelTable {
public:
    enum Column { kChannel, kAddress, kProtocol, kName, kState, kDelete };
    using ButtonFactory = std::function<QPushButton*()>;

    // The table is borrowed; makeButton gives each new delete button.
    AddedChannelTable(QTableWidget* table, ButtonFactory makeButton);

    // One ChannelInfo element for row (channel - 1); nothing for a row the
    // table does not have.
    void apply(int row, const ChannelInfoEntry& entry);
    // The entry of the row's "IP" cell, or null.
    DeviceEntry* entryAt(int row) const;
    // Some row's "IP" cell shows exactly this text.
    bool showsAddress(const QString& address) const;

    static QString stateText(const QByteArray& status);

private:
    void setCell(int row, int column, const QString& text);
    void fitRowHeight(int row);

    QTableWidget* m_table;
    ButtonFactory m_makeButton;
};

#endif // ADDEDCHANNELTABLE_H
