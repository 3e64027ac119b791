#ifndef QSYSCNFGENERALSETTING_H
#define QSYSCNFGENERALSETTING_H

#include "config/QSysCnfPage.h"

class CNVRConfig;

// Page 1, "General", of the configuration window (tab "General").
// The window shows it and hands it its replies; the form, the readers of
// the replies and the saves come with the page itself.
class QSysCnfGeneralSetting : public QSysCnfPage {
    Q_OBJECT
public:
    QSysCnfGeneralSetting(int pageId, CNVRConfig* window);
    ~QSysCnfGeneralSetting() override;

    // Reply 2500, from the window's dispatcher; the text stays the caller's.
    void parseConfigXml(const char* xml);
};

#endif // QSYSCNFGENERALSETTING_H
