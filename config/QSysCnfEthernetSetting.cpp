#include "config/QSysCnfEthernetSetting.h"

#include "config/QEthernetCloudPwSet.h"

QSysCnfEthernetSetting::QSysCnfEthernetSetting(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window)
{
    hide();
    m_pCloudPwSet = new QEthernetCloudPwSet(this);
}

QSysCnfEthernetSetting::~QSysCnfEthernetSetting() = default;

void QSysCnfEthernetSetting::parseConfigXml(const char*) {}
