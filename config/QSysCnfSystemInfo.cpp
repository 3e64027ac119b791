#include "config/QSysCnfSystemInfo.h"

QSysCnfSystemInfo::QSysCnfSystemInfo(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window)
{
    hide();
}

QSysCnfSystemInfo::~QSysCnfSystemInfo() = default;

void QSysCnfSystemInfo::parseConfigXml(const char*) {}
