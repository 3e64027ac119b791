#ifndef CHANNELEDITDEVDLG_H
#define CHANNELEDITDEVDLG_H

#include "channels/ChannelRecord.h"
#include "common/DropShadowWidget.h"

struct DeviceRecord;
class MainChannelManageWidget;

namespace Ui {
class ChannelEditDevDlg;
}

// Changes the login, protocol and port of the camera a channel holds: an
// add request for the channel's own row. Made once by the channel window
// and refilled by setChannel before each showing.
class ChannelEditDevDlg : public DropShadowWidget {
    Q_OBJECT
public:
    explicit ChannelEditDevDlg(QWidget* owner);
    ~ChannelEditDevDlg() override;

    // Nothing happens when either pointer is null.
    void setChannel(const ChannelRecord* channel, DeviceRecord* recorder, int row);

public slots:
    void ProtocolCmbBoxValueChanged();
    void onbtnOkClicked();
    void onbtnCancleClicked();
    void onbtnCloseclicked();

private:
    Ui::ChannelEditDevDlg* ui;
    MainChannelManageWidget* m_owner;
    DeviceRecord* m_recorder = nullptr;
    int m_row = 0;
    ChannelRecord m_channel = ChannelRecord::zeroed();
};

#endif // CHANNELEDITDEVDLG_H
