/*
 * Decides which rows of the device tree stay under a fixed text: a row is kept when it matches
 * itself, when it is a channel whose recorder's display name contains the text, or when a row
 * below it is kept.
 */
#include "playback/MySortFilterProxyModel.h"

#include "playback/DeviceTree.h"
#include "playback/device/Global.h"

MySortFilterProxyModel::MySortFilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {}

void MySortFilterProxyModel::setFilterText(const QString& text)
{
    // Set before the base class's pattern, because setting that filters the rows again and
    // filterAcceptsRow() reads this text.
    m_text = text;
    setFilterFixedString(text);
}

bool MySortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent))
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (sourceParent.isValid()) {
        std::shared_ptr<Global> global = Global::instance();
        const QByteArray id = index.data(DeviceTree::kDeviceRole).toString().toLatin1();
        PlayerDevicePtr dev = global ? global->findDevice(id.constData()) : PlayerDevicePtr();
        if (dev && dev->isNvrChannel() && dev->parentDevice &&
            dev->parentDevice->displayName().indexOf(m_text) >= 0)
            return true;
    }
    const int children = sourceModel()->rowCount(index);
    for (int i = 0; i < children; ++i) {
        if (filterAcceptsRow(i, index))
            return true;
    }
    return false;
}
