#ifndef QSYSCNFGB28181SETTING_H
#define QSYSCNFGB28181SETTING_H

#include "config/QSysCnfPage.h"

struct DeviceRecord;
class CNVRConfig;

// Page 9, "GB28181", of the configuration window (tab "Network").
// The window shows it and hands it its replies; the form, the readers of
// the replies and the saves come with the page itself.
class QSysCnfGB28181Setting : public QSysCnfPage {
    Q_OBJECT
public:
    QSysCnfGB28181Setting(int pageId, CNVRConfig* window);
    ~QSysCnfGB28181Setting() override;

    // Reply 2015, from the window's dispatcher; the text stays the caller's.
    void parseConfigXml(const char* xml);

    // The recorder, given each time the window shows the page (null too).
    void setDevice(DeviceRecord* nvr);
    DeviceRecord* device() const { return m_nvr; }

    // The recorder's "Multiple_IP" capability and its multi-IP mode, from the window.
    void setMultipleIPSupported(bool supported);
    void setMultipleIPEnabled(bool enabled);
    bool isMultipleIPSupported() const { return m_bMultipleIPSupported; }
    bool isMultipleIPEnabled() const { return m_bMultipleIPEnabled; }

private:
    DeviceRecord* m_nvr = nullptr;
    bool m_bMultipleIPSupported = false;
    bool m_bMultipleIPEnabled = false;
};

#endif // QSYSCNFGB28181SETTING_H
