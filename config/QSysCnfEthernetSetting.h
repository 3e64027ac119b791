#ifndef QSYSCNFETHERNETSETTING_H
#define QSYSCNFETHERNETSETTING_H

#include "config/QSysCnfPage.h"

class CNVRConfig;
class QEthernetCloudPwSet;

// Page 8, "Network Config", of the configuration window (tab "Network").
// The window shows it and hands it its replies; the form, the readers of
// the replies and the saves come with the page itself.
class QSysCnfEthernetSetting : public QSysCnfPage {
    Q_OBJECT
public:
    QSysCnfEthernetSetting(int pageId, CNVRConfig* window);
    ~QSysCnfEthernetSetting() override;

    // Reply 2005, from the window's dispatcher; the text stays the caller's.
    void parseConfigXml(const char* xml);

    // The cloud password dialog the page holds; reply 2515 goes to it.
    QEthernetCloudPwSet* cloudPasswordDialog() const { return m_pCloudPwSet; }

private:
    QEthernetCloudPwSet* m_pCloudPwSet;
};

#endif // QSYSCNFETHERNETSETTING_H
