#ifndef QSYSCNFUSERSETTING_H
#define QSYSCNFUSERSETTING_H

#include "config/QSysCnfPage.h"

class CNVRConfig;

// Page 2, "User", of the configuration window (tab "General").
// The window shows it and hands it its replies; the form, the readers of
// the replies and the saves come with the page itself.
class QSysCnfUserSetting : public QSysCnfPage {
    Q_OBJECT
public:
    QSysCnfUserSetting(int pageId, CNVRConfig* window);
    ~QSysCnfUserSetting() override;

    // Reply 2510, from the window's dispatcher; the text stays the caller's.
    void parseConfigXml(const char* xml);

    // The page's four buttons on or off; the window turns them on each time
    // it has asked for the accounts.
    void enableButtons(bool on);
    bool buttonsEnabled() const { return m_buttonsEnabled; }

private:
    bool m_buttonsEnabled = false;
};

#endif // QSYSCNFUSERSETTING_H
