#ifndef QSYSCNFPERIPHERALSETTING_H
#define QSYSCNFPERIPHERALSETTING_H

#include "config/DiskRecord.h"
#include "config/QSysCnfPage.h"

#include <QVector>

#include <memory>

class CNVRConfig;
class QTableWidget;
class QTimer;
namespace Ui {
class QSysCnfPeripheralSetting;
}

// Page 16, "Disk Browse", of the configuration window (tab "Peripherals"):
// the recorder's disks (reply 3500) with used space, capacity and state,
// what it does when they are full (reply 3502, written with 3503 as soon as
// the user picks it), and the format of the checked disks (3501), after
// which the list is asked for again every 2000 ms to follow the format.
class QSysCnfPeripheralSetting : public QSysCnfPage {
    Q_OBJECT
public:
    QSysCnfPeripheralSetting(int pageId, CNVRConfig* window);
    ~QSysCnfPeripheralSetting() override;

    void initLayout() override;
    // Reply 3500 (disk list), from the window's dispatcher; the text stays the caller's.
    void parseConfigXml(const char* xml);
    // Reply 3502 (storage policy), from the window's dispatcher; the text stays the caller's.
    void parseStoragePolicyXml(const char* xml);

    // The refresh of the disk list every 2000 ms; the window stops it
    // whenever it highlights a page of another tab, and when it closes.
    void startRefreshTimer();
    void stopRefreshTimer();
    bool isRefreshTimerRunning() const { return m_bTimerRunning; }
    int refreshInterval() const;

    // The record of each table row, top to bottom.
    const QVector<DiskRecord>& disks() const { return m_disks; }
    QTableWidget* table() const;

public slots:
    void onFormatBtnClicked();
    void onComboBoxChangeHardDiskFull(int index);
    void OnGetDiskStatusTimer();

private:
    static constexpr int kRefreshMs = 2000;

    void setUpTable();
    void clearRows();

    std::unique_ptr<Ui::QSysCnfPeripheralSetting> ui;
    QVector<DiskRecord> m_disks; // by table row
    QTimer* m_pRefreshTimer = nullptr;
    bool m_bTimerRunning = false;
    // The next change of the policy combo comes from a reply: not sent back.
    bool m_bPolicyFromReply = false;
};

#endif // QSYSCNFPERIPHERALSETTING_H
