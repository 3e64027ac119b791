#include "config/QSysCnfStreamSetting.h"

QSysCnfStreamSetting::QSysCnfStreamSetting(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window)
{
    hide();
}

QSysCnfStreamSetting::~QSysCnfStreamSetting() = default;

void QSysCnfStreamSetting::parseConfigXml(const char*) {}

void QSysCnfStreamSetting::parseCapabilityXml(const char*) {}

void QSysCnfStreamSetting::setDevice(DeviceRecord* nvr)
{
    m_nvr = nvr;
}
