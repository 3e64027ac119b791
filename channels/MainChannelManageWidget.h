#ifndef MAINCHANNELMANAGEWIDGET_H
#define MAINCHANNELMANAGEWIDGET_H

#include "channels/ChannelRecord.h"
#include "common/DropShadowWidget.h"

#include <QString>
#include <QVector>

#include <cstddef>
#include <memory>

class AddedChannelTable;
class SearchedDevices;
struct ChannelInfoEntry;
struct DeviceEntry;
struct DeviceRecord;
struct IpChangeRequest;
class AddChannelDevDlg;
class ChannelEditDevDlg;
class ChannelModifyAllIPDlg;
class ChannelModifyIPDlg;
class EditChannelNameDlg;
class MainviewVideoWidget;
class QModelIndex;
class QPushButton;
class QStandardItemModel;
class QTableWidgetItem;
class SeamTimer;

namespace Ui {
class MainChannelManageWidget;
}

// The "Video Management" window, made hidden by the live grid and kept for
// the grid's life: the cameras the recorder's LAN search found (upper
// table), the recorder's channels with their cameras (lower table, row r
// for channel r + 1), and the write requests that add, delete and
// re-address them. GUI thread only; no request waits for its reply.
class MainChannelManageWidget : public DropShadowWidget {
    Q_OBJECT
public:
    static constexpr int kSearchWindowMs = 10000;
    static constexpr int kSearchQuietMs = 3000;
    static constexpr int kListRefreshMs = 3000;

    explicit MainChannelManageWidget(QWidget* parent);
    ~MainChannelManageWidget() override;

    int setDevice(DeviceRecord* nvr);
    DeviceRecord* device() const { return m_nvr; }
    void initView();

    // Replies, handed on by the live grid whatever their result.
    int onSearchReply(int loginHandle, const char* xml);
    int onChannelListReply(int loginHandle, const char* xml);
    int onModifyIPReply(int loginHandle, const char* xml);
    int onBatchModifyIPReply(int loginHandle, const char* xml);
    int onChannelOsdReply(int loginHandle, const char* xml);

    // The search's table.
    bool updateSearchRow(const char* ip, const char* name, const char* version);
    void fillSearchTable();
    void returnToSearchTable(QString ip);
    bool findSearchRow(const char* ip, int* row) const;
    bool isIpAdded(const char* ip) const;
    void finishSearch();

    // The channel table.
    bool clearReturnedMark(QString ip);
    bool isDeviceAdded(const DeviceEntry* entry) const;

    // Write requests; each result is the set call's, -1 when nothing was
    // sent (no recorder, no entries, or a body past its limit).
    int addDevices(const DeviceEntry* entries, int count);
    int deleteChannel(int channelId);
    int deleteChannels(const int* channelIds, int count);
    int NVRChannelBatchModifyIP(const IpChangeRequest* requests, int count);
    // Numbers the checked searched cameras from the start address and sends
    // the changes: 0 sent; -1 refused with the reason in refusal, when an
    // address of the batch would not be a usable free address (nothing is
    // sent then), or when a text is empty (no reason).
    int batchModifyIp(QString startAddress, QString netmask, QString gateway,
                      QString* refusal = nullptr);
    // 0 free, out receiving the address with its last number normalised;
    // -1 in use or a null argument; -2 a last number that is not 0 to 255.
    int checkIpOccupied(char* out, size_t outSize, const char* address) const;
    void applyIpChange(const IpChangeRequest* request);

    // The search list's record of an address, or null.
    const ChannelRecord* findSearchRecord(const char* ip) const;

    // For the dialogs and the tests.
    const QVector<ChannelRecord>& searchList() const;
    QStandardItemModel* searchModel() const;
    SeamTimer* searchTimer() const { return m_searchTimer; }
    SeamTimer* searchFinishTimer() const { return m_searchFinishTimer; }
    SeamTimer* listTimer() const { return m_listTimer; }
    AddChannelDevDlg* addDeviceDialog() const { return m_addDevDlg; }
    ChannelEditDevDlg* editDeviceDialog() const { return m_editDevDlg; }
    ChannelModifyIPDlg* modifyIpDialog() const { return m_modifyIpDlg; }
    ChannelModifyAllIPDlg* modifyAllIpDialog() const { return m_modifyAllIpDlg; }
    EditChannelNameDlg* channelNameDialog() const { return m_editNameDlg; }

public slots:
    void onSearchDevBtnClicked();
    void onbtnCloseclicked();
    void OnDevSearchTimer();
    void OnCheckDevSearchRecvFinshTimer();
    void OnGetNVRListTimer();

    void AddWidgetAllChkBoxStateChanged();
    void AddWidgetHeaderSectionPress(int logicalIndex);
    void AddWidgetTableItemClicked(QTableWidgetItem* item);
    void SearchViewAllChkBoxStateChanged();
    void SearchViewTableItemClicked(const QModelIndex& index);
    void SearchViewHeaderSectionPress(int logicalIndex);
    void onSearchDevTableViewSort(int index);

    // The actions on the recorder's channels.
    void onAddAllDevBtnClicked();
    void onAddDevBtnClicked();
    void onSearchDevTableViewDoubleClicked(const QModelIndex& index);
    void onDelBtnClicked();
    void onDelDevBtnClicked();
    void onAddDevTableWidgetDoubleClicked(const QModelIndex& index);
    void onEditDevBtnClicked();
    void onEditChannelBtnClicked();
    void onModifyIPBtnClicked();
    void onModifyAllIPBtnClicked();
    void onNVRNetBtnClicked();

protected:
    // Escape closes the window the same way as its close button, so that
    // the grid's window flag and the tab never stay set.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setUpSearchTable();
    void setUpAddedTable();
    void setSearchControlsEnabled(bool enabled);
    void sortByAddress();
    void setAddedChecks(Qt::CheckState state);
    void applyChannelInfo(const DeviceRecord& recorder, const ChannelInfoEntry& entry);
    QPushButton* makeDeleteButton();
    // Rows of the channel table whose "IP" cell shows an address.
    bool isRowOccupied(int row) const;
    int usedCount() const;
    bool isRecorderFull() const;
    void editChannelDevice(int row);
    // After an accepted delete: the camera goes back to the searched table,
    // its tile stops and the playback side lets the channel go.
    void dropDeletedChannel(int row, const QString& address);

    Ui::MainChannelManageWidget* ui;
    MainviewVideoWidget* m_tileGrid;
    DeviceRecord* m_nvr = nullptr;
    // The search list and the model of the searched table.
    std::unique_ptr<SearchedDevices> m_searched;
    std::unique_ptr<AddedChannelTable> m_addedTable;
    int m_lastHitCount = 0;
    SeamTimer* m_searchTimer;
    SeamTimer* m_searchFinishTimer;
    SeamTimer* m_listTimer;
    int m_ipSortOrder = 1; // 1: the next sort is ascending, 2: descending
    int m_columnSortOrder = 1;
    ChannelModifyIPDlg* m_modifyIpDlg;
    ChannelModifyAllIPDlg* m_modifyAllIpDlg;
    ChannelEditDevDlg* m_editDevDlg;
    AddChannelDevDlg* m_addDevDlg;
    EditChannelNameDlg* m_editNameDlg;
};

#endif // MAINCHANNELMANAGEWIDGET_H
