#include "config/QSysCnfPeripheralSetting.h"

#include "device/DeviceRecord.h"
#include "device/DeviceRequests.h"

#include <QTimer>

QSysCnfPeripheralSetting::QSysCnfPeripheralSetting(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window)
{
    hide();
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setInterval(kRefreshMs);
    connect(m_refreshTimer, &QTimer::timeout, this, &QSysCnfPeripheralSetting::onRefreshTimer);
}

QSysCnfPeripheralSetting::~QSysCnfPeripheralSetting() = default;

void QSysCnfPeripheralSetting::parseConfigXml(const char*) {}

void QSysCnfPeripheralSetting::parseStoragePolicyXml(const char*) {}

void QSysCnfPeripheralSetting::startRefreshTimer()
{
    m_refreshTimer->start();
    m_bTimerRunning = true;
}

void QSysCnfPeripheralSetting::stopRefreshTimer()
{
    if (m_refreshTimer && m_bTimerRunning) {
        m_refreshTimer->stop();
        m_bTimerRunning = false;
    }
}

// Replies that come while the window is hidden reach no page.
void QSysCnfPeripheralSetting::onRefreshTimer()
{
    if (DeviceRecord* nvr = windowDevice())
        DeviceRequests::request(nvr->loginHandle, 3500, " ");
}
