#ifndef QSYSCNFSTREAMSETTING_H
#define QSYSCNFSTREAMSETTING_H

#include "config/QSysCnfPage.h"

struct DeviceRecord;
class CNVRConfig;

// Page 5, "Stream Config", of the configuration window (tab "Channel").
// The window shows it and hands it its replies; the form, the readers of
// the replies and the saves come with the page itself.
class QSysCnfStreamSetting : public QSysCnfPage {
    Q_OBJECT
public:
    QSysCnfStreamSetting(int pageId, CNVRConfig* window);
    ~QSysCnfStreamSetting() override;

    // Reply 2560 (encoding), from the window's dispatcher; the text stays the caller's.
    void parseConfigXml(const char* xml);

    // Reply 2561 (capabilities), from the window's dispatcher; the text stays the caller's.
    void parseCapabilityXml(const char* xml);

    // The recorder, given each time the window shows the page (null too).
    void setDevice(DeviceRecord* nvr);
    DeviceRecord* device() const { return m_nvr; }

private:
    DeviceRecord* m_nvr = nullptr;
};

#endif // QSYSCNFSTREAMSETTING_H
