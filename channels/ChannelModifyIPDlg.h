#ifndef CHANNELMODIFYIPDLG_H
#define CHANNELMODIFYIPDLG_H

#include "channels/ChannelRecord.h"
#include "common/DropShadowWidget.h"

struct DeviceRecord;
class MainChannelManageWidget;

namespace Ui {
class ChannelModifyIPDlg;
}

// Gives one searched camera a new address, netmask and gateway (and, over
// ONVIF, sends the login typed) with request 3809. The window's data change
// only when the recorder's reply arrives.
class ChannelModifyIPDlg : public DropShadowWidget {
    Q_OBJECT
public:
    explicit ChannelModifyIPDlg(QWidget* owner);
    ~ChannelModifyIPDlg() override;

    // Nothing happens when either pointer is null.
    void setChannel(const ChannelRecord* device, DeviceRecord* recorder);

public slots:
    void onbtnOkClicked();
    void onbtnCancleClicked();
    void onbtnCloseclicked();

private:
    // The first check that fails, in the dialog's order, or an empty text.
    QString refusal() const;

    Ui::ChannelModifyIPDlg* ui;
    MainChannelManageWidget* m_owner;
    DeviceRecord* m_recorder = nullptr;
    ChannelRecord m_device = ChannelRecord::zeroed();
};

#endif // CHANNELMODIFYIPDLG_H
