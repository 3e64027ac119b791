#include "config/QSysCnfGeneralSetting.h"

QSysCnfGeneralSetting::QSysCnfGeneralSetting(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window)
{
    hide();
}

QSysCnfGeneralSetting::~QSysCnfGeneralSetting() = default;

void QSysCnfGeneralSetting::parseConfigXml(const char*) {}
