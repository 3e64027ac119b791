/*
 * Keeps a tree of nodes in step with the devices in Global. Updates run from a device to its node
 * through the onUpdateItem() overloads, which create nodes that are missing; the way back goes
 * from the id in kDeviceRole through Global, so a node whose device is gone gives null. m_ids
 * holds raw node pointers by id, so its entries have to go before their nodes are deleted. The
 * view shows a filtering proxy, and its indexes must be mapped to the source before m_model can
 * use them.
 */
#include "playback/DeviceTree.h"

#include "common/AppFolder.h"
#include "common/TextHelpers.h"
#include "device/DeviceManager.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRegistry.h"
#include "playback/MySortFilterProxyModel.h"
#include "playback/device/Global.h"

#include <QMouseEvent>
#include <QStandardItemModel>

#include <cstring>

namespace {

// One file for each DeviceTree::Icon, in the order of the enum: entry 2, icnService.png, becomes
// m_icons[Service]. The constructor reads IconCount entries, so a new icon needs its file here at
// the same position.
const char* const kIconFiles[] = {"icnOnline.png",     "icnOffline.png", "icnService.png",    "icnGroup.png",
                                  "icnRecord.png",     "icnPlay.png",    "icnPlayRecord.png", "icnAlarm.png",
                                  "icnErrPwService.png", "icnErrPwCamera.png"};

QString idText(const std::string& id)
{
    return QString::fromStdString(id);
}

} // namespace

DeviceTree::DeviceTree(QWidget* parent) : QTreeView(parent)
{
    for (int i = 0; i < IconCount; ++i)
        m_icons[i].addFile(imagePath(QString::fromLatin1(kIconFiles[i])), QSize(), QIcon::Normal, QIcon::Off);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new QStandardItemModel(this);
    m_proxy = new MySortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setFilterRole(Qt::DisplayRole);
    setModel(m_proxy);
}

DeviceTree::~DeviceTree() = default;

// Null for a null item, a node without an id, or an id Global does not find.
PlayerDevicePtr DeviceTree::deviceOf(const QStandardItem* item) const
{
    std::shared_ptr<Global> global = Global::instance();
    if (!item || !global)
        return PlayerDevicePtr();
    const QByteArray id = item->data(kDeviceRole).toString().toLatin1();
    return id.isEmpty() ? PlayerDevicePtr() : global->findDevice(id.constData());
}

void DeviceTree::setFilter(QString text)
{
    m_proxy->setFilterText(text);
    // Unfolds the branches so that a channel that passes the filter is not hidden under a folded
    // recorder.
    expandAll();
}

QVariant DeviceTree::itemData(const QModelIndex& index) const
{
    QStandardItem* item = m_model->itemFromIndex(m_proxy->mapToSource(index));
    return item ? item->data(kDeviceRole) : QVariant();
}

void DeviceTree::selectDevice(PlayerDevicePtr dev)
{
    if (!dev) {
        clearSelection();
        return;
    }
    // A node the filter hides maps to an invalid index, so no row becomes current.
    if (QStandardItem* item = findItemById(dev->id.c_str()))
        setCurrentIndex(m_proxy->mapFromSource(item->index()));
}

QStandardItem* DeviceTree::findItemById(const char* id) const
{
    if (!id)
        return nullptr;
    auto it = m_ids.find(id);
    return it == m_ids.end() ? nullptr : it->second;
}

// Searches depth first and tests the children before the node itself, so a child wins over a
// parent with the same id.
QStandardItem* DeviceTree::findIn(QStandardItem* item, const QString& id) const
{
    for (int i = 0; i < item->rowCount(); ++i) {
        if (QStandardItem* found = findIn(item->child(i), id))
            return found;
    }
    return item->data(kDeviceRole).toString() == id ? item : nullptr;
}

QStandardItem* DeviceTree::findItemByDevice(PlayerDevicePtr dev) const
{
    if (!dev)
        return nullptr;
    const QString id = idText(dev->id);
    for (int i = 0; i < m_model->rowCount(); ++i) {
        if (QStandardItem* found = findIn(m_model->item(i), id))
            return found;
    }
    return nullptr;
}

void DeviceTree::refreshIn(QStandardItem* item)
{
    for (int i = 0; i < item->rowCount(); ++i)
        refreshIn(item->child(i));
    if (PlayerDevicePtr dev = deviceOf(item))
        onUpdateItem(item, dev.get());
}

void DeviceTree::refreshItem(QStandardItem* item)
{
    if (item)
        refreshIn(item);
}

// Adds a top-level node for a device that has none, but removes none; that is left to
// onRemoveItem().
void DeviceTree::onDataChange()
{
    std::shared_ptr<Global> global = Global::instance();
    if (!global)
        return;
    for (const auto& d : global->devices())
        onUpdateItem(d.second);
}

// Walks the nodes there are, so a device without one is not added here, while a recorder can still
// gain nodes for new channels.
void DeviceTree::onStatusChange()
{
    for (int i = 0; i < m_model->rowCount(); ++i) {
        QStandardItem* node = m_model->item(i);
        for (int c = 0; c < node->rowCount(); ++c)
            refreshItem(node->child(c));
        if (PlayerDevicePtr dev = deviceOf(node))
            onUpdateItem(node, dev.get());
    }
}

void DeviceTree::onStatusChange(const char* id)
{
    std::shared_ptr<Global> global = Global::instance();
    if (PlayerDevicePtr dev = global ? global->findDevice(id) : PlayerDevicePtr())
        onUpdateItem(dev);
}

