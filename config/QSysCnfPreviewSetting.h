#ifndef QSYSCNFPREVIEWSETTING_H
#define QSYSCNFPREVIEWSETTING_H

#include "config/QSysCnfPage.h"

struct DeviceRecord;
class CNVRConfig;

// Page 6, "Preview Config", of the configuration window (tab "Channel").
// The window shows it and hands it its replies; the form, the readers of
// the replies and the saves come with the page itself.
class QSysCnfPreviewSetting : public QSysCnfPage {
    Q_OBJECT
public:
    QSysCnfPreviewSetting(int pageId, CNVRConfig* window);
    ~QSysCnfPreviewSetting() override;

    // Reply 2550, from the window's dispatcher; the text stays the caller's.
    void parseConfigXml(const char* xml);

    // The recorder, given each time the window shows the page (null too).
    void setDevice(DeviceRecord* nvr);
    DeviceRecord* device() const { return m_nvr; }

private:
    DeviceRecord* m_nvr = nullptr;
};

#endif // QSYSCNFPREVIEWSETTING_H
