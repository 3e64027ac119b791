#ifndef QSYSCNFPREVIEWSETTING_H
#define QSYSCNFPREVIEWSETTING_H

#include "config/ChannelChooserOwner.h"
#include "config/ChannelOsdRecord.h"
#include "config/ChannelOsdRecords.h"
#include "config/QSysCnfPage.h"

#include <QMap>
#include <QString>

#include <memory>

struct DeviceRecord;
struct OsdOverlay;
class CNVRConfig;
class QSysCnfChannelSel;
namespace Ui {
class QSysCnfPreviewSetting;
}

// Page 6, "Preview Config", of the configuration window (tab "Channel"): a
// channel's on-screen display (switch, overlying information, where title
// and time stand, the title, the time format and week day), read with 2550
// and written with 2555, also as copies to the channels ticked in the
// chooser. Fetches per channel with its own recorder.
class QSysCnfPreviewSetting : public QSysCnfPage, public ChannelChooserOwner {
    Q_OBJECT
public:
    QSysCnfPreviewSetting(int pageId, CNVRConfig* window);
    ~QSysCnfPreviewSetting() override;

    void initLayout() override;
    // Reply 2550, from the window's dispatcher; the text stays the caller's.
    void parseConfigXml(const char* xml);

    // The recorder, given each time the window shows the page (null too).
    void setDevice(DeviceRecord* nvr);
    DeviceRecord* device() const { return m_nvr; }

    int GetOneChannlOsdInfo(int channelIndex);
    int getChannelRecordMap(QMap<int, ChannelOsdRecord*>& out);
    void resetRecords();

    QSysCnfChannelSel* channelChooser() const { return m_channelSel; }
    bool isCopying() const { return m_copying; }

    // ChannelChooserOwner, modes 1 (title) and 2 (all settings).
    int chooserRequest(int mode, int channelIndex) override;
    bool chooserMark(int mode, int channelIndex) override;
    bool chooserReset(int channelIndex) override;

public slots:
    void CmbBoxIPChannelChanged(int index);
    void CmbBoxOsdDisplayChanged(int index);
    void onbtnChannelNameCopyClicked();
    void onbtnChannelAllCopyClicked();
    void onbtnDefaultClicked();
    void onbtnSaveClicked();

private:
    void showOverlay(const OsdOverlay& o);
    void setOverlayControlsEnabled(bool on);
    void openChooser(int mode, const QString& title);
    bool loggedIn();

    std::unique_ptr<Ui::QSysCnfPreviewSetting> ui;
    DeviceRecord* m_nvr = nullptr;
    int m_channelCount = 0;
    ChannelOsdRecords<ChannelOsdRecord> m_records;
    QSysCnfChannelSel* m_channelSel = nullptr;
    bool m_copying = false;
    // The shown channel's widgets hold the recorder's report of it.
    bool m_shownRead = false;
    QString m_defaultTitle;
};

#endif // QSYSCNFPREVIEWSETTING_H
