#ifndef QSYSCNFTIMESETTING_H
#define QSYSCNFTIMESETTING_H

#include "config/QSysCnfPage.h"

class CNVRConfig;

// Page 3, "Time", of the configuration window (tab "General").
// The window shows it and hands it its replies; the form, the readers of
// the replies and the saves come with the page itself.
class QSysCnfTimeSetting : public QSysCnfPage {
    Q_OBJECT
public:
    QSysCnfTimeSetting(int pageId, CNVRConfig* window);
    ~QSysCnfTimeSetting() override;

    // Reply 2505, from the window's dispatcher; the text stays the caller's.
    void parseConfigXml(const char* xml);
};

#endif // QSYSCNFTIMESETTING_H
