#ifndef MAINVIEWDEVICELIST_H
#define MAINVIEWDEVICELIST_H

#include <QIcon>
#include <QMap>
#include <QModelIndex>
#include <QString>
#include <QWidget>

struct DeviceRecord;
class MainView;
class MainviewPTZWidget;
class QAction;
class QMenu;
class QStandardItem;
class QStandardItemModel;

namespace Ui {
class MainviewDeviceList;
}

// The live page's left column: the recorder and its channels as a tree
// whose icons follow each channel's state, named from the recorder's
// channel list. Channels open into tiles by double click, by dragging them
// onto the grid or all at once from the recorder's menu; the selection
// follows the tiles, and the PTZ panel unfolds beneath the tree for the
// selected tile.
class MainviewDeviceList : public QWidget {
    Q_OBJECT
public:
    explicit MainviewDeviceList(MainView* page);
    ~MainviewDeviceList() override;

    int addDevice(DeviceRecord* rec);
    void addChannels(DeviceRecord* nvr);
    int removeDevice(DeviceRecord* rec);
    int parseChannelList(int loginHandle, const char* xml);
    int updateChannelName(DeviceRecord* rec);
    int updateDeviceIcon(DeviceRecord* rec);
    int updateChannelIcons(DeviceRecord* nvr);
    int selectChannel(DeviceRecord* rec);
    void requestPtzLists(DeviceRecord* rec);
    void resetPtzPanel();
    int getMainView(MainView** out);
    void layoutWidgets();
    int openChannel(DeviceRecord* rec);
    int playInTile(DeviceRecord* rec, int tileIndex);

    MainviewPTZWidget* ptzPanel() const { return m_ptzPanel; }
    bool isPtzOpen() const { return m_ptzOpen; }
    QMenu* contextMenu() const { return m_menu; }
    // The tree row of a key ("<address>" or "<address>_<n>"), null if none.
    QStandardItem* itemOf(const QString& key) const { return m_items.value(key, nullptr); }
    int itemCount() const { return m_items.size(); }

    // A channel name of the channel list, as it goes into displayName: the
    // channel number and the name decoded from its hexadecimal GBK bytes,
    // or "CH_" and the number when there is no name; cut to the field.
    static void buildChannelName(const QString& channelId, const QString& hexName, char* out,
                                 size_t size);

private slots:
    void on_m_btnPTZ_clicked();
    void onMenuPlay();
    void onMenuAscOrder();
    void onMenuDesOrder();
    void on_m_treeDevlist_customContextMenuRequested(QPoint pos);
    void on_m_treeDevlist_doubleClicked(QModelIndex index);
    void on_m_treeDevlist_clicked(QModelIndex index);

private:
    const QIcon& stateIcon(const DeviceRecord* rec) const;
    void forget(QStandardItem* item);

    Ui::MainviewDeviceList* ui;
    QStandardItemModel* m_model = nullptr;
    MainviewPTZWidget* m_ptzPanel = nullptr;
    MainView* m_page;
    bool m_ptzOpen = false;
    QMenu* m_menu = nullptr;
    QAction* m_actPlay = nullptr;
    QMap<QString, QStandardItem*> m_items;

    QIcon m_iconOnline;
    QIcon m_iconOffline;
    QIcon m_iconRecorder;
    QIcon m_iconRecord;
    QIcon m_iconPlay;
    QIcon m_iconPlayRecord;
    QIcon m_iconErrPwCamera;
    QIcon m_iconGroup;
    QIcon m_iconAlarm;
    QIcon m_iconErrPwService;
};

#endif // MAINVIEWDEVICELIST_H
