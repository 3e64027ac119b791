#include "config/QSysCnfGB28181Setting.h"

QSysCnfGB28181Setting::QSysCnfGB28181Setting(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window)
{
    hide();
}

QSysCnfGB28181Setting::~QSysCnfGB28181Setting() = default;

void QSysCnfGB28181Setting::parseConfigXml(const char*) {}

void QSysCnfGB28181Setting::setDevice(DeviceRecord* nvr)
{
    m_nvr = nvr;
}

void QSysCnfGB28181Setting::setMultipleIPSupported(bool supported)
{
    m_bMultipleIPSupported = supported;
}

void QSysCnfGB28181Setting::setMultipleIPEnabled(bool enabled)
{
    m_bMultipleIPEnabled = enabled;
}
