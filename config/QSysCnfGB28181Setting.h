#ifndef QSYSCNFGB28181SETTING_H
#define QSYSCNFGB28181SETTING_H

#include "config/QSysCnfPage.h"
#include "config/SipChannelEntry.h"

#include <QVector>

#include <vector>

struct DeviceRecord;
struct Gb28181Settings;
class CNVRConfig;
class GB28181EditVideoChnDlg;
class QLineEdit;

namespace Ui {
class QSysCnfGB28181Setting;
}

// Page 9, "GB28181", of the configuration window (tab "Network"), listed
// only for a recorder that reports the capability: the registration with a
// GB28181 SIP platform and one SIP device ID per channel. Reads reply 2015,
// checks and writes 2035; each channel's ID is changed in the channel ID
// dialog the page holds. With both multi-IP flags on it also picks the LAN
// the recorder reaches the platform over.
class QSysCnfGB28181Setting : public QSysCnfPage {
    Q_OBJECT
public:
    enum SipIdResult { SipIdStored = 0, SipIdTaken = 1, SipIdInvalidRow = 2 };

    QSysCnfGB28181Setting(int pageId, CNVRConfig* window);
    ~QSysCnfGB28181Setting() override;

    void initLayout() override;
    // Reply 2015, from the window's dispatcher; the text stays the caller's.
    // Read also without a recorder in the window.
    void parseConfigXml(const char* xml);

    // The recorder, given each time the window shows the page (null too):
    // a record resets the channel entries to its channel count.
    void setDevice(DeviceRecord* nvr);
    DeviceRecord* device() const { return m_nvr; }

    // The recorder's "Multiple_IP" capability and its multi-IP mode, from the window.
    void setMultipleIPSupported(bool supported);
    void setMultipleIPEnabled(bool enabled);
    bool isMultipleIPSupported() const { return m_bMultipleIPSupported; }
    bool isMultipleIPEnabled() const { return m_bMultipleIPEnabled; }

    // From the channel ID dialog's OK: a SipIdResult.
    int setChannelSipID(int row, int channel, QString sipId);
    int channelCount() const { return m_nChannelCount; }
    const std::vector<SipChannelEntry>& channelEntries() const { return m_entries; }
    GB28181EditVideoChnDlg* channelIdDialog() const { return m_pChannelDlg; }

public slots:
    void onSaveBtnClicked();
    void onChkBoxEnableClicked();
    void onVideoChnSipIDEditClicked();

private:
    bool bothMultipleIPFlags() const { return m_bMultipleIPSupported && m_bMultipleIPEnabled; }
    QList<QLineEdit*> settingEdits() const;
    void setSettingsEnabled(bool enabled);
    void setupTable();
    void showSettings(const Gb28181Settings& s);
    void fillChannels(const QVector<QString>& ids);
    // The first failing check's message on the message line; false then.
    bool checkFields();
    Gb28181Settings settingsShown() const;

    Ui::QSysCnfGB28181Setting* ui;
    GB28181EditVideoChnDlg* m_pChannelDlg;
    DeviceRecord* m_nvr = nullptr;
    int m_nChannelCount = 0;
    bool m_bMultipleIPSupported = false;
    bool m_bMultipleIPEnabled = false;
    std::vector<SipChannelEntry> m_entries; // one per channel; empty at first
};

#endif // QSYSCNFGB28181SETTING_H