void DeviceTree::forgetIds(QStandardItem* item)
{
    for (int i = 0; i < item->rowCount(); ++i)
        forgetIds(item->child(i));
    auto it = m_ids.find(item->data(kDeviceRole).toString().toStdString());
    // The entry may already point to another node with the same id; that one stays findable.
    if (it != m_ids.end() && it->second == item)
        m_ids.erase(it);
}

void DeviceTree::removeNode(QStandardItem* item)
{
    // The ids go first, because removeRow() deletes the item and its children, after which their
    // ids can no longer be read.
    forgetIds(item);
    if (QStandardItem* parent = item->parent())
        parent->removeRow(item->row());
    else
        m_model->removeRow(item->row());
}

void DeviceTree::onRemoveItem(const char* text)
{
    if (!text || !*text)
        return;
    // One at a time: removing a node removes its children with it.
    for (;;) {
        // Matches the shown text, not the device id, at any depth and without regard to case: "Cam
        // 1" also removes "cam 1".
        const QList<QStandardItem*> found =
            m_model->findItems(QString::fromUtf8(text), Qt::MatchFixedString | Qt::MatchRecursive, 0);
        if (found.isEmpty())
            return;
        removeNode(found.first());
    }
}

void DeviceTree::onRemoveItem(PlayerDevicePtr dev)
{
    QStandardItem* item = findItemByDevice(dev);
    if (!item)
        return;
    if (item->parent()) {
        removeNode(item);
        return;
    }
    // Clears by text instead of by node: every key that contains the device's id goes. Removing
    // the row deletes the channel nodes too, so this relies on a channel's id containing that of
    // its recorder.
    for (auto it = m_ids.begin(); it != m_ids.end();) {
        if (it->first.find(dev->id) != std::string::npos)
            it = m_ids.erase(it);
        else
            ++it;
    }
    m_model->removeRow(item->row());
}

const QIcon& DeviceTree::statusIcon(const PlayerDevice& dev) const
{
    return m_icons[dev.online ? Online : Offline];
}

// The live side's record names a channel as the recorder lists it (GBK).
void DeviceTree::nameFromRegistry(QStandardItem* item, PlayerDevice& dev)
{
    DeviceManager* manager = DeviceManager::instance();
    DeviceRegistry* registry = manager ? manager->registry() : nullptr;
    DeviceRecord* rec = nullptr;
    // The registry counts channels from 1 and channelIndex from 0, so index 0 asks for channel 1.
    if (!registry || registry->findByChannel(dev.block.address, dev.channelIndex + 1, &rec) != 0 || !rec)
        return;
    // One byte longer than the field, so a name that fills it completely still ends in a zero.
    char bytes[sizeof(rec->displayName) + 1] = {0};
    std::memcpy(bytes, rec->displayName, sizeof(rec->displayName));
    const QString name = fromGbk(bytes);
    // An empty name leaves the node and the device with the name they had.
    if (name.isEmpty())
        return;
    item->setText(name);
    dev.setName(name);
}

void DeviceTree::onUpdateItem(QStandardItem* item, PlayerDevice* dev)
{
    // A recorder's channel is skipped here. The loop below handles it when its recorder is
    // updated, since its icon depends on the recorder's loginReported as well as on its own online
    // state.
    if (!item || !dev || dev->isNvrChannel())
        return;
    if (!dev->isNvr()) {
        item->setIcon(dev->loginReported ? statusIcon(*dev) : m_icons[ErrPwCamera]);
        nameFromRegistry(item, *dev);
        return;
    }
    item->setIcon(m_icons[dev->loginReported ? Service : ErrPwService]);
    for (const auto& c : dev->channels()) {
        PlayerDevice& ch = *c.second;
        QStandardItem* node = findItemById(ch.id.c_str());
        if (!node) {
            node = new QStandardItem(ch.displayName());
            m_ids[ch.id] = node;
            item->appendRow(node);
        }
        node->setData(idText(ch.id), kDeviceRole);
        node->setIcon(dev->loginReported ? statusIcon(ch) : m_icons[ErrPwCamera]);
        nameFromRegistry(node, ch);
    }
}

void DeviceTree::onUpdateItem(PlayerDevicePtr dev)
{
    if (!dev)
        return;
    QStandardItem* node = findItemById(dev->id.c_str());
    if (!node) {
        node = new QStandardItem(dev->displayName());
        m_ids[dev->id] = node;
        // Both the map entry and the role are needed: findItemById() reads the first,
        // findItemByDevice() and deviceOf() the second.
        node->setData(idText(dev->id), kDeviceRole);
        m_model->appendRow(node);
    }
    onUpdateItem(node, dev.get());
}

// Without a node the old device is shown afresh, and without a new device the node is only
// refreshed. A changed recordName removes the node and adds none in its place; a later update of
// the device creates it again. A null old_dev finds no node and ends in the first case, so it is
// never dereferenced further down.
void DeviceTree::onUpdateItem(PlayerDevicePtr old_dev, PlayerDevicePtr dev)
{
    QStandardItem* node = findItemByDevice(old_dev);
    if (!node) {
        onUpdateItem(old_dev);
        return;
    }
    if (!dev) {
        refreshItem(node);
        return;
    }
    if (dev->recordName != old_dev->recordName) {
        removeNode(node);
        return;
    }
    onUpdateItem(node, dev.get());
}

void DeviceTree::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton) {
        QStandardItem* item = m_model->itemFromIndex(m_proxy->mapToSource(indexAt(e->pos())));
        PlayerDevicePtr dev = deviceOf(item);
        // A right press on empty space, or on a node whose device is gone, stops here and leaves
        // the selection alone; other buttons go straight to the base class.
        if (!dev)
            return;
        ++dev->traceCounter;
    }
    QTreeView::mousePressEvent(e);
}
