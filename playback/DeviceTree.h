#ifndef DEVICETREE_H
#define DEVICETREE_H

#include "playback/device/PlayerDevice.h"

#include <QIcon>
#include <QTreeView>

#include <map>
#include <string>

class MySortFilterProxyModel;
class QStandardItem;
class QStandardItemModel;

// The playback devices on the left of the playback window: the recorder
// with its channels, each with a state icon and its name. A node holds
// the id of its device, never the device: Global may free a device (at a
// new login) while its node still shows.
class DeviceTree : public QTreeView {
    Q_OBJECT
public:
    // The device id of a node, as text.
    static constexpr int kDeviceRole = Qt::UserRole + 1;

    explicit DeviceTree(QWidget* parent = nullptr);
    ~DeviceTree() override;

    void setFilter(QString text);
    // The device id behind a proxy index.
    QVariant itemData(const QModelIndex& index) const;
    void selectDevice(PlayerDevicePtr dev);
    QStandardItem* findItemById(const char* id) const;
    QStandardItem* findItemByDevice(PlayerDevicePtr dev) const;
    void refreshItem(QStandardItem* item);

    QStandardItemModel* model() const { return m_model; }
    MySortFilterProxyModel* proxy() const { return m_proxy; }

    enum Icon { Online, Offline, Service, Group, Record, Play, PlayRecord, Alarm, ErrPwService, ErrPwCamera, IconCount };
    const QIcon& icon(Icon which) const { return m_icons[which]; }

public slots:
    void onDataChange();
    void onStatusChange();
    void onStatusChange(const char* id);
    void onRemoveItem(const char* text);
    void onRemoveItem(PlayerDevicePtr dev);
    void onUpdateItem(QStandardItem* item, PlayerDevice* dev);
    void onUpdateItem(PlayerDevicePtr dev);
    void onUpdateItem(PlayerDevicePtr old_dev, PlayerDevicePtr dev);

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    PlayerDevicePtr deviceOf(const QStandardItem* item) const;
    const QIcon& statusIcon(const PlayerDevice& dev) const;
    void nameFromRegistry(QStandardItem* item, PlayerDevice& dev);
    void forgetIds(QStandardItem* item);
    void removeNode(QStandardItem* item);
    QStandardItem* findIn(QStandardItem* item, const QString& id) const;
    void refreshIn(QStandardItem* item);

    QStandardItemModel* m_model;
    MySortFilterProxyModel* m_proxy;
    std::map<std::string, QStandardItem*> m_ids;
    QIcon m_icons[IconCount];
};

#endif // DEVICETREE_H
