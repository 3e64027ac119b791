#include "config/QSysCnfTimeSetting.h"

QSysCnfTimeSetting::QSysCnfTimeSetting(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window)
{
    hide();
}

QSysCnfTimeSetting::~QSysCnfTimeSetting() = default;

void QSysCnfTimeSetting::parseConfigXml(const char*) {}
