#include "config/QSysCnfRecordPlan.h"

QSysCnfRecordPlan::QSysCnfRecordPlan(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window)
{
    hide();
}

QSysCnfRecordPlan::~QSysCnfRecordPlan() = default;
