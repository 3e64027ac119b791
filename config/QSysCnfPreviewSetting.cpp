#include "config/QSysCnfPreviewSetting.h"

QSysCnfPreviewSetting::QSysCnfPreviewSetting(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window)
{
    hide();
}

QSysCnfPreviewSetting::~QSysCnfPreviewSetting() = default;

void QSysCnfPreviewSetting::parseConfigXml(const char*) {}

void QSysCnfPreviewSetting::setDevice(DeviceRecord* nvr)
{
    m_nvr = nvr;
}
