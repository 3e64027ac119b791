#ifndef QSYSCNFRECORDPLAN_H
#define QSYSCNFRECORDPLAN_H

#include "config/QSysCnfPage.h"

class CNVRConfig;

// Page 11, "Record Config", of the configuration window, kept under tab 10,
// which no label reaches. The window asks for 3600 when it shows the page
// and hands it no reply; the form comes with the page itself.
class QSysCnfRecordPlan : public QSysCnfPage {
    Q_OBJECT
public:
    QSysCnfRecordPlan(int pageId, CNVRConfig* window);
    ~QSysCnfRecordPlan() override;
};

#endif // QSYSCNFRECORDPLAN_H
