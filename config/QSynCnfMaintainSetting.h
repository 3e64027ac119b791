#ifndef QSYNCNFMAINTAINSETTING_H
#define QSYNCNFMAINTAINSETTING_H

#include "config/QSysCnfPage.h"

class CNVRConfig;

// Page 14, "Maintain", of the configuration window (tab "System").
// The window shows it and hands it its replies; the form, the readers of
// the replies and the saves come with the page itself.
class QSynCnfMaintainSetting : public QSysCnfPage {
    Q_OBJECT
public:
    QSynCnfMaintainSetting(int pageId, CNVRConfig* window);
    ~QSynCnfMaintainSetting() override;

    // Reply 3020, from the window's dispatcher; the text stays the caller's.
    void parseConfigXml(const char* xml);
};

#endif // QSYNCNFMAINTAINSETTING_H
