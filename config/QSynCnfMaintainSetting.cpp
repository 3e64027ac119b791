#include "config/QSynCnfMaintainSetting.h"

QSynCnfMaintainSetting::QSynCnfMaintainSetting(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window)
{
    hide();
}

QSynCnfMaintainSetting::~QSynCnfMaintainSetting() = default;

void QSynCnfMaintainSetting::parseConfigXml(const char*) {}
