#ifndef QSYSCNFPERIPHERALSETTING_H
#define QSYSCNFPERIPHERALSETTING_H

#include "config/QSysCnfPage.h"

class CNVRConfig;
class QTimer;

// Page 16, "Disk Browse", of the configuration window (tab "Peripherals").
// The window shows it and hands it its replies; the form, the readers of
// the replies and the saves come with the page itself.
class QSysCnfPeripheralSetting : public QSysCnfPage {
    Q_OBJECT
public:
    QSysCnfPeripheralSetting(int pageId, CNVRConfig* window);
    ~QSysCnfPeripheralSetting() override;

    // Reply 3500 (disk list), from the window's dispatcher; the text stays the caller's.
    void parseConfigXml(const char* xml);

    // Reply 3502 (storage policy), from the window's dispatcher; the text stays the caller's.
    void parseStoragePolicyXml(const char* xml);

    // The refresh of the disk list every 2000 ms; the window stops it
    // whenever it highlights a page of another tab.
    void startRefreshTimer();
    void stopRefreshTimer();
    bool isRefreshTimerRunning() const { return m_bTimerRunning; }

private:
    static constexpr int kRefreshMs = 2000;

    void onRefreshTimer();

    QTimer* m_refreshTimer;
    bool m_bTimerRunning = false;
};

#endif // QSYSCNFPERIPHERALSETTING_H
