/*
 * Brings one table row at a time up to date with a channel list. apply() compares the listed
 * address with the one shown: the same address keeps the check mark, the entry object and the
 * button and only refreshes the entry's values, while a different or empty one rebuilds those
 * cells. The text columns and the row height follow in both cases. The "IP" cell is the shared
 * state, since apply() decides by its text, entryAt() takes the entry from it and showsAddress()
 * searches it.
 */
#include "channels/AddedChannelTable.h"

#include "channels/ChannelInfoReader.h"
#include "channels/DeviceEntryItem.h"
#include "common/TextHelpers.h"
#include "device/DeviceRecord.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableWidget>

AddedChannelTable::AddedChannelTable(QTableWidget* table, ButtonFactory makeButton)
    : m_table(table), m_makeButton(std::move(makeButton))
{
}

// The status number is the index into the list, so the order of the texts is the mapping and a new
// one belongs at the end: "2" gives "connection succeed". "15", a negative number, an empty status
// or one that is no number gives "unknown". QT_TRANSLATE_NOOP only marks the texts for
// translation; the lookup happens on return, so a language change takes effect at the next call.
QString AddedChannelTable::stateText(const QByteArray& status)
{
    // The window's own texts (its translation context).
    static const char* const texts[] = {
        QT_TRANSLATE_NOOP("MainChannelManageWidget", "not connected"),
        QT_TRANSLATE_NOOP("MainChannelManageWidget", "connecting"),
        QT_TRANSLATE_NOOP("MainChannelManageWidget", "connection succeed"),
        QT_TRANSLATE_NOOP("MainChannelManageWidget", "Connection failed: username or password is error"),
        QT_TRANSLATE_NOOP("MainChannelManageWidget", "Connection failure: network limit"),
        QT_TRANSLATE_NOOP("MainChannelManageWidget", "Connection failed: communication error"),
        QT_TRANSLATE_NOOP("MainChannelManageWidget", "Connection failed: other errors"),
        QT_TRANSLATE_NOOP("MainChannelManageWidget", "Has been disconnected"),
        QT_TRANSLATE_NOOP("MainChannelManageWidget", "Get configuration failed"),
        QT_TRANSLATE_NOOP("MainChannelManageWidget", "Disconnected from the network"),
        QT_TRANSLATE_NOOP("MainChannelManageWidget", "IP conflict"),
        QT_TRANSLATE_NOOP("MainChannelManageWidget", "lack of resources"),
        QT_TRANSLATE_NOOP("MainChannelManageWidget", "Bit stream exception"),
        QT_TRANSLATE_NOOP("MainChannelManageWidget", "main stream disconnect"),
        QT_TRANSLATE_NOOP("MainChannelManageWidget", "sub stream disconnect"),
    };
    bool ok = false;
    const int n = status.toInt(&ok);
    const char* text = ok && n >= 0 && n < int(sizeof(texts) / sizeof(texts[0]))
        ? texts[n]
        : QT_TRANSLATE_NOOP("MainChannelManageWidget", "unknown");
    return QCoreApplication::translate("MainChannelManageWidget", text);
}

void AddedChannelTable::setCell(int row, int column, const QString& text)
{
    // An existing item is reused, which keeps its alignment and flags. A new one belongs to the
    // table once setItem() has taken it.
    QTableWidgetItem* cell = m_table->item(row, column);
    if (cell) {
        cell->setText(text);
        return;
    }
    cell = new QTableWidgetItem(text);
    cell->setTextAlignment(Qt::AlignCenter);
    m_table->setItem(row, column, cell);
}

