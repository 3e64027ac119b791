#include "config/QSysCnfUserSetting.h"

QSysCnfUserSetting::QSysCnfUserSetting(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window)
{
    hide();
}

QSysCnfUserSetting::~QSysCnfUserSetting() = default;

void QSysCnfUserSetting::parseConfigXml(const char*) {}

void QSysCnfUserSetting::enableButtons(bool on)
{
    m_buttonsEnabled = on;
}
