#ifndef EDITCHANNELNAMEDLG_H
#define EDITCHANNELNAMEDLG_H

#include "common/DropShadowWidget.h"
#include "config/ChannelChooserOwner.h"
#include "config/ChannelNameOsdRecord.h"
#include "config/ChannelOsdRecords.h"

#include <QMap>

struct DeviceRecord;
class QSysCnfChannelSel;

namespace Ui {
class EditChannelNameDlg;
}

// Renames a recorder channel: edits its on-screen title, which the recorder
// also takes as the channel's name, and can copy the same title to other
// channels chosen in the channel chooser. Everything else of the channel's
// display goes back as the recorder last reported it, so a channel whose
// report has not come is never written. Made once by the channel window.
class EditChannelNameDlg : public DropShadowWidget, public ChannelChooserOwner {
    Q_OBJECT
public:
    explicit EditChannelNameDlg(QWidget* parent);
    ~EditChannelNameDlg() override;

    void setDevice(DeviceRecord* nvr, int channelIndex);

    // Checks the channel and asks for its display: -1 when nothing was sent.
    int GetOneChannlOsdInfo(int channelIndex);
    // Reply 2550; the text stays the caller's.
    void parseConfigXml(const char* xml);
    int getChannelRecordMap(QMap<int, ChannelNameOsdRecord*>& out);
    void resetRecords();

    QSysCnfChannelSel* channelChooser() const { return m_pChannelSel; }
    bool isCopying() const { return m_bCopying; }

    int chooserRequest(int mode, int channelIndex) override;
    bool chooserMark(int mode, int channelIndex) override;
    bool chooserReset(int channelIndex) override;

public slots:
    void CmbBoxIPChannelChanged(int index);
    void onbtnChannelNameCopyClicked();
    void onbtnOkClicked();
    void onbtnCancleClicked();
    void onbtnCloseclicked();

private:
    void leave();

    Ui::EditChannelNameDlg* ui;
    QSysCnfChannelSel* m_pChannelSel;
    DeviceRecord* m_nvr = nullptr;
    int m_nChannelCount = 0;
    bool m_bCopying = false;
    // OK came before the shown channel's report: the save runs when it comes.
    bool m_bSaveWaiting = false;
    ChannelOsdRecords<ChannelNameOsdRecord> m_records;
};

#endif // EDITCHANNELNAMEDLG_H