void AddedChannelTable::apply(int row, const ChannelInfoEntry& e)
{
    if (row < 0 || row >= m_table->rowCount())
        return;
    const QString address = QString::fromLatin1(e.ipAddr);
    QTableWidgetItem* ipCell = m_table->item(row, kAddress);
    // An empty address never counts as unchanged, so a channel without a camera has its first two
    // cells rebuilt, unchecked, by each list.
    const bool unchanged = ipCell && !ipCell->text().isEmpty() && ipCell->text() == address;

    DeviceEntry entry = DeviceEntry::zeroed();
    entry.channelId = e.channelId.toInt(); // the list's own, 1-based
    entry.protocol = e.protocol == "VXP" ? 0 : 1;
    entry.port = e.ctrlPort.toInt();
    copyField(entry.ipAddress, e.ipAddr.constData());
    copyField(entry.username, e.username.constData());
    copyField(entry.password, e.password.constData());

    if (unchanged) {
        // Written into the existing entry, because replacing the cell would lose the check mark's
        // neighbour data and leave pointers from entryAt() dangling. The address is equal already,
        // and the device name is left as it was.
        DeviceEntry* kept = DeviceEntryItem::entryOf(ipCell);
        if (kept) {
            kept->protocol = entry.protocol;
            kept->port = entry.port;
            kept->channelId = entry.channelId;
            std::memcpy(kept->username, entry.username, sizeof(entry.username));
            std::memcpy(kept->password, entry.password, sizeof(entry.password));
        }
    } else {
        // The old cells go, and with the old "IP" cell its entry.
        auto* channel = new QTableWidgetItem(QString::fromLatin1(e.channelId));
        channel->setFlags(channel->flags() | Qt::ItemIsUserCheckable);
        channel->setCheckState(Qt::Unchecked);
        channel->setTextAlignment(Qt::AlignCenter);
        m_table->setItem(row, kChannel, channel);
        // A channel without an address gets a plain item with no entry behind it. Replacing the
        // cell ends the life of any pointer that entryAt() gave for this row.
        QTableWidgetItem* ip = address.isEmpty() ? new QTableWidgetItem(address)
                                                 : new DeviceEntryItem(address, entry);
        ip->setTextAlignment(Qt::AlignCenter);
        m_table->setItem(row, kAddress, ip);
        // A row that lost its camera must lose its delete button too. The factory is tested first
        // because calling an empty std::function throws.
        if (address.isEmpty())
            m_table->removeCellWidget(row, kDelete);
        else if (m_makeButton)
            m_table->setCellWidget(row, kDelete, m_makeButton());
    }
    setCell(row, kProtocol, address.isEmpty() ? QString() : QString::fromLatin1(e.protocol));
    // The name comes as hex digits of GBK bytes, so it is turned into bytes first and decoded to
    // text second.
    char name[256] = {};
    hexToBytes(e.hexName.constData(), name, sizeof(name));
    setCell(row, kName, fromGbk(name));
    setCell(row, kState, stateText(e.status));
    // Last, because the height is measured from the texts just set.
    fitRowHeight(row);
}

void AddedChannelTable::fitRowHeight(int row)
{
    // The table wraps its texts; a state or a name that takes more lines
    // than a row of the table's height holds makes its own row taller.
    const int grid = m_table->showGrid() ? 1 : 0;
    // Starts from the default height and not the row's present one, so a row shrinks again when
    // its long text goes. With a default of 30, the grid shown and a name that needs 45, the row
    // becomes 46.
    int height = m_table->verticalHeader()->defaultSectionSize();
    if (m_table->wordWrap()) {
        for (int column = kChannel; column <= kState; ++column) {
            const QModelIndex index = m_table->model()->index(row, column);
            QStyleOptionViewItem option;
            option.initFrom(m_table);
            option.widget = m_table;
            option.font = m_table->font();
            option.features = QStyleOptionViewItem::WrapText;
            // Must follow initFrom(), which sets the rectangle to the whole table's. The width
            // decides where the text wraps, and the grid line takes one pixel of the column.
            option.rect = QRect(0, 0, m_table->columnWidth(column) - grid, height);
            height = qMax(height, m_table->itemDelegate(index)->sizeHint(option, index).height() + grid);
        }
    }
    if (m_table->rowHeight(row) != height)
        m_table->setRowHeight(row, height);
}

DeviceEntry* AddedChannelTable::entryAt(int row) const
{
    return DeviceEntryItem::entryOf(m_table->item(row, kAddress));
}

// The comparison is on the exact text, so an empty address matches the cell of a channel without a
// camera.
bool AddedChannelTable::showsAddress(const QString& address) const
{
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const QTableWidgetItem* cell = m_table->item(r, kAddress);
        if (cell && cell->text() == address)
            return true;
    }
    return false;
}
