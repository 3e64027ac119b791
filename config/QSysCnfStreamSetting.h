#ifndef QSYSCNFSTREAMSETTING_H
#define QSYSCNFSTREAMSETTING_H

#include "config/ChannelChooserOwner.h"
#include "config/QSysCnfPage.h"
#include "config/StreamFormatXml.h"

#include <QMap>
#include <QString>

#include <map>
#include <memory>

struct DeviceRecord;
class CNVRConfig;
class QComboBox;
class QLabel;
class QLineEdit;
class QSysCnfChannelSel;
namespace Ui {
class QSysCnfStreamSetting;
}

// Page 5, "Stream Config", of the configuration window (tab "Channel"): the
// main and sub stream encoding and the lock of one channel at a time,
// offered within what the channel reports it can encode (2561), read with
// 2560 and written with 2565, also as copies to the channels ticked in the
// chooser. Fetches per channel with its own recorder: capabilities first,
// then the encoding.
class QSysCnfStreamSetting : public QSysCnfPage, public ChannelChooserOwner {
    Q_OBJECT
public:
    QSysCnfStreamSetting(int pageId, CNVRConfig* window);
    ~QSysCnfStreamSetting() override;

    void initLayout() override;
    // Reply 2560 (encoding), from the window's dispatcher; the text stays the caller's.
    void parseConfigXml(const char* xml);
    // Reply 2561 (capabilities), from the window's dispatcher; the text stays the caller's.
    void parseCapabilityXml(const char* xml);

    // The recorder, given each time the window shows the page (null too).
    void setDevice(DeviceRecord* nvr);
    DeviceRecord* device() const { return m_nvr; }

    int GetMediaCodeCapability(int channelIndex);
    int GetMediaCodeEncode(int channelIndex);
    int getChannelRecordMap(QMap<int, ChannelEncodeRecord*>& out);
    void loadCapabilities(const QString& capList, int channelIndex);
    void resetWidgets();
    void resetRecords();
    void setEditEnabled(bool on);

    QSysCnfChannelSel* channelChooser() const { return m_channelSel; }
    bool holdsWidgets() const { return m_holdWidgets; }

    // ChannelChooserOwner, modes 3 (stream settings) and 4 (lock).
    int chooserRequest(int mode, int channelIndex) override;
    bool chooserMark(int mode, int channelIndex) override;
    bool chooserReset(int channelIndex) override;

public slots:
    void CmbBoxIPChannelChanged(int index);
    void CmbBoxMainEncodeFormatChanged(int index);
    void CmbBoxSubEncodeFormatChanged(int index);
    void CmbBoxMainResolutionChanged(int index);
    void CmbBoxSubResolutionChanged(int index);
    void onbtnChannelAllCopyClicked();
    void onbtnDefaultClicked();
    void onbtnLockChannelCopyClicked();
    void onbtnLockDefaultClicked();
    void onbtnSaveClicked();

private:
    // The widgets of one stream: 0 main, 1 sub.
    struct StreamWidgets {
        QComboBox* format;
        QComboBox* resolution;
        QComboBox* control;
        QLineEdit* initquant;
        QLineEdit* bitRate;
        QComboBox* frameRate;
        QLabel* rangeLabel;
        int* rangeMin;
        int* rangeMax;
    };
    StreamWidgets streamWidgets(int stream);
    void streamChanged(int stream);
    void fillFrameRates(int stream, const CapabilityEntry& e);
    void selectText(QComboBox* combo, const QString& text);
    void selectControl(QComboBox* combo, const QString& wireText);
    void showEncode(const EncodeReplyItem& item);
    void setRange(int stream, const CapabilityEntry& e, bool loadForm);
    void openChooser(int mode);
    // The stream's values as Apply sends them; false with the reason shown.
    bool streamValues(int stream, EncodeStreamValues* out);
    bool loggedIn() const;
    QMap<int, ChannelEncodeRecord*> recordMap() const;
    ChannelEncodeRecord* record(int channelIndex) const;

    std::unique_ptr<Ui::QSysCnfStreamSetting> ui;
    DeviceRecord* m_nvr = nullptr;
    int m_channelCount = 0;
    std::map<int, std::unique_ptr<ChannelEncodeRecord>> m_encodeRecords;
    CapabilityTable m_capabilities;
    QString m_bestParameter;
    int m_mainBitRateMin = 0;
    int m_mainBitRateMax = 0;
    int m_subBitRateMin = 0;
    int m_subBitRateMax = 0;
    QSysCnfChannelSel* m_channelSel = nullptr;
    bool m_holdWidgets = false;
};

#endif // QSYSCNFSTREAMSETTING_H
