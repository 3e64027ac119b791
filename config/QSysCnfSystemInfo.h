#ifndef QSYSCNFSYSTEMINFO_H
#define QSYSCNFSYSTEMINFO_H

#include "config/QSysCnfPage.h"

class CNVRConfig;

// Page 13, "Information", of the configuration window (tab "System").
// The window shows it and hands it its replies; the form, the readers of
// the replies and the saves come with the page itself.
class QSysCnfSystemInfo : public QSysCnfPage {
    Q_OBJECT
public:
    QSysCnfSystemInfo(int pageId, CNVRConfig* window);
    ~QSysCnfSystemInfo() override;

    // Reply 3000, from the window's dispatcher; the text stays the caller's.
    void parseConfigXml(const char* xml);
};

#endif // QSYSCNFSYSTEMINFO_H
